/*
 * Turns data rows into live monsters. ResetMonsterPool or ResetDungeonPool first reads a Maps or
 * MapDungeons row into two lists of monster names; CreateEnemy then draws a name, picks a place,
 * joins a base object with a look and attaches the death handlers. The enemies list links deaths
 * to respawns: a death handler takes the dead monster out, and RespawnRoutine compares the list's
 * size with the map's count. A pool must be filled before the matching spawn call, since an empty
 * one yields no monster.
 */
#include "world/spawner/spawner.h"

#include <algorithm>

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/random.h"
#include "engine/singleton.h"
#include "engine/world.h"
#include "world/actors/enemy.h"
#include "world/actors/player.h"
#include "world/game_manager.h"
#include "world/main_scene.h"

engine::Ref<Spawner> Spawner::m_instance;

namespace {

const MapEntity* CurrentMap(DatabaseManager* db) {
  return db ? FindById(db->Maps.Entities, db->currentMap()) : nullptr;
}

bool GameActive() {
  GameManager* gm = GameManager::instance();
  return gm && gm->isGameActive;
}

// The Monsters flag a dungeon's MonsterType names; null for any other text.
bool MonsterEntity::*CategoryFlag(const std::string& category) {
  // The match is exact and case-sensitive. The result is a pointer to a member, which
  // ResetDungeonPool applies to each Monsters row as m.*flag.
  if (category == "Undead") return &MonsterEntity::Undead;
  if (category == "Demon") return &MonsterEntity::Demon;
  if (category == "ToughSkinned") return &MonsterEntity::ToughSkinned;
  if (category == "Poison") return &MonsterEntity::Poison;
  return nullptr;
}

}  // namespace

const MapDungeonEntity* FindDungeonRow(const std::string& dungeonName, const char* caller) {
  DatabaseManager* db = DatabaseManager::instance();
  const MapDungeonEntity* dungeon = db ? FindByStringId(db->MapDungeons.Entities, dungeonName) : nullptr;
  // A missing data manager ends here too, with the same message as a missing row.
  if (!dungeon) engine::Log::Error("{}: no MapDungeons row named {}", caller, dungeonName);
  return dungeon;
}

Spawner* Spawner::Instance() { return engine::FindOrCreateInstance(m_instance, "Spawner"); }

void Spawner::OnDestroy() {
  // Only the cached spawner clears the cache, so destroying another one leaves the reference
  // intact.
  if (m_instance.get() == this) m_instance.reset();
}

void Spawner::InitialSpawn() {
  DatabaseManager* db = DatabaseManager::instance();
  const MapEntity* map = CurrentMap(db);
  if (!map) {
    engine::Log::Error("Spawner.InitialSpawn: the current map has no Maps row");
    return;
  }
  // The pools come first because the loop and the boss check below both draw on them.
  ResetMonsterPool(map->Id);
  const int count = map->MonsterNumber;
  for (int i = 0; i < count; ++i) CreateEnemy(false, false);
  // Tested here because a map without a boss is normal, while CreateEnemy would log its empty pool
  // as an error.
  if (!bossPools.empty()) CreateEnemy(true, false);
  StartCoroutine(RespawnRoutine());
}

void Spawner::ResetMonsterPool(int mapId) {
  // Both pools are emptied before the lookup, so an unknown map leaves nothing of the previous one
  // to draw from.
  monsterPools = {};
  bossPools = {};
  DatabaseManager* db = DatabaseManager::instance();
  const MapEntity* map = db ? FindById(db->Maps.Entities, mapId) : nullptr;
  if (!map) {
    engine::Log::Error("Spawner.ResetMonsterPool: no Maps row with Id {}", mapId);
    return;
  }
  for (const std::string* name : {&map->Monster0, &map->Monster1, &map->Monster2, &map->Monster3, &map->Monster4})
    if (!name->empty()) monsterPools.push_back(*name);
  if (!map->Boss.empty()) {
    bossPools.push_back(map->Boss);
    bossRespawnTime = static_cast<float>(map->BossRegenTime);
  }
}

