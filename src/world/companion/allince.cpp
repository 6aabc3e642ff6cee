/*
 * Runs a summoned companion from set-up to dismissal. Setup fixes its attack type and stats and
 * starts four routines. UpdateTarget chooses targetEntity, currentState and goalPos four times a
 * second, and FixedUpdate acts on them at each physics step by running towards the goal or
 * striking. A sword blow lands through a delayed DoDamage, while a bow or magic attack fires a
 * Projectile that carries damage rolled at the shot. The magic and regeneration routines run
 * beside this, and all four end by themselves once dead() is true.
 */
#include "world/companion/allince.h"

#include <algorithm>
#include <climits>

#include "data/database_manager.h"
#include "engine/anim/animator.h"
#include "engine/anim/character_rig.h"
#include "engine/log.h"
#include "engine/numbers.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"
#include "engine/ui/slider.h"
#include "engine/world.h"
#include "items/item_manager.h"
#include "ui/audio_manager.h"
#include "ui/widgets/head_bar.h"
#include "world/actors/enemy.h"
#include "world/actors/player.h"
#include "world/actors/stat_rules.h"
#include "world/buff/base_buff.h"
#include "world/buff/player_buff.h"
#include "world/game_manager.h"
#include "world/magic/magic_manager.h"
#include "world/main_scene.h"
#include "world/vfx/vfx_manager.h"

namespace {

// The pause gate; without a game manager nothing is in play.
bool GameActive() {
  GameManager* gm = GameManager::instance();
  return gm && gm->isGameActive;
}

bool InTown() {
  MainScene* scene = MainScene::instance();
  return scene && scene->inTown;
}

float Now() { return static_cast<float>(engine::Time::time()); }

// A period of 0 or less would regenerate every frame.
constexpr double kShortestRegenPeriod = 0.1;

// Damage is summed in long long and narrowed here, so an extreme total stops at the int limits and
// does not wrap to the other sign.
int ClampToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

// 1 to 10 more against an undead and again against a demon, for a wearer of the matching gear.
long long MonsterBonus(const LivingEntity& attacker, const LivingEntity& target) {
  // The two bonuses are drawn separately: a monster that is both undead and demon gives 2 to 20 to
  // an attacker with both flags.
  long long bonus = 0;
  if (const auto* enemy = target.GetComponent<Enemy>()) {
    if (enemy->undead && attacker.undeadExtraDamage) bonus += engine::Random::Range(1, 11);
    if (enemy->demon && attacker.demonExtraDamage) bonus += engine::Random::Range(1, 11);
  }
  return bonus;
}

// The weapon's part of a blow: a roll up to the attack value with its
// enchantment less its wear, at least 1; nothing without a weapon.
long long WeaponRoll(int attack, const std::optional<ItemData>& weapon) {
  if (!weapon) return 0;
  // The upper bound of Range is exclusive, hence attack + 1. With attack 12, Enchant 3 and
  // BrokenLevel 1 the result is 3 to 14; with attack 2, Enchant 0 and BrokenLevel 3 it is lifted
  // to 1.
  const int roll = attack < 1 ? 1 : engine::Random::Range(1, attack + 1);
  return std::max(1LL, static_cast<long long>(roll) + weapon->Enchant - weapon->BrokenLevel);
}

void SetBar(const engine::Ref<engine::Slider>& bar, int value) {
  if (engine::Slider* s = bar.get()) s->SetValueWithoutNotify(static_cast<float>(value));
}

}  // namespace

void Allince::Awake() { rigid = GetComponent<engine::Rigidbody2D>(); }

// ---- set-up and bars ----

