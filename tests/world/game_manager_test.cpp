/*
 * These tests drive GameManager through a real data manager and check what it leaves behind: the
 * user data in memory, the warnings logged and the save file on disk. Most tests build a Game,
 * which sets up the folders, replaces the loaded tables with small known ones and forgets
 * everything written or logged so far, so counts start at zero. Random results are scripted by
 * queueing integers that the manager then takes in order. The clock, network and sprite tests also
 * swap process-wide sources, which must be put back at the end or they would leak into later
 * tests. The lifecycle test uses a bare world instead, because a Game already contains a manager.
 */
#include "world/game_manager.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/database_manager.h"
#include "data/record_json.h"
#include "engine/assets.h"
#include "engine/world.h"
#include "platform/data_folder.h"
#include "platform/faulty_files.h"
#include "platform/reachability.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"
#include "support/harness.h"

namespace {

using platform::FaultyFiles;

const std::string kPack = std::string(QM_TEST_FIXTURES) + "/data/pack";
constexpr int kShapeCount = 3, kFriendCount = 2;  // different, so a swapped constant shows

// Fills only the fields that tell books apart here and derives the string id from the number, so
// 101 becomes "Book101".
ItemEntity Book(int id, const char* tier, const char* type) {
  ItemEntity row;
  row.Id = id;
  row.StringId = "Book" + std::to_string(id);
  row.Tier = tier;
  row.Type = type;
  return row;
}

// Works for any row type with Id, StringId and Tier; the other fields keep their defaults.
template <class Row>
Row Named(int id, const char* stringId, const char* tier) {
  Row row;
  row.Id = id;
  row.StringId = stringId;
  row.Tier = tier;
  return row;
}
// Pointers to the two instantiations, so that the tables in Game read as plain lists of rows.
constexpr auto Shape = Named<ShapeChangeEntity>;
constexpr auto Companion = Named<FriendEntity>;

// A started data manager over a fresh data folder, every file step recorded,
// and a game manager beside it.
struct Game {
  // The order of these members matters. They are built from top to bottom, so files exists before
  // useFiles takes it, and destroyed in reverse, so the world goes down while the file layer and
  // the folder are still there.
  platform::TempFolder dir;
  std::shared_ptr<FaultyFiles> files = std::make_shared<FaultyFiles>();
  platform::ScopedFiles useFiles{files};
  testing_support::TestWorld tw;
  // The world owns both components; these pointers are good only as long as tw lives.
  DatabaseManager* db = nullptr;
  GameManager* gm = nullptr;

  // The folders are set before the data manager is created, and the step lets it start. The test
  // rows are assigned only after that step, so they replace what was loaded from the pack instead
  // of being replaced by it.
  Game() {
    platform::DataFolder::SetCurrent(dir.str());
    platform::Settings::Open(dir.str());
    DatabaseManager::tablesFolder = kPack;
    db = tw.world().CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
    gm = tw.world().CreateGameObject("GameManager")->AddComponent<GameManager>();
    tw.Step();
    db->userData = UserData(0, 0, 1, 0, "");
    // FusionShapeCount must stay the first entry: the fusion test changes it through index 0.
    db->GameConstants.Entities = {{"FusionShapeCount", kShapeCount}, {"FusionFriendCount", kFriendCount}};
    // Two Normal shapes let a draw choose between ids 1 and 4, and no shape is Epic, which gives
    // the random id test an empty tier.
    db->ShapeChanges.Entities = {Shape(1, "Bear", "Normal"), Shape(2, "Golem", "Rare"), Shape(3, "Dragon", "Legendary"),
                                 Shape(4, "Boar", "Normal")};
    db->Friends.Entities = {Companion(7, "Wolf", "Normal"), Companion(8, "Owl", "Legendary")};
    // The gaps and mixtures are deliberate inputs for the fusion cases. No book is Rare, so a
    // failed fusion of the Rare shape finds nothing. The Uncommon tier holds books of three types,
    // with the shape book 103 first, so a companion fusion that ignored the type would return 103
    // instead of 105.
    db->Items.Entities = {Book(101, "Normal", "ShapeChangeBook"),    Book(102, "Normal", "ShapeChangeBook"),
                          Book(103, "Uncommon", "ShapeChangeBook"),  Book(104, "Legendary", "ShapeChangeBook"),
                          Book(105, "Uncommon", "FriendBook"),       Book(106, "Normal", "FriendBook"),
                          Book(107, "Uncommon", "MagicBook")};
    files->Clear();
    tw.ClearLogs();
  }
  // The tables folder is static and outlives this object, so it is cleared for the next test.
  ~Game() { DatabaseManager::tablesFolder.clear(); }

