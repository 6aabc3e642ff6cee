#include "ui/hud/menu_ui.h"

// Least bodies: the menu's handlers are filled in with the HUD below.
void MenuUI::Start() {}
void MenuUI::ClickMenuExpand() {}
void MenuUI::ClickMenuShop() {}
void MenuUI::ClickMenuInventory() {}
void MenuUI::ClickMenuMagic() {}
void MenuUI::ClickMenuShapeChange() {}
void MenuUI::ClickMenuFriend() {}
void MenuUI::ClickMenuPet() {}
void MenuUI::ClickMenuQuest() {}
void MenuUI::ClickMenuPost() {}
void MenuUI::ClickMenuSettings() {}
void MenuUI::ClickMenuRestart() {}
void MenuUI::UpdateMenuUI() {}
