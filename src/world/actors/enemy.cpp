/*
 * Runs a monster from spawn to kill rewards. Setup derives its stats and starts UpdateTarget, a
 * routine that looks for a target or a patrol goal every quarter second; Update then acts each
 * frame on currentState by moving or striking. A strike only schedules DoDamage, which hurts the
 * target a moment later. Hits taken go through OnDamage to the base class, and a killing one also
 * starts Knockback. Setup and the item, quest and mission rewards go by monsterId, which must
 * therefore be set first.
 */
#include "world/actors/enemy.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/database_manager.h"
#include "engine/anim/animator.h"
#include "engine/anim/character_rig.h"
#include "engine/log.h"
#include "engine/numbers.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/world.h"
#include "items/item_manager.h"
#include "progression/quest_manager.h"
#include "ui/audio_manager.h"
#include "ui/hud/ui_manager.h"
#include "world/actors/player.h"
#include "world/buff/player_buff.h"
#include "world/game_manager.h"
#include "world/main_scene.h"
#include "world/vfx/vfx_manager.h"

namespace {

bool GameActive() {
  GameManager* gm = GameManager::instance();
  return gm && gm->isGameActive;
}

// The object `levels` parents above `t`, or null when the tree is shallower.
engine::GameObject* Above(engine::Transform* t, int levels) {
  for (int i = 0; i < levels && t; ++i) t = t->parent();
  return t ? t->gameObject() : nullptr;
}

}  // namespace

void Enemy::Awake() { rigid = GetComponent<engine::Rigidbody2D>(); }

// The order matters: level gives the base values, the row's type scales them, the boss bonus comes
// on top, and only then is health filled and the bar sized. Call it once, since each call starts
// another UpdateTarget routine. Without a row it logs an error and goes on with the level values.
void Enemy::Setup(int newLevel, bool newBoss) {
  moveSpeed = kMoveSpeed;
  attackRange = kAttackRange;
  trackingRange = kTrackingRange;
  timeBetAttack = kTimeBetAttack;

  DatabaseManager* db = DatabaseManager::instance();
  const MonsterEntity* row = db ? FindById(db->Monsters.Entities, monsterId) : nullptr;
  if (!row) engine::Log::Error("Enemy.Setup: no Monsters row with Id {}", monsterId);

  // The rig: which object of the look carries the animator, and which one flips.
  if (row) {
    // For the last two layouts child 1 must be the look. Too shallow a tree makes Above return
    // null, which the check after the branches reports.
    engine::Transform* look = transform()->GetChild(1);
    if (row->PrefabType == "Velkit") {
      if (auto* rig = gameObject()->GetComponentInChildren<engine::CharacterRig>()) {
        animator = rig->animator();
        prefab = rig->gameObject();
      }
    } else if (row->PrefabType == "Dorrow") {
      engine::Transform* rigRoot = look ? look->GetChild(0) : nullptr;
      if (auto* a = rigRoot ? rigRoot->gameObject()->GetComponentInChildren<engine::Animator>() : nullptr) {
        animator = a;
        prefab = Above(a->transform(), 3);
      }
    } else if (row->PrefabType == "Tamberly") {
      if (auto* a = look ? look->gameObject()->GetComponentInChildren<engine::Animator>() : nullptr) {
        animator = a;
        prefab = Above(a->transform(), 2);
      }
    }
    if (!animator || !prefab) {
      engine::Log::Error("Enemy.Setup: monster {} ({}) has no rig of the {} layout", row->StringId, monsterId,
                         row->PrefabType);
    } else {
      LiftBarOverBody();
    }
  }

  level = newLevel;
  const float l = static_cast<float>(level - 1);
  // Level 1 gives 20 health, 3 attack, 1 defence and 10 exp; level 5 gives 40, 7, 5 and 24.
  startHealth = engine::RoundToInt(l * 5) + 20;
  meleeAttack = engine::RoundToInt(l) + 3;
  defence = level;
  exp = engine::RoundToInt(l * 3.5f) + 10;

  if (row) {
    undead = row->Undead;
    demon = row->Demon;
    toughSkinned = row->ToughSkinned;
    poison = row->Poison;
    weekness = ParseEnum<MonsterWeekness>(row->Weekness).value_or(MonsterWeekness::None);
    type = ParseEnum<MonsterType>(row->Type).value_or(MonsterType::Normal);
  }
  if (db) {
    criticalRate = db->GetConstant(ConstantName::DefaultCriticalRate);
    criticalDamage = db->GetConstant(ConstantName::DefaultCriticalDamage);
  }

  // Integer percentages drop the fraction. At level 5 an Attack monster gains 7 * 20 / 100 = 1 for
  // 8 attack and falls from 40 to 28 health; a Defense one has 15 defence, 5 attack and 60 health.
  switch (type) {
    case MonsterType::Attack:
      meleeAttack += meleeAttack * 20 / 100;
      startHealth -= startHealth * 30 / 100;
      break;
    case MonsterType::Defense:
      defence += 10;
      meleeAttack -= meleeAttack * 30 / 100;
      startHealth += startHealth * 50 / 100;
      break;
    case MonsterType::Normal:
      break;
  }
  // Adding 300 percent makes four times the health already scaled by type: 28 becomes 112.
  if (newBoss) {
    startHealth += startHealth * 300 / 100;
    meleeAttack += 5;
  }

  health(startHealth);
  accuracy = level;
  if (auto* bar = healthBar.get()) {
    bar->SetMaxValue(static_cast<float>(startHealth));
    bar->SetValueWithoutNotify(static_cast<float>(health()));
    bar->gameObject()->SetActive(false);
  }
  currentState = EntityState::Idle;
  StartCoroutine(UpdateTarget());
}

