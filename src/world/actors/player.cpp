/*
 * Runs the hero on two clocks: FixedUpdate reads the input and carries out the step for
 * currentState, while the UpdateTarget routine picks the target and sets that state about four
 * times a second. Manual input overrides the state on each physics step. An attack is split in
 * two: AttackStep starts the animation, and a delayed DoDamage deals the blow after checking
 * everything again. Health and mana change in the base class first and are then copied to the
 * database, the HUD and the bars above the head.
 */
#include "world/actors/player.h"

#include <algorithm>

#include "data/database_manager.h"
#include "engine/anim/animator.h"
#include "engine/anim/character_rig.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/numbers.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"
#include "engine/ui/joystick.h"
#include "engine/ui/slider.h"
#include "engine/world.h"
#include "items/item_manager.h"
#include "ui/audio_manager.h"
#include "ui/hud/ui_manager.h"
#include "ui/popup_manager.h"
#include "ui/quick_slot_ui.h"
#include "ui/widgets/head_bar.h"
#include "world/actors/enemy.h"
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

// The first Maps row of the town, the map death and going home lead to.
const MapEntity* FirstTown(const DatabaseManager& db) {
  return FindFirst(db.Maps.Entities, [](const MapEntity& m) { return m.Area == "Town"; });
}

}  // namespace

void Player::Awake() {
  playerBuff = GetComponent<PlayerBuff>();
  rigid = GetComponent<engine::Rigidbody2D>();
}

// ---- set-up and bars ----

void Player::Setup() {
  // The order matters: ShapeChange sets attackType, which ResetMyStat uses to choose the damage
  // field that gear feeds. The saved buffs come after the plain stats, and the bars are shown last
  // so that they start from the finished maximums. The routines come at the end because they read
  // those stats.
  ShapeChange(-1);
  ResetMyStat();
  CheckBuff();
  SetActiveHealthBar(true);
  currentState = EntityState::Idle;
  StartCoroutine(UpdateTarget());
  StartCoroutine(HpRegen());
  StartCoroutine(MpRegen());
  StartCoroutine(DebuffDamage());
}

void Player::SetActiveHealthBar(bool active) {
  widgets::ShowHeadBars(healthBar.get(), manaBar.get(), active, health(), startHealth, mana(), startMana);
}

// ---- control ----

void Player::FixedUpdate() {
  if (dead()) return;
  // In town the input is still read while the game is not active, but MoveStep, TrackingStep and
  // AttackStep each check GameActive again, so the hero stays put there too.
  if (!GameActive() && !InTown()) {
    // Paused on a field map: the body must not keep its last velocity.
    Stop();
    return;
  }
  controlX = engine::Input::GetAxisRaw("Horizontal");
  controlY = engine::Input::GetAxisRaw("Vertical");
  // Looked up by name until it is found, then kept. The handle reads as none once the joystick is
  // destroyed, which starts the search again.
  if (!joystick_) {
    if (engine::GameObject* go = engine::GameObject::Find("Joystick")) joystick_ = go->GetComponent<engine::Joystick>();
  }
  if (engine::Joystick* stick = joystick_.get(); stick && stick->gameObject()->activeInHierarchy()) {
    // Each axis is replaced on its own, and only by a stick value other than 0, so the keyboard
    // keeps working while the stick is at rest.
    if (stick->Horizontal() != 0) controlX = stick->Horizontal();
    if (stick->Vertical() != 0) controlY = stick->Vertical();
  }
  moveDirection = {controlX, controlY, 0};
  // Any input wins over whatever UpdateTarget chose: the state goes back to Control on every step
  // while a direction is held.
  if (moveDirection.magnitude() > 0) {
    currentState = EntityState::Control;
    MoveStep();
    return;
  }
  switch (currentState) {
    case EntityState::Tracking:
    case EntityState::Patrol: TrackingStep(); break;
    // Reached with no input, so moveDirection is zero here: this is the step after letting go, in
    // which MoveStep halts the body and returns the state to Idle.
    case EntityState::Control: MoveStep(); break;
    case EntityState::Attack: AttackStep(); break;
    case EntityState::Idle:
    case EntityState::Death: break;
  }
}

void Player::Face(float dx) {
  engine::CharacterRig* rig = playerPrefabs.get();
  if (dx == 0) return;
  lookDirection = dx > 0 ? LookDirection::Right : LookDirection::Left;
  if (!rig) return;
  engine::Vec3 s = rig->transform()->localScale();
  // The rig looks left at scale 1 and is mirrored to look right. lookDirection has already been
  // set above, so it is right even when there is no rig.
  s.x = dx > 0 ? -1.f : 1.f;
  rig->transform()->SetLocalScale(s);
}

