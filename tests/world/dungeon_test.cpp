/*
 * Plays whole runs of a timed dungeon in a simulated world and checks waves, boss, clock, rewards
 * and the way home. A run takes its rules from table rows, which the tests shorten before starting
 * the dungeon coroutine, because later steps rely on those times. Simulated time then advances
 * frame by frame while the clock's texts are collected, and the tests strike monsters directly to
 * force a clear. A run ends by a boss kill or by time running out, and both lead back to the Main
 * scene and the town map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "monster_fixture.h"
#include "progression/quest_manager.h"

namespace {

using monster_test::kCryptEasy;
using monster_test::kCryptHard;
using monster_test::kCryptNormal;
using monster_test::kTown;
using monster_test::MonsterWorld;

// A run in the crypt (TimeLimit 300, the boss after 60 s, waves of 2, 3 and 4;
// the undead are CryptLich, the boss, and Skeleton), with the timer's every text kept.
struct CryptRun : MonsterWorld {
  // The clock's texts in order, with a text that stays the same over several frames kept once.
  std::vector<std::string> shown;
  // Main is registered as an empty scene so that the end of a run has somewhere to go. Map and
  // stored difficulty are separate arguments because a test may need them to disagree.
  explicit CryptRun(int mapId, DungeonDifficulty stored) {
    tw.world().RegisterScene("Main", [] {});
    db->currentMap(mapId);
    gm->dungeonDifficulty = stored;
  }
  // The coroutine runs up to its first wait inside StartCoroutine, so the clock already has a text
  // when Watch is called here.
  void Start() {
    scene->StartCoroutine(scene->DungeonPlayRoutine("Crypt"));
    Watch();
  }
  void Watch() {
    if (shown.empty() || shown.back() != timerText->text) shown.push_back(timerText->text);
  }
  // Steps whole frames for s seconds of game time, but stops early once Main is active. The 1e-9
  // keeps rounding in the summed frame times from costing an extra frame, and the text is checked
  // first because it may go with its scene.
  void Seconds(double s) {
    const double end = tw.world().time() + s;
    while (tw.world().time() + 1e-9 < end && tw.world().activeScene().name != "Main") {
      tw.Step();
      if (timerText) Watch();
    }
  }
  // Living monsters only, bosses or the rest. A boss is told by its root scale of exactly 2, so
  // that scale must not change during a run.
  std::vector<Enemy*> Monsters(bool bosses) {
    std::vector<Enemy*> out;
    for (Enemy* e : engine::FindObjectsOfType<Enemy>())
      if (!e->dead() && (e->transform()->localScale().x == 2) == bosses) out.push_back(e);
    return out;
  }
  bool Holds(int itemId) const {
    const auto& bag = db->userData.inventoryData;
    return std::any_of(bag.begin(), bag.end(), [&](const ItemData& i) { return i.Id == itemId; });
  }
  bool Unlocked(int mapId) const {
    const auto& maps = db->userData.mapData;
    return std::any_of(maps.begin(), maps.end(), [&](const MapData& m) { return m.Id == mapId; });
  }
};

TEST(DungeonRun, TheFirstWaveAndTheClockStartAtOnceThenWavesEveryThirtySeconds) {
  CryptRun run(kCryptEasy, DungeonDifficulty::Easy);
  run.Start();
  EXPECT_TRUE(run.dungeonTimer->activeSelf());
  EXPECT_EQ(run.timerText->text, "04:59");  // the first tick came in the start frame
  EXPECT_EQ(run.Monsters(false).size(), 2u);
  EXPECT_EQ(run.spawner().monsterPools, (std::vector<std::string>{"CryptLich", "Skeleton"}));
  for (Enemy* e : run.Monsters(false)) EXPECT_EQ(e->level, 10);  // the map's level

  // The steps straddle the wave times: 29.8 s and 30.2 s around the second wave, 59.8 s and 60.2 s
  // around the third. With two monsters a wave the count goes 2, 4, 6.
  run.Seconds(29.8);
  EXPECT_EQ(run.Monsters(false).size(), 2u);
  run.Seconds(0.4);
  EXPECT_EQ(run.Monsters(false).size(), 4u);
  run.Seconds(29.6);
  EXPECT_EQ(run.Monsters(false).size(), 4u);
  EXPECT_TRUE(run.Monsters(true).empty());
  run.Seconds(0.4);
  EXPECT_EQ(run.Monsters(false).size(), 6u);
}

TEST(DungeonRun, TheBossComesOnceAtTheFirstTickBelowItsTime) {
  CryptRun run(kCryptEasy, DungeonDifficulty::Easy);
  run.Start();
  while (run.Monsters(true).empty() && run.tw.world().time() < 70) run.Seconds(1.0 / 60);
  ASSERT_EQ(run.Monsters(true).size(), 1u);
  EXPECT_NEAR(run.tw.world().time(), 60, 0.2);
  ASSERT_GE(run.shown.size(), 2u);
  // The boss is due when less than 300 - 60 = 240 s remain. The tick at 59 s shows 04:00, which is
  // not yet below, and the one at 60 s shows 03:59.
  EXPECT_EQ(run.shown.back(), "03:59");
  EXPECT_EQ(run.shown[run.shown.size() - 2], "04:00");
  EXPECT_EQ(run.Monsters(true)[0]->monsterId, 5);  // CryptLich, the pool's first
  // Another 100 s of ticks below the limit must not bring a second boss.
  run.Seconds(100);
  EXPECT_EQ(run.Monsters(true).size(), 1u);
}

TEST(DungeonRun, AClearPaysUnlocksAndGoesHome) {
  struct Case {
    int map;
    DungeonDifficulty difficulty;
    int reward;
    int unlocks;  // 0: nothing
  } cases[] = {{kCryptEasy, DungeonDifficulty::Easy, 501, kCryptNormal},
               {kCryptNormal, DungeonDifficulty::Normal, 502, kCryptHard},
               {kCryptHard, DungeonDifficulty::Hard, 503, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumNameString(c.difficulty));
    CryptRun run(c.map, c.difficulty);
    // The first tick leaves 299 s, not below 300 - 1. The tick at 1 s leaves 298 and brings the
    // boss, so 1.2 s is enough.
    run.db->MapDungeons.Entities[0].BossSpawnTime = 1;
    run.Start();
    run.Seconds(1.2);
    ASSERT_EQ(run.Monsters(true).size(), 1u);
    // Taken before the kill, so saves made while the run was starting do not count as the save of
    // the clear.
    const int saves = run.MainSaves();
    run.Monsters(true)[0]->OnDamage(1000000, {}, {});
    // The blow itself pays nothing: the run notices the dead boss on its next tick and pays then.
    EXPECT_FALSE(run.Holds(c.reward));
    run.Seconds(0.1);  // the next tick
    EXPECT_TRUE(run.Holds(c.reward));
    EXPECT_GT(run.MainSaves(), saves);
    EXPECT_EQ(run.Unlocked(kCryptNormal), c.unlocks == kCryptNormal);
    EXPECT_EQ(run.Unlocked(kCryptHard), c.unlocks == kCryptHard);
    EXPECT_FALSE(run.dungeonTimer->activeSelf());
    EXPECT_EQ(run.gm->dungeonDifficulty, DungeonDifficulty::Easy);
    EXPECT_EQ(run.Monsters(true).size(), 0u);
    // Brackets the pause before the scene change: still in the dungeon after 1.45 s, in Main 0.1 s
    // later.
    run.Seconds(1.45);
    EXPECT_NE(run.tw.world().activeScene().name, "Main");
    run.Seconds(0.1);
    EXPECT_EQ(run.tw.world().activeScene().name, "Main");
    EXPECT_EQ(run.db->currentMap(), kTown);
  }
}

TEST(DungeonRun, TimeRunningOutPaysNothingAndTheClockNeverShowsBelowZero) {
  CryptRun run(kCryptEasy, DungeonDifficulty::Normal);
  // The map is brought into line with the stored Normal. Starting from Normal also makes the
  // return to Easy at the end a visible change.
  run.db->currentMap(kCryptNormal);
  run.db->MapDungeons.Entities[0].TimeLimit = 3;  // the boss would come after 60 s: never
  run.Start();
  run.gm->isGameActive = false;  // the run's clock ignores the pause
  // The ticks at 0, 1 and 2 s show 00:02, 00:01 and 00:00, and the run ends at 3 s. So the timer
  // is still up at 2.5 s and hidden at 3.25 s.
  run.Seconds(2.5);
  EXPECT_TRUE(run.dungeonTimer->activeSelf());
  run.Seconds(0.75);
  EXPECT_FALSE(run.dungeonTimer->activeSelf());
  EXPECT_EQ(run.shown, (std::vector<std::string>{"00:02", "00:01", "00:00"}));
  EXPECT_TRUE(run.Monsters(true).empty());
  EXPECT_TRUE(run.db->userData.inventoryData.empty());
  EXPECT_TRUE(run.db->userData.mapData.empty());
  EXPECT_EQ(run.gm->dungeonDifficulty, DungeonDifficulty::Easy);
  run.Seconds(1.6);
  EXPECT_EQ(run.tw.world().activeScene().name, "Main");
  EXPECT_EQ(run.db->currentMap(), kTown);
}

// A restart inside the dungeon keeps the map but not the stored difficulty:
// the run goes by the map.
TEST(DungeonRun, ARestartInsideTheHardMapRunsHard) {
  CryptRun run(kCryptHard, DungeonDifficulty::Easy);
  run.db->MapDungeons.Entities[0].BossSpawnTime = 1;
  run.Start();
  // Four is the hard wave, where the stored Easy would have brought two. The reward 503 below
  // confirms the same choice at the end of the run.
  EXPECT_EQ(run.Monsters(false).size(), 4u);
  EXPECT_TRUE(run.tw.LoggedContaining("differs from the map's"));
  run.Seconds(1.2);
  run.Monsters(true).at(0)->OnDamage(1000000, {}, {});
  run.Seconds(0.1);
  EXPECT_TRUE(run.Holds(503));
}

TEST(DungeonRun, AWaveOfNoneLeavesOnlyTheBoss) {
  CryptRun run(kCryptEasy, DungeonDifficulty::Easy);
  run.db->MapDungeons.Entities[0].EasyMonsterCount = 0;
  run.db->MapDungeons.Entities[0].BossSpawnTime = 40;
  run.Start();
  // Long enough for the wave times at 0, 30 and 60 s to pass as well as the boss at 40 s, so an
  // empty list means that none of those waves brought a monster.
  run.Seconds(65);
  EXPECT_TRUE(run.Monsters(false).empty());
  EXPECT_EQ(run.Monsters(true).size(), 1u);
}

// A mission value of 1 means a single clear completes the quest.
QuestEntity ClearQuest(int id, const char* stringId, const char* type) {
  QuestEntity q;
  q.Id = id;
  q.StringId = stringId;
  q.MissionType = type;
  q.MissionValue = 1;
  return q;
}

TEST(DungeonRun, AClearAdvancesEveryDungeonClearQuestAndATimeOutNone) {
  for (bool cleared : {true, false}) {
    SCOPED_TRACE(cleared ? "cleared" : "timed out");
    CryptRun run(kCryptEasy, DungeonDifficulty::Easy);
    // A quest of another type stands between the two clear quests, so an update that stops at the
    // first match or ignores the type is caught.
    run.db->Quests.Entities = {ClearQuest(1, "CryptA", "DungeonClear"), ClearQuest(2, "Kill", "MonsterKill"),
                               ClearQuest(3, "CryptB", "DungeonClear")};
    run.db->userData.questData = {QuestData{1, 1, 0}, QuestData{2, 1, 0}, QuestData{3, 1, 0}};
    // The manager holds its own list of quests in progress beside the saved rows, so the test
    // fills both with the same ids.
    QuestManager::Instance()->inProgressQuest = {1, 2, 3};
    run.db->MapDungeons.Entities[0].BossSpawnTime = 1;
    run.db->MapDungeons.Entities[0].TimeLimit = 2;
    run.Start();
    // With a limit of 2 s the boss comes at 1 s and time runs out at 2 s. At 1.2 s the boss can
    // still be killed, and the 1.5 s after that carry the other round past its end.
    run.Seconds(1.2);
    if (cleared) run.Monsters(true).at(0)->OnDamage(1000000, {}, {});
    run.Seconds(1.5);
    const auto& q = run.db->userData.questData;
    EXPECT_EQ(q[0].State, cleared ? 2 : 1);
    EXPECT_EQ(q[1].State, 1);
    EXPECT_EQ(q[1].Value, 0);
    EXPECT_EQ(q[2].State, cleared ? 2 : 1);
  }
}

TEST(DungeonRun, DungeonKillsPayNothing) {
  CryptRun run(kCryptEasy, DungeonDifficulty::Easy);
  run.db->MapDungeons.Entities[0].BossSpawnTime = 1;
  run.Start();
  run.Seconds(1.2);
  run.tw.random().PushInt(0);  // a gold or drop roll would take it
  // The boss is spared, since its death would clear the run and bring the clear's own rewards into
  // the check.
  for (Enemy* e : run.Monsters(false)) e->OnDamage(1000000, {}, {});
  EXPECT_EQ(run.tw.random().pendingInts(), 1u);
  EXPECT_EQ(run.db->userData.Gold, 0);
  EXPECT_TRUE(run.dungeonTimer->activeSelf());  // ordinary kills do not clear
}

}  // namespace
