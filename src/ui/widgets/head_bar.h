#pragma once
#include <string>

#include "engine/math.h"

namespace engine {
class Canvas;
class Slider;
class Transform;
}  // namespace engine

// The small bars an actor carries over its head: a world-space canvas as their
// holder (hiding it hides them all) and thin bars that only show a value.
namespace widgets {

// Canvas pixels, 16 to a unit.
inline constexpr engine::Vec2 kHeadBarSize{20, 2};

// A holder `height` units above the actor's feet, sized for two bars.
engine::Canvas* CreateHeadBarHolder(engine::Transform* actor, float height);
// A bar `y` canvas pixels from the holder's centre, full at 1 of 1. It is not
// interactable and takes no pointer.
engine::Slider* CreateHeadBar(engine::Transform* holder, const std::string& name, float y, engine::Color fill);

// Shows or hides the holder of `health`'s bar; shown, both bars take their
// maximum and value (`mana` may be null).
void ShowHeadBars(engine::Slider* health, engine::Slider* mana, bool active, int healthValue, int healthMax,
                  int manaValue, int manaMax);

}  // namespace widgets
