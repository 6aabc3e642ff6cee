// The timed dungeon run of the main scene: waves, the boss, the clock on the
// HUD, and the reward, unlock and quest progress of a clear.
#include <algorithm>
#include <vector>

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/numbers.h"
#include "engine/world.h"
#include "items/item_manager.h"
#include "progression/quest_manager.h"
#include "ui/hud/ui_manager.h"
#include "world/game_manager.h"
#include "world/main_scene.h"
#include "world/spawner/spawner.h"

namespace {

constexpr float kTick = 0.1f;
constexpr int kWaveIntervalSeconds = 30;
constexpr int kTicksPerSecond = 10;
constexpr double kGoHomeDelay = 1.5;

// The dungeon's maps (its area's Maps rows) in table order: Easy, Normal, Hard.
std::vector<const MapEntity*> DungeonMaps(const DatabaseManager& db, const std::string& dungeonName) {
  return FindAll(db.Maps.Entities, [&](const MapEntity& m) { return m.Area == dungeonName; });
}

// The difficulty is the current map's place among its dungeon's maps: the map
// outlives a restart, the stored difficulty does not.
DungeonDifficulty RunDifficulty(const DatabaseManager& db, const std::string& dungeonName) {
  GameManager* gm = GameManager::instance();
  const DungeonDifficulty stored = gm ? gm->dungeonDifficulty : DungeonDifficulty::Easy;
  const std::vector<const MapEntity*> maps = DungeonMaps(db, dungeonName);
  const int current = db.currentMap();
  for (std::size_t i = 0; i < maps.size() && i < static_cast<std::size_t>(EnumCount<DungeonDifficulty>()); ++i) {
    if (maps[i]->Id != current) continue;
    const auto byMap = static_cast<DungeonDifficulty>(i);
    if (byMap != stored)
      engine::Log::Warning("Dungeon {}: the stored difficulty {} differs from the map's {}; the map's holds",
                           dungeonName, EnumName(stored), EnumName(byMap));
    return byMap;
  }
  return stored;
}

}  // namespace

engine::Routine MainScene::DungeonPlayRoutine(std::string dungeonName) {
  DatabaseManager* db = DatabaseManager::instance();
  const MapDungeonEntity* found = FindDungeonRow(dungeonName, "DungeonPlayRoutine");
  if (!db || !found) co_return;
  // A copy: the tables outlive the run, but the routine keeps nothing it does not own.
  const MapDungeonEntity dungeon = *found;
  const DungeonDifficulty difficulty = RunDifficulty(*db, dungeonName);
  float remainingTime = static_cast<float>(dungeon.TimeLimit);
  const float bossTime = static_cast<float>(dungeon.TimeLimit - dungeon.BossSpawnTime);
  const int waveTicks = kWaveIntervalSeconds * kTicksPerSecond;
  const long long limitTicks = static_cast<long long>(dungeon.TimeLimit) * kTicksPerSecond;
  long long ticks = 0;
  bool bossSpawned = false;
  dungeonClear = false;

  if (Spawner* spawner = Spawner::Instance()) {
    spawner->ResetDungeonPool(dungeonName);
    spawner->DungeonMonsterSpawn(dungeonName, difficulty);
  }
  if (UIManager* ui = UIManager::instance()) ui->SetActiveDungeonTimer(true);

  // The run ignores the pause gate: a dialog or the hero's death does not stop the clock.
  while (true) {
    if (dungeonClear) {
      GetDungeonReward(dungeonName, difficulty);
      QuestDungeonClear();
      break;
    }
    if (remainingTime <= 0) break;
    remainingTime -= kTick;
    ++ticks;
    // The float count can end just below zero; the clock never shows it.
    if (UIManager* ui = UIManager::instance())
      ui->UpdateDungeonTimer(engine::MinutesSecondsText(std::max(0.0f, remainingTime)));
    // One wave per 30 s of run time, counted in ticks so the frame rate plays no part.
    if (ticks % waveTicks == 0 && ticks < limitTicks)
      if (Spawner* spawner = Spawner::Instance()) spawner->DungeonMonsterSpawn(dungeonName, difficulty);
    if (!bossSpawned && remainingTime < bossTime) {
      bossSpawned = true;
      if (Spawner* spawner = Spawner::Instance()) spawner->DungeonBossSpawn(dungeonName, difficulty);
    }
    co_await engine::WaitForSeconds(kTick);
  }

  if (UIManager* ui = UIManager::instance()) ui->SetActiveDungeonTimer(false);
  remainingTime = 0;
  if (GameManager* gm = GameManager::instance()) gm->dungeonDifficulty = DungeonDifficulty::Easy;
  Invoke("GoHome", kGoHomeDelay, [this] { GoHome(); });
}

void MainScene::GetDungeonReward(const std::string& dungeonName, DungeonDifficulty dungeonDifficulty) {
  DatabaseManager* db = DatabaseManager::instance();
  const MapDungeonEntity* dungeon = FindDungeonRow(dungeonName, "GetDungeonReward");
  if (!db || !dungeon) return;
  const std::string& reward = dungeonDifficulty == DungeonDifficulty::Hard     ? dungeon->HardReward
                              : dungeonDifficulty == DungeonDifficulty::Normal ? dungeon->NormalReward
                                                                               : dungeon->EasyReward;
  if (const ItemEntity* item = FindByStringId(db->Items.Entities, reward))
    ItemManager::Instance()->AddItem(item->Id, 1, 0, -1, 0, -1, 0, ItemInvenType::Inventory, false);
  else
    engine::Log::Error("GetDungeonReward: {} rewards {}, which names no item", dungeonName, reward);

  const std::vector<const MapEntity*> maps = DungeonMaps(*db, dungeonName);
  const std::size_t next = static_cast<std::size_t>(dungeonDifficulty) + 1;
  if (next < maps.size()) MapUnlock(maps[next]->Id);
}

void MainScene::QuestDungeonClear() {
  QuestManager::Instance()->AdvanceQuestCounter(QuestManager::MissionTypeIs("DungeonClear"));
}
