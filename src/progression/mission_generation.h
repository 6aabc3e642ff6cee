#pragma once
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "data/date_value.h"
#include "data/save_records.h"
#include "data/tables.h"

// Building a new mission board: the unlocked field maps split into one level
// band per difficulty, mission rows drawn per difficulty, and each mission
// given a map of its band, a target monster and a reward. Everything reads the
// data manager at call time and does nothing (logged) while it is absent.
// Draws go through engine::Random, in the order written at each function.
namespace missions {

// Builds a new board from the tables and the main save, replaces
// userData.missionData with it (an ongoing mission goes with the old board),
// stamps MissionGenerateTime and writes the save once.
//
// Draws, per difficulty from Easy to Hard: first the choice of mission rows
// (RandomSelectDistinct, only when there are at least MissionNumber
// candidates), then per kept row the draws of GenerateMissionData. A
// difficulty whose level band holds no map gets no missions and makes no
// draws (a warning when it had rows to offer).
void GenerateMission();

// The Maps rows, in table order, that the save has unlocked and whose Type is
// "Field" or "WholeField".
std::vector<MapEntity> GetFilteredMissionMaps();

// `count` shares of `A`: A / count each, one more for each of the first
// A mod count. Empty for a count below 1.
std::vector<int> DivideNumberEqually(int A, int count);

struct ListDivision {
  std::vector<int> startIndices;
  std::vector<int> endIndices;  // inclusive; end < start for an empty share
};

// The bounds of consecutive shares of `list` sized by `divisions`: share i
// starts after the sizes before it; the last one ends at the list's last
// element.
template <class T>
ListDivision DivideListEqually(const std::vector<T>& list, const std::vector<int>& divisions) {
  ListDivision d;
  int start = 0;
  for (int size : divisions) {
    d.startIndices.push_back(start);
    start += size;
  }
  for (std::size_t i = 0; i < divisions.size(); ++i) {
    const bool last = i + 1 == divisions.size();
    d.endIndices.push_back(last ? static_cast<int>(list.size()) - 1 : d.startIndices[i + 1] - 1);
  }
  return d;
}

// A uniform index into a list of `size` elements (size > 0). One draw.
int DrawIndex(std::size_t size);

// Up to `count` distinct elements in the order drawn: one draw per element
// taken, each from what is left of `list`.
template <class T>
std::vector<T> RandomSelectDistinct(std::vector<T> list, int count) {
  std::vector<T> result;
  while (static_cast<int>(result.size()) < count && !list.empty()) {
    const int i = DrawIndex(list.size());
    result.push_back(std::move(list[static_cast<std::size_t>(i)]));
    list.erase(list.begin() + i);
  }
  return result;
}

// Appends one mission per row of `missions` to `missionDataList`, each with
// State Standby and Value 0. Per row, in this order: the map (one draw over
// `curMissionMaps`), the boss roll (one draw from 0 to 99, always made), the
// ordinary monster (GetRandomMonsterId, only when the boss is not taken: roll
// 50 or more, or the map has no boss), the reward value (GetMissionReward).
// A map without ordinary monsters sends the player after its boss; a map with
// neither, or a reward item the tables lack, drops the row with a warning.
// Nothing happens (logged) for an empty `curMissionMaps`.
void GenerateMissionData(const std::vector<MapEntity>& curMissionMaps, const std::vector<MissionEntity>& missions,
                         const MissionGenerateEntity& missionGenerate, std::vector<MissionData>& missionDataList);

// The Id of one of the map's ordinary monsters (Monster0..Monster4, empty
// columns skipped; a monster named twice is twice as likely). One draw, made
// only when the map names a known monster; nothing when it names none.
std::optional<int> GetRandomMonsterId(const MapEntity& map);

struct MissionReward {
  int rewardType = 0;    // a RewardType value
  int rewardTarget = 0;  // Currency: a CurrencyType value; Item: the item Id; else 0
  int rewardValue = 0;
};

// The reward of a mission row: an unknown RewardType reads as Currency, an
// unknown currency as Gold; the value is one draw from MinValue to MaxValue,
// both included. Nothing (and no draw) for an Item reward the Items table lacks.
std::optional<MissionReward> GetMissionReward(const MissionEntity& mission);

// True for an empty text, else iff the quest of that StringId is completed
// (its progress record has State 2; in progress is not enough).
bool IsQuestUnlocked(std::string_view unlockQuest);

// MissionGenerateTime = GameNow in the stored date form, then the main save
// is written at once. A failed write is logged and the save marked for the
// data manager's next flush, which tries again.
void UpdateLastGenerateDate();

// The time the board was generated: GameNow while MissionGenerateTime is
// empty, and also (with a warning) when its text is no date.
DateTime GetLastGeneratedDate();

}  // namespace missions
