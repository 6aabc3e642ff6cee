/*
 * Runs the mission board: draws userData.missionData as rows and carries out taking, giving up,
 * claiming and renewing missions. Start makes sure there is a dated board, creates the rows and
 * binds their buttons, each with its row number, which is also the mission's index. Taking and
 * giving up store that index in missionIndex, ask a yes/no question and check the board again when
 * "yes" arrives; a claim goes through at once. Each change is committed before UpdateUI redraws
 * the panel and RefreshTracker the HUD. UpdateUI also decides between countdown and free refresh,
 * and calls itself again while the countdown runs.
 */
#include "progression/mission_ui.h"

#include <algorithm>

#include "data/database_manager.h"
#include "data/enums.h"
#include "data/localization_manager.h"
#include "engine/log.h"
#include "engine/numbers.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "items/item_manager.h"
#include "platform/locale/localized_string.h"
#include "progression/panel_parts.h"
#include "progression/quest_manager.h"
#include "ui/hud/ui_manager.h"
#include "ui/popup_manager.h"
#include "ui/widgets/item_slot_item.h"
#include "ui/widgets/window_frame.h"
#include "world/game_manager.h"

using engine::Log;
using panel_parts::Data;
using panel_parts::SetActive;

namespace {

constexpr const char* kMissionInfoKey = "Mission_Info";

bool IsState(const MissionData& m, MissionState state) { return m.State == static_cast<int>(state); }

// Carries the rule of one mission at a time: a mission can be taken only while this is false. An
// empty board gives false.
bool AnyOngoing(const std::vector<MissionData>& board) {
  return std::any_of(board.begin(), board.end(), [](const MissionData& m) { return IsState(m, MissionState::Ongoing); });
}

// The mission at `index` of the board; null (logged) outside it.
MissionData* MissionAt(DatabaseManager& db, int index, const char* caller) {
  auto& board = db.userData.missionData;
  // Also catches a missionIndex of -1, the value that means no mission is chosen.
  if (index < 0 || index >= static_cast<int>(board.size())) {
    Log::Warning("{}: the board has no mission {}", caller, index);
    return nullptr;
  }
  // Points into the board's own vector, so a write through it changes the user data. Use it at
  // once: generating a new board can leave it dangling.
  return &board[static_cast<size_t>(index)];
}

// The quest tracker's and the HUD tracker's refresh after a change of the board.
void RefreshTracker() {
  if (UIManager* ui = UIManager::instance()) ui->UpdateMissionInfoUI();
}

}  // namespace

// ---- the row ----

void MissionListItem::InitMissionListItem(int state, const std::string& mapStringId,
                                          const std::string& monsterStringId, int goal, int count, int rewardType,
                                          int rewardTarget, int rewardValue) {
  const bool ongoing = state == static_cast<int>(MissionState::Ongoing);
  if (auto* bg = backgroundImage.get()) bg->sprite = backgroundSprite[ongoing ? 0 : 1];
  SetActive(check, ongoing);

  DatabaseManager* db = DatabaseManager::instance();
  // Looks at the whole board, not just this row: one ongoing mission hides the take button on
  // every other row. Without a data manager the board counts as free.
  const bool boardBusy = db && AnyOngoing(db->userData.missionData);
  SetActive(selectButton, state == static_cast<int>(MissionState::Standby) && !boardBusy);
  // The count splits an ongoing mission in two. With a goal of 10, a count of 7 shows give up, and
  // 10 or more shows claim.
  SetActive(giveUpButton, ongoing && count < goal);
  SetActive(claimButton, ongoing && count >= goal);

  if (auto* s = slider.get()) {
    // The maximum goes in before the value, so that the count is set against this mission's range
    // and not the previous one's. A negative goal counts as 0.
    s->SetMaxValue(static_cast<float>(std::max(goal, 0)));
    s->SetValueWithoutNotify(static_cast<float>(count));
  }
  SetActive(slider, ongoing);
  if (auto* t = missionCount.get()) t->text = std::to_string(count) + " / " + std::to_string(goal);

  widgets::SetLabelKey(mapName.get(), mapStringId);

  monsterName = monsterStringId.empty()
                    ? std::string()
                    : LocalizationManager::Instance()->GetLocalizedString("MonsterName", monsterStringId);
  targetValue = goal;
  if (auto* label = missionName.get())
    if (auto* binding = label->GetComponent<platform::l10n::LocalizedStringBinding>()) {
      binding->SetArguments({{"monsterName", monsterName}, {"targetValue", targetValue}});
      // The key is the same at each redraw. Emptying it first makes the next call a real change of
      // entry, with the new arguments already in place.
      binding->SetEntry("");
      binding->SetEntry(kMissionInfoKey);
    }

  // A reward type that is neither of the two hides both the tile and the currency block.
  const bool itemReward = rewardType == static_cast<int>(RewardType::Item);
  const bool currencyReward = rewardType == static_cast<int>(RewardType::Currency);
  SetActive(rewardItem, itemReward);
  // The tile is filled only for an item reward, because rewardTarget is an item id there but a
  // currency number otherwise.
  if (auto* tile = rewardItem.get(); tile && itemReward)
    tile->InitItemSlotItem(rewardTarget, 0, rewardValue, false, false, false, false);
  if (auto* icon = currencyImage.get()) {
    if (auto* block = icon->transform()->parent()) block->gameObject()->SetActive(currencyReward);
    if (currencyReward) {
      GameManager* gm = GameManager::instance();
      icon->sprite = gm ? gm->GetCurrencyIcon(static_cast<CurrencyType>(rewardTarget)) : nullptr;
    }
  }
  if (auto* t = currencyValue.get()) t->text = std::to_string(rewardValue);

  SetActive(complete, state == static_cast<int>(MissionState::Complete));
}

