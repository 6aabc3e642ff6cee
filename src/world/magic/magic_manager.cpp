/*
 * Turns a magic's table row into a cast. UseMagic finds the row by Id, its Type picks a branch,
 * and the branch reads a second table by StringId for the numbers it hands to a spawner or handles
 * itself. The spawners share one path: Spawn makes the template's object, EffectOf finds the
 * effect component on it, and the component's initialiser takes over from there. The rest keeps
 * the collection of owned magics in the user data, fuses them, and rolls weapon procs, which reuse
 * the single-damage spawner.
 */
#include "world/magic/magic_manager.h"

#include <vector>

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/numbers.h"
#include "engine/random.h"
#include "engine/singleton.h"
#include "engine/world.h"
#include "ui/audio_manager.h"
#include "world/actors/living_entity.h"
#include "world/actors/player.h"
#include "world/buff/buff_manager.h"
#include "world/collection_fusion.h"
#include "world/magic/area_effects.h"
#include "world/magic/damage_sounds.h"
#include "world/magic/projectile_effects.h"
#include "world/main_scene.h"
#include "world/vfx/vfx_manager.h"

engine::Ref<MagicManager> MagicManager::instance;

namespace {

constexpr float kAheadDistance = 3;
// Below this length an aim counts as no direction, so a vector of almost no length is never
// normalized.
constexpr float kNoDirection = 0.00001f;
// Waves and bullet lines start this far to the left of the caster, whichever way it faces.
constexpr engine::Vec3 kLineStartOffset{3, 0, 0};

// The operation names the caller in the log. The result may be null, so callers test it before
// they touch a table.
DatabaseManager* Tables(const char* operation) {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) engine::Log::Error("{} without a data manager", operation);
  return db;
}

// Any look direction other than Right is treated as left by the aiming helpers.
bool IsFacingRight(const LivingEntity& caster) { return caster.lookDirection == LookDirection::Right; }

// The point 3 units ahead of a caster without a target, at z 0.
engine::Vec3 AheadPoint(const LivingEntity& caster) {
  // A caster at (10, 4) facing left gives (7, 4, 0); facing right it gives (13, 4, 0).
  const engine::Vec3 at = caster.transform()->position();
  return {at.x + (IsFacingRight(caster) ? kAheadDistance : -kAheadDistance), at.y, 0};
}

// The way to the target (three axes), else straight ahead.
engine::Vec3 AimDirection(const LivingEntity& caster, LivingEntity* target) {
  // Not normalized: the length is the distance to the target, while the fallback below has length
  // 1. A caller that needs a pure direction must scale it.
  if (target) return target->transform()->position() - caster.transform()->position();
  return {IsFacingRight(caster) ? 1.0f : -1.0f, 0, 0};
}

// Joins a magic to its parameters: the StringId of the Magics row must appear in the table for its
// Type. On null the caller skips the effect, yet UseMagic still goes on to spend the mana.
template <class Row>
const Row* Parameters(const std::vector<Row>& rows, const std::string& stringId, const char* table) {
  const Row* row = FindByStringId(rows, stringId);
  if (!row) engine::Log::Error("{} has no row {}: the magic has no effect", table, stringId);
  return row;
}

// The template's object, or null (logged) when there is no such template.
engine::GameObject* Spawn(const std::string& name, engine::Vec3 at) {
  const std::string path = MagicManager::kTemplateFolder + name;
  // Tested before Instantiate so that a magic without a template ends in a log line and a null,
  // which EffectOf accepts.
  if (!engine::Resources::Has(path)) {
    engine::Log::Error("No magic template {}: nothing is cast", path);
    return nullptr;
  }
  return engine::Instantiate(path, at);
}

// The effect component the template carries, or null (logged; the object goes).
template <class Effect>
Effect* EffectOf(engine::GameObject* made, const std::string& name) {
  // Spawn has already logged this case, so it passes through without a second message.
  if (!made) return nullptr;
  if (auto* effect = made->GetComponent<Effect>()) return effect;
  engine::Log::Error("The magic template {} carries no effect of its kind", name);
  // Without its effect component nothing would initialise the object, so it is removed rather than
  // left in the scene.
  engine::Destroy(made);
  return nullptr;
}

