/*
 * Small builders that the travel panels use to put their UI together in code, plus a logged lookup
 * of the data manager. Box makes a placed, empty object and Picture and ProgressBar build on it;
 * Caption makes text from a localization key, Figure text that code fills in. Each adds its object
 * under the given parent and returns the part the caller will want to keep.
 */
#include "progression/panel_parts.h"

#include "data/database_manager.h"
#include "ui/widgets/window_frame.h"

using engine::RectOf;

namespace panel_parts {

// Logs the caller's name when there is no manager and still returns null, so every caller must
// test the result before using it.
DatabaseManager* Data(const char* caller) {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) engine::Log::Error("{} without a data manager", caller);
  return db;
}

engine::SpritePtr TravelSprite(const std::string& name) { return engine::Sprites::Find(kTravelSheet, name); }

engine::GameObject* Box(engine::Transform* parent, const std::string& name, const widgets::Placement& at) {
  engine::GameObject* go = engine::CreateUIObject(name, parent);
  RectOf(go)->Place(at.anchor, at.position, at.size);
  return go;
}

engine::Image* Picture(engine::Transform* parent, const std::string& name, const widgets::Placement& at,
                       engine::SpritePtr sprite, bool sliced) {
  auto* img = Box(parent, name, at)->AddComponent<engine::Image>();
  img->sprite = std::move(sprite);
  // Slicing is set only when a sprite was found; without one the image keeps its default type.
  if (sliced && img->sprite) img->type = engine::Image::Type::Sliced;
  // Lets taps through to whatever lies behind, such as the row or button the picture decorates.
  img->raycastTarget = false;
  // A sliced sprite is meant to stretch to its box, so only plain pictures keep their proportions.
  img->preserveAspect = !sliced;
  return img;
}

// Fills the whole parent, whatever its size, and so takes no placement.
engine::Image* Cover(engine::Transform* parent, const std::string& name, engine::SpritePtr sprite, bool sliced) {
  engine::GameObject* go = engine::CreateUIObject(name, parent);
  RectOf(go)->Stretch();
  auto* img = go->AddComponent<engine::Image>();
  img->sprite = std::move(sprite);
  if (sliced && img->sprite) img->type = engine::Image::Type::Sliced;
  img->raycastTarget = false;
  return img;
}

engine::Text* Caption(engine::Transform* parent, const std::string& name, const std::string& key,
                      const widgets::Placement& at, engine::TextAnchor align, engine::Color color) {
  engine::Text* t = widgets::PlacedLabel(parent, name, key, at, align, 16, color);
  t->wrap = false;
  return t;
}

engine::Text* Figure(engine::Transform* parent, const std::string& name, const widgets::Placement& at,
                     engine::TextAnchor align, engine::Color color) {
  // Starts empty and without a key, since its owner writes the text. PlainLabel takes no name, so
  // that is set afterwards.
  engine::Text* t = widgets::PlainLabel(parent, "", at, align);
  t->gameObject()->name = name;
  t->wrap = false;
  t->color = color;
  return t;
}

engine::Slider* ProgressBar(engine::Transform* parent, const std::string& name, const widgets::Placement& at) {
  engine::GameObject* go = Box(parent, name, at);
  auto* frame = go->AddComponent<engine::Image>();
  frame->sprite = engine::Sprites::Find(widgets::kToolkitSheet, "SliderTrack");
  if (frame->sprite) frame->type = engine::Image::Type::Sliced;
  frame->raycastTarget = false;
  auto* slider = go->AddComponent<engine::Slider>();
  // For display only: the value comes from code and the player cannot drag it.
  slider->interactable = false;
  engine::GameObject* area = engine::CreateUIObject("Fill Area", go->transform());
  // Inset by 1 on each side, so that the fill does not cover the edge of the track.
  RectOf(area)->Stretch(1);
  engine::GameObject* fillGo = engine::CreateUIObject("Fill", area->transform());
  RectOf(fillGo)->Stretch();
  auto* fill = fillGo->AddComponent<engine::Image>();
  fill->sprite = engine::Sprites::Find(widgets::kToolkitSheet, "SliderFill");
  if (fill->sprite) fill->type = engine::Image::Type::Sliced;
  fill->raycastTarget = false;
  slider->fillRect = RectOf(fillGo);
  // A stand-by range until the owner sets its own; the mission row replaces it with the goal.
  slider->SetMaxValue(1);
  return slider;
}

}  // namespace panel_parts
