#pragma once
#include <optional>

#include "data/enum_names.h"
#include "data/save_records.h"
#include "engine/game_object.h"

class LivingEntity;

// The companion's two shots; each value's name is its template under "Prefabs/VFX/".
QM_ENUM(ProjectileType, Arrow, EnergyBall);

// A shot in flight: it homes on its target every frame and applies the damage
// decided when it was fired once it arrives. It is removed when its target
// goes, on arrival, and 3 s after it was fired whatever happens.
class Projectile : public engine::Component {
 public:
  static constexpr const char* kTemplateFolder = "Prefabs/VFX/";
  // Closer than this counts as arrived.
  static constexpr float kArrivalDistance = 0.1f;

  engine::Ref<LivingEntity> target;
  // The actor that fired it; it may be gone by the time the shot lands.
  engine::Ref<LivingEntity> caster;
  int damage = 0;
  // A copy of the firer's weapon as it was at the shot; none without one.
  std::optional<ItemData> weapon;
  float speed = 3;

  // "Prefabs/VFX/" + the type's name.
  static std::string TemplatePath(ProjectileType type);

  void Update() override;
  // The shot's arrival: "Miss" for no damage, else the hit and the weapon's proc.
  void DoDamage();
};