// Without an actor the result is the origin, so the spawners that use it accept a null caster.
engine::Vec3 PositionOf(const LivingEntity* actor) {
  return actor ? actor->transform()->position() : engine::Vec3{};
}

// The companion's multi-shot on a caster's object, or null.
IMultiShot* MultiShotOf(engine::GameObject* go) {
  // IMultiShot is not a Component, so each component is tested with dynamic_cast. One that is
  // already marked for destruction is passed over, and the first match wins.
  for (const auto& c : go->components())
    if (auto* shooter = dynamic_cast<IMultiShot*>(c.get()); shooter && !c->destroyPending()) return shooter;
  return nullptr;
}

}  // namespace

MagicManager* MagicManager::Instance() { return engine::FindOrCreateInstance(instance, "MagicManager"); }

// A missing data manager, then a missing row, each lead to a null sprite, so the caller has to be
// ready for a magic without an icon.
engine::SpritePtr MagicManager::GetMagicIcon(int magicId) {
  const DatabaseManager* db = Tables("GetMagicIcon");
  const MagicEntity* row = db ? FindById(db->Magics.Entities, magicId) : nullptr;
  return row ? engine::Sprites::Load(kIconFolder + row->Icon) : nullptr;
}

// The checks come first: without a living caster, the tables or a known Id, the method returns
// before any effect and before UseMana. Once past them, control reaches UseMana at the end, even
// when the parameter row, the template or the target is missing.
void MagicManager::UseMagic(LivingEntity* caster, int magicId) {
  if (!engine::IsAlive(caster)) {
    engine::Log::Error("Magic {} cast without a caster", magicId);
    return;
  }
  DatabaseManager* db = Tables("UseMagic");
  if (!db) return;
  // Ids come from saves and quick slots: an unknown one is no cast.
  const MagicEntity* magic = FindById(db->Magics.Entities, magicId);
  if (!magic) {
    engine::Log::Error("No magic has the Id {}: nothing is cast", magicId);
    return;
  }
  // The caster's target may have been destroyed since it was chosen. From here on a null target
  // means there is none, and the branches that aim fall back to the way the caster faces.
  LivingEntity* target = engine::IsAlive(caster->targetEntity.get()) ? caster->targetEntity.get() : nullptr;
  MainScene* scene = MainScene::instance();
  Player* hero = scene ? scene->player.get() : nullptr;
  // The caster's bonus raises different values by Type: damage for direct hits, duration for buffs
  // and lasting circles or orbits, the amount for heals, and both damage and duration for
  // MultiFireball. With a bonus of 5, a DamageCircle of 20 deals 25, while a DotDamageCircle keeps
  // its DotDamage and has 5 added to its duration.
  const int b = caster->magicBonus;
  // These are references into the Magics table, not copies, so the table must not be reloaded or
  // resized while the cast runs.
  const std::string& id = magic->StringId;
  const std::string& type = magic->Type;
  const engine::Vec3 casterAt = caster->transform()->position();

  // The texts must match the table's Type exactly, case included. A Type that matches no branch
  // makes no effect but still costs its mana.
  if (type == "Buff") {
    if (const auto* p = Parameters(db->MagicBuffs.Entities, id, "MagicBuffs")) {
      engine::SpritePtr icon = engine::Sprites::Load(kIconFolder + p->Icon);
      if (hero)
        if (VFXManager* vfx = VFXManager::Instance()) vfx->ShowBuffEffect(hero->transform()->position());
      // A buff always goes to the hero, whoever casts it.
      if (BuffManager* buffs = BuffManager::instance.get())
        buffs->CreateBuff(p->Id, p->StringId, static_cast<float>(engine::SaturatingAdd(b, p->Duration)), icon);
      else
        engine::Log::Warning("Buff {} cast without a buff bar", id);
      AudioManager::Play(SFX::Buff);
    }
  } else if (type == "SingleDamage") {
    if (const auto* p = Parameters(db->MagicSingleDamages.Entities, id, "MagicSingleDamages")) {
      const engine::Vec3 where = target ? transform()->position() : AheadPoint(*caster);
      CreateSingleDamageMagic(id, target, where, p->Damage + b, ParseDamageType(p->DamageType));
    }
  } else if (type == "DamageCircle") {
    // The circle gets the caster's position as a value taken at the cast, not the caster itself,
    // so it has no link to a caster that walks on.
    if (const auto* p = Parameters(db->MagicDamageCircles.Entities, id, "MagicDamageCircles"))
      CreateDamageCircle(id, casterAt, p->AttackRange, p->Damage + b, ParseDamageType(p->DamageType));
  } else if (type == "DotDamageCircle") {
    if (const auto* p = Parameters(db->MagicDotDamageCircles.Entities, id, "MagicDotDamageCircles"))
      CreateDotDamageCircle(id, casterAt, p->DotInterval, p->Duration + static_cast<float>(b), p->Radius,
                            p->DotDamage, ParseDamageType(p->DamageType));
  } else if (type == "Fireball") {
    // The target's position is read once, here. The fireball gets a point and not the target, so
    // it cannot follow a monster that moves.
    if (const auto* p = Parameters(db->MagicFireballs.Entities, id, "MagicFireballs"))
      CreateFireball(id, target ? PositionOf(target) : AheadPoint(*caster), p->Range, p->Damage + b,
                     ParseDamageType(p->DamageType));
  } else if (type == "MultiDamageCircle") {
    if (const auto* p = Parameters(db->MagicMultiDamageCircles.Entities, id, "MagicMultiDamageCircles"))
      CreateMultiDamageCircle(id, casterAt, p->Radius, p->DamageInterval, p->Damage, p->AttackRange,
                              p->Duration + static_cast<float>(b), ParseDamageType(p->DamageType));
  } else if (type == "OrbitalDamage") {
    // The orbit gets the caster's object rather than a position, which lets the effect read where
    // its centre is while it lasts.
    if (const auto* p = Parameters(db->MagicOrbitalDamages.Entities, id, "MagicOrbitalDamages"))
      CreateOrbitalDamageMagic(caster->gameObject(), id, p->Duration + static_cast<float>(b), p->Distance, p->Speed,
                               p->Damage, ParseDamageType(p->DamageType));
  } else if (type == "WaveDotDamageCircle") {
    if (const auto* p = Parameters(db->MagicWaveDotDamageCircles.Entities, id, "MagicWaveDotDamageCircles"))
      CreateWaveDotDamageCircleMagic(id, caster, p->Duration + static_cast<float>(b), p->WaveObjectCount,
                                     p->ObjectSpacing, p->ObjectSpeed, p->Radius, p->DotInterval, p->DotDamage,
                                     ParseDamageType(p->DamageType));
  } else if (type == "MultiFireball") {
    // The meteors fall around the caster as it stood at the cast.
    if (const auto* p = Parameters(db->MagicMultiFireballs.Entities, id, "MagicMultiFireballs"))
      CreateMultiFireballMagic(id, p->Radius, p->Duration + static_cast<float>(b), p->FireInterval, p->Range,
                               p->Damage + b, ParseDamageType(p->DamageType), casterAt);
  } else if (type == "Bullet") {
    if (const auto* p = Parameters(db->MagicBullets.Entities, id, "MagicBullets")) {
      const engine::Vec3 aim = AimDirection(*caster, target);
      // Standing on the target gives a zero direction instead of a division by zero. Otherwise
      // only the way is kept: an aim of (3, 4, 0) becomes (0.6, 0.8, 0), so distance doesn't
      // change the bullet's speed.
      const engine::Vec3 dir = aim.magnitude() < kNoDirection ? engine::Vec3{} : aim.normalized();
      CreateBulletMagic(id, caster, dir, p->Speed, p->Damage + b, ParseDamageType(p->DamageType));
    }
  } else if (type == "BulletThorn") {
    // Thorns take neither target nor aim, only the caster's position and the number to send out.
    if (const auto* p = Parameters(db->MagicBulletThones.Entities, id, "MagicBulletThones"))
      CreateBulletThornMagic(id, caster, p->ThoneNumber, p->Speed, p->Damage + b, ParseDamageType(p->DamageType));
  } else if (type == "BulletWave") {
    // Unlike a Bullet, the wave receives the aim at its full length.
    if (const auto* p = Parameters(db->MagicBulletWaves.Entities, id, "MagicBulletWaves"))
      CreateBulletWaveMagic(id, caster, AimDirection(*caster, target), p->WaveObjectCount, p->ObjectSpacing,
                            p->Speed, p->Damage + b, ParseDamageType(p->DamageType));
  } else if (type == "Heal") {
    if (const auto* p = Parameters(db->MagicHeals.Entities, id, "MagicHeals")) Heal(*caster, *p, b);
    AudioManager::Play(SFX::Heal);
  } else if (type == "MultiAttack") {
    // Only an object tagged "Player" that carries an IMultiShot and attacks with a bow starts a
    // burst. For another caster the branch does nothing, and the mana is still spent.
    if (const auto* p = Parameters(db->MagicMultiAttacks.Entities, id, "MagicMultiAttacks")) {
      engine::GameObject* go = caster->gameObject();
      IMultiShot* shooter = MultiShotOf(go);
      if (go->CompareTag("Player") && shooter && caster->attackType == AttackType::Bow) {
        // The rest of the burst is dropped once the companion is dismissed or dead.
        engine::Ref<LivingEntity> companion = caster;
        // Runs after UseMagic has returned, so it captures the Ref and not the raw pointer, and
        // looks the shooter up again for each shot in case the component has gone.
        auto shoot = [companion] {
          if (LivingEntity* c = companion.get(); engine::IsAlive(c))
            if (IMultiShot* s = MultiShotOf(c->gameObject())) s->MultiShot();
        };
        // Both tests are needed: a dead companion's object can remain for a while, and a dismissed
        // one may never have died.
        auto stillThere = [companion] { return engine::IsAlive(companion) && !companion->dead(); };
        // The manager runs the routine, not the caster. The first shot doesn't wait for the
        // interval; the later ones follow it.
        StartCoroutine(MultiAttackRoutine(p->AttackNumber, p->AttackInterval, shoot, stillThere));
      }
    }
  }
  // A cast always spends its mana, whatever it did.
  caster->UseMana(magic->UseMana);
}

