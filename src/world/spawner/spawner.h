#pragma once
#include <string>
#include <vector>

#include "data/enums.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/routine.h"

class Enemy;
struct MapDungeonEntity;

// The MapDungeons row of a dungeon; null, logged with `caller`, when there is none.
const MapDungeonEntity* FindDungeonRow(const std::string& dungeonName, const char* caller);

// Fills a field map with monsters and keeps it filled: at each build the
// map's full count and its boss, then one monster per 3 s cycle while play
// runs, and a killed boss back after the map's respawn time. Dungeon waves
// and the dungeon boss come from here too. Every monster is made by
// CreateEnemy, which hangs its death handlers in the order of a kill's
// consequences. Lives and dies with scene "Main".
class Spawner : public engine::Component {
 public:
  static engine::Ref<Spawner> m_instance;
  // The cached instance, else the first in the loaded scenes, else a new
  // object "Spawner" with the component.
  static Spawner* Instance();

  float spawnPeriod = 3;
  float bossRespawnTime = 0;
  // Monster StringIds to draw ordinary monsters from (a name listed twice is drawn twice as often).
  std::vector<std::string> monsterPools;
  // The boss is always the first entry.
  std::vector<std::string> bossPools;
  // The living ordinary monsters of this map; bosses never join it.
  std::vector<engine::Ref<Enemy>> enemies;

  void OnDestroy() override;

  // A field map's first fill: pools, the map's count, its boss, the respawn routine.
  void InitialSpawn();
  void ResetMonsterPool(int mapId);
  // One monster (or the boss) with its death handlers; null, logged, when the
  // pool to draw from is empty or its row or templates are missing.
  Enemy* CreateEnemy(bool boss, bool dungeon);
  // The delayed call "CreateFieldBoss".
  void CreateFieldBoss();
  // A point drawn over the main scene's boundary: x, then y; drawn again (up
  // to kSpawnAttempts times) while it falls in a wall.
  engine::Vec3 GetRandomPosition();
  static constexpr int kSpawnAttempts = 8;
  // Whether monster feet at `feet` would touch a static, solid collider.
  static bool InsideWall(engine::Vec2 feet);

  // Dungeons: both pools from the monsters of the dungeon's category, one wave, the boss.
  void ResetDungeonPool(const std::string& dungeonName);
  void DungeonMonsterSpawn(const std::string& dungeonName, DungeonDifficulty dungeonDifficulty);
  void DungeonBossSpawn(const std::string& dungeonName, DungeonDifficulty dungeonDifficulty);

  // The respawn routine InitialSpawn starts.
  engine::Routine RespawnRoutine();
};
