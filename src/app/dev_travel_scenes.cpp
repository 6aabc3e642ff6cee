/*
 * Sets up travel and mission scenes on top of the game's own start-up. DevTravelSetup serves the
 * still scenes: it loads the town, changes the save, opens a panel through UIManager and a frame
 * later makes a choice on it. DevTravelPlay is one long coroutine that takes a mission, travels,
 * hunts, returns, claims the reward and enters the crypt by pressing the same buttons a player
 * would. Both components outlive the start scene and wait for the built map before they touch it.
 * The helpers for unlocking, giving items and finding open panels are shared by the two.
 */
#include "app/dev_travel_scenes.h"

#include <functional>
#include <string>

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/world.h"
#include "items/item_manager.h"
#include "engine/routine.h"
#include "progression/dialog_ui.h"
#include "progression/mission_generation.h"
#include "progression/mission_ui.h"
#include "progression/quest_manager.h"
#include "progression/teleport_ui.h"
#include "ui/hud/ui_manager.h"
#include "ui/popups/select_popup.h"
#include "world/actors/enemy.h"
#include "world/game_manager.h"
#include "world/main_scene.h"
#include "world/map/npc.h"
#include "world/scenes.h"
#include "world/start_scene.h"

using namespace engine;

namespace {

// The first living window of a type that is not on its way out. A window that is closing can still
// be found by type, and acting on it would miss the one that replaces it.
template <class T>
T* Up() {
  for (T* t : FindObjectsOfType<T>())
    if (IsAlive(t) && !t->closing()) return t;
  return nullptr;
}

// A player past the town's welcome: its dialog closed and its quest done.
void PastTheWelcome(DatabaseManager& db) {
  if (DialogUI* welcome = Up<DialogUI>()) welcome->ClickClose();
  const QuestEntity* first = FindByStringId(db.Quests.Entities, "TutorialMission");
  if (!first) return;
  for (QuestData& q : db.userData.questData)
    if (q.Id == first->Id) q.State = 2;
  // Called after the states are written, so the quest manager starts from the changed list.
  QuestManager::Instance()->InitQuest();
}

// Starts like the game in the town, then, once the map is built, sets the
// save up and opens a panel through the HUD; `then` runs a frame later, once
// the panel has set itself up.
class DevTravelSetup : public Component {
 public:
  // prepare must be set, as it is called without a check; then may stay empty.
  std::function<void(DatabaseManager&)> prepare;
  std::function<void()> then;

  void Awake() override { DontDestroyOnLoad(gameObject()); }
  void Update() override {
    // Tested first so that this branch runs in the frame after prepare, when the new panel has had
    // its set-up. The object's work ends here and it removes itself.
    if (prepared_) {
      if (then) then();
      Destroy(gameObject());
      return;
    }
    if (!started_) {
      StartScene* start = StartScene::instance();
      if (!start || !start->gameStart || !start->gameStart->activeSelf()) return;
      started_ = true;
      start->LoadMainScene();
      return;
    }
    MainScene* scene = MainScene::instance();
    DatabaseManager* db = DatabaseManager::instance();
    // prepare and its helpers use the main scene and the UI manager without null checks, so
    // nothing happens until all of them exist and the map is built.
    if (!scene || scene->buildMapId() < 0 || !scene->playerObject || !db || !UIManager::instance()) return;
    prepared_ = true;
    PastTheWelcome(*db);
    prepare(*db);
  }