void Player::Steer() {
  engine::Rigidbody2D* body = rigid.get();
  const float length = moveDirection.magnitude();
  // Normalised, so neither a diagonal nor a distant goal changes the pace: direction (3, 4) at
  // moveSpeed 2 gives velocity (1.2, 1.6). The length test avoids dividing by zero.
  const engine::Vec3 v = length > 1e-5f ? moveDirection / length * moveSpeed : engine::Vec3{};
  if (body) body->SetVelocity({v.x, v.y});
  SetSpeedParameter();
  Face(moveDirection.x);
}

void Player::SetSpeedParameter() {
  engine::Rigidbody2D* body = rigid.get();
  if (engine::Animator* a = animator.get()) a->SetFloat("Speed", body ? body->velocity().magnitude() : 0.f);
}

void Player::MoveStep() {
  if (dead() || !GameActive()) {
    Stop();
    return;
  }
  Steer();
  if (moveDirection.magnitude() == 0) {
    // Letting go of the stick ends the manual move and drops the target.
    targetEntity.reset();
    currentState = EntityState::Idle;
  }
}

void Player::TrackingStep() {
  if (dead() || !GameActive()) {
    Stop();
    return;
  }
  // The vector to the goal is only a direction, since Steer scales it to moveSpeed. UpdateTarget
  // decides when the goal has been reached.
  moveDirection = goalPos - transform()->position();
  Steer();
}

void Player::AttackStep() {
  LivingEntity* target = targetEntity.get();
  if (dead() || !engine::IsAlive(target) || !GameActive()) return;
  Stop();
  Face(target->transform()->position().x - transform()->position().x);
  // Under this buff the hero still stops and faces the target but starts no attack; the state
  // stays Attack.
  if (HasBuff("HeavyStep3")) return;
  const float now = static_cast<float>(engine::Time::time());
  // attackSpeed is the number of seconds between attacks, so a smaller value is faster. Before the
  // time is up the state stays Attack, and the next physics step tries again.
  if (now < lastAttackTime + attackSpeed) return;
  lastAttackTime = now;
  AudioManager::Play(SFX::PlayerAttack);
  if (engine::Animator* a = animator.get()) a->SetTrigger("Attack");
  // The blow lands attackAnimationDelay seconds later. Going back to Idle means the next
  // evaluation has to choose Attack again, so a target that has moved away is chased instead.
  Invoke("DoDamage", attackAnimationDelay, [this] { DoDamage(); });
  currentState = EntityState::Idle;
}

// ---- hunting ----

engine::Routine Player::UpdateTarget() {
  if (!GameActive()) co_await engine::NextFrame();
  while (true) {
    // Death ends the routine for good; only Setup starts a new one.
    if (dead()) co_return;
    EvaluateTarget();
    co_await engine::WaitForSeconds(0.25);
  }
}

void Player::EvaluateTarget() {
  const engine::Vec3 here = transform()->position();
  // A live target is kept even when another monster comes nearer. A new one is sought only after
  // this one is dead, destroyed or dropped.
  if (hasTarget()) {
    AttackOrTrackTarget();
    return;
  }
  engine::GameObject* nearest = FindNearestObjectByTag("Enemy");
  LivingEntity* candidate = nearest ? nearest->GetComponent<LivingEntity>() : nullptr;
  if (!candidate || candidate->dead()) return;
  if (engine::Vec3::Distance(here, nearest->transform()->position()) < trackingRange) {
    targetEntity = candidate;  // the state follows at the next evaluation
    return;
  }
  MainScene* scene = MainScene::instance();
  if (!scene) return;
  // The goal is drawn once on entering Patrol and again when the hero is within 0.1 of it, not at
  // every evaluation, or the hero would keep changing course.
  if (currentState != EntityState::Patrol) {
    currentState = EntityState::Patrol;
    goalPos = scene->GetRandomPosWithBoundary(here, trackingRange);
  }
  if (engine::Vec3::Distance(here, goalPos) < 0.1f) goalPos = scene->GetRandomPosWithBoundary(here, trackingRange);
}

// ---- the blow ----

float Player::CalculateHitChance(int playerLevel, int enemyLevel, int hitBonus) const {
  return stat_rules::HitChance(baseHitChance, minHitChance, levelDifferenceImpact, playerLevel, enemyLevel, hitBonus);
}

bool Player::TryHit(float hitChance) const { return engine::Random::Range(0.0f, 100.0f) < hitChance; }

