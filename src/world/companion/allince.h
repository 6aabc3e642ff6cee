#pragma once
#include <optional>
#include <string>
#include <vector>

#include "data/save_records.h"
#include "data/tables.h"
#include "engine/anim/animator_controller.h"
#include "engine/routine.h"
#include "world/actors/living_entity.h"
#include "world/magic/magic_manager.h"
#include "world/companion/projectile.h"

namespace engine {
class Animator;
class CharacterRig;
class Rigidbody2D;
class Slider;
}  // namespace engine

// The summoned companion. The main scene makes it from "Prefabs/Friend/" + its
// Friends row's StringId beside the hero and calls Setup. It keeps on a short
// leash around the hero, takes the hero's target or the nearest monster, and
// fights it by its attack type: a melee blow, or an arrow or energy ball that
// homes on the target. It casts its one magic when it is of use, regenerates,
// takes damage and, once dead, dismisses itself 2 s later. Its stats come from
// its own row, the Characters row of its attack type, the hero's level and the
// gear in its FriendData record.
class Allince : public LivingEntity, public IMultiShot {
 public:
  static constexpr const char* kTemplateFolder = "Prefabs/Friend/";

  // The bars above the companion, in one holder (the parent of healthBar).
  engine::Ref<engine::Slider> healthBar;
  engine::Ref<engine::Slider> manaBar;
  // Its rig; the rig's horizontal scale is the facing.
  engine::Ref<engine::CharacterRig> playerPrefabs;
  // One per AttackType, indexed by its value.
  std::vector<engine::AnimatorControllerPtr> controllers;
  engine::Ref<engine::Rigidbody2D> rigid;
  engine::Ref<engine::Animator> animator;
  int friendId = -1;
  static constexpr float baseHitChance = 95;
  static constexpr float minHitChance = 50;
  static constexpr float levelDifferenceImpact = 5;
  int magicId = -1;
  float lastMagicTime = 0;

  // How far from the hero the leash pulls it back, and how near the hero it runs.
  static constexpr float kLeashDistance = 1.5f;
  static constexpr float kLeashGoalRange = 1;
  static constexpr float kTargetPeriod = 0.25f;
  static constexpr float kMagicPeriod = 1;
  static constexpr float kShotHeight = 0.4f;
  static constexpr float kShotLifetime = 3;
  static constexpr float kDismissDelay = 2;

  void Awake() override;
  void FixedUpdate() override;

  // Once, after the companion is made: its row's attack type, rig and
  // controller, stats at full health and mana, bars, Idle, and the routines
  // UpdateTarget, HpRegen, MpRegen and UseMagicRoutine.
  void Setup(int newFriendId);

  // Stats: base values, then the whole rebuild (full health and mana).
  void InitStat();
  void ResetMyStat();

  // The melee blow's damage step, run as the delayed call "DoDamage".
  void DoDamage();
  // Fires a shot at the current target from above the companion's feet.
  void Shoot(ProjectileType type);
  // One arrow at the current target (a multi-attack calls it per arrow).
  void MultiShot() override;
  // The damage a shot carries, rolled when it is fired; 0 for a miss.
  int CalcArrowDamage();
  int CalcEnergyBallDamage();

  // A percent from minHitChance to baseHitChance.
  float CalculateHitChance(int playerLevel, int enemyLevel, int hitBonus) const;
  // Draws a float from 0 to 100 (both ends); true when it is below the chance.
  bool TryHit(float hitChance) const;

  // Casts its magic when it is available and off cooldown.
  void UseMagic();
  bool CheckAvailable();

  // Shows or hides the bar holder; showing sets both bars from the current values.
  void SetActiveHealthBar(bool active);
  // Dismisses this companion through the main scene; run as the delayed call "CancelSummon".
  void CancelSummon();

  // A copy of its weapon: the first RightHand entry of its gear, or none.
  std::optional<ItemData> GetWeapon() const;

  void OnDamage(int attack, engine::Vec3 hitPoint, engine::Vec3 hitNormal) override;
  void Die() override;
  void UseMana(int newMana) override;
  void RestoreHealth(int newHealth) override;
  void RestoreMana(int newMana) override;

  // The timed routines Setup starts.
  engine::Routine UpdateTarget();
  engine::Routine HpRegen();
  engine::Routine MpRegen();
  engine::Routine UseMagicRoutine();

 private:
  void EvaluateTarget();
  void TrackingStep();
  void AttackStep();
  // Stands still: Idle, stopped, the animator's speed from the body.
  void StandIdle();
  void Face(float dx);
  void SetSpeedParameter();
  // A shot's damage from one attack value and its extra damage.
  int ShotDamage(int attack, int extraDamage);
  // The Magics row of its magic, or null.
  const MagicEntity* MagicRow() const;
};
