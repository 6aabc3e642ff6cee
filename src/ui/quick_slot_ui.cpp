/*
 * Draws the quick-slot bar and uses what its slots hold. The bar makes one slot object per stored
 * entry a frame after it starts, then routes the slots' taps and swipes to its own handlers by
 * index. A tap and the once-a-second auto pass both go through ClickSlot, which asks
 * CheckAvailable, uses the magic or item, redraws the bar and starts the cooldown; auto use has to
 * pass stricter conditions. Swipes change the stored Auto flag, then save and redraw. The stored
 * entries are the shared state, so a change to one shows after UpdateUI.
 */
#include "ui/quick_slot_ui.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/numbers.h"
#include "engine/ui/ui.h"
#include "items/item_manager.h"
#include "progression/quest_manager.h"
#include "ui/audio_manager.h"
#include "ui/item_lookup.h"
#include "ui/widgets/placement.h"
#include "world/actors/player.h"
#include "world/buff/base_buff.h"
#include "world/buff/player_buff.h"
#include "world/game_manager.h"
#include "world/magic/magic_manager.h"
#include "world/main_scene.h"

using engine::Color;
using engine::RectOf;

namespace {

constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

const MagicEntity* MagicRow(int id) {
  const DatabaseManager* db = DatabaseManager::instance();
  return db ? FindById(db->Magics.Entities, id) : nullptr;
}

// The first active buff of a kind, or null.
BaseBuff* ActiveBuff(std::string_view type) {
  PlayerBuff* buffs = PlayerBuff::instance();
  return buffs ? buffs->FindBuff(type) : nullptr;
}

// An auto renewal waits while the buff has more than the renewal margin left.
bool RenewalDue(std::string_view type) {
  BaseBuff* buff = ActiveBuff(type);
  // A missing buff is due at once; with 1.5 s left it waits, with 1.0 s or less it is due.
  return !buff || buff->currentTime <= QuickSlotUI::kRenewSeconds;
}

// Decides whether an item may be used now. A tap needs stock and, for the two scrolls, a valid
// selection; auto use also needs a reason, such as low health, a buff about to end or an ailment
// to cure. An item with no rule of its own passes on stock alone, tapped or not.
bool ItemAvailable(const ItemEntity& row, bool isAuto) {
  if (ItemManager::Instance()->GetItemTotalCountInInventory(row.Id) <= 0) return false;
  const std::string& key = row.StringId;
  if (row.Type == "Potion") {
    if (!isAuto) return true;
    const Player* player = SceneHero();
    if (!player) return false;
    const bool mana = key == "SmallManaPotion";
    const int current = mana ? player->mana() : player->health();
    const int maximum = mana ? player->startMana : player->startHealth;
    // A maximum of 0 has no share to fall below.
    if (maximum <= 0) return false;
    // The casts matter: as integers, 79 / 100 would be 0. At 79 of 100 the share is 0.79 and the
    // potion is due; at exactly 80 it is not.
    return static_cast<float>(current) / static_cast<float>(maximum) < QuickSlotUI::kPotionRatio;
  }
  if (key == "ReturningStone") return !isAuto;
  DatabaseManager* db = DatabaseManager::instance();
  if (key == "ShapeChangeScroll") {
    if (!db || db->selectShape() < 0) return false;
    return !isAuto || RenewalDue("ShapeChange");
  }
  if (key == "FriendSummonScroll") {
    if (!db || db->selectFriend() < 0) return false;
    const int friendId = db->selectFriend();
    bool owned = false;
    for (const FriendData& f : db->userData.friendData) owned |= f.Id == friendId;
    if (!owned) return false;
    return !isAuto || RenewalDue("Friend");
  }
  if (key == "Whetstone") return !isAuto || ActiveBuff("WeaponBreak") != nullptr;
  if (key == "Antidote") return !isAuto || ActiveBuff("Poison") != nullptr;
  return true;
}

bool MagicAvailable(const MagicEntity& row, bool isAuto) {
  MainScene* scene = MainScene::instance();
  // Auto casting stops in town; a tap there goes on to the checks below.
  if (isAuto && scene && scene->inTown) return false;
  const Player* player = SceneHero();
  if (!player || player->mana() < row.UseMana) return false;
  if (row.Type == "Buff") {
    // The magic's StringId doubles as the kind of its buff, so an auto cast waits until that buff
    // has nearly run out.
    if (isAuto && !RenewalDue(row.StringId)) return false;
  } else if (isAuto && !player->hasTarget()) {
    return false;
  }
  // The heaviest load leaves no breath for magic, tapped or not.
  return ActiveBuff("HeavyStep3") == nullptr;
}

}  // namespace

// ---- the stored slots ----

int QuickSlotCount() {
  const DatabaseManager* db = DatabaseManager::instance();
  return db ? std::max(0, db->GetConstant(ConstantName::QuickslotMaxCount)) : 0;
}

