#pragma once
#include "engine/game_object.h"

// Tells the player the network could not be reached; its texts are in the template.
class NetworkErrorPopup : public engine::Component {
 public:
  void ClickClose();  // closes without a sound
};
