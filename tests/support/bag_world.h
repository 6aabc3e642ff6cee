#pragma once
#include <string>
#include <vector>

#include "data/database_manager.h"
#include "engine/ui/ui.h"
#include "engine/ui_pointer.h"
#include "platform/temp_folder.h"
#include "support/harness.h"

class MainScene;
class Player;

namespace testing_support {

// A headless world for the bag screens: the data manager on the fixture pack
// with its saves in a temporary folder, a hero of chosen stats reached through
// MainScene.player (the scene's controller is switched off, so no map is
// built), a screen canvas with the panel, popup and toast holders, an audio
// manager whose sounds are recorded, and the item templates registered.
class BagWorld {
 public:
  BagWorld();
  ~BagWorld();

  // A new Items row (replacing a row of that id), with the columns the rules
  // read left at their neutral values.
  ItemEntity& Item(int id, const std::string& stringId, const std::string& type, const std::string& tier = "Normal");
  // A stackable, used-up item such as a potion.
  ItemEntity& Stack(int id, const std::string& stringId, const std::string& type, float weight = 0.5f);
  void Bag(std::vector<ItemData> entries) { db->userData.inventoryData = std::move(entries); }
  std::vector<ItemData>& bag() { return db->userData.inventoryData; }

  // The object at a path under `root` ("Window/CloseButton"); null when none.
  static engine::GameObject* Child(engine::GameObject* root, const std::string& path);
  static std::string Text(engine::GameObject* root, const std::string& path);
  // A tap in the middle of the object at `path` (delivered on the next frame).
  void Tap(engine::GameObject* root, const std::string& path);
  void Tap(engine::Component* widget);
  void Tap(engine::GameObject* object);
  // Interface clicks heard since the last ClearSounds.
  int Clicks();
  void ClearSounds();

  std::string SavedUserData();
  std::string SavedLocalData();

  TestWorld tw;
  ui_test::Pointer pointer{tw};
  platform::TempFolder dir;
  DatabaseManager* db = nullptr;
  MainScene* scene = nullptr;
  Player* player = nullptr;
};

}  // namespace testing_support
