#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/record_json.h"
#include "data/save_records.h"
#include "data/secure_save.h"
#include "data/tables.h"
#include "data/trusted_clock.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/signal.h"
#include "platform/files.h"

namespace platform {
class AuthService;
}

// How a step that changed the main save has it written (see CommitUserData).
enum class SaveMode {
  Now,     // written before the call returns; a failed write stops the step
  Queued,  // written by the next flush (3 s, pause, quit, map change): grants that come in bursts
};

// The data manager: owner of the master tables, the main save (userData), the
// device save (localData), the save-file paths, the start-up completion flags
// and the stored settings. Lives from the start scene to the end of the run.
class DatabaseManager : public engine::Component {
 public:
  static engine::Ref<DatabaseManager> m_instance;
  // The cached instance, else the first one in the loaded scenes; never makes one.
  static DatabaseManager* instance();

  bool databaseLoadComplete = false;
  bool userDataLoadComplete = false;
  bool createUserIdComplete = false;
  bool postDataLoadComplete = false;
  bool dataIntegrityError = false;
  bool remoteConfigComplete = false;
  bool forceUpdateRequired = false;
  std::string storeUrl;
  bool mailboxEnabled = false;
  std::string mailboxTargetUids;

#define QM_DATABASE_TABLE_FIELD(Class, Field) Class Field;
  QM_MASTER_TABLES(QM_DATABASE_TABLE_FIELD)
#undef QM_DATABASE_TABLE_FIELD

  std::string userDataFilePath;
  std::string localDataFilePath;
  UserData userData;
  LocalData localData;
  UserPostData userPostData;
  platform::AuthService* auth = nullptr;

  static constexpr double SaveFlushInterval = 3.0;
  bool userDataDirty = false;
  // True once the device save was read or made anew; until then it is not written.
  bool localDataLoaded = false;
  static constexpr const char* TrustedTimeKey = TrustedClock::TrustedTimeKey;

  // Set when the game's own content cannot be used (a master table that does
  // not load, no usable signing key): the string-table key of the message the
  // start screen shows before it stops. No save is read or written then.
  std::string configurationError;

  bool postSaveComplete = false;
  bool postSaveSuccess = false;
  bool recoveryComplete = false;
  bool recoverySuccess = false;

  // Where the master tables are read from (default: assets/tables).
  static std::string tablesFolder;

  // An e-mail account was made or signed in to. The account popups, which no
  // accessor reaches, close on these.
  engine::Signal<> emailSignUpSucceeded;
  engine::Signal<> emailSignInSucceeded;

  // ---- game clock ----
  TrustedClock trustedClock;
  // The game's current time (local): server time of the last anchor plus real
  // time since, else the device time raised to the trusted mark.
  DateTime GameNow() const;
  DateTime NowClamped() const;
  std::int64_t GetTrustedTimeBinary() const { return trustedClock.GetTrustedTimeBinary(); }
  void UpdateTrustedTime() { trustedClock.UpdateTrustedTime(); }
  engine::Routine AnchorServerTime() { return trustedClock.AnchorServerTime(); }

  // ---- sign-in and remote configuration ----
  // Remote configuration keys and their defaults.
  static const std::map<std::string, std::string>& RemoteConfigDefaults();
  static constexpr double RemoteConfigCacheSeconds = 3600;
  void FetchRemoteConfig();
  void ApplyRemoteConfig();
  static bool IsVersionLower(const std::string& current, const std::string& min);
  static std::string ApplicationVersion();
  void CreateGuestUser();
  void CreateUserWithEmailAndPassword(const std::string& email, const std::string& password);
  void SignInWithEmailAndPassword(const std::string& email, const std::string& password);

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // The Value of the first GameConstants row named after `name` (0, logged, when none).
  int GetConstant(ConstantName name) const;

  void LoadLocalData();
  platform::IoResult ResetLocalData();
  platform::IoResult SaveLocalData();

  void LoadUserData();
  void ResetUserData();
  // Writes the whole main save now. A failed write is logged and returned: the
  // record keeps its changes and userDataDirty its value, so a later save
  // writes them all.
  platform::IoResult SaveUserData();
  // The one way a step has the main save written after changing userData in
  // place: Now writes it at once, Queued marks it for the next flush. Returns
  // whether the step may go on, which is false only when a Now write failed:
  // the change then stays in memory and the record stays marked, so the next
  // flush writes it. Every caller stops its step on false:
  //   if (!db->CommitUserData(SaveMode::Now)) return;
  [[nodiscard]] bool CommitUserData(SaveMode mode);
  // Marks the main save for the next flush (monster drops).
  void RequestSaveUserData();
  void FlushUserData();
  // Pushes every save and the settings written since the last call to the
  // disk. Writes skip that (they are atomic replaces, safe from a killed
  // process); the 3 s flush, pause and quit call this after their writes.
  void MakeSavesDurable();

  // Keeps a copy of a save that failed its check as path + ".invalid".
  static void PreserveInvalidSave(const std::string& path);

  // "New Game" after a save failed its check: the damaged files (P, P.tmp and
  // P.bak of `path`) go aside as .invalid, so the new record is written as a
  // first save and nothing damaged becomes its backup.
  static void SetAsideDamagedSave(const std::string& path);
  // A new game keeps the device's accounts but none of the old game's state:
  // empty quick slots, no buffs, and none of the settings that name the old
  // game's map, shape or companion or its health and mana. Writes the device
  // save and the settings.
  void ResetDeviceStateForNewGame();

  // Stored settings.
  // The stored "Language" as it is written; nothing when none is stored or it is no number.
  static std::optional<int> StoredLanguage();
  int language() const;
  void language(int value);
  float bgmVolume() const;
  void bgmVolume(float value);
  float sfxVolume() const;
  void sfxVolume(float value);
  int health() const;
  void health(int value);
  int mana() const;
  void mana(int value);
  int currentMap() const;
  void currentMap(int value);
  int currentShape() const;
  void currentShape(int value);
  int selectShape() const;
  void selectShape(int value);
  int currentFriend() const;
  void currentFriend(int value);
  int selectFriend() const;
  void selectFriend(int value);

 private:
  engine::Routine SaveFlushRoutine();
  engine::Routine RemoteConfigChain();
  engine::Routine GuestSignIn();
  engine::Routine EmailSignUp(std::string email, std::string password);
  engine::Routine EmailSignIn(std::string email, std::string password);
  void WriteLocalDataAfterSignIn();
  void ShowProgress(const std::string& message) const;
  // Reads a signed save into `record`; an accepted file that is no record reads as Invalid.
  template <class T>
  SecureSave::LoadResult ReadSave(const std::string& path, T& record, bool& migrated);
  void MarkInvalid(const std::string& path);
  // Tells the player, once a run, that a save could not be written.
  void ReportSaveFailure();
  std::vector<QuickslotData> EmptyQuickSlots() const;
  bool duplicate_ = false;
  std::string saveText_;  // the text of the last save written, its storage kept for the next
  RecordTextWriter<UserData> userDataText_;  // the main save's lists, kept written between writes
  bool saveFailureReported_ = false;
};

// Stored-settings text forms, shared with the settings panel: integers in
// decimal; fractions read with a decimal point or a decimal comma and written
// with a point.
std::optional<int> ParseStoredInt(const std::string& text);
std::optional<float> ParseStoredFraction(const std::string& text);
std::string FormatStoredFraction(float value);
