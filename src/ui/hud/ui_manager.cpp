#include "ui/hud/ui_manager.h"

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "progression/quest_manager.h"
#include "progression/quest_navigation_ui.h"

engine::Ref<UIManager> UIManager::m_instance;

UIManager* UIManager::instance() { return engine::FindInstance(m_instance); }

void UIManager::Awake() {
  m_instance = this;
  if (!panelHolder) panelHolder = engine::GameObject::Find("PanelHolder");
}

void UIManager::OnDestroy() {
  if (m_instance.get() == this) m_instance.reset();
}

void ShowBar(engine::Slider* bar, engine::Text* label, int value, int maximum) {
  if (bar) {
    bar->SetMaxValue(static_cast<float>(maximum));
    bar->SetValueWithoutNotify(static_cast<float>(value));
  }
  if (label) label->text = fmt::format("{} / {}", value, maximum);
}

std::string ExpPercentText(int exp, int maxExp) {
  if (maxExp <= 0) return "Exp 0.00%";
  return fmt::format("Exp {:.2f}%", static_cast<float>(exp) / static_cast<float>(maxExp) * 100.0f);
}

// Filled in with the panels below: each opener is least until its body lands.
engine::GameObject* UIManager::OpenPanel(const std::string&) { return nullptr; }
void UIManager::ShowInventoryUI() {}
void UIManager::ShowMagicUI() {}
void UIManager::ShowShapeChangeUI() {}
void UIManager::ShowFriendUI() {}
void UIManager::ShowPetUI() {}
void UIManager::ShowQuestUI() {}
void UIManager::ShowSettingsUI() {}
void UIManager::ShowPremiumShopUI() {}
void UIManager::ShowPostUI() {}
void UIManager::ShowTeleportUI() {}
void UIManager::ShowWarehouseUI() {}
void UIManager::ShowCraftUI(CraftType) {}
void UIManager::ShowShopUI(ShopType) {}
void UIManager::ShowMissionUI() {}
void UIManager::ShowEnchantUI() {}
void UIManager::ShowFacilityUI(NPCType) {}

// HUD refreshes: least until the HUD's bodies land below.
void UIManager::UpdateHealthBar() {}
void UIManager::UpdateManaBar() {}
void UIManager::UpdateExpBar() {}
void UIManager::UpdateLevel() {}
void UIManager::UpdateMapInfo() {}
void UIManager::UpdateGold() {}
void UIManager::UpdateGem() {}
void UIManager::UpdateActionButton(ActionButtonType) {}
void UIManager::UpdateMissionInfoUI() {}
void UIManager::CreateItemLog(int, int) {}
void UIManager::CreateGoldLog(int) {}
void UIManager::CreateGemLog(int) {}

void UIManager::UpdateQuestNavigationUI() {
  engine::GameObject* tracker = questNavigation.get();
  if (!tracker) return;
  const std::vector<int>& inProgress = QuestManager::Instance()->inProgressQuest;
  if (inProgress.empty()) {
    tracker->SetActive(false);
    return;
  }
  tracker->SetActive(true);
  if (auto* nav = tracker->GetComponent<QuestNavigationUI>()) nav->InitQuestNavigationUI(inProgress.front());
}

void UIManager::SetActiveActionButton(bool active) {
  if (auto* b = actionButton.get()) b->SetActive(active);
}

void UIManager::SetActiveDungeonTimer(bool active) {
  if (auto* t = dungeonTimer.get()) t->SetActive(active);
}

void UIManager::UpdateDungeonTimer(const std::string& timeString) {
  if (auto* t = dungeonTimerText.get()) t->text = timeString;
}

void UIManager::SetActiveLoading(bool active) {
  if (auto* l = loading.get()) l->SetActive(active);
}
