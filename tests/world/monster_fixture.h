#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/database_manager.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "support/game_fixture.h"
#include "ui/audio_manager.h"
#include "ui/hud/ui_manager.h"
#include "world/actors/enemy.h"
#include "world/actors/enemy_templates.h"
#include "world/actors/player.h"
#include "world/game_manager.h"
#include "world/main_scene.h"
#include "world/spawner/spawner.h"

namespace monster_test {

inline MonsterEntity Monster(int id, const char* stringId, const char* prefabType, const char* type = "Normal") {
  MonsterEntity m;
  m.Id = id;
  m.StringId = stringId;
  m.PrefabType = prefabType;
  m.Prefab = stringId;
  m.Type = type;
  return m;
}

inline MapEntity Map(int id, const char* stringId, const char* area, const char* type, int level) {
  MapEntity m;
  m.Id = id;
  m.StringId = stringId;
  m.Area = area;
  m.Type = type;
  m.Background = type;
  m.Level = level;
  return m;
}

inline ItemEntity Item(int id, const char* stringId, const char* type = "Material") {
  ItemEntity i;
  i.Id = id;
  i.StringId = stringId;
  i.Type = type;
  return i;
}

// Map ids of the small world below.
constexpr int kTown = 1, kMeadow = 2, kCryptEasy = 3, kCryptNormal = 4, kCryptHard = 5;

// Something the monsters fight: any actor whose object is tagged "Player".
class Dummy : public LivingEntity {};

// A started data manager over a fresh folder (every file step recorded), the
// game manager in play, the monster templates, and a main scene whose build
// does not run, with a 20 x 12 boundary around the origin. Tables: a town, a
// field map with three monster columns and a boss, and a three-map dungeon.
struct MonsterWorld : testing_support::GameFixture {
  MainScene* scene = nullptr;
  UIManager* ui = nullptr;
  engine::Ref<engine::GameObject> dungeonTimer;
  engine::Ref<engine::Text> timerText;

  MonsterWorld() : GameFixture(std::string(QM_TEST_FIXTURES) + "/data/pack") {
    engine::World& w = tw.world();
    auto* audio = w.CreateGameObject("AudioManager")->AddComponent<AudioManager>();
    audio->sfxClips = AudioManager::LoadSfxClips();

    db->Monsters.Entities = {Monster(1, "GreenSlime", "Tamberly"), Monster(2, "HornedRabbit", "Dorrow", "Attack"),
                             Monster(3, "Goblin", "Velkit"),       Monster(4, "KingSlime", "Tamberly", "Defense"),
                             Monster(5, "CryptLich", "Velkit"),    Monster(6, "Skeleton", "Velkit")};
    db->Monsters.Entities[4].Undead = db->Monsters.Entities[5].Undead = true;
    MapEntity meadow = Map(kMeadow, "Meadow", "Plains", "Field", 2);
    meadow.Monster0 = "GreenSlime";
    meadow.Monster1 = "HornedRabbit";
    meadow.Monster2 = "GreenSlime";
    meadow.Boss = "KingSlime";
    meadow.BossRegenTime = 120;
    meadow.MonsterNumber = 4;
    db->Maps.Entities = {Map(kTown, "Town", "Town", "Town", 1), meadow, Map(kCryptEasy, "CryptEasy", "Crypt", "Dungeon", 10),
                         Map(kCryptNormal, "CryptNormal", "Crypt", "Dungeon", 18),
                         Map(kCryptHard, "CryptHard", "Crypt", "Dungeon", 26)};
    MapDungeonEntity crypt;
    crypt.StringId = "Crypt";
    crypt.BossSpawnTime = 60;
    crypt.TimeLimit = 300;
    crypt.MonsterType = "Undead";
    crypt.EasyMonsterCount = 2;
    crypt.NormalMonsterCount = 3;
    crypt.HardMonsterCount = 4;
    crypt.EasyReward = "BoxEasy";
    crypt.NormalReward = "BoxNormal";
    crypt.HardReward = "BoxHard";
    db->MapDungeons.Entities = {crypt};
    db->Items.Entities = {Item(501, "BoxEasy", "Box"), Item(502, "BoxNormal", "Box"), Item(503, "BoxHard", "Box")};
    db->currentMap(kMeadow);

    engine::GameObject* sceneGo = w.CreateGameObject("MainScene");
    scene = sceneGo->AddComponent<MainScene>();
    scene->SetEnabled(false);  // its own build is not under test here
    engine::GameObject* area = w.CreateGameObject("Boundary");
    auto* box = area->AddComponent<engine::BoxCollider2D>();
    box->SetSize({20, 12});
    box->SetIsTrigger(true);
    scene->boundary = box;

    ui = w.CreateGameObject("UIManager")->AddComponent<UIManager>();
    dungeonTimer = w.CreateGameObject("DungeonTimer");
    timerText = dungeonTimer->AddComponent<engine::Text>();
    dungeonTimer->SetActive(false);
    ui->dungeonTimer = dungeonTimer;
    ui->dungeonTimerText = timerText;

    gm->isGameActive = true;
    files->Clear();
    tw.ClearLogs();
    Sounds().ClearLog();
  }

  Spawner& spawner() { return *Spawner::Instance(); }

  // A monster of the pools, made the spawner's way at a fixed spot.
  Enemy* Make(const std::string& stringId, bool boss = false, bool dungeon = false, engine::Vec2 at = {0, 0}) {
    Spawner& s = spawner();
    (boss ? s.bossPools : s.monsterPools) = {stringId};
    tw.random().PushFloat(at.x);
    tw.random().PushFloat(at.y);
    if (!boss) tw.random().PushInt(0);
    return s.CreateEnemy(boss, dungeon);
  }

  // A target for the monsters at `at`, tagged "Player", with a body of its own.
  Dummy* MakeTarget(engine::Vec2 at, int health = 100) {
    engine::GameObject* go = tw.world().CreateGameObject("Target");
    go->SetTag("Player");
    go->transform()->SetPosition(at);
    go->AddComponent<engine::Rigidbody2D>();
    auto* d = go->AddComponent<Dummy>();
    d->startHealth = health;
    d->health(health);
    return d;
  }

  // The hero of the scene (not tagged, so no monster hunts it), able to carry `weight`.
  Player* MakeHero(int weight = 1000) {
    auto* hero = tw.world().CreateGameObject("Hero")->AddComponent<Player>();
    hero->carableWeight = weight;
    scene->player = hero;
    return hero;
  }

  int LiveEnemies() {
    int n = 0;
    for (Enemy* e : engine::FindObjectsOfType<Enemy>()) n += !e->dead();
    return n;
  }
};

}  // namespace monster_test
