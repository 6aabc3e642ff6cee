/*
 * Drives the "Main" scene in a test world and checks arrival on a map, gates, the build and its
 * hooks, saves, random points and background files. The scene tests share one small text map,
 * registered as the background of the town, the fields and the dungeon, so expected positions can
 * be worked out by hand. Their usual path is to store a map id and an arrival type, load the
 * scene, listen to its hooks and step twice, which completes the build. The last two tests load no
 * scene: they run the background checker on the shipped tables and the parser on damaged text.
 */
#include "world/main_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/tile_background.h"
#include "engine/ui/ui.h"
#include "engine/ui_pointer.h"
#include "platform/locale/localized_string.h"
#include "support/game_fixture.h"
#include "ui/hud/ui_manager.h"
#include "world/actors/player.h"
#include "world/map/background.h"
#include "world/map/background_data.h"
#include "world/map/gate.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// The fixture pack feeds the scene tests; the shipped-files test further down reads from
// Assets::Root() instead.
const std::string kPack = std::string(QM_TEST_FIXTURES) + "/data/pack";

// A 12 x 10 map with a gate on every side.
constexpr const char* kFourGates = R"({
  "tileset": "Sprites/Tiles/Field",
  "legend": {".": "Ground", "=": "Path", "#": "Wall"},
  "rows": ["#####===####",
           "#####=######",
           "#....=.....#",
           "#..........#",
           "=..........=",
           "============",
           "=..........=",
           "#..........#",
           "#....=.....#",
           "#####===####"],
  "playerPos": {"x": 3, "y": 3},
  "boundary": {"x": 0, "y": 0, "w": 12, "h": 10},
  "enemyBoundary": {"x": 1, "y": 1, "w": 10, "h": 8},
  "tresurePos": [{"x": 2, "y": 2}, {"x": 9, "y": 7}],
  "gates": [
    {"direction": "West", "x": 1, "y": 5, "wall": {"x": 0, "y": 4, "w": 1, "h": 3}, "block": {"x": 1, "y": 4, "w": 1, "h": 3}},
    {"direction": "East", "x": 10, "y": 5, "wall": {"x": 11, "y": 4, "w": 1, "h": 3}, "block": {"x": 10, "y": 4, "w": 1, "h": 3}},
    {"direction": "North", "x": 6, "y": 1, "wall": {"x": 5, "y": 0, "w": 3, "h": 1}, "block": {"x": 5, "y": 1, "w": 3, "h": 1}},
    {"direction": "South", "x": 6, "y": 8, "wall": {"x": 5, "y": 9, "w": 3, "h": 1}, "block": {"x": 5, "y": 8, "w": 3, "h": 1}}]
})";
// World positions of the gates above, and the town marker.
constexpr Vec2 kWestGate{1.5f, 4.5f}, kEastGate{10.5f, 4.5f}, kNorthGate{6.5f, 8.5f}, kSouthGate{6.5f, 1.5f};
// File cells count from the top left while world y runs upward, so on this map of height 10 a cell
// centre is (x + 0.5, 10 - y - 0.5): playerPos (3, 3) becomes (3.5, 6.5) and the north gate at (6,
// 1) becomes (6.5, 8.5).
constexpr Vec2 kMarker{3.5f, 6.5f};

// Builds one Maps row. The last four arguments run west, east, north, south and hold the StringId
// of the map behind that gate; an empty string leaves the gate shut.
MapEntity Map(int id, const char* stringId, const char* area, const char* type, const char* background,
              const char* west, const char* east, const char* north, const char* south) {
  MapEntity m;
  m.Id = id;
  m.StringId = stringId;
  m.Area = area;
  m.Type = type;
  m.Background = background;
  m.GateWest = west;
  m.GateEast = east;
  m.GateNorth = north;
  m.GateSouth = south;
  return m;
}

// Scene "Main" over two field maps that lead to each other on every side, the
// town (whose background is "Town") and a dungeon.
struct Maps : testing_support::GameFixture {
  // The ids follow the row order starting at 1, which lets a test reach A's row as Entities[kA -
  // 1]. Keep ids and rows in step when adding a map.
  static constexpr int kTown = 1, kA = 2, kB = 3, kCrypt = 4;
  // The three vectors grow together, one entry per hook call, so the same index describes the same
  // call in each of them.
  std::vector<std::string> hooks;
  std::vector<int> hookMaps;
  std::vector<bool> hookActive;