// ---- the panel ----

MissionListItem* MissionUI::row(int index) const {
  // Gives null for an index outside the rows, so callers test the result.
  return index >= 0 && index < rowCount() ? rows_[static_cast<size_t>(index)].get() : nullptr;
}

// The order matters: the board is made or dated first, since the rows are counted from it and the
// countdown reads its date. Without a data manager no row is made and rowCount() stays 0.
void MissionUI::Start() {
  DatabaseManager* db = Data("MissionUI");
  if (!db) return;
  auto& user = db->userData;
  if (user.missionData.empty()) {
    missions::GenerateMission();
    RefreshTracker();
  } else if (user.MissionGenerateTime.empty() || !DateTime::Decode(user.MissionGenerateTime)) {
    // Without a readable time the countdown would restart every second and
    // the free refresh never come: the board counts as made now.
    if (!user.MissionGenerateTime.empty())
      Log::Warning("MissionGenerateTime \"{}\" is no date; the board is dated now", user.MissionGenerateTime);
    missions::UpdateLastGenerateDate();
    RefreshTracker();
  }

  const auto& board = user.missionData;
  SetActive(emptyMission, board.empty());
  if (!board.empty()) {
    int rows = 0;
    // Rows are made for the most missions the tables can offer, not just for today's board,
    // because UpdateUI only shows and hides rows and never adds any. If the entries offer 3, 2 and
    // 1 missions and the board holds 4, six rows are made and two stay hidden.
    for (const MissionGenerateEntity& g : db->MissionGenerates.Entities) rows += std::max(g.MissionNumber, 0);
    // A save from a pack that offered more missions keeps every one reachable.
    rows = std::max(rows, static_cast<int>(board.size()));
    engine::GameObject* holder = contents.get();
    for (int i = 0; i < rows && holder; ++i) {
      auto* item = panel_parts::MakeFromTemplate<MissionListItem>(contentListItem, holder->transform(), "MissionListItem");
      // A failed template would fail for the remaining rows too. Those already made stay usable.
      if (!item) break;
      engine::GameObject* go = item->gameObject();
      rows_.emplace_back(item);
      // Captures i by value, so each button keeps reporting its own row after the loop has moved
      // on.
      auto bind = [this, i](const engine::Ref<engine::Button>& b, void (MissionUI::*handler)(int)) {
        if (auto* button = b.get()) button->onClick.Connect(this, [this, i, handler] { (this->*handler)(i); });
      };
      // The row itself and its take button share a handler. The row can be clicked in any state,
      // so ClickMission has to sort out the missions that cannot be taken.
      bind(item->button, &MissionUI::ClickMission);
      bind(item->selectButton, &MissionUI::ClickMission);
      bind(item->claimButton, &MissionUI::ClickClaim);
      bind(item->giveUpButton, &MissionUI::ClickGiveUp);
      if (ItemSlotItem* tile = item->rewardItem.get()) bind(tile->button, &MissionUI::ClickRewardItem);
      const bool shown = i < static_cast<int>(board.size());
      go->SetActive(shown);
      if (shown) FillRow(i);
    }
  }
  // Fills the purse and the foot, which the loop above leaves alone, and starts the countdown if
  // one is due.
  UpdateUI();
}