void Allince::Setup(int newFriendId) {
  // friendId and attackType have to be set before ResetMyStat, which looks up the Friends and
  // Characters rows by them.
  friendId = newFriendId;
  DatabaseManager* db = DatabaseManager::instance();
  const FriendEntity* row = db ? FindById(db->Friends.Entities, friendId) : nullptr;
  if (!row) engine::Log::Warning("Companion {} has no Friends row: it fights with a sword", friendId);
  // A row whose AttackType text does not parse also ends up with the sword.
  attackType = row ? ParseEnum<AttackType>(row->AttackType).value_or(AttackType::Sword) : AttackType::Sword;

  playerPrefabs = GetComponentInChildren<engine::CharacterRig>(true);
  animator.reset();
  if (engine::CharacterRig* rig = playerPrefabs.get()) {
    animator = rig->animator();
    const auto index = static_cast<size_t>(attackType);
    // An attack type beyond the end of `controllers` leaves the rig's controller as it is.
    if (auto* first = rig->GetComponentInChildren<engine::Animator>(true); first && index < controllers.size())
      first->SetController(controllers[index]);
  }

  // Stats come before the bars, which take their maximum and current values from them, and before
  // the regeneration routines, which read their periods at the first wait.
  ResetMyStat();
  SetActiveHealthBar(true);
  currentState = EntityState::Idle;
  StartCoroutine(UpdateTarget());
  StartCoroutine(HpRegen());
  StartCoroutine(MpRegen());
  StartCoroutine(UseMagicRoutine());
}

void Allince::SetActiveHealthBar(bool active) {
  widgets::ShowHeadBars(healthBar.get(), manaBar.get(), active, health(), startHealth, mana(), startMana);
}

std::optional<ItemData> Allince::GetWeapon() const {
  const DatabaseManager* db = DatabaseManager::instance();
  if (!db) return std::nullopt;
  // The first record with this friendId decides; if it has no RightHand item the result is empty
  // and later records are not searched.
  for (const FriendData& record : db->userData.friendData) {
    if (record.Id != friendId) continue;
    for (const ItemData& item : record.friendInventoryData)
      if (item.EquipSlot == static_cast<int>(EquipSlot::RightHand)) return item;
    return std::nullopt;
  }
  return std::nullopt;
}

const MagicEntity* Allince::MagicRow() const {
  const DatabaseManager* db = DatabaseManager::instance();
  return db ? FindById(db->Magics.Entities, magicId) : nullptr;
}

// ---- following and hunting ----

engine::Routine Allince::UpdateTarget() {
  // Waits one frame at most, not until play begins.
  if (!GameActive()) co_await engine::NextFrame{};
  while (true) {
    if (dead()) co_return;
    EvaluateTarget();
    co_await engine::WaitForSeconds(kTargetPeriod);
  }
}

// Works down a fixed order: leash, target already held, the hero's target, nearest monster. A
// newly taken target changes only targetEntity here; AttackOrTrackTarget sets to work on it at the
// next evaluation, 0.25 s later.
void Allince::EvaluateTarget() {
  MainScene* scene = MainScene::instance();
  Player* hero = scene ? scene->player.get() : nullptr;
  const engine::Vec3 here = transform()->position();

  // The leash comes first, even mid-fight.
  if (hero) {
    const engine::Vec3 heroPos = hero->transform()->position();
    // At 1.5 or more from the hero the fight is dropped. A new goal near the hero is drawn at each
    // evaluation while the gap stays that wide, which is how the companion follows a moving hero.
    if (engine::Vec3::Distance(here, heroPos) >= kLeashDistance) {
      targetEntity.reset();
      currentState = EntityState::Tracking;
      goalPos = scene->GetRandomPosWithBoundary(heroPos, kLeashGoalRange);
      return;
    }
  }

  if (hasTarget()) {
    AttackOrTrackTarget();
    return;
  }

  // It assists the hero; alone it takes the nearest monster in reach and never wanders.
  LivingEntity* heroTarget = hero ? hero->targetEntity.get() : nullptr;
  if (engine::IsAlive(heroTarget)) {
    targetEntity = heroTarget;
    return;
  }
  engine::GameObject* nearest = FindNearestObjectByTag("Enemy");
  if (!nearest) {
    StandIdle();
    return;
  }
  LivingEntity* candidate = nearest->GetComponent<LivingEntity>();
  if (!candidate || candidate->dead()) return;
  if (engine::Vec3::Distance(here, nearest->transform()->position()) < trackingRange)
    targetEntity = candidate;  // the state follows at the next evaluation
  else
    StandIdle();
}

void Allince::StandIdle() {
  currentState = EntityState::Idle;
  // The body is stopped before the animator is told, since SetSpeedParameter reads the velocity
  // back from the body.
  Stop();
  SetSpeedParameter();
}