  // Puts the hand-made map and table in place before any scene loads, because the build looks up
  // both the row and the background template.
  Maps() : GameFixture(kPack) {
    auto data = BackgroundData::Parse("Four", kFourGates);
    EXPECT_TRUE(data);
    // The templates are used long after this constructor has returned, so the lambdas share
    // ownership of the parsed data rather than refer to a local.
    auto shared = std::make_shared<BackgroundData>(*data);
    // Both names build the same layout, so differences between town and field come from the Maps
    // row and not from the geometry.
    for (const char* name : {"Town", "Four"})
      tw.world().RegisterTemplate(std::string(MainScene::kBackgroundFolder) + name,
                                  [shared](engine::Transform* p) { return BuildBackground(*shared, p); });
    // B has no north gate, which gives the tests one shut gate beside three open ones. The crypt
    // has no gates, and the town leads only east.
    db->Maps.Entities = {Map(kTown, "Town", "Town", "Town", "Town", "", "A", "", ""),
                         Map(kA, "A", "Meadow", "Field", "Four", "B", "B", "B", "B"),
                         Map(kB, "B", "Meadow", "Field", "Four", "A", "A", "", "A"),
                         Map(kCrypt, "CryptEasy", "AncientCrypt", "Dungeon", "Four", "", "", "", "")};
  }
  // Loads the scene on a map and runs its build to the end. The map id and arrival type go in
  // first because the build reads them; the listener is attached after the load, when the new
  // MainScene exists, but before the first step, so that no hook is missed.
  void Enter(int mapId, PlayerSpawnType arrival) {
    db->currentMap(mapId);
    gm->playerSpawnType = arrival;
    tw.LoadScene("Main");
    MainScene::instance()->buildHookCalled.Connect(MainScene::instance(), [this](MapBuildHook h, int map) {
      hooks.push_back(EnumNameString(h));
      hookMaps.push_back(map);
      hookActive.push_back(gm->isGameActive);
    });
    // Two steps carry the build through: after the first the game is still paused, and by the
    // second the hooks have all been called.
    tw.Step(2);
  }
  MainScene* scene() { return MainScene::instance(); }
  Vec2 Hero() { return scene()->playerObject->transform()->position(); }
  // Finds the gate facing a direction, whether it is open or shut, and skips empty slots. The
  // result belongs to the current scene, so ask again after travelling.
  Gate* GateOf(GateDirection d) {
    for (auto& g : scene()->background->gates)
      if (g && g->direction == d) return g.get();
    return nullptr;
  }
};

// Compares with a small tolerance because the positions are sums of floats; the label tells apart
// the cases of a loop.
void ExpectNear(Vec2 a, Vec2 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
}

TEST(MapArrival, BesideTheMatchingGateAtTheTownMarkerOrAtTheScenesPoint) {
  // A gate arrival is set inward from the gate so that the hero does not stand in it. West gives
  // (1.5 + 1.5, 4.5) = (3, 4.5), and north gives (6.5, 8.5 - 2) = (6.5, 6.5).
  struct Case {
    int map;
    PlayerSpawnType arrival;
    Vec2 expected;
  } cases[] = {
      {Maps::kA, PlayerSpawnType::WestGate, kWestGate + Vec2{1.5f, 0}},
      {Maps::kA, PlayerSpawnType::EastGate, kEastGate + Vec2{-1.5f, 0}},
      {Maps::kA, PlayerSpawnType::NorthGate, kNorthGate + Vec2{0, -2}},
      {Maps::kA, PlayerSpawnType::SouthGate, kSouthGate + Vec2{0, 1}},
      {Maps::kA, PlayerSpawnType::Default, MainScene::kScenePlayerPos},
      {Maps::kTown, PlayerSpawnType::EastGate, kMarker},                   // the town ignores gates
      {Maps::kB, PlayerSpawnType::NorthGate, MainScene::kScenePlayerPos},  // B's north gate is shut
  };
  for (const Case& c : cases) {
    // A fresh world for each case, so the arrival type or unlocked maps of one cannot affect the
    // next.
    Maps m;
    m.Enter(c.map, c.arrival);
    const std::string what = std::to_string(c.map) + " " + EnumNameString(c.arrival);
    ExpectNear(m.Hero(), c.expected, what);
    // The build uses up the arrival type. If it stayed set, a later plain load would put the hero
    // at a gate again.
    EXPECT_EQ(m.gm->playerSpawnType, PlayerSpawnType::Default) << what;
    EXPECT_EQ(m.scene()->inTown, c.map == Maps::kTown) << what;
    EXPECT_EQ(m.scene()->playerObject->tag(), "Player");
    ASSERT_TRUE(m.scene()->player) << what;
    ASSERT_EQ(m.scene()->playerParty.size(), 1u) << what;
    // The party holds LivingEntity references, so the hero is cast to that base before the two
    // addresses are compared.
    EXPECT_EQ(m.scene()->playerParty[0].get(), static_cast<LivingEntity*>(m.scene()->player.get())) << what;
    EXPECT_EQ(engine::Camera::main()->followTarget.get(), m.scene()->playerObject.get()) << what;
  }
}

