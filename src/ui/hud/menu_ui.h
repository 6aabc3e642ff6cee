#pragma once
#include "engine/game_object.h"

// The side menu. Its children are laid out by a grid with a fixed column (or
// row) count N: the first N buttons always show, the rest only while the menu
// is expanded. The expand and close buttons stand outside the grid.
class MenuUI : public engine::Component {
 public:
  bool isExpand = false;
  engine::Ref<engine::GameObject> expandMenu;
  engine::Ref<engine::GameObject> closeMenu;

  void Start() override;

  void ClickMenuExpand();
  void ClickMenuShop();
  void ClickMenuInventory();
  void ClickMenuMagic();
  void ClickMenuShapeChange();
  void ClickMenuFriend();
  void ClickMenuPet();
  void ClickMenuQuest();
  void ClickMenuPost();
  void ClickMenuSettings();
  void ClickMenuRestart();
  void UpdateMenuUI();
};
