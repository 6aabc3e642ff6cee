/*
 * Tests two checks of the monster tables. The rules for rigs, maps and dungeons run on a small
 * fixture pack, where one change per case must give exactly one problem; the search for body
 * sheets runs on the shipped tables and sprites, first as they are and then with one body name
 * that does not exist.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/content_check.h"
#include "engine/render/sprite_atlas.h"
#include "platform/data_folder.h"

namespace {

// The messages below quote rows and names of this pack, so editing it means editing them.
const std::string kPack = std::string(QM_TEST_FIXTURES) + "/data/pack";

TEST(MonsterContent, RigLayoutsPoolsDungeonMapsKindsAndRewardsAreEnforced) {
  // The change is made to a copy of sound tables, and the problem is the full text expected for
  // it, with rows counted from 0.
  struct Case {
    const char* name;
    std::function<void(MasterTables&)> change;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {"a layout no rig has", [](MasterTables& t) { t.Monsters.Entities[0].PrefabType = "Skeletal"; },
       "Monsters row 0 column PrefabType: \"Skeletal\" is no rig layout (Velkit, Dorrow, Tamberly)"},
      {"a monster count without a monster",
       [](MasterTables& t) { t.Maps.Entities[1].Monster0 = ""; },
       "Maps row 1 column MonsterNumber: 5 monsters but none of Monster0 to Monster4 names one"},
      {"a dungeon of two maps", [](MasterTables& t) { t.Maps.Entities.pop_back(); },
       "MapDungeons row 0 column StringId: \"SlimeCave\" needs three maps (Easy, Normal, Hard) with that Area, "
       "found 2"},
      {"a dungeon map of another type", [](MasterTables& t) { t.Maps.Entities[4].Type = "Field"; },
       "MapDungeons row 0 column StringId: map SlimeCaveHard of the dungeon is not of Type Dungeon"},
      {"a kind no monster has", [](MasterTables& t) { t.MapDungeons.Entities[0].MonsterType = "Demon"; },
       "MapDungeons row 0 column MonsterType: no monster has the Demon flag"},
      {"a clear without a reward", [](MasterTables& t) { t.MapDungeons.Entities[0].NormalReward = ""; },
       "MapDungeons row 0 column NormalReward: empty, expected the clear's reward item"},
  };
  // The unchanged pack must pass first; otherwise a case could fail for a problem it did not
  // cause.
  auto sound = std::make_unique<MasterTables>();
  ASSERT_TRUE(LoadMasterTables(kPack, *sound).empty());
  EXPECT_TRUE(CheckMonsterContent(*sound).empty());
  for (const Case& c : cases) {
    // Adds the case's name to a failure, as all cases share the same check line.
    SCOPED_TRACE(c.name);
    // A copy for each case keeps the changes apart without loading the pack again: the map removed
    // in one case is back in the next.
    auto tables = std::make_unique<MasterTables>(*sound);
    c.change(*tables);
    EXPECT_EQ(CheckMonsterContent(*tables), std::vector<std::string>{c.problem});
  }
}

TEST(MonsterContent, EveryShippedMonsterHasABodySheetForItsLook) {
  const std::string assets = platform::AssetsFolder::Current();
  auto tables = std::make_unique<MasterTables>();
  ASSERT_TRUE(LoadMasterTables(assets + "/tables", *tables).empty());
  engine::SpritePathCheck sprites(assets);
  EXPECT_TRUE(CheckMonsterSprites(*tables, sprites).empty());
  // The expected path is made of the folder, the row's PrefabType and its Prefab, so a wrong body
  // name is reported with the place where its sheet was looked for.
  tables->Monsters.Entities[0].Prefab = "NoSuchBody";
  EXPECT_EQ(CheckMonsterSprites(*tables, sprites),
            std::vector<std::string>{"Monsters row 0 column Prefab: no body sheet Sprites/Body/Monster/" +
                                     tables->Monsters.Entities[0].PrefabType + "/NoSuchBody"});
}

}  // namespace
