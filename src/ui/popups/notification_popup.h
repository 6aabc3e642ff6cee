#pragma once
#include <string>

#include "engine/ui/text.h"
#include "ui/popup_window.h"

// A message with one button that closes it.
class NotificationPopup : public PopupWindow {
 public:
  engine::Ref<engine::Text> contentText;  // carries the localized text binding

  // `content` is the string-table key of the message.
  void InitNotificationPopup(const std::string& content);
  void ClosePopup() { Close(); }
};