// The pointer leads into the stored list, so writing through it changes the save data in memory.
// Don't hold it over code that may resize the list; fetch it again or copy the entry.
QuickslotData* QuickSlotEntry(int index) {
  DatabaseManager* db = DatabaseManager::instance();
  const int n = QuickSlotCount();
  if (!db || index < 0 || index >= n) return nullptr;
  auto& list = db->localData.quickslotData;
  // An older device save may hold fewer slots than the bar shows.
  if (list.size() < static_cast<size_t>(n)) list.resize(static_cast<size_t>(n), QuickslotData{-1, -1, false});
  return &list[static_cast<size_t>(index)];
}

// ---- one slot ----

void QuickSlotItem::InitQuickSlotItem(int quickSlotType, int id, bool isAuto) {
  auto show = [](auto* part, bool on) {
    if (part) part->gameObject()->SetActive(on);
  };
  engine::Image* image = icon.get();
  engine::Text* number = count.get();
  // An empty slot hides its cooldown panel here, while a filled one leaves it alone, so a redraw
  // does not interrupt a running cooldown display. The auto position and the focus frame at the
  // end are set for both.
  if (id < 0) {
    if (auto* panel = coolTimePanel.get()) panel->SetActive(false);
    show(image, false);
    show(number, false);
    if (auto* infinity = infinityImage.get()) infinity->SetActive(false);
  } else if (quickSlotType == static_cast<int>(QuickSlotType::Magic)) {
    const MagicEntity* row = MagicRow(id);
    const Player* player = SceneHero();
    const bool short_ = !row || !player || player->mana() < row->UseMana;
    if (image) {
      image->sprite = MagicManager::Instance()->GetMagicIcon(id);
      image->color = short_ ? kGrey : Color::White();
    }
    show(image, image && image->sprite);
    show(number, true);
    if (number) number->text.clear();
    if (auto* infinity = infinityImage.get()) infinity->SetActive(false);
  } else {
    ItemManager* items = ItemManager::Instance();
    const ItemEntity* row = ItemRowOf(id);
    const int held = items->GetItemTotalCountInInventory(id);
    if (image) {
      image->sprite = items->GetItemIcon(id);
      image->color = held <= 0 ? kGrey : Color::White();
    }
    show(image, image && image->sprite);
    show(number, true);
    // The count shows for rows marked Overlap, even at 0; other rows and unknown ids show no
    // number.
    if (number) number->text = row && row->Overlap ? std::to_string(held) : "";
    if (auto* infinity = infinityImage.get()) infinity->SetActive(row && !row->Delete);
  }
  if (auto* part = slot.get()) RectOf(part)->anchoredPosition = {0, isAuto ? -kAutoDrop : 0.0f};
  if (auto* f = focus.get()) f->SetActive(isAuto);
}

void QuickSlotItem::Execute(float cooldown) {
  // A routine still counting (its last tick pending) would subtract as well.
  if (coolTime_) StopCoroutine(coolTime_);
  // CheckAvailable reads this value too, so a cooldown above 0 blocks the slot from here on. With
  // a cooldown of 0 the routine's first pass hides the panel again.
  currentTime = cooldown;
  if (auto* panel = coolTimePanel.get()) panel->SetActive(true);
  coolTime_ = StartCoroutine(CoolTimeRoutine());
}

engine::Routine QuickSlotItem::CoolTimeRoutine() {
  for (;;) {
    if (currentTime <= 0) {
      currentTime = 0;
      if (auto* panel = coolTimePanel.get()) panel->SetActive(false);
      co_return;
    }
    // The time is taken off before the wait, so a 3 s cooldown first shows 2.9 rounded to 3, and
    // the text reads 0 for about the last half second.
    currentTime -= 0.1f;
    if (auto* text = timeText.get()) text->text = std::to_string(engine::RoundToInt(currentTime));
    co_await seconds;
  }
}

// A new press forgets the last drag, which the click ending that drag still had to see.
void QuickSlotItem::OnPointerDown(engine::PointerEventData&) { isDragging = false; }

void QuickSlotItem::OnPointerClick(engine::PointerEventData&) {
  // The release of a drag still arrives as a click on the same slot.
  if (!isDragging) OnButtonClick.Invoke(buttonIndex);
}

void QuickSlotItem::OnBeginDrag(engine::PointerEventData& e) {
  isDragging = true;
  // Only the vertical direction of the first step counts. A purely sideways one raises neither
  // signal, yet it still keeps the release from counting as a tap.
  if (e.delta.y < 0)
    OnButtonDragDown.Invoke(buttonIndex);
  else if (e.delta.y > 0)
    OnButtonDragUp.Invoke(buttonIndex);
}

void QuickSlotItem::OnDrag(engine::PointerEventData&) { isDragging = true; }

