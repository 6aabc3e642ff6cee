/*
 * Draws the bag panel and turns its taps into bag, equipment and quick-slot changes. The panel's
 * own state is small: selectTab and selectItem name a tab and a position in ItemManager's
 * curItemData, the list the tiles show. Handlers typically change one of these or the stored data
 * and then call UpdateUI, which redraws the panel from them. OnEnable picks the first tab before
 * Start has built tiles, strip and option rows, so UpdateUI also has to work on an empty grid.
 * Popup answers arrive later and reach the panel through a Ref, since it may be gone by then.
 */
#include "items/inventory_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/numbers.h"
#include "engine/ui/ui.h"
#include "items/carry_load.h"
#include "items/item_manager.h"
#include "progression/quest_manager.h"
#include "ui/audio_manager.h"
#include "ui/hud/ui_manager.h"
#include "ui/item_lookup.h"
#include "ui/popup_manager.h"
#include "ui/widgets/item_options.h"
#include "ui/widgets/item_title.h"
#include "ui/widgets/placement.h"
#include "ui/widgets/window_frame.h"
#include "world/actors/player.h"
#include "world/main_scene.h"

using engine::Color;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr float kWeightWarning = 80;  // percent of the carrying capacity

// Null while there is no main scene, so callers have to test it.
QuickSlotUI* TheBar() {
  MainScene* scene = MainScene::instance();
  return scene ? scene->quickSlot.get() : nullptr;
}

// An unbound or destroyed reference is skipped, so a panel lacking some part still works.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (auto* g = go.get()) g->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (auto* t = label.get()) t->text = text;
}

// Every stored slot holding this item becomes empty.
void ClearItemSlots(int itemId) {
  // Type is compared along with Id, because a slot of another type may hold the same number. The
  // loop runs on after a match and so clears duplicates too.
  for (int i = 0; i < QuickSlotCount(); ++i)
    if (QuickslotData* slot = QuickSlotEntry(i);
        slot->Type == static_cast<int>(QuickSlotType::Item) && slot->Id == itemId)
      *slot = QuickslotData{-1, -1, false};
}

bool HasItemSlot(int itemId) {
  for (int i = 0; i < QuickSlotCount(); ++i)
    if (const QuickslotData* slot = QuickSlotEntry(i);
        slot->Type == static_cast<int>(QuickSlotType::Item) && slot->Id == itemId)
      return true;
  return false;
}

// Counts entries, not units, and covers the whole bag whichever tab is shown. A stack of 20 adds
// one.
int BagEntries() {
  const DatabaseManager* db = DatabaseManager::instance();
  return db ? static_cast<int>(db->userData.inventoryData.size()) : 0;
}

void SaveDeviceSlots() {
  // A failed write logs and warns the player itself.
  if (DatabaseManager* db = DatabaseManager::instance()) (void)db->SaveLocalData();
}

void RefreshBar() {
  if (QuickSlotUI* bar = TheBar()) bar->UpdateUI();
}

// Etc is simply everything that is not gear. Passing All would give the Etc list as well, so
// callers handle All before they come here.
std::vector<ItemHandle> TabHandles(InvetoryTab tab) {
  ItemManager* items = ItemManager::Instance();
  const bool gear = tab == InvetoryTab::Gear;
  return ItemManager::InventoryHandles([items, gear](const ItemData& e) { return items->IsGear(e.Id) == gear; });
}

}  // namespace

// ---- life ----

void InventoryUI::OnEnable() {
  // The first activation comes before the first run: only the counters and
  // the sheet exist to be drawn.
  if (activated_) return;
  // Later activations return above, so reopening the same panel keeps its tab and selection.
  activated_ = true;
  ClickTab(static_cast<int>(InvetoryTab::All));
}

