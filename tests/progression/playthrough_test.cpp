// The first steps of the sample story on the shipped pack, played through the
// screen: taps on the dialogs' buttons and on the captain, as a player makes
// them, and what the player then sees (dialog texts, the toast, the tracker,
// the purse, the bag, the map).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/ui/ui.h"
#include "engine/ui_pointer.h"
#include "items/item_manager.h"
#include "platform/locale/localized_string.h"
#include "progression/dialog_ui.h"
#include "progression/quest_manager.h"
#include "progression/quest_navigation_ui.h"
#include "support/game_fixture.h"
#include "ui/hud/ui_manager.h"
#include "ui/popups/item_reward_popup.h"
#include "ui/popups/toast_quest_accept.h"
#include "world/main_scene.h"
#include "world/map/npc.h"

namespace {

constexpr int kEnglish = 1;

// The string-table key a label shows.
std::string Key(engine::Text* label) {
  auto* binding = label ? label->GetComponent<platform::l10n::LocalizedStringBinding>() : nullptr;
  return binding ? binding->entryKey() : "";
}

struct Story : testing_support::GameFixture {
  ui_test::Pointer pointer{tw};

  Story() : GameFixture(engine::Assets::Root() + "/tables") {
    SetLanguage(kEnglish);
    db->currentMap(Map("Town"));
    LoadMain();
    Settle();
  }
  int Map(const char* stringId) { return FindByStringId(db->Maps.Entities, stringId)->Id; }
  int Quest(const char* stringId) { return FindByStringId(db->Quests.Entities, stringId)->Id; }
  int Item(const char* stringId) { return FindByStringId(db->Items.Entities, stringId)->Id; }
  int State(const char* quest) {
    for (const QuestData& q : db->userData.questData)
      if (q.Id == Quest(quest)) return q.State;
    return 0;
  }
  // The camera follows the hero with some lag; the world's buttons follow the camera.
  void Settle() { tw.StepSeconds(1.5); }

