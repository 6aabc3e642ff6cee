#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/ui/text.h"

// A message with one button that closes it.
class NotificationPopup : public engine::Component {
 public:
  engine::Ref<engine::Text> contentText;  // carries the localized text binding

  // `content` is the string-table key of the message.
  void InitNotificationPopup(const std::string& content);
  void ClosePopup();
};
