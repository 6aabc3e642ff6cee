/*
 * Runs a fast-travel panel: the player picks a tab, an area and a stage, then pays an item to
 * change map. Start builds a pool of rows and slots once, and later clicks refill or hide them
 * instead of making new ones. Control falls through in one direction: a tab click selects area 0,
 * an area click selects stage 0, and a stage click redraws everything from the three selection
 * indexes and the two lists built on the way. Unlock state is read from the save's map list at
 * each redraw, and the move itself repeats the checks before it takes payment.
 */
#include "progression/teleport_ui.h"

#include <algorithm>
#include <array>

#include "data/database_manager.h"
#include "data/enums.h"
#include "engine/log.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "items/item_manager.h"
#include "platform/locale/localized_string.h"
#include "progression/panel_parts.h"
#include "ui/audio_manager.h"
#include "ui/hud/ui_manager.h"
#include "ui/popup_manager.h"
#include "ui/widgets/window_frame.h"
#include "world/game_manager.h"
#include "world/main_scene.h"

using engine::Log;
using panel_parts::Data;
using panel_parts::MakeFromTemplate;
using panel_parts::SetActive;

namespace {

constexpr engine::Color kSelectedIcon = engine::Color::White();
// Opaque black for the icon of a tab that is not selected, against white for the selected one;
// UpdateUI swaps the two.
constexpr engine::Color kIdleIcon{0, 0, 0, 1};

void PlaySelect() { AudioManager::Play(SFX::Select); }

// A map counts as unlocked by being listed in the save's mapData; no flag inside the entry is
// read.
bool Unlocked(const DatabaseManager& db, int mapId) {
  const auto& maps = db.userData.mapData;
  return std::any_of(maps.begin(), maps.end(), [&](const MapData& m) { return m.Id == mapId; });
}

// The Items row of a fixed item name; null (logged) when the pack lacks it.
const ItemEntity* NamedItem(const DatabaseManager& db, const std::string& stringId, const char* caller) {
  const ItemEntity* item = FindByStringId(db.Items.Entities, stringId);
  // An empty name is not logged, because a blank column is a normal way for a table row to say it
  // has no item.
  if (!item && !stringId.empty()) Log::Error("{}: item {} has no Items row", caller, stringId);
  return item;
}

// The reward item name of a dungeon's difficulty (Easy, Normal, Hard by index).
const std::string* DifficultyReward(const MapDungeonEntity& dungeon, int index) {
  switch (index) {
    case 0: return &dungeon.EasyReward;
    case 1: return &dungeon.NormalReward;
    case 2: return &dungeon.HardReward;
    // An index outside 0 to 2 gives null, which the callers treat as no reward. The other results
    // point into the dungeon row itself, so they last only as long as that row.
    default: return nullptr;
  }
}

// Item tiles of one monster's drops, rarest column first.
void ListDrops(const DatabaseManager& db, const std::string& monsterStringId, engine::GameObject* container,
               const std::string& tileTemplate) {
  // A map row may leave its monster name blank; that gives an empty list without an error.
  if (monsterStringId.empty() || !container) return;
  const MonsterEntity* monster = FindByStringId(db.Monsters.Entities, monsterStringId);
  if (!monster) {
    Log::Error("Drop preview: monster {} has no Monsters row", monsterStringId);
    return;
  }
  const std::array<const std::string*, 15> columns = {
      &monster->VeryRarelyDrop0,   &monster->VeryRarelyDrop1,   &monster->VeryRarelyDrop2,
      &monster->RarelyDrop0,       &monster->RarelyDrop1,       &monster->RarelyDrop2,
      &monster->UncommonlyDrop0,   &monster->UncommonlyDrop1,   &monster->UncommonlyDrop2,
      &monster->CommonlyDrop0,     &monster->CommonlyDrop1,     &monster->CommonlyDrop2,
      &monster->VeryCommonlyDrop0, &monster->VeryCommonlyDrop1, &monster->VeryCommonlyDrop2};
  for (const std::string* column : columns) {
    if (column->empty()) continue;
    const ItemEntity* item = NamedItem(db, *column, "Drop preview");
    // One missing item costs one tile; the remaining columns are still listed.
    if (!item) continue;
    auto* tile = MakeFromTemplate<ItemSlotItem>(tileTemplate, container->transform(), "item tile");
    // Every further tile would come from the same template, so a failure here ends the list
    // instead of repeating itself up to 15 times.
    if (!tile) return;
    tile->InitItemSlotItem(item->Id, 0, 0, false, false, false, false);
    // The click handler keeps a copy of the id, so it does not depend on the table row when it
    // runs later.
    const int itemId = item->Id;
    if (auto* b = tile->button.get())
      b->onClick.Connect(tile, [itemId] { PopupManager::Instance()->ItemInfoPopup(itemId, 0, 0); });
  }
}

}  // namespace

