/*
 * Creates labels, buttons, panels and text fields and puts each at one point of its parent. The
 * helpers build on each other: a plain button is a panel with a button component and a plain
 * label, and a text field is a panel with two plain labels. Place is the common step that turns a
 * Placement into the widget's rectangle. Each maker except CreateHolders returns the component, so
 * that callers can restyle or wire it.
 */
#include "ui/widgets/placement.h"

#include "engine/render/sprite.h"

using engine::RectOf;

namespace widgets {

void Place(engine::Component* widget, const Placement& at) { RectOf(widget)->Place(at.anchor, at.position, at.size); }

engine::Text* PlacedLabel(engine::Transform* parent, const std::string& name, const std::string& key,
                          const Placement& at, engine::TextAnchor align, float fontSize, engine::Color color) {
  engine::Text* t = CreateLocalizedLabel(name, parent, key);
  Place(t, at);
  t->alignment = align;
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

engine::Button* PlacedButton(engine::Transform* parent, const std::string& name, const std::string& captionKey,
                             const Placement& at, ButtonStyle style) {
  engine::Button* b = CreateTextButton(name, parent, captionKey, style);
  Place(b, at);
  return b;
}

// The object is named "Label" each time, so callers should keep the returned pointer rather than
// search by name. It takes no pointer, so a caption does not cover the button beneath it.
engine::Text* PlainLabel(engine::Transform* parent, const std::string& text, const Placement& at,
                         engine::TextAnchor align, float fontSize) {
  auto* go = engine::CreateUIObject("Label", parent);
  auto* t = go->AddComponent<engine::Text>();
  Place(t, at);
  t->text = text;
  t->alignment = align;
  t->fontSize = fontSize;
  t->raycastTarget = false;
  return t;
}

engine::Image* Panel(engine::Transform* parent, const std::string& name, const Placement& at,
                     const std::string& sprite) {
  auto* go = engine::CreateUIObject(name, parent);
  auto* img = go->AddComponent<engine::Image>();
  Place(img, at);
  img->sprite = engine::Sprites::Find(kToolkitSheet, sprite);
  img->type = engine::Image::Type::Sliced;
  return img;
}

// The panel's image and the button share one object, and the image is the graphic the button acts
// on. A caller that needs a telling name sets it afterwards, as BuildItemListItem does with
// "More".
engine::Button* PlainButton(engine::Transform* parent, const std::string& caption, const Placement& at) {
  engine::Image* img = Panel(parent, "Button", at, "Button");
  auto* b = img->gameObject()->AddComponent<engine::Button>();
  b->targetGraphic = img;
  // As large as the button and centred on it, but 1 pixel higher.
  PlainLabel(img->transform(), caption, {{0.5f, 0.5f}, {0, 1}, at.size}, engine::TextAnchor::MiddleCenter);
  return b;
}

engine::InputField* TextField(engine::Transform* parent, const std::string& hint, const Placement& at) {
  engine::Image* img = Panel(parent, "Input", at, "InputBox");
  auto* f = img->gameObject()->AddComponent<engine::InputField>();
  // Leaves 6 pixels free at each end: a field 200 wide gets a line of 188. Text and hint share
  // this placement, so the hint stands where typing will begin.
  const Placement line{{0, 0.5f}, {6, 0}, {at.size.x - 12, 16}};
  engine::Text* t = PlainLabel(img->transform(), "", line, engine::TextAnchor::MiddleLeft);
  RectOf(t)->pivot = {0, 0.5f};
  t->color = {0.1f, 0.1f, 0.15f, 1};
  t->wrap = false;
  engine::Text* ph = PlainLabel(img->transform(), hint, line, engine::TextAnchor::MiddleLeft);
  RectOf(ph)->pivot = {0, 0.5f};
  ph->color = {0.45f, 0.45f, 0.5f, 1};
  // The field works on these two labels through its references, so both have to exist before this
  // point.
  f->textComponent = t;
  f->placeholder = ph;
  return f;
}

// The holders are not returned; their names are what tells them apart under the canvas.
void CreateHolders(engine::Transform* canvas, std::initializer_list<const char*> names) {
  for (const char* name : names) RectOf(engine::CreateUIObject(name, canvas))->Stretch();
}

}  // namespace widgets
