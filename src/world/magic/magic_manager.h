#pragma once
#include <functional>
#include <string>

#include "data/enums.h"
#include "data/save_records.h"
#include "data/tables.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/render/sprite.h"
#include "engine/routine.h"

class LivingEntity;

// The companion's part in a multi-attack: one arrow at its own target per
// call. A bow companion (tagged "Player") implements it.
class IMultiShot {
 public:
  virtual ~IMultiShot() = default;
  virtual void MultiShot() = 0;
};

// Turns a magic id into its effect for any actor, gives magic icons, keeps the
// magic collection, fuses spare copies into books and rolls weapon procs.
// Effects are objects made from "Prefabs/Magic/" + the magic's StringId.
class MagicManager : public engine::Component {
 public:
  static constexpr const char* kTemplateFolder = "Prefabs/Magic/";
  static constexpr const char* kIconFolder = "Sprites/Icons/Magic/";

  // The cached manager, else the first in the loaded scenes, else a new object "MagicManager".
  static MagicManager* Instance();

  // "Sprites/Icons/Magic/" + the row's Icon; null without the row or the sprite.
  engine::SpritePtr GetMagicIcon(int magicId);
  // Casts for `caster`; the caller has tested mana and cooldown. The caster's
  // UseMana runs last, whatever the cast did.
  void UseMagic(LivingEntity* caster, int magicId);

  // Spawners: each makes one object from "Prefabs/Magic/" + name and hands
  // its effect component the values.
  void CreateSingleDamageMagic(const std::string& name, LivingEntity* target, engine::Vec3 targetPos, int damage,
                               DamageType damageType);
  void CreateDamageCircle(const std::string& name, engine::Vec3 centerPos, float attackRange, int damage,
                          DamageType damageType);
  void CreateDotDamageCircle(const std::string& name, engine::Vec3 centerPos, float dotInterval, float duration,
                             float attackRange, int damage, DamageType damageType);
  void CreateFireball(const std::string& name, engine::Vec3 targetPos, float range, int damage, DamageType damageType);
  void CreateMultiDamageCircle(const std::string& name, engine::Vec3 centerPos, float radius, float interval,
                               int damage, float attackRange, float totalDuration, DamageType damageType);
  void CreateOrbitalDamageMagic(engine::GameObject* center, const std::string& name, float duration, float distance,
                                float speed, int damage, DamageType damageType);
  void CreateWaveDotDamageCircleMagic(const std::string& name, LivingEntity* caster, float duration, int count,
                                      float spacing, float speed, float radius, float dotInterval, int damage,
                                      DamageType damageType);
  // The meteors fall around centerPos (the caster's position at the cast).
  void CreateMultiFireballMagic(const std::string& name, float radius, float duration, float fireInterval,
                                float range, int damage, DamageType damageType, engine::Vec3 centerPos = {});
  void CreateBulletMagic(const std::string& name, LivingEntity* caster, engine::Vec3 dir, float speed, int damage,
                         DamageType damageType);
  void CreateBulletThornMagic(const std::string& name, LivingEntity* caster, int number, float speed, int damage,
                              DamageType damageType);
  void CreateBulletWaveMagic(const std::string& name, LivingEntity* caster, engine::Vec3 dir, int count,
                             float spacing, float speed, int damage, DamageType damageType);

  // Calls `action` repeatCount times, `interval` seconds of game time apart,
  // the first at once; stops early once `stillValid` (when given) says no.
  engine::Routine MultiAttackRoutine(int repeatCount, float interval, std::function<void()> action,
                                     std::function<bool()> stillValid = {});

  // One more copy of a magic in the collection; writes the main save.
  void AddMagic(int magicId);
  // The Id of the magic book gained, or -1 with nothing changed.
  int FusionMagic(int magicId);
  // Rolls the weapon's gear magic after a blow of `caster` on `target` (target may be null).
  void GearMagicActivation(LivingEntity* caster, const ItemData& weapon, LivingEntity* target);

 private:
  void Heal(LivingEntity& caster, const MagicHealEntity& p, int bonus);
  static engine::Ref<MagicManager> instance;
};