 private:
  bool started_ = false;
  bool prepared_ = false;
};

void Setup(std::function<void(DatabaseManager&)> prepare, std::function<void()> then = {}) {
  BuildStartScene();
  auto* setup = World::Current().CreateGameObject("DevTravelSetup")->AddComponent<DevTravelSetup>();
  setup->prepare = std::move(prepare);
  setup->then = std::move(then);
}

int MapId(DatabaseManager& db, const char* stringId) {
  const MapEntity* row = FindByStringId(db.Maps.Entities, stringId);
  // -1 stands for an unknown map, which Unlock skips.
  return row ? row->Id : -1;
}

void Unlock(DatabaseManager& db, std::initializer_list<const char*> maps) {
  for (const char* m : maps)
    if (int id = MapId(db, m); id >= 0) MainScene::instance()->MapUnlock(id);
}

void Give(DatabaseManager& db, const char* item, int number) {
  // An item name that is not in the table gives nothing.
  if (const ItemEntity* row = FindByStringId(db.Items.Entities, item))
    ItemManager::Instance()->AddItem(row->Id, number, 0, -1, 0, -1, 0, ItemInvenType::Inventory, false);
}

void BuildDevMissionBoard() {
  Setup([](DatabaseManager& db) {
    Unlock(db, {"Meadow1", "Meadow2", "Forest1"});
    missions::GenerateMission();
    // The first mission that asks for ten kills is under way at three.
    for (MissionData& m : db.userData.missionData)
      if (m.Goal == 10) {
        m.State = static_cast<int>(MissionState::Ongoing);
        m.Value = 3;
        break;
      }
    db.userData.Gem = 25;
    // Made a while ago: the countdown is under way.
    db.userData.MissionGenerateTime = db.GameNow().AddSeconds(-(18 * 60 + 48)).Encode();
    // Saved at once; a failure is logged and the board opens all the same.
    if (!db.CommitUserData(SaveMode::Now)) Log::Warning("DevMissionBoard: the board was not saved");
    UIManager* ui = UIManager::instance();
    // The gems and missions were written straight into the save data, so the HUD has to be told to
    // show them.
    ui->UpdateGem();
    ui->UpdateMissionInfoUI();
    ui->ShowMissionUI();
  });
}

// The portal's panel over a save that has reached a few maps and holds stones
// and keys, then `choose` on the panel once it has set itself up.
void DevTeleport(bool crypt, std::function<void(TeleportUI&)> choose) {
  // Two steps, because ShowTeleportUI opens the panel in one frame and choose needs it set up,
  // which is the case in the next.
  Setup(
      [crypt](DatabaseManager& db) {
        Unlock(db, {"Meadow1", "Meadow2", "Forest1", "VolcanoCrater"});
        if (crypt) Unlock(db, {"CryptEasy"});
        Give(db, TeleportUI::kStoneItem, 6);
        Give(db, TeleportUI::kKeyItem, 2);
        UIManager::instance()->ShowTeleportUI();
      },
      [choose] {
        if (TeleportUI* panel = FindObjectOfType<TeleportUI>()) choose(*panel);
      });
}

void BuildDevTeleportField() {
  DevTeleport(false, [](TeleportUI& p) { p.ClickStage(1); });
}

void BuildDevTeleportDungeon() {
  DevTeleport(false, [](TeleportUI& p) { p.ClickTab(1); });
}

void BuildDevTeleportDrops() {
  DevTeleport(false, [](TeleportUI& p) {
    // ClickArea takes an index, so the area is looked up by its name. The size is read again in
    // each round, in case the click changes the list.
    for (int i = 0; i < static_cast<int>(p.currentTabAreaList.size()); ++i)
      if (p.currentTabAreaList[static_cast<size_t>(i)] == "Volcano") p.ClickArea(i);
  });
}

// ---- a mission and two trips, played the way a player does them ----

void Press(const Ref<Button>& button, const std::string& what) {
  // Presses just what a player could press: the button must exist, be interactable and be visible
  // in the hierarchy. Otherwise it warns and lets the run go on, so a failed step shows in the
  // log.
  if (Button* b = button.get(); b && b->interactable && b->gameObject()->activeInHierarchy()) {
    Log::Info("DevTravelPlay: {}", what);
    b->onClick.Invoke();
  } else {
    Log::Warning("DevTravelPlay: cannot press {}", what);
  }
}

void TalkTo(NPCType type) {
  // Ends at the first NPC of the type; when there is none, nothing is pressed or logged.
  for (NPC* n : FindObjectsOfType<NPC>())
    if (n->currentNPC == type) return Press(n->NPCButton, std::string(EnumName(type)));
}

void AnswerYes() {
  if (SelectPopup* q = Up<SelectPopup>()) {
    Log::Info("DevTravelPlay: yes");
    q->OnYes();
  }
}

bool Built(int mapId) {
  MainScene* scene = MainScene::instance();
  // Asks for one particular map and for the hero on it, so the map that is being left does not
  // count.
  return scene && scene->buildMapId() == mapId && scene->playerObject;
}

// Picks the map's area and stage on the open tab and presses the move button.
void TravelTo(TeleportUI& portal, const MapEntity& map) {
  // The area comes first because the stage list belongs to the chosen area. Lists and buttons
  // share their indices, and the size checks cover a panel with fewer buttons than entries.
  const auto& areas = portal.currentTabAreaList;
  for (size_t a = 0; a < areas.size(); ++a)
    if (areas[a] == map.Area && a < portal.areaRows().size()) Press(portal.areaRows()[a]->button, map.Area);
  for (size_t i = 0; i < portal.currentAreaStageList.size(); ++i)
    if (portal.currentAreaStageList[i].Id == map.Id) {
      // Dungeon maps and field maps have separate rows of slots, so the map's type decides which
      // one is pressed.
      if (map.Type == "Dungeon" && i < portal.dungeonSlots().size()) Press(portal.dungeonSlots()[i]->button, "difficulty");
      if (map.Type != "Dungeon" && i < portal.stageSlots().size()) Press(portal.stageSlots()[i]->button, "stage");
    }
  Press(portal.moveButton, "move to " + map.StringId);
}

class DevTravelPlay : public Component {
 public:
  void Awake() override { DontDestroyOnLoad(gameObject()); }
  // The coroutine runs on this component, which is why Awake keeps the object through the changes
  // of scene.
  void Start() override { StartCoroutine(Play()); }