engine::Routine Spawner::RespawnRoutine() {
  const MapEntity* map = CurrentMap(DatabaseManager::instance());
  // Read once, when the routine starts. Without the max, a count of -1 would turn into a huge
  // unsigned target and a monster would be added every cycle.
  const std::size_t target = map ? static_cast<std::size_t>(std::max(0, map->MonsterNumber)) : 0;
  while (true) {
    // The death handler already removes killed monsters; this sweep catches those that went away
    // without dying.
    std::erase_if(enemies, [](const engine::Ref<Enemy>& e) { return !engine::IsAlive(e); });
    // An empty pool was reported by the first fill; it is not retried every cycle.
    if (enemies.size() < target && GameActive() && !monsterPools.empty()) CreateEnemy(false, false);
    // One monster at most per cycle: with spawnPeriod at 3, three monsters killed together take
    // three cycles, about 9 s, to replace.
    co_await engine::WaitForSeconds(spawnPeriod);
  }
}

engine::Vec3 Spawner::GetRandomPosition() {
  MainScene* scene = MainScene::instance();
  engine::Collider2D* area = scene ? scene->boundary.get() : nullptr;
  if (!area) {
    engine::Log::Warning("Spawner.GetRandomPosition: the map has no boundary; monsters start at the origin");
    return {};
  }
  const engine::Bounds b = area->bounds();
  // The area is a box, and ponds and walls stand inside it: a monster made in
  // one could never be reached, and a hero hunting it would push at the shore
  // for good. A point whose feet touch a wall is drawn again, a few times.
  engine::Vec3 at;
  for (int attempt = 0; attempt < kSpawnAttempts; ++attempt) {
    const float x = engine::Random::Range(b.min.x, b.max.x);
    const float y = engine::Random::Range(b.min.y, b.max.y);
    at = {x, y, 0};
    if (!InsideWall({x, y})) return at;
  }
  engine::Log::Warning("Spawner.GetRandomPosition: {} points in a row fell in walls; the last one is used", kSpawnAttempts);
  return at;
}

// For feet at (2, 5) the circle is centred at (2, 5.3), so its lowest point is the given position.
// Triggers and colliders attached to a rigidbody do not count as walls.
bool Spawner::InsideWall(engine::Vec2 feet) {
  // Feet as the monster template has them: a circle of 0.3 centred 0.3 above the point.
  for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll({feet.x, feet.y + 0.3f}, 0.3f))
    if (!c->isTrigger() && !c->attachedRigidbody()) return true;
  return false;
}

