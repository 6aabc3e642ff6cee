#pragma once
#include <string>

#include "data/enums.h"
#include "engine/game_object.h"

namespace engine {
class Button;
class Collider2D;
}  // namespace engine

// A townsperson: standing in its circle offers the action button's dialog
// mode and names it as the character near the hero; its own button (and the
// action button) raises its character-click trigger.
class NPC : public engine::Component {
 public:
  NPCType currentNPC = NPCType::Portal;
  engine::Ref<engine::GameObject> focus;      // the ring shown while the hero is near
  engine::Ref<engine::Button> NPCButton;      // follows the townsperson on the screen
  engine::Ref<engine::GameObject> talkImage;  // the speech bubble shown while the hero is near

  // Wires NPCButton to ClickNPC with the character's name.
  void Start() override;

  // The character-click trigger, then the dialog-quest check for `npc` (an NPCType name).
  void ClickNPC(const std::string& npc);

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
};
