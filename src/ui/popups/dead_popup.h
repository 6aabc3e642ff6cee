#pragma once
#include "engine/game_object.h"

// Shown when the hero dies. Closing it reloads the main scene, which removes
// the popup with everything else; the death has already made the town current.
class DeadPopup : public engine::Component {
 public:
  static constexpr const char* kMainScene = "Main";

  void InitDeadPopup() {}  // the template holds everything the popup shows
  void ClosePopup();
};
