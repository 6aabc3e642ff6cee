// The quest book's two heaviest moments on the shipped tables, each with the
// main-save writes it makes (signed atomic replaces in the system's temporary
// folder):
//   - completing a quest with four rewards (two items, gems, gold): rewards,
//     the completed state, the tracker and the completion's dialog;
//   - twenty counter steps in one frame (twenty kills), each written at once
//     and refreshing the tracker.
#include <benchmark/benchmark.h>

#include "data/database_manager.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "platform/data_folder.h"
#include "platform/faulty_files.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"
#include "progression/progression_templates.h"
#include "progression/quest_manager.h"
#include "progression/quest_navigation_ui.h"
#include "ui/hud/ui_manager.h"
#include "ui/ui_templates.h"
#include "ui/widgets/placement.h"
#include "world/game_manager.h"
#include "world/main_scene.h"

namespace {

// The shipped tables, a fresh main save in a temporary folder, and a screen
// with the holders, the HUD's tracker and a scene controller whose build does
// not run.
struct QuestWorld {
  platform::TempFolder dir;
  std::shared_ptr<platform::FaultyFiles> files = std::make_shared<platform::FaultyFiles>();  // counts the writes
  platform::ScopedFiles useFiles{files};
  engine::FakeClock clock;
  engine::World world;
  DatabaseManager* db = nullptr;

  QuestWorld() {
    engine::Log::SetConsoleEnabled(false);
    world.SetClock(&clock);
    world.MakeCurrent();
    platform::DataFolder::SetCurrent(dir.str());
    platform::Settings::Open(dir.str());
    RegisterUiTemplates(world);
    RegisterProgressionTemplates(world);
    db = world.CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
    world.CreateGameObject("GameManager")->AddComponent<GameManager>();
    world.CreateGameObject("MainScene")->AddComponent<MainScene>()->SetEnabled(false);
    engine::Canvas* canvas = engine::CreateCanvas("Canvas");
    engine::GameObject* tracker = engine::CreateUIObject("QuestNavigation", canvas->transform());
    engine::RectOf(tracker)->Place({0, 1}, {4, -108}, {190, 44});
    BuildQuestNavigationUI(tracker);
    widgets::CreateHolders(canvas->transform(), {"PanelHolder", "DialogHolder", "PopupHolder", "ToastHolder"});
    world.CreateGameObject("UIManager")->AddComponent<UIManager>()->questNavigation = tracker;
    Step();
    db->userData = UserData(0, 0, 1, 0, "");
    db->localDataLoaded = true;
  }
  void Step() {
    clock.Advance(1.0 / 60);
    world.Step(1.0f / 60);
  }
  // Main-save writes since the last call.
  int MainSaves() {
    int n = 0;
    const auto& steps = files->steps();
    for (size_t i = counted; i < steps.size(); ++i)
      n += steps[i] == "Write UserData.txt.tmp" || steps[i] == "Overwrite UserData.txt.next";
    counted = steps.size();
    return n;
  }
  size_t counted = 0;
  int QuestId(const char* stringId) { return FindByStringId(db->Quests.Entities, stringId)->Id; }
};

void BM_FourRewardQuestCompletion(benchmark::State& state) {
  QuestWorld w;
  QuestManager* quests = QuestManager::Instance();
  const int questId = w.QuestId("DemonLordSlayer");  // gems, a magic book, gold, a shape book
  int saves = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.db->userData.questData = {QuestData{questId, 1, 1}};
    w.db->userData.inventoryData.clear();
    quests->InitQuest();
    w.Step();  // the last completion's dialog goes
    w.MainSaves();
    state.ResumeTiming();
    quests->CompleteQuest(questId);
    state.PauseTiming();
    if (w.db->userData.questData.front().State != 2) state.SkipWithError("the quest did not complete");
    saves = w.MainSaves();
    for (engine::Transform* d : engine::GameObject::Find("DialogHolder")->transform()->children())
      engine::Destroy(d->gameObject());
    state.ResumeTiming();
  }
  state.counters["main saves"] = saves;
}
BENCHMARK(BM_FourRewardQuestCompletion)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

void BM_TwentyCounterStepsInOneFrame(benchmark::State& state) {
  QuestWorld w;
  QuestManager* quests = QuestManager::Instance();
  const int questId = w.QuestId("GoblinMenace");  // counts Goblin kills
  for (QuestEntity& row : w.db->Quests.Entities)
    if (row.Id == questId) row.MissionValue = 1000;  // twenty steps that stay below the goal
  const QuestManager::QuestRule goblins = QuestManager::KillRowNames("Goblin");
  const QuestManager::QuestRule kills = QuestManager::MissionTypeIs("MonsterKill");
  int saves = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.db->userData.questData = {QuestData{questId, 1, 0}};
    quests->InitQuest();
    w.MainSaves();
    state.ResumeTiming();
    for (int kill = 0; kill < 20; ++kill) quests->AdvanceQuestCounter(goblins, kills);
    state.PauseTiming();
    if (w.db->userData.questData.front().Value != 20) state.SkipWithError("the steps were not counted");
    saves = w.MainSaves();
    state.ResumeTiming();
  }
  state.counters["main saves"] = saves;
}
BENCHMARK(BM_TwentyCounterStepsInOneFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

}  // namespace
