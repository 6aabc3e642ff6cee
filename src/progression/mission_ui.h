#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/date_value.h"
#include "data/save_records.h"
#include "data/tables.h"
#include "engine/game_object.h"
#include "engine/render/sprite.h"
#include "progression/mission_generation.h"
#include "ui/popup_window.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine
class ItemSlotItem;

// One row of the mission board: the mission's monster and goal, its map, the
// kill count, the reward, and the take, give-up and claim buttons. The panel
// wires the buttons; the row only draws what it is given.
class MissionListItem : public engine::Component {
 public:
  static constexpr const char* kTemplate = "Prefabs/UI/MissionListItem";

  std::array<engine::SpritePtr, 2> backgroundSprite{};  // 0: an ongoing mission, 1: any other
  engine::Ref<engine::Image> backgroundImage;
  engine::Ref<engine::GameObject> check;
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Text> missionName;  // bound to "Mission_Info" with monsterName and targetValue
  engine::Ref<engine::Text> mapName;      // bound to the map's StringId
  engine::Ref<engine::Text> missionCount;
  engine::Ref<ItemSlotItem> rewardItem;
  engine::Ref<engine::Image> currencyImage;  // its parent is the currency block
  engine::Ref<engine::Text> currencyValue;
  engine::Ref<engine::Button> selectButton;
  engine::Ref<engine::Button> giveUpButton;
  engine::Ref<engine::Button> claimButton;
  engine::Ref<engine::GameObject> complete;
  engine::Ref<engine::Button> button;
  std::string monsterName;
  int targetValue = 0;

  // An empty map or monster id draws an empty text (a save that names rows the
  // tables lack).
  void InitMissionListItem(int state, const std::string& mapStringId, const std::string& monsterStringId, int goal,
                           int count, int rewardType, int rewardTarget, int rewardValue);
};

// The mission board (the Vigilante's facility): kill missions in three
// difficulties, one taken at a time, given up, claimed for their reward, and
// the board renewed for free once MissionRefreshTime has passed or at once for
// gems. The board is userData.missionData; every change is written at once.
// Its own buttons play no sound; the questions are the generic yes/no window.
class MissionUI : public PopupWindow {
 public:
  static constexpr const char* kTemplateName = "MissionUI";  // under "Prefabs/UI/Panels/"

  engine::Ref<engine::Text> currentGold;
  engine::Ref<engine::Text> currentGem;
  engine::Ref<engine::GameObject> contents;
  std::string contentListItem = MissionListItem::kTemplate;
  engine::Ref<engine::GameObject> emptyMission;
  engine::Ref<engine::GameObject> timer;
  engine::Ref<engine::Text> resetTime;
  engine::Ref<engine::Button> refreshByGemButton;
  engine::Ref<engine::Text> refreshByGemCost;
  engine::Ref<engine::Button> refreshButton;
  int missionIndex = -1;

  // The set-up: a board when there is none, the rows, the first redraw.
  void Start() override;

  void ClickMission(int index);
  void ClickGiveUp(int index);
  void ClickClaim(int index);
  void ClickRewardItem(int index);
  void ClickRefresh();
  void ClickForcedRefresh();
  void ClickClose();

  // What "yes" runs in the four questions.
  void MissionSelect();
  void GiveUpMission();
  void MissionReset();
  void MissionForcedReset();

  // Refills the rows, the countdown or the free refresh, and the purse. While
  // the countdown shows it runs again 1 s later: one chain, however often it
  // is called.
  void UpdateUI();
  // One claimed mission for the quests that count them.
  void MissionClearQuest();

  // Board generation (the free functions of mission_generation.h).
  static void GenerateMission() { missions::GenerateMission(); }
  static std::vector<MapEntity> GetFilteredMissionMaps() { return missions::GetFilteredMissionMaps(); }
  static std::vector<int> DivideNumberEqually(int A, int count) { return missions::DivideNumberEqually(A, count); }
  template <class T>
  static missions::ListDivision DivideListEqually(const std::vector<T>& list, const std::vector<int>& divisions) {
    return missions::DivideListEqually(list, divisions);
  }
  template <class T>
  static std::vector<T> RandomSelectDistinct(std::vector<T> list, int count) {
    return missions::RandomSelectDistinct(std::move(list), count);
  }
  static void GenerateMissionData(const std::vector<MapEntity>& curMissionMaps,
                                  const std::vector<MissionEntity>& missions,
                                  const MissionGenerateEntity& missionGenerate,
                                  std::vector<MissionData>& missionDataList) {
    missions::GenerateMissionData(curMissionMaps, missions, missionGenerate, missionDataList);
  }
  static std::optional<int> GetRandomMonsterId(const MapEntity& map) { return missions::GetRandomMonsterId(map); }
  static std::optional<missions::MissionReward> GetMissionReward(const MissionEntity& mission) {
    return missions::GetMissionReward(mission);
  }
  static bool IsQuestUnlocked(std::string_view unlockQuest) { return missions::IsQuestUnlocked(unlockQuest); }
  static void UpdateLastGenerateDate() { missions::UpdateLastGenerateDate(); }
  static DateTime GetLastGeneratedDate() { return missions::GetLastGeneratedDate(); }

  // The rows made at the set-up (none before it, or for an empty board).
  int rowCount() const { return static_cast<int>(rows_.size()); }
  MissionListItem* row(int index) const;
  // How many times UpdateUI has run since the panel opened.
  int redrawCount() const { return redraws_; }

 private:
  void FillRow(int index);
  std::vector<engine::Ref<MissionListItem>> rows_;
  int redraws_ = 0;
};

// The panel and row templates (registered by RegisterTravelPanels).
engine::GameObject* BuildMissionUI(engine::Transform* parent);
engine::GameObject* BuildMissionListItem(engine::Transform* parent);
