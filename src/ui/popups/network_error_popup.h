#pragma once
#include "ui/popup_window.h"

// Tells the player the network could not be reached; its texts are in the template.
class NetworkErrorPopup : public PopupWindow {
 public:
  void ClickClose() { CloseSilently(); }
};
