#include "world/spawner/spawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "monster_fixture.h"

namespace {

using monster_test::kMeadow;
using monster_test::MonsterWorld;

std::vector<Enemy*> Living(bool bosses) {
  std::vector<Enemy*> out;
  for (Enemy* e : engine::FindObjectsOfType<Enemy>())
    if (!e->dead() && (e->transform()->localScale().x == 2) == bosses) out.push_back(e);
  return out;
}

TEST(SpawnerPools, ColumnsInOrderWithRepeatsAndTheBossFirst) {
  MonsterWorld mw;
  MapEntity& meadow = mw.db->Maps.Entities[1];
  meadow.Monster1 = "";
  meadow.Monster3 = "HornedRabbit";
  Spawner& s = mw.spawner();
  s.ResetMonsterPool(kMeadow);
  EXPECT_EQ(s.monsterPools, (std::vector<std::string>{"GreenSlime", "GreenSlime", "HornedRabbit"}));
  EXPECT_EQ(s.bossPools, std::vector<std::string>{"KingSlime"});
  EXPECT_FLOAT_EQ(s.bossRespawnTime, 120);

  meadow.Boss = "";
  s.ResetMonsterPool(kMeadow);
  EXPECT_TRUE(s.bossPools.empty());
}

TEST(SpawnerCreate, TheScriptedDrawsPickThePointAndTheName) {
  MonsterWorld mw;
  Spawner& s = mw.spawner();
  s.ResetMonsterPool(kMeadow);  // GreenSlime, HornedRabbit, GreenSlime
  const std::pair<int, const char*> picks[] = {{0, "GreenSlime"}, {1, "HornedRabbit"}, {2, "GreenSlime"}};
  for (auto [draw, name] : picks) {
    mw.tw.random().PushFloat(3.5f);
    mw.tw.random().PushFloat(-2);
    mw.tw.random().PushInt(draw);
    Enemy* e = s.CreateEnemy(false, false);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(mw.db->Monsters.Entities[e->monsterId - 1].StringId, name);
    EXPECT_EQ(e->transform()->position(), (engine::Vec3{3.5f, -2, 0}));
    EXPECT_EQ(e->level, 2);  // the map's level
  }
  EXPECT_EQ(s.enemies.size(), 3u);

  mw.tw.random().PushFloat(1);
  mw.tw.random().PushFloat(1);
  Enemy* boss = s.CreateEnemy(true, false);
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->monsterId, 4);  // KingSlime
  EXPECT_EQ(boss->transform()->localScale(), (engine::Vec3{2, 2, 2}));
  EXPECT_EQ(boss->startHealth, 37 * 4);  // Defense at level 2: 25 + 12, then four times
  EXPECT_EQ(s.enemies.size(), 3u);  // bosses never join the list
}

TEST(SpawnerCreate, APointInAWallIsDrawnAgain) {
  MonsterWorld mw;
  // A pond: a static, solid box over x from 2 to 6; a trigger beside it is no wall.
  engine::GameObject* pond = mw.tw.world().CreateGameObject("Pond");
  pond->transform()->SetPosition({4, 0});
  pond->AddComponent<engine::BoxCollider2D>()->SetSize({4, 4});
  engine::GameObject* zone = mw.tw.world().CreateGameObject("Zone");
  zone->transform()->SetPosition({-4, 0});
  auto* trigger = zone->AddComponent<engine::BoxCollider2D>();
  trigger->SetSize({2, 2});
  trigger->SetIsTrigger(true);
  mw.tw.Step();
  Spawner& s = mw.spawner();
  for (float x : {4.f, 3.f}) {  // in the pond twice, then in the trigger zone
    mw.tw.random().PushFloat(x);
    mw.tw.random().PushFloat(0);
  }
  mw.tw.random().PushFloat(-4);
  mw.tw.random().PushFloat(0);
  EXPECT_EQ(s.GetRandomPosition(), (engine::Vec3{-4, 0, 0}));

  // Nothing but pond: the last point is used, and said.
  for (int i = 0; i < Spawner::kSpawnAttempts; ++i) {
    mw.tw.random().PushFloat(4);
    mw.tw.random().PushFloat(0.5f);
  }
  EXPECT_EQ(s.GetRandomPosition(), (engine::Vec3{4, 0.5f, 0}));
  EXPECT_TRUE(mw.tw.LoggedContaining("fell in walls"));
}