// ---- rows and slots ----

void MapListItem::InitMapListItem(int newIndex, const std::string& newArea, bool newBossMap, bool newLocked,
                                  int newUnlockLevel, bool select) {
  index = newIndex;
  unlockLevelValue = newUnlockLevel;
  if (auto* img = frameImage.get()) img->sprite = newBossMap ? currentMapFrame : normalMapFrame;
  widgets::SetLabelKey(mapNameText.get(), newArea);
  SetActive(bossImage, newBossMap);
  SetActive(focus, select);
  SetActive(locked, newLocked);
  DatabaseManager* db = DatabaseManager::instance();
  // Without a database the player counts as level 0.
  const int level = db ? db->userData.Level : 0;
  // For a locked area with unlock level 20, a level 12 player sees the badge; a level 25 player
  // sees just the lock, since level is no longer what is missing.
  SetActive(unlockLevel, newLocked && level < newUnlockLevel);
  if (auto* label = unlockLevelText.get())
    if (auto* binding = label->GetComponent<platform::l10n::LocalizedStringBinding>())
      binding->SetArguments({{"level", newUnlockLevel}});
}

void StageSlotItem::InitStageSlotItem(int index, bool current, bool unlock, bool selected) {
  // The current frame takes precedence over the unlock state; the locked frame is left for a stage
  // that is neither current nor unlocked.
  if (auto* img = frame.get()) img->sprite = current ? currentFrame : (unlock ? unlockFrame : lockedFrame);
  if (auto* t = stageNumber.get()) t->text = unlock ? std::to_string(index + 1) : std::string();
  SetActive(focus, selected);
  SetActive(locked, !unlock);
}

void DungeonSlotItem::InitDungeonSlotItem(const std::string& dungeon, int index, bool unlock, bool selected) {
  widgets::SetLabelKey(dungeonDifficultyText.get(),
                       "Difficulty_" + std::string(EnumName(static_cast<DungeonDifficulty>(index))));
  if (!dungeon.empty())
    if (DatabaseManager* db = DatabaseManager::instance()) {
      // The area text of a dungeon map doubles as the StringId of its MapDungeons row, which is
      // how UpdateUI can pass an area name here.
      const MapDungeonEntity* row = FindByStringId(db->MapDungeons.Entities, dungeon);
      const std::string* rewardName = row ? DifficultyReward(*row, index) : nullptr;
      if (!row) Log::Error("Dungeon slot: {} has no MapDungeons row", dungeon);
      const ItemEntity* item = rewardName ? NamedItem(*db, *rewardName, "Dungeon slot") : nullptr;
      // The tile is set even when no item was found, with id -1. Slots are reused from one dungeon
      // to the next, so skipping the call would leave the previous dungeon's reward on display.
      if (auto* tile = reward.get()) tile->InitItemSlotItem(item ? item->Id : -1, 0, 1, false, false, false, false);
    }
  SetActive(focus, selected);
  SetActive(locked, !unlock);
  SetActive(dungeonDifficultyText, unlock);
  SetActive(reward, unlock);
  SetActive(rewardText, unlock);
}

void WholeFieldSlotItem::InitWholeFieldSlotItem(const std::string& areaName) {
  if (areaName.empty()) return;
  // Old tiles go first because UpdateUI calls this on each redraw of a whole-field area; without
  // it the drops would pile up. It also runs before the lookup, so an unknown area ends with empty
  // lists and not with another area's drops.
  for (const auto* holder : {&bossDropContents, &normalDropContents})
    if (auto* go = holder->get())
      for (engine::Transform* child : go->transform()->children()) engine::Destroy(child->gameObject());
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return;
  // The preview is taken from the first Maps row of the area; the monsters of any further rows
  // with the same Area are not read.
  const MapEntity* first = FindFirst(db->Maps.Entities, [&](const MapEntity& m) { return m.Area == areaName; });
  if (!first) {
    Log::Error("Drop preview: area {} has no Maps row", areaName);
    return;
  }
  ListDrops(*db, first->Boss, bossDropContents.get(), dropItemSlotItem);
  ListDrops(*db, first->Monster0, normalDropContents.get(), dropItemSlotItem);
}

