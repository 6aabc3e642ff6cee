/*
 * Checks how a mission board is generated from the unlocked field maps, the mission rows and the
 * player's quests. Maps are sorted by level and split into Easy, Normal and Hard bands; candidate
 * rows are chosen per difficulty, and each one then draws a map, a boss roll, a monster and a
 * reward value. The Board fixture scripts those draws through a recording random source and counts
 * file writes, so tests can pin the order and bounds of draws as well as the result. Scripted
 * values are used up in order, so a draw added or moved in the generator shifts every value after
 * it. The last tests check the table content and play whole boards from the shipped pack.
 */
#include "progression/mission_generation.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/content_check.h"
#include "data/database_manager.h"
#include "data/record_json.h"
#include "engine/random.h"
#include "platform/data_folder.h"
#include "platform/faulty_files.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"
#include "support/harness.h"

namespace {

using platform::FaultyFiles;

const std::string kPack = std::string(QM_TEST_FIXTURES) + "/data/pack";
// Items of the fixture pack, for reward rows.
constexpr int kPotion = 3, kKey = 6, kBone = 17, kRune = 20;
// Goals of the Easy band. SetUp adds 1 for Normal and 2 for Hard, so a mission's goal shows both
// its band and whether it is a boss mission.
constexpr int kGoalNormal = 10, kGoalBoss = 1;

using Bounds = std::pair<int, int>;

// Scripted like the harness's source, and it keeps the bounds of every integer
// draw, so a test sees which draws were made, in which order and over what.
class RecordingRandom : public engine::ScriptedRandom {
 public:
  int Range(int a, int b) override {
    // Recorded before the base class answers, exactly as the caller passed them. The upper bound
    // is exclusive: a reward of 5 to 7 shows up as {5, 8}.
    draws.emplace_back(a, b);
    return ScriptedRandom::Range(a, b);
  }
  using ScriptedRandom::Range;
  void Push(std::initializer_list<int> values) {
    for (int v : values) PushInt(v);
  }
  std::vector<Bounds> draws;
};

// Builds a map row from up to five monster names; columns not given stay empty, as does the boss.
MapEntity Map(int id, const char* stringId, const char* type, int level, std::vector<std::string> monsters = {},
              const char* boss = "") {
  MapEntity m;
  m.Id = id;
  m.StringId = stringId;
  m.Type = type;
  m.Level = level;
  // Pads the list with empty names so the five reads below stay in range; names past the fifth are
  // dropped.
  monsters.resize(5);
  m.Monster0 = monsters[0];
  m.Monster1 = monsters[1];
  m.Monster2 = monsters[2];
  m.Monster3 = monsters[3];
  m.Monster4 = monsters[4];
  m.Boss = boss;
  return m;
}

MonsterEntity Monster(int id, const char* stringId) {
  MonsterEntity m;
  m.Id = id;
  m.StringId = stringId;
  return m;
}

QuestEntity Quest(int id, const char* stringId) {
  QuestEntity q;
  q.Id = id;
  q.StringId = stringId;
  return q;
}

// The value range min to max includes both ends, as in the tables.
MissionEntity Row(const char* difficulty, const char* type, const char* target, int min, int max,
                  const char* unlockQuest = "") {
  return MissionEntity{difficulty, type, target, min, max, unlockQuest};
}

// An item-reward row whose item tells which row a mission came from.
MissionEntity ItemRow(const char* difficulty, const char* item, const char* unlockQuest = "") {
  return Row(difficulty, "Item", item, 1, 1, unlockQuest);
}

// A started data manager over a fresh data folder, every file step recorded,
// a recording random source, a fixed device clock and small tables of its own.
struct Board : ::testing::Test {
  // Members are destroyed in reverse order, so the world goes first, then the file override, and
  // the folder last. Keep the folder and the file objects ahead of the world.
  platform::TempFolder dir;
  std::shared_ptr<FaultyFiles> files = std::make_shared<FaultyFiles>();
  platform::ScopedFiles useFiles{files};
  testing_support::TestWorld tw;
  // Not owned: the world holds the source after SetUp hands it over, so this pointer is valid only
  // while tw lives.
  RecordingRandom* random = nullptr;
  DatabaseManager* db = nullptr;

