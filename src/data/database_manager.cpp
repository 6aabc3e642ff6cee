/*
 * Loads the master tables, the device save and the main save, and writes the saves and stored
 * settings back while the game runs. Awake loads the tables; Start sets the save paths and reads
 * the device save, so LoadUserData must come after it. A configurationError keeps both saves from
 * being loaded, and dataIntegrityError marks one that was read but refused. Changes to the main
 * save are written at once or marked dirty for the flush routine, a pause or a quit.
 */
#include "data/database_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "data/localization_manager.h"
#include "data/record_json.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/world.h"
#include "items/item_manager.h"
#include "platform/data_folder.h"
#include "platform/services/services.h"
#include "platform/settings.h"
#include "ui/popup_manager.h"
#include "world/start_scene.h"

engine::Ref<DatabaseManager> DatabaseManager::m_instance;
// Empty means the "tables" folder under the assets; another folder has to be set before Awake
// runs.
std::string DatabaseManager::tablesFolder;

namespace {

// The names under which values are stored on the player's device: after a change to one, the old
// value is no longer found and the default applies.
constexpr const char* kLanguageKey = "Language";
constexpr const char* kBgmVolumeKey = "BgmVolume";
constexpr const char* kSfxVolumeKey = "SfxVolume";
constexpr const char* kHealthKey = "Health";
constexpr const char* kManaKey = "Mana";
constexpr const char* kCurrentMapKey = "CurrentMap";
constexpr const char* kCurrentShapeKey = "CurrentShape";
constexpr const char* kSelectShapeKey = "SelectShape";
constexpr const char* kCurrentFriendKey = "CurrentFriend";
constexpr const char* kSelectFriendKey = "SelectFriend";

platform::Settings& Store() { return platform::Settings::Instance(); }

// A missing key and an unreadable text both give the absent value.
int StoredInt(const char* key, int absent) {
  if (!Store().HasKey(key)) return absent;
  return ParseStoredInt(Store().GetString(key)).value_or(absent);
}

void StoreInt(const char* key, int value) { Store().SetString(key, std::to_string(value)); }

// Full volume stands in for a missing or unreadable value, while a stored 0 stays 0.
float StoredFraction(const char* key) {
  if (!Store().HasKey(key)) return 1.0f;
  return ParseStoredFraction(Store().GetString(key)).value_or(1.0f);
}

}  // namespace

// The whole text has to be a number: "42", "-1" and "+7" are read, while "", "12x" and a number
// too large for int give nullopt. std::from_chars takes no leading plus, so it is skipped first.
std::optional<int> ParseStoredInt(const std::string& text) {
  int value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
  return value;
}

