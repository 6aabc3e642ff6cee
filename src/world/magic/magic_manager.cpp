#include "world/magic/magic_manager.h"

#include "engine/singleton.h"

engine::Ref<MagicManager> MagicManager::instance;

MagicManager* MagicManager::Instance() { return engine::FindOrCreateInstance(instance, "MagicManager"); }

// Least bodies: casting, the spawners, the collection and the procs are filled in below.
engine::SpritePtr MagicManager::GetMagicIcon(int) { return nullptr; }
void MagicManager::UseMagic(LivingEntity*, int) {}
void MagicManager::CreateSingleDamageMagic(const std::string&, LivingEntity*, engine::Vec3, int, DamageType) {}
void MagicManager::CreateDamageCircle(const std::string&, engine::Vec3, float, int, DamageType) {}
void MagicManager::CreateDotDamageCircle(const std::string&, engine::Vec3, float, float, float, int, DamageType) {}
void MagicManager::CreateFireball(const std::string&, engine::Vec3, float, int, DamageType) {}
void MagicManager::CreateMultiDamageCircle(const std::string&, engine::Vec3, float, float, int, float, float,
                                           DamageType) {}
void MagicManager::CreateOrbitalDamageMagic(engine::GameObject*, const std::string&, float, float, float, int,
                                            DamageType) {}
void MagicManager::CreateWaveDotDamageCircleMagic(const std::string&, LivingEntity*, float, int, float, float, float,
                                                  float, int, DamageType) {}
void MagicManager::CreateMultiFireballMagic(const std::string&, float, float, float, float, int, DamageType,
                                            engine::Vec3) {}
void MagicManager::CreateBulletMagic(const std::string&, LivingEntity*, engine::Vec3, float, int, DamageType) {}
void MagicManager::CreateBulletThornMagic(const std::string&, LivingEntity*, int, float, int, DamageType) {}
void MagicManager::CreateBulletWaveMagic(const std::string&, LivingEntity*, engine::Vec3, int, float, float, int,
                                         DamageType) {}
engine::Routine MagicManager::MultiAttackRoutine(int, float, std::function<void()>, std::function<bool()>) {
  co_return;
}
void MagicManager::AddMagic(int) {}
int MagicManager::FusionMagic(int) { return -1; }
void MagicManager::GearMagicActivation(LivingEntity*, const ItemData&, LivingEntity*) {}