// ---- the panel ----

std::vector<std::string> TeleportUI::GetUniqueAreaList(const std::vector<MapEntity>& maps) {
  // Rows with areas A, B, A give A, B. The position in this result is what the panel uses as an
  // area index, so table order decides the order of the list.
  std::vector<std::string> areas;
  for (const MapEntity& m : maps)
    if (m.Teleportable && std::find(areas.begin(), areas.end(), m.Area) == areas.end()) areas.push_back(m.Area);
  return areas;
}

bool TeleportUI::CheckAreaUnlock(const std::string& newArea) {
  DatabaseManager* db = Data("CheckAreaUnlock");
  if (!db) return false;
  // One unlocked map is enough to open its area, so an open area can still hold locked stages.
  for (const MapData& unlocked : db->userData.mapData) {
    const MapEntity* map = FindById(db->Maps.Entities, unlocked.Id);
    if (!map) {
      // A save may name maps a newer pack lacks.
      Log::Warning("CheckAreaUnlock: unlocked map {} has no Maps row", unlocked.Id);
      continue;
    }
    if (map->Area == newArea) return true;
  }
  return false;
}

void TeleportUI::Start() {
  DatabaseManager* db = Data("TeleportUI");
  if (!db) return;
  ItemManager* items = ItemManager::Instance();
  if (const ItemEntity* key = NamedItem(*db, kKeyItem, "TeleportUI"))
    if (auto* icon = currentDungeonCostIcon.get()) icon->sprite = items->GetItemIcon(key->Id);
  if (const ItemEntity* stone = NamedItem(*db, kStoneItem, "TeleportUI"))
    if (auto* icon = currentCostIcon.get()) icon->sprite = items->GetItemIcon(stone->Id);

  // Rows for the teleportable areas of both tabs; each tab shows its own.
  const std::vector<std::string> areas = GetUniqueAreaList(db->Maps.Entities);
  if (engine::GameObject* holder = contents.get())
    for (int i = 0; i < static_cast<int>(areas.size()); ++i) {
      auto* row = MakeFromTemplate<MapListItem>(contentsListItem, holder->transform(), "MapListItem");
      // Stopping, not skipping, keeps a row's position in areaRows_ equal to the index its click
      // handler captured. The slot loops below follow the same rule.
      if (!row) break;
      // These values are provisional: the ClickTab call at the end of Start fills the rows again
      // for the Field tab and hides the surplus ones.
      row->InitMapListItem(i, areas[static_cast<size_t>(i)], false, !CheckAreaUnlock(areas[static_cast<size_t>(i)]),
                           -1, i == selectArea);
      if (auto* b = row->button.get()) b->onClick.Connect(this, [this, i] { ClickArea(i); });
      areaRows_.emplace_back(row);
    }

  const int stageCount = std::max(db->GetConstant(ConstantName::StageMaxCount), 0);
  if (engine::GameObject* holder = stageContents.get())
    for (int i = 0; i < stageCount; ++i) {
      auto* slot = MakeFromTemplate<StageSlotItem>(stageContentsListItem, holder->transform(), "StageSlotItem");
      if (!slot) break;
      slot->InitStageSlotItem(i, false, false, false);
      if (auto* b = slot->button.get()) b->onClick.Connect(this, [this, i] { ClickStage(i); });
      stageSlots_.emplace_back(slot);
    }

  if (engine::GameObject* holder = wholeFieldContents.get())
    if (auto* slot = MakeFromTemplate<WholeFieldSlotItem>(wholeFieldContentsListItem, holder->transform(),
                                                          "WholeFieldSlotItem")) {
      wholeFieldSlot_ = slot;
      // The empty name returns at once, so the slot is left as its template made it until a
      // whole-field area is selected.
      slot->InitWholeFieldSlotItem("");
    }

  if (engine::GameObject* holder = dungeonContents.get())
    for (int i = 0; i < EnumCount<DungeonDifficulty>(); ++i) {
      auto* slot = MakeFromTemplate<DungeonSlotItem>(dungeonContentsListItem, holder->transform(), "DungeonSlotItem");
      if (!slot) break;
      // With an empty dungeon name the reward lookup is skipped, and the slot starts out locked.
      slot->InitDungeonSlotItem("", i, false, false);
      // A difficulty is handled as a stage index: slot 1 selects the second map of the dungeon's
      // area.
      if (auto* b = slot->button.get()) b->onClick.Connect(this, [this, i] { ClickStage(i); });
      if (ItemSlotItem* tile = slot->reward.get())
        if (auto* b = tile->button.get()) b->onClick.Connect(this, [this, i] { ClickDungeonReward(i); });
      dungeonSlots_.emplace_back(slot);
    }

  if (auto* b = moveButton.get()) b->onClick.Connect(this, [this] { ClickMove(); });
  // Must come last: it runs through to UpdateUI, which fills the rows and slots made above and
  // would find nothing to fill any earlier.
  ClickTab(0);
}

