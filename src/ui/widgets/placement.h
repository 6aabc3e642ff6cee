#pragma once
#include <initializer_list>
#include <string>

#include "engine/log.h"
#include "engine/math.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "ui/widgets/window_frame.h"

// Widgets placed at one point of their parent, for screens built in code: the
// labels, buttons, panels and fields of the title screen, the windows and the
// development scenes.
namespace widgets {

// The toolkit's own sheet: panels, plain buttons, fields, slots, the stick.
inline constexpr const char* kToolkitSheet = "Sprites/UI/Widgets";

// Anchor and pivot at one point of the parent (0..1 each), an offset from that
// point and a size, in canvas pixels.
struct Placement {
  engine::Vec2 anchor{0.5f, 0.5f};
  engine::Vec2 position;
  engine::Vec2 size;
};
void Place(engine::Component* widget, const Placement& at);

// A label bound to `key` in the string table (blank until a key is set when
// `key` is empty: code writes its text then).
engine::Text* PlacedLabel(engine::Transform* parent, const std::string& name, const std::string& key,
                          const Placement& at, engine::TextAnchor align, float fontSize = 16,
                          engine::Color color = kTextColor);
// A framed button with a localized caption.
engine::Button* PlacedButton(engine::Transform* parent, const std::string& name, const std::string& captionKey,
                             const Placement& at, ButtonStyle style = ButtonStyle::Normal);

// A label with a fixed text, white, that takes no pointer.
engine::Text* PlainLabel(engine::Transform* parent, const std::string& text, const Placement& at,
                         engine::TextAnchor align = engine::TextAnchor::UpperLeft, float fontSize = 16);
// A nine-sliced sprite of the toolkit sheet.
engine::Image* Panel(engine::Transform* parent, const std::string& name, const Placement& at,
                     const std::string& sprite = "Panel");
// A toolkit button with a fixed caption.
engine::Button* PlainButton(engine::Transform* parent, const std::string& caption, const Placement& at);
// A one-line text field with a grey hint.
engine::InputField* TextField(engine::Transform* parent, const std::string& hint, const Placement& at);

// A row, tile or slot made from a template under `parent`, by the component a
// list fills; null (logged, the object taken down) when the template made none.
template <class T>
T* Make(const std::string& templatePath, engine::Transform* parent, const char* componentName) {
  engine::GameObject* go = engine::Instantiate(templatePath, parent);
  T* made = go ? go->GetComponent<T>() : nullptr;
  if (!made) {
    engine::Log::Error("The template {} made no {}", templatePath, componentName);
    if (go) engine::Destroy(go);
  }
  return made;
}

// Objects stretched over a canvas, in order (later ones are drawn over and take
// the pointer before earlier ones): the holders a scene's panels and windows
// open under.
void CreateHolders(engine::Transform* canvas, std::initializer_list<const char*> names);

}  // namespace widgets
