#include "app/dev_story_scenes.h"

#include <functional>
#include <string>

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

namespace {

// Starts like the game, on a chosen map, and then plays a few steps of a
// story moment the way a player would reach it: a routine that outlives the
// start screen and runs once the map's build is done.
class StoryMoment : public Component {
 public:
  std::string map;  // a Maps StringId
  std::function<Routine(StoryMoment&)> play;

  void Awake() override { DontDestroyOnLoad(gameObject()); }
  void Update() override {
    if (!started_) {
      StartScene* start = StartScene::instance();
      if (!start || !start->gameStart || !start->gameStart->activeSelf()) return;
      started_ = true;
      if (DatabaseManager* db = DatabaseManager::instance())
        if (const MapEntity* row = FindByStringId(db->Maps.Entities, map)) db->currentMap(row->Id);
      start->LoadMainScene();
      return;
    }
    MainScene* scene = MainScene::instance();
    if (playing_ || !scene || scene->buildMapId() < 0 || !scene->playerObject) return;
    playing_ = true;
    StartCoroutine(play(*this));
  }

  // The hero set down at a point (the physics step delivers what it walks into).
  static void PutHero(Vec2 at) {
    MainScene* scene = MainScene::instance();
    GameObject* hero = scene ? scene->playerObject.get() : nullptr;
    if (!hero) return;
    if (auto* body = hero->GetComponent<Rigidbody2D>())
      body->SetPosition(at);
    else
      hero->transform()->SetPosition(at);
  }
  static void CloseDialogs() {
    for (DialogUI* d : FindObjectsOfType<DialogUI>()) d->ClickClose();
  }
  template <class T>
  static T* First(const std::function<bool(T&)>& pick) {
    for (T* t : FindObjectsOfType<T>())
      if (IsAlive(t) && pick(*t)) return t;
    return nullptr;
  }

 private:
  bool started_ = false;
  bool playing_ = false;
};

void Moment(const std::string& map, std::function<Routine(StoryMoment&)> play) {
  BuildStartScene();
  auto* moment = World::Current().CreateGameObject("StoryMoment")->AddComponent<StoryMoment>();
  moment->map = map;
  moment->play = std::move(play);
}

// The hero beside the captain: his ring and speech bubble, and the action
// button in its dialog mode.
Routine AtTheCaptain(StoryMoment&) {
  co_await NextFrame{};
  StoryMoment::CloseDialogs();  // the welcome
  NPC* captain = StoryMoment::First<NPC>([](NPC& n) { return n.currentNPC == NPCType::Vigilante; });
  if (captain) StoryMoment::PutHero(captain->transform()->position() + Vec2{-1.1f, -0.4f});
}

// The welcome accepted (its toast and the tracker), then the tracker tapped:
// the captain's call again over the paused town.
Routine TutorialDialog(StoryMoment&) {
  co_await NextFrame{};
  StoryMoment::CloseDialogs();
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
  TresureBox* chest = StoryMoment::First<TresureBox>([](TresureBox&) { return true; });
  if (!chest) co_return;
  StoryMoment::PutHero(chest->transform()->position() + Vec2{-0.9f, -0.3f});
  co_await WaitForSeconds(1.2);
  if (MainScene* scene = MainScene::instance()) scene->ClickActionButton();
}

}  // namespace

void RegisterDevStoryScenes(World& world) {
  world.RegisterScene("DevStoryCaptain", [] { Moment("Town", AtTheCaptain); });
  world.RegisterScene("DevStoryDialog", [] { Moment("Town", TutorialDialog); });
  world.RegisterScene("DevStoryGate", [] { Moment("Town", InTheGate); });
  world.RegisterScene("DevStoryChest", [] { Moment("Meadow1", OpenedChest); });
}
