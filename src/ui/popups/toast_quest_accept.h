#pragma once
#include <string>

#include "engine/ui/text.h"
#include "ui/popup_window.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

// "Quest accepted" over the quest's line, near the top of the screen; it goes
// 1.5 s of game time after it opens. Several stack downwards in the order
// they opened, and close up as the older ones go.
class ToastQuestAccept : public PopupWindow {
 public:
  static constexpr double kLifetime = 1.5;
  static constexpr float kTop = 64;      // below the map name
  static constexpr float kSpacing = 46;  // one toast's height and its gap

  engine::Ref<engine::Text> messageText;  // carries the localized text binding

  // `questName` is the quest's StringId, which is also its text's key.
  void InitToastQuestAccept(const std::string& questName);
  void LateUpdate() override;
};

engine::GameObject* BuildToastQuestAccept(engine::Transform* parent);
// Registers the toast with the popup registry ("Prefabs/UI/Popups/ToastQuestAccept").
void RegisterToastQuestAccept(engine::World& world);
