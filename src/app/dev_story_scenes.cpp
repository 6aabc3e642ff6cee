/*
 * Plays short story moments on a real map after the game's own start-up. Moment builds the start
 * screen and adds a StoryMoment, whose Update works in two phases: it waits for the start button,
 * sets the map and loads scene "Main", then waits for the finished map and starts the play routine
 * once. The routines below share one pattern: wait a frame, close the open dialogs where needed,
 * find an actor, and set the hero next to it. An actor that is not found ends the moment quietly.
 */
#include "app/dev_story_scenes.h"

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/routine.h"
#include "engine/world.h"
#include "progression/dialog_ui.h"
#include "progression/quest_navigation_ui.h"
#include "ui/hud/ui_manager.h"
#include "world/main_scene.h"
#include "world/map/gate.h"
#include "world/map/npc.h"
#include "world/map/tresure_box.h"
#include "world/scenes.h"
#include "world/start_scene.h"

using namespace engine;

// The object is made in the start scene but has to play in scene "Main", so it must survive the
// change of scene.
void StoryMoment::Awake() { DontDestroyOnLoad(gameObject()); }

void StoryMoment::Update() {
  if (!started_) {
    StartScene* start = StartScene::instance();
    if (!start || !start->gameStart || !start->gameStart->activeSelf()) return;
    started_ = true;
    // An unknown map name leaves the stored map. prepare runs after this, so it sees the chosen
    // map and may still change it, and before the load that uses the data.
    if (DatabaseManager* db = DatabaseManager::instance())
      if (const MapEntity* row = FindByStringId(db->Maps.Entities, map)) db->currentMap(row->Id);
    if (prepare) prepare();
    start->LoadMainScene();
    return;
  }
  MainScene* scene = MainScene::instance();
  // A negative buildMapId means that no map is built yet. playing_ keeps the routine from being
  // started again in every later frame.
  if (playing_ || !scene || scene->buildMapId() < 0 || !scene->playerObject) return;
  playing_ = true;
  // play has no check for being empty, unlike prepare, so whoever adds this component has to set
  // it.
  StartCoroutine(play(*this));
}

void StoryMoment::PutHero(Vec2 at) {
  MainScene* scene = MainScene::instance();
  GameObject* hero = scene ? scene->playerObject.get() : nullptr;
  if (!hero) return;
  // A hero with a rigid body is moved through the body, so that physics knows the new place; the
  // transform is the way for one without.
  if (auto* body = hero->GetComponent<Rigidbody2D>())
    body->SetPosition(at);
  else
    hero->transform()->SetPosition(at);
}

void StoryMoment::CloseDialogs() {
  for (DialogUI* d : FindObjectsOfType<DialogUI>()) d->ClickClose();
}

void Moment(const std::string& map, std::function<Routine(StoryMoment&)> play, std::function<void()> prepare) {
  BuildStartScene();
  // The fields are filled after AddComponent, which is early enough because Update is the first to
  // read them.
  auto* moment = World::Current().CreateGameObject("StoryMoment")->AddComponent<StoryMoment>();
  moment->map = map;
  moment->play = std::move(play);
  moment->prepare = std::move(prepare);
}

namespace {

// The hero beside the captain: his ring and speech bubble, and the action
// button in its dialog mode.
Routine AtTheCaptain(StoryMoment&) {
  co_await NextFrame{};
  StoryMoment::CloseDialogs();  // the welcome
  NPC* captain = StoryMoment::First<NPC>([](NPC& n) { return n.currentNPC == NPCType::Vigilante; });
  // A little to the left of the captain and below him, near enough to count as beside him without
  // covering him.
  if (captain) StoryMoment::PutHero(captain->transform()->position() + Vec2{-1.1f, -0.4f});
}

// The welcome accepted (its toast and the tracker), then the tracker tapped:
// the captain's call again over the paused town.
Routine TutorialDialog(StoryMoment&) {
  co_await NextFrame{};
  StoryMoment::CloseDialogs();
  // Gives the closed welcome time to take effect before the tracker is tapped.
  co_await WaitForSeconds(0.3);
  UIManager* ui = UIManager::instance();
  GameObject* tracker = ui ? ui->questNavigation.get() : nullptr;
  if (auto* nav = tracker ? tracker->GetComponent<QuestNavigationUI>() : nullptr) nav->ClickQuestNavigation();
}

// The hero standing in the town's east gate: its glow and the name of the map behind it.
Routine InTheGate(StoryMoment&) {
  co_await NextFrame{};
  StoryMoment::CloseDialogs();
  Gate* east = StoryMoment::First<Gate>([](Gate& g) { return g.direction == GateDirection::East; });
  if (east) StoryMoment::PutHero(east->transform()->position() + Vec2{-0.2f, 0});
}

// A chest on Dewdrop Field opened through the action button.
Routine OpenedChest(StoryMoment&) {
  co_await NextFrame{};
  // Takes the first living chest, whichever it is.
  TresureBox* chest = StoryMoment::First<TresureBox>([](TresureBox&) { return true; });
  if (!chest) co_return;
  StoryMoment::PutHero(chest->transform()->position() + Vec2{-0.9f, -0.3f});
  // The action button acts on what the hero stands at, so the chest has to be noticed before the
  // press.
  co_await WaitForSeconds(1.2);
  if (MainScene* scene = MainScene::instance()) scene->ClickActionButton();
}

}  // namespace

// Each lambda ties a map and a routine together, since a scene builder takes no arguments. No
// moment here passes a prepare step.
void RegisterDevStoryScenes(World& world) {
  world.RegisterScene("DevStoryCaptain", [] { Moment("Town", AtTheCaptain); });
  world.RegisterScene("DevStoryDialog", [] { Moment("Town", TutorialDialog); });
  world.RegisterScene("DevStoryGate", [] { Moment("Town", InTheGate); });
  world.RegisterScene("DevStoryChest", [] { Moment("Meadow1", OpenedChest); });
}
