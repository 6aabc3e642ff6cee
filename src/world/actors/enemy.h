#pragma once
#include "data/enums.h"
#include "engine/game_object.h"
#include "world/actors/living_entity.h"

namespace engine {
class Animator;
class Rigidbody2D;
class Slider;
}  // namespace engine

// A monster. Only its fields are here so far: the hero's blow reads the
// undead and demon flags of what it strikes. Its set-up, behaviour and
// overrides come with the monsters.
class Enemy : public LivingEntity {
 public:
  engine::Ref<engine::Rigidbody2D> rigid;
  engine::Ref<engine::GameObject> prefab;
  engine::Ref<engine::Animator> animator;
  int monsterId = 0;
  int exp = 0;
  bool undead = false, demon = false, toughSkinned = false, poison = false;
  MonsterWeekness weekness = MonsterWeekness::None;
  MonsterType type = MonsterType::Normal;
  engine::Ref<engine::Slider> healthBar;
  bool isKnockedBack = false;
};