std::optional<float> ParseStoredFraction(const std::string& text) {
  // Devices that write a decimal comma stored "0,5"; both forms read the same.
  std::string normal = text;
  for (char& c : normal)
    if (c == ',') c = '.';
  float value = 0;
  // The end test refuses leftovers: "1,000.5" has become "1.000.5", and reading stops before ".5".
  // std::from_chars also accepts "inf" and "nan", which the isfinite test turns away.
  auto [ptr, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (ec != std::errc() || ptr != normal.data() + normal.size() || normal.empty() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// std::to_chars ignores the device's locale, and its shortest form reads back as the same float.
// That form is well under 32 characters, so the buffer suffices.
std::string FormatStoredFraction(float value) {
  char digits[32];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;  // shortest text, decimal point
  return std::string(digits, end);
}

DatabaseManager* DatabaseManager::instance() { return engine::FindInstance(m_instance); }

void DatabaseManager::Awake() {
  if (DatabaseManager* existing = instance(); existing && existing != this) {
    // A later scene brought its own copy: the first one stays in charge.
    duplicate_ = true;
    engine::Destroy(gameObject());
    return;
  }
  // Only the copy in charge gets here. It has to outlive scene changes because the saves in memory
  // and the flush routine belong to it.
  m_instance = this;
  engine::DontDestroyOnLoad(gameObject());

  const std::string dir = tablesFolder.empty() ? platform::AssetsFolder::Current() + "/tables" : tablesFolder;
  // The tables are loaded into this object, which is why Items, Maps and the others are read below
  // as its own members.
  const auto problems = LoadMasterTables(dir, *this);
  for (const auto& problem : problems) engine::Log::Error("Master table: {}", problem);
  // A start on incomplete tables would write saves without quick slots, gear
  // or maps, and they would stay that way.
  if (!problems.empty()) configurationError = "ContentLoadError";

  auth = platform::Services::Auth();
  // The clock gets no storage of its own: the hooks let it read and write text in the settings
  // store and save that store.
  trustedClock = TrustedClock(TrustedClockHooks{
      [](const std::string& key) { return Store().GetString(key); },
      [](const std::string& key, const std::string& value) { Store().SetString(key, value); },
      [] {
        if (auto saved = Store().Save(); !saved) engine::Log::Warning("Settings not written: {}", saved.error);
      },
      {}, {}, nullptr});
  FetchRemoteConfig();
}

void DatabaseManager::Start() {
  // A copy that Awake gave up must not load the saves or start a second flush routine.
  if (duplicate_) return;
  ShowProgress("Loading Templates...");
  ShowProgress("Data Path Settings...");
  auto& settings = Store();
  // Settings that already have a file stay open as they are.
  if (settings.filePath().empty()) platform::Settings::Open(platform::DataFolder::Current());
  userDataFilePath = platform::DataFolder::PathOf("UserData.txt");
  localDataFilePath = platform::DataFolder::PathOf("LocalData.txt");

  // Tested only if the tables loaded, so that an earlier error keeps its place as the reported
  // cause.
  if (configurationError.empty()) {
    if (auto problem = SecureSave::KeyProblem()) {
      // Without the key every save would read as altered; none is touched.
      engine::Log::Error("Saves cannot be checked: {}", *problem);
      configurationError = "SaveKeyMissing";
    }
  }

  ShowProgress("Data Loading...");
  // Skipping the load also skips setting localDataLoaded, without which SaveLocalData refuses to
  // write.
  if (configurationError.empty()) LoadLocalData();
  else engine::Log::Error("The start stops before the saves: the game's own files are not usable");

  ShowProgress("Language Settings...");
  LocalizationManager::Instance()->ChangeLanguage(language());

  // Set after a failed start too: it says that loading has ended, not that it worked. Readers also
  // have to look at configurationError and dataIntegrityError.
  databaseLoadComplete = true;
  StartCoroutine(SaveFlushRoutine());
  StartCoroutine(AnchorServerTime());
}

// Both clock readings are already converted to local time here, so callers must not convert them
// again.
DateTime DatabaseManager::GameNow() const { return ToDateTime(trustedClock.GameNow()).ToLocalTime(); }
DateTime DatabaseManager::NowClamped() const { return ToDateTime(trustedClock.NowClamped()).ToLocalTime(); }

void DatabaseManager::ShowProgress(const std::string& message) const {
  // Does nothing where there is no start scene.
  if (auto* start = StartScene::instance()) start->UpdateProcessMessage(message);
}

// A missing row is logged and gives 0, so a caller that uses the result as a count or limit must
// cope with 0.
int DatabaseManager::GetConstant(ConstantName name) const {
  if (auto value = FindConstant(GameConstants, name)) return *value;
  engine::Log::Error("GameConstants has no row {}", EnumName(name));
  return 0;
}

// ---- reading ----

template <class T>
SecureSave::LoadResult DatabaseManager::ReadSave(const std::string& path, T& record, bool& migrated) {
  // Two steps have to succeed: SecureSave accepts the file, then its payload parses as a record.
  // Callers pass a local record and take it over only on Loaded, so a failed parse cannot damage
  // the one in use.
  std::optional<std::string> payload;
  const auto result = SecureSave::Read(path, payload, migrated);
  if (result != SecureSave::LoadResult::Loaded) return result;
  std::string error;
  if (FromJson(*payload, record, &error)) return result;
  // An accepted file that holds no record is as unusable as a damaged one:
  // keep it and stop rather than overwrite it with a fresh record.
  engine::Log::Error("Save {} is not a readable record: {}", path, error);
  return SecureSave::LoadResult::Invalid;
}

// Copies the file aside and raises the flag, but leaves the original in place.
void DatabaseManager::MarkInvalid(const std::string& path) {
  PreserveInvalidSave(path);
  dataIntegrityError = true;
}

// ---- device save ----

void DatabaseManager::LoadLocalData() {
  LocalData loaded;
  bool migrated = false;
  // A missing file is an ordinary first start and gets a fresh record. An invalid one returns
  // before localDataLoaded is set, which keeps later saves off the file.
  switch (ReadSave(localDataFilePath, loaded, migrated)) {
    case SecureSave::LoadResult::Invalid: return MarkInvalid(localDataFilePath);
    case SecureSave::LoadResult::NotFound: (void)ResetLocalData(); return;  // logged; the start goes on
    case SecureSave::LoadResult::Loaded: break;
  }
  localData = std::move(loaded);
  localDataLoaded = true;
  if (migrated) (void)SaveLocalData();  // logged; the unsigned file stays readable until a write lands
}

// A QuickslotMaxCount of 4 gives four slots of {-1, -1, false}. The lower bound of 0 matters
// because a negative count would turn into a huge size_t.
std::vector<QuickslotData> DatabaseManager::EmptyQuickSlots() const {
  return std::vector<QuickslotData>(static_cast<size_t>(std::max(0, GetConstant(ConstantName::QuickslotMaxCount))),
                                    QuickslotData{-1, -1, false});
}

platform::IoResult DatabaseManager::ResetLocalData() {
  // Set before the save, which would otherwise be refused. Unlike ResetDeviceStateForNewGame, this
  // also clears UserId and CloudId.
  localDataLoaded = true;
  localData = LocalData("", "");
  localData.quickslotData = EmptyQuickSlots();
  localData.buffData = {};
  return SaveLocalData();
}

// Starts a new game on this device but keeps the two ids, which are copied into the fresh record
// before the old one is replaced. With the keys deleted, the getters return their defaults again:
// StartHp, StartMp, the town, and -1 for shapes and companions. Language and volumes stay.
void DatabaseManager::ResetDeviceStateForNewGame() {
  LocalData fresh(localData.UserId, localData.CloudId);
  fresh.quickslotData = EmptyQuickSlots();
  localData = std::move(fresh);
  localDataLoaded = true;
  // These name what the old game had: a map it unlocked, a shape or a
  // companion it owned, its health and mana.
  for (const char* key : {kHealthKey, kManaKey, kCurrentMapKey, kCurrentShapeKey, kSelectShapeKey, kCurrentFriendKey,
                          kSelectFriendKey})
    Store().DeleteKey(key);
  if (auto written = SaveLocalData(); !written) engine::Log::Error("New game: device save not written");
  if (auto saved = Store().Save(); !saved) engine::Log::Warning("Settings not written: {}", saved.error);
}

platform::IoResult DatabaseManager::SaveLocalData() {
  // A device save that failed its check stays on disk as it is: writing the
  // empty record over it (a sign-in does) would lose the player's quick slots
  // and buffs and hide the damage from the next start.
  if (!localDataLoaded) {
    engine::Log::Error("Device save not written: the file on disk was not loaded");
    return platform::IoResult::Fail("device save not loaded");
  }
  // Both saves build their text in saveText_ just before writing, so nothing may rely on its
  // content between calls.
  ToJson(localData, saveText_);
  auto result = SecureSave::Write(localDataFilePath, saveText_);
  if (!result) {
    engine::Log::Error("Device save not written: {}", result.error);
    ReportSaveFailure();
  }
  return result;
}

// ---- main save ----

void DatabaseManager::LoadUserData() {
  if (!configurationError.empty()) {
    engine::Log::Error("Main save not read: the game's own files are not usable");
    return;
  }
  // Read into a local record, so a refused file leaves userData as it was.
  UserData loaded;
  bool migrated = false;
  switch (ReadSave(userDataFilePath, loaded, migrated)) {
    case SecureSave::LoadResult::Invalid: return MarkInvalid(userDataFilePath);
    case SecureSave::LoadResult::NotFound: return ResetUserData();
    case SecureSave::LoadResult::Loaded: break;
  }
  userData = std::move(loaded);
  // Every bag keeps its capacity record (older saves may lack one).
  bool added = false;
  // Goes through the bag types by number and adds a record with 0 only where none exists; capacity
  // already recorded stays as it is.
  for (int i = 0; i < EnumCount<ItemInvenType>(); ++i) {
    auto& records = userData.inventoryExtendData;
    if (std::none_of(records.begin(), records.end(), [i](const InventoryExtendData& r) { return r.InventoryType == i; })) {
      engine::Log::Info("인벤확장 초기화 : {}", EnumName(static_cast<ItemInvenType>(i)));
      records.push_back(InventoryExtendData{i, 0});
      added = true;
    }
  }
  if (migrated || added) (void)SaveUserData();  // logged; the file on disk stays readable until a write lands
  userDataLoadComplete = true;
}

// Builds a new game in memory and writes it once at the end. The order counts: bag records first,
// then gear, then the open maps, so that the single write holds all of them.
void DatabaseManager::ResetUserData() {
  if (!configurationError.empty()) {
    engine::Log::Error("New main save not made: the game's own files are not usable");
    return;
  }
  engine::Log::Info("리셋 유저 데이터");
  userData = UserData(0, 0, 1, 0, "");
  for (int i = 0; i < EnumCount<ItemInvenType>(); ++i) {
    const auto type = static_cast<ItemInvenType>(i);
    engine::Log::Info("인벤확장 초기화 : {}", EnumName(type));
    userData.inventoryExtendData.push_back(InventoryExtendData{i, 0});
  }

  if (Characters.Entities.empty()) {
    engine::Log::Error("Characters has no row 0: the new game starts without gear");
  } else {
    const CharacterEntity& hero = Characters.Entities[0];
    auto* items = ItemManager::Instance();
    // Adds one piece to the bag and wears it.
    auto wear = [&](const std::string& stringId, EquipSlot slot) {
      // A character without this piece is allowed; only a name that matches no Items row is an
      // error.
      if (stringId.empty()) return;
      const ItemEntity* row = FindByStringId(Items.Entities, stringId);
      if (!row) {
        engine::Log::Error("Starting gear {} has no Items row", stringId);
        return;
      }
      // Deferred: the save is written once, complete, at the end; a start cut
      // short between two items must not leave a save without its maps.
      items->AddItem(row->Id, 1, 0, -1, 0, -1, 0, ItemInvenType::Inventory, true);
      // The record was emptied above, so the first entry with this Id is the piece just added; the
      // break leaves any further entry alone.
      for (auto& entry : userData.inventoryData)
        if (entry.Id == row->Id) {
          entry.EquipSlot = static_cast<int>(slot);
          break;
        }
    };
    wear(hero.DefaultWeapon, EquipSlot::RightHand);
    wear(hero.DefaultArmor, EquipSlot::Chest);
    // Goes to the warehouse in the amount the character row gives, and is not worn.
    if (!hero.DefaultWherehouseItem.empty()) {
      if (const ItemEntity* row = FindByStringId(Items.Entities, hero.DefaultWherehouseItem))
        items->AddItem(row->Id, hero.DefaultWherehouseItemValue, 0, -1, 0, -1, 0, ItemInvenType::Warehouse, true);
      else
        engine::Log::Error("Starting warehouse item {} has no Items row", hero.DefaultWherehouseItem);
    }
  }

  for (const auto& map : Maps.Entities)
    if (map.DefaultUnlock) userData.mapData.push_back(MapData{map.Id});

  // Set before the write, since the record in memory is complete whether or not the disk takes it.
  userDataLoadComplete = true;
  (void)SaveUserData();  // logged; the fresh record stays in memory for the next write
}

platform::IoResult DatabaseManager::SaveUserData() {
  userDataText_.Write(userData, saveText_);
  auto result = SecureSave::Write(userDataFilePath, saveText_);
  if (!result) {
    engine::Log::Error("Main save not written: {}", result.error);
    ReportSaveFailure();
    return result;
  }
  UpdateTrustedTime();
  // Cleared only after a successful write. A failed one returns earlier and leaves a dirty record
  // dirty.
  userDataDirty = false;
  return result;
}

// Any number of requests between two flushes cost a single write.
void DatabaseManager::RequestSaveUserData() { userDataDirty = true; }

// For Queued, true means only that the change is waiting to be written; otherwise true means that
// the write succeeded. On false the change is still in memory and will be tried again, so the
// caller must not apply it twice.
bool DatabaseManager::CommitUserData(SaveMode mode) {
  if (mode == SaveMode::Queued) {
    RequestSaveUserData();
    return true;
  }
  if (SaveUserData()) return true;
  // Logged by SaveUserData; the flush keeps trying so the change is not lost at quit.
  userDataDirty = true;
  return false;
}

void DatabaseManager::FlushUserData() {
  if (userDataDirty) (void)SaveUserData();  // logged; the record stays dirty for the next flush
}

// A failure is only logged, as the flush routine, a pause and a quit each call this again.
void DatabaseManager::MakeSavesDurable() {
  if (auto synced = platform::MakeReplacedFilesDurable(); !synced)
    engine::Log::Warning("Saves not pushed to the disk yet: {}", synced.error);
}

// Waits first, so a queued change can stay in memory alone for about one SaveFlushInterval. The
// last step runs even when nothing was dirty, because device saves and immediate main saves may
// have been written since the last cycle.
engine::Routine DatabaseManager::SaveFlushRoutine() {
  for (;;) {
    co_await engine::WaitForSeconds(SaveFlushInterval);
    // A failed write keeps the record dirty; the next cycle tries again.
    if (userDataDirty && !SaveUserData()) engine::Log::Warning("Deferred main save failed; retrying in {} s", SaveFlushInterval);
    MakeSavesDurable();
  }
}

void DatabaseManager::ReportSaveFailure() {
  // The flag stays set after the first popup; otherwise a full disk would bring up a new one with
  // every flush.
  if (saveFailureReported_) return;
  saveFailureReported_ = true;
  PopupManager::Instance()->NotificationPopup(std::string("SaveWriteFailed"));
}

// Moves the save away together with its .tmp and .bak files, so "UserData.txt.bak" becomes
// "UserData.txt.bak.invalid". A failed move is logged and the remaining files are still tried.
// PreserveInvalidSave, in contrast, copies the main file and leaves it where it is.
void DatabaseManager::SetAsideDamagedSave(const std::string& path) {
  auto& files = platform::Files::Current();
  for (const char* suffix : {"", ".tmp", ".bak"}) {
    const std::string file = path + suffix;
    if (!files.Exists(file)) continue;
    if (auto moved = files.Move(file, file + ".invalid"); !moved)
      engine::Log::Warning("세이브 .invalid 보존 실패: {}", moved.error);
  }
}

void DatabaseManager::PreserveInvalidSave(const std::string& path) {
  auto& files = platform::Files::Current();
  if (!files.Exists(path)) return;
  if (auto copied = files.Copy(path, path + ".invalid"); !copied)
    engine::Log::Warning("세이브 .invalid 보존 실패: {}", copied.error);
}

// ---- pause, resume, quit ----

void DatabaseManager::OnApplicationPause(bool paused) {
  // A phone may end a paused app without a quit call, so everything pending is written now. The
  // durable step comes last so that it covers the file just flushed.
  if (paused) {
    FlushUserData();
    if (auto saved = Store().Save(); !saved) engine::Log::Warning("Settings not written: {}", saved.error);
    MakeSavesDurable();
  } else {
    // Until a new anchor answers, the game clock falls back to the device.
    trustedClock.OnApplicationResumed();
    StartCoroutine(AnchorServerTime());
  }
}

// Keeps the order used on pause: write the save, write the settings, then push the files to the
// disk.
void DatabaseManager::OnApplicationQuit() {
  FlushUserData();
  if (auto saved = Store().Save(); !saved) engine::Log::Warning("Settings not written: {}", saved.error);
  MakeSavesDurable();
}

// ---- stored settings ----

std::optional<int> DatabaseManager::StoredLanguage() {
  // Gives nullopt if no language was stored or the text is unreadable; language() then asks
  // LocalizationManager.
  if (!Store().HasKey(kLanguageKey)) return std::nullopt;
  return ParseStoredInt(Store().GetString(kLanguageKey));
}

int DatabaseManager::language() const { return StoredLanguage().value_or(LocalizationManager::GetLanguage()); }
// Like the other setters here, this only puts text into the settings store; Store().Save() is
// called on a pause, at quit and for a new game.
void DatabaseManager::language(int value) { StoreInt(kLanguageKey, value); }

float DatabaseManager::bgmVolume() const { return StoredFraction(kBgmVolumeKey); }
void DatabaseManager::bgmVolume(float value) { Store().SetString(kBgmVolumeKey, FormatStoredFraction(value)); }
float DatabaseManager::sfxVolume() const { return StoredFraction(kSfxVolumeKey); }
void DatabaseManager::sfxVolume(float value) { Store().SetString(kSfxVolumeKey, FormatStoredFraction(value)); }

// StartHp applies until a value is stored. A stored 0 is returned as 0, not replaced by the
// starting value; mana works the same way.
int DatabaseManager::health() const {
  return StoredInt(kHealthKey, Characters.Entities.empty() ? 0 : Characters.Entities[0].StartHp);
}
void DatabaseManager::health(int value) { StoreInt(kHealthKey, value); }
int DatabaseManager::mana() const {
  return StoredInt(kManaKey, Characters.Entities.empty() ? 0 : Characters.Entities[0].StartMp);
}
void DatabaseManager::mana(int value) { StoreInt(kManaKey, value); }

// Does not use StoredInt, because the fallback is a table search that can log an error and should
// run only when no readable id is stored.
int DatabaseManager::currentMap() const {
  if (Store().HasKey(kCurrentMapKey))
    if (auto id = ParseStoredInt(Store().GetString(kCurrentMapKey))) return *id;
  if (const MapEntity* town = FindByStringId(Maps.Entities, "Town")) return town->Id;
  engine::Log::Error("Maps has no row \"Town\"");
  return 0;
}
void DatabaseManager::currentMap(int value) { StoreInt(kCurrentMapKey, value); }

// For shapes and companions, -1 means that none is stored, so callers must test for it before
// looking up a row.
int DatabaseManager::currentShape() const { return StoredInt(kCurrentShapeKey, -1); }
void DatabaseManager::currentShape(int value) { StoreInt(kCurrentShapeKey, value); }
int DatabaseManager::selectShape() const { return StoredInt(kSelectShapeKey, -1); }
void DatabaseManager::selectShape(int value) { StoreInt(kSelectShapeKey, value); }
int DatabaseManager::currentFriend() const { return StoredInt(kCurrentFriendKey, -1); }
void DatabaseManager::currentFriend(int value) { StoreInt(kCurrentFriendKey, value); }
int DatabaseManager::selectFriend() const { return StoredInt(kSelectFriendKey, -1); }
void DatabaseManager::selectFriend(int value) { StoreInt(kSelectFriendKey, value); }
