#pragma once
#include <string>

#include "engine/log.h"
#include "engine/math.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "ui/widgets/placement.h"

class DatabaseManager;

// Pieces the mission board and the teleport panel are built from, and the
// small helpers both panels use.
namespace panel_parts {

// The data manager, or null with an error naming the caller.
DatabaseManager* Data(const char* caller);

inline void SetActive(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (auto* go = obj.get()) go->SetActive(on);
}
template <class C>
void SetActive(const engine::Ref<C>& widget, bool on) {
  if (auto* c = widget.get()) c->gameObject()->SetActive(on);
}

// A row or slot made from its template under `parent`: its component T, or
// null (logged, the object removed) when the template makes no T (`what`).
template <class T>
T* MakeFromTemplate(const std::string& templatePath, engine::Transform* parent, const char* what) {
  engine::GameObject* go = engine::Instantiate(templatePath, parent);
  T* item = go ? go->GetComponent<T>() : nullptr;
  if (!item) {
    engine::Log::Error("The template {} made no {}", templatePath, what);
    if (go) engine::Destroy(go);
  }
  return item;
}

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
