#pragma once
#include <string>

#include "engine/game_object.h"
#include "ui/popup_window.h"

namespace engine {
class Text;
class Transform;
class World;
}  // namespace engine

// A story dialog: its text over a dimmed, paused screen and a "Confirm"
// button. Closing it hands out its linked quest and raises its dialog-end
// trigger; play resumes once no other dialog is left open. Like a window it
// closes once, however many taps reach it in a frame.
class DialogUI : public PopupWindow {
 public:
  engine::Ref<engine::Text> dialogText;         // carries the localized text binding
  engine::Ref<engine::GameObject> questReward;  // hidden; nothing fills it
  engine::Ref<engine::GameObject> contents;     // the reward block's container
  std::string rewardSlotItem;                   // the reward block's tile template; unused
  int linkedQuest = -1;                         // the quest Id handed out on close; -1 none
  std::string dialogString;                     // the dialog key

  void InitDialogUI(const std::string& dialog, int questId);
  void ClickClose();
};

// "Prefabs/UI/Panels/DialogUI": a full-screen dimmer that takes every tap, a
// text box of five lines and "Confirm" (object "ConfirmButton").
engine::GameObject* BuildDialogUI(engine::Transform* parent);
void RegisterDialogTemplates(engine::World& world);
