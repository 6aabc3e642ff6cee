#include "world/vfx/vfx_manager.h"

#include "engine/singleton.h"
#include "engine/world.h"

engine::Ref<VFXManager> VFXManager::instance;

VFXManager* VFXManager::Instance() { return engine::FindOrCreateInstance(instance, "VFXManager"); }

// Least bodies: the effects are filled in below.
void VFXManager::ShowSwordHitEffect(engine::Vec3, engine::Vec3) {}
void VFXManager::ShowCounterEffect(engine::Vec3) {}
void VFXManager::ShowShieldEffect() {}
void VFXManager::ShowPlayerDamageText(int, engine::Vec3) {}
void VFXManager::ShowEnemyDamageText(int, engine::Vec3) {}
void VFXManager::ShowMissText(engine::Vec3) {}
void VFXManager::ShowCriticalText(engine::Vec3) {}
void VFXManager::ShowPotionEffect(engine::Vec3, engine::Vec3) {}
void VFXManager::ShowManaPotionEffect(engine::Vec3, engine::Vec3) {}
void VFXManager::ShowFriendEffect() {}
void VFXManager::ShowBuffEffect(engine::Vec3) {}
void VFXManager::ShowHealEffect(engine::Vec3) {}
void VFXManager::ShowHealAuraEffect(engine::Vec3) {}
void VFXManager::ShowLevelUpEffect(engine::Vec3, int) {}
void VFXManager::ShowShapeChangeEffect() {}
void VFXManager::ShowLightningEffect(engine::Vec3) {}
void VFXManager::ShowBarrierEffect(engine::Vec3) {}
void VFXManager::ShowSwordEffect() {}
engine::Routine VFXManager::CriticalZoom() { co_return; }
engine::Routine VFXManager::CriticalShake() { co_return; }