TEST(MapGates, OpenGatesOpenTheirWallsAndShutOnesKeepThem) {
  Maps m;
  m.Enter(Maps::kB, PlayerSpawnType::Default);
  Background* bg = m.scene()->background.get();
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->gates.size(), 4u);
  for (GateDirection d : {GateDirection::West, GateDirection::East, GateDirection::North, GateDirection::South}) {
    // B's row names a map for every side but north, so north is the one expected to be shut.
    const bool open = d != GateDirection::North;
    // The wall and block arrays are indexed by the numeric value of GateDirection, so reordering
    // that enum would pair gates with the wrong walls.
    const int i = static_cast<int>(d);
    Gate* gate = m.GateOf(d);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->gameObject()->activeSelf(), open) << EnumName(d);
    // Wall and block are the reverse of the gate: they stand while it is shut and are switched off
    // when it opens, leaving the passage free.
    EXPECT_EQ(bg->gateWalls[i]->activeSelf(), !open) << EnumName(d);
    EXPECT_EQ(bg->gateBlocks[i]->activeSelf(), !open) << EnumName(d);
    // The label's key is the destination's StringId; B's three open gates all lead to A.
    if (open) EXPECT_EQ(gate->stageName->GetComponent<platform::l10n::LocalizedStringBinding>()->entryKey(), "A");
  }
  // The ground is one baked texture, not a sprite per cell.
  auto* ground = bg->transform()->Find("Tiles")->gameObject()->GetComponent<engine::TileBackground>();
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->chunks().size(), 1u);
  EXPECT_EQ(ground->columns(), 12);
  EXPECT_EQ(ground->rows(), 10);
  EXPECT_TRUE(ground->tile(0, 5, 9)) << "the top row's opening is a path tile";
  // The marker areas are shapes only: switched off, yet their geometry reads.
  EXPECT_FALSE(bg->enemyBoundary->enabled());
  EXPECT_FALSE(bg->boundary->enabled());
  // The scene keeps the enemy area as its boundary, not the larger outer one;
  // GetRandomPosWithBoundary is tested against it below.
  EXPECT_EQ(m.scene()->boundary.get(), static_cast<engine::Collider2D*>(bg->enemyBoundary.get()));
  EXPECT_NEAR(bg->enemyBoundary->bounds().min.x, 1, 1e-4);
  // The area starts at file row 1, so its top edge in the world is 10 - 1 = 9.
  EXPECT_NEAR(bg->enemyBoundary->bounds().max.y, 9, 1e-4);
}

TEST(MapGates, TheGatesButtonTravelsAndTheHeroArrivesAtTheOppositeGate) {
  Maps m;
  m.Enter(Maps::kA, PlayerSpawnType::Default);
  Gate* east = m.GateOf(GateDirection::East);
  ASSERT_NE(east, nullptr);
  ASSERT_TRUE(east->gateButton);
  // The first trip goes through a real pointer click to cover the button itself; the way back
  // calls ClickGate directly.
  ui_test::Pointer ptr(m.tw);
  m.tw.Step();  // the button follows the gate on screen
  // On this small map the north gate's button overlaps the east one's left end.
  engine::Rect r = engine::RectOf(east->gateButton.get())->canvasRect();
  // Clicks 4 units inside the right end at half height, where the north gate's button does not
  // cover this one.
  ptr.Click({r.x + r.width - 4, r.y + r.height / 2});
  // Travel needs more steps than a plain build, since the requested scene load has to run first.
  m.tw.Step(3);
  EXPECT_EQ(m.db->currentMap(), Maps::kB);
  ExpectNear(m.Hero(), kWestGate + Vec2{1.5f, 0}, "through A's east gate to B's west gate");
  // Looks the gate up again, because the earlier pointers belong to the scene that travel
  // replaced.
  m.GateOf(GateDirection::West)->ClickGate();
  m.tw.Step(3);
  EXPECT_EQ(m.db->currentMap(), Maps::kA);
  ExpectNear(m.Hero(), kEastGate + Vec2{-1.5f, 0}, "and back");

  // A gate whose map is gone does not travel.
  m.db->Maps.Entities[Maps::kA - 1].GateSouth = "Nowhere";
  // GetTargetMap turns the gate's StringId into a map id. A name without a row yields -1 and a log
  // entry, so the caller has to check for it.
  EXPECT_EQ(m.GateOf(GateDirection::South)->GetTargetMap(Maps::kA), -1);
  EXPECT_TRUE(m.tw.LoggedContaining("no map \"Nowhere\""));
}