// Builds the parts whose number depends on data: tiles, strip buttons and option rows. Each button
// captures its own index by value, and that index is what the click handlers receive.
void InventoryUI::Start() {
  ItemManager* items = ItemManager::Instance();
  // Grants may have filled the bag past its capacity: every entry gets a tile.
  AddTiles(std::max(items->GetInventoryMaxCount(ItemInvenType::Inventory), BagEntries()));

  if (auto* strip = quickSlot.get())
    for (int i = 0; i < QuickSlotCount(); ++i) {
      auto* item = widgets::Make<QuickSlotItem>(quickSlotItem, strip->transform(), "QuickSlotItem");
      // A template that cannot be made ends the strip early; UpdateQuickslotUI loops over the
      // buttons that exist, not over the slot count.
      if (!item) break;
      const QuickslotData entry = *QuickSlotEntry(i);
      item->InitQuickSlotItem(entry.Type, entry.Id, entry.Auto);
      item->buttonIndex = i;
      if (auto* b = item->button.get()) b->onClick.Connect(this, [this, i] { ClickQuickSlot(i); });
      quickSlotItems_.emplace_back(item);
    }

  if (auto* parent = itemOptionContents.get()) optionRows_ = CreateOptionRows(parent->transform(), itemOptionItem);

  // The position in equipSlots doubles as the EquipSlot value that ClickEquipSlot looks for in the
  // entries.
  for (int i = 0; i < static_cast<int>(equipSlots.size()); ++i)
    if (ItemSlotItem* slot = equipSlots[i].get(); slot && slot->button)
      slot->button->onClick.Connect(this, [this, i] { ClickEquipSlot(i); });
  // Set before UpdateUI, which adds tiles on its own only from here on. If the earlier call from
  // OnEnable could add them, AddTiles above would put the full number on top of those.
  built_ = true;
  UpdateUI();
}

// Null for an index outside the grid and for a tile that no longer exists.
ItemSlotItem* InventoryUI::tile(int index) const {
  return index >= 0 && index < tileCount() ? tiles_[static_cast<size_t>(index)].get() : nullptr;
}

void InventoryUI::AddTiles(int howMany) {
  auto* parent = contents.get();
  if (!parent) return;
  for (int n = 0; n < howMany; ++n) {
    auto* slot = widgets::Make<ItemSlotItem>(inventorySlotItem, parent->transform(), "ItemSlotItem");
    if (!slot) return;
    // Read before the tile is appended, so it equals the new tile's index. Tiles are only ever
    // appended, which keeps the captured position valid for the life of the grid.
    const int position = tileCount();
    if (auto* b = slot->button.get()) b->onClick.Connect(this, [this, position] { ClickSlot(position); });
    tiles_.emplace_back(slot);
  }
}

// ---- the list, tabs, counters and sheet ----

void InventoryUI::ClickTab(int index) {
  AudioManager::Play(SFX::Select);
  if (index < 0 || index >= EnumCount<InvetoryTab>()) {
    engine::Log::Error("The bag has no tab {}", index);
    return;
  }
  ItemManager* items = ItemManager::Instance();
  const auto tab = static_cast<InvetoryTab>(index);
  // All follows the bag itself, while Gear and Etc get a list of handles taken now. Such a list
  // does not pick up later bag changes until it is assigned again, see RefreshShownList.
  if (tab == InvetoryTab::All)
    items->curItemData.FollowInventory();
  else
    items->curItemData.Assign(TabHandles(tab));
  selectTab = index;
  // A position means nothing in the new list, so the selection is dropped before the redraw. An
  // open detail then finds no entry and closes itself in UpdateItemInfo.
  selectItem = -1;
  if (auto* parent = contents.get())
    if (auto* scroll = parent->GetComponentInParent<engine::ScrollRect>()) scroll->ScrollToTop();
  UpdateUI();
}

void InventoryUI::ClickSlot(int index) {
  AudioManager::Play(SFX::Select);
  selectItem = index;
  // The detail has to be switched on before UpdateUI, which fills it only while it is active.
  // Tapping an empty tile closes it but still marks that tile as selected.
  Show(itemInfo, index >= 0 && index < ItemManager::Instance()->curItemData.size());
  UpdateUI();
}