void Allince::FixedUpdate() {
  if (dead()) return;
  if (!GameActive() && !InTown()) {
    // Paused on a field map: the body must not keep its last velocity.
    Stop();
    SetSpeedParameter();
    return;
  }
  switch (currentState) {
    case EntityState::Attack: AttackStep(); break;
    case EntityState::Tracking: TrackingStep(); break;
    // These states leave the body alone. StandIdle and AttackStep have already stopped it on the
    // way to Idle, and Die on the way to Death.
    case EntityState::Idle:
    case EntityState::Patrol:
    case EntityState::Control:
    case EntityState::Death: break;
  }
}

void Allince::Face(float dx) {
  // Straight above or below gives no side, so the last facing is kept.
  if (dx == 0) return;
  lookDirection = dx > 0 ? LookDirection::Right : LookDirection::Left;
  if (engine::CharacterRig* rig = playerPrefabs.get()) {
    engine::Vec3 s = rig->transform()->localScale();
    // The rig faces left at a scale of 1 and is mirrored to face right. The horizontal scale is
    // overwritten, so a rig sized by another x value would lose it.
    s.x = dx > 0 ? -1.f : 1.f;
    rig->transform()->SetLocalScale(s);
  }
}

void Allince::SetSpeedParameter() {
  engine::Rigidbody2D* body = rigid.get();
  if (engine::Animator* a = animator.get()) a->SetFloat("Speed", body ? body->velocity().magnitude() : 0.f);
}

void Allince::TrackingStep() {
  moveDirection = goalPos - transform()->position();
  const float length = moveDirection.magnitude();
  // Scales the offset to moveSpeed: an offset of (3, 4) has length 5, and at speed 2 gives a
  // velocity of (1.2, 1.6). The threshold avoids dividing by zero when the companion stands on its
  // goal.
  const engine::Vec3 v = length > 1e-5f ? moveDirection / length * moveSpeed : engine::Vec3{};
  if (engine::Rigidbody2D* body = rigid.get()) body->SetVelocity({v.x, v.y});
  SetSpeedParameter();
  Face(moveDirection.x);
}

// Stopping and facing happen at every step in Attack, even while the next blow is not yet due.
void Allince::AttackStep() {
  LivingEntity* target = targetEntity.get();
  if (!engine::IsAlive(target)) return;
  Stop();
  SetSpeedParameter();
  Face(target->transform()->position().x - transform()->position().x);
  const float now = Now();
  // attackSpeed is the seconds between blows, so smaller is faster: a timeBetAttack of 1 with a 25
  // % bonus gives 0.8. An early return keeps the Attack state, and the next physics step tries
  // again.
  if (now < lastAttackTime + attackSpeed) return;
  lastAttackTime = now;
  if (engine::Animator* a = animator.get()) a->SetTrigger("Attack");
  AudioManager::Play(SFX::PlayerAttack);
  switch (attackType) {
    case AttackType::Magic: Shoot(ProjectileType::EnergyBall); break;
    case AttackType::Bow: Shoot(ProjectileType::Arrow); break;
    // The blow waits for the swing to reach the target, so DoDamage has to check both fighters
    // again.
    case AttackType::Sword: Invoke("DoDamage", attackAnimationDelay, [this] { DoDamage(); }); break;
  }
  // One strike per entry into Attack: the next evaluation must choose the state again before
  // another can follow.
  currentState = EntityState::Idle;
}

// ---- the blow and the shots ----

float Allince::CalculateHitChance(int playerLevel, int enemyLevel, int hitBonus) const {
  return stat_rules::HitChance(baseHitChance, minHitChance, levelDifferenceImpact, playerLevel, enemyLevel, hitBonus);
}

bool Allince::TryHit(float hitChance) const { return engine::Random::Range(0.0f, 100.0f) < hitChance; }

