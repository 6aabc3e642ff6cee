#pragma once
#include "engine/game_object.h"

namespace engine {
class Text;
}  // namespace engine

// The HUD's quest tracker: the line of the first quest in progress, its count
// badge (value "/" goal) and a hint icon when a tap replays the quest's
// dialog. It is filled only when UIManager.UpdateQuestNavigationUI asks, never
// by itself.
class QuestNavigationUI : public engine::Component {
 public:
  engine::Ref<engine::Text> questInfo;   // carries the localized text binding
  engine::Ref<engine::Text> questValue;  // its parent object is the count badge
  engine::Ref<engine::GameObject> tipIcon;

  void InitQuestNavigationUI(int questId);
  // The tracker's tap: replays the first quest's dialog when its first linked
  // trigger row shows one.
  void ClickQuestNavigation();
};

// Fills the HUD's tracker object (an empty box): frame, line, badge, hint icon,
// the tap. Returns the tracker's component.
QuestNavigationUI* BuildQuestNavigationUI(engine::GameObject* tracker);
