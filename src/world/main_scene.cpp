/*
 * Builds the playable map each time the main scene starts and answers the player's action button.
 * A routine works through the build in a fixed order: choose the map, place the background and
 * gates, create the hero, spawn monsters, then quests, interface, buffs, music and start triggers.
 * The steps share state, chiefly the map id of this build and the hero's start position, which the
 * background step fills in for the hero step. Moving to another map means storing its id and
 * loading the scene again, which runs the same routine anew.
 */
#include "world/main_scene.h"

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/singleton.h"
#include "engine/world.h"
#include "progression/event_trigger_manager.h"
#include "progression/quest_manager.h"
#include "ui/audio_manager.h"
#include "ui/hud/ui_manager.h"
#include "world/actors/player.h"
#include "world/game_manager.h"
#include "world/map/background.h"
#include "world/map/gate.h"
#include "world/map/tresure_box.h"
#include "world/spawner/spawner.h"

engine::Ref<MainScene> MainScene::m_instance;

namespace {

void SetActive(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (auto* g = obj.get()) g->SetActive(on);
}

// Gives the first row in table order whose Area is "Town", or null when there is none, so callers
// must test the result.
const MapEntity* FirstTown(const DatabaseManager& db) {
  return FindFirst(db.Maps.Entities, [](const MapEntity& m) { return m.Area == "Town"; });
}

}  // namespace

MainScene* MainScene::instance() { return engine::FindInstance(m_instance); }

void MainScene::Awake() { m_instance = this; }

void MainScene::OnDestroy() {
  // Clears the reference only if it still points to this scene; a newer scene that has already
  // registered itself in Awake keeps its place.
  if (m_instance.get() == this) m_instance.reset();
}

bool MainScene::IsHeroCollider(const engine::Collider2D* other) {
  return engine::IsAlive(other) && other->CompareTag("Player") && other->GetComponent<Player>();
}

void MainScene::Start() { StartCoroutine(BuildSequence()); }

// Listeners receive buildMapId_, so BuildSequence has to set it before the first hook is raised.
void MainScene::Hook(MapBuildHook hook) { buildHookCalled.Invoke(hook, buildMapId_); }

engine::Routine MainScene::BuildSequence() {
  // Play stays off during the build. The early exits below leave it off, as there is no map to
  // play on.
  if (GameManager* gm = GameManager::instance()) gm->isGameActive = false;
  co_await engine::NextFrame{};

  DatabaseManager* db = DatabaseManager::instance();
  if (!db) {
    engine::Log::Error("The main scene has no data manager; the map is not built");
    co_return;
  }
  // The map is read once: a trigger below may store another map for the next build.
  int mapId = db->currentMap();
  if (!FindById(db->Maps.Entities, mapId)) {
    // A stored map the tables no longer hold would fail every start: the town takes its place.
    const MapEntity* town = FirstTown(*db);
    if (!town) {
      engine::Log::Error("Map {} has no Maps row and no map has the Area \"Town\"", mapId);
      co_return;
    }
    engine::Log::Warning("The stored map {} has no Maps row; starting in {} instead", mapId, town->StringId);
    mapId = town->Id;
    // Stored as well, so that other code asking for the current map gets the town and not the id
    // without a row.
    db->currentMap(mapId);
  }
  // From here on the build uses this id: SpawnMonster, PlayBgm and the hooks read it, even if
  // currentMap changes in the meantime.
  buildMapId_ = mapId;
  // The row exists by now, because the id was either found above or taken from the town's row. It
  // is copied, so the later steps do not depend on the table staying untouched.
  const MapEntity map = *FindById(db->Maps.Entities, mapId);

  // Must run before LoadPlayerObject: it works out playerPos from the gates or the town's marker
  // and still needs the arrival side, which the hero step resets.
  LoadBackground(mapId);
  LoadPlayerObject();
  SpawnMonster();
  Hook(MapBuildHook::InitQuest);
  QuestManager::Instance()->InitQuest();
  UIManager* ui = UIManager::instance();
  if (ui) {
    ui->UpdateMapInfo();
    ui->UpdateGold();
    ui->UpdateGem();
    ui->SetActiveActionButton(actionButtonType != ActionButtonType::None);
  }
  CheckAdmin();
  MapUnlock(mapId);
  Hook(MapBuildHook::TownBuff);
  TownBuff();
  Hook(MapBuildHook::HeavyBuff);
  HeavyBuff();
  Hook(MapBuildHook::WeaponBreakBuff);
  WeaponBreakBuff();
  PlayBgm();
  // Play resumes before the map's trigger runs, so a dialog it opens can pause it again.
  if (GameManager* gm = GameManager::instance()) gm->isGameActive = true;
  Hook(MapBuildHook::MapStartTrigger);
  EventTriggerManager::Instance()->CheckEventTrigger(EventTriggerType::MapStart, map.StringId);
  // After the trigger: a quest the map's start hands out counts this arrival.
  Hook(MapBuildHook::CheckMoveMapQuest);
  QuestManager::Instance()->CheckMoveMapQuest(mapId);
  // Fetched again instead of reusing the earlier pointer, since triggers and quest code have run
  // in between.
  if ((ui = UIManager::instance())) ui->UpdateMissionInfoUI();
  if (map.Type == "Dungeon") {
    Hook(MapBuildHook::DungeonPlayRoutine);
    // Runs as a routine of its own, so the build finishes without waiting for the dungeon to end.
    StartCoroutine(DungeonPlayRoutine(map.Area));
  }
  engine::Log::Info("Map {} built", map.StringId);
}

