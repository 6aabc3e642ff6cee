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

}  // namespace widgets