// Heals the scene's party whoever casts, with the bonus added to the row's HealAmount. "All"
// reaches each member still present, "One" a single member, and another Target text heals nobody.
// Without a scene there is no party and nothing happens.
void MagicManager::Heal(LivingEntity& caster, const MagicHealEntity& p, int bonus) {
  MainScene* scene = MainScene::instance();
  if (!scene) return;
  // A copy: a heal may change the party.
  std::vector<engine::Ref<LivingEntity>> party = scene->playerParty;
  // The visuals are optional: without a VFX manager the health is restored all the same.
  VFXManager* vfx = VFXManager::Instance();
  const int amount = engine::SaturatingAdd(bonus, p.HealAmount);
  if (p.Target == "All") {
    if (vfx) vfx->ShowHealAuraEffect(caster.transform()->position());
    for (auto& ref : party)
      if (LivingEntity* member = ref.get(); engine::IsAlive(member)) {
        if (vfx) vfx->ShowHealEffect(member->transform()->position());
        member->RestoreHealth(amount);
      }
  } else if (p.Target == "One") {
    // The lowest share of health below full; the earliest wins a tie. A dead
    // companion stays in the party for a moment and is passed over.
    float best = 1;
    // Stays null when nobody is below full health, because best starts at 1 and the comparison is
    // strict. In that case no effect is shown and no health restored.
    LivingEntity* pick = nullptr;
    for (auto& ref : party) {
      LivingEntity* member = ref.get();
      // A startHealth of zero or less is left out because the ratio below divides by it.
      if (!engine::IsAlive(member) || member->dead() || member->startHealth <= 0) continue;
      // The casts keep the fraction: 45 of 60 gives 0.75. Members at 50 of 100 and 20 of 40 both
      // give 0.5, so the one earlier in the party is picked, although the other has fewer points
      // left.
      const float ratio = static_cast<float>(member->health()) / static_cast<float>(member->startHealth);
      if (ratio < best) {
        best = ratio;
        pick = member;
      }
    }
    if (pick) {
      if (vfx) vfx->ShowHealEffect(pick->transform()->position());
      pick->RestoreHealth(amount);
    }
  }
}