void TeleportUI::ClickTab(int index) {
  PlaySelect();
  DatabaseManager* db = Data("ClickTab");
  if (!db) return;
  selectTab = index;
  std::vector<MapEntity> rows;
  for (const MapEntity& m : db->Maps.Entities) {
    const bool fieldTab = m.Type == "Field" || m.Type == "WholeField";
    // Field and WholeField maps share one tab; any index other than the Dungeon tab's selects
    // them.
    if (index == static_cast<int>(TeleportTabType::Dungeon) ? m.Type == "Dungeon" : fieldTab) rows.push_back(m);
  }
  // Replaced before ClickArea runs, since the area index is looked up in this list. Maps that are
  // not teleportable drop out here.
  currentTabAreaList = GetUniqueAreaList(rows);
  ClickArea(0);
}

void TeleportUI::ClickArea(int index) {
  PlaySelect();
  DatabaseManager* db = Data("ClickArea");
  if (!db) return;
  selectArea = index;
  // Cleared before the range check, so a tab without areas ends with no stages and not with those
  // of the last area.
  currentAreaStageList.clear();
  if (index >= 0 && index < static_cast<int>(currentTabAreaList.size())) {
    const std::string& area = currentTabAreaList[static_cast<size_t>(index)];
    // Table order sets the stage numbers. For a dungeon it also sets the difficulty, so its maps
    // must stand in the order Easy, Normal, Hard.
    for (const MapEntity& m : db->Maps.Entities)
      if (m.Area == area) currentAreaStageList.push_back(m);
  }
  ClickStage(0);
}

void TeleportUI::ClickStage(int index) {
  PlaySelect();
  // The index is stored unchecked; UpdateUI and ClickMove each test it against the stage list
  // before using it.
  selectStage = index;
  UpdateUI();
}