  template <class T>
  std::vector<T*> Up() {
    std::vector<T*> out;
    for (T* t : engine::FindObjectsOfType<T>())
      if (engine::IsAlive(t) && !t->closing()) out.push_back(t);
    return out;
  }
  DialogUI* TheDialog() {
    auto dialogs = Up<DialogUI>();
    EXPECT_EQ(dialogs.size(), 1u);
    return dialogs.empty() ? nullptr : dialogs.front();
  }
  void Tap(engine::Component* widget) {
    ASSERT_NE(widget, nullptr);
    pointer.Click(engine::RectOf(widget)->canvasRect().center());
    tw.Step(2);
  }
  void TapConfirm() {
    // A reward window opens over the dialog; the player closes it first.
    for (ItemRewardPopup* reward : Up<ItemRewardPopup>()) {
      if (auto* close = reward->gameObject()->GetComponentInChildren<engine::Button>())
        Tap(close);
      else
        reward->ClosePopup();
    }
    tw.Step();
    DialogUI* dialog = TheDialog();
    ASSERT_NE(dialog, nullptr);
    Tap(dialog->gameObject()->transform()->Find("Window/ConfirmButton")->gameObject()->GetComponent<engine::Button>());
  }
  QuestNavigationUI* Tracker() {
    GameObject* tracker = UIManager::instance()->questNavigation.get();
    return tracker && tracker->activeInHierarchy() ? tracker->GetComponent<QuestNavigationUI>() : nullptr;
  }
  int CountOf(const char* item) { return ItemManager::Instance()->GetItemTotalCountInInventory(Item(item)); }
  using GameObject = engine::GameObject;
};

TEST(Playthrough, FromTheTownsWelcomeToTheFirstHunt) {
  Story s;
  // The town greets a new player with the captain's call, over a paused game.
  DialogUI* welcome = s.TheDialog();
  ASSERT_NE(welcome, nullptr);
  EXPECT_EQ(welcome->dialogString, "Dialog_TutorialMission_Start");
  EXPECT_EQ(welcome->dialogText->text.rfind("[Captain Roderick]", 0), 0u) << welcome->dialogText->text;
  EXPECT_FALSE(s.gm->isGameActive);
  EXPECT_EQ(s.Tracker(), nullptr);

  // Confirm: the quest is handed out, with its toast and the tracker's line.
  s.TapConfirm();
  EXPECT_TRUE(s.Up<DialogUI>().empty());
  EXPECT_TRUE(s.gm->isGameActive);
  EXPECT_EQ(s.State("TutorialMission"), 1);
  auto toasts = s.Up<ToastQuestAccept>();
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0]->messageText->text, "Talk to Captain Roderick.");
  EXPECT_EQ(toasts[0]->transform()->Find("Header")->gameObject()->GetComponent<engine::Text>()->text, "Quest accepted");
  ASSERT_NE(s.Tracker(), nullptr);
  EXPECT_EQ(s.Tracker()->questInfo->text, "Talk to Captain Roderick.");
  EXPECT_FALSE(s.Tracker()->questValue->transform()->parent()->gameObject()->activeSelf());

  // Tapping the captain: his next dialog, and the first quest's 100 gold and helmet.
  NPC* captain = nullptr;
  for (NPC* n : engine::FindObjectsOfType<NPC>())
    if (n->currentNPC == NPCType::Vigilante) captain = n;
  ASSERT_NE(captain, nullptr);
  s.Tap(captain->NPCButton.get());
  ASSERT_NE(s.TheDialog(), nullptr);
  EXPECT_EQ(s.TheDialog()->dialogString, "Dialog_TutorialEquip_Start");
  EXPECT_EQ(s.State("TutorialMission"), 2);
  EXPECT_EQ(s.db->userData.Gold, 100);
  EXPECT_EQ(s.CountOf("BronzeHelmet"), 1);
  s.TapConfirm();
  EXPECT_EQ(s.State("TutorialEquip"), 1);
  ASSERT_NE(s.Tracker(), nullptr);
  EXPECT_EQ(Key(s.Tracker()->questInfo.get()), "TutorialEquip");

  // Later, with the lessons on gear and quick slots done, the captain's
  // potions wait in the warehouse. Taking them out (what the warehouse panel
  // does) completes the lesson and opens the first hunt's dialog.
  for (QuestData& q : s.db->userData.questData)
    if (q.Id == s.Quest("TutorialEquip")) q.State = 2;
  for (const char* done : {"TutorialQuickSlot", "TutorialAutoUse"})
    s.db->userData.questData.push_back(QuestData{s.Quest(done), 2, 0});
  s.db->userData.questData.push_back(QuestData{s.Quest("TutorialWarehouse"), 1, 0});
  s.db->userData.warehouseData = {ItemData{s.Item("SmallRedPotion"), 5}};
  QuestManager::Instance()->InitQuest();
  EXPECT_EQ(Key(s.Tracker()->questInfo.get()), "TutorialWarehouse");
  const int gold = s.db->userData.Gold;
  ItemManager* items = ItemManager::Instance();
  items->warehouseToInvenItemList = {0};
  items->MoveItemFromWarehouseToInventory();
  QuestManager::Instance()->CheckTakeOutItemInWarehouseQuest(s.Item("SmallRedPotion"));
  EXPECT_EQ(s.State("TutorialWarehouse"), 2);
  EXPECT_EQ(s.db->userData.Gold, gold + 200);
  ASSERT_NE(s.TheDialog(), nullptr);
  EXPECT_EQ(s.TheDialog()->dialogString, "Dialog_TutorialFirstHunt_Start");
  EXPECT_EQ(s.TheDialog()->linkedQuest, s.Quest("TutorialFirstHunt"));

  // Its close hands out the hunt, whose dialog-end sends the hero to Dewdrop
  // Field; arriving there completes it, and its completion hands out the
  // slime hunt.
  s.TapConfirm();
  s.tw.Step(3);
  EXPECT_EQ(s.db->currentMap(), s.Map("Meadow1"));
  EXPECT_EQ(MainScene::instance()->buildMapId(), s.Map("Meadow1"));
  EXPECT_EQ(s.State("TutorialFirstHunt"), 2);
  EXPECT_EQ(s.State("TutorialSlimeHunt"), 1);
  EXPECT_EQ(s.CountOf("TeleportStone"), 10);
  ASSERT_NE(s.Tracker(), nullptr);
  EXPECT_EQ(Key(s.Tracker()->questInfo.get()), "TutorialSlimeHunt");
  EXPECT_EQ(s.Tracker()->questValue->text, "0/5");
  toasts = s.Up<ToastQuestAccept>();
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(Key(toasts.back()->messageText.get()), "TutorialSlimeHunt");
  for (const auto& line : s.tw.logs()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
