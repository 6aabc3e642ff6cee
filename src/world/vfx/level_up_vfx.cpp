/*
 * Writes the level into the banner's label, if it has one.
 */
#include "world/vfx/level_up_vfx.h"

#include <string>

#include "engine/ui/text.h"

void LevelUpVFX::InitLevelUpVFX(int level) {
  if (auto* t = levelText.get()) t->text = std::to_string(level);
}