void InventoryUI::ClickEquipSlot(int index) {
  AudioManager::Play(SFX::Select);
  // Worn gear is not listed under Etc, so the search below would find nothing there. Gear and All
  // both contain it and stay as they are.
  if (selectTab == static_cast<int>(InvetoryTab::Etc)) ClickTab(static_cast<int>(InvetoryTab::All));
  const ItemEntryList& shown = ItemManager::Instance()->curItemData;
  for (int p = 0; p < shown.size(); ++p)
    if (const ItemData* entry = shown.entry(p); entry && entry->EquipSlot == index) {
      // p is a position in the shown list, which is also the tile index ClickSlot expects.
      ClickSlot(p);
      return;
    }
}

void InventoryUI::ClickClose() { Close(); }

// Hides the detail only. selectItem stays, so the tile keeps its mark and the character sheet
// under the detail becomes visible again.
void InventoryUI::ClickItemInfoClose() {
  AudioManager::Play(SFX::Select);
  Show(itemInfo, false);
}

void InventoryUI::ClickMoreStatInfo() {
  AudioManager::Play(SFX::Select);
  PopupManager::Instance()->StatInfoPopup();
}

void InventoryUI::ClickExtendInventory() {
  AudioManager::Play(SFX::Select);
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return;
  int extended = 0;
  // Without a record for the bag, the count stays 0 and the first extension is offered. With a
  // maximum of 5, a count of 5 is already refused.
  for (const InventoryExtendData& record : db->userData.inventoryExtendData)
    if (record.InventoryType == static_cast<int>(ItemInvenType::Inventory)) extended = record.ExtendCount;
  if (extended >= db->GetConstant(ConstantName::InventoryExtendMaxCount)) {
    PopupManager::Instance()->NotificationPopup(PopupMessage::ExtendFail);
    return;
  }
  // The popup answers later, when the panel may have been destroyed. The callbacks therefore hold
  // a Ref and do nothing once it is empty.
  engine::Ref<InventoryUI> self(this);
  PopupManager::Instance()->InventoryExtendPopup(
      ItemInvenType::Inventory,
      [self] {
        if (auto* panel = self.get()) panel->ExtendByGold();
      },
      [self] {
        if (auto* panel = self.get()) panel->ExtendByGem();
      });
}

void InventoryUI::ExtendByGold() {
  ItemManager::Instance()->InventoryExtend(ItemInvenType::Inventory, CurrencyType::Gold);
  ExtendSlot();
}

void InventoryUI::ExtendByGem() {
  ItemManager::Instance()->InventoryExtend(ItemInvenType::Inventory, CurrencyType::Gem);
  ExtendSlot();
}

void InventoryUI::ExtendSlot() {
  const DatabaseManager* db = DatabaseManager::instance();
  // Adds the tiles of one extension step, or none without a database. The redraw that follows
  // draws them and the new maximum in the counter.
  AddTiles(db ? std::max(0, db->GetConstant(ConstantName::ExtendInvenSlotCount)) : 0);
  UpdateUI();
  PopupManager::Instance()->NotificationPopup(PopupMessage::InventoryExtended);
}

