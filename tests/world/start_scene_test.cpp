#include "world/start_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/game.h"
#include "data/ad_manager.h"
#include "data/database_manager.h"
#include "data/record_json.h"
#include "engine/ui/text.h"
#include "platform/data_folder.h"
#include "platform/faulty_files.h"
#include "platform/device.h"
#include "platform/locale/localized_string.h"
#include "platform/services/auth.h"
#include "platform/services/remote_config.h"
#include "platform/services/services.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"
#include "support/harness.h"
#include "support/local_services.h"
#include "ui/popup_manager.h"
#include "ui/popups/notification_popup.h"
#include "ui/popups/select_popup.h"
#include "world/scenes.h"

namespace {

using platform::StandInBehaviour;

// The real start scene over a fresh data folder and local service stand-ins.
struct Boot {
  testing_support::LocalServices local;
  const platform::TempFolder& dir = local.dir;
  std::shared_ptr<platform::LocalAuthService>& auth = local.auth;
  std::shared_ptr<platform::LocalRemoteConfigService>& remote = local.remote;
  testing_support::TestWorld tw;

  // `serviceFiles`: files the stand-ins find in their folder (name, text),
  // read by stand-ins made anew after they are written.
  explicit Boot(nlohmann::json values = nlohmann::json::object(),
                std::vector<std::pair<std::string, std::string>> serviceFiles = {})
      : local({{"values", values}}, 0.2) {
    if (!serviceFiles.empty()) {
      for (const auto& [name, text] : serviceFiles) std::ofstream(local.services / name) << text;
      auth = std::make_shared<platform::LocalAuthService>(local.services.str());
      auth->SetBehaviour({StandInBehaviour::Mode::Ok, 0.2});
      remote = std::make_shared<platform::LocalRemoteConfigService>(local.services.str());
      platform::Services::SetAuth(auth);
      platform::Services::SetRemoteConfig(remote);
    }
    RegisterGame(tw.world());  // the scenes and windows as the binary has them
  }
  // The tables folder is static; without this reset, a test that points it at broken tables would
  // pass them on to the next Boot.
  ~Boot() { DatabaseManager::tablesFolder.clear(); }
  // A missing file gives a marker text, so a comparison fails readably instead of throwing.
  std::string File(const std::string& name) {
    return platform::Files::Current().ReadAllText(dir / name).value_or("<missing>");
  }
  bool Has(const std::string& name) { return std::filesystem::exists(dir / name); }
  // The record a signed save on disk holds; nothing when it does not load.
  template <class T>
  std::optional<T> Saved(const std::string& name) {
    std::optional<std::string> payload;
    bool migrated = false;
    T record;
    // The order matters: the payload is dereferenced only once Read has reported Loaded. Whether
    // the file was migrated is ignored here.
    if (SecureSave::Read(dir / name, payload, migrated) != SecureSave::LoadResult::Loaded || !FromJson(*payload, record))
      return std::nullopt;
    return record;
  }
  // False also when there is no start scene or no text object, so it can be polled before the
  // scene exists and after it is gone. The same holds for the other Shown helpers.
  bool ProcessShown() {
    auto* s = scene();
    return s && s->processText && s->processText->gameObject()->activeSelf();
  }
  bool NewGameShown() {
    auto* s = scene();
    return s && s->guestLogin && s->guestLogin->activeSelf();
  }
  // "New Game", then yes on its question, as the player taps them.
  void TapNewGame() {
    // Exactly one question may be open. A failed ASSERT leaves this helper but not the calling
    // test, which runs on.
    scene()->ClickGuestLogin();
    auto questions = engine::FindObjectsOfType<SelectPopup>();
    ASSERT_EQ(questions.size(), 1u);
    questions[0]->OnYes();
  }
  // A step follows the destroys so that a later wait for notifications does not meet the closed
  // ones.
  void CloseNotifications() {
    for (auto* p : engine::FindObjectsOfType<NotificationPopup>()) engine::Destroy(p->gameObject());
    tw.Step();
  }
  void Load() { tw.LoadScene(kStartSceneName); }
  StartScene* scene() { return StartScene::instance(); }
  bool StartShown() {
    auto* s = scene();
    return s && s->gameStart && s->gameStart->activeSelf();
  }
  bool LoadingShown() {
    auto* s = scene();
    return s && s->loading && s->loading->activeSelf();
  }
  std::vector<std::string> Notifications() { return testing_support::OpenNotifications(); }
  // Counts world time, not real time, and tests the condition before the first step, so one that
  // already holds costs no time. On timeout it returns silently; callers have to check the
  // condition again themselves.
  void StepUntil(const std::function<bool()>& done, double maxSeconds = 30) {
    double end = tw.world().time() + maxSeconds;
    while (!done() && tw.world().time() < end) tw.Step();
  }
};

// Starts from an empty folder, so this is also the first-run case: the main save and the user id
// must come into being on the way.
TEST(StartUp, ReachesTheStartButtonShowingEachStepAndLoadsMainASecondAfterTheTap) {
  Boot b;
  b.Load();
  b.StepUntil([&] { return b.StartShown(); });
  ASSERT_TRUE(b.StartShown());
  EXPECT_FALSE(b.LoadingShown());
  EXPECT_EQ(b.scene()->versionText->text, "v " + DatabaseManager::ApplicationVersion());
  EXPECT_FALSE(b.scene()->processText->gameObject()->activeSelf());

  std::vector<std::string> want = {"Loading Templates...", "Data Path Settings...", "Data Loading...",
                                   "Language Settings...", "User Data Loading...",  "Checking ads consent..."};
  // Keeps just the step texts from the log, in order. Other log lines may come between them, but a
  // missing, repeated or swapped step makes the lists differ.
  std::vector<std::string> seen;
  for (auto& l : b.tw.logs())
    if (std::find(want.begin(), want.end(), l.text) != want.end()) seen.push_back(l.text);
  EXPECT_EQ(seen, want);
  EXPECT_TRUE(platform::Files::Current().Exists(b.dir / "UserData.txt"));
  EXPECT_FALSE(DatabaseManager::instance()->localData.UserId.empty());

  b.scene()->ClickStart();
  EXPECT_TRUE(b.LoadingShown());
  // Brackets the one-second delay: still the start scene at 0.9 s, Main at 1.1 s.
  b.tw.StepSeconds(0.9);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, kStartSceneName);
  b.tw.StepSeconds(0.2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Main");
  EXPECT_NE(DatabaseManager::instance(), nullptr);  // the data manager came along
  for (const char* holder : {"PanelHolder", "PopupHolder", "ToastHolder", "DialogHolder"})
    EXPECT_NE(engine::GameObject::Find(holder), nullptr) << holder;
}

TEST(StartUp, DamagedSavesStopWithTheIntegrityNotification) {
  // Four boots: either save, damaged as a file or replaced by a folder.
  for (bool folder : {false, true})  // a folder where the save should be is no save either
  for (const char* file : {"LocalData.txt", "UserData.txt"}) {
    SCOPED_TRACE(std::string(file) + (folder ? " as a folder" : ""));
    Boot b;
    if (folder) {
      // The inner folder creates the outer one, named like the save, and leaves it non-empty.
      std::filesystem::create_directories(b.dir / file + "/inside");
    } else {
      // The last line stands where the signature belongs and does not match the payload. The
      // watermark marks the file as signed before; without it the file would be migrated instead
      // of checked.
      ASSERT_TRUE(platform::Files::Current().Write(b.dir / file, "{\"Gold\":5}\n" + std::string(64, '0')));
      platform::Settings::Instance().SetInt(SecureSave::WatermarkKey(b.dir / file), 1);
    }
    b.Load();
    b.StepUntil([&] { return !b.Notifications().empty(); });
    EXPECT_EQ(b.Notifications(), std::vector<std::string>{"DataIntegrityError"});
    // Shows that the start has really stopped and is not just slow.
    b.tw.StepSeconds(3);
    EXPECT_FALSE(b.StartShown());
    EXPECT_FALSE(b.LoadingShown());

    b.CloseNotifications();
    b.TapNewGame();  // "New Game" never waits for what cannot come
    b.StepUntil([&] { return b.StartShown(); }, 10);
    EXPECT_TRUE(b.StartShown());
    EXPECT_TRUE(b.Notifications().empty());
    // The damaged entry is set aside under a new name, and this holds for the folder too.
    EXPECT_TRUE(b.Has(std::string(file) + ".invalid"));
  }
}

TEST(StartUp, ForcedUpdateShowsTheUpdatePopupOrJustStops) {
  for (bool withPopup : {true, false}) {
    SCOPED_TRACE(withPopup);
    Boot b(nlohmann::json{{"min_supported_version", "999.0.0"}});
    b.Load();
    if (!withPopup) {
      // Done right after loading, before the remote configuration has answered, so the popup is
      // already gone when the update is demanded.
      engine::Destroy(b.scene()->forceUpdatePopup.get());
      b.tw.Step();
    }
    // The end of loading marks the verdict; the two further seconds would reveal a start that
    // carried on regardless.
    b.StepUntil([&] { return !b.LoadingShown(); });
    b.tw.StepSeconds(2);
    EXPECT_FALSE(b.StartShown());
    EXPECT_FALSE(b.LoadingShown());
    if (withPopup) EXPECT_TRUE(b.scene()->forceUpdatePopup->activeSelf());
    // This step comes after the version check, so its absence shows that the user's save was not
    // reached.
    EXPECT_FALSE(b.tw.Logged("User Data Loading..."));
  }
}

TEST(StartUp, SilentRemoteConfigurationDelaysTheStartByFiveSeconds) {
  Boot b;
  b.remote->SetBehaviour({StandInBehaviour::Mode::Never, 0});
  b.Load();
  b.tw.StepSeconds(4.8);
  EXPECT_FALSE(b.tw.Logged("User Data Loading..."));
  b.StepUntil([&] { return b.StartShown(); });
  EXPECT_TRUE(b.StartShown());
  // An unanswered fetch counts as no demand for an update.
  EXPECT_FALSE(DatabaseManager::instance()->forceUpdateRequired);
}

TEST(StartUp, OfflineSignInStillReachesTheStartButton) {
  Boot b;
  // The sign-in answers with an error after 0.2 s. The start logs it and goes on.
  b.auth->SetBehaviour({StandInBehaviour::Mode::Fail, 0.2});
  b.Load();
  b.StepUntil([&] { return b.StartShown(); });
  EXPECT_TRUE(b.StartShown());
  EXPECT_TRUE(b.tw.LoggedContaining("SignInAnonymouslyAsync encountered an error: "));
}

TEST(StartUp, GuestLoginBuildsANewGameAfterTheNewSignIn) {
  Boot b;
  b.Load();
  b.StepUntil([&] { return b.StartShown(); });
  auto* db = DatabaseManager::instance();
  db->userData.Gold = 500;
  // Saved as well as set, so the old game exists both in memory and on disk before the guest
  // login.
  ASSERT_TRUE(db->SaveUserData());
  // Calls the login directly, without the question that TapNewGame answers.
  b.scene()->TryGuestLogin();
  EXPECT_FALSE(b.scene()->guestLogin->activeSelf());
  EXPECT_TRUE(b.LoadingShown());
  EXPECT_EQ(db->userData.Gold, 500);  // not before the sign-in answered
  // This line reports that the guest user has been created; the gold is reset by then.
  b.StepUntil([&] { return b.tw.Logged("게스트 유저 생성 완료"); });
  EXPECT_EQ(db->userData.Gold, 0);
  EXPECT_TRUE(b.StartShown());
  EXPECT_FALSE(b.LoadingShown());
}

TEST(StartUp, TheUpdateButtonHandsOnlyStoreAndWebAddressesToTheSystem) {
  struct Case {
    const char* url;
    bool handedOver;
    bool systemRefuses;
    const char* warning;
  };
  // Covers the four outcomes: opened, handed over but refused by the system, refused by the scene
  // with a warning, and an empty address, which is neither handed over nor warned about.
  const Case cases[] = {
      {"market://details?id=quillmoor", true, false, nullptr},
      {"https://example.com/app", true, true, "Cannot open the store: no handler"},
      {"file:///etc/passwd", false, false, "Store address refused: file:///etc/passwd"},
      {"", false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Boot b(nlohmann::json{{"min_supported_version", "999.0.0"}, {"store_url_android", c.url}});
    std::vector<std::string> handed;
    // Records the address in place of opening it. Returning false with a text in `error` is how
    // the system refuses, and that text ends up in the warning.
    platform::SetUrlOpener([&](const std::string& url, std::string* error) {
      handed.push_back(url);
      if (c.systemRefuses) *error = "no handler";
      return !c.systemRefuses;
    });
    b.Load();
    b.StepUntil([&] { return b.scene()->forceUpdatePopup->activeSelf(); });
    b.scene()->ClickUpdate();
    // The opener holds references to `handed` and `c`, which end with this round, so it must be
    // removed here.
    platform::SetUrlOpener(nullptr);
    EXPECT_EQ(handed, c.handedOver ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    if (c.warning) EXPECT_TRUE(b.tw.Logged(c.warning));
  }
}

// The function is static and needs no scene. The last case shows that a permitted scheme is not
// enough: an address with nothing after it is refused.
TEST(StartUp, OnlyStoreAndWebAddressesOpen) {
  EXPECT_TRUE(StartScene::IsOpenableStoreUrl("https://example.com/app"));
  EXPECT_TRUE(StartScene::IsOpenableStoreUrl("market://details?id=x"));
  EXPECT_FALSE(StartScene::IsOpenableStoreUrl("file:///etc/passwd"));
  EXPECT_FALSE(StartScene::IsOpenableStoreUrl("javascript:alert(1)"));
  EXPECT_FALSE(StartScene::IsOpenableStoreUrl("https://"));
}

}  // namespace

namespace {

// Same layout as a good save, a payload line and then the signature, but with zeros for the
// signature. Kept as one constant so tests can compare files byte for byte.
const std::string kDamaged = "{\"Gold\":5}\n" + std::string(64, '0');

// Writes a file the device has signed before, so it is checked, not migrated.
void PutSigned(Boot& b, const std::string& name, const std::string& text) {
  // The watermark key is made from the full path, so it belongs to this Boot's folder and this
  // file.
  ASSERT_TRUE(platform::Files::Current().Write(b.dir / name, text));
  platform::Settings::Instance().SetInt(SecureSave::WatermarkKey(b.dir / name), 1);
}

TEST(StartUp, ADamagedSaveStopsUntilTheSignInAndNewGameIsTheWayOn) {
  Boot b;
  PutSigned(b, "LocalData.txt", kDamaged);
  b.Load();
  b.StepUntil([&] { return !b.Notifications().empty(); });
  EXPECT_FALSE(b.ProcessShown());
  EXPECT_TRUE(b.NewGameShown());
  // The damaged bytes must be found in both places: the original is left where it was, and a copy
  // is set aside.
  b.tw.StepSeconds(3);  // nothing writes over the damaged save meanwhile
  EXPECT_EQ(b.File("LocalData.txt"), kDamaged);
  EXPECT_EQ(b.File("LocalData.txt.invalid"), kDamaged);
}

TEST(StartUp, NewGameAfterADamagedDeviceSaveMakesANewOneAndKeepsTheMainSave) {
  Boot b;
  b.Load();
  b.StepUntil([&] { return b.StartShown(); });
  // The first run leaves an intact main save with 500 gold, whose exact bytes are kept for
  // comparison.
  DatabaseManager::instance()->userData.Gold = 500;
  ASSERT_TRUE(DatabaseManager::instance()->SaveUserData());
  const std::string mainSave = b.File("UserData.txt");
  b.tw.LoadScene("CharacterSlot");  // a fresh start of the game on this folder
  // The data manager survives scene changes, so it has to be destroyed by hand; otherwise the next
  // load would meet the old one with its data still in memory.
  engine::Destroy(DatabaseManager::instance()->gameObject());
  b.tw.Step();

  PutSigned(b, "LocalData.txt", kDamaged);
  // The backup is damaged too, so neither copy of the device save can be used.
  PutSigned(b, "LocalData.txt.bak", kDamaged);
  b.Load();
  b.StepUntil([&] { return !b.Notifications().empty(); });
  b.CloseNotifications();
  b.TapNewGame();
  b.StepUntil([&] { return b.StartShown(); });
  ASSERT_TRUE(b.StartShown());
  EXPECT_TRUE(b.Notifications().empty());
  auto* db = DatabaseManager::instance();
  EXPECT_EQ(db->userData.Gold, 500);  // the intact main save is kept
  // Byte for byte the same, so the main save was not even rewritten with equal content.
  EXPECT_EQ(b.File("UserData.txt"), mainSave);
  EXPECT_EQ(b.File("LocalData.txt.invalid"), kDamaged);
  EXPECT_EQ(b.File("LocalData.txt.bak.invalid"), kDamaged);
  // Read back from disk with its signature checked, which proves that the new device save is
  // complete and signed.
  auto saved = b.Saved<LocalData>("LocalData.txt");
  ASSERT_TRUE(saved);
  const LocalData& local = *saved;
  EXPECT_EQ(local.quickslotData.size(), static_cast<size_t>(db->GetConstant(ConstantName::QuickslotMaxCount)));
  EXPECT_EQ(local.UserId, db->localData.UserId);
  EXPECT_FALSE(local.UserId.empty());  // signed in on the way
}

TEST(StartUp, NewGameAfterADamagedMainSaveBuildsTheNewGame) {
  Boot b;
  PutSigned(b, "UserData.txt", kDamaged);
  PutSigned(b, "UserData.txt.bak", kDamaged);
  b.Load();
  b.StepUntil([&] { return !b.Notifications().empty(); });
  EXPECT_FALSE(b.ProcessShown());  // no longer "User Data Loading..."
  // The consent step follows the user data, so its absence shows that the start stopped at the
  // damaged main save.
  EXPECT_FALSE(b.tw.Logged("Checking ads consent..."));
  b.CloseNotifications();
  b.TapNewGame();
  b.StepUntil([&] { return b.StartShown(); });
  ASSERT_TRUE(b.StartShown());
  EXPECT_FALSE(b.LoadingShown());
  EXPECT_TRUE(b.Notifications().empty());
  EXPECT_EQ(b.File("UserData.txt.invalid"), kDamaged);
  EXPECT_EQ(b.File("UserData.txt.bak.invalid"), kDamaged);
  auto saved = b.Saved<UserData>("UserData.txt");
  ASSERT_TRUE(saved);
  const UserData& user = *saved;
  // A new game starts without gold but with its maps and inventory already filled in.
  EXPECT_EQ(user.Gold, 0);
  EXPECT_FALSE(user.mapData.empty());
  EXPECT_FALSE(user.inventoryData.empty());
  EXPECT_FALSE(b.Has("UserData.txt.bak"));  // nothing damaged became the backup
}

TEST(StartUp, NewGameLeavesNothingOfTheOldGamesDeviceState) {
  Boot b;
  b.Load();
  b.StepUntil([&] { return b.StartShown(); });
  auto* db = DatabaseManager::instance();
  db->localData.CloudId = "cloud-account";
  // A slot in use, so the reset has something to clear; an empty slot has Type -1, as checked
  // below.
  db->localData.quickslotData[0] = QuickslotData{0, 3, true};
  db->localData.buffData = {BuffData{4, 30}};
  ASSERT_TRUE(db->SaveLocalData());
  // These settings belong to the old game and must go. The music volume set below belongs to the
  // player and must stay.
  const std::vector<std::string> keys = {"Health", "Mana", "CurrentMap", "CurrentShape", "SelectShape",
                                         "CurrentFriend", "SelectFriend"};
  auto& store = platform::Settings::Instance();
  for (const auto& key : keys) store.SetString(key, "7");
  store.SetString("BgmVolume", "0.5");
  ASSERT_TRUE(store.Save());

  b.TapNewGame();
  // Waits for the log line, since the start button had already appeared before the tap.
  b.StepUntil([&] { return b.tw.Logged("게스트 유저 생성 완료"); });
  auto saved = b.Saved<LocalData>("LocalData.txt");
  ASSERT_TRUE(saved);
  const LocalData& local = *saved;
  // Compared as JSON, so the disk and the memory must agree in every field that is saved.
  EXPECT_EQ(ToJson(local), ToJson(db->localData));
  // The cloud account outlives the new game, while the quickslots and buffs do not.
  EXPECT_EQ(local.CloudId, "cloud-account");
  EXPECT_FALSE(local.UserId.empty());
  EXPECT_EQ(local.quickslotData.size(), static_cast<size_t>(db->GetConstant(ConstantName::QuickslotMaxCount)));
  for (const auto& slot : local.quickslotData) EXPECT_EQ(slot.Type, -1);
  EXPECT_TRUE(local.buffData.empty());
  platform::Settings::Open(b.dir.str());  // what reached the disk
  for (const auto& key : keys) EXPECT_FALSE(store.HasKey(key)) << key;
  EXPECT_EQ(store.GetString("BgmVolume"), "0.5");
  EXPECT_EQ(db->currentMap(), 1);  // the town again
}

TEST(StartUp, ContentThatCannotBeUsedStopsTheStartBeforeAnySave) {
  struct Case {
    const char* name;
    const char* message;
  };
  for (const Case& c : {Case{"a table that does not load", "ContentLoadError"},
                        Case{"no signing key", "SaveKeyMissing"}}) {
    SCOPED_TRACE(c.name);
    Boot b;
    // A correctly signed save, so that nothing but the content can stop the start. It must be
    // signed now, while the key is still there.
    PutSigned(b, "UserData.txt", "{\"Gold\":1}\n" + SecureSave::Sign("{\"Gold\":1}"));
    platform::TempFolder broken;
    const std::string assets = platform::AssetsFolder::Current();
    if (std::string(c.message) == "ContentLoadError") {
      // Real copies, not links, so overwriting one below cannot reach the shipped table.
      for (const auto& entry : std::filesystem::directory_iterator(assets + "/tables"))
        std::filesystem::copy_file(entry.path(), broken / entry.path().filename().string());
      // Well-formed JSON, but the number is beyond the range of a double, which ends near 1.8e308.
      // The other tables stay good, so the log must name this one.
      ASSERT_TRUE(platform::Files::Current().Write(broken / "Characters.json", "1e408"));
      DatabaseManager::tablesFolder = broken.str();
    } else {
      // The shipped content as it is, but for the key.
      for (const auto& entry : std::filesystem::directory_iterator(assets))
        if (entry.path().filename() != "config")
          std::filesystem::create_directory_symlink(entry.path(), broken / entry.path().filename().string());
      // A real folder with its entries linked one by one, because a link to the whole folder would
      // bring the key along.
      std::filesystem::create_directories(broken / "config");
      for (const auto& entry : std::filesystem::directory_iterator(assets + "/config"))
        if (entry.path().filename() != "save_signing.json")
          std::filesystem::create_symlink(entry.path(), broken / ("config/" + entry.path().filename().string()));
      platform::AssetsFolder::SetCurrent(broken.str());
      // Changing the folder does not drop a key that has been read, so it is reloaded here and
      // again after the restore.
      SecureSave::ReloadKey();
    }
    b.Load();
    b.StepUntil([&] { return !b.Notifications().empty(); });
    // Restored as soon as the message is up: the Sign call near the end needs the real key, and so
    // does the next case.
    platform::AssetsFolder::SetCurrent(assets);
    SecureSave::ReloadKey();
    EXPECT_EQ(b.Notifications(), std::vector<std::string>{c.message});
    // Longer than the five seconds the remote configuration may take, so a start that was merely
    // waiting would show itself.
    b.tw.StepSeconds(6);
    EXPECT_FALSE(b.StartShown());
    EXPECT_FALSE(b.LoadingShown());
    EXPECT_FALSE(b.ProcessShown());
    b.TapNewGame();  // nothing is written on a "New Game" either: the message comes again
    b.tw.StepSeconds(2);
    // The first message was not closed, so the repeated one makes two. In the key case it comes
    // although the key is back by now.
    EXPECT_EQ(b.Notifications().size(), 2u);
    EXPECT_FALSE(b.Has("LocalData.txt"));
    EXPECT_FALSE(b.Has("UserData.txt.invalid"));
    EXPECT_EQ(b.File("UserData.txt"), "{\"Gold\":1}\n" + SecureSave::Sign("{\"Gold\":1}"));
    // One side is made a std::string so that the texts are compared, not the pointers.
    EXPECT_TRUE(b.tw.LoggedContaining(c.message == std::string("SaveKeyMissing") ? "Saves cannot be checked"
                                                                                   : "Master table: Characters"));
  }
}

TEST(StartUp, ConsentGetsAtMostTenSecondsWhenThereIsAnAdvertisingManager) {
  struct Case {
    double completeAfter;  // < 0: never
    double shownBy;
  };
  for (const Case& c : {Case{-1, 10.0}, Case{2, 2.0}}) {
    SCOPED_TRACE(c.completeAfter);
    Boot b;
    b.Load();
    // Added after the load but before the consent step, which comes last; the start waits for
    // consent when it finds this manager.
    auto* ads = b.tw.world().CreateGameObject("AdManager")->AddComponent<AdManager>();
    b.StepUntil([&] { return b.tw.Logged("Checking ads consent..."); });
    // The limit is measured from the consent step, not from the start of the boot.
    const double asked = b.tw.world().time();
    // With consent after 2 s, the flag is set then and the loop ends as the button appears.
    // Without consent, the loop runs to 9.9 s with no button, and the wait below has one second to
    // catch it at about 10 s.
    while (b.tw.world().time() - asked < 9.9 && !b.StartShown()) {
      if (c.completeAfter >= 0 && b.tw.world().time() - asked >= c.completeAfter) ads->consentFlowComplete = true;
      b.tw.Step();
    }
    b.StepUntil([&] { return b.StartShown(); }, 1);
    EXPECT_TRUE(b.StartShown());
    EXPECT_NEAR(b.tw.world().time() - asked, c.shownBy, 0.1);
  }
}

TEST(StartUp, StandInFilesOfTheWrongShapeNeverStopTheStart) {
  struct Case {
    const char* name;
    const char* file;
    const char* text;
    bool forcedUpdate;
  };
  // The one case that expects a forced update has an unusable interval beside a good version
  // demand: the bad field must not cost the rest of the file.
  const Case cases[] = {
      {"state: a text for the time", "remote_config_state.json", R"({"fetchedAt": "yesterday"})", false},
      {"state: null values", "remote_config_state.json", R"({"fetchedAt": null, "fetched": null, "active": null})", false},
      {"state: lists", "remote_config_state.json", R"({"fetchedAt": [], "fetched": [], "active": []})", false},
      {"state: objects", "remote_config_state.json", R"({"fetchedAt": {}, "fetched": {}, "active": {}})", false},
      {"configuration: a number", "remote_config.json", "4", false},
      {"configuration: a list", "remote_config.json", "[]", false},
      {"configuration: an interval in words", "remote_config.json",
       R"({"delay": 0.2, "minimumFetchIntervalSeconds": "soon", "values": {"min_supported_version": "999.0.0"}})", true},
      {"sign-in state of the wrong kinds", "auth_state.json", R"({"anonymousId": 5, "accounts": {"a": 1}})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Boot b(nlohmann::json::object(), {{c.file, c.text}});
    b.Load();
    // Ending in the right state this early shows that the file was dealt with, not that the time
    // limit ran out.
    b.tw.StepSeconds(4);  // well within the 5 s the configuration may take
    if (c.forcedUpdate) {
      EXPECT_TRUE(b.scene()->forceUpdatePopup->activeSelf());
    } else {
      EXPECT_TRUE(b.StartShown());
      // The version applied when the configuration yields no usable demand; the start button
      // follows from it.
      EXPECT_TRUE(b.tw.LoggedContaining("RemoteConfig 적용: minVersion=0.0.0"));
    }
  }
}

TEST(StartUp, AFailedSaveDuringPlayIsToldOnce) {
  Boot b;
  b.Load();
  b.StepUntil([&] { return b.StartShown(); });
  // Put in place after the start, so that the saves made while booting still succeed.
  auto faulty = std::make_shared<platform::FaultyFiles>();
  platform::ScopedFiles use(faulty);
  faulty->FailOp(platform::FaultyFiles::Op::Store, "");  // a full disk, say: no write of bytes lands
  auto* db = DatabaseManager::instance();
  // Each call still reports its own failure. Three failures over two kinds of save must lead to a
  // single notification.
  EXPECT_FALSE(db->SaveUserData());
  EXPECT_FALSE(db->SaveLocalData());
  EXPECT_FALSE(db->SaveUserData());
  b.tw.Step();
  EXPECT_EQ(b.Notifications(), std::vector<std::string>{"SaveWriteFailed"});
}

}  // namespace
