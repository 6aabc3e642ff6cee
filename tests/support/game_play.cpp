/*
 * Takes a test from the start screen into the running game and taps what the player sees, failing
 * the test at the first step that does not work. EnterGame finds buttons with Below and hands them
 * to Tap, which clicks the centre and steps the world.
 */
#include "support/game_play.h"

#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "progression/dialog_ui.h"

namespace testing_support {

using engine::GameObject;

void GamePlay::EnterGame() {
  ASSERT_TRUE(play.ReachTitle()) << "no start button";
  ASSERT_TRUE(play.PressStart()) << "scene Main was not built";
  // A new game greets the player with the captain's call over a paused game.
  for (int i = 0; i < 3; ++i) {
    DialogUI* dialog = engine::FindObjectOfType<DialogUI>();
    // At most three dialogs are confirmed; a missing or already closing one ends the loop early.
    if (!dialog || dialog->closing()) break;
    Tap(Below(dialog->gameObject(), "ConfirmButton"), "the dialog's confirm button");
  }
}

void GamePlay::Tap(GameObject* object, const std::string& what) {
  ASSERT_NE(object, nullptr) << what;
  ASSERT_TRUE(object->activeInHierarchy()) << what;
  // The click point comes from the canvas rectangle, so the layout is brought up to date first.
  tw.world().GetSystem<engine::UISystem>().RebuildLayout();
  ptr.Click(engine::RectOf(object)->canvasRect().center());
  tw.Step(2);
}

void GamePlay::Tap(const std::string& name) { Tap(GameObject::Find(name), name); }

GameObject* GamePlay::Below(GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  for (engine::Transform* child : root->transform()->children()) {
    if (child->gameObject()->name == name) return child->gameObject();
    if (GameObject* found = Below(child->gameObject(), name)) return found;
  }
  return nullptr;
}

std::string GamePlay::TextOf(GameObject* label) {
  auto* t = label ? label->GetComponent<engine::Text>() : nullptr;
  return t ? t->text : "<no label>";
}

}  // namespace testing_support
