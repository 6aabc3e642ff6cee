/*
 * Drives the quick slot bar inside a small game world: item and magic rows, a bag, a hero and
 * active buffs are set up, a bar is instantiated from stored entries, and its answers are checked.
 * Bar() writes the stored entries, builds the bar and steps a few frames in which auto-use can
 * already act, so hero, buffs and scene flags are set before it is called. After that a test asks
 * CheckAvailable, uses a slot through ClickSlot or the pointer, or reads what the slots draw. A
 * slot's currentTime above zero is the sign that it was used. Tests that build several bars
 * destroy the old one and step a frame before the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "items/item_manager.h"
#include "support/bag_world.h"
#include "ui/quick_slot_ui.h"
#include "world/actors/player.h"
#include "world/buff/base_buff.h"
#include "world/buff/player_buff.h"
#include "world/game_manager.h"
#include "world/main_scene.h"

using engine::GameObject;
using testing_support::BagWorld;

namespace {

// Row ids shared by the item table, the bag and the stored slots. kHerb has a row but is not in
// the constructor's bag, and kNoAutoPotion is the row whose AutoUse stays off.
constexpr int kPotion = 1, kManaPotion = 2, kStone = 3, kShapeScroll = 4, kFriendScroll = 5, kWhetstone = 6,
              kAntidote = 7, kHerb = 8, kNoAutoPotion = 9;
// Magic ids are a separate number space: kBuffMagic equals kPotion, and the slot's type decides
// which table an id is looked up in.
constexpr int kBuffMagic = 1, kBolt = 2;
constexpr int kItem = static_cast<int>(QuickSlotType::Item), kMagic = static_cast<int>(QuickSlotType::Magic);

// Fixture that holds the world and the stock of rows. A test method runs on a new instance, but
// the cases looped inside one method share it and have to undo their own changes.
class QuickSlots : public ::testing::Test {
 public:
  QuickSlots() {
    w.Stack(kPotion, "SmallRedPotion", "Potion").Cooldown = 3;
    w.Stack(kManaPotion, "SmallManaPotion", "Potion").Cooldown = 3;
    // The stone is made with Item, not Stack, and its slot is expected to show the infinity image
    // in place of a count.
    ItemEntity& stone = w.Item(kStone, "ReturningStone", "MagicStone");
    stone.Cooldown = 60;
    w.Stack(kShapeScroll, "ShapeChangeScroll", "Scroll");
    w.Stack(kFriendScroll, "FriendSummonScroll", "Scroll");
    w.Stack(kWhetstone, "Whetstone", "MagicStone");
    w.Stack(kAntidote, "Antidote", "MagicStone");
    w.Stack(kHerb, "RedHerb", "Material");
    w.Stack(kNoAutoPotion, "MediumRedPotion", "Potion");
    // Runs after the rows above are in the table, since a row added later would miss its AutoUse
    // value.
    for (auto& row : w.db->Items.Entities) row.AutoUse = row.Id != kNoAutoPotion;
    MagicEntity haste;
    // The costs set the limits used below: with Haste at 10 mana, a hero with 9 is one short.
    haste.Id = kBuffMagic, haste.StringId = "Haste", haste.Type = "Buff", haste.UseMana = 10, haste.Cooldown = 30;
    MagicEntity bolt;
    bolt.Id = kBolt, bolt.StringId = "ThunderBolt", bolt.Type = "SingleDamage", bolt.UseMana = 8, bolt.Cooldown = 4;
    w.db->Magics.Entities = {haste, bolt};
    // There is no kHerb entry, which is what makes a herb slot unavailable and grey until one is
    // picked up.
    w.Bag({ItemData{kPotion, 5}, ItemData{kManaPotion, 5}, ItemData{kStone, 1}, ItemData{kShapeScroll, 2},
           ItemData{kFriendScroll, 2}, ItemData{kWhetstone, 2}, ItemData{kAntidote, 2}, ItemData{kNoAutoPotion, 2}});
    // The percentages in the cases are taken from these maxima: 80 health is exactly 80 %, and 39
    // mana of 50 is 78 %.
    w.player->startHealth = 100, w.player->startMana = 50;
    w.player->health(100), w.player->mana(50);
    buffs = w.player->gameObject()->AddComponent<PlayerBuff>();
    GameManager::instance()->isGameActive = true;
  }

  // The stored slots, then the bar built from them.
  QuickSlotUI* Bar(std::vector<QuickslotData> stored) {
    // Has to come before Instantiate, because the bar reads its slots from the local data while it
    // is being built.
    w.db->localData.quickslotData = std::move(stored);
    GameObject* go = engine::Instantiate(QuickSlotUI::kTemplate, GameObject::Find("PanelHolder")->transform());
    // These frames let the bar start and make its first auto-use check, so a slot stored with Auto
    // on may already be cooling when Bar() returns.
    w.tw.Step(3);
    return go->GetComponent<QuickSlotUI>();
  }
  // Puts a buff straight into the hero's active list with `left` seconds remaining, bypassing the
  // creation path with its icon and saved record. Call it before Bar() so that the bar sees the
  // buff from its first frame.
  void Buff(const std::string& type, float left) {
    auto* buff = w.tw.world().CreateGameObject("Buff " + type)->AddComponent<BaseBuff>();
    buff->type = type;
    buff->currentTime = left;
    buffs->onBuff.emplace_back(buff);
  }
  // at() throws for an index outside the bar, and a negative i turns into a huge size_t and throws
  // as well, so a wrong index fails the test instead of reading stray memory.
  QuickSlotItem* Slot(QuickSlotUI* bar, int i) { return bar->slots().at(static_cast<size_t>(i)).get(); }
  engine::Vec2 CentreOf(QuickSlotItem* slot) {
    // Without this the rect could still be the one from before the latest change, and the pointer
    // would press the wrong spot.
    w.tw.world().GetSystem<engine::UISystem>().RebuildLayout();
    return engine::RectOf(slot)->canvasRect().center();
  }

  // Declared before buffs and filled in the constructor body, which needs a working world to add
  // components to.
  BagWorld w;
  // Points at the component on the hero's GameObject; the world owns it, so it is not deleted
  // here.
  PlayerBuff* buffs = nullptr;
};

TEST_F(QuickSlots, TheBarIsTheScenesAndBuildsOneSlotPerStoredEntry) {
  QuickSlotUI* bar = Bar(std::vector<QuickslotData>(6, QuickslotData{-1, -1, false}));
  // The bar registers itself with the scene, which is how other code reaches it. Entries of -1
  // still get a slot of their own.
  EXPECT_EQ(MainScene::instance()->quickSlot.get(), bar);
  ASSERT_EQ(bar->slots().size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Slot(bar, i)->buttonIndex, i);
}

TEST_F(QuickSlots, AShortDeviceSaveIsPaddedAndExtrasAreIgnored) {
  // Fixture pack: six slots.
  QuickSlotUI* bar = Bar({QuickslotData{kItem, kPotion, false}, QuickslotData{kItem, kHerb, false}});
  ASSERT_EQ(bar->slots().size(), 6u);
  // The padding is written back to the stored data, so two entries become six there and not just
  // on screen.
  EXPECT_EQ(w.db->localData.quickslotData.size(), 6u);
  EXPECT_FALSE(bar->CheckAvailable(5, false));
  // Nothing is checked after these two calls; they have to get through slots that had no stored
  // entry without failing.
  bar->ClickSlot(5, false);
  bar->UpdateUI();
  engine::Destroy(bar->gameObject());
  // The destroyed bar goes away with this frame, before a second one is built.
  w.tw.Step();
  std::vector<QuickslotData> long_(8, QuickslotData{-1, -1, false});
  // Index 7 is past the six slots of the pack. It holds a usable potion, so a false answer below
  // comes from the index and not from the contents.
  long_[7] = QuickslotData{kItem, kPotion, true};
  bar = Bar(long_);
  EXPECT_EQ(bar->slots().size(), 6u);
  EXPECT_EQ(QuickSlotEntry(6), nullptr);
  EXPECT_FALSE(bar->CheckAvailable(7, false));
}

// The rules of CheckAvailable, each case on a fresh bar.
TEST_F(QuickSlots, AvailabilityRulesInTheirOrder) {
  // `isAuto` is what CheckAvailable is asked with, and `setup` changes the world before the bar is
  // built.
  struct Case {
    const char* name;
    QuickslotData slot;
    bool isAuto;
    std::function<void(QuickSlots&)> setup;
    bool available;
  };
  // The helpers return closures that hold their arguments by value, because the closure runs later
  // in the loop, after the helper's own parameters are gone.
  auto health = [](int h) { return [h](QuickSlots& t) { t.w.player->health(h); }; };
  auto buff = [](std::string type, float left) { return [type, left](QuickSlots& t) { t.Buff(type, left); }; };
  auto none = [](QuickSlots&) {};
  auto target = [](QuickSlots& t) {
    t.w.player->targetEntity = t.w.tw.world().CreateGameObject("Slime")->AddComponent<LivingEntity>();
  };
  // Read the cases in pairs around a limit. Auto potions need less than 80 %, so 80 health of 100
  // is refused and 79 accepted, while a tap works at full health. A mana potion looks at mana
  // alone: 10 health with full mana is refused. Auto renewal of a buff is accepted with 1.0 s left
  // and refused with 1.5 s, but a tap ignores the time left. Town stops auto magic and not tapped
  // magic; HeavyStep3 stops even a tap, yet leaves items alone. Type 7 skips the stock check, as
  // the herb is not in the bag.
  const Case cases[] = {
      {"empty slot", {-1, -1, false}, false, none, false},
      {"slot with a type but no id", {kItem, -1, false}, false, none, false},
      {"potion tapped at full health", {kItem, kPotion, false}, false, none, true},
      {"auto potion at exactly 80 %", {kItem, kPotion, true}, true, health(80), false},
      {"auto potion at 79 %", {kItem, kPotion, true}, true, health(79), true},
      {"mana potion reads mana", {kItem, kManaPotion, true}, true, health(10), false},
      {"mana potion below 80 % mana",
       {kItem, kManaPotion, true},
       true,
       [](QuickSlots& t) { t.w.player->mana(39); },
       true},
      {"potion none left in the bag", {kItem, kHerb, false}, false, none, false},
      {"returning stone tapped", {kItem, kStone, false}, false, none, true},
      {"returning stone never auto", {kItem, kStone, true}, true, none, false},
      {"shape scroll without a shape", {kItem, kShapeScroll, false}, false, none, false},
      {"shape scroll renews at 1.0 s",
       {kItem, kShapeScroll, true},
       true,
       [](QuickSlots& t) {
         // Selecting a shape is needed first: with -1, as the loop sets it, the scroll is refused
         // even without a running buff.
         t.w.db->selectShape(0);
         t.Buff("ShapeChange", 1.0f);
       },
       true},
      {"shape scroll waits at 1.5 s",
       {kItem, kShapeScroll, true},
       true,
       [](QuickSlots& t) {
         t.w.db->selectShape(0);
         t.Buff("ShapeChange", 1.5f);
       },
       false},
      {"summon scroll for a companion not owned",
       {kItem, kFriendScroll, false},
       false,
       [](QuickSlots& t) { t.w.db->selectFriend(3); },
       false},
      {"summon scroll for an owned companion",
       {kItem, kFriendScroll, true},
       true,
       [](QuickSlots& t) {
         // The selection alone is not enough, as the case before shows; the companion must also be
         // in friendData.
         t.w.db->selectFriend(3);
         t.w.db->userData.friendData = {FriendData(3, 1, -1)};
       },
       true},
      {"whetstone auto without wear", {kItem, kWhetstone, true}, true, none, false},
      {"whetstone auto with wear", {kItem, kWhetstone, true}, true, buff("WeaponBreak", 5), true},
      {"antidote tapped", {kItem, kAntidote, false}, false, none, true},
      {"antidote auto only while poisoned", {kItem, kAntidote, true}, true, buff("Poison", 5), true},
      {"items ignore the heaviest load", {kItem, kPotion, false}, false, buff("HeavyStep3", 9), true},
      {"buff magic missing is cast", {kMagic, kBuffMagic, true}, true, none, true},
      {"buff magic at 1.0 s left", {kMagic, kBuffMagic, true}, true, buff("Haste", 1.0f), true},
      {"buff magic at 1.5 s left waits", {kMagic, kBuffMagic, true}, true, buff("Haste", 1.5f), false},
      {"buff magic tapped at 1.5 s left", {kMagic, kBuffMagic, false}, false, buff("Haste", 1.5f), true},
      {"magic short of mana", {kMagic, kBuffMagic, false}, false, [](QuickSlots& t) { t.w.player->mana(9); }, false},
      {"attack magic auto without a target", {kMagic, kBolt, true}, true, none, false},
      {"attack magic auto with a target", {kMagic, kBolt, true}, true, target, true},
      {"attack magic tapped without a target", {kMagic, kBolt, false}, false, none, true},
      {"magic auto in town", {kMagic, kBuffMagic, true}, true, [](QuickSlots& t) { t.w.scene->inTown = true; }, false},
      {"magic tapped in town", {kMagic, kBolt, false}, false, [](QuickSlots& t) { t.w.scene->inTown = true; }, true},
      {"heaviest load stops a tapped magic", {kMagic, kBolt, false}, false, buff("HeavyStep3", 9), false},
      {"a slot of another type", {7, kHerb, false}, false, none, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuickSlots& t = *this;
    // The cases share one world, so what an earlier setup changed is put back here. Without it the
    // town flag or a target would leak into later cases.
    w.player->health(100), w.player->mana(50), w.player->targetEntity.reset();
    w.scene->inTown = false;
    w.db->selectShape(-1), w.db->selectFriend(-1);
    w.db->userData.friendData.clear();
    // Objects are destroyed before the list is cleared, since the list is the way to reach them.
    // An entry whose object is already gone yields null and is skipped.
    for (auto& b : buffs->onBuff)
      if (auto* buff = b.get()) engine::Destroy(buff->gameObject());
    buffs->onBuff.clear();
    // Runs after the reset, which would undo it, and before Bar(), whose frames should already see
    // it.
    c.setup(t);
    // Stored without auto, so the bar's own auto-use leaves the slot ready.
    QuickslotData stored = c.slot;
    stored.Auto = false;
    QuickSlotUI* bar = Bar({stored});
    EXPECT_EQ(bar->CheckAvailable(0, c.isAuto), c.available);
    engine::Destroy(bar->gameObject());
    w.tw.Step();
  }
}

TEST_F(QuickSlots, ACoolingSlotIsNotAvailable) {
  QuickSlotUI* bar = Bar({QuickslotData{kItem, kPotion, false}});
  // Four potions remain and a tap needs no missing health, so the cooldown is the one thing left
  // that can make the slot unavailable.
  bar->ClickSlot(0, false);
  EXPECT_GT(Slot(bar, 0)->currentTime, 0);
  EXPECT_FALSE(bar->CheckAvailable(0, false));
}

TEST_F(QuickSlots, AutoUseOnceASecondWhileTheHeroLivesAndPlayRuns) {
  struct Case {
    const char* name;
    std::function<void(QuickSlots&)> setup;
    bool used;
  };
  // The potion is on auto in each case. At 10 health it would be wanted, so those refusals come
  // from the pause or the death and not from the 80 % limit.
  const Case cases[] = {
      {"at 79 % the potion is used", [](QuickSlots& t) { t.w.player->health(79); }, true},
      {"at 80 % it is not", [](QuickSlots& t) { t.w.player->health(80); }, false},
      {"not while play is paused",
       [](QuickSlots& t) {
         t.w.player->health(10);
         GameManager::instance()->isGameActive = false;
       },
       false},
      {"not while the hero is dead",
       [](QuickSlots& t) {
         t.w.player->health(10);
         t.w.player->dead(true);
       },
       false},
      {"not without a hero", [](QuickSlots& t) { t.w.scene->player.reset(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Pause, death and the missing hero are undone here; w.player still refers to the hero after a
    // case has cleared the scene's reference. Health is not restored: the last case sets none and
    // runs with what the one before left.
    GameManager::instance()->isGameActive = true;
    w.player->dead(false);
    w.scene->player = w.player;
    c.setup(*this);
    QuickSlotUI* bar = Bar({QuickslotData{kItem, kPotion, true}});
    // The frames stepped by Bar() are the whole chance for auto-use, and the potion's 3 s cooldown
    // is still running after them if it was used.
    EXPECT_EQ(Slot(bar, 0)->currentTime > 0, c.used);
    engine::Destroy(bar->gameObject());
    w.tw.Step();
  }
}

TEST_F(QuickSlots, TapsAndSwipes) {
  QuickSlotUI* bar = Bar({QuickslotData{kItem, kPotion, false}, QuickslotData{kItem, kNoAutoPotion, false},
                          QuickslotData{-1, -1, false}, QuickslotData{kMagic, kBuffMagic, true}});
  // Presses the slot's centre, moves by dy and releases there. y grows upwards, so a negative dy
  // is a swipe down. `bar` is captured by reference, which keeps the helper valid after the bar is
  // rebuilt.
  auto drag = [&](int slot, float dy) {
    engine::Vec2 at = CentreOf(Slot(bar, slot));
    w.pointer.Down(at);
    w.pointer.Move(at + engine::Vec2{0, dy});
    w.pointer.Up(at + engine::Vec2{0, dy});
  };
  // A tap uses the slot; a drag that ends on it does not.
  w.ClearSounds();
  drag(0, -3);  // below the drag threshold: a tap
  EXPECT_GT(Slot(bar, 0)->currentTime, 0);
  EXPECT_EQ(w.Clicks(), 1);
  // Slot 0 is cooling after the first tap, so a second tap needs a new bar to show that it was
  // used.
  engine::Destroy(bar->gameObject());
  w.tw.Step();
  bar = Bar({QuickslotData{kItem, kPotion, false}, QuickslotData{kItem, kNoAutoPotion, false},
             QuickslotData{-1, -1, false}, QuickslotData{kMagic, kBuffMagic, true}});
  drag(0, 3);  // a small move up, inside the slot
  EXPECT_GT(Slot(bar, 0)->currentTime, 0);

  struct Case {
    const char* name;
    int slot;
    float dy;
    bool autoAfter;
    bool saved;
  };
  // These run in order on one bar, and a change of Auto carries over to the next. Swipe down saves
  // just when it turns auto on; swipe up saves even if there was nothing to turn off.
  const Case cases[] = {
      {"swipe down turns auto on", 0, -20, true, true},
      {"swipe down on a row without AutoUse changes nothing", 1, -20, false, false},
      {"swipe down on an empty slot changes nothing", 2, -20, false, false},
      {"swipe up turns auto off", 3, 20, false, true},
      {"swipe up on an empty slot still saves", 2, 20, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Slot 0 is already cooling from the tap above, so the value is compared with its own earlier
    // one and not with zero.
    const float before = Slot(bar, c.slot)->currentTime;
    // With the old file gone, non-empty saved data can only come from this gesture.
    std::filesystem::remove(w.db->localDataFilePath);
    w.ClearSounds();
    drag(c.slot, c.dy);
    EXPECT_EQ(w.Clicks(), 1);
    EXPECT_EQ(QuickSlotEntry(c.slot)->Auto, c.autoAfter);
    EXPECT_EQ(!w.SavedLocalData().empty(), c.saved);
    EXPECT_EQ(Slot(bar, c.slot)->focus->activeSelf(), c.autoAfter);
    EXPECT_EQ(Slot(bar, c.slot)->currentTime, before) << "a drag uses nothing";
  }
}

TEST_F(QuickSlots, CooldownCountsDownInTenthsAndShowsWholeSeconds) {
  QuickSlotUI* bar = Bar({QuickslotData{kItem, kPotion, false}});
  QuickSlotItem* slot = Slot(bar, 0);
  // The first tenth is taken off inside the call: 2.6 becomes 2.5 before the text is read.
  slot->Execute(2.6f);
  EXPECT_TRUE(slot->coolTimePanel->activeSelf());
  EXPECT_EQ(slot->timeText->text, "2");  // 2.5 rounds to even
  // A cooldown of zero ends within the call, so the panel is closed with no frame stepped.
  slot->Execute(0);
  EXPECT_FALSE(slot->coolTimePanel->activeSelf());
  EXPECT_EQ(slot->currentTime, 0);

  // Used again at the last tick of a cooldown, the new one runs at normal speed.
  slot->Execute(1.0f);
  while (slot->currentTime > 0) w.tw.Step();
  // currentTime has reached zero, but the panel is closed by one more tick. Starting the next
  // cooldown in this gap is the case under test.
  ASSERT_TRUE(slot->coolTimePanel->activeSelf());  // its last tick is still pending
  const double start = w.tw.world().time();
  slot->Execute(1.0f);
  while (slot->coolTimePanel->activeSelf()) w.tw.Step();
  // If the pending tick kept running beside the new countdown, two would count at once and the
  // second would be over in about half the time. The 0.05 s allows for frame steps.
  EXPECT_GE(w.tw.world().time() - start, 0.95);
}

TEST_F(QuickSlots, SlotsDrawIconCountInfinityAndGrey) {
  // Replaces the constructor's bag. The two potion stacks are added up on the slot: 5 + 3 = 8.
  w.Bag({ItemData{kPotion, 5}, ItemData{kPotion, 3}, ItemData{kStone, 1}});
  w.player->mana(9);
  QuickSlotUI* bar =
      Bar({QuickslotData{kItem, kPotion, true}, QuickslotData{kItem, kStone, false}, QuickslotData{kItem, kHerb, false},
           QuickslotData{kMagic, kBuffMagic, false}, QuickslotData{-1, -1, false}});
  EXPECT_EQ(Slot(bar, 0)->count->text, "8");
  EXPECT_FALSE(Slot(bar, 0)->infinityImage->activeSelf());
  EXPECT_TRUE(Slot(bar, 0)->focus->activeSelf());
  // Auto lowers the inner part of the slot by kAutoDrop; the value is negative because y grows
  // upwards.
  EXPECT_EQ(engine::RectOf(Slot(bar, 0)->slot.get())->anchoredPosition.y, -QuickSlotItem::kAutoDrop);
  EXPECT_EQ(Slot(bar, 1)->count->text, "");
  // An item that does not stack shows the infinity image and an empty count, while magic, checked
  // below, shows neither.
  EXPECT_TRUE(Slot(bar, 1)->infinityImage->activeSelf());
  EXPECT_EQ(Slot(bar, 1)->icon->color.r, 1);
  EXPECT_EQ(Slot(bar, 2)->icon->color.r, 0.5f);  // none in the bag
  EXPECT_EQ(Slot(bar, 3)->count->text, "");
  EXPECT_FALSE(Slot(bar, 3)->infinityImage->activeSelf());
  // An empty slot hides the icon's object instead of greying it.
  EXPECT_FALSE(Slot(bar, 4)->icon->gameObject()->activeSelf());
  EXPECT_FALSE(Slot(bar, 4)->coolTimePanel->activeSelf());
}

TEST_F(QuickSlots, AnItemPickedUpShowsOnItsSlotAtOnce) {
  QuickSlotUI* bar = Bar({QuickslotData{kItem, kPotion, false}, QuickslotData{kItem, kHerb, false}});
  ASSERT_EQ(Slot(bar, 0)->count->text, "5");
  ASSERT_EQ(Slot(bar, 1)->icon->color.r, 0.5f);
  // No frame is stepped after the two calls, so the slots must be refreshed within AddItem:
  // potions go from 5 to 6, herbs from none to 2, and the herb icon loses its grey.
  ItemManager::Instance()->AddItem(kPotion, 1, 0, -1, 0, -1, 0, ItemInvenType::Inventory, true);
  ItemManager::Instance()->AddItem(kHerb, 2, 0, -1, 0, -1, 0, ItemInvenType::Inventory, true);
  EXPECT_EQ(Slot(bar, 0)->count->text, "6");
  EXPECT_EQ(Slot(bar, 1)->count->text, "2");
  EXPECT_EQ(Slot(bar, 1)->icon->color.r, 1);
}

}  // namespace
