// Monsters through the real map build, on the shipped content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/physics/collider2d.h"
#include "support/game_fixture.h"
#include "world/actors/enemy.h"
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

}  // namespace
