/*
 * Tells the rest of the game when the hero stands near a townsperson and when one is clicked. The
 * trigger callbacks switch the ring, the bubble and the HUD's action button and keep the name in
 * MainScene's nearbyNPC; a click goes to the event triggers first and then to the quests.
 */
#include "world/map/npc.h"

#include "engine/ui/ui.h"
#include "progression/event_trigger_manager.h"
#include "progression/quest_manager.h"
#include "ui/hud/ui_manager.h"
#include "world/main_scene.h"

namespace {

// A reference that was never set or whose object is gone is skipped.
void SetActive(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (auto* g = obj.get()) g->SetActive(on);
}

}  // namespace

void NPC::Start() {
  if (auto* b = NPCButton.get()) {
    const std::string name = EnumNameString(currentNPC);
    // The name is captured by value, so it outlives Start, and a later change of currentNPC does
    // not reach the button.
    b->onClick.Connect(this, [this, name] { ClickNPC(name); });
  }
}

void NPC::ClickNPC(const std::string& npc) {
  EventTriggerManager::Instance()->CheckEventTrigger(EventTriggerType::NPCClick, npc);
  QuestManager::Instance()->CheckDialogQuest(npc);
}

void NPC::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!MainScene::IsHeroCollider(other)) return;
  SetActive(focus, true);
  if (UIManager* ui = UIManager::instance()) ui->UpdateActionButton(ActionButtonType::Dialog);
  SetActive(talkImage, true);
  if (MainScene* scene = MainScene::instance()) {
    // Cleared first, so the list holds one name at most: where two circles overlap, the
    // townsperson entered last wins.
    scene->nearbyNPC.clear();
    scene->nearbyNPC.push_back(EnumNameString(currentNPC));
  }
}

void NPC::OnTriggerExit2D(engine::Collider2D* other) {
  if (!MainScene::IsHeroCollider(other)) return;
  SetActive(focus, false);
  // Exits also arrive while the scene unloads, when the HUD or the scene may be gone.
  if (UIManager* ui = UIManager::instance()) ui->UpdateActionButton(ActionButtonType::None);
  SetActive(talkImage, false);
  if (MainScene* scene = MainScene::instance()) scene->nearbyNPC.clear();
}