  void SetUp() override {
    // A fixed clock makes two readings of the time equal, so tests can compare the board's stamp
    // with GameNow() exactly. The source is global and TearDown must take it out again.
    DateTime::SetUtcNowSource([] { return DateTime::FromUnixSeconds(1'780'315'200).ticks; });
    platform::DataFolder::SetCurrent(dir.str());
    platform::Settings::Open(dir.str());
    // Must be set before the manager is created and stepped, since it starts on the tables found
    // here. SetUp then replaces some of those tables with small ones; the item table stays the
    // pack's, which is why the reward item ids above refer to it.
    DatabaseManager::tablesFolder = kPack;
    auto source = std::make_unique<RecordingRandom>();
    // Taken before the move, because afterwards the unique_ptr is empty.
    random = source.get();
    tw.world().SetRandom(std::move(source));
    db = tw.world().CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
    tw.Step();
    db->userData = UserData(0, 0, 1, 0, "");
    db->Monsters.Entities = {Monster(1, "Slime"), Monster(2, "Bat"), Monster(3, "Wolf"), Monster(9, "SlimeKing")};
    db->Quests.Entities = {Quest(1, "Done"), Quest(2, "Busy"), Quest(3, "Untaken")};
    // Each record is id, state, progress: quest 1 is completed, quest 2 is in progress, and quest
    // 3 has no record at all.
    db->userData.questData = {{1, 2, 0}, {2, 1, 0}};
    // Each row holds the difficulty, the number of missions wanted, the normal goal and the boss
    // goal. Tests reach the Easy row as Entities[0], so the order matters.
    db->MissionGenerates.Entities = {{"Easy", 3, kGoalNormal, kGoalBoss},
                                     {"Normal", 3, kGoalNormal + 1, kGoalBoss + 1},
                                     {"Hard", 3, kGoalNormal + 2, kGoalBoss + 2}};
    // Forgets the file steps and log lines of the start-up, so that Saves() and Warnings() count
    // only what the test itself causes.
    files->Clear();
    tw.ClearLogs();
  }
  // Both are process-wide and would otherwise carry over into the next test.
  void TearDown() override {
    DatabaseManager::tablesFolder.clear();
    DateTime::SetUtcNowSource(nullptr);
  }

  // Unlocks every map of the table.
  void SetMaps(std::vector<MapEntity> maps) {
    db->Maps.Entities = std::move(maps);
    db->userData.mapData.clear();
    for (const auto& m : db->Maps.Entities) db->userData.mapData.push_back({m.Id});
  }
  // Counts main saves by the write of their temporary file.
  int Saves() const {
    int n = 0;
    for (const auto& step : files->steps())
      if (step == "Write UserData.txt.tmp") ++n;
    return n;
  }
  std::vector<std::string> Warnings() const {
    std::vector<std::string> out;
    for (const auto& line : tw.logs())
      if (line.level == engine::LogLevel::Warning) out.push_back(line.text);
    return out;
  }
  // Collects one member of every mission in board order, so a whole column can be compared at
  // once.
  std::vector<int> Field(int MissionData::*field) const {
    std::vector<int> out;
    for (const auto& m : db->userData.missionData) out.push_back(m.*field);
    return out;
  }
};

// ---- bands ----

TEST(MissionBands, SharesAndBoundsOfTheLevelBands) {
  struct Case {
    int maps;
    std::vector<int> sizes, starts, ends;
  };
  // What is left after dividing goes one each to the first bands: 8 maps in 3 bands give 2 each
  // with 2 over, so 3, 3, 2. The end index is start + size - 1, so an empty band ends one before
  // its start: with 2 maps the third band is 2 to 1, and with no maps each band is 0 to -1.
  const std::vector<Case> cases = {
      {7, {3, 2, 2}, {0, 3, 5}, {2, 4, 6}}, {8, {3, 3, 2}, {0, 3, 6}, {2, 5, 7}},
      {9, {3, 3, 3}, {0, 3, 6}, {2, 5, 8}}, {2, {1, 1, 0}, {0, 1, 2}, {0, 1, 1}},
      {1, {1, 0, 0}, {0, 1, 1}, {0, 0, 0}}, {0, {0, 0, 0}, {0, 0, 0}, {-1, -1, -1}},
  };
  for (const auto& c : cases) {
    const auto sizes = missions::DivideNumberEqually(c.maps, 3);
    EXPECT_EQ(sizes, c.sizes) << c.maps << " maps";
    // Only the length of the list matters for the bounds, so its elements are left at zero.
    const auto bounds = missions::DivideListEqually(std::vector<char>(static_cast<size_t>(c.maps)), sizes);
    EXPECT_EQ(bounds.startIndices, c.starts) << c.maps << " maps";
    EXPECT_EQ(bounds.endIndices, c.ends) << c.maps << " maps";
  }
  // Zero bands give an empty list instead of a division by zero.
  EXPECT_TRUE(missions::DivideNumberEqually(5, 0).empty());
}

TEST_F(Board, BandsAreTheUnlockedFieldMapsInStableLevelOrder) {
  // Seven field maps out of level order, with ties; a town, a dungeon and a
  // locked field map take no part.
  SetMaps({Map(1, "Town", "Town", 0, {"Slime"}), Map(10, "L5", "Field", 5, {"Slime"}),
           Map(11, "L1a", "Field", 1, {"Slime"}), Map(12, "L3a", "WholeField", 3, {"Slime"}),
           Map(13, "L1b", "Field", 1, {"Slime"}), Map(14, "Cave", "Dungeon", 2, {"Slime"}),
           Map(15, "L7", "Field", 7, {"Slime"}), Map(16, "L3b", "Field", 3, {"Slime"}),
           Map(17, "L2", "Field", 2, {"Slime"})});
  // Added after SetMaps, so it has no record in mapData and counts as locked.
  db->Maps.Entities.push_back(Map(18, "Locked", "Field", 1, {"Slime"}));
  ASSERT_EQ(missions::GetFilteredMissionMaps().size(), 7u);
  // Fewer rows than MissionNumber: all taken in table order, one mission per band map.
  for (auto& generate : db->MissionGenerates.Entities) generate.MissionNumber = 5;
  // The difficulties are mixed on purpose: the board must still come out Easy, Normal, Hard. The
  // potion marks Easy rows, the key Normal ones and the bone Hard ones. Their counts of 3, 2 and 2
  // match the band sizes, so each map can be drawn once.
  db->Missions.Entities = {ItemRow("Easy", "SmallHealthPotion"),
                           ItemRow("Hard", "Bone"),
                           ItemRow("Easy", "SmallHealthPotion"),
                           ItemRow("Normal", "DungeonKey"),
                           ItemRow("Easy", "SmallHealthPotion"),
                           ItemRow("Normal", "DungeonKey"),
                           ItemRow("Hard", "Bone")};
  // Per mission: map index, boss roll, monster index, reward value.
  for (int mapIndex : {0, 1, 2, 0, 1, 0, 1}) random->Push({mapIndex, 99, 0, 1});

  missions::GenerateMission();

  // Sorted: L1a L1b L2 | L3a L3b | L5 L7.
  EXPECT_EQ(Field(&MissionData::MapId), (std::vector<int>{11, 13, 17, 12, 16, 10, 15}));
  EXPECT_EQ(Field(&MissionData::RewardTarget), (std::vector<int>{kPotion, kPotion, kPotion, kKey, kKey, kBone, kBone}));
  EXPECT_EQ(Field(&MissionData::Goal), (std::vector<int>{10, 10, 10, 11, 11, 12, 12}));
  // Each mission makes four draws and no selection draws come before them, so every fourth entry,
  // starting at 0, is a map draw. Its upper bound is the size of the band: 3 maps for Easy, 2 for
  // the others.
  std::vector<Bounds> mapDraws;
  for (size_t i = 0; i < random->draws.size(); i += 4) mapDraws.push_back(random->draws[i]);
  EXPECT_EQ(mapDraws, (std::vector<Bounds>{{0, 3}, {0, 3}, {0, 3}, {0, 2}, {0, 2}, {0, 2}, {0, 2}}));
  EXPECT_EQ(random->pendingInts(), 0u);
}

// ---- one mission's draws ----

TEST_F(Board, EachMissionDrawsMapBossRollMonsterAndReward) {
  // Gives the stray-name map one ordinary monster that exists, beside "Nobody" and "NoKing", which
  // do not.
  db->Monsters.Entities.push_back(Monster(4, "Ghost"));
  // The empty column is skipped and the repeated name is kept, so the choices are Slime, Bat,
  // Slime: three of them, with index 2 giving Slime again and doubling its chance.
  const MapEntity mixed = Map(20, "Mixed", "Field", 1, {"Slime", "Bat", "", "Slime"}, "SlimeKing");
  const MapEntity noBoss = Map(21, "NoBoss", "Field", 1, {"Wolf"});
  const MapEntity bossOnly = Map(22, "BossOnly", "Field", 1, {}, "SlimeKing");
  const MapEntity empty = Map(23, "Empty", "Field", 1);
  const MapEntity strayNames = Map(24, "Stray", "Field", 1, {"Nobody", "Ghost"}, "NoKing");
  struct Case {
    const char* name;
    MapEntity map;
    std::vector<int> script;    // the values drawn, in order
    std::vector<Bounds> draws;  // what each draw was over
    int monster, goal;          // -1: no mission
  };
  // Two maps are offered, the boss roll is 0 to 99, and the row's values 5 to 7 become 5 up to but
  // not including 8.
  const Bounds map{0, 2}, roll{0, 100}, value{5, 8};
  // A roll below 50 takes the boss if the map has a usable one. The roll is drawn even where it
  // cannot matter, so the number of draws before the monster is the same on every map. A boss or a
  // boss-only map skips the monster draw, leaving three draws instead of four.
  const std::vector<Case> cases = {
      {"roll 49 on a boss map takes the boss", mixed, {1, 49, 6}, {map, roll, value}, 9, kGoalBoss},
      {"roll 50 takes an ordinary monster", mixed, {1, 50, 1, 6}, {map, roll, {0, 3}, value}, 2, kGoalNormal},
      {"a monster named twice: its second column", mixed, {1, 99, 2, 6}, {map, roll, {0, 3}, value}, 1, kGoalNormal},
      {"no boss: ordinary even on roll 0", noBoss, {1, 0, 0, 6}, {map, roll, {0, 1}, value}, 3, kGoalNormal},
      {"boss-only map: its boss on any roll", bossOnly, {1, 99, 6}, {map, roll, value}, 9, kGoalBoss},
      {"no monster at all: left out, no reward draw", empty, {1, 0}, {map, roll}, -1, 0},
      {"names the tables lack are passed over", strayNames, {1, 0, 0, 6}, {map, roll, {0, 1}, value}, 4, kGoalNormal},
  };
  const MissionEntity row = Row("Easy", "Currency", "Gem", 5, 7);
  for (const auto& c : cases) {
    random->draws.clear();
    // Drops script values a failed case may have left, which would otherwise feed the next one.
    random->Clear();
    for (int v : c.script) random->PushInt(v);
    std::vector<MissionData> list{MissionData{}};  // appended to, not replaced
    // The tested map is second in the list, so every script starts with 1; noBoss only makes the
    // map draw a real choice.
    missions::GenerateMissionData({noBoss, c.map}, {row}, db->MissionGenerates.Entities[0], list);
    EXPECT_EQ(random->draws, c.draws) << c.name;
    EXPECT_EQ(random->pendingInts(), 0u) << c.name;
    if (c.monster < 0) {
      EXPECT_EQ(list.size(), 1u) << c.name;
      continue;
    }
    ASSERT_EQ(list.size(), 2u) << c.name;
    const MissionData& m = list[1];
    // Comparing the JSON covers all the fields at once. The tail 0, 1, 6 is the reward: currency,
    // Gem, and the drawn value 6.
    EXPECT_EQ(ToJson(m), ToJson(MissionData{0, c.map.Id, c.monster, c.goal, 0, 0, 1, 6})) << c.name;
  }
  EXPECT_EQ(Warnings().size(), 3u);  // the empty map, and the two stray names
}

TEST_F(Board, RewardTypeTargetAndValueRange) {
  struct Case {
    MissionEntity row;
    int type, target;
    Bounds draw;
  };
  // The inclusive maximum becomes an exclusive bound by adding one: 200 to 400 draws over {200,
  // 401}. INT_MAX cannot be raised without overflow, so it is passed on as it is and is itself
  // never drawn. An unknown currency falls back to Gold (0), and an unknown reward type is treated
  // as Currency.
  const std::vector<Case> cases = {
      {Row("Easy", "Currency", "Gold", 200, 400), 0, 0, {200, 401}},
      {Row("Easy", "Currency", "Gem", 5, 5), 0, 1, {5, 6}},
      {Row("Easy", "Currency", "Silver", 1, 3), 0, 0, {1, 4}},
      {Row("Easy", "Coins", "Gem", 1, 3), 0, 1, {1, 4}},
      {Row("Easy", "Item", "RuneEl", 1, 2), 1, kRune, {1, 3}},
      {Row("Easy", "MapUnlock", "SlimeCave", 1, 1), 2, 0, {1, 2}},
      {Row("Easy", "Currency", "Gold", 7, INT_MAX), 0, 0, {7, INT_MAX}},
  };
  for (const auto& c : cases) {
    random->draws.clear();
    auto reward = missions::GetMissionReward(c.row);
    ASSERT_TRUE(reward) << c.row.RewardType << " " << c.row.RewardTarget;
    EXPECT_EQ(reward->rewardType, c.type) << c.row.RewardType << " " << c.row.RewardTarget;
    EXPECT_EQ(reward->rewardTarget, c.target) << c.row.RewardType << " " << c.row.RewardTarget;
    EXPECT_EQ(random->draws, std::vector<Bounds>{c.draw}) << c.row.RewardType << " " << c.row.RewardTarget;
  }
  // Unscripted draws land on both ends and nowhere else.
  std::set<int> seen;
  // With three possible values, missing one of them in 200 even draws is practically impossible.
  for (int i = 0; i < 200; ++i) seen.insert(missions::GetMissionReward(Row("Easy", "Item", "Bone", 1, 3))->rewardValue);
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(missions::GetMissionReward(Row("Easy", "Item", "Bone", 5, 5))->rewardValue, 5);

  random->draws.clear();
  // An item the table lacks gives no reward, and that is settled before the value is drawn, so no
  // random number is used up.
  EXPECT_FALSE(missions::GetMissionReward(Row("Easy", "Item", "NoSuchItem", 1, 3)));
  EXPECT_TRUE(random->draws.empty());
}

// ---- candidates ----

TEST(MissionSelection, DistinctElementsInDrawOrder) {
  testing_support::TestWorld tw;
  // Each index counts within what is left. From a, b, c, d index 2 takes c; from a, b, d index 0
  // takes a; from b, d index 1 takes d.
  for (int i : {2, 0, 1}) tw.random().PushInt(i);
  EXPECT_EQ(missions::RandomSelectDistinct(std::vector<std::string>{"a", "b", "c", "d"}, 3),
            (std::vector<std::string>{"c", "a", "d"}));
  for (int i : {0, 0, 0}) tw.random().PushInt(i);
  // Asking for more than the list holds returns the whole list and stops drawing: two of the three
  // scripted zeros are used.
  EXPECT_EQ(missions::RandomSelectDistinct(std::vector<int>{1, 2}, 5), (std::vector<int>{1, 2}));
  EXPECT_EQ(tw.random().pendingInts(), 1u);  // the list ran out first
}

TEST_F(Board, CandidatesAreDrawnWhenThereAreEnoughElseAllInTableOrder) {
  // Three maps give one per band. All rows below are Easy, so every mission lands on map 10 and
  // the other bands have no candidates.
  SetMaps({Map(10, "Only", "Field", 1, {"Slime"}), Map(11, "Two", "Field", 2, {"Slime"}),
           Map(12, "Three", "Field", 3, {"Slime"})});
  struct Case {
    const char* name;
    int missionNumber;
    std::vector<MissionEntity> rows;
    std::vector<int> selection;  // scripted selection draws
    std::vector<int> rewards;    // reward item of each mission, in board order
  };
  const auto potion = ItemRow("Easy", "SmallHealthPotion"), key = ItemRow("Easy", "DungeonKey"),
             bone = ItemRow("Easy", "Bone"), rune = ItemRow("Easy", "RuneEl");
  // A selection is drawn when at least as many rows are unlocked as asked for, even if all of them
  // end up chosen. In the first case the indices 2, 0, 1 take bone, then potion, then rune out of
  // key and rune. In the last case four rows shrink to two unlocked ones, fewer than 3, so they
  // are taken in table order without a draw.
  const std::vector<Case> cases = {
      {"more than asked: drawn", 3, {potion, key, bone, rune}, {2, 0, 1}, {kBone, kPotion, kRune}},
      {"exactly as many: still drawn", 3, {potion, key, bone}, {2, 1, 0}, {kBone, kKey, kPotion}},
      {"fewer: table order, no selection draw", 3, {potion, key}, {}, {kPotion, kKey}},
      {"none asked", 0, {potion, key}, {}, {}},
      {"a quest in progress or never taken keeps a row out",
       3,
       {ItemRow("Easy", "Bone", "Busy"), potion, ItemRow("Easy", "RuneEl", "Untaken"),
        ItemRow("Easy", "DungeonKey", "Done")},
       {},
       {kPotion, kKey}},
  };
  for (const auto& c : cases) {
    db->Missions.Entities = c.rows;
    db->MissionGenerates.Entities[0].MissionNumber = c.missionNumber;
    random->draws.clear();
    random->Clear();
    // Selection values go in first because the rows are chosen before the first mission is drawn.
    for (int v : c.selection) random->PushInt(v);
    for (size_t i = 0; i < c.rewards.size(); ++i) random->Push({0, 99, 0, 1});
    missions::GenerateMission();
    EXPECT_EQ(Field(&MissionData::RewardTarget), c.rewards) << c.name;
    // Each mission costs four draws, so the first case expects 3 + 4 * 3 = 15. An extra draw of
    // any kind breaks the count.
    EXPECT_EQ(random->draws.size(), c.selection.size() + 4 * c.rewards.size()) << c.name;
    EXPECT_EQ(random->pendingInts(), 0u) << c.name;
  }
}

TEST_F(Board, QuestUnlockNeedsACompletedQuest) {
  // No quest name means no condition. A quest in progress, one without a record and a name missing
  // from the table all keep the row locked.
  const std::vector<std::pair<const char*, bool>> cases = {
      {"", true}, {"Done", true}, {"Busy", false}, {"Untaken", false}, {"NoSuchQuest", false}};
  for (const auto& [quest, unlocked] : cases) EXPECT_EQ(missions::IsQuestUnlocked(quest), unlocked) << quest;
}

// ---- faults in the maps ----

TEST_F(Board, AnEmptyBandGivesNoMissionsAndNoDraws) {
  // Two maps leave the hard band empty.
  SetMaps({Map(10, "Low", "Field", 1, {"Slime"}), Map(11, "High", "Field", 9, {"Bat"})});
  db->Missions.Entities = {ItemRow("Easy", "SmallHealthPotion"), ItemRow("Normal", "DungeonKey"),
                           ItemRow("Hard", "Bone"), ItemRow("Hard", "RuneEl")};
  // Values for two missions only: the two Hard rows have no map to go on and must not draw.
  for (int i = 0; i < 2; ++i) random->Push({0, 99, 0, 1});

  missions::GenerateMission();

  EXPECT_EQ(Field(&MissionData::MapId), (std::vector<int>{10, 11}));
  EXPECT_EQ(random->draws.size(), 8u);
  EXPECT_EQ(Warnings(),
            (std::vector<std::string>{"No unlocked field map in the Hard level band; 2 missions are left out"}));
  EXPECT_EQ(Saves(), 1);

  // No map at all: an empty board, still stamped and saved.
  db->userData.mapData.clear();
  random->draws.clear();
  missions::GenerateMission();
  EXPECT_TRUE(db->userData.missionData.empty());
  // Had the missions drawn anything without a map, it would show here, as the earlier draws were
  // just cleared.
  EXPECT_TRUE(random->draws.empty());
  // One save per generation, so the count goes from 1 to 2 even though the board is empty.
  EXPECT_EQ(Saves(), 2);
}

// ---- the stored board ----

TEST_F(Board, ReplacesTheOldBoardStampsTheTimeAndSavesOnce) {
  SetMaps({Map(10, "Low", "Field", 1, {"Slime"})});
  db->Missions.Entities = {Row("Easy", "Currency", "Gold", 10, 20)};
  // State 1 marks the first as ongoing; it is dropped like the other, progress included. Map ids
  // 98 and 99 are not in the table, so neither can be mistaken for a new mission.
  db->userData.missionData = {{1, 99, 2, 5, 3, 0, 0, 100}, {0, 98, 2, 5, 0, 0, 0, 100}};  // one ongoing
  db->userData.MissionGenerateTime = DateTime::FromUnixSeconds(1'700'000'000).ToLocalTime().Encode();
  // Map 0, a roll of 99 for an ordinary monster, monster 0 and the reward 15, which is within 10
  // to 20.
  random->Push({0, 99, 0, 15});

  missions::GenerateMission();

  const std::string board = ToJson(Serialization<MissionData>(db->userData.missionData));
  EXPECT_EQ(board, ToJson(Serialization<MissionData>(std::vector<MissionData>{{0, 10, 1, kGoalNormal, 0, 0, 0, 15}})));
  EXPECT_EQ(db->userData.MissionGenerateTime, db->GameNow().Encode());
  EXPECT_EQ(missions::GetLastGeneratedDate(), db->GameNow());
  EXPECT_EQ(Saves(), 1);
  std::optional<std::string> payload;
  bool migrated = false;
  // Reads the save back from disk, so the test proves that the board and its time were in place
  // before the write, not only in memory.
  ASSERT_EQ(SecureSave::Read(db->userDataFilePath, payload, migrated), SecureSave::LoadResult::Loaded);
  UserData saved;
  ASSERT_TRUE(FromJson(*payload, saved));
  EXPECT_EQ(ToJson(Serialization<MissionData>(saved.missionData)), board);
  EXPECT_EQ(saved.MissionGenerateTime, db->userData.MissionGenerateTime);
}

TEST_F(Board, AFailedWriteLeavesTheBoardForTheNextFlush) {
  SetMaps({Map(10, "Low", "Field", 1, {"Slime"})});
  db->Missions.Entities = {Row("Easy", "Currency", "Gold", 10, 20)};
  // Makes the write of the main save's temporary file fail, so the save inside GenerateMission
  // does not go through.
  files->FailOp(FaultyFiles::Op::Write, "UserData.txt.tmp", 1);
  random->Push({0, 99, 0, 15});
  missions::GenerateMission();
  ASSERT_EQ(db->userData.missionData.size(), 1u);
  // The new board is kept in memory and the dirty flag stays set; that flag is what tells a later
  // flush there is still something to write.
  EXPECT_TRUE(db->userDataDirty);
  db->FlushUserData();
  EXPECT_FALSE(db->userDataDirty);
  std::optional<std::string> payload;
  bool migrated = false;
  ASSERT_EQ(SecureSave::Read(db->userDataFilePath, payload, migrated), SecureSave::LoadResult::Loaded);
  UserData saved;
  ASSERT_TRUE(FromJson(*payload, saved));
  ASSERT_EQ(saved.missionData.size(), 1u);
  // The value drawn before the failed write is what reaches the disk, so the flush stores the same
  // board and does not generate another.
  EXPECT_EQ(saved.missionData[0].RewardValue, 15);
}

TEST_F(Board, LastGeneratedDateFromTheStoredText) {
  const DateTime earlier = DateTime::FromUnixSeconds(1'780'000'000).ToLocalTime();
  // An empty text is a board never generated and counts as now without a warning; text that cannot
  // be read also counts as now, but is reported. A valid text comes back as the very time that was
  // encoded.
  const std::vector<std::pair<std::string, DateTime>> cases = {
      {"", db->GameNow()}, {earlier.Encode(), earlier}, {"yesterday", db->GameNow()}};
  for (const auto& [text, expected] : cases) {
    db->userData.MissionGenerateTime = text;
    EXPECT_EQ(missions::GetLastGeneratedDate(), expected) << text;
  }
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"MissionGenerateTime \"yesterday\" is no date; taken as now"}));
}

TEST(MissionGeneration, WithoutADataManagerNothingHappens) {
  testing_support::TestWorld tw;
  missions::GenerateMission();
  // Without a manager the empty condition still holds, while a named quest cannot be looked up and
  // counts as locked.
  EXPECT_TRUE(missions::IsQuestUnlocked(""));
  EXPECT_FALSE(missions::IsQuestUnlocked("Done"));
  EXPECT_TRUE(tw.LoggedContaining("GenerateMission without a data manager"));
  EXPECT_EQ(tw.random().pendingInts(), 0u);
}

// ---- content ----

TEST(MissionContent, MapUnlockMissionRowsAreRejected) {
  auto tables = std::make_unique<MasterTables>();
  ASSERT_TRUE(LoadMasterTables(kPack, *tables).empty());
  // The pack must pass before the row is added, so the message below can only come from that row.
  ASSERT_TRUE(CheckContent(*tables).empty());
  tables->Missions.Entities.push_back(Row("Hard", "MapUnlock", "SlimeCave", 1, 1));
  // The row was appended, so the number in the message depends on how many mission rows the
  // fixture pack has. GetMissionReward would still turn such a row into a reward; this content
  // check is what keeps it out of the tables.
  EXPECT_EQ(CheckContent(*tables),
            (std::vector<std::string>{"Missions row 2 column RewardType: a mission cannot reward \"MapUnlock\"; use "
                                      "Currency or Item"}));
}

// The shipped pack: a new player gets easy missions on the first meadow; a
// player far into the story gets a full board whose bands rise in level.
TEST(MissionContent, ShippedPackGivesSensibleBoards) {
  platform::TempFolder dir;
  // The data folder has to point at the empty temporary one before the manager starts, so that
  // LoadUserData begins a new game.
  platform::DataFolder::SetCurrent(dir.str());
  platform::Settings::Open(dir.str());
  DatabaseManager::tablesFolder = platform::AssetsFolder::Current() + "/tables";
  testing_support::TestWorld tw;
  auto* db = tw.world().CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
  tw.Step();
  db->LoadUserData();  // a new game
  // The tables are already loaded. Clearing the global setting here, and not at the end, means a
  // failed ASSERT further down cannot leave it set for other tests.
  DatabaseManager::tablesFolder.clear();
  tw.ClearLogs();

  missions::GenerateMission();
  ASSERT_EQ(db->userData.missionData.size(), 3u);
  const MapEntity* meadow = FindByStringId(db->Maps.Entities, "Meadow1");
  ASSERT_TRUE(meadow);
  for (const auto& m : db->userData.missionData) EXPECT_EQ(m.MapId, meadow->Id);
  // A log line here could be a band left without a map or a name the tables lack.
  EXPECT_TRUE(tw.logs().empty());

  // Every map unlocked and every quest completed.
  db->userData.mapData.clear();
  for (const auto& map : db->Maps.Entities) db->userData.mapData.push_back({map.Id});
  db->userData.questData.clear();
  for (const auto& quest : db->Quests.Entities) db->userData.questData.push_back({quest.Id, 2, 0});
  // These draws are not scripted, so many rounds are played to reach different maps, monsters and
  // rewards.
  for (int round = 0; round < 20; ++round) {
    missions::GenerateMission();
    const auto& board = db->userData.missionData;
    // Three bands of three missions. The indexing below relies on this size and on the order Easy,
    // Normal, Hard: band 1, k 2 is entry 5.
    ASSERT_EQ(board.size(), 9u);
    // The highest level drawn in the band before. A map of the next band may equal it, because
    // maps of the same level can fall on both sides of a band's edge, but may not be below it.
    int previousBandTop = 0;
    for (int band = 0; band < 3; ++band) {
      const MissionGenerateEntity& generate = db->MissionGenerates.Entities[static_cast<size_t>(band)];
      int bandTop = 0;
      for (int k = 0; k < 3; ++k) {
        const MissionData& m = board[static_cast<size_t>(band * 3 + k)];
        const MapEntity* map = FindById(db->Maps.Entities, m.MapId);
        ASSERT_TRUE(map);
        EXPECT_TRUE(map->Type == "Field" || map->Type == "WholeField") << map->StringId;
        EXPECT_GE(map->Level, previousBandTop) << map->StringId;
        bandTop = std::max(bandTop, map->Level);
        const MonsterEntity* monster = FindById(db->Monsters.Entities, m.MonsterId);
        ASSERT_TRUE(monster);
        // The goal must follow the monster: the boss goes with GoalBoss, one of the five ordinary
        // columns with GoalNormal, both from the band's own row.
        const bool isBoss = monster->StringId == map->Boss;
        const std::set<std::string> ordinary = {map->Monster0, map->Monster1, map->Monster2, map->Monster3,
                                                map->Monster4};
        EXPECT_TRUE(isBoss || ordinary.contains(monster->StringId)) << monster->StringId << " on " << map->StringId;
        EXPECT_EQ(m.Goal, isBoss ? generate.GoalBoss : generate.GoalNormal);
        EXPECT_GT(m.RewardValue, 0);
        EXPECT_NE(m.RewardType, static_cast<int>(RewardType::MapUnlock));
      }
      // Updated only after the whole band, since missions within a band can come in any order of
      // level.
      previousBandTop = bandTop;
    }
  }
  EXPECT_TRUE(tw.logs().empty());
}

}  // namespace
