/*
 * Builds a mission board from the data tables and the player's save. GenerateMission drives the
 * work: it sorts the unlocked field maps by level, cuts them into one band per difficulty, picks
 * mission rows for each band and lets GenerateMissionData turn them into missions with a map, a
 * target and a reward. The finished board goes into userData, and UpdateLastGenerateDate then
 * stamps the time and saves. The functions share no state of their own; what they have in common
 * is the data manager.
 */
#include "progression/mission_generation.h"

#include <algorithm>
#include <climits>
#include <string>

#include "data/database_manager.h"
#include "data/enums.h"
#include "engine/log.h"
#include "engine/random.h"

namespace missions {

namespace {

constexpr int kBossChancePercent = 50;
constexpr int kCompletedQuestState = 2;

DatabaseManager* Data(const char* caller) {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) engine::Log::Error("{} without a data manager", caller);
  return db;
}

// The Monsters row a map column names; null (logged) for a name the table lacks.
const MonsterEntity* NamedMonster(const DatabaseManager& db, const MapEntity& map, const std::string& name) {
  const MonsterEntity* row = FindByStringId(db.Monsters.Entities, name);
  if (!row) engine::Log::Warning("Map {} names monster {}, which the Monsters table lacks", map.StringId, name);
  return row;
}

}  // namespace

int DrawIndex(std::size_t size) {
  // For 5 elements last is 4, and Range(0, 5) draws 0 to 4 because its upper end is excluded. A
  // size of 0 makes last -1 and the result 0, which is no valid index, so callers test for an
  // empty list first.
  const int last = static_cast<int>(std::min<std::size_t>(size, INT_MAX)) - 1;
  // A scripted source may hand back anything; an index stays inside the list.
  return std::clamp(engine::Random::Range(0, last + 1), 0, std::max(last, 0));
}

std::vector<MapEntity> GetFilteredMissionMaps() {
  std::vector<MapEntity> maps;
  DatabaseManager* db = Data("GetFilteredMissionMaps");
  if (!db) return maps;
  const auto& unlocked = db->userData.mapData;
  for (const MapEntity& map : db->Maps.Entities) {
    if (map.Type != "Field" && map.Type != "WholeField") continue;
    // A map counts as unlocked when the save holds a record with its Id; nothing else in the
    // record is looked at.
    const bool isUnlocked =
        std::any_of(unlocked.begin(), unlocked.end(), [&](const MapData& m) { return m.Id == map.Id; });
    if (isUnlocked) maps.push_back(map);
  }
  return maps;
}

std::vector<int> DivideNumberEqually(int A, int count) {
  if (count < 1) return {};
  // For A = 7 and count = 3 the base share is 2 and the remainder 1, giving 3, 2, 2. For A = 2 the
  // shares are 1, 1, 0, so later shares can be empty.
  std::vector<int> shares(static_cast<std::size_t>(count), A / count);
  for (int i = 0; i < A % count; ++i) ++shares[static_cast<std::size_t>(i)];
  return shares;
}

std::optional<int> GetRandomMonsterId(const MapEntity& map) {
  DatabaseManager* db = Data("GetRandomMonsterId");
  if (!db) return std::nullopt;
  std::vector<int> ids;
  // Names the table lacks drop out before the draw, so the index runs over known monsters only and
  // their odds stay even.
  for (const std::string* name : {&map.Monster0, &map.Monster1, &map.Monster2, &map.Monster3, &map.Monster4}) {
    if (name->empty()) continue;
    if (const MonsterEntity* row = NamedMonster(*db, map, *name)) ids.push_back(row->Id);
  }
  if (ids.empty()) return std::nullopt;
  return ids[static_cast<std::size_t>(DrawIndex(ids.size()))];
}