void MainScene::LoadBackground(int mapId) {
  DatabaseManager* db = DatabaseManager::instance();
  const MapEntity* row = db ? FindById(db->Maps.Entities, mapId) : nullptr;
  if (!row) {
    engine::Log::Error("LoadBackground: map {} has no Maps row", mapId);
    return;
  }
  // Here the Background column decides, while SpawnMonster and PlayBgm look at Type and FirstTown
  // looks at Area. A town row needs "Town" in all three to be treated as one everywhere.
  inTown = row->Background == "Town";
  const std::string path = kBackgroundFolder + row->Background;
  engine::GameObject* made = engine::Instantiate(path, grid.get() ? grid->transform() : nullptr);
  Background* bg = made ? made->GetComponent<Background>() : nullptr;
  if (!bg) {
    engine::Log::Error("No background template {} for map {}", path, row->StringId);
    return;
  }
  background = bg;
  bg->FindGate();
  // Every side starts closed; the loop below opens those whose gate leads somewhere. A side
  // without a gate object therefore stays walled.
  for (auto& wall : bg->gateWalls) SetActive(wall, true);
  for (auto& block : bg->gateBlocks) SetActive(block, true);

  GameManager* gm = GameManager::instance();
  const PlayerSpawnType arrival = gm ? gm->playerSpawnType : PlayerSpawnType::Default;
  for (auto& ref : bg->gates) {
    Gate* gate = ref.get();
    if (!gate) continue;
    // The direction's enum value indexes both gateWalls and gateBlocks, so those lists must follow
    // the order of the enum.
    const int index = static_cast<int>(gate->direction);
    const std::string& target = GateColumn(*row, gate->direction);
    if (target.empty()) {
      gate->InitGate(false, "");
      continue;
    }
    SetActive(bg->gateWalls[index], false);
    SetActive(bg->gateBlocks[index], false);
    gate->InitGate(true, target);
    // The hero appears beside the gate on the arrival side, shifted by that side's offset. With no
    // matching gate, playerPos keeps its earlier value. In a town the marker below decides
    // instead.
    if (!inTown && arrival == ArrivalByGate(gate->direction)) {
      const engine::Vec3 at = gate->transform()->position();
      const engine::Vec2 offset = ArrivalOffset(gate->direction);
      playerPos = {at.x + offset.x, at.y + offset.y, playerPos.z};
    }
  }
  if (inTown) {
    if (auto* marker = bg->playerPos.get()) {
      engine::Vec3 at = marker->transform()->position();
      playerPos = {at.x, at.y, playerPos.z};
    }
  }
}

void MainScene::LoadPlayerObject() {
  engine::GameObject* hero = engine::Instantiate(playerPrefab, playerPos);
  if (!hero) {
    engine::Log::Error("No hero template {}", playerPrefab);
  } else {
    playerObject = hero;
    player = hero->GetComponent<Player>();
    // Joins the party before Setup runs, so code called from there already finds the hero in it.
    if (Player* p = player.get()) playerParty.emplace_back(p);
    if (auto* cam = followCam.get()) {
      cam->Follow(hero);
      cam->UpdateView(0);
    }
  }
  Hook(MapBuildHook::PlayerSetup);
  if (Player* p = player.get()) p->Setup();
  // The arrival side is used up by this build. Left in place, it would put the hero at a gate
  // again on a later build that was not reached through one.
  if (GameManager* gm = GameManager::instance()) gm->playerSpawnType = PlayerSpawnType::Default;
}

void MainScene::SpawnMonster() {
  DatabaseManager* db = DatabaseManager::instance();
  const MapEntity* row = db ? FindById(db->Maps.Entities, buildMapId_) : nullptr;
  // Towns get no monsters, and a dungeon's run is started separately at the end of BuildSequence.
  if (!row || row->Type == "Town" || row->Type == "Dungeon") return;
  Hook(MapBuildHook::InitialSpawn);
  Spawner::Instance()->InitialSpawn();
}

