#pragma once
#include "engine/game_object.h"

// The store's in-app review prompt, asked for at most once per installation
// (the stored setting "StoreReview" is 1 once it was asked).
class StoreReview : public engine::Component {
 public:
  static constexpr const char* kSettingKey = "StoreReview";

  // Asks for the prompt unless it was asked before; the setting is written
  // before the request, so a request that fails counts as used all the same.
  static void Open();
};