// Redraws everything from the current list, selection and stored data, so handlers need not track
// which part they changed. It does not rebuild a Gear or Etc list; that has to happen before the
// call.
void InventoryUI::UpdateUI() {
  ItemManager* items = ItemManager::Instance();
  const ItemEntryList& shown = items->curItemData;
  const int size = shown.size();

  // 1. Tiles; entries that arrived past the last tile get tiles of their own.
  if (built_ && size > tileCount()) AddTiles(size - tileCount());
  for (int i = 0; i < tileCount(); ++i) {
    ItemSlotItem* slot = tiles_[static_cast<size_t>(i)].get();
    if (!slot) continue;
    // Tiles past the end of the list are drawn empty with id -1, which also wipes what an earlier,
    // longer list left in them.
    if (const ItemData* entry = i < size ? shown.entry(i) : nullptr)
      slot->InitItemSlotItem(entry->Id, entry->Enchant, entry->Number, entry->BrokenLevel > 0, i == selectItem,
                             entry->EquipSlot >= 0, false);
    else
      slot->InitItemSlotItem(-1, 0, 0, false, i == selectItem, false, false);
  }

  // 2. Tabs.
  const UIManager* ui = UIManager::instance();
  // tabFocus and tabIcon are both indexed by tab number. Colour 1 is for the selected tab and 0
  // for the others; without a UIManager all are white.
  for (int i = 0; i < static_cast<int>(tabFocus.size()); ++i) Show(tabFocus[i], i == selectTab);
  for (int i = 0; i < static_cast<int>(tabIcon.size()); ++i)
    if (auto* label = tabIcon[i].get())
      if (auto* graphic = label->GetComponent<engine::Graphic>())
        graphic->color = ui ? ui->tabColor[i == selectTab ? 1 : 0] : kWhite;

  // 3. Weight, against the hero's capacity.
  if (auto* text = weight.get()) {
    const Player* player = SceneHero();
    const double carried = items->CalcTotalWeight();
    const int capacity = player ? player->carableWeight : 0;
    // The load buffs' own rule; over a capacity of 0 the text stops at 100 %.
    const double percent = CarryLoadPercent(carried, capacity);
    // Carrying 45 of 50 gives 90.0% in red, while exactly 80 stays white. With no capacity and
    // something carried, the text reads 100.0% but is still red, because infinity is above the
    // limit.
    text->text = fmt::format("{:.1f}%", std::isinf(percent) ? 100.0 : percent);
    text->color = percent > kWeightWarning ? kRed : kWhite;
  }

  // 4. Entries over the maximum.
  if (auto* text = count.get()) {
    const int entries = BagEntries();
    const int most = items->GetInventoryMaxCount(ItemInvenType::Inventory);
    text->text = fmt::format("{}/{}", entries, most);
    // Red begins when the bag is full, not when it overflows: 49/50 is white, 50/50 is red.
    text->color = entries < most ? kWhite : kRed;
  }

  // 5.-7. Sheet, detail, strip.
  UpdateCharacterInfo();
  // A closed detail is left alone, as ClickSlot opens it before it asks for a redraw.
  if (auto* info = itemInfo.get(); info && info->activeSelf()) UpdateItemInfo();
  UpdateQuickslotUI();

  // 8. The strip shows while the selected entry is registered.
  const ItemData* selected = shown.entry(selectItem);
  // This also ends a registration begun with ClickRegist: a redraw hides the strip again unless
  // the item already has a slot.
  Show(quickSlot, selected && HasItemSlot(selected->Id));
}

