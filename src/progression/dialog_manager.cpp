/*
 * Makes a dialog panel from the template under the holder and pauses play by clearing the game
 * manager's isGameActive. ShowDialog relies on the holder that Awake looked up, and play resumes
 * when DialogUI closes the last open dialog.
 */
#include "progression/dialog_manager.h"

#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/world.h"
#include "progression/dialog_ui.h"
#include "world/game_manager.h"

engine::Ref<DialogManager> DialogManager::instance;

DialogManager* DialogManager::Instance() { return engine::FindOrCreateInstance(instance, "DialogManager"); }

void DialogManager::Awake() {
  if (!dialogHolder) dialogHolder = engine::GameObject::Find("DialogHolder");
}

void DialogManager::OnDestroy() {
  // A second manager being destroyed must not clear the slot of the registered one.
  if (instance.get() == this) instance.reset();
}

void DialogManager::ShowDialog(const std::string& dialog, int questId) {
  engine::GameObject* holder = dialogHolder.get();
  if (!holder) {
    engine::Log::Error("No DialogHolder: dialog {} is not shown", dialog);
    return;
  }
  engine::GameObject* panel = engine::Instantiate(kDialogTemplate, holder->transform());
  DialogUI* ui = panel ? panel->GetComponent<DialogUI>() : nullptr;
  if (!ui) {
    // A panel that cannot close must not pause the game.
    engine::Log::Error("The template {} made no DialogUI: dialog {} is not shown", kDialogTemplate, dialog);
    if (panel) engine::Destroy(panel);
    return;
  }
  panel->transform()->SetAsLastSibling();
  ui->InitDialogUI(dialog, questId);
  // Play is paused last, so both early returns above leave the game running.
  if (GameManager* gm = GameManager::instance()) gm->isGameActive = false;
}