TEST(MapGates, StandingInAGateOffersTheActionButtonAndLeavingItTakesItAway) {
  Maps m;
  m.Enter(Maps::kA, PlayerSpawnType::Default);
  Gate* west = m.GateOf(GateDirection::West);
  GameObject* hero = m.scene()->playerObject.get();
  // Moves the body straight into the gate and lets the following steps deliver the contact, so the
  // trigger path is exercised rather than a direct call.
  hero->GetComponent<engine::Rigidbody2D>()->SetPosition(kWestGate);
  m.tw.Step(3);
  UIManager* ui = UIManager::instance();
  EXPECT_TRUE(ui->actionButton->activeSelf());
  EXPECT_EQ(m.scene()->actionButtonType, ActionButtonType::Gate);
  // The button type and the nearby gate have to change together, since the type says what a press
  // does and the gate says where it leads.
  EXPECT_EQ(m.scene()->nearbyGate.get(), west);
  EXPECT_TRUE(west->teleportImage->activeSelf());
  ASSERT_TRUE(ui->actionButtonIcon->sprite);
  EXPECT_EQ(ui->actionButtonIcon->sprite->name, "Gate");

  // A spot near the middle of the map, clear of the four gates.
  hero->GetComponent<engine::Rigidbody2D>()->SetPosition({6, 5});
  m.tw.Step(3);
  EXPECT_FALSE(ui->actionButton->activeSelf());
  EXPECT_EQ(m.scene()->actionButtonType, ActionButtonType::None);
  EXPECT_EQ(m.scene()->nearbyGate.get(), nullptr);
  EXPECT_FALSE(west->teleportImage->activeSelf());
}

TEST(MapBuild, CallsTheOtherSubsystemsInOrderWithOneMapIdAndPlayPausedUntilItResumes) {
  // Only a field gets InitialSpawn and only the dungeon gets DungeonPlayRoutine, which comes last.
  // The other seven are common to all three kinds in the same order.
  const std::vector<std::string> field = {"PlayerSetup", "InitialSpawn",    "InitQuest",       "TownBuff",
                                          "HeavyBuff",   "WeaponBreakBuff", "MapStartTrigger", "CheckMoveMapQuest"};
  const std::vector<std::string> crypt = {"PlayerSetup",       "InitQuest",         "TownBuff",
                                          "HeavyBuff",         "WeaponBreakBuff",   "MapStartTrigger",
                                          "CheckMoveMapQuest", "DungeonPlayRoutine"};
  const std::vector<std::string> town = {"PlayerSetup",     "InitQuest",       "TownBuff",         "HeavyBuff",
                                         "WeaponBreakBuff", "MapStartTrigger", "CheckMoveMapQuest"};
  struct Case {
    int map;
    // Held by reference, so the lists above have to outlive the table.
    const std::vector<std::string>& hooks;
  } cases[] = {{Maps::kA, field}, {Maps::kCrypt, crypt}, {Maps::kTown, town}};
  for (const Case& c : cases) {
    Maps m;
    m.Enter(c.map, PlayerSpawnType::Default);
    EXPECT_EQ(m.hooks, c.hooks) << c.map;
    for (size_t i = 0; i < m.hooks.size(); ++i) {
      // Play resumes just before MapStartTrigger. The hooks ahead of it see the game paused, so
      // what they set up is not acted on halfway through.
      const bool resumed =
          m.hooks[i] == "MapStartTrigger" || m.hooks[i] == "CheckMoveMapQuest" || m.hooks[i] == "DungeonPlayRoutine";
      EXPECT_EQ(m.hookActive[i], resumed) << m.hooks[i];
      EXPECT_EQ(m.hookMaps[i], c.map) << m.hooks[i];
    }
    EXPECT_TRUE(m.gm->isGameActive);
  }

  // A map-start trigger that moves the hero elsewhere rewrites the stored map
  // mid-build; the rest of this build keeps the map it began with.
  Maps m;
  // Does the work of Enter by hand, because this case needs its own listener and has to look at
  // the state between the two steps.
  m.db->currentMap(Maps::kA);
  m.tw.LoadScene("Main");
  MainScene* scene = MainScene::instance();
  std::vector<int> maps;
  scene->buildHookCalled.Connect(scene, [&](MapBuildHook h, int map) {
    maps.push_back(map);
    // On a field MapStartTrigger is the seventh of eight hooks, so CheckMoveMapQuest after it
    // shows whether the build reads the stored map again or keeps its own id.
    if (h == MapBuildHook::MapStartTrigger) scene->ChangeCurrentMap(Maps::kB, true);
  });
  m.tw.Step();
  EXPECT_FALSE(m.gm->isGameActive) << "paused from the first step";
  m.tw.Step();
  EXPECT_EQ(maps, std::vector<int>(8, Maps::kA));
  EXPECT_EQ(m.db->currentMap(), Maps::kB);
  // Gives the load requested from inside the hook time to run and start the next build.
  m.tw.Step(2);
  EXPECT_EQ(MainScene::instance()->buildMapId(), Maps::kB) << "the next build reads the new map";
}

