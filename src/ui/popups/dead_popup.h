#pragma once
#include "ui/popup_window.h"

// Shown when the hero dies. Closing it reloads the main scene, which removes
// the popup with everything else; the death has already made the town current.
class DeadPopup : public PopupWindow {
 public:
  static constexpr const char* kMainScene = "Main";

  void InitDeadPopup() {}  // the template holds everything the popup shows
  void ClosePopup();
};