void Enemy::LiftBarOverBody() {
  // Bodies stand from under one unit to over three tall: the bar rides just above the head.
  auto* body = animator ? animator->GetComponent<engine::SpriteRenderer>() : nullptr;
  auto* bar = healthBar.get();
  engine::Canvas* holder = bar ? bar->gameObject()->GetComponentInParent<engine::Canvas>() : nullptr;
  if (!body || !body->sprite || !holder) return;
  engine::Vec3 at = holder->transform()->localPosition();
  // Only raises the bar: a body 1.2 units tall needs 1.35, and a holder already at 1.5 stays
  // there.
  at.y = std::max(at.y, body->sprite->sizeInUnits().y + 0.15f);
  holder->transform()->SetLocalPosition(at);
}

engine::Routine Enemy::UpdateTarget() {
  // Waits one frame at most, not until play starts; MoveStep and AttackStep check for play
  // themselves.
  if (!GameActive()) co_await engine::NextFrame{};
  while (!dead()) {
    const engine::Vec3 here = transform()->position();
    if (hasTarget()) {
      AttackOrTrackTarget();
    } else if (engine::GameObject* nearest = FindNearestObjectByTag("Player")) {
      auto* candidate = nearest->GetComponent<LivingEntity>();
      if (candidate && !candidate->dead()) {
        // The new target is acted on at the next pass, 0.25 s later; until then the state and goal
        // stay as they were.
        if (engine::Vec3::Distance(here, nearest->transform()->position()) < trackingRange) {
          targetEntity = candidate;
        } else if (MainScene* scene = MainScene::instance()) {
          // A goal is drawn on entering Patrol and again once within 0.1 units of the old one.
          // Patrol can start only while a living player is out of range; with none, the current
          // state continues.
          if (currentState != EntityState::Patrol) {
            currentState = EntityState::Patrol;
            goalPos = scene->GetRandomPosWithBoundary(here, trackingRange);
          }
          if (engine::Vec3::Distance(here, goalPos) < 0.1f) goalPos = scene->GetRandomPosWithBoundary(here, trackingRange);
        }
      }
    }
    co_await engine::WaitForSeconds(kTargetPeriod);
  }
}

void Enemy::Update() {
  if (dead()) return;
  if (currentState == EntityState::Tracking || currentState == EntityState::Patrol)
    MoveStep();
  else if (currentState == EntityState::Attack)
    AttackStep();
}

void Enemy::Face(float dx) {
  engine::GameObject* flip = prefab.get();
  if (!flip || dx == 0) return;
  engine::Vec3 s = flip->transform()->localScale();
  // The look faces left at scale 1, so moving right mirrors it. x is overwritten with 1 or -1, so
  // another horizontal scale on this object would be lost.
  s.x = dx > 0 ? -1.0f : 1.0f;
  flip->transform()->SetLocalScale(s);
}

