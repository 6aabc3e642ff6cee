#pragma once
#include "engine/game_object.h"

namespace engine {
class World;
}

// The 18 effect templates under "Prefabs/VFX/": sprite and particle effects
// drawn from the effect sheets, the four floating texts and the level-up
// banner. Each removes itself after its time (the texts through DamageText):
//
//   SwordHitMiniYellow, LightningStrikePink, LightningStrikeSharpBlue,
//   FlareSharpRed, FlareSharpBlue, FlashExplosionYellow, MagicBuffYellow,
//   HealOnce, HealBig, LevelupCylinderWhite, SwordSlashMiniWhite: 3 s;
//   CartoonShieldBuff 0.5 s; ShieldSoftPurple 0.3 s;
//   PlayerDamageText, EnemyDamageText, Miss, Critical: 0.4 s;
//   LevelUp: 1.5 s, a screen widget made for "ToastHolder".
void RegisterVfxTemplates(engine::World& world);

// Removes its object `lifetime` seconds of game time after it was made.
class TimedRemoval : public engine::Component {
 public:
  double lifetime = 3;
  void Awake() override;
};
