/*
 * Builds the four generic popup windows in code. Each public builder makes a window frame, adds
 * the popup's component to the frame's root, lays out the message and buttons inside the window,
 * and returns the root. The component has to exist before the buttons, because each button is
 * bound to a handler on it. The two fixed-message popups share one icon layout, while the other
 * two start with an empty text key and keep the label so that a key can be set later.
 */
#include "ui/popups/popup_templates.h"

#include "engine/ui/ui.h"
#include "ui/popups/dead_popup.h"
#include "ui/popups/network_error_popup.h"
#include "ui/popups/notification_popup.h"
#include "ui/popups/select_popup.h"
#include "ui/widgets/placement.h"
#include "ui/widgets/window_frame.h"

using engine::RectOf;
using engine::Vec2;

namespace {

// Window layout, in logical pixels (the screen is 640x360).
constexpr Vec2 kMessageWindow{320, 144};
constexpr Vec2 kIconWindow{320, 168};
constexpr Vec2 kButtonSize{96, 28};
constexpr float kButtonBottom = 16;
constexpr float kPad = 18;
// 16 + 28 + 8 = 52, so the text stops 8 units above the top of the buttons.
constexpr float kTextBottom = kButtonBottom + kButtonSize.y + 8;  // above the buttons
constexpr float kIconTop = 14;
constexpr float kIconSize = 32;

// The message area between the top of the window (or its icon) and the buttons.
engine::Text* Content(engine::Transform* window, const std::string& key, float top) {
  auto* text = widgets::CreateLocalizedLabel("ContentText", window, key);
  auto* rt = RectOf(text);
  // Stretched anchors turn the offsets below into insets from the window's edges: with `top` 18,
  // the 320x144 window leaves the text 284x74.
  rt->Stretch();
  rt->SetOffsetMin({kPad, kTextBottom});
  rt->SetOffsetMax({-kPad, -top});
  return text;
}

// A button at the bottom of the window that calls one of the popup's handlers.
template <class Popup>
engine::Button* BottomButton(engine::Transform* window, const std::string& name, const std::string& key, float x,
                             Popup* popup, void (Popup::*handler)(),
                             widgets::ButtonStyle style = widgets::ButtonStyle::Normal, float width = kButtonSize.x) {
  // `x` counts from the window's centre line. Popup is deduced from both `popup` and `handler`, so
  // the handler has to be declared in that very class; an inherited one does not match.
  auto* b = widgets::PlacedButton(window, name, key, {{0.5f, 0}, {x, kButtonBottom}, {width, kButtonSize.y}}, style);
  PopupWindow::Bind(b, popup, handler);
  return b;
}

void TopIcon(engine::Transform* window, const std::string& sprite) {
  widgets::Place(widgets::CreateIcon("Icon", window, sprite), {{0.5f, 1}, {0, -kIconTop}, {kIconSize, kIconSize}});
}

// A window with an icon over a fixed message and one closing button.
template <class Popup>
engine::GameObject* IconWindow(engine::Transform* parent, const char* name, const char* icon, const char* message,
                               const char* buttonKey, void (Popup::*close)(), widgets::ButtonStyle style,
                               float buttonWidth) {
  auto f = widgets::CreateWindowFrame(name, parent, kIconWindow);
  // Popup is deduced from `close` alone, so the handler passed in also picks the component added
  // here.
  auto* popup = f.root->AddComponent<Popup>();
  TopIcon(f.window->transform(), icon);
  // The top inset is 14 + 32 + 4 = 50, which leaves 168 - 50 - 52 = 66 units of height for the
  // text.
  Content(f.window->transform(), message, kIconTop + kIconSize + 4);
  BottomButton(f.window->transform(), "CloseButton", buttonKey, 0, popup, close, style, buttonWidth);
  return f.root;
}

}  // namespace

engine::GameObject* BuildNotificationPopup(engine::Transform* parent) {
  auto f = widgets::CreateWindowFrame("NotificationPopup", parent, kMessageWindow);
  auto* popup = f.root->AddComponent<NotificationPopup>();
  popup->contentText = Content(f.window->transform(), "", kPad);
  BottomButton(f.window->transform(), "CloseButton", "Confirm", 0, popup, &NotificationPopup::ClosePopup);
  return f.root;
}

engine::GameObject* BuildSelectPopup(engine::Transform* parent) {
  auto f = widgets::CreateWindowFrame("SelectPopup", parent, kMessageWindow);
  auto* popup = f.root->AddComponent<SelectPopup>();
  popup->contentText = Content(f.window->transform(), "", kPad);
  // With 96-wide buttons, centres at -58 and 58 leave a gap of 20 between them.
  popup->button = BottomButton(f.window->transform(), "YesButton", "Yes", -58, popup, &SelectPopup::OnYes);
  BottomButton(f.window->transform(), "NoButton", "No", 58, popup, &SelectPopup::OnNo, widgets::ButtonStyle::Warning);
  return f.root;
}

engine::GameObject* BuildNetworkErrorPopup(engine::Transform* parent) {
  return IconWindow(parent, "NetworkErrorPopup", "IconNoSignal", "NetworkErrorMessage", "Confirm",
                    &NetworkErrorPopup::ClickClose, widgets::ButtonStyle::Normal, kButtonSize.x);
}

engine::GameObject* BuildDeadPopup(engine::Transform* parent) {
  return IconWindow(parent, "DeadPopup", "IconSkull", "DeadMessage", "ReturnToTown", &DeadPopup::ClosePopup,
                    widgets::ButtonStyle::Warning, 136);
}