void Player::DoDamage() {
  // A target marked for destruction counts as gone, like a dead one.
  engine::Ref<LivingEntity> target = targetEntity;
  // Checked again because attackAnimationDelay has passed since AttackStep: either side may have
  // died, or the game may have been paused.
  if (dead() || !hasTarget() || !GameActive()) return;
  DatabaseManager* db = DatabaseManager::instance();

  const float chance = CalculateHitChance(level, target->level, accuracy);
  engine::Log::Info("Hit Chance: {}%", engine::FloatText(chance));
  const engine::Vec3 targetPos = target->transform()->position();
  if (!TryHit(chance)) {
    VFXManager::Instance()->ShowMissText(targetPos);
    return;
  }

  // A copy: a kill below may add drops to the bag and move its entries.
  std::optional<ItemData> weapon;
  if (db)
    for (const ItemData& item : db->userData.inventoryData)
      if (item.EquipSlot == static_cast<int>(EquipSlot::RightHand)) {
        weapon = item;
        break;
      }
  long long damage = 0;
  if (weapon) {
    const int roll = meleeAttack < 1 ? 1 : engine::Random::Range(1, meleeAttack + 1);
    // At least 1 with a weapon: a roll of 6 with Enchant 2 and BrokenLevel 3 gives 5, while a roll
    // of 1 with Enchant 0 and BrokenLevel 4 gives -3, which becomes 1. Bare hands start from 0 and
    // have only the extra damage below.
    damage = std::max(1LL, static_cast<long long>(roll) + weapon->Enchant - weapon->BrokenLevel);
  }
  // The basic attack always takes the melee values, whatever the shape's attack type.
  damage += meleeExtraDamage;
  if (auto* enemy = target->GetComponent<Enemy>()) {
    if (enemy->undead && undeadExtraDamage) damage += engine::Random::Range(1, 11);
    if (enemy->demon && demonExtraDamage) damage += engine::Random::Range(1, 11);
  }
  if (engine::Random::Range(0, 100) < criticalRate) {
    // criticalDamage is a percentage added on top of the blow: 20 damage with criticalDamage 50
    // becomes 30. The product is taken in 64 bits so that it can't overflow. The undead and demon
    // extras are already included.
    damage += engine::RoundToInt(static_cast<float>(static_cast<long long>(criticalDamage) * damage) / 100.0f);
    VFXManager::Instance()->ShowCriticalText(targetPos);
  }
  // A negative blow (a broken weapon's malus) would heal: it deals nothing.
  const int blow = static_cast<int>(std::clamp<long long>(damage, 0, INT32_MAX));

  AudioManager::Play(SFX::MonsterHit);
  target->OnDamage(blow, targetPos, targetPos - transform()->position());
  if (!target) return;  // the hit took the target away at once
  // The strike builds on the blow after the critical and the clamp, plus magicBonus.
  if (HasBuff("LightningSword")) LightningStrike(target.get(), targetPos, blow + magicBonus);
  if (weapon) WeaponProcs(*weapon, target.get());
}

// ---- taking damage, healing, mana ----

void Player::OnDamage(int attack, engine::Vec3 hitPoint, engine::Vec3 hitNormal) {
  if (!GameActive() || dead()) return;
  // The shield's chance grows with magicBonus: at 8, a draw below 10 blocks. A blocked blow
  // returns before any health is touched.
  if (HasBuff("ProtectShield") && engine::Random::Range(0, 100) < magicBonus + 2) {
    VFXManager::Instance()->ShowShieldEffect();
    return;
  }
  // The base call may run Die before it returns, so the lines below can already be dealing with a
  // dead hero whose health is 0.
  LivingEntity::OnDamage(attack, hitPoint, hitNormal);
  VFXManager::Instance()->ShowPlayerDamageText(attack, transform()->position());
  if (DatabaseManager* db = DatabaseManager::instance()) db->health(health());
  if (UIManager* ui = UIManager::instance()) ui->UpdateHealthBar();
  if (engine::Slider* bar = healthBar.get()) bar->SetValueWithoutNotify(static_cast<float>(health()));
}

void Player::RestoreHealth(int newHealth) {
  // The base changes nothing for a dead hero; the stored value and the bars are then simply
  // written again with the current health.
  LivingEntity::RestoreHealth(newHealth);
  if (DatabaseManager* db = DatabaseManager::instance()) db->health(health());
  if (UIManager* ui = UIManager::instance()) ui->UpdateHealthBar();
  if (engine::Slider* bar = healthBar.get()) bar->SetValueWithoutNotify(static_cast<float>(health()));
}

void Player::UseMana(int newMana) {
  LivingEntity::UseMana(newMana);
  ManaChanged();
}

void Player::RestoreMana(int newMana) {
  LivingEntity::RestoreMana(newMana);
  ManaChanged();
}