std::optional<MissionReward> GetMissionReward(const MissionEntity& mission) {
  DatabaseManager* db = Data("GetMissionReward");
  if (!db) return std::nullopt;
  MissionReward reward;
  const RewardType type = ParseEnum<RewardType>(mission.RewardType).value_or(RewardType::Currency);
  reward.rewardType = static_cast<int>(type);
  if (type == RewardType::Item) {
    const ItemEntity* item = FindByStringId(db->Items.Entities, mission.RewardTarget);
    if (!item) {
      engine::Log::Warning("Mission reward item {} is not in the Items table", mission.RewardTarget);
      return std::nullopt;
    }
    reward.rewardTarget = item->Id;
  } else if (type == RewardType::Currency) {
    reward.rewardTarget = static_cast<int>(ParseEnum<CurrencyType>(mission.RewardTarget).value_or(CurrencyType::Gold));
  }
  // Both ends included; a MaxValue at the top of the int range cannot take one more.
  const int upper = mission.MaxValue == INT_MAX ? INT_MAX : mission.MaxValue + 1;
  // Range leaves out its upper end, hence the one added above: MinValue 10 and MaxValue 20 call
  // Range(10, 21), which yields 10 to 20.
  reward.rewardValue = engine::Random::Range(mission.MinValue, upper);
  return reward;
}

void GenerateMissionData(const std::vector<MapEntity>& curMissionMaps, const std::vector<MissionEntity>& missions,
                         const MissionGenerateEntity& missionGenerate, std::vector<MissionData>& missionDataList) {
  DatabaseManager* db = Data("GenerateMissionData");
  if (!db) return;
  if (curMissionMaps.empty()) {
    if (!missions.empty())
      engine::Log::Warning("No map for the {} missions of difficulty {}", missions.size(), missionGenerate.Difficulty);
    return;
  }
  for (const MissionEntity& mission : missions) {
    const MapEntity& map = curMissionMaps[static_cast<std::size_t>(DrawIndex(curMissionMaps.size()))];
    // The roll comes before the boss is looked up and is made even for a map without one, so a
    // missing boss does not shift the draws that follow.
    const int roll = engine::Random::Range(0, 100);
    const MonsterEntity* boss = map.Boss.empty() ? nullptr : NamedMonster(*db, map, map.Boss);

    std::optional<int> monsterId;
    int goal = 0;
    // With a boss on the map, a roll of 49 takes it and a roll of 50 moves on. The next condition
    // then both draws the ordinary monster and tests whether there was one.
    if (boss && roll < kBossChancePercent) {
      monsterId = boss->Id;
      goal = missionGenerate.GoalBoss;
    } else if ((monsterId = GetRandomMonsterId(map))) {
      goal = missionGenerate.GoalNormal;
    } else if (boss) {
      // A boss-only map: its boss is the one target it can give.
      monsterId = boss->Id;
      goal = missionGenerate.GoalBoss;
    } else {
      engine::Log::Warning("Map {} has no monster for a mission; the mission is left out", map.StringId);
      continue;
    }

    const std::optional<MissionReward> reward = GetMissionReward(mission);
    // The draws for map, roll and any ordinary monster are already spent here, so a dropped row
    // still advances the random sequence.
    if (!reward) continue;
    MissionData data;
    data.State = static_cast<int>(MissionState::Standby);
    data.MapId = map.Id;
    data.MonsterId = *monsterId;
    data.Goal = goal;
    data.Value = 0;
    data.RewardType = reward->rewardType;
    data.RewardTarget = reward->rewardTarget;
    data.RewardValue = reward->rewardValue;
    missionDataList.push_back(data);
  }
}

bool IsQuestUnlocked(std::string_view unlockQuest) {
  if (unlockQuest.empty()) return true;
  DatabaseManager* db = Data("IsQuestUnlocked");
  if (!db) return false;
  const QuestEntity* quest = FindByStringId(db->Quests.Entities, unlockQuest);
  if (!quest) return false;
  // Progress records carry the numeric Id, so the text name had to be resolved through the Quests
  // table first. A quest with no record was not accepted and keeps the row locked.
  const auto& progress = db->userData.questData;
  const auto record =
      std::find_if(progress.begin(), progress.end(), [&](const QuestData& q) { return q.Id == quest->Id; });
  return record != progress.end() && record->State == kCompletedQuestState;
}

