#pragma once
#include <string>

#include "engine/game_object.h"

// Opens the story's dialogs: each is a panel made from
// "Prefabs/UI/Panels/DialogUI" under the scene's "DialogHolder", and play
// pauses while one is up.
class DialogManager : public engine::Component {
 public:
  static constexpr const char* kDialogTemplate = "Prefabs/UI/Panels/DialogUI";

  static engine::Ref<DialogManager> instance;
  engine::Ref<engine::GameObject> dialogHolder;  // "DialogHolder", found when the manager is made

  // The cached manager, else the first in the loaded scenes, else a new object
  // "DialogManager" with the component.
  static DialogManager* Instance();

  void Awake() override;
  void OnDestroy() override;

  // Opens the dialog whose text is the string-table entry `dialog`; closing it
  // hands out quest `questId` (-1: none). Then pauses play.
  void ShowDialog(const std::string& dialog, int questId);
};
