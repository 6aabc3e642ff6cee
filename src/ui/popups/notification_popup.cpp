/*
 * Shows a message by its string-table key, not by literal text.
 */
#include "ui/popups/notification_popup.h"

#include "ui/widgets/window_frame.h"

void NotificationPopup::InitNotificationPopup(const std::string& content) {
  widgets::SetLabelKey(contentText.get(), content);
}