void Player::ManaChanged() {
  // Database first, then the displays; both UseMana and RestoreMana end here, so the stored mana
  // follows each of those changes.
  if (DatabaseManager* db = DatabaseManager::instance()) db->mana(mana());
  if (UIManager* ui = UIManager::instance()) ui->UpdateManaBar();
  RefreshQuickSlots();
  if (engine::Slider* bar = manaBar.get()) bar->SetValueWithoutNotify(static_cast<float>(mana()));
}

void Player::Stop() {
  LivingEntity::Stop();
  SetSpeedParameter();
}

// ---- regeneration ----

namespace {
// A period of 0 or less would regenerate every frame.
constexpr double kShortestRegenPeriod = 0.1;
}  // namespace

engine::Routine Player::HpRegen() {
  while (true) {
    // The period is read anew before each wait, so a stat rebuild changes the pace from the next
    // wait on, not the one already running.
    co_await engine::WaitForSeconds(std::max<double>(kShortestRegenPeriod, hpRegenTime));
    if (dead()) co_return;
    // HeavyStep1 pauses the healing but not the routine, which carries on by itself once the buff
    // ends.
    if (health() < startHealth && !HasBuff("HeavyStep1")) RestoreHealth(hpRegen);
  }
}

engine::Routine Player::MpRegen() {
  while (true) {
    co_await engine::WaitForSeconds(std::max<double>(kShortestRegenPeriod, mpRegenTime));
    if (dead()) co_return;
    if (mana() < startMana && !HasBuff("HeavyStep1")) RestoreMana(mpRegen);
  }
}

// The environment debuffs (Heat, Cold, Wind, Poison) hurt through their stat
// columns (negative regeneration, slower moves and attacks), which the stat
// rebuild applies; this tick deals no damage of its own.
engine::Routine Player::DebuffDamage() {
  while (!dead()) co_await engine::WaitForSeconds(0.1);
}

// ---- death ----

void Player::Die() {
  // The base goes first so that dead() is true for everything below: the stat rebuilds that ending
  // buffs cause then leave health and mana alone. UseMana still works on a dead hero and stores
  // the 0.
  LivingEntity::Die();
  Stop();
  UseMana(mana());
  currentState = EntityState::Death;
  DatabaseManager* db = DatabaseManager::instance();
  // Stored before the buffs end: each end rebuilds the stats from the stored health.
  if (db) db->health(0);

  SetActiveHealthBar(false);
  AudioManager::Play(SFX::PlayerDead);
  if (engine::Animator* a = animator.get()) a->SetTrigger("Dead");

  // Switched off before the buffs end and the map changes, so anything gated by GameActive already
  // stands still during both.
  if (GameManager* gm = GameManager::instance()) gm->isGameActive = false;
  EndAllBuffs();
  // Ending a shape buff swaps the body, and a new animator starts in Idle.
  if (engine::Animator* a = animator.get()) a->SetTrigger("Dead");

  if (MainScene* scene = MainScene::instance(); scene && db) {
    if (const MapEntity* town = FirstTown(*db))
      scene->ChangeCurrentMap(town->Id, false);
    else
      engine::Log::Error("No map has the Area \"Town\"; death leaves the current map as it is");
  }
  PopupManager::Instance()->DeadPopup();
}

// ---- buffs and procs ----

bool Player::HasBuff(const std::string& type) const {
  // Without a buff holder the answer is false, so callers need no check of their own.
  PlayerBuff* buffs = playerBuff.get();
  return buffs && buffs->FindBuff(type) != nullptr;
}

void Player::EndAllBuffs() {
  PlayerBuff* buffs = playerBuff.get();
  if (!buffs) return;
  // Each end takes the buff out of the list: walk a copy, the last first.
  const std::vector<engine::Ref<BaseBuff>> active = buffs->onBuff;
  for (auto it = active.rbegin(); it != active.rend(); ++it)
    if (BaseBuff* buff = it->get()) buff->DeActivation();
}

void Player::LightningStrike(LivingEntity* target, engine::Vec3 targetPos, int damage) {
  MagicManager::Instance()->CreateSingleDamageMagic("LightningStrike", target, targetPos, damage,
                                                    DamageType::Lightning);
}

void Player::WeaponProcs(const ItemData& weapon, LivingEntity* target) {
  // Reached only with a right-hand weapon and a target that outlasted the hit. The weapon is
  // DoDamage's copy, so changes to the bag can't disturb it.
  MagicManager::Instance()->GearMagicActivation(this, weapon, target);
  ItemManager::Instance()->RuneWordEffect(this, weapon.Rune, weapon.RuneUpgrade);
}

// The quick-slot bar re-checks what the mana allows.
void Player::RefreshQuickSlots() {
  if (MainScene* scene = MainScene::instance())
    if (QuickSlotUI* bar = scene->quickSlot.get()) bar->UpdateUI();
}
