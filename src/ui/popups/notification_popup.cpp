#include "ui/popups/notification_popup.h"

#include "engine/world.h"
#include "ui/popups/popup_sound.h"
#include "ui/widgets/window_frame.h"

void NotificationPopup::InitNotificationPopup(const std::string& content) {
  widgets::SetLabelKey(contentText.get(), content);
}

void NotificationPopup::ClosePopup() {
  if (gameObject()->destroyPending()) return;  // a second tap in the same frame
  PopupSound::PlaySelect();
  engine::Destroy(gameObject());
}
