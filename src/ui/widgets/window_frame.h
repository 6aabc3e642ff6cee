#pragma once
#include <string>

#include "engine/math.h"
#include "engine/ui/ui.h"

// Pieces every window is built from: the dimmed layer that covers the screen
// (so a window takes every pointer hit meant for the windows below it), the
// framed panel on it, labels whose text follows a string-table entry, and
// framed buttons with localized captions.
namespace widgets {

inline constexpr const char* kStringTable = "LocalizationStringTable";
inline constexpr const char* kSpriteSheet = "Sprites/UI/Popup";

inline constexpr engine::Color kDimColor{0, 0, 0, 0.55f};
inline constexpr engine::Color kTextColor{0.96f, 0.93f, 0.84f, 1};

struct WindowFrame {
  engine::GameObject* root = nullptr;    // stretched over the parent; dims and blocks
  engine::GameObject* window = nullptr;  // the frame, centred
};
WindowFrame CreateWindowFrame(const std::string& name, engine::Transform* parent, engine::Vec2 windowSize);

// A centred, wrapping label bound to `key` in the string table; an empty key
// leaves it blank until SetLabelKey.
engine::Text* CreateLocalizedLabel(const std::string& name, engine::Transform* parent, const std::string& key);
// Points a label made by CreateLocalizedLabel at another entry; false when the
// label is gone or has no binding.
bool SetLabelKey(engine::Text* label, const std::string& key);

enum class ButtonStyle { Normal, Warning };
engine::Button* CreateTextButton(const std::string& name, engine::Transform* parent, const std::string& captionKey,
                                 ButtonStyle style = ButtonStyle::Normal);

// A sprite of the window sheet at twice its size (icons are drawn 16 px).
engine::Image* CreateIcon(const std::string& name, engine::Transform* parent, const std::string& spriteName);

}  // namespace widgets
