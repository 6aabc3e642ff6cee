#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/routine.h"

// Spawns the short-lived effects of the world from "Prefabs/VFX/" templates:
// sparks, flares, bursts, the level-up pillar and banner, and the floating
// damage, "Miss" and "Critical" texts. A critical hit also zooms and shakes
// the main camera for a moment. Nothing here changes game state.
class VFXManager : public engine::Component {
 public:
  static constexpr const char* kTemplateFolder = "Prefabs/VFX/";

  static engine::Ref<VFXManager> instance;
  // The cached manager, else the first in the loaded scenes, else a new object "VFXManager".
  static VFXManager* Instance();

  float zoomFOV = 40;
  float originalFOV = 60;
  float shakeIntensity = 0.1f;
  float shakeDuration = 0.2f;

  void ShowSwordHitEffect(engine::Vec3 pos, engine::Vec3 normal);
  void ShowCounterEffect(engine::Vec3 pos);
  void ShowShieldEffect();
  void ShowPlayerDamageText(int damage, engine::Vec3 pos);
  void ShowEnemyDamageText(int damage, engine::Vec3 pos);
  void ShowMissText(engine::Vec3 pos);
  void ShowCriticalText(engine::Vec3 pos);
  void ShowPotionEffect(engine::Vec3 pos, engine::Vec3 normal);
  void ShowManaPotionEffect(engine::Vec3 pos, engine::Vec3 normal);
  void ShowFriendEffect();
  void ShowBuffEffect(engine::Vec3 pos);
  void ShowHealEffect(engine::Vec3 pos);
  void ShowHealAuraEffect(engine::Vec3 pos);
  void ShowLevelUpEffect(engine::Vec3 pos, int level);
  void ShowShapeChangeEffect();
  void ShowLightningEffect(engine::Vec3 pos);
  void ShowBarrierEffect(engine::Vec3 pos);
  void ShowSwordEffect();

 private:
  engine::Routine CriticalZoom();
  engine::Routine CriticalShake();
  int runningShakes_ = 0;
};
