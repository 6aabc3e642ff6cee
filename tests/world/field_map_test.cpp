// Monsters through the real map build, on the shipped content.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/physics/collider2d.h"
#include "engine/ui/text.h"
#include "support/game_fixture.h"
#include "ui/hud/ui_manager.h"
#include "world/actors/enemy.h"
#include "world/actors/player.h"
#include "world/main_scene.h"
#include "world/spawner/spawner.h"

namespace {

struct Shipped : testing_support::GameFixture {
  Shipped() : GameFixture(engine::Assets::Root() + "/tables") {}
  int MapId(const char* stringId) { return FindByStringId(db->Maps.Entities, stringId)->Id; }
  const MapEntity& Map(const char* stringId) { return *FindByStringId(db->Maps.Entities, stringId); }
  std::vector<Enemy*> Living(bool bosses) {
    std::vector<Enemy*> out;
    for (Enemy* e : engine::FindObjectsOfType<Enemy>())
      if (!e->dead() && (e->transform()->localScale().x == 2) == bosses) out.push_back(e);
    return out;
  }
  // Into the map as a teleport would go: store it and build the scene again.
  void Enter(const char* stringId) {
    db->currentMap(MapId(stringId));
    LoadMain();
  }
};

TEST(FieldMap, TheBuildFillsTheMapInsideItsBoundaryAndTheTownStaysEmpty) {
  Shipped s;
  s.Enter("Meadow1");
  const MapEntity& meadow = s.Map("Meadow1");
  ASSERT_GT(meadow.MonsterNumber, 0);
  EXPECT_EQ(static_cast<int>(s.Living(false).size()), meadow.MonsterNumber);
  ASSERT_EQ(s.Living(true).size(), 1u);
  EXPECT_EQ(s.Living(true)[0]->monsterId, FindByStringId(s.db->Monsters.Entities, meadow.Boss)->Id);
  const engine::Bounds area = MainScene::instance()->boundary->bounds();
  for (Enemy* e : s.Living(false)) {
    const engine::Vec3 p = e->transform()->position();
    EXPECT_TRUE(p.x >= area.min.x && p.x <= area.max.x && p.y >= area.min.y && p.y <= area.max.y);
    EXPECT_EQ(e->level, meadow.Level);
  }
  s.Enter("Town");
  EXPECT_TRUE(s.Living(false).empty());
  EXPECT_TRUE(s.Living(true).empty());
}

TEST(FieldMap, ABossKilledBeforeTheMapIsLeftIsBackAtTheNextBuild) {
  Shipped s;
  s.Enter("Meadow1");
  Enemy* boss = s.Living(true).at(0);
  boss->OnDamage(1000000, boss->transform()->position(), {1, 0, 0});
  ASSERT_TRUE(Spawner::Instance()->IsInvoking("CreateFieldBoss"));
  s.Enter("Meadow2");
  s.Enter("Meadow1");
  EXPECT_EQ(s.Living(true).size(), 1u);
  // The return of the old build died with it: no second boss later (paused, so nobody fights meanwhile).
  s.gm->isGameActive = false;
  s.tw.StepSeconds(s.Map("Meadow1").BossRegenTime + 1.0);
  EXPECT_EQ(s.Living(true).size(), 1u);
}

// A new game's hero, left alone, hunts Meadow1's monsters while they strike
// it and outlasts them: blows land both ways, kills pay gold and experience
// into the save and the HUD, and the spawner tops the map up again. The boss
// stays out: it is more than a new hero can take, and where it lands is drawn.
TEST(FieldMap, OnMeadowOneTheHeroAndTheMonstersFightAndKillsPay) {
  Shipped s;
  for (MapEntity& m : s.db->Maps.Entities)
    if (m.StringId == "Meadow1") m.Boss.clear();
  s.db->ResetUserData();  // a new game's save: the starting gear worn
  s.Enter("Meadow1");
  Player* hero = MainScene::instance()->player.get();
  ASSERT_NE(hero, nullptr);
  ASSERT_EQ(hero->gameObject()->tag(), "Player");
  const int full = hero->startHealth;
  int lowest = full, kills = 0;
  std::vector<engine::Ref<Enemy>> seen;
  auto watch = [&] {
    for (Enemy* e : s.Living(false)) {
      bool known = false;
      for (auto& r : seen) known = known || r.get() == e;
      if (known) continue;
      seen.emplace_back(e);
      e->OnDeath.Connect(e, [&kills] { ++kills; });
    }
  };
  auto paid = [&] { return kills >= 3 && lowest < full && s.db->userData.Gold > 0; };
  for (int i = 0; i < 120 * 60 && !paid(); ++i) {
    watch();
    s.tw.Step();
    lowest = std::min(lowest, hero->health());
  }
  EXPECT_LT(lowest, full) << "no monster's blow reached the hero";
  ASSERT_GE(kills, 3) << "the hero killed too few monsters";
  EXPECT_GT(s.db->userData.Gold, 0);
  EXPECT_EQ(UIManager::instance()->goldText->text, std::to_string(s.db->userData.Gold));
  EXPECT_TRUE(s.db->userData.Exp > 0 || s.db->userData.Level > 1);
  EXPECT_FALSE(hero->dead());
  // Every kill so far is replaced, one per 3 s cycle.
  const int killed = kills;
  for (int i = 0; i < (3 * killed + 1) * 60; ++i) {
    watch();
    s.tw.Step();
  }
  EXPECT_GE(static_cast<int>(seen.size()), s.Map("Meadow1").MonsterNumber + killed);
}

}  // namespace
