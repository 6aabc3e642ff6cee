/*
 * Holds the game-wide manager that changes the player's purse and collections and answers small
 * queries. A purse change or a collection gain fetches the data manager, gives up if there is
 * none, edits userData in memory and then commits the save; the purse methods also refresh the
 * HUD. Fusion is handed to FuseCollection with the matching table and records. Awake decides which
 * copy of the manager lives on, and instance() finds it from then on.
 */
#include "world/game_manager.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/numbers.h"
#include "engine/random.h"
#include "engine/singleton.h"
#include "engine/world.h"
#include "items/item_manager.h"
#include "platform/device.h"
#include "platform/reachability.h"
#include "ui/hud/ui_manager.h"
#include "world/collection_fusion.h"

// Shared by all copies of the component; Awake sets it for the surviving one.
engine::Ref<GameManager> GameManager::m_instance;

namespace {

// The data manager for `operation`; its absence is logged, and the operation does nothing.
DatabaseManager* DataManagerFor(const char* operation) {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) engine::Log::Error("{} without a data manager", operation);
  return db;
}

// A purse less a cost, never below empty and without wrapping (the save holds 32-bit values).
int PurseAfter(int purse, int cost) { return std::max(0, engine::SaturatingSub(purse, cost)); }

// The guards of both currencies; a refusal is logged and changes nothing.
bool CanAdd(int purse, int value, const char* negativeText, const char* overflowText) {
  // Has to come before the overflow test: with a negative value, INT_MAX - value would itself
  // overflow.
  if (value < 0) {
    engine::Log::Warning(negativeText);
    return false;
  }
  // Rearranged so that the test cannot overflow. With a purse of 2147483600 and a value of 100,
  // the limit is 2147483547, below the purse, so the gain is refused whole rather than cut to fit.
  if (INT_MAX - value < purse) {
    engine::Log::Warning(overflowText + std::to_string(value));
    return false;
  }
  return true;
}

// Picks with equal chance among the rows whose Tier text matches the enum's name exactly; a row
// with a differently spelled tier is passed over.
template <class Row>
int RandomIdOfTier(const std::vector<Row>& rows, Tier tier, const char* table) {
  auto found = FindAll(rows, [&](const Row& r) { return r.Tier == EnumName(tier); });
  if (found.empty()) {
    engine::Log::Warning("{} has no row of tier {}", table, EnumName(tier));
    return -1;
  }
  // The list holds at least one row here, so there is an index to draw.
  return found[engine::Random::Range(0, static_cast<int>(found.size()))]->Id;
}

// The log line of the shape and companion fusions.
std::function<void(const FusionOutcome&)> FusionLog(const char* bookType) {
  // Captures the pointer, not the text, so bookType must outlive the callback. The callers pass
  // string literals, which last for the whole program.
  return [bookType](const FusionOutcome& o) {
    engine::Log::Info("Fusion {}: {} {} -> {} book {}", o.success ? "success" : "failure", bookType, o.entryTier,
                      o.bookTier, o.bookId);
  };
}

}  // namespace

GameManager* GameManager::instance() { return engine::FindInstance(m_instance); }