// Fills the sheet in two parts. Equipment comes from the stored bag and is drawn even without a
// hero; level, experience and stats need the hero and keep their last text when there is none.
void InventoryUI::UpdateCharacterInfo() {
  const DatabaseManager* db = DatabaseManager::instance();
  if (auto* image = characterImage.get()) image->sprite = engine::Sprites::Load("Sprites/Character/Sword");
  if (auto* role = roleName.get()) widgets::SetLabelKey(role, "Class_Sword");

  // Equipment tiles, and the worn weapon for the attack.
  const ItemData* rightHand = nullptr;
  // The first entry that claims a slot wins. The right-hand entry is remembered even if its tile
  // is missing, because the attack range below depends on it.
  for (int slot = 0; slot < static_cast<int>(equipSlots.size()); ++slot) {
    const ItemData* worn = nullptr;
    if (db)
      for (const ItemData& entry : db->userData.inventoryData)
        if (entry.EquipSlot == slot) {
          worn = &entry;
          break;
        }
    if (slot == static_cast<int>(EquipSlot::RightHand)) rightHand = worn;
    if (ItemSlotItem* tile = equipSlots[static_cast<size_t>(slot)].get()) {
      // An empty slot hides its tile, so the frame placed behind it shows instead.
      tile->gameObject()->SetActive(worn != nullptr);
      if (worn)
        tile->InitItemSlotItem(worn->Id, worn->Enchant, worn->Number, worn->BrokenLevel > 0, false, false, false);
    }
  }

  const Player* player = SceneHero();
  if (!player) return;
  SetText(levelText, std::to_string(player->level));
  const ExpTableEntity* exp = nullptr;
  if (db)
    for (const ExpTableEntity& row : db->ExpTables.Entities)
      if (row.Level == player->level) {
        exp = &row;
        break;
      }
  // With 250 of 1000 the bar is set to 250 out of 1000 and the text reads 25.00%. The full case
  // uses 1 out of 1, which avoids both a missing row and a division by zero.
  const int have = db ? db->userData.Exp : 0;
  // Without a row (the last level) or with no experience to gain, the bar is full.
  const bool full = !exp || exp->MaxExp <= 0;
  if (auto* bar = expBar.get()) {
    bar->SetMaxValue(full ? 1.0f : static_cast<float>(exp->MaxExp));
    bar->SetValueWithoutNotify(full ? 1.0f : static_cast<float>(have));
  }
  SetText(expText, full ? "100.00%"
                        : fmt::format("{:.2f}%", static_cast<float>(have) / static_cast<float>(exp->MaxExp) * 100.0f));

  const int extra = player->meleeExtraDamage;
  // Without a weapon both ends are the extra damage, so 3 gives "3~3".
  std::string attack = fmt::format("{}~{}", extra, extra);
  if (rightHand) {
    // The weapon rolls from 1 to meleeAttack, shifted by extra damage, enchant and broken level.
    // Extra 3, attack 8, enchant 2 and broken level 1 give 3+1+2-1 = 5 and 3+8+2-1 = 12, shown as
    // "5~12". Heavy breakage cannot take either end below 1.
    const int low = std::max(1, extra + 1 + rightHand->Enchant - rightHand->BrokenLevel);
    const int high = std::max(1, extra + player->meleeAttack + rightHand->Enchant - rightHand->BrokenLevel);
    attack = fmt::format("{}~{}", low, high);
  }
  SetText(attackValue, attack);
  SetText(defenceValue, std::to_string(player->defence));
  SetText(strValue, std::to_string(player->strength));
  SetText(dexValue, std::to_string(player->dexterity));
  SetText(intValue, std::to_string(player->intelligence));
  SetText(conValue, std::to_string(player->constitution));
  SetText(wisValue, std::to_string(player->wisdom));
  SetText(attackSpeedValue, engine::FloatText(player->attackSpeedBonus));
  SetText(moveSpeedValue, engine::FloatText(player->moveSpeedBonus));
  SetText(criticalRateValue, std::to_string(player->criticalRate));
  SetText(criticalDamageValue, std::to_string(player->criticalDamage));
  SetText(carableWeightValue, std::to_string(player->carableWeight));
}

// ---- the selected entry ----

void InventoryUI::UpdateItemInfo() {
  const ItemData* entry = ItemManager::Instance()->curItemData.entry(selectItem);
  const ItemEntity* row = entry ? ItemRowOf(entry->Id) : nullptr;
  // Covers both a position without an entry and an entry whose item has no table row; the detail
  // closes rather than showing old data.
  if (!row) {
    Show(itemInfo, false);
    return;
  }
  if (auto* slot = selectItemSlot.get())
    slot->InitItemSlotItem(entry->Id, entry->Enchant, entry->Number, entry->BrokenLevel > 0, false, false, false);
  if (auto* type = itemTypeText.get()) widgets::SetLabelKey(type, "Item_Type_" + row->Type);
  ShowItemTitle(itemNameText.get(), entry->Id, entry->Enchant);
  ShowItemOptions(optionRows_, ItemOptionRows(*row, *entry, ItemOptionRules::InventoryDetail()));
  ShowItemButton(GetItemButtonType(*entry));
  Show(itemRemoveButton, row->Delete);
  // Splitting needs at least two units of an item whose row allows overlap.
  Show(itemSpliteButton, entry->Number > 1 && row->Overlap);
}

