#include "world/main_scene.h"

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/random.h"
#include "engine/singleton.h"
#include "engine/world.h"
#include "world/game_manager.h"

engine::Ref<MainScene> MainScene::m_instance;

MainScene* MainScene::instance() { return engine::FindInstance(m_instance); }

void MainScene::Awake() { m_instance = this; }

void MainScene::OnDestroy() {
  if (m_instance.get() == this) m_instance.reset();
}

// Least: the build sequence is filled in below.
void MainScene::Start() {}
engine::Routine MainScene::BuildSequence() { co_return; }

void MainScene::Hook(MapBuildHook hook) { buildHookCalled.Invoke(hook, buildMapId_); }

void MainScene::ChangeCurrentMap(int mapId, bool move) {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) {
    engine::Log::Error("ChangeCurrentMap({}) without a data manager", mapId);
    return;
  }
  db->currentMap(mapId);
  if (!move) return;
  db->FlushUserData();
  engine::SceneManager::LoadScene("Main");
}

void MainScene::GoHome() {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return;
  const MapEntity* town = FindFirst(db->Maps.Entities, [](const MapEntity& m) { return m.Area == "Town"; });
  if (!town) {
    engine::Log::Error("GoHome: no map has the Area \"Town\"");
    return;
  }
  ChangeCurrentMap(town->Id, true);
}

void MainScene::MapUnlock(int mapId) {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return;
  for (const MapData& m : db->userData.mapData)
    if (m.Id == mapId) return;
  MapData unlocked;
  unlocked.Id = mapId;
  db->userData.mapData.push_back(unlocked);
  if (!db->CommitUserData(SaveMode::Now)) return;
}

engine::Vec3 MainScene::GetRandomPosWithBoundary(engine::Vec3 centerPos, float range) {
  engine::Vec2 d = engine::Random::insideUnitCircle().normalized();
  // A draw at the very centre has no direction; pointing it east keeps the point a number.
  if (d.sqrMagnitude() == 0) d = {1, 0};
  engine::Vec3 p{centerPos.x + d.x * range, centerPos.y + d.y * range, centerPos.z};
  if (auto* area = boundary.get()) {
    engine::Bounds b = area->bounds();
    if (p.x < b.min.x || p.x > b.max.x) p.x = centerPos.x - d.x * range;
    if (p.y < b.min.y || p.y > b.max.y) p.y = centerPos.y - d.y * range;
  }
  return p;
}

// Least bodies: the map build's steps are filled in below.
void MainScene::LoadBackground(int) {}
void MainScene::LoadPlayerObject() {}
void MainScene::SpawnMonster() {}
void MainScene::PlayBgm() {}
void MainScene::CheckAdmin() {}

// Least bodies: the environment buffs, the companion and the action button
// come with the buffs and the companion.
void MainScene::TownBuff() {}
void MainScene::HeavyBuff() {}
void MainScene::WeaponBreakBuff() {}
void MainScene::SummonFriend(int) {}
void MainScene::CancelSummonFriend(Allince*) {}
void MainScene::ClickActionButton() {}

// Least bodies: the dungeon run comes with its own task.
engine::Routine MainScene::DungeonPlayRoutine(std::string) { co_return; }
void MainScene::GetDungeonReward(const std::string&, DungeonDifficulty) {}
void MainScene::QuestDungeonClear() {}
