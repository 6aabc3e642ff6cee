#pragma once
#include <string>

#include "engine/math.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "ui/widgets/placement.h"

// Pieces the mission board and the teleport panel are built from.
namespace panel_parts {

inline constexpr const char* kTravelSheet = "Sprites/UI/Travel";
inline constexpr const char* kSlotSheet = "Sprites/Icons/Slot";
inline constexpr engine::Color kTitleColor{1, 0.86f, 0.45f, 1};
inline constexpr engine::Color kSubtleColor{0.78f, 0.74f, 0.64f, 1};

engine::SpritePtr TravelSprite(const std::string& name);
// An empty UI object placed in its parent.
engine::GameObject* Box(engine::Transform* parent, const std::string& name, const widgets::Placement& at);
// A picture that takes no pointer; a sliced sprite stretches by its border.
engine::Image* Picture(engine::Transform* parent, const std::string& name, const widgets::Placement& at,
                       engine::SpritePtr sprite, bool sliced = false);
// A picture stretched over its parent.
engine::Image* Cover(engine::Transform* parent, const std::string& name, engine::SpritePtr sprite, bool sliced);
// A one-line label bound to the string table (`key` may be empty: code sets it).
engine::Text* Caption(engine::Transform* parent, const std::string& name, const std::string& key,
                      const widgets::Placement& at, engine::TextAnchor align,
                      engine::Color color = widgets::kTextColor);
// A one-line label with a text code writes.
engine::Text* Figure(engine::Transform* parent, const std::string& name, const widgets::Placement& at,
                     engine::TextAnchor align, engine::Color color = widgets::kTextColor);
// A bar that shows a value and takes no drags.
engine::Slider* ProgressBar(engine::Transform* parent, const std::string& name, const widgets::Placement& at);

}  // namespace panel_parts
