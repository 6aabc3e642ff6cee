#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"

class BaseBuff;
class Player;

// The hero's active buffs and the sums of their stat deltas. Lives on the
// hero's object; the icons (BaseBuff) add and remove themselves here.
class PlayerBuff : public engine::Component {
 public:
  // The cached component, else the first PlayerBuff in the loaded scenes; never makes one.
  static PlayerBuff* instance();

  // Active buffs in creation order. Other subsystems read type, id, duration
  // and currentTime of the entries to learn whether a kind is active and how
  // long it has left; only BaseBuff changes the list.
  std::vector<engine::Ref<BaseBuff>> onBuff;
  engine::Ref<Player> player;

  // Sums over onBuff of the MagicBuffs stat columns, rebuilt by BuffChange.
  int tempBuffStr = 0;
  int tempBuffDex = 0;
  int tempBuffInt = 0;
  int tempBuffCon = 0;
  int tempBuffWis = 0;
  float tempBuffMoveSpeed = 0;
  float tempBuffAttackSpeed = 0;
  int tempBuffHpRegen = 0;
  int tempBuffMpRegen = 0;
  float tempBuffReduceRegenTime = 0;
  int tempBuffMeleeDamage = 0;
  int tempBuffRangeDamage = 0;
  int tempBuffMagicDamage = 0;
  int tempBuffArmor = 0;
  int tempBuffCriticalRate = 0;
  int tempBuffCriticalDamage = 0;
  int tempBuffDamageReduction = 0;

  void Awake() override;
  void OnDestroy() override;

  // Applies the shape ("ShapeChange") or companion ("Friend") side of a kind,
  // then BuffChange.
  void ChooseBuff(const std::string& type);
  // Recomputes the totals, copies them into the hero's buff fields and rebuilds the hero's stats.
  void BuffChange();

  // The first active buff of a kind, or null.
  BaseBuff* FindBuff(std::string_view type) const;

 private:
  void TakeHero();
  void ShapeHero(int shapeId);
  void ApplyToHero();
  static engine::Ref<PlayerBuff> m_instance;
};