void UpdateLastGenerateDate() {
  DatabaseManager* db = Data("UpdateLastGenerateDate");
  if (!db) return;
  db->userData.MissionGenerateTime = db->GameNow().Encode();
  // The new board stays in play after a failed write; the next flush retries it.
  if (!db->SaveUserData()) db->RequestSaveUserData();
}

DateTime GetLastGeneratedDate() {
  DatabaseManager* db = Data("GetLastGeneratedDate");
  // Without the data manager there is no game clock to ask, so the plain current time stands in.
  if (!db) return DateTime::Now();
  const std::string& text = db->userData.MissionGenerateTime;
  if (text.empty()) return db->GameNow();
  if (std::optional<DateTime> date = DateTime::Decode(text)) return *date;
  engine::Log::Warning("MissionGenerateTime \"{}\" is no date; taken as now", text);
  return db->GameNow();
}

void GenerateMission() {
  DatabaseManager* db = Data("GenerateMission");
  if (!db) return;

  std::vector<MapEntity> maps = GetFilteredMissionMaps();
  // The sort is stable, so maps of equal level keep their table order and the same save always
  // gives the same bands.
  std::stable_sort(maps.begin(), maps.end(), [](const MapEntity& a, const MapEntity& b) { return a.Level < b.Level; });
  const int bandCount = EnumCount<MissionDifficulty>();
  // With 7 maps and three bands, the shares 3, 2, 2 start at 0, 3, 5 and end at 2, 4, 6. With 2
  // maps the last band starts at 2 and ends at 1, which marks it as empty.
  const ListDivision bands = DivideListEqually(maps, DivideNumberEqually(static_cast<int>(maps.size()), bandCount));

  std::vector<MissionData> board;
  for (int band = 0; band < bandCount; ++band) {
    // The band number doubles as the enum value, so the lowest maps go to the first difficulty.
    // This relies on the enumerators running from 0 without gaps.
    const std::string difficulty = EnumNameString(static_cast<MissionDifficulty>(band));

    std::vector<MissionEntity> candidates;
    for (const MissionEntity& row : db->Missions.Entities)
      if (row.Difficulty == difficulty && IsQuestUnlocked(row.UnlockQuest)) candidates.push_back(row);

    const MissionGenerateEntity* generate = FindFirst(
        db->MissionGenerates.Entities, [&](const MissionGenerateEntity& g) { return g.Difficulty == difficulty; });
    if (!generate) {
      engine::Log::Warning("MissionGenerates has no row for difficulty {}; it gets no missions", difficulty);
      continue;
    }

    const int first = bands.startIndices[static_cast<std::size_t>(band)];
    const int last = std::min(bands.endIndices[static_cast<std::size_t>(band)], static_cast<int>(maps.size()) - 1);
    if (first > last) {
      // The warning counts only missions that would have been made: 5 candidates with
      // MissionNumber 3 report 3, and a negative MissionNumber counts as 0.
      const int wanted = std::min(static_cast<int>(candidates.size()), std::max(generate->MissionNumber, 0));
      if (wanted > 0)
        engine::Log::Warning("No unlocked field map in the {} level band; {} missions are left out", difficulty,
                             wanted);
      continue;
    }
    // The band's last index is inclusive while an iterator range excludes its end, hence the added
    // one.
    const std::vector<MapEntity> bandMaps(maps.begin() + first, maps.begin() + last + 1);

    // With 5 candidates and MissionNumber 3, three are drawn at random. With only 2, both are kept
    // in table order and no draw is made.
    const bool enough = static_cast<int>(candidates.size()) >= generate->MissionNumber;
    const std::vector<MissionEntity> kept =
        enough ? RandomSelectDistinct(std::move(candidates), generate->MissionNumber) : std::move(candidates);
    GenerateMissionData(bandMaps, kept, *generate, board);
  }

  // The old board stays in userData until the new one is complete, and is replaced even if no band
  // gave a mission. This must come before the next call, whose single write saves board and time
  // together.
  db->userData.missionData = std::move(board);
  UpdateLastGenerateDate();
}

}  // namespace missions