void TeleportUI::UpdateUI() {
  DatabaseManager* db = Data("TeleportUI.UpdateUI");
  if (!db) return;
  const bool dungeonTab = selectTab == static_cast<int>(TeleportTabType::Dungeon);

  for (int i = 0; i < EnumCount<TeleportTabType>(); ++i) {
    const bool selected = i == selectTab;
    // The three tab lists are checked one by one, so a panel set up with fewer entries in one of
    // them still draws the others.
    if (i < static_cast<int>(tabFocus.size())) SetActive(tabFocus[static_cast<size_t>(i)], selected);
    if (i < static_cast<int>(tabIcon.size()))
      if (auto* icon = tabIcon[static_cast<size_t>(i)].get()) icon->color = selected ? kSelectedIcon : kIdleIcon;
    if (i < static_cast<int>(tabName.size()))
      if (auto* name = tabName[static_cast<size_t>(i)].get())
        if (UIManager* ui = UIManager::instance()) name->color = ui->tabColor[selected ? 1 : 0];
  }

  const int areaCount = static_cast<int>(currentTabAreaList.size());
  for (int i = 0; i < static_cast<int>(areaRows_.size()); ++i) {
    MapListItem* row = areaRows_[static_cast<size_t>(i)].get();
    if (!row) continue;
    // Surplus rows are hidden, not destroyed: with 8 rows and 3 areas on this tab, rows 3 to 7 are
    // switched off and wait for the other tab.
    row->gameObject()->SetActive(i < areaCount);
    if (i >= areaCount) continue;
    const std::string& area = currentTabAreaList[static_cast<size_t>(i)];
    const MapEntity* first = FindFirst(db->Maps.Entities, [&](const MapEntity& m) { return m.Area == area; });
    // Stays -1 on the Field tab and for a dungeon without a row, which keeps the level badge
    // hidden.
    int level = -1;
    if (dungeonTab) {
      if (const MapDungeonEntity* d = FindByStringId(db->MapDungeons.Entities, area))
        level = d->UnlockLevel;
      else
        Log::Error("TeleportUI: dungeon area {} has no MapDungeons row", area);
    }
    row->InitMapListItem(i, area, first && first->Type == "WholeField", !CheckAreaUnlock(area), level,
                         i == selectArea);
  }

  // The selected stage; none for a tab without areas or an index past the area's maps.
  const int mapCount = static_cast<int>(currentAreaStageList.size());
  // Points into currentAreaStageList, which nothing in this method changes, so it holds to the end
  // of the redraw.
  const MapEntity* stage =
      selectStage >= 0 && selectStage < mapCount ? &currentAreaStageList[static_cast<size_t>(selectStage)] : nullptr;
  // An empty type matches none of the three branches below, so without a stage all three sections
  // end up hidden.
  const std::string type = stage ? stage->Type : std::string();
  const std::string area =
      selectArea >= 0 && selectArea < areaCount ? currentTabAreaList[static_cast<size_t>(selectArea)] : std::string();

  // Just the slots of the selected type are refreshed. The others may hold old contents, but their
  // section is switched off further down.
  if (type == "Field")
    for (int i = 0; i < static_cast<int>(stageSlots_.size()); ++i) {
      StageSlotItem* slot = stageSlots_[static_cast<size_t>(i)].get();
      if (!slot) continue;
      slot->gameObject()->SetActive(i < mapCount);
      if (i < mapCount)
        slot->InitStageSlotItem(i, false, Unlocked(*db, currentAreaStageList[static_cast<size_t>(i)].Id),
                                i == selectStage);
    }
  if (type == "WholeField")
    if (WholeFieldSlotItem* slot = wholeFieldSlot_.get()) {
      slot->gameObject()->SetActive(mapCount > 0);
      // front() has an element here: a non-empty type means a stage was found, so the list is not
      // empty.
      slot->InitWholeFieldSlotItem(currentAreaStageList.front().Area);
    }
  if (type == "Dungeon")
    for (int i = 0; i < static_cast<int>(dungeonSlots_.size()); ++i) {
      DungeonSlotItem* slot = dungeonSlots_[static_cast<size_t>(i)].get();
      if (!slot) continue;
      slot->gameObject()->SetActive(i < mapCount);
      if (i < mapCount)
        slot->InitDungeonSlotItem(area, i, Unlocked(*db, currentAreaStageList[static_cast<size_t>(i)].Id),
                                  i == selectStage);
    }

  // This is about the area, not the stage: with the first map unlocked and the second one
  // selected, mapUnlock shows while the move button stays disabled.
  const bool areaOpen = !area.empty() && CheckAreaUnlock(area);
  SetActive(mapUnlock, stage && areaOpen);
  SetActive(mapLocked, stage && !areaOpen);
  SetActive(field, type == "Field");
  SetActive(wholeField, type == "WholeField");
  SetActive(dungeon, type == "Dungeon");

  widgets::SetLabelKey(mapNameText.get(), stage ? stage->StringId : std::string());

  const ItemEntity* costItem = NamedItem(*db, dungeonTab ? kKeyItem : kStoneItem, "TeleportUI");
  // Without a stage or a cost item the tile gets id -1, so it does not keep the cost of an earlier
  // selection.
  if (auto* tile = costCharged.get())
    tile->InitItemSlotItem(costItem && stage ? costItem->Id : -1, -1, stage ? stage->TeleportCost : 0, false, false,
                           false, false);

  ItemManager* items = ItemManager::Instance();
  const ItemEntity* key = NamedItem(*db, kKeyItem, "TeleportUI");
  const ItemEntity* stone = NamedItem(*db, kStoneItem, "TeleportUI");
  // Both balances are refreshed whichever tab is open; an item missing from the table reads as 0.
  if (auto* t = currentDungeonCostText.get()) t->text = std::to_string(key ? items->GetItemTotalCountInInventory(key->Id) : 0);
  if (auto* t = currentCostText.get()) t->text = std::to_string(stone ? items->GetItemTotalCountInInventory(stone->Id) : 0);

  // The price plays no part here. A player who is short can still press the button, and ClickMove
  // answers with a popup.
  if (auto* b = moveButton.get()) b->interactable = stage && Unlocked(*db, stage->Id);
}