void Enemy::MoveStep() {
  if (!GameActive()) {
    Stop();
    return;
  }
  const engine::Vec3 offset = goalPos - transform()->position();
  const engine::Vec3 velocity = offset.normalized() * moveSpeed;
  if (auto* body = rigid.get()) {
    body->SetVelocity(velocity.xy());
    if (auto* a = animator.get()) a->SetFloat("Speed", body->velocity().magnitude());
  }
  Face(offset.x);
}

void Enemy::AttackStep() {
  if (dead() || !hasTarget() || !GameActive()) return;
  Stop();
  Face(targetEntity->transform()->position().x - transform()->position().x);
  const float now = static_cast<float>(engine::Time::time());
  if (now >= lastAttackTime + timeBetAttack) {
    lastAttackTime = now;
    AudioManager::Play(SFX::MonsterAttack);
    if (auto* a = animator.get()) a->SetTrigger("Attack");
    // A blow started at 10.0 s lands at 10.3 and the next can start from 11.5. Going back to Idle
    // means the state must be set to Attack again before that next blow.
    Invoke("DoDamage", kDamageDelay, [this] { DoDamage(); });
    currentState = EntityState::Idle;
  }
}

int Enemy::CalculateDamage(int baseDamage, int armor, int reduction) {
  // Exactly -100 armour would divide by zero: it takes the smallest blow.
  if (armor == -100) return 1;
  // Armour 100 halves a blow and -50 doubles it. A base of 20 against armour 25 and reduction 3
  // gives 0.8 * 20 - 3 = 13. Armour below -100 turns the product negative, which the floor of 1
  // catches.
  const float blow = 100.0f / static_cast<float>(armor + 100) * static_cast<float>(baseDamage) -
                     static_cast<float>(reduction);
  return engine::RoundToInt(std::max(blow, 1.0f));
}

void Enemy::DoDamage() {
  // Checked again because either side may have died, or play stopped, during the delay. Distance
  // is not checked, so stepping away does not avoid the blow.
  if (!hasTarget() || dead() || !GameActive()) return;
  LivingEntity* target = targetEntity.get();
  AudioManager::Play(SFX::PlayerHit);
  int damage = meleeAttack;
  // Draws 0 to 99, so a rate of 15 succeeds 15 times in 100. criticalDamage is a percentage added
  // to the blow: 10 damage with 50 becomes 15.
  if (engine::Random::Range(0, 100) < criticalRate)
    damage += engine::RoundToInt(static_cast<float>(damage * criticalDamage) / 100.0f);
  const int dealt = CalculateDamage(damage, target->defence, target->damageReduction);
  const engine::Vec3 targetPos = target->transform()->position();
  target->OnDamage(dealt, targetPos, targetPos - transform()->position());

  // The counter barrier answers every blow, whoever it struck.
  MainScene* scene = MainScene::instance();
  Player* hero = scene ? scene->player.get() : nullptr;
  if (!engine::IsAlive(hero)) return;
  PlayerBuff* buffs = hero->GetComponent<PlayerBuff>();
  if (!buffs || !buffs->FindBuff("CountBarrier")) return;
  // A magicBonus of 10 answers on draws 0 to 14, a 15 percent chance. With 13 meleeAttack the
  // monster then takes 1 + 10 = 11 through its own OnDamage, so the counter can kill it.
  if (engine::Random::Range(0, 100) < hero->magicBonus + 5) {
    const engine::Vec3 here = transform()->position();
    VFXManager::Instance()->ShowCounterEffect(here);
    OnDamage(engine::RoundToInt(static_cast<float>(meleeAttack) * 0.1f) + hero->magicBonus, here, {});
  }
}