  // Main-save writes since set-up.
  int Saves() const {
    int n = 0;
    // The step texts must match exactly. A save's bytes go out through one of these two steps, and
    // other recorded steps are not counted.
    for (const auto& step : files->steps())
      if (step == "Write UserData.txt.tmp" || step == "Overwrite UserData.txt.next") ++n;
    return n;
  }
  // Reads the file back through SecureSave, so a test sees what reached the disk and not what is
  // in memory. If nothing can be loaded, the result is a default record.
  UserData Saved() {
    std::optional<std::string> payload;
    bool migrated = false;
    UserData record;
    if (SecureSave::Read(dir / "UserData.txt", payload, migrated) == SecureSave::LoadResult::Loaded)
      FromJson(*payload, record);
    return record;
  }
  // Keeps the order and the full texts, so comparing the whole list also catches a warning too
  // many.
  std::vector<std::string> Warnings() const {
    std::vector<std::string> out;
    for (const auto& line : tw.logs())
      if (line.level == engine::LogLevel::Warning) out.push_back(line.text);
    return out;
  }
};

// ---- purse ----

TEST(GameManagerPurse, GuardsClampsAndSaves) {
  enum class Op { AddGold, AddGem, SubtractGold, SubtractGem };
  struct Case {
    const char* name;
    Op op;
    int start, value, expected;
    std::vector<std::string> warnings;
  };
  // An addition of 647 lands exactly on INT_MAX and 648 is the first that does not fit, which
  // tests both sides of the limit.
  const int nearTop = INT_MAX - 647;
  // An addition that is negative or too large is refused with a warning, while a subtraction
  // larger than the purse is accepted and stops at zero: 30 minus 50 gives 0. In the last case
  // INT_MAX minus INT_MIN would not fit an int, so the purse has to stay at INT_MAX, without a
  // warning but with a save.
  const std::vector<Case> cases = {
      {"negative gold", Op::AddGold, 100, -1, 100, {"Attempted to add a negative gold value."}},
      {"gold to exactly the top", Op::AddGold, nearTop, 647, INT_MAX, {}},
      {"gold one past the top", Op::AddGold, nearTop, 648, nearTop, {"Gold overflow prevented. Cannot add value: 648"}},
      {"zero gold still saves", Op::AddGold, 5, 0, 5, {}},
      {"negative gem", Op::AddGem, 100, -1, 100, {"Attempted to add a negative gem value."}},
      {"gem to exactly the top", Op::AddGem, nearTop, 647, INT_MAX, {}},
      {"gem one past the top", Op::AddGem, nearTop, 648, nearTop, {"Gem overflow prevented. Cannot add value: 648"}},
      {"gold taken below zero", Op::SubtractGold, 30, 50, 0, {}},
      {"gold taken", Op::SubtractGold, 30, 12, 18, {}},
      {"gems taken below zero", Op::SubtractGem, 3, 5, 0, {}},
      {"negative cost cannot wrap", Op::SubtractGem, INT_MAX, INT_MIN, INT_MAX, {}},
  };
  for (const Case& c : cases) {
    // A new Game for each case keeps purse, log and write count from carrying over.
    Game g;
    const bool gold = c.op == Op::AddGold || c.op == Op::SubtractGold;
    (gold ? g.db->userData.Gold : g.db->userData.Gem) = c.start;
    switch (c.op) {
      case Op::AddGold: g.gm->AddGold(c.value); break;
      case Op::AddGem: g.gm->AddGem(c.value); break;
      case Op::SubtractGold: g.gm->SubtractGold(c.value); break;
      case Op::SubtractGem: g.gm->SubtractGem(c.value); break;
    }
    const bool refused = !c.warnings.empty();
    EXPECT_EQ(gold ? g.db->userData.Gold : g.db->userData.Gem, c.expected) << c.name;
    EXPECT_EQ(g.Warnings(), c.warnings) << c.name;
    EXPECT_EQ(g.Saves(), refused ? 0 : 1) << c.name;
    // The starting amount was set in memory only and a refused call writes nothing, so the file
    // can be compared only after an accepted call.
    if (!refused) EXPECT_EQ(gold ? g.Saved().Gold : g.Saved().Gem, c.expected) << c.name;
  }
}

// A failed write stops the step: the purse keeps the amount and the next
// write that succeeds carries it to the file.
TEST(GameManagerPurse, AFailedWriteKeepsTheAmountForTheNextSave) {
  for (bool gold : {true, false}) {
    Game g;
    // Only the first write of the temporary file fails; the one caused by the second addition goes
    // through.
    g.files->FailOp(FaultyFiles::Op::Write, "UserData.txt.tmp", 1);
    if (gold) g.gm->AddGold(40);
    else g.gm->AddGem(40);
    EXPECT_EQ(gold ? g.db->userData.Gold : g.db->userData.Gem, 40) << gold;
    EXPECT_EQ(gold ? g.Saved().Gold : g.Saved().Gem, 0) << gold;
    EXPECT_TRUE(g.tw.LoggedContaining("Main save not written")) << gold;

    if (gold) g.gm->AddGold(2);
    else g.gm->AddGem(2);
    // The file goes from 0 straight to 42: the 40 that was never written arrives together with the
    // 2.
    EXPECT_EQ(gold ? g.Saved().Gold : g.Saved().Gem, 42) << gold;
  }
}

// ---- collections ----

TEST(GameManagerCollections, FurtherCopiesCountUpOneRecord) {
  Game g;
  // Another companion, already owned, whose values must come through unchanged.
  g.db->userData.friendData.push_back(FriendData(3, 4, 2));
  g.gm->GetFriend(7);
  g.gm->GetFriend(7);
  g.gm->GetShapeChange(4);
  g.gm->GetShapeChange(4);
  g.gm->GetShapeChange(4);
  // One save per call: two for the companion and three for the shape.
  EXPECT_EQ(g.Saves(), 5);
  const UserData saved = g.Saved();
  // The same check runs on memory and on the file. The cast is needed because a braced list in a
  // range-for must have elements of one type, and &saved is a pointer to const.
  for (const UserData* user : {static_cast<const UserData*>(&g.db->userData), &saved}) {
    // Number counts the further copies and not the first: two calls for companion 7 leave 1, three
    // calls for shape 4 leave 2. Comparing JSON covers every serialized field, such as the -1 a
    // new companion gets for CustomizeMagic.
    EXPECT_EQ(ToJson(Serialization<FriendData>(user->friendData)),
              "{\"target\":[{\"friendInventoryData\":[],\"Id\":3,\"Number\":4,\"CustomizeMagic\":2},"
              "{\"friendInventoryData\":[],\"Id\":7,\"Number\":1,\"CustomizeMagic\":-1}]}");
    EXPECT_EQ(ToJson(Serialization<ShapeChangeData>(user->shapeChangeData)), "{\"target\":[{\"Id\":4,\"Number\":2}]}");
  }
}

// The first draw decides between success and failure: in these cases 9 and below succeeds, 10 and
// above fails. The second picks among the books of the resulting tier and matching type. For shape
// 1, draws 9 and 0 lead from Normal to Uncommon and give book 103, while 99 and 1 stay at Normal
// and give the second book, 102.
TEST(GameManagerCollections, FusionSpendsTheCountForABookOfTheDrawnTier) {
  enum class Kind { Shape, Friend };
  struct Case {
    const char* name;
    Kind kind;
    int id;
    int owned;  // Number before; -1: not owned
    std::vector<int> draws;
    int expected;
    int numberAfter;
    // Tells how far the call got: 0 means refused before any draw, 1 means the outcome was drawn
    // but no book existed for it, 2 means a book was picked.
    int drawsUsed;
    int countConstant = -1;  // replaces the shape count when set
  };
  // The copies are spent only when a book is found. A success with the Legendary shape has no
  // higher tier and a failure with the Rare shape has no book, so both return -1 and leave the
  // count at 3. A configured cost of 0 is refused as well, even though owning 0 copies would cover
  // it.
  const std::vector<Case> cases = {
      {"one copy short", Kind::Shape, 1, kShapeCount - 1, {0, 0}, -1, kShapeCount - 1, 0},
      {"not owned", Kind::Shape, 1, -1, {0, 0}, -1, -1, 0},
      {"failure keeps the tier", Kind::Shape, 1, kShapeCount, {10, 0}, 101, 0, 2},
      {"failure picks among the books", Kind::Shape, 1, kShapeCount, {99, 1}, 102, 0, 2},
      {"success moves up a tier", Kind::Shape, 1, kShapeCount + 2, {9, 0}, 103, 2, 2},
      {"success at the first draw", Kind::Shape, 4, kShapeCount, {0, 0}, 103, 0, 2},
      {"top tier success has no book", Kind::Shape, 3, kShapeCount, {5, 0}, -1, kShapeCount, 1},
      {"top tier failure", Kind::Shape, 3, kShapeCount, {50, 0}, 104, 0, 2},
      {"tier without a book", Kind::Shape, 2, kShapeCount, {50, 0}, -1, kShapeCount, 1},
      {"no cost configured", Kind::Shape, 1, 0, {50, 0}, -1, 0, 0, 0},
      {"companion one short", Kind::Friend, 7, kFriendCount - 1, {0, 0}, -1, kFriendCount - 1, 0},
      {"companion success", Kind::Friend, 7, kFriendCount, {3, 0}, 105, 0, 2},
      {"companion failure", Kind::Friend, 7, kFriendCount, {40, 0}, 106, 0, 2},
  };
  for (const Case& c : cases) {
    Game g;
    // Zero is a real value to test, so -1 stands for leaving the constant alone.
    if (c.countConstant >= 0) g.db->GameConstants.Entities[0].Value = c.countConstant;
    auto& shapes = g.db->userData.shapeChangeData;
    auto& friends = g.db->userData.friendData;
    if (c.owned >= 0) {
      if (c.kind == Kind::Shape) shapes.push_back(ShapeChangeData{c.id, c.owned});
      else friends.push_back(FriendData(c.id, c.owned, -1));
    }
    for (int d : c.draws) g.tw.random().PushInt(d);

    const int book = c.kind == Kind::Shape ? g.gm->FusionShape(c.id) : g.gm->FusionFriend(c.id);

    EXPECT_EQ(book, c.expected) << c.name;
    // Draws left in the queue were never asked for: two queued and one left means one used.
    EXPECT_EQ(static_cast<int>(c.draws.size() - g.tw.random().pendingInts()), c.drawsUsed) << c.name;
    if (c.owned >= 0) {
      // Index 0 is the record added above, since a new Game owns no shapes or companions.
      const int number = c.kind == Kind::Shape ? shapes[0].Number : friends[0].Number;
      EXPECT_EQ(number, c.numberAfter) << c.name;
    }
    // Without a book nothing may reach the file or the bag; the unchanged count was checked just
    // above.
    if (c.expected < 0) {
      EXPECT_EQ(g.Saves(), 0) << c.name;
      EXPECT_TRUE(g.db->userData.inventoryData.empty()) << c.name;
      continue;
    }
    // One write holds both the book and the spent copies.
    EXPECT_EQ(g.Saves(), 1) << c.name;
    const UserData saved = g.Saved();
    // The bag started empty, so it must now hold this one book and nothing else.
    EXPECT_EQ(ToJson(Serialization<ItemData>(saved.inventoryData)),
              ToJson(Serialization<ItemData>({ItemData{c.expected, 1, 0, -1, 0, -1, 0}})))
        << c.name;
    EXPECT_EQ(c.kind == Kind::Shape ? saved.shapeChangeData[0].Number : saved.friendData[0].Number, c.numberAfter)
        << c.name;
  }
}

// The draw is an index into the rows of the tier, not an id: the Normal shapes are 1 and 4, so a
// draw of 1 returns 4.
TEST(GameManagerCollections, RandomIdsDrawAmongTheTiersRows) {
  struct Case {
    bool shape;
    Tier tier;
    int draw;
    int expected;
  };
  for (const Case& c : {Case{true, Tier::Normal, 1, 4}, Case{true, Tier::Normal, 0, 1}, Case{true, Tier::Epic, 0, -1},
                        Case{false, Tier::Legendary, 0, 8}, Case{false, Tier::Rare, 0, -1}}) {
    Game g;
    g.tw.random().PushInt(c.draw);
    const int id = c.shape ? g.gm->GetRandomShapeChangeId(c.tier) : g.gm->GetRandomFriendId(c.tier);
    EXPECT_EQ(id, c.expected) << EnumName(c.tier);
    // A tier without rows draws nothing and says so.
    EXPECT_EQ(g.tw.random().pendingInts(), c.expected < 0 ? 1u : 0u) << EnumName(c.tier);
    EXPECT_EQ(g.Warnings().size(), c.expected < 0 ? 1u : 0u) << EnumName(c.tier);
  }
}

// ---- sprites ----

TEST(GameManagerSprites, LoadByNameAndNullWhenMissing) {
  Game g;
  platform::TempFolder assets;
  // Writes a real 2 by 2 image under the given resource name. It has to return void because
  // ASSERT_EQ leaves by a plain return, and that return ends only this lambda, not the test.
  auto png = [&](const std::string& resource) {
    const auto path = std::filesystem::path(assets / resource).concat(".png");
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
  };
  png("Sprites/Icons/Currency/Gold");
  png("Sprites/ShapeChange/Bear");
  png("Sprites/Friend/Wolf");
  std::filesystem::create_directories(assets / "Sprites/Friend");
  {
    // Owl has a file that exists but cannot be decoded, a different path from Boar, which has no
    // file.
    std::FILE* f = std::fopen((assets / "Sprites/Friend/Owl.png").c_str(), "w");
    std::fputs("not an image", f);
    std::fclose(f);
  }
  engine::Assets::SetRoot(assets.str());
  // The cache is shared and must be emptied whenever the root changes, here and at the end, or
  // results found under one root could answer for the other.
  engine::Sprites::ClearCache();

  // Turns a null sprite into text, so that a missing one can be compared and printed like a name.
  auto name = [](const engine::SpritePtr& s) { return s ? s->name : std::string("<none>"); };
  EXPECT_EQ(name(g.gm->GetCurrencyIcon(CurrencyType::Gold)), "Gold");
  EXPECT_EQ(name(g.gm->GetCurrencyIcon(CurrencyType::Gem)), "<none>");
  EXPECT_EQ(name(g.gm->GetShapeImage(1)), "Bear");
  EXPECT_EQ(name(g.gm->GetShapeImage(4)), "<none>");   // row without a sprite
  EXPECT_EQ(name(g.gm->GetShapeImage(99)), "<none>");  // no row
  EXPECT_EQ(name(g.gm->GetFriendImage(7)), "Wolf");
  EXPECT_EQ(name(g.gm->GetFriendImage(8)), "<none>");  // a file that is no image

  engine::Assets::SetRoot("");
  engine::Sprites::ClearCache();
}

// ---- clock ----

TEST(GameManagerClock, WholeSecondsTowardZeroHeldToTheIntRange) {
  const DateTime now = DateTime::FromUnixSeconds(1'780'315'200);  // a June noon: no clock change near it
  // The clock is frozen before Game is built, and it stands still for all cases, so the expected
  // seconds are exact.
  DateTime::SetUtcNowSource([now] { return now.ticks; });
  Game g;
  // Fractions are written as a multiplication followed by a division, which keeps them in whole
  // ticks: -909 * s / 10 is 90.9 seconds back.
  const std::int64_t s = DateTime::kTicksPerSecond;
  auto at = [&](std::int64_t ticksFromNow) { return now.AddTicks(ticksFromNow); };
  struct Case {
    const char* name;
    DateTime last;
    int expected;
  };
  // Past times give positive seconds and future ones negative. Fractions are cut toward zero, so
  // 0.5 s ahead is 0 and not -1. Results beyond an int are held at its ends: INT_MAX + 1 seconds
  // ago still gives INT_MAX. The last two rows hold tick values so extreme that a plain 64-bit
  // subtraction from now could overflow.
  const std::vector<Case> cases = {
      {"90.9 s ago", at(-909 * s / 10), 90},
      {"0.9 s ago", at(-9 * s / 10), 0},
      {"0.5 s ahead", at(5 * s / 10), 0},
      {"2 s ahead", at(2 * s), -2},
      {"now", now, 0},
      {"local time 90.9 s ago", at(-909 * s / 10).ToLocalTime(), 90},
      {"int max seconds ago", at(-std::int64_t{INT_MAX} * s), INT_MAX},
      {"one more second ago", at(-(std::int64_t{INT_MAX} + 1) * s), INT_MAX},
      {"int min seconds ahead", at(std::int64_t{INT_MIN} * -s), INT_MIN},
      {"year one", DateTime{0, DateTimeKind::Utc}, INT_MAX},
      {"last tick of the calendar", DateTime{DateTime::kMaxTicks, DateTimeKind::Utc}, INT_MIN},
      {"ticks below the calendar", DateTime{INT64_MIN, DateTimeKind::Unspecified}, INT_MAX},
      {"ticks above the calendar", DateTime{INT64_MAX, DateTimeKind::Local}, INT_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(g.gm->TimeAfterSecond(c.last), c.expected) << c.name;
  // The source is static, so the frozen clock is removed for the tests that follow.
  DateTime::SetUtcNowSource(nullptr);
}

// ---- network ----

TEST(GameManagerNetwork, ReachableUnlessTheDeviceReportsNoNetwork) {
  using platform::NetworkInterface;
  using platform::NetworkReachability;
  // As the cases below use them, the four flags mean up, link present, loopback and has an
  // address.
  const NetworkInterface lo{"lo", true, true, true, true};
  const NetworkInterface wifi{"wlan0", true, true, false, true};
  // The flags equal those of wifi, so only the interface name can mark this one as a carrier
  // network.
  const NetworkInterface mobile{"rmnet0", true, true, false, true};
  struct Case {
    const char* name;
    std::optional<std::vector<NetworkInterface>> interfaces;
    const char* forceEnv;  // QM_FORCE_OFFLINE, nullptr: unset
    const char* forceFile;  // network.json in the data folder, nullptr: none
    NetworkReachability expected;
  };
  // An empty list means no network, but a list that cannot be obtained counts as reachable. The
  // environment variable goes before the file in both directions: "0" there cancels a file that
  // forces offline.
  const std::vector<Case> cases = {
      {"loopback only", std::vector{lo}, nullptr, nullptr, NetworkReachability::NotReachable},
      {"nothing at all", std::vector<NetworkInterface>{}, nullptr, nullptr, NetworkReachability::NotReachable},
      {"wifi", std::vector{lo, wifi}, nullptr, nullptr, NetworkReachability::ReachableViaLocalAreaNetwork},
      {"mobile data", std::vector{lo, mobile}, nullptr, nullptr, NetworkReachability::ReachableViaCarrierDataNetwork},
      {"wifi wins over mobile", std::vector{mobile, wifi}, nullptr, nullptr,
       NetworkReachability::ReachableViaLocalAreaNetwork},
      {"wifi down", std::vector{lo, NetworkInterface{"wlan0", false, false, false, true}}, nullptr, nullptr,
       NetworkReachability::NotReachable},
      {"cable out", std::vector{NetworkInterface{"eth0", true, false, false, true}}, nullptr, nullptr,
       NetworkReachability::NotReachable},
      {"no address yet", std::vector{NetworkInterface{"eth0", true, true, false, false}}, nullptr, nullptr,
       NetworkReachability::NotReachable},
      {"interfaces cannot be listed", std::nullopt, nullptr, nullptr, NetworkReachability::ReachableViaLocalAreaNetwork},
      {"forced offline", std::vector{wifi}, "1", nullptr, NetworkReachability::NotReachable},
      {"forced offline by file", std::vector{wifi}, nullptr, "{\"ForceOffline\": \"true\"}",
       NetworkReachability::NotReachable},
      {"environment overrides the file", std::vector{wifi}, "0", "{\"ForceOffline\": \"1\"}",
       NetworkReachability::ReachableViaLocalAreaNetwork},
  };
  for (const Case& c : cases) {
    // Each Game has its own data folder, so a network.json from one case cannot affect the next.
    Game g;
    // The variable may already be set in the environment the tests run in, so it is removed before
    // a case sets its own.
    unsetenv("QM_FORCE_OFFLINE");
    // The lister refers to c, so it must be removed before this turn of the loop ends.
    platform::SetInterfaceLister([&c] { return c.interfaces; });
    if (c.forceEnv) setenv("QM_FORCE_OFFLINE", c.forceEnv, 1);
    if (c.forceFile) ASSERT_TRUE(platform::Files::Current().Write(g.dir / "network.json", c.forceFile));
    EXPECT_EQ(platform::InternetReachability(), c.expected) << c.name;
    // The manager reduces the answer to yes or no: local and carrier networks both count as
    // connected.
    EXPECT_EQ(g.gm->CheckConnectNetwork(), c.expected != NetworkReachability::NotReachable) << c.name;
    unsetenv("QM_FORCE_OFFLINE");
    platform::SetInterfaceLister(nullptr);
  }
}

// ---- lifecycle ----

TEST(GameManagerLifecycle, TheCopyArrivingWithASceneRemovesItselfAndTheFirstKeepsItsFlags) {
  testing_support::TestWorld tw;
  EXPECT_EQ(GameManager::instance(), nullptr);  // found, never made
  EXPECT_TRUE(engine::FindObjectsOfType<GameManager>().empty());
  // Start and Main each bring a manager of their own, as scenes that can be opened directly would;
  // Empty brings none.
  auto withManager = [] { engine::World::Current().CreateGameObject("GameManager")->AddComponent<GameManager>(); };
  tw.world().RegisterScene("Start", withManager);
  tw.world().RegisterScene("Main", withManager);
  tw.world().RegisterScene("Empty", [] { engine::World::Current().CreateGameObject("Ground"); });

  tw.LoadScene("Start");
  // Held as a Ref so that the check after each load can tell whether the object still exists.
  engine::Ref<GameManager> first = GameManager::instance();
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->isGameActive);
  EXPECT_EQ(first->playerSpawnType, PlayerSpawnType::Default);
  EXPECT_EQ(first->dungeonDifficulty, DungeonDifficulty::Easy);
  // All three values differ from the defaults checked above, so a fresh copy taking over would
  // show at once.
  first->isGameActive = true;
  first->playerSpawnType = PlayerSpawnType::EastGate;
  first->dungeonDifficulty = DungeonDifficulty::Hard;

  // Main brings a second manager that has to go, Empty shows that the first survives a load with
  // no copy around, and the second Main repeats the clash after that.
  for (const char* scene : {"Main", "Empty", "Main"}) {
    tw.LoadScene(scene);
    ASSERT_TRUE(first) << scene;
    EXPECT_EQ(GameManager::instance(), first.get()) << scene;
    EXPECT_EQ(engine::FindObjectsOfType<GameManager>().size(), 1u) << scene;
    EXPECT_TRUE(first->isGameActive) << scene;
    EXPECT_EQ(first->playerSpawnType, PlayerSpawnType::EastGate) << scene;
    EXPECT_EQ(first->dungeonDifficulty, DungeonDifficulty::Hard) << scene;
  }
}

}  // namespace