void GameManager::Awake() {
  // The search may return this very object when nothing is cached yet, hence the comparison with
  // this. A copy leaves m_instance alone and sets duplicate_, which makes its Start do nothing
  // should it still run.
  if (GameManager* existing = instance(); existing && existing != this) {
    // The next scene brought its own copy: the one with the live flags stays.
    duplicate_ = true;
    engine::Destroy(gameObject());
    return;
  }
  m_instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

void GameManager::Start() {
  if (duplicate_) return;
  platform::KeepScreenOn();
}

// ---- purse ----

void GameManager::AddGold(int value) {
  DatabaseManager* db = DataManagerFor("AddGold");
  if (!db || !CanAdd(db->userData.Gold, value, "Attempted to add a negative gold value.",
                     "Gold overflow prevented. Cannot add value: ")) return;
  // CanAdd has ruled out overflow, so a plain addition is enough.
  db->userData.Gold += value;
  if (!db->CommitUserData(SaveMode::Now)) return;  // a failed write stops the step; the next save carries the gold
  if (UIManager* ui = UIManager::instance()) {
    ui->CreateGoldLog(value);
    ui->UpdateGold();
  }
}

void GameManager::SubtractGold(int value) {
  DatabaseManager* db = DataManagerFor("SubtractGold");
  if (!db) return;
  // A cost above the purse is not refused: 50 gold less 80 leaves 0. Callers that must not sell on
  // credit have to compare the price with the purse first.
  db->userData.Gold = PurseAfter(db->userData.Gold, value);
  if (!db->CommitUserData(SaveMode::Now)) return;
  if (UIManager* ui = UIManager::instance()) ui->UpdateGold();
}

void GameManager::AddGem(int value) {
  DatabaseManager* db = DataManagerFor("AddGem");
  if (!db || !CanAdd(db->userData.Gem, value, "Attempted to add a negative gem value.",
                     "Gem overflow prevented. Cannot add value: ")) return;
  db->userData.Gem += value;
  // The gem count is refreshed before the save, unlike gold, so it shows the new total even when
  // the write fails. The log line still waits for a successful write.
  if (UIManager* ui = UIManager::instance()) ui->UpdateGem();
  if (!db->CommitUserData(SaveMode::Now)) return;
  if (UIManager* ui = UIManager::instance()) ui->CreateGemLog(value);
}

void GameManager::SubtractGem(int value) {
  DatabaseManager* db = DataManagerFor("SubtractGem");
  if (!db) return;
  db->userData.Gem = PurseAfter(db->userData.Gem, value);
  if (!db->CommitUserData(SaveMode::Now)) return;
  if (UIManager* ui = UIManager::instance()) ui->UpdateGem();
}

// ---- collections ----

void GameManager::GetShapeChange(int shapeId) {
  DatabaseManager* db = DataManagerFor("GetShapeChange");
  if (!db) return;
  // Number counts the copies beyond the first: the first gain adds a record with 0, the second
  // makes it 1, the third 2. The increment saturates, so a full counter stays at its maximum.
  if (ShapeChangeData* record = FindCollectionRecord(db->userData.shapeChangeData, shapeId)) {
    engine::SaturatingIncrement(record->Number);
  } else {
    db->userData.shapeChangeData.push_back(ShapeChangeData{shapeId, 0});
  }
  if (!db->CommitUserData(SaveMode::Now)) return;
}

void GameManager::GetFriend(int friendId) {
  DatabaseManager* db = DataManagerFor("GetFriend");
  if (!db) return;
  // Counts as GetShapeChange does: a new companion starts at 0 and repeats add one.
  if (FriendData* record = FindCollectionRecord(db->userData.friendData, friendId)) {
    engine::SaturatingIncrement(record->Number);
  } else {
    db->userData.friendData.push_back(FriendData(friendId, 0, -1));
  }
  if (!db->CommitUserData(SaveMode::Now)) return;
}

int GameManager::FusionShape(int shapeId) {
  DatabaseManager* db = DataManagerFor("FusionShape");
  if (!db) return -1;
  // The table, the records, the count constant and the book name must belong to the same
  // collection; FusionFriend passes the companion set.
  return FuseCollection(*db, db->ShapeChanges.Entities, db->userData.shapeChangeData, shapeId,
                        ConstantName::FusionShapeCount, "ShapeChangeBook", FusionLog("ShapeChangeBook"));
}

int GameManager::FusionFriend(int friendId) {
  DatabaseManager* db = DataManagerFor("FusionFriend");
  if (!db) return -1;
  return FuseCollection(*db, db->Friends.Entities, db->userData.friendData, friendId,
                        ConstantName::FusionFriendCount, "FriendBook", FusionLog("FriendBook"));
}

int GameManager::GetRandomShapeChangeId(Tier tier) {
  DatabaseManager* db = DataManagerFor("GetRandomShapeChangeId");
  // A result of -1 can mean a missing data manager as well as an empty tier, so test it before
  // using it as an Id.
  return db ? RandomIdOfTier(db->ShapeChanges.Entities, tier, "ShapeChanges") : -1;
}

int GameManager::GetRandomFriendId(Tier tier) {
  DatabaseManager* db = DataManagerFor("GetRandomFriendId");
  return db ? RandomIdOfTier(db->Friends.Entities, tier, "Friends") : -1;
}

// ---- sprites ----

engine::SpritePtr GameManager::GetCurrencyIcon(CurrencyType type) {
  const std::string_view name = EnumName(type);
  // A value outside the enum has no name; stopping here avoids asking for the bare folder path.
  if (name.empty()) return nullptr;
  return engine::Sprites::Load("Sprites/Icons/Currency/" + std::string(name));
}

engine::SpritePtr GameManager::GetShapeImage(int newShapeId) {
  DatabaseManager* db = DataManagerFor("GetShapeImage");
  // A missing data manager and an unknown Id both end as a null row, and so as a null sprite.
  const ShapeChangeEntity* row = db ? FindById(db->ShapeChanges.Entities, newShapeId) : nullptr;
  return row ? engine::Sprites::Load("Sprites/ShapeChange/" + row->StringId) : nullptr;
}

engine::SpritePtr GameManager::GetFriendImage(int newFriendId) {
  DatabaseManager* db = DataManagerFor("GetFriendImage");
  const FriendEntity* row = db ? FindById(db->Friends.Entities, newFriendId) : nullptr;
  return row ? engine::Sprites::Load("Sprites/Friend/" + row->StringId) : nullptr;
}

// ---- clock and network ----

int GameManager::TimeAfterSecond(DateTime lastDateTime) {
  DatabaseManager* db = DataManagerFor("TimeAfterSecond");
  // Callers cannot tell this 0 from no time having passed.
  if (!db) return 0;
  // Compare instants, so a daylight-saving change in between does not count.
  // Ticks outside the calendar are held to it, which keeps the difference
  // inside 64 bits.
  auto calendar = [](std::int64_t t) { return t < 0 ? 0 : (t > DateTime::kMaxTicks ? DateTime::kMaxTicks : t); };
  // Held to the calendar twice: before the conversion because the stored ticks may be out of
  // range, and after it because the shift to UTC can push a time near either end past the limit.
  auto utcTicks = [&](const DateTime& d) {
    return calendar(DateTime{calendar(d.ticks), d.kind}.ToUniversalTime().ticks);
  };
  // Integer division drops the fraction towards zero: 1.9 s gives 1 and -1.9 s gives -1.
  const std::int64_t seconds = (utcTicks(db->GameNow()) - utcTicks(lastDateTime)) / DateTime::kTicksPerSecond;
  // The gap is still 64 bits wide here and can exceed an int, which holds about 68 years of
  // seconds; narrowing it unchecked would garble the result.
  if (seconds > INT_MAX) return INT_MAX;
  if (seconds < INT_MIN) return INT_MIN;
  return static_cast<int>(seconds);
}

bool GameManager::CheckConnectNetwork() {
  return platform::InternetReachability() != platform::NetworkReachability::NotReachable;
}