void TeleportUI::ClickDungeonReward(int index) {
  PlaySelect();
  selectStage = index;
  if (index < 0) return;
  DatabaseManager* db = Data("ClickDungeonReward");
  if (!db) return;
  const std::string area = selectArea >= 0 && selectArea < static_cast<int>(currentTabAreaList.size())
                               ? currentTabAreaList[static_cast<size_t>(selectArea)]
                               : std::string();
  const MapDungeonEntity* row = FindByStringId(db->MapDungeons.Entities, area);
  const std::string* rewardName = row ? DifficultyReward(*row, index) : nullptr;
  // An unknown area, an index above 2, a blank reward column and a missing item all end in the
  // same error, without a popup.
  if (const ItemEntity* item = rewardName ? NamedItem(*db, *rewardName, "ClickDungeonReward") : nullptr)
    PopupManager::Instance()->ItemInfoPopup(item->Id, 1, 0);
  else
    Log::Error("ClickDungeonReward: area {} has no reward for difficulty {}", area, index);
  // Runs even when no reward was found, because the click has already moved the selection and the
  // focus must follow it.
  UpdateUI();
}

void TeleportUI::ClickMove() {
  PlaySelect();
  // Travel is refused when the inventory cannot take items, before anything is looked up or paid.
  if (!ItemManager::Instance()->ItemAcquisitionAvailable(ItemInvenType::Inventory)) {
    PopupManager::Instance()->NotificationPopup(PopupMessage::ClearInventory);
    return;
  }
  DatabaseManager* db = Data("ClickMove");
  if (!db) return;
  const bool dungeonTab = selectTab == static_cast<int>(TeleportTabType::Dungeon);
  // Covers an empty area as well as an index past its last map.
  if (selectStage < 0 || selectStage >= static_cast<int>(currentAreaStageList.size())) {
    Log::Warning("ClickMove: no stage {} in the selected area", selectStage);
    return;
  }
  const MapEntity stage = currentAreaStageList[static_cast<size_t>(selectStage)];
  // The button's state alone is no guard: only an unlocked map is travelled to.
  if (!Unlocked(*db, stage.Id)) {
    Log::Warning("ClickMove: map {} is not unlocked", stage.StringId);
    return;
  }
  MainScene* scene = MainScene::instance();
  const ItemEntity* costItem = NamedItem(*db, dungeonTab ? kKeyItem : kStoneItem, "ClickMove");
  // Checked before payment, so that nothing is taken when there is no scene to travel in. The cost
  // item must exist even for a free trip.
  if (!scene || !costItem) {
    Log::Error("ClickMove: {}; nothing is paid", scene ? "no cost item" : "no main scene to travel in");
    return;
  }
  ItemManager* items = ItemManager::Instance();
  const int cost = stage.TeleportCost;
  // With a cost of 3, holding 3 is enough and holding 2 falls through to the popups below. A cost
  // of 0 passes with nothing held, and the removal is then skipped.
  if (items->GetItemTotalCountInInventory(costItem->Id) >= cost) {
    if (cost > 0) items->RemoveItemByItemId(costItem->Id, cost);
    // The difficulty is stored before the map change is requested, so it is already in place when
    // the change begins. The clamp turns any position above 2 into the last difficulty.
    if (dungeonTab) {
      if (GameManager* gm = GameManager::instance())
        gm->dungeonDifficulty = static_cast<DungeonDifficulty>(std::clamp(selectStage, 0, 2));
      else
        Log::Error("ClickMove: no game manager to keep the dungeon's difficulty");
    }
    scene->ChangeCurrentMap(stage.Id, true);
    return;
  }
  // Reached when the player holds too little; nothing has been removed. A missing key gets a
  // notice, while a lack of stones opens the purchase popup.
  if (dungeonTab)
    PopupManager::Instance()->NotificationPopup(PopupMessage::NoDungeonKey);
  else
    PopupManager::Instance()->EnergyPurchasePopup();
}

void TeleportUI::ClickClose() { Close(); }
