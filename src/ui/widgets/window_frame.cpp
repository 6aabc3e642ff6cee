/*
 * Supplies the factories that windows are assembled from: a dimmed root with a panel, localized
 * labels, buttons and icons. Panels and buttons get their look from SlicedImage, and captions come
 * from CreateLocalizedLabel, whose binding component writes each new string into the text.
 * SetLabelKey later finds that same binding on the label's object to change the entry.
 */
#include "ui/widgets/window_frame.h"

#include "engine/log.h"
#include "engine/render/sprite.h"
#include "platform/locale/localized_string.h"

using engine::Color;
using engine::RectOf;
using engine::Vec2;
using platform::l10n::LocalizedStringBinding;

namespace widgets {
namespace {

engine::SpritePtr SheetSprite(const std::string& name) { return engine::Sprites::Find(kSpriteSheet, name); }

// Without the sprite (a content pack without it) the image falls back to a
// plain rectangle of `fallback`.
engine::Image* SlicedImage(engine::GameObject* go, const std::string& spriteName, Color fallback) {
  auto* img = go->AddComponent<engine::Image>();
  img->sprite = SheetSprite(spriteName);
  // A found sprite is left without the fallback colour, which would otherwise tint it.
  if (img->sprite) {
    img->type = engine::Image::Type::Sliced;
  } else {
    img->color = fallback;
  }
  return img;
}

}  // namespace

WindowFrame CreateWindowFrame(const std::string& name, engine::Transform* parent, Vec2 windowSize) {
  WindowFrame f;
  f.root = engine::CreateUIObject(name, parent);
  RectOf(f.root)->Stretch();
  auto* dim = f.root->AddComponent<engine::Image>();
  dim->color = kDimColor;
  f.window = engine::CreateUIObject("Window", f.root->transform());
  RectOf(f.window)->Place({0.5f, 0.5f}, {0, 0}, windowSize);
  SlicedImage(f.window, "Window", {0.14f, 0.15f, 0.23f, 1});
  return f;
}

engine::Text* CreateLocalizedLabel(const std::string& name, engine::Transform* parent, const std::string& key) {
  auto* go = engine::CreateUIObject(name, parent);
  auto* text = go->AddComponent<engine::Text>();
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->color = kTextColor;
  // Keeps the label from taking pointer hits meant for what lies under it, such as the button it
  // captions.
  text->raycastTarget = false;
  auto* binding = go->AddComponent<LocalizedStringBinding>();
  // The listener holds a Ref and checks it on each call, so a string that arrives after the text
  // is destroyed is dropped. It is attached before SetReference, so a string delivered during that
  // call is not missed.
  engine::Ref<engine::Text> target(text);
  binding->AddStringChangedListener([target](const std::string& s) {
    if (auto* t = target.get()) t->text = s;
  });
  binding->SetReference(kStringTable, key);
  return text;
}

bool SetLabelKey(engine::Text* label, const std::string& key) {
  // A null label and a label without a binding end in the same error and false.
  auto* binding = label ? label->GetComponent<LocalizedStringBinding>() : nullptr;
  if (!binding) {
    engine::Log::Error("A window label has no localized text binding; cannot show '{}'", key);
    return false;
  }
  binding->SetEntry(key);
  return true;
}

engine::Button* CreateTextButton(const std::string& name, engine::Transform* parent, const std::string& captionKey,
                                 ButtonStyle style) {
  auto* go = engine::CreateUIObject(name, parent);
  bool warning = style == ButtonStyle::Warning;
  SlicedImage(go, warning ? "ButtonRed" : "Button", warning ? Color{0.65f, 0.24f, 0.22f, 1} : Color{0.27f, 0.44f, 0.67f, 1});
  auto* button = go->AddComponent<engine::Button>();
  auto* caption = CreateLocalizedLabel("Text", go->transform(), captionKey);
  caption->color = Color::White();
  RectOf(caption)->Stretch();
  // The caption sits on the button's face, above its 2 px bottom shadow.
  RectOf(caption)->anchoredPosition = {0, 1};
  caption->wrap = false;
  return button;
}

engine::Image* CreateIcon(const std::string& name, engine::Transform* parent, const std::string& spriteName) {
  auto* go = engine::CreateUIObject(name, parent);
  auto* img = go->AddComponent<engine::Image>();
  img->sprite = SheetSprite(spriteName);
  img->raycastTarget = false;
  // A missing sprite leaves the icon invisible instead of showing a plain block.
  if (!img->sprite) img->color = Color::Clear();
  RectOf(go)->sizeDelta = {32, 32};
  return img;
}

}  // namespace widgets