void MainScene::PlayBgm() {
  DatabaseManager* db = DatabaseManager::instance();
  const MapEntity* row = db ? FindById(db->Maps.Entities, buildMapId_) : nullptr;
  AudioManager* audio = AudioManager::instance.get();
  if (!row || !audio) return;
  if (row->Type == "Town") {
    audio->PlayBGM(BGM::Town);
    return;
  }
  // Outside towns the Background value doubles as the name of the music, so it has to match a BGM
  // enum name; otherwise an error is logged and no new music is started.
  if (auto bgm = ParseEnum<BGM>(row->Background))
    audio->PlayBGM(*bgm);
  else
    engine::Log::Error("Map {}: no music named \"{}\"", row->StringId, row->Background);
}

void MainScene::CheckAdmin() {
  // Operators are the accounts on the database's operator list, which is
  // empty until a database stand-in keeps one; nothing the save, the remote
  // configuration or a flag says makes a player an operator.
  SetActive(sendMail, false);
}

void MainScene::ChangeCurrentMap(int mapId, bool move) {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) {
    engine::Log::Error("ChangeCurrentMap({}) without a data manager", mapId);
    return;
  }
  db->currentMap(mapId);
  // Without a move the id is just stored, and the next build of the main scene picks it up.
  if (!move) return;
  // The user data is flushed before the load, so the new map id is handed over for saving before
  // this scene is replaced.
  db->FlushUserData();
  engine::SceneManager::LoadScene("Main");
}

void MainScene::GoHome() {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return;
  const MapEntity* town = FirstTown(*db);
  if (!town) {
    engine::Log::Error("GoHome: no map has the Area \"Town\"");
    return;
  }
  ChangeCurrentMap(town->Id, true);
}

void MainScene::MapUnlock(int mapId) {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return;
  // One entry per map: a map already listed returns here, so the list gains no duplicates and a
  // repeat visit causes no save.
  for (const MapData& m : db->userData.mapData)
    if (m.Id == mapId) return;
  MapData unlocked;
  unlocked.Id = mapId;
  db->userData.mapData.push_back(unlocked);
  if (!db->CommitUserData(SaveMode::Now)) return;
}

engine::Vec3 MainScene::GetRandomPosWithBoundary(engine::Vec3 centerPos, float range) {
  // Normalising moves the draw onto the unit circle, so the result lies exactly `range` away from
  // the centre, not somewhere within it.
  engine::Vec2 d = engine::Random::insideUnitCircle().normalized();
  // A draw at the very centre has no direction; pointing it east keeps the point a number.
  if (d.sqrMagnitude() == 0) d = {1, 0};
  engine::Vec3 p{centerPos.x + d.x * range, centerPos.y + d.y * range, centerPos.z};
  if (auto* area = boundary.get()) {
    engine::Bounds b = area->bounds();
    // A coordinate outside the area is mirrored to the other side of the centre, each axis by
    // itself. With centre 8, range 5 and a right edge at 10, x = 13 becomes 3. The mirrored value
    // is not tested again.
    if (p.x < b.min.x || p.x > b.max.x) p.x = centerPos.x - d.x * range;
    if (p.y < b.min.y || p.y > b.max.y) p.y = centerPos.y - d.y * range;
  }
  return p;
}

// The environment buffs and the companion are in main_scene_companion.cpp.
void MainScene::ClickActionButton() {
  if (actionButtonType == ActionButtonType::None) return;
  AudioManager::Play(SFX::Select);
  switch (actionButtonType) {
    case ActionButtonType::Dialog:
      // The action button raises only the trigger; the townsperson's own button also checks dialog quests.
      if (!nearbyNPC.empty()) {
        // Copied, because the trigger may change nearbyNPC while the name is still in use.
        const std::string npc = nearbyNPC.front();
        EventTriggerManager::Instance()->CheckEventTrigger(EventTriggerType::NPCClick, npc);
      }
      break;
    case ActionButtonType::TresureBox: {
      // Opening a chest switches its colliders off, whose exit edits the list
      // at once: the chests are opened from a copy.
      const std::vector<engine::Ref<TresureBox>> chests = nearbyTresureBoxes;
      for (const auto& ref : chests)
        if (TresureBox* chest = ref.get(); engine::IsAlive(chest) && !chest->opened()) chest->ClickTresureBox();
      nearbyTresureBoxes.clear();
      break;
    }
    case ActionButtonType::Gate:
      if (Gate* gate = nearbyGate.get()) {
        gate->ClickGate();
        // Forgotten after the click, so pressing the button again does not use the same gate until
        // it is noted as nearby once more.
        nearbyGate.reset();
      }
      break;
    // Neither starts anything here; for Attack the select sound above is all that happens.
    case ActionButtonType::Attack:
    case ActionButtonType::None:
      break;
  }
}

// The dungeon run (DungeonPlayRoutine, GetDungeonReward, QuestDungeonClear) is in world/dungeon/dungeon_run.cpp.