// At most one button stays visible. A value that is no index of itemButtons hides them all.
void InventoryUI::ShowItemButton(ItemButtonType buttonType) {
  for (int i = 0; i < static_cast<int>(itemButtons.size()); ++i)
    Show(itemButtons[i], i == static_cast<int>(buttonType));
}

// Chooses the action from the item and its present state. Cancel is not among the results, because
// it belongs to a registration in progress and is set by ClickRegist alone.
ItemButtonType InventoryUI::GetItemButtonType(const ItemData& curItem) {
  ItemManager* items = ItemManager::Instance();
  if (items->IsGear(curItem.Id)) {
    if (const Player* player = SceneHero()) return items->GearButtonType(player->attackType, curItem);
    // Without a hero there is no attack type to check gear against, so only taking off worn gear
    // is offered.
    return curItem.EquipSlot >= 0 ? ItemButtonType::Unequip : ItemButtonType::None;
  }
  const ItemEntity* row = ItemRowOf(curItem.Id);
  if (!row) return ItemButtonType::None;
  // Tested before the type list, so a registrable item gets the slot buttons even if its type
  // could be used directly.
  if (row->RegistQuickSlot) return HasItemSlot(curItem.Id) ? ItemButtonType::Unregist : ItemButtonType::Regist;
  for (const char* type : {"MagicBook", "FriendBook", "ShapeChangeBook", "Box", "Package"})
    if (row->Type == type) return ItemButtonType::Use;
  return ItemButtonType::None;
}

void InventoryUI::ClickEquip() {
  AudioManager::Play(SFX::Select);
  engine::Log::Info("장착");
  const ItemHandle handle = ItemManager::Instance()->curItemData.at(selectItem);
  const ItemData* entry = ItemManager::Find(ItemInvenType::Inventory, handle);
  if (!entry) {
    UpdateUI();
    return;
  }
  // The id is copied because equipping may change the bag, after which the entry pointer should
  // not be read. The quest check at the end still needs it.
  const int id = entry->Id;
  ItemManager::Instance()->EquipGear(handle);
  // The stats are recomputed before the redraw; otherwise the sheet would show those from before
  // the change.
  if (Player* player = SceneHero()) player->ResetMyStat();
  UpdateUI();
  QuestManager::Instance()->CheckGearEquipQuest(id);
}

void InventoryUI::ClickUnequip() {
  AudioManager::Play(SFX::Select);
  engine::Log::Info("장착 해제");
  ItemManager::Instance()->UnequipGear(ItemManager::Instance()->curItemData.at(selectItem));
  if (Player* player = SceneHero()) player->ResetMyStat();
  UpdateUI();
}

void InventoryUI::ClickUse() {
  AudioManager::Play(SFX::Select);
  engine::Log::Info("사용");
  engine::Ref<InventoryUI> self(this);
  ItemManager::Instance()->UseItemAsInventory(ItemManager::Instance()->curItemData.at(selectItem));
  // Using an item can destroy this panel, for instance through a scene change, so no member may be
  // touched until the Ref confirms it is alive.
  if (!engine::IsAlive(self.get())) return;
  RefreshShownList();
  UpdateUI();
}

// Nothing is stored yet; the registration happens when a strip button calls ClickQuickSlot.
// UpdateUI is not called here, since it would hide the strip and bring back the Regist button.
void InventoryUI::ClickRegist() {
  AudioManager::Play(SFX::Select);
  engine::Log::Info("등록");
  ShowItemButton(ItemButtonType::Cancel);
  Show(quickSlot, true);
}

void InventoryUI::ClickCancel() {
  AudioManager::Play(SFX::Select);
  engine::Log::Info("취소");
  ShowItemButton(ItemButtonType::Regist);
  Show(quickSlot, false);
}