TEST(MapSaves, UnlockingWritesOnceAMoveFlushesAndAnUnknownMapLeadsToTown) {
  Maps m;
  m.Enter(Maps::kA, PlayerSpawnType::Default);
  EXPECT_EQ(m.MainSaves(), 1) << "reaching a new map unlocks it";
  ASSERT_EQ(m.db->userData.mapData.size(), 1u);
  EXPECT_EQ(m.db->userData.mapData[0].Id, Maps::kA);
  m.scene()->MapUnlock(Maps::kA);
  EXPECT_EQ(m.MainSaves(), 1) << "a known map writes nothing";

  // Without move only the setting changes; with move a deferred change is written first.
  m.db->userData.Gold = 40;
  // Leaves a change waiting to be written, so the next counts show which call writes it.
  m.db->RequestSaveUserData();
  m.scene()->ChangeCurrentMap(Maps::kB, false);
  EXPECT_EQ(m.db->currentMap(), Maps::kB);
  EXPECT_EQ(m.MainSaves(), 1);
  EXPECT_FALSE(m.tw.world().sceneLoadPending());
  // The stored map is already B here, yet the call still travels: move alone decides, not whether
  // the id changes. The waiting gold is written before the load, taking the count from 1 to 2.
  m.scene()->ChangeCurrentMap(Maps::kB, true);
  EXPECT_EQ(m.MainSaves(), 2);
  EXPECT_TRUE(m.tw.world().sceneLoadPending());
  m.tw.Step(3);
  EXPECT_EQ(m.MainSaves(), 3) << "and B is unlocked on arrival";

  m.scene()->GoHome();
  m.tw.Step(3);
  EXPECT_EQ(m.db->currentMap(), Maps::kTown);
  EXPECT_TRUE(m.scene()->inTown);

  // A stored map the tables do not hold (a content update removed it).
  m.db->currentMap(77);
  // Empties the log so that the message found below comes from this load.
  m.tw.ClearLogs();
  m.tw.LoadScene("Main");
  m.tw.Step(2);
  EXPECT_EQ(m.db->currentMap(), Maps::kTown);
  EXPECT_EQ(m.scene()->buildMapId(), Maps::kTown);
  EXPECT_TRUE(m.tw.LoggedContaining("The stored map 77 has no Maps row"));
}