TEST(SpawnerCreate, AnEmptyPoolMakesNothingAndSaysSo) {
  MonsterWorld mw;
  MapEntity& meadow = mw.db->Maps.Entities[1];
  meadow.Monster0 = meadow.Monster1 = meadow.Monster2 = "";
  meadow.Boss = "";
  mw.spawner().InitialSpawn();
  EXPECT_EQ(mw.LiveEnemies(), 0);
  EXPECT_TRUE(mw.tw.LoggedContaining("pool is empty"));
  mw.tw.ClearLogs();
  mw.tw.StepSeconds(10);  // the respawn cycles do not repeat it
  EXPECT_EQ(mw.LiveEnemies(), 0);
  EXPECT_FALSE(mw.tw.LoggedContaining("pool is empty"));
}

TEST(SpawnerRespawn, TheFirstFillThenOnePerCycleWhilePlayRuns) {
  MonsterWorld mw;
  Spawner& s = mw.spawner();
  mw.gm->isGameActive = false;  // as during the map build
  s.InitialSpawn();
  EXPECT_EQ(Living(false).size(), 4u);
  EXPECT_EQ(Living(true).size(), 1u);
  EXPECT_EQ(s.enemies.size(), 4u);
  mw.gm->isGameActive = true;

  // Three kills within one period: they leave the list at once, their bodies 2 s later.
  std::vector<Enemy*> victims(s.enemies.size());
  std::transform(s.enemies.begin(), s.enemies.end(), victims.begin(), [](auto& r) { return r.get(); });
  engine::Ref<engine::GameObject> body = victims[0]->gameObject();
  for (int i = 0; i < 3; ++i) victims[i]->OnDamage(1000, {}, {});
  EXPECT_EQ(s.enemies.size(), 1u);
  mw.tw.StepSeconds(1.9);
  EXPECT_TRUE(body);
  mw.tw.StepSeconds(0.2);
  EXPECT_FALSE(body);

  // The cycles run 3 s apart from the fill on; one monster each.
  mw.tw.StepSeconds(1);  // 3.1 s after the fill
  EXPECT_EQ(s.enemies.size(), 2u);
  mw.tw.StepSeconds(3);
  EXPECT_EQ(s.enemies.size(), 3u);
  mw.gm->isGameActive = false;  // paused cycles keep their rhythm and make nothing
  mw.tw.StepSeconds(3);
  EXPECT_EQ(s.enemies.size(), 3u);
  mw.gm->isGameActive = true;
  mw.tw.StepSeconds(3);
  EXPECT_EQ(s.enemies.size(), 4u);
  mw.tw.StepSeconds(9);
  EXPECT_EQ(s.enemies.size(), 4u);
  EXPECT_EQ(Living(false).size(), 4u);
}

TEST(SpawnerRespawn, AMapWithOnlyABossNeverAddsMonsters) {
  MonsterWorld mw;
  mw.db->Maps.Entities[1].MonsterNumber = 0;
  mw.spawner().InitialSpawn();
  mw.tw.StepSeconds(10);
  EXPECT_EQ(Living(false).size(), 0u);
  EXPECT_EQ(Living(true).size(), 1u);
}

TEST(SpawnerBoss, AKilledFieldBossReturnsAfterItsTimeUnlessTheMapIsLeft) {
  MonsterWorld mw;
  mw.db->Maps.Entities[1].MonsterNumber = 0;
  mw.db->Maps.Entities[1].BossRegenTime = 20;
  mw.spawner().InitialSpawn();
  Enemy* boss = Living(true).at(0);
  boss->OnDamage(100000, {}, {});
  EXPECT_TRUE(mw.spawner().IsInvoking("CreateFieldBoss"));
  mw.tw.StepSeconds(19.9);
  EXPECT_EQ(Living(true).size(), 0u);
  mw.tw.StepSeconds(0.2);
  ASSERT_EQ(Living(true).size(), 1u);
  EXPECT_EQ(Living(true)[0]->transform()->localScale().x, 2);

  // Killed again, then the map is left: the return is cancelled with the spawner,
  // and the next build's first fill brings the boss at once.
  Living(true)[0]->OnDamage(100000, {}, {});
  engine::Destroy(mw.spawner().gameObject());
  mw.tw.StepSeconds(25);
  EXPECT_EQ(Living(true).size(), 0u);
  Spawner::Instance()->InitialSpawn();
  EXPECT_EQ(Living(true).size(), 1u);
}