// isDragging is left set, since clearing it here could let the click that ends the drag count as a
// tap.
void QuickSlotItem::OnEndDrag(engine::PointerEventData&) {}

// ---- the bar ----

void QuickSlotUI::Awake() {
  if (MainScene* scene = MainScene::instance()) scene->quickSlot = this;
}

void QuickSlotUI::Start() {
  // The scene's controller may have come after the bar.
  if (MainScene* scene = MainScene::instance()) scene->quickSlot = this;
  StartCoroutine(CreateQuickSlot());
}

void QuickSlotUI::OnDestroy() {
  // Cleared only while it still points at this bar, so a bar that has registered since keeps its
  // place.
  if (MainScene* scene = MainScene::m_instance.get(); scene && scene->quickSlot.get() == this) scene->quickSlot.reset();
}

engine::Routine QuickSlotUI::CreateQuickSlot() {
  co_await engine::NextFrame{};
  const int n = QuickSlotCount();
  for (int i = 0; i < n; ++i) {
    auto* item = widgets::Make<QuickSlotItem>(quickSlotItem, transform(), "QuickSlotItem");
    // If the slot can't be made, the build ends here and the auto loop below is not started.
    if (!item) co_return;
    item->transform()->SetAsLastSibling();
    const QuickslotData entry = *QuickSlotEntry(i);
    item->InitQuickSlotItem(entry.Type, entry.Id, entry.Auto);
    item->buttonIndex = i;
    item->OnButtonClick.Connect(this, [this](int index) { HandleButtonClick(index); });
    item->OnButtonDragUp.Connect(this, [this](int index) { HandleButtonDragUp(index); });
    item->OnButtonDragDown.Connect(this, [this](int index) { HandleButtonDragDown(index); });
    slots_.emplace_back(item);
  }
  StartCoroutine(AutoUseRoutine());
}

engine::Routine QuickSlotUI::AutoUseRoutine() {
  for (;;) {
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
      // Fetched anew for each slot, because a use by an earlier one may have changed the stored
      // entries. Slots go in index order, so a later check sees what an earlier use left.
      const QuickslotData* entry = QuickSlotEntry(i);
      if (!entry || !entry->Auto) continue;
      const Player* player = SceneHero();
      if (!player || player->dead()) continue;
      const GameManager* game = GameManager::instance();
      if (!game || !game->isGameActive) continue;
      ClickSlot(i, true);
    }
    co_await engine::WaitForSeconds(1);
  }
}

void QuickSlotUI::UpdateUI() {
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
    QuickSlotItem* item = slots_[static_cast<size_t>(i)].get();
    const QuickslotData* entry = QuickSlotEntry(i);
    if (item && entry) item->InitQuickSlotItem(entry->Type, entry->Id, entry->Auto);
  }
}

bool QuickSlotUI::CheckAvailable(int index, bool isAuto) {
  const QuickslotData* entry = QuickSlotEntry(index);
  QuickSlotItem* item = index >= 0 && index < static_cast<int>(slots_.size()) ? slots_[index].get() : nullptr;
  if (!entry || !item) return false;
  if (entry->Id < 0 || entry->Type < 0 || item->currentTime > 0) return false;
  if (entry->Type == static_cast<int>(QuickSlotType::Magic)) {
    const MagicEntity* row = MagicRow(entry->Id);
    return row && MagicAvailable(*row, isAuto);
  }
  if (entry->Type == static_cast<int>(QuickSlotType::Item)) {
    const ItemEntity* row = ItemRowOf(entry->Id);
    return row && ItemAvailable(*row, isAuto);
  }
  return true;
}

void QuickSlotUI::ClickSlot(int index, bool isAuto) {
  // Passing the check proves that the entry and the slot object exist, which the unchecked
  // accesses below rely on.
  if (!CheckAvailable(index, isAuto)) return;
  // A copy, so the lookups after the use still name the id that was used, even if the use changes
  // the stored entry.
  const QuickslotData entry = *QuickSlotEntry(index);
  float cooldown = 0;
  if (entry.Type == static_cast<int>(QuickSlotType::Magic)) {
    MagicManager::Instance()->UseMagic(SceneHero(), entry.Id);
    if (const MagicEntity* row = MagicRow(entry.Id)) cooldown = static_cast<float>(row->Cooldown);
  } else {
    ItemManager::Instance()->UseItemAsQuickSlot(entry.Id);
    if (const ItemEntity* row = ItemRowOf(entry.Id)) cooldown = static_cast<float>(row->Cooldown);
  }
  // The redraw comes before Execute: if the use emptied the slot, the redraw hides the cooldown
  // panel and Execute shows it again.
  UpdateUI();
  if (QuickSlotItem* item = slots_[static_cast<size_t>(index)].get()) item->Execute(cooldown);
}