// ---- spawners ----

void MagicManager::CreateSingleDamageMagic(const std::string& name, LivingEntity* target, engine::Vec3 targetPos,
                                           int damage, DamageType damageType) {
  // The object appears at the manager's own position and takes its rotation. Where the blow is
  // meant to land goes only to the initialiser.
  engine::GameObject* made = Spawn(name, transform()->position());
  if (auto* effect = EffectOf<SingleDamage>(made, name)) {
    made->transform()->SetRotation(transform()->rotation());
    effect->InitSingleDamage(target, targetPos, damage, damageType);
  }
}

void MagicManager::CreateDamageCircle(const std::string& name, engine::Vec3 centerPos, float attackRange, int damage,
                                      DamageType damageType) {
  // The centre is used twice: as the place of the object and as the centre given to the effect.
  engine::GameObject* made = Spawn(name, centerPos);
  if (auto* effect = EffectOf<DamageCircle>(made, name)) {
    // Set before the initialiser, so whatever that reads or creates from the transform sees the
    // final rotation.
    made->transform()->SetRotation(transform()->rotation());
    effect->InitDamegeInCircle(centerPos, attackRange, damage, damageType);
  }
}

void MagicManager::CreateDotDamageCircle(const std::string& name, engine::Vec3 centerPos, float dotInterval,
                                         float duration, float attackRange, int damage, DamageType damageType) {
  engine::GameObject* made = Spawn(name, centerPos);
  // The initialiser takes the damage before the duration.
  if (auto* effect = EffectOf<DotDamageCircle>(made, name))
    effect->InitDotDamegeCircle(centerPos, dotInterval, damage, duration, attackRange, damageType);
}