 private:
  Routine Play() {
    // g++ 12: a lambda is named before it is awaited on.
    auto startOffered = [] {
      StartScene* start = StartScene::instance();
      return start && start->gameStart && start->gameStart->activeSelf();
    };
    co_await WaitUntil(startOffered);
    DatabaseManager* db = DatabaseManager::instance();
    // Looked up once, since the town is waited for twice: on arrival and on the way back.
    const int town = FindByStringId(db->Maps.Entities, "Town")->Id;
    StartScene::instance()->LoadMainScene();
    auto inTown = [town] { return Built(town) && UIManager::instance(); };
    co_await WaitUntil(inTown);
    // PastTheWelcome can close only a dialog that is already open, so the welcome gets half a
    // second to appear.
    co_await WaitForSeconds(0.5);
    // A player past the welcome, who has reached the meadows and the crypt's first hall.
    PastTheWelcome(*db);
    Unlock(*db, {"Meadow1", "Meadow2", "CryptEasy"});
    Give(*db, TeleportUI::kStoneItem, 5);
    Give(*db, TeleportUI::kKeyItem, 2);
    Give(*db, "ReturningStone", 1);
    co_await WaitForSeconds(0.5);

    TalkTo(NPCType::Vigilante);
    // A frame between a press and the search for its panel, here and in the steps below, lets the
    // panel come up first.
    co_await NextFrame{};
    MissionUI* board = Up<MissionUI>();
    if (!board || board->rowCount() == 0) {
      Log::Error("DevTravelPlay: the board did not open");
      co_return;
    }
    // Row 0 of the board and missionData[0] are taken to be the same mission through the whole
    // run.
    Press(board->row(0)->selectButton, "take mission 0");
    co_await NextFrame{};
    AnswerYes();
    co_await NextFrame{};
    // A copy, so the map, monster and goal stay fixed while the save's own entry goes on counting.
    const MissionData mission = db->userData.missionData[0];
    board->ClickClose();
    co_await NextFrame{};

    TalkTo(NPCType::Portal);
    co_await NextFrame{};
    if (TeleportUI* portal = Up<TeleportUI>()) TravelTo(*portal, *FindById(db->Maps.Entities, mission.MapId));
    // Captures the map's number alone, by value. The wait has no time limit, so a trip that fails
    // stops the run here.
    auto onMissionMap = [id = mission.MapId] { return Built(id); };
    co_await WaitUntil(onMissionMap);
    Log::Info("DevTravelPlay: hunting monster {} on map {}", mission.MonsterId, mission.MapId);
    // At most 240 seconds in steps of 0.25, 960 rounds. The progress is read from the save, not
    // from the copy above, whose Value stays as it was.
    for (double waited = 0; waited < 240 && db->userData.missionData[0].Value < mission.Goal; waited += 0.25) {
      // Hits living monsters of the wanted kind with far more damage than they need, through the
      // same OnDamage call for each. The health check leaves out those already beaten but not yet
      // removed.
      for (Enemy* e : FindObjectsOfType<Enemy>())
        if (IsAlive(e) && e->monsterId == mission.MonsterId && e->health() > 0)
          e->OnDamage(1'000'000, e->transform()->position(), {1, 0, 0});
      co_await WaitForSeconds(0.25);
    }
    Log::Info("DevTravelPlay: {} of {} kills", db->userData.missionData[0].Value, mission.Goal);

    // Uses the stone given at the start of the run, then waits for the town to be built again.
    ItemManager::Instance()->UseItemAsQuickSlot(FindByStringId(db->Items.Entities, "ReturningStone")->Id);
    co_await WaitUntil(inTown);
    co_await WaitForSeconds(0.5);
    TalkTo(NPCType::Vigilante);
    co_await NextFrame{};
    // The earlier board was closed before the trip, so the pointer is replaced by the newly opened
    // one.
    if ((board = Up<MissionUI>())) {
      Press(board->row(0)->claimButton, "claim mission 0");
      co_await NextFrame{};
      Log::Info("DevTravelPlay: mission state {}, gold {}, gems {}", db->userData.missionData[0].State,
                db->userData.Gold, db->userData.Gem);
      // Clears the windows still up after the claim, so the portal is visited with none in the
      // way.
      for (PopupWindow* w : FindObjectsOfType<PopupWindow>()) w->CloseSilently();
    }
    co_await NextFrame{};

    TalkTo(NPCType::Portal);
    co_await NextFrame{};
    if (TeleportUI* portal = Up<TeleportUI>()) {
      // TravelTo works on the open tab, so the dungeon tab has to be chosen before it.
      portal->ClickTab(static_cast<int>(TeleportTabType::Dungeon));
      TravelTo(*portal, *FindByStringId(db->Maps.Entities, "CryptEasy"));
    }
    const int crypt = FindByStringId(db->Maps.Entities, "CryptEasy")->Id;
    auto inCrypt = [crypt] { return Built(crypt); };
    co_await WaitUntil(inCrypt);
    // The last step: the logged difficulty shows what the choice on the panel led to.
    Log::Info("DevTravelPlay: in the crypt at difficulty {}", EnumName(GameManager::instance()->dungeonDifficulty));
  }
};

}  // namespace

void RegisterDevTravelScenes(World& world) {
  world.RegisterScene("DevMissionBoard", BuildDevMissionBoard);
  world.RegisterScene("DevTeleportField", BuildDevTeleportField);
  world.RegisterScene("DevTeleportDungeon", BuildDevTeleportDungeon);
  world.RegisterScene("DevTeleportDrops", BuildDevTeleportDrops);
  // The played run needs no save changes up front, so it skips Setup and builds the start screen
  // itself.
  world.RegisterScene("DevTravelPlay", [] {
    BuildStartScene();
    World::Current().CreateGameObject("DevTravelPlay")->AddComponent<DevTravelPlay>();
  });
}