void MissionUI::FillRow(int index) {
  MissionListItem* item = row(index);
  DatabaseManager* db = DatabaseManager::instance();
  if (!item || !db) return;
  // row() checks the index against the rows, not the board, and there may be more rows than
  // missions. Callers must therefore pass an index below the board's size, as Start and UpdateUI
  // do.
  const MissionData& m = db->userData.missionData[static_cast<size_t>(index)];
  // A save may name rows this pack lacks: the row shows empty texts.
  std::string mapKey, monsterKey;
  if (const MapEntity* map = FindById(db->Maps.Entities, m.MapId))
    mapKey = map->StringId;
  else
    Log::Error("Mission {}: map {} has no Maps row", index, m.MapId);
  if (const MonsterEntity* monster = FindById(db->Monsters.Entities, m.MonsterId))
    monsterKey = monster->StringId;
  else
    Log::Error("Mission {}: monster {} has no Monsters row", index, m.MonsterId);
  item->InitMissionListItem(m.State, mapKey, monsterKey, m.Goal, m.Value, m.RewardType, m.RewardTarget,
                            m.RewardValue);
}

void MissionUI::UpdateUI() {
  ++redraws_;
  CancelInvoke("UpdateUI");
  // The pending call is already cancelled at this point, so returning here also stops the
  // once-a-second redraw.
  DatabaseManager* db = Data("MissionUI.UpdateUI");
  if (!db) return;
  const int boardSize = static_cast<int>(db->userData.missionData.size());
  for (int i = 0; i < rowCount(); ++i) {
    MissionListItem* item = row(i);
    if (!item) continue;
    // Set both ways, because a renewed board may be shorter or longer than the last.
    item->gameObject()->SetActive(i < boardSize);
    if (i < boardSize) FillRow(i);
  }

  const int cost = db->GetConstant(ConstantName::MissionForcedResetCost);
  // Stays false for an empty board and once the free refresh is out: nothing on the panel then
  // changes with time, so no further call is scheduled.
  bool countdown = false;
  if (boardSize == 0) {
    SetActive(timer, false);
    SetActive(refreshButton, false);
    SetActive(refreshByGemButton, false);
  } else {
    GameManager* gm = GameManager::instance();
    // Without a game manager the elapsed time counts as 0, so the full period is shown and the
    // free refresh is held back.
    const int elapsed = gm ? gm->TimeAfterSecond(missions::GetLastGeneratedDate()) : 0;
    if (!gm) Log::Error("MissionUI: no game manager; the countdown cannot run");
    const int period = db->GetConstant(ConstantName::MissionRefreshTime);
    // The period must be exceeded, not just reached. With a period of 3600 s, the countdown still
    // shows at 3600 and reads zero; the free refresh appears from 3601.
    if (elapsed > period) {
      SetActive(timer, false);
      SetActive(refreshButton, true);
      SetActive(refreshByGemButton, false);
    } else {
      countdown = true;
      SetActive(timer, true);
      if (auto* t = resetTime.get())
        t->text = engine::HoursMinutesSecondsText(std::max(0.0, static_cast<double>(period) - elapsed));
      SetActive(refreshButton, false);
      SetActive(refreshByGemButton, true);
      if (auto* t = refreshByGemCost.get()) t->text = std::to_string(cost);
    }
  }
  if (auto* t = currentGold.get()) t->text = std::to_string(db->userData.Gold);
  if (auto* t = currentGem.get()) t->text = std::to_string(db->userData.Gem);
  // Compares with the same cost that the label shows, so the button goes dead exactly when the
  // purse holds less than the price on it.
  if (auto* b = refreshByGemButton.get()) b->interactable = db->userData.Gem >= cost;

  // Every caller reaches this one chain: the one before is cancelled above.
  if (countdown) Invoke("UpdateUI", 1.0, [this] { UpdateUI(); });
}

