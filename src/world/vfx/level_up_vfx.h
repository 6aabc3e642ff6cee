#pragma once
#include "engine/game_object.h"

namespace engine {
class Text;
}

// The level-up banner, shown under "ToastHolder" for 1.5 s.
class LevelUpVFX : public engine::Component {
 public:
  engine::Ref<engine::Text> levelText;
  // Writes the new level in decimal into levelText.
  void InitLevelUpVFX(int level);
};
