#include "app/dev_companion.h"

#include <algorithm>
#include <filesystem>

#include "app/dev_hero.h"
#include "app/dev_story_scenes.h"
#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/world.h"
#include "items/item_manager.h"
#include "platform/data_folder.h"
#include "platform/settings.h"
#include "world/actors/player.h"
#include "world/companion/allince.h"
#include "world/main_scene.h"

using namespace engine;

void ApplyCompanionFixture(DatabaseManager& db, const std::string& stringId, const std::vector<std::string>& gear) {
  const FriendEntity* row = FindByStringId(db.Friends.Entities, stringId);
  const MagicBuffEntity* buff = FindByStringId(db.MagicBuffs.Entities, "Friend");
  if (!row || !buff) {
    Log::Error("Companion fixture: no Friends row {} or no \"Friend\" buff row", stringId);
    return;
  }
  FriendData owned(row->Id, 1, -1);
  for (const std::string& name : gear) {
    const ItemEntity* item = FindByStringId(db.Items.Entities, name);
    if (!item) {
      Log::Warning("Companion fixture: no item {}", name);
      continue;
    }
    ItemData piece;
    piece.Id = item->Id;
    piece.Number = 1;
    piece.EquipSlot = static_cast<int>(ItemManager::Instance()->GetEquipSlot(item->Id));
    owned.friendInventoryData.push_back(piece);
  }
  std::erase_if(db.userData.friendData, [&](const FriendData& f) { return f.Id == row->Id; });
  db.userData.friendData.push_back(owned);
  db.selectFriend(row->Id);
  db.currentFriend(row->Id);
  // A second short of the table's duration reads as a buff restored from the
  // save, which keeps the current companion.
  std::erase_if(db.localData.buffData, [&](const BuffData& b) { return b.Id == buff->Id; });
  BuffData record;
  record.Id = buff->Id;
  record.Duration = buff->Duration - 1;
  db.localData.buffData.push_back(record);
  if (!db.CommitUserData(SaveMode::Now)) return;
  if (auto written = db.SaveLocalData(); !written) Log::Error("Companion fixture: device save not written");
  if (auto saved = platform::Settings::Instance().Save(); !saved) Log::Warning("Companion fixture: settings not written");
}

namespace {

// A save folder of the scene's own, emptied for every start.
void UseOwnSaveFolder() {
  const std::string folder = platform::DataFolder::Current() + "/DevCompanion";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  platform::DataFolder::SetCurrent(folder);
  platform::Settings::Open(folder);
}

// `heavyBag` armours go into the hero's bag before the companion fixture
// writes the save. The map spawns none of its own monsters this run, so that
// the scene's target is the only one.
void Companion(const std::string& map, const std::string& companion, std::vector<std::string> gear,
               std::function<Routine(StoryMoment&)> play, int heavyBag = 0) {
  UseOwnSaveFolder();
  Moment(map, std::move(play), [map, companion, gear = std::move(gear), heavyBag] {
    DatabaseManager* db = DatabaseManager::instance();
    if (!db) return;
    for (MapEntity& row : db->Maps.Entities)
      if (row.StringId == map) {
        row.MonsterNumber = 0;
        row.Boss.clear();
      }
    if (const ItemEntity* armour = FindByStringId(db->Items.Entities, "IronArmor"))
      for (int i = 0; i < heavyBag; ++i) db->userData.inventoryData.push_back({armour->Id, 1});
    ApplyCompanionFixture(*db, companion, gear);
  });
}

// The welcome of the town closed; the hero and the squire stand side by side.
Routine InTown(StoryMoment&) {
  co_await NextFrame{};
  StoryMoment::CloseDialogs();
}

// A monster well above the level of both, ahead of the hero. The hero is
// overloaded (all three load buffs) and cannot strike, so every blow and
// every "Miss" is the scout's: at that level difference half its arrows miss.
Routine OnTheField(StoryMoment&) {
  co_await NextFrame{};
  StoryMoment::CloseDialogs();
  if (MainScene* scene = MainScene::instance(); scene && scene->player)
    PlaceTrainingTarget(scene->player->transform()->position() + Vec3{4.2f, 0, 0}, 16);
}

}  // namespace

void RegisterDevCompanionScenes(World& world) {
  world.RegisterScene("DevCompanionTown", [] { Companion("Town", "Squire", {}, InTown); });
  world.RegisterScene("DevCompanionField", [] { Companion("Meadow1", "Scout", {"BronzeBow"}, OnTheField, 40); });
}