void MagicManager::CreateFireball(const std::string& name, engine::Vec3 targetPos, float range, int damage,
                                  DamageType damageType) {
  // The fireball starts 3 units right of and 3 above the point it is aimed at, so it comes down at
  // a slant: a target at (2, 1) gives a start at (5, 4, 0). Changing the offset changes the angle
  // and the length of the fall.
  engine::GameObject* made = Spawn(name, {targetPos.x + 3, targetPos.y + 3, 0});
  if (auto* effect = EffectOf<Fireball>(made, name)) effect->InitFireball(targetPos, range, damage, damageType);
}

void MagicManager::CreateMultiDamageCircle(const std::string& name, engine::Vec3 centerPos, float radius,
                                           float interval, int damage, float attackRange, float totalDuration,
                                           DamageType damageType) {
  // Two distances go in: radius and attackRange. They are neighbouring floats along with the
  // interval, so a swapped pair would compile without a warning.
  engine::GameObject* made = Spawn(name, centerPos);
  if (auto* effect = EffectOf<MultiDamageCircle>(made, name)) {
    made->transform()->SetRotation(transform()->rotation());
    effect->InitMultiDamegeInCircle(centerPos, radius, interval, damage, attackRange, totalDuration, damageType);
  }
}

void MagicManager::CreateOrbitalDamageMagic(engine::GameObject* center, const std::string& name, float duration,
                                            float distance, float speed, int damage, DamageType damageType) {
  engine::GameObject* made = Spawn(name, transform()->position());
  if (auto* effect = EffectOf<OrbitalDamage>(made, name)) {
    made->transform()->SetRotation(transform()->rotation());
    // The initialiser takes the duration first and then distance and speed, all floats; keep this
    // order when adding a parameter.
    effect->InitOrbitalDamage(center, duration, distance, speed, damage, damageType);
  }
}