void Allince::DoDamage() {
  // Keeps hold of the struck target for the whole blow, even if targetEntity changes on the way.
  engine::Ref<LivingEntity> target = targetEntity;
  // The companion may have died or lost its target during the animation delay.
  if (dead() || !hasTarget()) return;

  const float chance = CalculateHitChance(level, target->level, accuracy);
  engine::Log::Info("Hit Chance: {}%", engine::FloatText(chance));
  const engine::Vec3 targetPos = target->transform()->position();
  if (!TryHit(chance)) {
    VFXManager::Instance()->ShowMissText(targetPos);
    return;
  }

  // A copy, taken at the blow: a kill below may change the records it came from.
  const std::optional<ItemData> weapon = GetWeapon();
  long long damage = WeaponRoll(meleeAttack, weapon) + meleeExtraDamage;
  damage += MonsterBonus(*this, *target);
  AudioManager::Play(SFX::MonsterHit);
  // A draw of 0 to 99: a rate of 15 succeeds on 0 to 14, one of 0 or less does not succeed at all.
  if (engine::Random::Range(0, 100) < criticalRate) {
    // The critical adds a percentage of the whole sum so far, extras and monster bonus included:
    // 20 damage with criticalDamage 50 becomes 30. The product is formed in long long so that it
    // cannot overflow an int.
    damage += engine::RoundToInt(static_cast<float>(static_cast<long long>(criticalDamage) * damage) / 100.0f);
    VFXManager::Instance()->ShowCriticalText(targetPos);
  }
  // Negative extra damage can pull the sum below zero; the floor keeps a blow from passing on a
  // negative amount.
  target->OnDamage(std::max(0, ClampToInt(damage)), targetPos, targetPos - transform()->position());
  if (!weapon) return;
  // Weapon magic and rune effects come after the damage and are reached only by a hit.
  MagicManager::Instance()->GearMagicActivation(this, *weapon, target.get());
  ItemManager::Instance()->RuneWordEffect(this, weapon->Rune, weapon->RuneUpgrade);
}

// Follows the steps of DoDamage for a shot, but without a critical roll or miss text. A target
// that is gone gives 0, the same as a miss.
int Allince::ShotDamage(int attack, int extraDamage) {
  LivingEntity* target = targetEntity.get();
  if (!engine::IsAlive(target)) return 0;
  const float chance = CalculateHitChance(level, target->level, accuracy);
  engine::Log::Info("Hit Chance: {}%", engine::FloatText(chance));
  if (!TryHit(chance)) return 0;
  long long damage = WeaponRoll(attack, GetWeapon()) + extraDamage;
  damage += MonsterBonus(*this, *target);
  return ClampToInt(damage);
}

int Allince::CalcArrowDamage() { return ShotDamage(rangeAttack, rangeExtraDamage); }

int Allince::CalcEnergyBallDamage() { return ShotDamage(magicAttack, magicExtraDamage); }

void Allince::Shoot(ProjectileType type) {
  const std::string path = Projectile::TemplatePath(type);
  engine::GameObject* shot =
      engine::Instantiate(path, transform()->position() + engine::Vec3{0, kShotHeight, 0});
  Projectile* projectile = shot ? shot->GetComponent<Projectile>() : nullptr;
  if (!projectile) {
    engine::Log::Error("The shot template {} is missing or has no Projectile", path);
    // An object made from a template without a Projectile would otherwise stay in the scene.
    if (shot) engine::Destroy(shot);
    return;
  }
  projectile->target = targetEntity;
  projectile->caster = this;
  projectile->weapon = GetWeapon();
  // The damage is rolled against targetEntity, the same target the projectile was just given, so
  // level and monster bonus match the one it flies at.
  projectile->damage = type == ProjectileType::EnergyBall ? CalcEnergyBallDamage() : CalcArrowDamage();
  // Limits the life of a shot that reaches nothing.
  engine::Destroy(shot, kShotLifetime);
}

void Allince::MultiShot() { Shoot(ProjectileType::Arrow); }

// ---- magic ----

engine::Routine Allince::UseMagicRoutine() {
  while (true) {
    if (dead()) co_return;
    // One attempt per tick: the cooldown alone paces the casts.
    UseMagic();
    co_await engine::WaitForSeconds(kMagicPeriod);
  }
}

void Allince::UseMagic() {
  // A failed check leaves lastMagicTime alone, so a magic that is not needed now can still be cast
  // at a later tick without a fresh cooldown.
  if (!CheckAvailable()) return;
  const MagicEntity* magic = MagicRow();
  if (!magic) return;
  const float now = Now();
  if (now < lastMagicTime + static_cast<float>(magic->Cooldown)) return;
  lastMagicTime = now;
  MagicManager::Instance()->UseMagic(this, magicId);
}