void QuickSlotUI::HandleButtonClick(int index) {
  AudioManager::Play(SFX::Select);
  ClickSlot(index, false);
}

void QuickSlotUI::HandleButtonDragUp(int index) {
  AudioManager::Play(SFX::Select);
  QuickslotData* entry = QuickSlotEntry(index);
  if (!entry) return;
  entry->Auto = false;
  (void)DatabaseManager::instance()->SaveLocalData();  // a failed write logs and warns the player itself
  UpdateUI();
}

void QuickSlotUI::HandleButtonDragDown(int index) {
  AudioManager::Play(SFX::Select);
  QuickslotData* entry = QuickSlotEntry(index);
  // An empty slot can't be set to auto, while the swipe up clears the flag on one too.
  if (!entry || entry->Id < 0) return;
  const bool item = entry->Type == static_cast<int>(QuickSlotType::Item);
  if (item) {
    const ItemEntity* row = ItemRowOf(entry->Id);
    // Items need the row's AutoUse flag; magic is not held to such a flag here.
    if (!row || !row->AutoUse) return;
  }
  entry->Auto = true;
  // Read before the save and the redraw, so the quest check does not depend on the entry pointer
  // still being valid.
  const int id = entry->Id;
  (void)DatabaseManager::instance()->SaveLocalData();  // a failed write logs and warns the player itself
  UpdateUI();
  if (item) QuestManager::Instance()->CheckQuickSlotSetAutoItemQuest(id);
}

// ---- templates ----

engine::GameObject* BuildQuickSlotItem(engine::Transform* parent) {
  auto* go = engine::CreateUIObject("QuickSlotItem", parent);
  RectOf(go)->sizeDelta = {28, 28};
  // The hit area stays put while the slot part drops for auto-use.
  auto* hit = go->AddComponent<engine::Image>();
  // Invisible, but it is the graphic that takes the pointer: the images below switch raycastTarget
  // off, so the events reach this object, where QuickSlotItem handles them.
  hit->color = Color::Clear();
  auto* item = go->AddComponent<QuickSlotItem>();
  item->button = go->AddComponent<engine::Button>();

  auto* part = engine::CreateUIObject("Slot", go->transform());
  RectOf(part)->Stretch();
  auto* face = part->AddComponent<engine::Image>();
  face->sprite = engine::Sprites::Find("Sprites/UI/Hud", "SkillButton");
  face->raycastTarget = false;
  item->button->targetGraphic = face;
  item->slot = part;

  auto* focus = widgets::Panel(part->transform(), "Focus", {{0.5f, 0.5f}, {0, 0}, {32, 32}}, "Slot");
  focus->color = {1, 0.86f, 0.3f, 1};
  focus->fillCenter = false;
  focus->raycastTarget = false;
  item->focus = focus->gameObject();

  auto* iconGo = engine::CreateUIObject("Icon", part->transform());
  RectOf(iconGo)->Place({0.5f, 0.5f}, {0, 0}, {16, 16});
  auto* icon = iconGo->AddComponent<engine::Image>();
  icon->raycastTarget = false;
  item->icon = icon;

  auto* infinity = engine::CreateUIObject("Infinity", part->transform());
  RectOf(infinity)->Place({1, 0}, {-2, 2}, {11, 7});
  auto* infinityImage = infinity->AddComponent<engine::Image>();
  infinityImage->sprite = engine::Sprites::Find("Sprites/Icons/Slot", "Infinity");
  infinityImage->raycastTarget = false;
  item->infinityImage = infinity;

  item->count = widgets::PlainLabel(part->transform(), "", {{1, 0}, {0, -2}, {28, 16}}, engine::TextAnchor::LowerRight);
  item->count->wrap = false;

  auto* cool = engine::CreateUIObject("CoolTime", part->transform());
  RectOf(cool)->Stretch(2);
  auto* shade = cool->AddComponent<engine::Image>();
  shade->sprite = engine::Sprites::Find("Sprites/Icons/Slot", "Cooldown");
  shade->raycastTarget = false;
  item->coolTimePanel = cool;
  item->timeText =
      widgets::PlainLabel(cool->transform(), "", {{0.5f, 0.5f}, {0, 0}, {28, 16}}, engine::TextAnchor::MiddleCenter);
  cool->SetActive(false);
  // Comes after the parts are wired, as unset ones would be skipped; the slot stays empty until a
  // caller fills it.
  item->InitQuickSlotItem(-1, -1, false);
  return go;
}

engine::GameObject* BuildQuickSlotUI(engine::Transform* parent) {
  auto* go = engine::CreateUIObject("QuickSlotUI", parent);
  RectOf(go)->Stretch();
  auto* row = go->AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 6;
  row->childAlignment = engine::TextAnchor::MiddleCenter;
  go->AddComponent<QuickSlotUI>();
  return go;
}