void MagicManager::CreateWaveDotDamageCircleMagic(const std::string& name, LivingEntity* caster, float duration,
                                                  int count, float spacing, float speed, float radius,
                                                  float dotInterval, int damage, DamageType damageType) {
  // The offset is subtracted, so a caster at (5, 2) starts the line at (2, 2) even when it faces
  // left.
  engine::GameObject* made = Spawn(name, PositionOf(caster) - kLineStartOffset);
  if (auto* effect = EffectOf<WaveDotDamageCircle>(made, name)) {
    made->transform()->SetRotation(0);
    effect->InitWaveDotDamageCircle(duration, count, spacing, speed, radius, dotInterval, damage, damageType);
  }
}

void MagicManager::CreateMultiFireballMagic(const std::string& name, float radius, float duration,
                                            float fireInterval, float range, int damage, DamageType damageType,
                                            engine::Vec3 centerPos) {
  engine::GameObject* made = Spawn(name, transform()->position());
  if (auto* effect = EffectOf<MultiFireball>(made, name)) {
    made->transform()->SetRotation(0);
    // The centre is not a parameter of the initialiser, so it has to be set before the call for
    // the initialiser to be able to use it.
    effect->centerPosition = centerPos;
    effect->InitMultiFireball(radius, duration, fireInterval, range, damage, damageType);
  }
}

void MagicManager::CreateBulletMagic(const std::string& name, LivingEntity* caster, engine::Vec3 dir, float speed,
                                     int damage, DamageType damageType) {
  // The bullet leaves from the caster's position with rotation 0. Its course comes from dir alone,
  // which may be zero when the caster stands on its target.
  engine::GameObject* made = Spawn(name, PositionOf(caster));
  if (auto* effect = EffectOf<Bullet>(made, name)) {
    made->transform()->SetRotation(0);
    effect->InitBullet(dir, speed, damage, damageType);
  }
}

void MagicManager::CreateBulletThornMagic(const std::string& name, LivingEntity* caster, int number, float speed,
                                          int damage, DamageType damageType) {
  engine::GameObject* made = Spawn(name, PositionOf(caster));
  if (auto* effect = EffectOf<BulletThone>(made, name)) {
    made->transform()->SetRotation(0);
    effect->InitBulletThone(number, speed, damage, damageType);
  }
}

void MagicManager::CreateBulletWaveMagic(const std::string& name, LivingEntity* caster, engine::Vec3 dir, int count,
                                         float spacing, float speed, int damage, DamageType damageType) {
  engine::GameObject* made = Spawn(name, PositionOf(caster) - kLineStartOffset);
  if (auto* effect = EffectOf<BulletWave>(made, name)) {
    made->transform()->SetRotation(0);
    effect->InitBulletWave(dir, count, spacing, speed, damage, damageType);
  }
}

// Both functions are taken by value, so the coroutine keeps its own copies and can go on after the
// caller's locals are gone. A repeatCount of zero or less ends it without a call.
engine::Routine MagicManager::MultiAttackRoutine(int repeatCount, float interval, std::function<void()> action,
                                                 std::function<bool()> stillValid) {
  for (int i = 0; i < repeatCount; ++i) {
    // Asked before each action, the first included, so nothing runs for a subject that vanished
    // during the wait.
    if (stillValid && !stillValid()) co_return;
    if (action) action();
    // The wait also follows the last action: 3 repeats at 0.2 seconds act at about 0, 0.2 and 0.4,
    // and the routine ends at about 0.6.
    co_await engine::WaitForSeconds(interval);
  }
}

