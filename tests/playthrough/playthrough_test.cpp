// The core loop played from the title screen on the shipped content, by taps,
// the on-screen stick and the window's close only, with what a player sees
// checked after each step and what lands on disk at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/database_manager.h"
#include "data/secure_save.h"
#include "engine/ui/ui.h"
#include "platform/data_folder.h"
#include "platform/locale/localization.h"
#include "progression/mission_ui.h"
#include "support/play_session.h"
#include "ui/hud/ui_manager.h"
#include "ui/quick_slot_ui.h"
#include "ui/widgets/item_slot_item.h"
#include "world/actors/enemy.h"
#include "world/actors/player.h"
#include "world/main_scene.h"
#include "world/map/npc.h"

using engine::GameObject;
using testing_support::PlaySession;

namespace {

struct Language {
  const char* code;    // in the pictures' names
  const char* device;  // what the device says it speaks
};
void PrintTo(const Language& l, std::ostream* os) { *os << l.device; }

std::string Say(const std::string& key, const platform::l10n::NamedArgs& args = {}) {
  return platform::l10n::Localization::Current().GetString("LocalizationStringTable", key, args);
}
std::string ItemName(const std::string& stringId) {
  return platform::l10n::Localization::Current().GetString("ItemName", stringId);
}

UIManager& Hud() { return *UIManager::instance(); }
std::string HudText(const engine::Ref<engine::Text>& label) { return label ? label->text : ""; }
Player& Hero() { return *MainScene::instance()->player.get(); }
// The HUD's health bar label, "value / maximum".
std::pair<int, int> HudHealth() {
  const std::string t = HudText(Hud().healthText);
  const auto slash = t.find('/');
  if (slash == std::string::npos) return {-1, -1};
  return {std::stoi(t.substr(0, slash)), std::stoi(t.substr(slash + 1))};
}

// A field's boss stands twice the size of its kind.
bool Big(Enemy& e) { return std::abs(e.transform()->localScale().x) > 1.5f; }

// Windows and panels up: the shown children of the holders they open in.
int WindowsUp() {
  int n = 0;
  for (const char* holder : {"PanelHolder", "PopupHolder"})
    if (GameObject* h = PlaySession::Shown(holder))
      for (engine::Transform* child : h->transform()->children()) n += child->gameObject()->activeSelf();
  return n;
}

// The bag's tile showing an item's icon.
GameObject* Tile(const std::string& icon) {
  GameObject* grid = PlaySession::Shown("Contents");
  if (!grid) return nullptr;
  for (ItemSlotItem* s : grid->GetComponentsInChildren<ItemSlotItem>())
    if (s->itemImage && s->itemImage->enabled() && s->itemImage->sprite && s->itemImage->sprite->name == icon)
      return s->gameObject();
  return nullptr;
}
// The quick slots shown under a widget (the HUD's bar, the bag's strip), left to right.
std::vector<QuickSlotItem*> SlotsUnder(const std::string& root) {
  GameObject* go = PlaySession::Shown(root);
  return go ? go->GetComponentsInChildren<QuickSlotItem>() : std::vector<QuickSlotItem*>{};
}
bool LogShows(const std::string& line) {
  auto lines = PlaySession::LogLines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}
// A log line of the form `key` gives with any value.
bool IsLine(const std::string& line, const std::string& key) {
  const std::string form = Say(key, {{"value", std::string("@")}});
  const std::string head = form.substr(0, form.find('@')), tail = form.substr(form.find('@') + 1);
  return line.size() > head.size() + tail.size() && line.rfind(head, 0) == 0 && line.ends_with(tail);
}

// The signed main save as it lies on disk; nothing when it does not check.
std::optional<nlohmann::json> SavedUserData() {
  std::optional<std::string> payload;
  bool migrated = false;
  if (SecureSave::Read(platform::DataFolder::PathOf("UserData.txt"), payload, migrated) !=
          SecureSave::LoadResult::Loaded ||
      !payload)
    return std::nullopt;
  auto json = nlohmann::json::parse(*payload, nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  return json;
}

class Playthrough : public ::testing::TestWithParam<Language> {
 protected:
  std::string Shot(const std::string& step) const { return std::string("play-") + step + "-" + GetParam().code; }

  // Taps "OK" on every reward window and dialog that is up, top first.
  static void Dismiss(PlaySession& p) {
    for (int i = 0; i < 8 && p.TapText(Say("Confirm")); ++i) p.Wait(0.5);
  }
  // After a death: the death window's button, the town until health is back,
  // then the gates east to `field` again.
  static bool WakeAndWalkBack(PlaySession& p, const std::string& field) {
    if (!p.StepUntil([] { return PlaySession::ShownText(Say("ReturnToTown")) != nullptr; }, 10) ||
        !p.TapText(Say("ReturnToTown")) ||
        !p.StepUntil([&] { return p.InMain() && HudText(Hud().mapNameText) == Say("Town"); }, 10))
      return false;
    if (!p.StepUntil([] { return HudHealth().first * 10 >= HudHealth().second * 9; }, 900)) return false;
    for (const char* map : {"Meadow1", "Meadow2"}) {
      if (HudText(Hud().mapNameText) == field) break;
      p.Wait(1.5);  // the camera settles on the arrival
      if (!p.TapText(Say(map)) ||
          !p.StepUntil([&] { return p.InMain() && HudText(Hud().mapNameText) == Say(map); }, 10))
        return false;
    }
    return HudText(Hud().mapNameText) == field;
  }

  // Lets the hero hunt as a player does: the stick towards the nearest
  // monster while none is near, away from a boss, hands off while it fights on its own; below 40 % health a drink from
  // the first quick slot; after a death, back from the town.
  static bool Hunt(PlaySession& p, const std::function<bool()>& done, double maxSeconds, bool drink = true) {
    const double end = p.tw.world().time() + maxSeconds;
    const std::string field = HudText(Hud().mapNameText);
    double lastMove = p.tw.world().time();
    engine::Vec3 lastAt = Hero().transform()->position();
    bool resting = false;
    std::string lastExp = HudText(Hud().expText);
    double lastGain = p.tw.world().time();
    while (!done()) {
      if (p.tw.world().time() >= end) return false;
      if (HudHealth().first <= 0 && !WakeAndWalkBack(p, field)) return false;
      if (auto [hp, max] = HudHealth(); drink && hp * 10 < max * 4)
        if (auto bar = SlotsUnder("QuickSlot");
            !bar.empty() && bar[0]->count->text != "0" && !bar[0]->coolTimePanel->activeInHierarchy())
          p.Tap(bar[0]->gameObject());
      const engine::Vec3 at = Hero().transform()->position();
      Enemy *prey = nullptr, *boss = nullptr;
      float preyDistance = 1e9f, bossDistance = 1e9f;
      for (Enemy* e : engine::FindObjectsOfType<Enemy>()) {
        if (e->health() <= 0) continue;
        const engine::Vec3 d = e->transform()->position() - at;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y);
        Enemy*& who = Big(*e) ? boss : prey;
        float& how = Big(*e) ? bossDistance : preyDistance;
        if (distance < how) who = e, how = distance;
      }
      // Low and out of potions: away from everything until health is back.
      if (auto [hp, max] = HudHealth(); hp * 100 < max * 35)
        resting = true;
      else if (hp * 100 >= max * 80)
        resting = false;
      Enemy* threat = bossDistance < preyDistance ? boss : prey;
      if (resting && threat && std::min(bossDistance, preyDistance) < 7) {
        const engine::Vec3 d = at - threat->transform()->position();
        p.Stick({d.x, d.y}, 0.5);
      } else if (resting) {
        p.Wait(0.5);
      } else if (boss && bossDistance < 6) {
        const engine::Vec3 d = at - boss->transform()->position();
        p.Stick({d.x, d.y}, 0.5);
      } else if (prey && preyDistance > 4.5f) {
        const engine::Vec3 d = prey->transform()->position() - at;
        p.Stick({d.x, d.y}, 0.4);
        const engine::Vec3 moved = Hero().transform()->position() - at;
        if (moved.x * moved.x + moved.y * moved.y < 0.04f) p.Wait(2);  // stuck: it wanders on its own
      } else if (p.tw.world().time() - lastMove > 8 || p.tw.world().time() - lastGain > 15) {
        // Stuck at a monster it cannot reach (one in the pond): a push elsewhere.
        const float turn = static_cast<float>(p.tw.world().time());
        p.Stick({std::cos(turn), std::sin(turn)}, 2);
        lastGain = p.tw.world().time();
      } else {
        p.Wait(0.25);
      }
      if (HudText(Hud().expText) != lastExp) lastExp = HudText(Hud().expText), lastGain = p.tw.world().time();
      const engine::Vec3 now = Hero().transform()->position();
      if ((now - lastAt).x * (now - lastAt).x + (now - lastAt).y * (now - lastAt).y > 0.01f) {
        lastAt = now;
        lastMove = p.tw.world().time();
      }
    }
    return true;
  }
};

TEST_P(Playthrough, ActOneFromAFreshDataFolder) {
  testing_support::LocalServices local;
  struct {
    std::string map, level, gold, potions;
  } shown;                           // the HUD at the quit
  std::vector<std::string> missing;  // the steps that need what the game does not have yet
  struct {
    std::string monster, goal;
  } mission;  // the one taken
  {
    PlaySession p(local, GetParam().device);
    // Step 1: the start button.
    {
      SCOPED_TRACE("step 1, the start button");
      ASSERT_TRUE(p.ReachTitle());
      ASSERT_TRUE(p.PressStart());
      EXPECT_EQ(HudText(Hud().mapNameText), Say("Town"));
      EXPECT_EQ(HudText(Hud().levelText), "1");
      EXPECT_EQ(HudText(Hud().goldText), "0");
    }
    // Step 2: the town's first dialog and quest.
    {
      SCOPED_TRACE("step 2, the town's first dialog and quest");
      EXPECT_NE(p.ShownText(Say("Dialog_TutorialMission_Start")), nullptr) << "the captain's welcome";
      p.Picture(Shot("town-dialog"));
      ASSERT_TRUE(p.TapText(Say("Confirm")));
      p.Wait(0.5);
      EXPECT_NE(p.ShownText(Say("QuestAccepted")), nullptr) << "the toast";
      ASSERT_TRUE(p.TapText(Say("NPCName_Vigilante"))) << "the captain's name button";
      p.Wait(0.5);
      EXPECT_EQ(HudText(Hud().goldText), "100");
      EXPECT_TRUE(LogShows(Say("Log_Get_Gold", {{"value", 100}})));
      EXPECT_TRUE(LogShows(Say("Log_Get_Item", {{"itemName", ItemName("BronzeHelmet")}, {"value", 1}})));
      Dismiss(p);
    }
    // Step 3: the quest's gear equipped from the bag.
    {
      SCOPED_TRACE("step 3, the quest's helmet equipped from the bag");
      ASSERT_TRUE(p.TapText(Say("Menu_Inventory")));
      p.Wait(0.5);
      ASSERT_TRUE(p.Tap(Tile("BronzeHelmet")));
      EXPECT_EQ(p.TextAt("InventoryUI/Window/ItemInfo/ItemName"), ItemName("BronzeHelmet"));
      ASSERT_TRUE(p.TapText(Say("Equip")));
      p.Wait(0.5);
      EXPECT_TRUE(LogShows(Say("Log_Get_Item", {{"itemName", ItemName("SmallRedPotion")}, {"value", 5}})))
          << "the equip lesson's reward";
      Dismiss(p);
      ASSERT_NE(Tile("BronzeHelmet"), nullptr);
      EXPECT_TRUE(Tile("BronzeHelmet")->GetComponent<ItemSlotItem>()->equip->activeSelf()) << "worn";
      p.Picture(Shot("bag-gear"));
    }
    // Step 4: a potion put on a quick slot.
    {
      SCOPED_TRACE("step 4, a potion on a quick slot");
      ASSERT_TRUE(p.Tap(Tile("SmallRedPotion")));
      ASSERT_TRUE(p.TapText(Say("Register")));
      auto strip = SlotsUnder("ItemInfo");
      ASSERT_FALSE(strip.empty());
      ASSERT_TRUE(p.Tap(strip[0]->gameObject()));
      p.Wait(0.5);
      Dismiss(p);
      ASSERT_TRUE(p.Tap("CloseButton"));
      p.Wait(0.5);
      auto bar = SlotsUnder("QuickSlot");
      ASSERT_FALSE(bar.empty());
      EXPECT_EQ(bar[0]->count->text, "5");
      ASSERT_TRUE(bar[0]->icon->sprite);
      EXPECT_EQ(bar[0]->icon->sprite->name, "SmallRedPotion");
    }
    // Step 5: a mission taken at the captain's board.
    {
      SCOPED_TRACE("step 5, a mission taken at the captain's board");
      ASSERT_TRUE(p.TapText(Say("NPCName_Vigilante")));
      p.Wait(0.5);
      ASSERT_NE(p.ShownText(Say("MissionUI_Title")), nullptr) << "the board opens";
      p.Picture(Shot("mission-board"));
      // A hunt of the field's small monsters (the boss is too strong yet), paying stones when one does.
      MissionListItem* row = nullptr;
      for (MissionListItem* r : engine::FindObjectsOfType<MissionListItem>()) {
        if (r->missionCount->text.ends_with(" 1")) continue;
        const bool stones = r->rewardItem->gameObject()->activeInHierarchy() && r->rewardItem->itemImage->sprite &&
                            r->rewardItem->itemImage->sprite->name == "TeleportStone";
        if (!row || stones) row = r;
      }
      ASSERT_NE(row, nullptr) << "the board offers a hunt of small monsters";
      mission.monster = row->monsterName;
      mission.goal = row->missionCount->text.substr(row->missionCount->text.rfind(' ') + 1);
      ASSERT_TRUE(p.Tap(row->selectButton->gameObject()));
      ASSERT_TRUE(p.TapText(Say("Yes")));
      p.Wait(0.5);
      ASSERT_TRUE(Hud().missionInfo->activeInHierarchy());
      EXPECT_EQ(HudText(Hud().missionTarget), mission.monster + " 0/" + mission.goal);
      ASSERT_TRUE(p.TapText(Say("Close")));
      p.Wait(0.5);
    }
    // Step 6: the gate to Meadow1.
    {
      SCOPED_TRACE("step 6, the gate to Meadow1");
      ASSERT_TRUE(p.TapText(Say("Meadow1"))) << "the east gate's button";
      ASSERT_TRUE(p.StepUntil([&] { return p.InMain() && HudText(Hud().mapNameText) == Say("Meadow1"); }));
    }
    // Step 7: hunting with the stick until kills pay gold and drop an item, and a level-up.
    {
      SCOPED_TRACE("step 7, hunting on Meadow1 until kills pay gold and drop an item, and a level-up");
      bool fought = false, paid = false, dropped = false;
      const int gold = std::stoi(HudText(Hud().goldText));
      ASSERT_TRUE(Hunt(
          p,
          [&] {
            if (!fought && HudHealth().first < HudHealth().second) {
              p.Picture(Shot("meadow-fight"));
              fought = true;
            }
            for (const std::string& line : PlaySession::LogLines()) {
              const bool gold = IsLine(line, "Log_Get_Gold");
              paid |= gold;
              dropped |= !gold && !IsLine(line, "Log_Get_Gem");
            }
            return paid && dropped;
          },
          900))
          << "gold shown " << paid << ", an item shown " << dropped;
      EXPECT_GT(std::stoi(HudText(Hud().goldText)), gold);
      ASSERT_TRUE(Hunt(
          p, [&] { return HudText(Hud().levelText) == "2"; }, 600));
      EXPECT_NE(p.ShownText(Say("LevelUpBanner")), nullptr);
      p.Picture(Shot("meadow-level-up"));
    }
    // Step 8: the potion drunk from the quick slot.
    {
      SCOPED_TRACE("step 8, the potion drunk from its quick slot");
      ASSERT_TRUE(Hunt(
          p, [&] { return HudHealth().first < HudHealth().second - 20; }, 600, false));
      auto bar = SlotsUnder("QuickSlot");
      ASSERT_FALSE(bar.empty());
      // A player waits out the slot's cooldown.
      ASSERT_TRUE(p.StepUntil([&] { return !bar[0]->coolTimePanel || !bar[0]->coolTimePanel->activeInHierarchy(); }));
      const int before = HudHealth().first;
      const std::string count = bar[0]->count->text;
      ASSERT_TRUE(p.Tap(bar[0]->gameObject()));
      p.Wait(0.1);
      EXPECT_EQ(bar[0]->count->text, std::to_string(std::stoi(count) - 1));
      EXPECT_GT(HudHealth().first, before) << HudText(Hud().healthText);
    }
    // Step 9: the mission hunted and claimed.
    {
      SCOPED_TRACE("step 9, the mission hunted and claimed");
      ASSERT_TRUE(Hunt(
          p, [&] { return HudText(Hud().missionTarget) == mission.monster + " " + mission.goal + "/" + mission.goal; },
          1800))
          << HudText(Hud().missionTarget) << ", health " << HudText(Hud().healthText) << ", level "
          << HudText(Hud().levelText);
      p.Wait(1.5);
      ASSERT_TRUE(p.TapText(Say("Town")));
      ASSERT_TRUE(p.StepUntil([&] { return p.InMain() && HudText(Hud().mapNameText) == Say("Town"); }));
      p.Wait(1.5);
      ASSERT_TRUE(p.TapText(Say("NPCName_Vigilante")));
      p.Wait(0.5);
      ASSERT_TRUE(p.TapText(Say("MissionUI_Claim")));
      p.Wait(0.5);
      EXPECT_FALSE(Hud().missionInfo->activeInHierarchy()) << "the tracker is done";
      EXPECT_NE(p.ShownText(Say("MissionComplete")), nullptr) << "the board says the reward came";
      p.Picture(Shot("mission-claimed"));
      Dismiss(p);
      ASSERT_TRUE(p.TapText(Say("Close")));
      p.Wait(0.5);
    }
    // Step 10: the portal.
    {
      SCOPED_TRACE("step 10, travelling with the portal");
      // The storekeeper keeps the first lesson's potions and, after it, the stones of the first hunt.
      const int before = WindowsUp();
      ASSERT_TRUE(p.TapText(Say("NPCName_Warehouse")));
      p.Wait(0.5);
      const bool warehouse = WindowsUp() > before;
      if (warehouse) p.TapText(Say("Close")), p.Wait(0.5);
      ASSERT_TRUE(p.TapText(Say("NPCName_Portal")));
      p.Wait(0.5);
      ASSERT_NE(p.ShownText(Say("TeleportUI_Title")), nullptr) << "the portal's panel";
      p.Picture(Shot("portal"));
      ASSERT_TRUE(p.TapText("1")) << "Dewdrop Field's stage";
      const std::string stones = p.TextAt("TeleportUI/Window/StoneCount");
      const int panels = WindowsUp();
      ASSERT_TRUE(p.TapText(Say("TeleportUI_Move")));
      p.StepUntil([&] { return HudText(Hud().mapNameText) != Say("Town"); }, 3);
      if (stones != "0") {
        ASSERT_TRUE(p.StepUntil([&] { return p.InMain() && HudText(Hud().mapNameText) == Say("Meadow1"); }));
        p.Picture(Shot("portal-arrival"));
      } else if (!warehouse && WindowsUp() == panels) {
        // No stone, and the stones' sale window did not open: a player is stuck here.
        EXPECT_EQ(HudText(Hud().mapNameText), Say("Town")) << "no trip without a stone";
        missing.push_back(
            "step 10, travelling with the portal: the trip costs a teleport stone, and a new player has none. The "
            "first ten come with the first-hunt lesson, which waits behind the warehouse lesson, and the portal "
            "offers the rest in its stone purchase window: neither the warehouse nor that window is in the game yet");
        ASSERT_TRUE(p.TapText(Say("Close")));
        p.Wait(0.5);
      } else {
        ADD_FAILURE() << "the warehouse or the stone purchase window is in the game now: play it here";
      }
    }
    // Step 11: quitting, and what the saves on disk hold.
    {
      SCOPED_TRACE("step 11, the window closed: the saves hold what was earned");
      shown = {HudText(Hud().mapNameText), HudText(Hud().levelText), HudText(Hud().goldText),
               SlotsUnder("QuickSlot").at(0)->count->text};
      DatabaseManager* db = DatabaseManager::instance();
      const int helmet = FindByStringId(db->Items.Entities, "BronzeHelmet")->Id;
      p.CloseWindow();
      auto saved = SavedUserData();
      ASSERT_TRUE(saved) << "the main save checks";
      EXPECT_EQ(std::to_string((*saved)["Level"].get<int>()), shown.level);
      EXPECT_EQ(std::to_string((*saved)["Gold"].get<int>()), shown.gold);
      bool worn = false;
      for (const auto& entry : (*saved)["inventoryData"]) worn |= entry["Id"] == helmet && entry["EquipSlot"] >= 0;
      EXPECT_TRUE(worn) << "the helmet is saved as worn";
      int claimed = 0;
      for (const auto& m : (*saved)["missionData"]) claimed += m["State"] == static_cast<int>(MissionState::Complete);
      EXPECT_EQ(claimed, 1) << "the claimed mission";
    }
  }
  // Step 12: a second start from the same folder resumes where the first ended.
  {
    SCOPED_TRACE("step 12, the second start resumes");
    PlaySession p(local, GetParam().device);
    ASSERT_TRUE(p.PressStart());
    EXPECT_EQ(HudText(Hud().mapNameText), shown.map);
    EXPECT_EQ(HudText(Hud().levelText), shown.level);
    EXPECT_EQ(HudText(Hud().goldText), shown.gold);
    auto bar = SlotsUnder("QuickSlot");
    ASSERT_FALSE(bar.empty());
    EXPECT_EQ(bar[0]->count->text, shown.potions);
    EXPECT_EQ(p.ShownText(Say("Dialog_TutorialMission_Start")), nullptr) << "no welcome for a returning player";
    ASSERT_TRUE(p.TapText(Say("Menu_Inventory")));
    p.Wait(0.5);
    ASSERT_NE(Tile("BronzeHelmet"), nullptr);
    EXPECT_TRUE(Tile("BronzeHelmet")->GetComponent<ItemSlotItem>()->equip->activeSelf()) << "still worn";
  }
  // Every other check has run; what the game lacks is said last.
  if (!missing.empty()) {
    std::string all;
    for (const std::string& m : missing) all += (all.empty() ? "" : "; ") + m;
    GTEST_SKIP() << all;
  }
}

// Act two, the Easy crypt to its boss and reward and home, needs a hero of
// level 10 with a dungeon key. The key is sold by the grocer; the quests and
// missions that give one wait behind the warehouse lesson. Until the grocer
// sells, no save a player can make holds a key.
TEST(PlaythroughActTwo, TheEasyCryptNeedsADungeonKeyNoPlayerCanGetYet) {
  testing_support::LocalServices local;
  PlaySession p(local);
  ASSERT_TRUE(p.PressStart());
  for (int i = 0; i < 4 && p.TapText(Say("Confirm")); ++i) p.Wait(0.5);
  // The grocer's name lies under the quest tracker: the hero walks up to him and talks by the action button.
  NPC* grocer = nullptr;
  for (NPC* n : engine::FindObjectsOfType<NPC>())
    if (n->currentNPC == NPCType::GeneralShop) grocer = n;
  ASSERT_NE(grocer, nullptr);
  for (int i = 0; i < 40; ++i) {
    const engine::Vec3 d = grocer->transform()->position() - Hero().transform()->position();
    if (d.x * d.x + d.y * d.y < 0.8f) break;
    p.Stick({d.x, d.y}, 0.2);
  }
  p.Wait(0.5);
  const int before = WindowsUp();
  ASSERT_TRUE(p.Tap("ActionButton"));
  p.Wait(0.5);
  ASSERT_TRUE(p.tw.LoggedContaining("NPC : GeneralShop")) << "the hero talked to the grocer";
  ASSERT_EQ(WindowsUp(), before) << "the grocer sells now: act two can be played from a save that buys a key";
  GTEST_SKIP() << "act two, step 1, the Easy crypt through the portal: it takes a dungeon key, and the grocer's "
                  "shop that sells one is not in the game yet (nor the warehouse that the story's key quests wait "
                  "behind)";
}

INSTANTIATE_TEST_SUITE_P(Languages, Playthrough, ::testing::Values(Language{"en", "en-US"}, Language{"ko", "ko-KR"}),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