// ---- taking and giving up ----

void MissionUI::ClickMission(int index) {
  Log::Info("미션 클릭 : {}", index);
  // Kept for MissionSelect, which runs later from the popup and gets no index of its own.
  missionIndex = index;
  DatabaseManager* db = Data("ClickMission");
  if (!db) return;
  const MissionData* m = MissionAt(*db, index, "ClickMission");
  if (!m || AnyOngoing(db->userData.missionData) || !IsState(*m, MissionState::Standby)) return;
  // The question may outlive the panel. The callback holds a Ref instead of a bare this, and a
  // "yes" that comes after the panel is gone does nothing.
  PopupManager::Instance()->SelectPopup(PopupMessage::MissionSelect, [self = engine::Ref<MissionUI>(this)] {
    if (MissionUI* panel = self.get()) panel->MissionSelect();
  });
}

void MissionUI::MissionSelect() {
  DatabaseManager* db = Data("MissionSelect");
  if (!db) return;
  MissionData* m = MissionAt(*db, missionIndex, "MissionSelect");
  // The board may have changed while the question was up.
  if (!m || !IsState(*m, MissionState::Standby) || AnyOngoing(db->userData.missionData)) {
    // Forgets the choice, so that a stray later call finds no mission instead of acting on an old
    // one.
    missionIndex = -1;
    return;
  }
  m->State = static_cast<int>(MissionState::Ongoing);
  if (!db->CommitUserData(SaveMode::Now)) return;
  missionIndex = -1;
  UpdateUI();
  RefreshTracker();
}

void MissionUI::ClickGiveUp(int index) {
  Log::Info("미션 포기 클릭 : {}", index);
  missionIndex = index;
  DatabaseManager* db = Data("ClickGiveUp");
  if (!db) return;
  const MissionData* m = MissionAt(*db, index, "ClickGiveUp");
  if (!m || !IsState(*m, MissionState::Ongoing)) return;
  PopupManager::Instance()->SelectPopup(PopupMessage::MissionGiveUp, [self = engine::Ref<MissionUI>(this)] {
    if (MissionUI* panel = self.get()) panel->GiveUpMission();
  });
}

void MissionUI::GiveUpMission() {
  DatabaseManager* db = Data("GiveUpMission");
  if (!db) return;
  MissionData* m = MissionAt(*db, missionIndex, "GiveUpMission");
  // Checked again because the mission may have been claimed or the board renewed since the
  // question was asked.
  if (!m || !IsState(*m, MissionState::Ongoing)) {
    missionIndex = -1;
    return;
  }
  m->State = static_cast<int>(MissionState::Standby);
  // The kills are lost: the mission goes back on offer, and taking it again starts from 0. With
  // nothing ongoing, the take buttons of the standby rows return as well.
  m->Value = 0;
  if (!db->CommitUserData(SaveMode::Now)) return;
  missionIndex = -1;
  UpdateUI();
  RefreshTracker();
}

// ---- claiming ----

