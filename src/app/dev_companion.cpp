#include "app/dev_companion.h"

#include <algorithm>
#include <filesystem>

#include "app/dev_story_scenes.h"
#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/world.h"
#include "items/item_manager.h"
#include "platform/data_folder.h"
#include "platform/settings.h"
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

void Companion(const std::string& map, const std::string& companion, std::vector<std::string> gear,
               std::function<Routine(StoryMoment&)> play) {
  UseOwnSaveFolder();
  Moment(map, std::move(play), [companion, gear = std::move(gear)] {
    if (DatabaseManager* db = DatabaseManager::instance()) ApplyCompanionFixture(*db, companion, gear);
  });
}

// The welcome of the town closed; the hero and the squire stand side by side.
Routine InTown(StoryMoment&) {
  co_await NextFrame{};
  StoryMoment::CloseDialogs();
}

// The hero walks into the meadow's monsters and the scout follows, shooting.
Routine OnTheField(StoryMoment&) {
  co_await NextFrame{};
  StoryMoment::CloseDialogs();
}

}  // namespace

void RegisterDevCompanionScenes(World& world) {
  world.RegisterScene("DevCompanionTown", [] { Companion("Town", "Squire", {}, InTown); });
  world.RegisterScene("DevCompanionField", [] { Companion("Meadow1", "Scout", {"BronzeBow"}, OnTheField); });
}
