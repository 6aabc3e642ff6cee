/*
 * Builds a small world for item screens, with items that the tests define, taps that go through
 * the pointer and read-backs of sounds and save files. The constructor sets the folders and
 * templates first, then creates the managers, the hero and the canvas, and finally loads the save
 * and empties the items. Tests then add rows, tap, and step the world to let the taps take effect.
 */
#include "support/bag_world.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "items/item_templates.h"
#include "platform/data_folder.h"
#include "platform/files.h"
#include "platform/locale/localization.h"
#include "platform/settings.h"
#include "ui/audio_manager.h"
#include "ui/item_ui_templates.h"
#include "ui/ui_templates.h"
#include "ui/widgets/placement.h"
#include "world/actors/player.h"
#include "world/game_manager.h"
#include "world/main_scene.h"

namespace testing_support {

// The folders are set before the data manager exists, so it starts on the temporary saves and the
// fixture tables. The scene and the hero are disabled before the first step.
BagWorld::BagWorld() {
  platform::DataFolder::SetCurrent(dir.str());
  platform::Settings::Open(dir.str());
  DatabaseManager::tablesFolder = std::string(QM_TEST_FIXTURES) + "/data/pack";
  RegisterUiTemplates(tw.world());
  RegisterItemUiTemplates(tw.world());
  RegisterItemTemplates(tw.world());
  auto& w = tw.world();
  db = w.CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
  w.CreateGameObject("GameManager")->AddComponent<GameManager>();
  auto* audio = w.CreateGameObject("AudioManager")->AddComponent<AudioManager>();
  audio->sfxClips = AudioManager::LoadSfxClips();
  scene = w.CreateGameObject("MainScene")->AddComponent<MainScene>();
  scene->SetEnabled(false);
  player = w.CreateGameObject("Player")->AddComponent<Player>();
  player->SetEnabled(false);
  player->carableWeight = 100;
  scene->player = player;
  auto* canvas = engine::CreateCanvas("Canvas");
  widgets::CreateHolders(canvas->transform(), {"PanelHolder", "PopupHolder", "ToastHolder"});
  tw.Step();
  tw.world().GetSystem<platform::l10n::Localization>().SelectLocale(1);  // English
  db->LoadUserData();
  // Only the item rows and the bag are emptied, after loading, so that the load cannot bring them
  // back.
  db->Items.Entities.clear();
  db->userData.inventoryData.clear();
}

// The folder is a static member and would otherwise carry over into the next test.
BagWorld::~BagWorld() { DatabaseManager::tablesFolder.clear(); }

// Erases any row with this id first, so ids stay unique. The reference points into the vector:
// finish with it before adding another row, which may move the elements.
ItemEntity& BagWorld::Item(int id, const std::string& stringId, const std::string& type, const std::string& tier) {
  auto& rows = db->Items.Entities;
  std::erase_if(rows, [id](const ItemEntity& r) { return r.Id == id; });
  ItemEntity row;
  row.Id = id;
  row.StringId = stringId;
  row.Type = type;
  row.Tier = tier;
  row.Icon = stringId;
  row.Equipable = "All";
  row.Weight = 1;
  row.OverlapMaxNumber = 1;
  rows.push_back(row);
  return rows.back();
}

// Built on Item, so the same replacement and the same short-lived reference apply.
ItemEntity& BagWorld::Stack(int id, const std::string& stringId, const std::string& type, float weight) {
  ItemEntity& row = Item(id, stringId, type);
  row.Overlap = true;
  row.Delete = true;
  row.OverlapMaxNumber = 99;
  row.Weight = weight;
  return row;
}

engine::GameObject* BagWorld::Child(engine::GameObject* root, const std::string& path) {
  auto* t = root ? root->transform()->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

// A missing object or label yields a marker with the path, so a failed comparison names it.
std::string BagWorld::Text(engine::GameObject* root, const std::string& path) {
  auto* go = Child(root, path);
  auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
  return text ? text->text : "<no label " + path + ">";
}

void BagWorld::Tap(engine::GameObject* root, const std::string& path) {
  engine::GameObject* go = Child(root, path);
  if (!go) {
    ADD_FAILURE() << "nothing at " << path;
    return;
  }
  Tap(engine::RectOf(go));
}

// The other overloads end here. Layout is rebuilt first, because a widget created or moved since
// the last frame would otherwise give an outdated centre.
void BagWorld::Tap(engine::Component* widget) {
  if (!widget) {
    ADD_FAILURE() << "no widget to tap";
    return;
  }
  tw.world().GetSystem<engine::UISystem>().RebuildLayout();
  pointer.Click(engine::RectOf(widget)->canvasRect().center());
}

void BagWorld::Tap(engine::GameObject* object) {
  if (!object) {
    ADD_FAILURE() << "no object to tap";
    return;
  }
  Tap(engine::RectOf(object));
}

int BagWorld::Clicks() {
  int n = 0;
  for (auto& p : tw.world().GetSystem<engine::AudioSystem>().recorder()->played()) n += p.clip == "Select";
  return n;
}

void BagWorld::ClearSounds() { tw.world().GetSystem<engine::AudioSystem>().recorder()->ClearLog(); }

// Reads the file, not the data in memory, so it shows only what was really saved. An unreadable
// file gives an empty string.
std::string BagWorld::SavedUserData() {
  return platform::Files::Current().ReadAllText(db->userDataFilePath).value_or("");
}

std::string BagWorld::SavedLocalData() {
  return platform::Files::Current().ReadAllText(db->localDataFilePath).value_or("");
}

}  // namespace testing_support