void MissionUI::ClickClaim(int index) {
  // The bag comes first, whatever the reward.
  if (!ItemManager::Instance()->ItemAcquisitionAvailable(ItemInvenType::Inventory)) {
    // Stops before anything is changed, so the mission stays claimable once there is room.
    PopupManager::Instance()->NotificationPopup(PopupMessage::ClearInventory);
    return;
  }
  DatabaseManager* db = Data("ClickClaim");
  if (!db) return;
  MissionData* m = MissionAt(*db, index, "ClickClaim");
  // A second click after a claim finds the mission Complete and ends here, which keeps the reward
  // from being paid twice.
  if (!m || !IsState(*m, MissionState::Ongoing) || m->Value < m->Goal) return;
  // Works from a copy from here on, so the reward fields hold even if one of the calls below
  // changes the board and m no longer points at this mission.
  const MissionData mission = *m;
  GameManager* gm = GameManager::instance();
  const bool currency = mission.RewardType == static_cast<int>(RewardType::Currency);
  // Tested before the state changes; otherwise the mission would be closed with no one to pay for
  // it.
  if (currency && !gm) {
    Log::Error("ClickClaim: no game manager to pay the reward; the mission stays ongoing");
    return;
  }

  // Set ahead of the payment, so that code reached through the reward calls already sees the
  // mission as done.
  m->State = static_cast<int>(MissionState::Complete);
  if (currency) {
    if (mission.RewardTarget == static_cast<int>(CurrencyType::Gem))
      gm->AddGem(mission.RewardValue);
    else if (mission.RewardTarget == static_cast<int>(CurrencyType::Gold))
      gm->AddGold(mission.RewardValue);
    else
      Log::Error("Mission {}: currency {} is no currency; nothing is paid", index, mission.RewardTarget);
  } else if (mission.RewardType == static_cast<int>(RewardType::Item)) {
    // The item is looked up first, so an id without an Items row never reaches the bag or the
    // reward popup.
    if (FindById(db->Items.Entities, mission.RewardTarget)) {
      ItemManager::Instance()->AddItem(mission.RewardTarget, mission.RewardValue, 0, -1, 0, -1, 0,
                                       ItemInvenType::Inventory, false);
      PopupManager::Instance()->ItemRewardPopup(mission.RewardTarget, mission.RewardValue, 0);
    } else {
      Log::Error("Mission {}: reward item {} has no Items row; nothing is paid", index, mission.RewardTarget);
    }
  }
  // Comes before the commit, so that the completed state and the quest's progress can go into the
  // same write.
  MissionClearQuest();
  if (!db->CommitUserData(SaveMode::Now)) return;
  UpdateUI();
  RefreshTracker();
  PopupManager::Instance()->NotificationPopup(PopupMessage::MissionComplete);
}

void MissionUI::MissionClearQuest() {
  QuestManager::Instance()->AdvanceQuestCounter(QuestManager::MissionTypeIs("MissionClear"));
}

// Only shows information and changes nothing, so it works for a mission in any state. Currency
// rewards have no item to show and are ignored.
void MissionUI::ClickRewardItem(int index) {
  Log::Info("보상 아이템 : {}", index);
  DatabaseManager* db = Data("ClickRewardItem");
  if (!db) return;
  const MissionData* m = MissionAt(*db, index, "ClickRewardItem");
  if (!m || m->RewardType != static_cast<int>(RewardType::Item)) return;
  if (!FindById(db->Items.Entities, m->RewardTarget)) {
    Log::Error("Mission {}: reward item {} has no Items row", index, m->RewardTarget);
    return;
  }
  PopupManager::Instance()->ItemInfoPopup(m->RewardTarget, m->RewardValue, 0);
}

// ---- refreshing ----

void MissionUI::ClickRefresh() {
  Log::Info("리프레시");
  PopupManager::Instance()->SelectPopup(PopupMessage::MissionReset, [self = engine::Ref<MissionUI>(this)] {
    if (MissionUI* panel = self.get()) panel->MissionReset();
  });
}

// Asks the same question as the free refresh; only the function that "yes" runs differs.
void MissionUI::ClickForcedRefresh() {
  Log::Info("강제 리프레시");
  PopupManager::Instance()->SelectPopup(PopupMessage::MissionReset, [self = engine::Ref<MissionUI>(this)] {
    if (MissionUI* panel = self.get()) panel->MissionForcedReset();
  });
}

// The shared end of both refreshes. The redraw has to follow the generation, as it reads the new
// missions and the new date, which sets the countdown going again.
void MissionUI::MissionReset() {
  missions::GenerateMission();
  UpdateUI();
  RefreshTracker();
}

void MissionUI::MissionForcedReset() {
  DatabaseManager* db = Data("MissionForcedReset");
  GameManager* gm = GameManager::instance();
  // Both managers are needed before any gem is taken. If both are absent, the log names the data
  // manager.
  if (!db || !gm) {
    Log::Error("MissionForcedReset: no {} ; the board is kept", db ? "game manager" : "data manager");
    return;
  }
  gm->SubtractGem(db->GetConstant(ConstantName::MissionForcedResetCost));
  MissionReset();
}

void MissionUI::ClickClose() { CloseSilently(); }