TEST(MapRandomPoint, MirrorsEachAxisBackInsideAndNeverLosesItsDirection) {
  Maps m;
  m.Enter(Maps::kA, PlayerSpawnType::Default);  // enemy boundary x 1..11, y 1..9
  // The point is the centre plus the unit direction times the range; on an axis where it leaves
  // the boundary, the offset is subtracted instead. For example, 10.5 + 2 = 12.5 is past 11, so x
  // becomes 10.5 - 2 = 8.5.
  struct Case {
    Vec2 draw;
    Vec3 centre;
    float range;
    Vec3 expected;
  } cases[] = {
      {{0.6f, 0.8f}, {5, 5, 2}, 1, {5.6f, 5.8f, 2}},
      {{1, 0}, {10.5f, 5, 0}, 2, {8.5f, 5, 0}},               // right edge: mirrored on x only
      {{0.6f, -0.8f}, {10.5f, 1.5f, 0}, 1, {9.9f, 2.3f, 0}},  // both axes mirrored
      {{0, 0}, {5, 5, 0}, 2, {7, 5, 0}},                      // the centre of the circle points east
      {{0.3f, 0.4f}, {5, 5, 0}, 1, {5.6f, 5.8f, 0}},          // normalised
  };
  for (const Case& c : cases) {
    // The draw takes x before y, so the scripted values have to be queued in that order.
    m.tw.random().PushFloat(c.draw.x);
    m.tw.random().PushFloat(c.draw.y);
    // insideUnitCircle draws until a point lies inside; scripted points already do.
    Vec3 p = m.scene()->GetRandomPosWithBoundary(c.centre, c.range);
    EXPECT_NEAR(p.x, c.expected.x, 1e-4);
    EXPECT_NEAR(p.y, c.expected.y, 1e-4);
    // Compared exactly, because z is carried over from the centre and takes no part in the
    // arithmetic.
    EXPECT_EQ(p.z, c.expected.z);
    // Drops scripted values left over, which would otherwise shift the draws of the next case.
    m.tw.random().Clear();
  }
}

TEST(MapBackgrounds, TheShippedFilesHoldEveryGateAndArrivalTheMapsNeed) {
  MasterTables tables;
  ASSERT_TRUE(LoadMasterTables(engine::Assets::Root() + "/tables", tables).empty());
  // Comparing with an empty list, rather than testing for emptiness, makes a failure print every
  // problem found.
  EXPECT_EQ(CheckBackgrounds(tables, BackgroundFolder(), MainScene::kScenePlayerPos), std::vector<std::string>{});

  // The same check on faulty tables.
  tables.Maps.Entities[0].GateNorth = "Meadow1";                                   // the town has no north gate
  tables.Maps.Entities[1].Background = "Nowhere";                                  // no such file
  auto problems = CheckBackgrounds(tables, BackgroundFolder(), Vec2{0.5f, 0.5f});  // outside every map's area
  // Searches for part of a message in any entry, so the order of the problems and further ones do
  // not matter.
  auto has = [&](const std::string& part) {
    for (auto& p : problems)
      if (p.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("Maps row 0 (Town) column GateNorth: background Town has no North gate"));
  EXPECT_TRUE(has("Background Nowhere: missing file"));
  EXPECT_TRUE(has("Maps row 2 (Meadow2): the arrival point lies outside the enemy boundary of Field"));
  EXPECT_FALSE(has("Maps row 0 (Town): the arrival point")) << "the town uses its marker";
}

TEST(MapBackgrounds, ABrokenFileIsRefusedWithItsReason) {
  // Each edit does a single piece of damage. Renaming the first "West" to "East", for instance,
  // makes the real East entry the second of its kind, and the first "w": 12 is the one in
  // boundary.
  struct Case {
    const char* edit;  // replaces the first match of `from`
    const char* from;
    const char* reason;
  } cases[] = {
      {R"("tresurePos": 5)", R"("tresurePos": [{"x": 2, "y": 2}, {"x": 9, "y": 7}])", "tresurePos: expected a list"},
      {R"("direction": "Up")", R"("direction": "West")", "direction must be West, East, North or South"},
      {R"("direction": "East")", R"("direction": "West")", "a second East gate"},
      {R"("boundaryX")", R"("boundary")", "boundary: missing"},
      {R"("w": 0)", R"("w": 12)", "boundary: expected"},
      {R"("playerPos": {"x": "3")", R"("playerPos": {"x": 3)", "playerPos: expected"},
      {R"("tilesetX")", R"("tileset")", "tileset"},
      {R"("playerPos": {"x": 30)", R"("playerPos": {"x": 3)", "playerPos: outside the map"},
      {R"("wall": {"x": 0, "y": 4, "w": 1e30)", R"("wall": {"x": 0, "y": 4, "w": 1)",
       "gates entry 0 wall: outside the map"},
      {R"("tresurePos": [{"x": -1)", R"("tresurePos": [{"x": 2)", "tresurePos entry 0: outside the map"},
  };
  for (const Case& c : cases) {
    // Starts from the intact text each time, so the reported reason can only come from this case's
    // edit.
    std::string text = kFourGates;
    auto at = text.find(c.from);
    // Stops if the map text has changed and the edit no longer applies; replacing at npos would
    // throw.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.edit);
    std::string error;
    EXPECT_FALSE(BackgroundData::Parse("Broken", text, &error)) << c.edit;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.edit << " -> " << error;
  }
}

}  // namespace