void Enemy::OnDamage(int attack, engine::Vec3 hitPoint, engine::Vec3 hitNormal) {
  if (dead()) return;
  // The reactions show even while play is paused; the damage itself waits for play.
  Stop();
  if (auto* bar = healthBar.get(); bar && !bar->gameObject()->activeSelf()) bar->gameObject()->SetActive(true);
  if (auto* a = animator.get()) a->SetTrigger("Hit");
  VFXManager* vfx = VFXManager::Instance();
  vfx->ShowSwordHitEffect(hitPoint, hitNormal);
  vfx->ShowEnemyDamageText(attack, transform()->position());

  // dead() was false on entry, so if it is true after this call, this hit was the killing one and
  // Knockback starts just once. The bar is written last to show the health that is left.
  LivingEntity::OnDamage(attack, hitPoint, hitNormal);
  if (dead()) StartCoroutine(Knockback(-hitNormal));
  if (auto* bar = healthBar.get()) bar->SetValueWithoutNotify(static_cast<float>(health()));
}

void Enemy::Die() {
  Stop();
  currentState = EntityState::Death;
  LivingEntity::Die();
  AudioManager::Play(SFX::MonsterDead);
  if (auto* a = animator.get()) a->SetTrigger("Dead");
  gameObject()->SetTag("Untagged");
  if (auto* bar = healthBar.get()) bar->gameObject()->SetActive(false);
}

void Enemy::Stop() {
  LivingEntity::Stop();
  if (auto* a = animator.get()) a->SetFloat("Speed", rigid ? rigid->velocity().magnitude() : 0.0f);
}

