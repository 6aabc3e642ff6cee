/*
 * Turns clicks on the side menu into sounds, panels and a scene change. Most buttons go through
 * Open to a method of the UIManager, while the expand and close buttons flip isExpand and let
 * UpdateMenuUI bring the objects in line with it.
 */
#include "ui/hud/menu_ui.h"

#include "engine/ui/layout.h"
#include "engine/world.h"
#include "ui/audio_manager.h"
#include "ui/hud/ui_manager.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (auto* g = obj.get()) g->SetActive(on);
}

// Plays the click, then runs an opener of the HUD when the HUD is there.
void Open(void (UIManager::*opener)()) {
  AudioManager::Play(SFX::Select);
  if (UIManager* ui = UIManager::instance()) (ui->*opener)();
}

}  // namespace

void MenuUI::Start() { UpdateMenuUI(); }

void MenuUI::UpdateMenuUI() {
  SetActive(closeMenu, isExpand);
  SetActive(expandMenu, !isExpand);
  auto* grid = GetComponent<engine::GridLayoutGroup>();
  // BuildHud sets this to 2, so the loop begins at the third button. Without a grid it is 0 and
  // the whole menu folds away.
  const int alwaysShown = grid ? grid->constraintCount : 0;
  const auto& children = transform()->children();
  for (int i = alwaysShown; i < static_cast<int>(children.size()); ++i) children[i]->gameObject()->SetActive(isExpand);
}

void MenuUI::ClickMenuExpand() {
  AudioManager::Play(SFX::Select);
  isExpand = !isExpand;
  UpdateMenuUI();
}

void MenuUI::ClickMenuShop() { Open(&UIManager::ShowPremiumShopUI); }
void MenuUI::ClickMenuInventory() { Open(&UIManager::ShowInventoryUI); }
void MenuUI::ClickMenuMagic() { Open(&UIManager::ShowMagicUI); }
void MenuUI::ClickMenuShapeChange() { Open(&UIManager::ShowShapeChangeUI); }
void MenuUI::ClickMenuFriend() { Open(&UIManager::ShowFriendUI); }
void MenuUI::ClickMenuPet() { Open(&UIManager::ShowPetUI); }
void MenuUI::ClickMenuQuest() { Open(&UIManager::ShowQuestUI); }
void MenuUI::ClickMenuPost() { Open(&UIManager::ShowPostUI); }
void MenuUI::ClickMenuSettings() { Open(&UIManager::ShowSettingsUI); }

void MenuUI::ClickMenuRestart() {
  AudioManager::Play(SFX::Select);
  // Needs no UIManager, so it does not go through Open.
  engine::SceneManager::LoadScene("CharacterSlot");
}