// A monster whose rewards say when they run and what the earlier handlers had done by then.
class ProbeEnemy : public Enemy {
 public:
  std::vector<std::string>* trace = nullptr;
  void Record(const char* what) {
    Spawner* s = Spawner::Instance();
    const bool listed = std::any_of(s->enemies.begin(), s->enemies.end(), [this](auto& e) { return e == this; });
    trace->push_back(std::string(what) + (listed ? " listed" : "") +
                     (s->IsInvoking("CreateFieldBoss") ? " boss-pending" : "") + (dead() ? " dead" : ""));
  }
  void DropGold() override { Record("DropGold"); }
  void DropItem() override { Record("DropItem"); }
  void QuestDrop() override { Record("QuestDrop"); }
  void QuestMonsterKill() override { Record("QuestMonsterKill"); }
  void MissionMonsterKill() override { Record("MissionMonsterKill"); }
};

TEST(SpawnerHandlers, EachKindOfMonsterGetsItsHandlersInOrder) {
  struct Case {
    bool boss, dungeon;
    std::vector<std::string> trace;
    bool clears, returns;
  } cases[] = {
      {false, false,
       {"DropGold", "DropItem", "QuestDrop", "QuestMonsterKill", "MissionMonsterKill", "after"}, false, false},
      {true, false,
       {"DropGold", "DropItem", "QuestDrop", "QuestMonsterKill", "MissionMonsterKill", "after boss-pending"}, false,
       true},
      {false, true, {"after"}, false, false},
      {true, true, {"after"}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.boss ? "boss" : "monster") + (c.dungeon ? " in a dungeon" : " in the field"));
    MonsterWorld mw;
    std::vector<std::string> trace;
    mw.tw.world().RegisterTemplate(Enemy::kBaseTemplate, [&trace](engine::Transform* parent) {
      engine::GameObject* root = engine::World::Current().CreateGameObject("Enemy", parent);
      root->SetTag("Enemy");
      root->AddComponent<engine::Rigidbody2D>();
      engine::World::Current().CreateGameObject("BarHolder", root->transform());
      root->AddComponent<ProbeEnemy>()->trace = &trace;
      return root;
    });
    Enemy* e = mw.Make("GreenSlime", c.boss, c.dungeon);
    ASSERT_NE(e, nullptr);
    e->OnDeath.AddListener([&] { static_cast<ProbeEnemy*>(e)->Record("after"); });
    engine::Ref<engine::GameObject> body = e->gameObject();
    mw.scene->dungeonClear = false;
    e->OnDamage(100000, {}, {});
    EXPECT_EQ(trace, c.trace);
    EXPECT_EQ(mw.scene->dungeonClear, c.clears);
    EXPECT_EQ(mw.spawner().IsInvoking("CreateFieldBoss"), c.returns);
    mw.tw.StepSeconds(2.05);
    EXPECT_FALSE(body);
  }
}

// The hero and the monsters strike what is nearer than 1 unit, measured between
// their positions, so a doubled boss's feet must let a hero's feet come that
// near from every side.
TEST(SpawnerBoss, AHeroPressingIntoTheDoubledBossFromAnySideComesWithinReach) {
  const engine::Vec2 sides[] = {{0, 3}, {0, -3}, {3, 0}, {-3, 0}};
  for (engine::Vec2 side : sides) {
    MonsterWorld mw;
    Enemy* boss = mw.Make("KingSlime", true, false, {0, 0});
    ASSERT_NE(boss, nullptr);
    monster_test::Dummy* hero = mw.MakeTarget(side);
    auto* feet = hero->gameObject()->AddComponent<engine::CircleCollider2D>();
    feet->SetRadius(0.3f);
    feet->SetOffset({0, 0.3f});
    auto* body = hero->GetComponent<engine::Rigidbody2D>();
    body->SetFreezeRotation(true);
    for (int frame = 0; frame < 240; ++frame) {
      const engine::Vec3 toBoss = boss->transform()->position() - hero->transform()->position();
      const engine::Vec2 dir = engine::Vec2{toBoss.x, toBoss.y}.normalized();
      body->SetVelocity(dir * 0.8f);
      mw.tw.Step();
    }
    const float d = engine::Vec3::Distance(hero->transform()->position(), boss->transform()->position());
    EXPECT_LT(d, 1.f) << "from (" << side.x << ", " << side.y << ")";
  }
}

}  // namespace
