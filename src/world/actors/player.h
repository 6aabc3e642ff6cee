#pragma once
#include <string>
#include <vector>

#include "data/save_records.h"
#include "engine/anim/animator_controller.h"
#include "engine/routine.h"
#include "world/actors/living_entity.h"

namespace engine {
class Animator;
class CharacterRig;
class Joystick;
class Rigidbody2D;
class Slider;
}  // namespace engine
class PlayerBuff;

// The hero: set up by the main scene after each map build, moved by the
// player's input in the physics step, hunting on its own otherwise (nearest
// monster, chase, melee blow), regenerating, keeping its health and mana in
// the stored settings and its bars, and dying into the death window. Its stat
// block is rebuilt from the character row, shape, gear, rune words, buffs and
// constants (ResetMyStat); experience raises its level.
class Player : public LivingEntity {
 public:
  static constexpr const char* kShapeFolder = "Prefabs/ShapeChange/";
  static constexpr const char* kDefaultShapeFolder = "Prefabs/ShapeChange/Default/";
  static constexpr const char* kMagicIconFolder = "Sprites/Icons/Magic/";

  // The small bars above the hero, in one holder (the parent of healthBar).
  engine::Ref<engine::Slider> healthBar;
  engine::Ref<engine::Slider> manaBar;
  // The rig of the current shape; its horizontal scale is the facing.
  engine::Ref<engine::CharacterRig> playerPrefabs;
  float controlX = 0;
  float controlY = 0;
  // One per AttackType, indexed by its value.
  std::vector<engine::AnimatorControllerPtr> controllers;
  engine::Ref<PlayerBuff> playerBuff;
  engine::Ref<engine::Rigidbody2D> rigid;
  engine::Ref<engine::Animator> animator;
  static constexpr float baseHitChance = 95;
  static constexpr float minHitChance = 50;
  static constexpr float levelDifferenceImpact = 5;

  void Awake() override;
  void FixedUpdate() override;

  // After the hero is placed: own shape, stats, saved buffs, bars, Idle, and
  // the routines UpdateTarget, HpRegen, MpRegen and DebuffDamage.
  void Setup();
  // Shows or hides the bar holder; showing sets both bars from the current values.
  void SetActiveHealthBar(bool active);

  // A percent from minHitChance to baseHitChance.
  float CalculateHitChance(int playerLevel, int enemyLevel, int hitBonus) const;
  // Draws a float from 0 to 100 (both ends); true when it is below the chance.
  bool TryHit(float hitChance) const;
  // The damage step of an attack, run as the delayed call "DoDamage".
  void DoDamage();

  void OnDamage(int attack, engine::Vec3 hitPoint, engine::Vec3 hitNormal) override;
  void Die() override;
  void Stop() override;
  void UseMana(int newMana) override;
  void RestoreHealth(int newHealth) override;
  void RestoreMana(int newMana) override;

  // Stats, shape and level.
  void InitStat();
  void ResetMyStat();
  // -1 is the hero's own shape.
  void ShapeChange(int shapeChangeId);
  void ClearShape();
  void CheckBuff();
  void AddExp(int value);

  // The timed routines Setup starts.
  engine::Routine UpdateTarget();
  engine::Routine HpRegen();
  engine::Routine MpRegen();
  engine::Routine DebuffDamage();

  // True while an active buff has exactly this type.
  bool HasBuff(const std::string& type) const;

 private:
  void MoveStep();
  void TrackingStep();
  void AttackStep();
  void EvaluateTarget();
  // Velocity, "Speed" and facing from moveDirection.
  void Steer();
  void SetSpeedParameter();
  // Faces right for a positive dx, left for a negative one; 0 keeps the facing.
  void Face(float dx);
  void LightningStrike(LivingEntity* target, engine::Vec3 targetPos, int damage);
  void WeaponProcs(const ItemData& weapon, LivingEntity* target);
  void ManaChanged();
  void RefreshQuickSlots();
  // Every active buff, the last first.
  void EndAllBuffs();

  engine::Ref<engine::Joystick> joystick_;
};