// What counts as useful depends on the magic's Type: a buff must be absent or about to run out, a
// heal needs a wounded party member, and any other type needs a living target.
bool Allince::CheckAvailable() {
  MainScene* scene = MainScene::instance();
  if (scene && scene->inTown) return false;
  const MagicEntity* magic = MagicRow();
  if (!magic || mana() < magic->UseMana) return false;
  if (magic->Type == "Buff") {
    PlayerBuff* buffs = PlayerBuff::instance();
    const BaseBuff* running = buffs ? buffs->FindBuff(magic->StringId) : nullptr;
    // A buff with 3 s left blocks the cast, one with 0.8 s left does not. The margin equals the 1
    // s between attempts, so a renewal can come before the buff lapses.
    return !(running && running->currentTime > 1);
  }
  if (magic->Type == "Heal") {
    if (!scene) return false;
    for (const auto& ref : scene->playerParty) {
      const LivingEntity* member = ref.get();
      // A member without a positive maximum is skipped, which also keeps the division below from
      // dividing by zero.
      if (!engine::IsAlive(member) || member->startHealth <= 0) continue;
      // The casts keep the fraction: 79 of 100 gives 0.79 and asks for a heal, 80 of 100 does not.
      // Integer division would give 0 for any wounded member.
      if (static_cast<float>(member->health()) / static_cast<float>(member->startHealth) < 0.8f) return true;
    }
    return false;
  }
  return engine::IsAlive(targetEntity);
}

// ---- regeneration ----

engine::Routine Allince::HpRegen() {
  while (true) {
    // The period is read again each round, so a stat rebuild takes effect from the next wait.
    // Death is checked after the wait because it can happen during it.
    co_await engine::WaitForSeconds(std::max<double>(kShortestRegenPeriod, hpRegenTime));
    if (dead()) co_return;
    if (health() < startHealth) RestoreHealth(hpRegen);
  }
}

engine::Routine Allince::MpRegen() {
  while (true) {
    co_await engine::WaitForSeconds(std::max<double>(kShortestRegenPeriod, mpRegenTime));
    if (dead()) co_return;
    if (mana() < startMana) RestoreMana(mpRegen);
  }
}

// ---- damage, healing, death ----

void Allince::OnDamage(int attack, engine::Vec3 hitPoint, engine::Vec3 hitNormal) {
  // Hits during a pause or after death are dropped. Any other costs at least 1: an attack of 5
  // against a damageReduction of 8 still deals 1.
  if (!GameActive() || dead()) return;
  // Monster blows have taken this reduction off once already; it counts again here.
  const int dealt = ClampToInt(std::max(1LL, static_cast<long long>(attack) - damageReduction));
  LivingEntity::OnDamage(dealt, hitPoint, hitNormal);
  VFXManager::Instance()->ShowPlayerDamageText(dealt, transform()->position());
  SetBar(healthBar, health());
}

void Allince::Die() {
  LivingEntity::Die();
  // Nothing steers a dead companion: it must not drift on its last velocity.
  Stop();
  currentState = EntityState::Death;
  SetActiveHealthBar(false);
  AudioManager::Play(SFX::PlayerDead);
  if (engine::Animator* a = animator.get()) a->SetTrigger("Dead");
  // The delay leaves the body on the field for the death animation before the scene dismisses it.
  Invoke("CancelSummon", kDismissDelay, [this] { CancelSummon(); });
}

void Allince::CancelSummon() {
  if (MainScene* scene = MainScene::instance()) scene->CancelSummonFriend(this);
}

void Allince::UseMana(int newMana) {
  // The base class changes the value first and the bar then shows the result, not the amount
  // passed in. RestoreHealth and RestoreMana keep the same order.
  LivingEntity::UseMana(newMana);
  SetBar(manaBar, mana());
}

void Allince::RestoreHealth(int newHealth) {
  LivingEntity::RestoreHealth(newHealth);
  SetBar(healthBar, health());
}

void Allince::RestoreMana(int newMana) {
  LivingEntity::RestoreMana(newMana);
  SetBar(manaBar, mana());
}
