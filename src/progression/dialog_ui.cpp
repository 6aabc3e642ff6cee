#include "progression/dialog_ui.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "progression/dialog_manager.h"
#include "progression/event_trigger_manager.h"
#include "progression/quest_manager.h"
#include "ui/widgets/placement.h"
#include "ui/widgets/window_frame.h"
#include "world/game_manager.h"

using engine::RectOf;

namespace {

constexpr engine::Vec2 kWindow{500, 150};
constexpr float kPad = 16;
constexpr engine::Vec2 kButton{96, 28};
constexpr float kButtonBottom = 12;

// Another dialog of the scene that is still up.
bool OtherDialogOpen(const DialogUI* self) {
  for (DialogUI* d : engine::FindObjectsOfType<DialogUI>())
    if (d != self && !d->closing()) return true;
  return false;
}

}  // namespace

void DialogUI::InitDialogUI(const std::string& dialog, int questId) {
  dialogString = dialog;
  widgets::SetLabelKey(dialogText.get(), dialog);
  if (auto* reward = questReward.get()) reward->SetActive(false);
  linkedQuest = questId;
}

void DialogUI::ClickClose() {
  // The first tap closes; a second one in the same frame (the panel goes at its
  // end) must not hand out the quest or raise the dialog's end again.
  if (!BeginClosing(Sound::Click)) return;
  if (linkedQuest >= 1) {
    QuestManager* quests = QuestManager::Instance();
    const auto& inProgress = quests->inProgressQuest;
    if (std::find(inProgress.begin(), inProgress.end(), linkedQuest) == inProgress.end())
      quests->AcceptQuest(linkedQuest);
  }
  const std::string key = dialogString;
  EventTriggerManager::Instance()->CheckEventTrigger(EventTriggerType::DialogEnd, key);
  // A dialog opened on top (by the trigger above, or earlier) keeps play paused.
  if (!OtherDialogOpen(this))
    if (GameManager* gm = GameManager::instance()) gm->isGameActive = true;
  engine::Destroy(gameObject());
}

engine::GameObject* BuildDialogUI(engine::Transform* parent) {
  widgets::WindowFrame f = widgets::CreateWindowFrame("DialogUI", parent, kWindow);
  auto* dialog = f.root->AddComponent<DialogUI>();
  // The box sits low, so the scene stays in sight above it.
  RectOf(f.window)->Place({0.5f, 0}, {0, 12}, kWindow);
  engine::Transform* window = f.window->transform();

  engine::Text* text = widgets::CreateLocalizedLabel("DialogText", window, "");
  text->alignment = engine::TextAnchor::UpperLeft;
  text->truncate = true;
  auto* rt = RectOf(text);
  rt->Stretch();
  rt->SetOffsetMin({kPad, kButtonBottom + kButton.y + 6});
  rt->SetOffsetMax({-kPad, -12});
  dialog->dialogText = text;

  engine::GameObject* reward = engine::CreateUIObject("QuestReward", window);
  RectOf(reward)->Place({0.5f, 1}, {0, -12}, {kWindow.x - 2 * kPad, 40});
  engine::GameObject* contents = engine::CreateUIObject("Contents", reward->transform());
  RectOf(contents)->Stretch();
  reward->SetActive(false);
  dialog->questReward = reward;
  dialog->contents = contents;

  engine::Button* confirm =
      widgets::PlacedButton(window, "ConfirmButton", "Confirm", {{1, 0}, {-kPad, kButtonBottom}, kButton});
  PopupWindow::Bind(confirm, dialog, &DialogUI::ClickClose);
  return f.root;
}

void RegisterDialogTemplates(engine::World& world) {
  world.RegisterTemplate(DialogManager::kDialogTemplate, BuildDialogUI);
}
