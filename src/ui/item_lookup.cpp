/*
 * Both lookups test the singleton before reaching through it, so a missing data manager or scene
 * gives null.
 */
#include "ui/item_lookup.h"

#include "data/database_manager.h"
#include "world/main_scene.h"

const ItemEntity* ItemRowOf(int itemId) {
  const DatabaseManager* db = DatabaseManager::instance();
  return db ? FindById(db->Items.Entities, itemId) : nullptr;
}

Player* SceneHero() {
  MainScene* scene = MainScene::instance();
  return scene ? scene->player.get() : nullptr;
}