void InventoryUI::ClickQuickSlot(int index) {
  AudioManager::Play(SFX::Select);
  engine::Log::Info("퀵슬롯 등록 : {}", index);
  const ItemData* entry = ItemManager::Instance()->curItemData.entry(selectItem);
  // The slots are cleared in place, so this pointer stays good across ClearItemSlots. Clearing has
  // to come before the write, or it would erase the new registration. Moving item 7 from slot 1 to
  // slot 3 leaves slot 1 at -1/-1 and replaces whatever slot 3 held.
  QuickslotData* target = QuickSlotEntry(index);
  if (!entry || !target) return;
  const int id = entry->Id;
  // An item sits in one slot at most: registering moves it.
  ClearItemSlots(id);
  RefreshBar();
  *target = QuickslotData{static_cast<int>(QuickSlotType::Item), id, false};
  SaveDeviceSlots();
  UpdateUI();
  RefreshBar();
  QuestManager::Instance()->CheckQuickSlotRegistItemQuest(id);
}

void InventoryUI::ClickUnregist() {
  AudioManager::Play(SFX::Select);
  engine::Log::Info("등록해제");
  if (const ItemData* entry = ItemManager::Instance()->curItemData.entry(selectItem)) ClearItemSlots(entry->Id);
  SaveDeviceSlots();
  // Redraws the strip and the bar from the emptied slots. Button and strip are then set directly,
  // without a full UpdateUI.
  UpdateQuickslotUI();
  ShowItemButton(ItemButtonType::Regist);
  Show(quickSlot, false);
}

// Strip button i mirrors stored slot i, and the bar is refreshed along with it so both show the
// same registrations.
void InventoryUI::UpdateQuickslotUI() {
  for (int i = 0; i < static_cast<int>(quickSlotItems_.size()); ++i)
    if (QuickSlotItem* item = quickSlotItems_[static_cast<size_t>(i)].get())
      if (const QuickslotData* entry = QuickSlotEntry(i)) item->InitQuickSlotItem(entry->Type, entry->Id, false);
  RefreshBar();
}

void InventoryUI::ClickRemoveItem() {
  // The entry is named now and read again when the answer comes: the bag may
  // change while the question is up.
  const ItemHandle handle = ItemManager::Instance()->curItemData.at(selectItem);
  engine::Ref<InventoryUI> self(this);
  PopupManager::Instance()->SelectPopup(PopupMessage::TryRemoveItem, [self, handle] {
    if (auto* panel = self.get()) panel->RemoveItem(handle);
  });
}

void InventoryUI::RemoveItem(ItemHandle entry) {
  // The handle is looked up again and the amount read now, so units gained or spent while the
  // question was open are counted.
  if (const ItemData* item = ItemManager::Find(ItemInvenType::Inventory, entry)) {
    engine::Log::Info("지우려는 아이템 : {}", item->Id);
    ItemManager::Instance()->RemoveItem(entry, item->Number);
  } else {
    engine::Log::Info("The entry to remove is no longer in the bag");
  }
  // Runs even if the entry was already gone: it lists the same tab anew, clears the selection and
  // thereby closes the detail.
  ClickTab(selectTab);
  RefreshBar();
}

void InventoryUI::ClickSpliteItem() {
  AudioManager::Play(SFX::Select);
  ItemManager* items = ItemManager::Instance();
  // The split-off part needs a place of its own, so a full bag is refused before the amount is
  // asked.
  if (!items->ItemSlotAvailable(ItemInvenType::Inventory)) {
    PopupManager::Instance()->NotificationPopup(PopupMessage::ClearInventory);
    return;
  }
  PopupManager::Instance()->ItemSplitPopup(items->curItemData.at(selectItem));
}

// Unlike ClickTab, this keeps selection and scroll position and does not redraw, so the caller
// follows it with UpdateUI.
void InventoryUI::RefreshShownList() {
  if (selectTab == static_cast<int>(InvetoryTab::All)) return;  // the All tab follows the bag itself
  ItemManager::Instance()->curItemData.Assign(TabHandles(static_cast<InvetoryTab>(selectTab)));
}
