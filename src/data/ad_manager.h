#pragma once
#include "engine/game_object.h"

// The advertising manager of the start scene. The start-up reads only whether
// one exists and whether its consent stage is over; the consent flow, the
// rewarded videos and the review prompt belong to the advertising features.
class AdManager : public engine::Component {
 public:
  static engine::Ref<AdManager> m_instance;
  // The cached instance, else the first in the loaded scenes; never makes one.
  // Without one the game has no advertising.
  static AdManager* instance();

  bool consentFlowComplete = false;  // the consent stage is over (main thread)

  void OnDestroy() override;
};