// ---- collection, fusion, procs ----

void MagicManager::AddMagic(int magicId) {
  engine::Log::Info("스킬 획득 : " + std::to_string(magicId));
  DatabaseManager* db = Tables("AddMagic");
  if (!db) return;
  if (MagicData* record = FindCollectionRecord(db->userData.magicData, magicId)) {
    // The counter saturates, so one more copy at the limit doesn't wrap it around.
    engine::SaturatingIncrement(record->Number);
  } else {
    MagicData added;
    added.Id = magicId;
    // The first copy is the record itself, and Number counts only the copies beyond it: gaining
    // the same magic three times leaves Number at 2.
    added.Number = 0;
    db->userData.magicData.push_back(added);
  }
  // Saves on both paths, so each gain writes the user data once. A caller that adds many magics in
  // a row pays for a save each time.
  db->SaveUserData();
}

int MagicManager::FusionMagic(int magicId) {
  DatabaseManager* db = Tables("FusionMagic");
  if (!db) return -1;
  // The fusion itself happens in FuseCollection, which works on the user data directly. This
  // method supplies the magic table, the owned records, the copy count setting and the kind of
  // book.
  return FuseCollection(*db, db->Magics.Entities, db->userData.magicData, magicId, ConstantName::FusionMagicCount,
                        "MagicBook", [](const FusionOutcome& o) {
                          // Only writes the outcome to the log, with both tiers and the Id of the
                          // book; the result of the fusion doesn't depend on it.
                          engine::Log::Info(std::string(o.success ? "마법 합성 (성공) : " : "마법 합성 (실패) : ") +
                                            std::string(o.entryTier) + " > " + std::string(o.bookTier) + " : " +
                                            std::to_string(o.bookId));
                        });
}

// The weapon record supplies the Id and the enchant level; which proc it has comes from GearMagic
// in its Items row. A text that matches none of the three branches does nothing. No mana is spent
// here, since the procs don't pass through UseMagic.
void MagicManager::GearMagicActivation(LivingEntity* caster, const ItemData& weapon, LivingEntity* target) {
  if (!engine::IsAlive(caster)) return;
  DatabaseManager* db = Tables("GearMagicActivation");
  const ItemEntity* row = db ? FindById(db->Items.Entities, weapon.Id) : nullptr;
  if (!row) {
    engine::Log::Error("GearMagicActivation: no item has the Id {}", weapon.Id);
    return;
  }
  const std::string& gear = row->GearMagic;
  if (gear == "HpAbsorb") {
    // A chance of 5 in 100 per call. The restored health is 1 plus a random whole number, so a
    // proc gives at least 1.
    if (engine::Random::Range(0.0f, 1.0f) < 0.05f) caster->RestoreHealth(1 + engine::Random::Range(0, 3));
  } else if (gear == "MpAbsorb") {
    if (engine::Random::Range(0.0f, 1.0f) < 0.05f) caster->RestoreMana(1);
  } else if (gear == "LightningWeapon") {
    // Each enchant level adds one point in a hundred: +0 gives 0.05, +5 gives 0.10, and from about
    // +95 on practically each blow triggers it.
    const float chance = 0.05f + 0.01f * static_cast<float>(weapon.Enchant);
    const bool proc = engine::Random::Range(0.0f, 1.0f) < chance;
    // The blow that led here may have ended the target, so it is tested before its position is
    // read. The damage adds the item's Attack, the enchant level and the caster's bonus: 20 + 3 +
    // 2 makes 25. The spawner looks for a template with the literal name "LightningWeapon", not
    // one named after a magic's StringId.
    if (proc && engine::IsAlive(target))
      CreateSingleDamageMagic("LightningWeapon", target, target->transform()->position(),
                              row->Attack + weapon.Enchant + caster->magicBonus, DamageType::Lightning);
  }
}