engine::Routine Enemy::Knockback(engine::Vec3 direction) {
  isKnockedBack = true;
  const engine::Vec3 start = transform()->position();
  // Subtracting the direction undoes the minus OnDamage put on hitNormal, so the body slides along
  // hitNormal: a normal of (2, 0, 0) aims 0.5 units further along x. Update returns early for the
  // dead and so does not compete for the position.
  const engine::Vec3 target = start - direction.normalized() * kKnockbackDistance;
  float elapsed = 0;
  while (elapsed < kKnockbackTime) {
    const engine::Vec3 p = start + (target - start) * std::clamp(elapsed / kKnockbackTime, 0.0f, 1.0f);
    if (auto* body = rigid.get())
      body->SetPosition(p.xy());
    else
      transform()->SetPosition(p);
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  isKnockedBack = false;
}

namespace {

// The drop tiers in roll order: three columns each, a draw from 0 to 99,999
// succeeding at or below the limit.
struct DropTier {
  const std::string MonsterEntity::*columns[3];
  int limit;
};
// Limits are inclusive and draws start at 0, so 29999 means 30,000 of 100,000, or 30 percent; the
// later tiers are 10, 1, 0.1 and 0.01 percent. Each column rolls by itself, so one kill can yield
// several items.
constexpr DropTier kDropTiers[] = {
    {{&MonsterEntity::VeryCommonlyDrop0, &MonsterEntity::VeryCommonlyDrop1, &MonsterEntity::VeryCommonlyDrop2}, 29999},
    {{&MonsterEntity::CommonlyDrop0, &MonsterEntity::CommonlyDrop1, &MonsterEntity::CommonlyDrop2}, 9999},
    {{&MonsterEntity::UncommonlyDrop0, &MonsterEntity::UncommonlyDrop1, &MonsterEntity::UncommonlyDrop2}, 999},
    {{&MonsterEntity::RarelyDrop0, &MonsterEntity::RarelyDrop1, &MonsterEntity::RarelyDrop2}, 99},
    {{&MonsterEntity::VeryRarelyDrop0, &MonsterEntity::VeryRarelyDrop1, &MonsterEntity::VeryRarelyDrop2}, 9},
};
constexpr int kDropDraws = 100000;

// One unit of a monster drop into the bag, saved at the next flush.
void AddDrop(int itemId) {
  ItemManager::Instance()->AddItem(itemId, 1, 0, -1, 0, -1, 0, ItemInvenType::Inventory, true);
}

}  // namespace

void Enemy::DropGold() {
  if (engine::Random::Range(0, kDropDraws) > 49999) return;
  // Half the kills get this far. At level 10, ln(12) * 300 truncates to 745, so base is 10 + 745 -
  // 350 = 405 and the amount lies within about 10 percent of it.
  const int lift = static_cast<int>(std::log(static_cast<double>(level) + 2) * 300.0);
  const float base = static_cast<float>(level + lift - 350);
  const int amount = engine::RoundToInt(engine::Random::Range(base - base * 0.1f, base + base * 0.1f));
  // Low levels come out negative; the purse refuses those with its warning.
  if (GameManager* gm = GameManager::instance()) gm->AddGold(amount);
}

void Enemy::DropItem() {
  DatabaseManager* db = DatabaseManager::instance();
  const MonsterEntity* row = db ? FindById(db->Monsters.Entities, monsterId) : nullptr;
  if (!row) return;
  const MonsterEntity monster = *row;  // adding items may run quest checks; the row is read first
  for (const DropTier& tier : kDropTiers) {
    for (const auto column : tier.columns) {
      const int draw = engine::Random::Range(0, kDropDraws);
      const std::string& name = monster.*column;
      if (draw > tier.limit || name.empty()) continue;
      // Asked per roll: a drop that fills the bag stops the later ones.
      if (!ItemManager::Instance()->ItemAcquisitionAvailable(ItemInvenType::Inventory)) continue;
      if (const ItemEntity* item = FindByStringId(db->Items.Entities, name))
        AddDrop(item->Id);
      else
        engine::Log::Error("Monster {} drops {}, which names no item", monster.StringId, name);
    }
  }
}

void Enemy::QuestDrop() {
  DatabaseManager* db = DatabaseManager::instance();
  const MonsterEntity* row = db ? FindById(db->Monsters.Entities, monsterId) : nullptr;
  if (!row) return;
  const std::string monsterName = row->StringId;
  // A return inside the callback gives up on this quest only. Quests are handled independently, so
  // one kill can drop for several.
  QuestManager::Instance()->WalkInProgress([&](const QuestEntity& quest) {
    const QuestDropEntity* found = QuestManager::FindDropRow(quest);
    if (!found) return;
    const QuestDropEntity drop = *found;
    std::string compared;
    const char* matched = nullptr;
    if (drop.DropType == "MonsterDrop") {
      compared = monsterName;
      matched = "몬스터 드롭";
    } else if (drop.DropType == "StageDrop") {
      engine::Log::Info("지역 드롭");
      const MapEntity* map = FindById(db->Maps.Entities, db->currentMap());
      compared = map ? map->StringId : std::string();
      matched = "지역 드롭 OK";
    } else {
      return;
    }
    if (drop.DropTarget != compared) return;
    engine::Log::Info(matched);
    if (engine::Random::Range(0, 100) >= drop.DropRate) return;
    ItemManager* items = ItemManager::Instance();
    if (!items->ItemAcquisitionAvailable(ItemInvenType::Inventory)) return;
    const ItemEntity* item = FindByStringId(db->Items.Entities, drop.DropItem);
    if (!item) {
      engine::Log::Error("Quest {} drops {}, which names no item", quest.StringId, drop.DropItem);
      return;
    }
    // With a MissionValue of 5 the drops end once the bag holds 5; below that, one unit is added
    // per successful roll.
    if (items->GetItemTotalCountInInventory(item->Id) >= quest.MissionValue) return;
    AddDrop(item->Id);
    if (UIManager* ui = UIManager::instance()) ui->UpdateQuestNavigationUI();
  });
}

void Enemy::QuestMonsterKill() {
  DatabaseManager* db = DatabaseManager::instance();
  const MonsterEntity* row = db ? FindById(db->Monsters.Entities, monsterId) : nullptr;
  if (!row) return;
  QuestManager::Instance()->AdvanceQuestCounter(QuestManager::KillRowNames(row->StringId),
                                               QuestManager::MissionTypeIs("MonsterKill"));
}

void Enemy::MissionMonsterKill() {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return;
  auto& missions = db->userData.missionData;
  auto ongoing = std::find_if(missions.begin(), missions.end(), [](const MissionData& m) {
    return m.State == static_cast<int>(MissionState::Ongoing);
  });
  // Only the first ongoing mission is considered, even if a later one wants this monster. With a
  // Goal of 10, the kill that takes Value from 9 to 10 is the last one counted.
  if (ongoing == missions.end() || ongoing->MonsterId != monsterId || ongoing->Value >= ongoing->Goal) return;
  ++ongoing->Value;
  if (!db->CommitUserData(SaveMode::Now)) return;
  if (UIManager* ui = UIManager::instance()) ui->UpdateMissionInfoUI();
}
