#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/database_manager.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "progression/dialog_ui.h"
#include "progression/quest_manager.h"
#include "support/game_fixture.h"
#include "ui/audio_manager.h"
#include "ui/popup_manager.h"
#include "ui/widgets/placement.h"
#include "world/game_manager.h"
#include "world/main_scene.h"

namespace quest_test {

// Rows written in the tests, column by column.
inline QuestEntity Quest(int id, std::string stringId, std::string type, std::string target = "", int goal = 0) {
  QuestEntity q;
  q.Id = id;
  q.StringId = std::move(stringId);
  q.MissionType = std::move(type);
  q.MissionTarget = std::move(target);
  q.MissionValue = goal;
  return q;
}

inline GameEventTriggerEntity Trigger(std::string type, std::string value, std::string action,
                                      std::string actionValue = "", std::string linked = "", std::string quest = "",
                                      std::string state = "", std::string quest2 = "", std::string state2 = "") {
  static int next = 1;
  GameEventTriggerEntity t;
  t.Id = next++;
  t.StringId = "Row" + std::to_string(t.Id);
  t.TriggerType = std::move(type);
  t.TriggerValue = std::move(value);
  t.ConditionQuest = std::move(quest);
  t.ConditionQuestState = std::move(state);
  t.ConditionQuest2 = std::move(quest2);
  t.ConditionQuestState2 = std::move(state2);
  t.EventAction = std::move(action);
  t.EventActionValue = std::move(actionValue);
  t.LinkedQuest = std::move(linked);
  return t;
}

// A reward popup stand-in: remembers what each opening was given.
class RewardPopupProbe : public engine::Component {
 public:
  int itemId = 0, itemEnchant = 0, itemNumber = 0;
};

// The game on the test pack (see GameFixture) with the quest tables the test
// writes, the audio manager and a screen with the holders of scene "Main" and
// its controller, plus a stand-in reward window. Scene "Main" here builds that
// screen again, so a map change reloads it without a map build.
struct QuestFixture : testing_support::GameFixture {
  QuestFixture() : GameFixture(std::string(QM_TEST_FIXTURES) + "/data/pack") {
    PopupRegistry::Of(tw.world())
        .Register(
            popup_slots::ItemReward,
            [](engine::Transform* parent) {
              engine::GameObject* go = engine::CreateUIObject("ItemRewardPopup", parent);
              go->AddComponent<RewardPopupProbe>();
              return go;
            },
            [](engine::GameObject& window, int itemId, int itemEnchant, int itemNumber) {
              auto* probe = window.GetComponent<RewardPopupProbe>();
              probe->itemId = itemId;
              probe->itemEnchant = itemEnchant;
              probe->itemNumber = itemNumber;
            });
    tw.world().RegisterScene("Main", [] { BuildScreen(); });
    db->Quests.Entities.clear();
    db->GameEventTriggers.Entities.clear();
    db->QuestDrops.Entities.clear();
    db->QuestKills.Entities.clear();
    BuildScreen();
    gm->isGameActive = true;
    tw.ClearLogs();
  }

  static void BuildScreen() {
    auto& w = engine::World::Current();
    auto* audio = w.CreateGameObject("AudioManager")->AddComponent<AudioManager>();
    audio->channels = 4;
    audio->sfxClips = AudioManager::LoadSfxClips();
    engine::Canvas* canvas = engine::CreateCanvas("Canvas");
    widgets::CreateHolders(canvas->transform(), {"PanelHolder", "DialogHolder", "PopupHolder", "ToastHolder"});
    // The scene controller, switched off so its map build never runs: the
    // quest book reaches it for map unlocks and map changes.
    w.CreateGameObject("MainScene")->AddComponent<MainScene>()->SetEnabled(false);
  }

  QuestManager& quests() { return *QuestManager::Instance(); }
  // The quest's record, as the save holds it; State -1 when it has none.
  QuestData Record(int id) {
    for (const QuestData& q : db->userData.questData)
      if (q.Id == id) return q;
    return QuestData{id, -1, 0};
  }
  void Give(int id, int state, int value = 0) { db->userData.questData.push_back(QuestData{id, state, value}); }
  // The dialogs up now, oldest first.
  std::vector<DialogUI*> Dialogs() {
    std::vector<DialogUI*> out;
    engine::GameObject* holder = engine::GameObject::Find("DialogHolder");
    if (!holder) return out;
    for (engine::Transform* child : holder->transform()->children())
      if (auto* d = child->gameObject()->GetComponent<DialogUI>(); d && !d->closing()) out.push_back(d);
    return out;
  }
  std::vector<std::string> DialogKeys() {
    std::vector<std::string> out;
    for (DialogUI* d : Dialogs()) out.push_back(d->dialogString);
    return out;
  }
  template <class T>
  std::vector<T*> Windows(const char* holderName) {
    std::vector<T*> out;
    engine::GameObject* holder = engine::GameObject::Find(holderName);
    if (!holder) return out;
    for (engine::Transform* child : holder->transform()->children())
      if (auto* w = child->gameObject()->GetComponent<T>(); w && engine::IsAlive(w)) out.push_back(w);
    return out;
  }
};

}  // namespace quest_test