Enemy* Spawner::CreateEnemy(bool boss, bool dungeon) {
  const std::vector<std::string>& pool = boss ? bossPools : monsterPools;
  if (pool.empty()) {
    // Drawing from an empty list would index past it: the map makes nothing.
    engine::Log::Error("Spawner.CreateEnemy: the {} pool is empty; no monster is made", boss ? "boss" : "monster");
    return nullptr;
  }
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return nullptr;

  const engine::Vec3 position = GetRandomPosition();
  // The name is copied, so it does not depend on the pool staying unchanged while the monster is
  // built.
  const std::string name = boss ? pool.front() : pool[engine::Random::Range(0, static_cast<int>(pool.size()))];
  const MonsterEntity* row = FindByStringId(db->Monsters.Entities, name);
  if (!row) {
    engine::Log::Error("Spawner.CreateEnemy: no Monsters row named {}", name);
    return nullptr;
  }
  // From here on a failure must destroy the base again, or a monster without look or handlers
  // would stay in the scene.
  engine::GameObject* base = engine::Instantiate(Enemy::kBaseTemplate, position);
  Enemy* enemy = base ? base->GetComponent<Enemy>() : nullptr;
  if (!enemy) {
    engine::Log::Error("Spawner.CreateEnemy: the template {} makes no Enemy", Enemy::kBaseTemplate);
    if (base) engine::Destroy(base);
    return nullptr;
  }
  if (boss) {
    // With the template's feet, the offset 0.3 is halved to 0.15 and doubled by the scale back to
    // 0.3, while the radius grows from 0.3 to 0.6.
    base->transform()->SetLocalScale({2, 2, 2});
    // Doubling the feet's offset too would hold a hero above the boss 1.2 away,
    // out of the reach of 1 both strike within: the feet stay as high as a
    // small monster's and only grow wider.
    if (auto* feet = base->GetComponent<engine::CircleCollider2D>()) feet->SetOffset(feet->offset() * 0.5f);
  }
  const std::string lookPath = std::string(Enemy::kLookFolder) + row->PrefabType + "/" + row->Prefab;
  if (!engine::Instantiate(lookPath, position, base->transform())) {
    engine::Log::Error("Spawner.CreateEnemy: no template {}", lookPath);
    engine::Destroy(base);
    return nullptr;
  }

  // Setup is handed only the level and the boss flag, so the monster's id is stored before the
  // call.
  enemy->monsterId = row->Id;
  const MapEntity* map = CurrentMap(db);
  enemy->Setup(map ? map->Level : 1, boss);
  // Dungeon wave monsters join the list as well. A boss stays out, so it never takes up a place in
  // the respawn target.
  if (!boss) enemies.push_back(enemy);

  // The death handlers, in the order of a kill's consequences.
  engine::Ref<Spawner> self(this);
  engine::Signal<>& onDeath = enemy->OnDeath;
  // Leaves the list at the moment of death, not when the object goes 2 s later, so the next
  // respawn cycle already sees the gap. The spawner is held by a Ref and checked, as it may be
  // gone by then.
  onDeath.AddListener([self, enemy] {
    if (Spawner* s = self.get()) std::erase_if(s->enemies, [enemy](const engine::Ref<Enemy>& e) { return e == enemy; });
  });
  // The delay also keeps the enemy usable for the handlers added below, which still read it
  // through the raw pointer.
  onDeath.AddListener([enemy] { engine::Destroy(enemy->gameObject(), 2.0); });
  if (boss && dungeon) {
    onDeath.AddListener([] {
      if (MainScene* scene = MainScene::instance()) scene->dungeonClear = true;
    });
  }
  // Dungeon kills skip this whole block: no gold, items, quest progress, experience or mission
  // count comes from them here.
  if (!dungeon) {
    onDeath.AddListener([enemy] { enemy->DropGold(); });
    onDeath.AddListener([enemy] { enemy->DropItem(); });
    onDeath.AddListener([enemy] { enemy->QuestDrop(); });
    onDeath.AddListener([enemy] {
      MainScene* scene = MainScene::instance();
      if (Player* hero = scene ? scene->player.get() : nullptr) hero->AddExp(enemy->exp);
    });
    onDeath.AddListener([enemy] { enemy->QuestMonsterKill(); });
    onDeath.AddListener([enemy] { enemy->MissionMonsterKill(); });
  }
  if (boss && !dungeon) {
    onDeath.AddListener([self] {
      // The delay is read at the moment of death. The new boss is made by CreateEnemy as well and
      // gets this same handler, so the cycle repeats with every kill.
      if (Spawner* s = self.get()) s->Invoke("CreateFieldBoss", s->bossRespawnTime, [s] { s->CreateFieldBoss(); });
    });
  }
  return enemy;
}

void Spawner::CreateFieldBoss() { CreateEnemy(true, false); }

void Spawner::ResetDungeonPool(const std::string& dungeonName) {
  monsterPools = {};
  bossPools = {};
  const MapDungeonEntity* dungeon = FindDungeonRow(dungeonName, "Spawner.ResetDungeonPool");
  if (!dungeon) return;
  // Needs no null check: a row was found above, which is only possible when the manager exists.
  DatabaseManager* db = DatabaseManager::instance();
  bool MonsterEntity::*flag = CategoryFlag(dungeon->MonsterType);
  if (!flag) {
    engine::Log::Error("Spawner.ResetDungeonPool: {} names no monster category ({})", dungeonName,
                       dungeon->MonsterType);
    return;
  }
  for (const MonsterEntity& m : db->Monsters.Entities) {
    if (!(m.*flag)) continue;
    monsterPools.push_back(m.StringId);
    // Every match enters both pools, but CreateEnemy takes the front entry for a boss, so the
    // dungeon's boss is the category's first row in table order.
    bossPools.push_back(m.StringId);
  }
}

void Spawner::DungeonMonsterSpawn(const std::string& dungeonName, DungeonDifficulty dungeonDifficulty) {
  const MapDungeonEntity* dungeon = FindDungeonRow(dungeonName, "Spawner.DungeonMonsterSpawn");
  if (!dungeon) return;
  // Any difficulty other than Hard or Normal uses the easy count.
  const int count = dungeonDifficulty == DungeonDifficulty::Hard     ? dungeon->HardMonsterCount
                    : dungeonDifficulty == DungeonDifficulty::Normal ? dungeon->NormalMonsterCount
                                                                     : dungeon->EasyMonsterCount;
  // Draws from the pool that ResetDungeonPool filled, so that call must come first.
  for (int i = 0; i < count; ++i) CreateEnemy(false, true);
}

void Spawner::DungeonBossSpawn(const std::string&, DungeonDifficulty) { CreateEnemy(true, true); }
