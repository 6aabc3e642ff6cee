// Sign-in, remote configuration and the game clock as the data manager runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "data/database_manager.h"
#include "data/record_json.h"
#include "platform/data_folder.h"
#include "platform/files.h"
#include "platform/services/auth.h"
#include "platform/services/remote_config.h"
#include "platform/services/services.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"
#include "support/harness.h"
#include "support/local_services.h"
#include "ui/ui_templates.h"
#include "ui/hud/ui_manager.h"
#include "ui/widgets/placement.h"

namespace {

using platform::StandInBehaviour;

const std::string kPack = std::string(QM_TEST_FIXTURES) + "/data/pack";

// A data manager over local service stand-ins, in a scene that can show the
// messages it asks for.
struct Game {
  // Declared first because the references below point into it. Members are destroyed in reverse
  // order, so it also outlives the world whose manager uses its services.
  testing_support::LocalServices local;
  const platform::TempFolder& dir = local.dir;
  std::shared_ptr<platform::LocalAuthService>& auth = local.auth;
  std::shared_ptr<platform::LocalRemoteConfigService>& remote = local.remote;
  testing_support::TestWorld tw;
  DatabaseManager* db = nullptr;

  explicit Game(nlohmann::json remoteConfig = nlohmann::json::object()) : local(std::move(remoteConfig)) {
    DatabaseManager::tablesFolder = kPack;
    // The templates and the two holders have to exist before a message is asked for, since the
    // messages are checked as objects in the scene.
    RegisterUiTemplates(tw.world());
    widgets::CreateHolders(engine::CreateCanvas("Canvas")->transform(), {"PopupHolder", "ToastHolder"});
  }
  // Both are shared by the whole process and would carry over into the next test.
  ~Game() {
    DatabaseManager::tablesFolder.clear();
    DateTime::SetUtcNowSource(nullptr);
  }
  std::vector<std::string> Shown() const { return testing_support::OpenNotifications(); }
  // Only adds the component. Its first run comes with the next step, so tests step once before
  // they use the loaded records.
  DatabaseManager* Create() {
    db = tw.world().CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
    return db;
  }
  // Steps one frame at a time until the condition holds, up to the given number of frames. The
  // condition is asked once more at the end, so it must be free of side effects. A timeout fails
  // the test but returns only from this helper.
  template <class F>
  void Until(F done, int frames = 600) {
    for (int i = 0; i < frames && !done(); ++i) tw.Step();
    ASSERT_TRUE(done());
  }
};

TEST(DataManagerServices, IsVersionLowerComparesDottedNumbers) {
  struct Case {
    const char *current, *min;
    bool lower;
  };
  // Parts compare as numbers, so 3 is below 10 although it sorts after it as text. A missing part
  // ranks below a zero: 1.2 is lower than 1.2.0, but not the other way round. If either side is no
  // version the answer is false, even for x.y against 9.9.
  for (const Case& c : std::vector<Case>{{"1.0.3", "1.0.10", true},
                                         {"1.0.10", "1.0.3", false},
                                         {"1.2", "1.2.0", true},
                                         {"1.2.0", "1.2", false},
                                         {"1.2", "1.2", false},
                                         {"1.2", "abc", false},
                                         {"x.y", "9.9", false},
                                         {"1", "2", false},  // one part is no version
                                         {"0.1.0", "0.0.0", false},
                                         {"2.0.0.1", "2.0.0.2", true},
                                         {"1.-1", "1.0", false}}) {
    EXPECT_EQ(DatabaseManager::IsVersionLower(c.current, c.min), c.lower) << c.current << " vs " << c.min;
  }
}

TEST(DataManagerServices, RemoteConfigurationAppliesFetchedValues) {
  // 99.0.0 lies above the running version, which is what makes the update required.
  Game g(nlohmann::json{{"values", {{"min_supported_version", "99.0.0"}, {"store_url_android", "market://x"},
                      {"mailbox_enabled", true}, {"mailbox_target_uids", "a,b"}}}});
  auto* db = g.Create();
  g.Until([&] { return db->remoteConfigComplete; });
  EXPECT_TRUE(db->forceUpdateRequired);
  EXPECT_EQ(db->storeUrl, "market://x");
  EXPECT_TRUE(db->mailboxEnabled);
  EXPECT_EQ(db->mailboxTargetUids, "a,b");
  EXPECT_TRUE(g.tw.Logged("RemoteConfig 적용: minVersion=99.0.0, forceUpdate=True, mailboxEnabled=True"));
}

TEST(DataManagerServices, OfflineStartUsesTheDefaults) {
  Game g(nlohmann::json{{"values", {{"min_supported_version", "99.0.0"}, {"mailbox_enabled", true}}}});
  // The service holds values that would turn both flags on, so finding them off shows that the
  // defaults were used. The completion flag must still be set, or a start waiting for it would
  // hang.
  g.remote->SetBehaviour({StandInBehaviour::Mode::Fail, 0.1});
  auto* db = g.Create();
  g.Until([&] { return db->remoteConfigComplete; });
  EXPECT_FALSE(db->forceUpdateRequired);
  EXPECT_FALSE(db->mailboxEnabled);
}

TEST(DataManagerServices, GuestSignInKeepsTheIdAndAFailureDoesNotHang) {
  std::string firstId;
  {
    Game g;
    auto* db = g.Create();
    g.tw.Step();
    db->CreateGuestUser();
    g.Until([&] { return db->createUserIdComplete; });
    firstId = db->localData.UserId;
    EXPECT_FALSE(firstId.empty());
    EXPECT_TRUE(g.tw.LoggedContaining("User signed in successfully:"));

    // A later start that cannot reach the service goes on with the stored id.
    g.tw.world().Destroy(db->gameObject());
    // The step lets the destruction finish. A manager created while another is alive removes
    // itself, and the new one would then be lost.
    g.tw.Step();
    g.auth->SetBehaviour({StandInBehaviour::Mode::Cancel, 0.1});
    auto* again = g.Create();
    g.tw.Step();
    // The id is already there before any sign-in, read from the device save that the first manager
    // left.
    EXPECT_EQ(again->localData.UserId, firstId);
    again->CreateGuestUser();
    // The flag is set after a cancelled sign-in as well, so whoever waits for it goes on with the
    // old id.
    g.Until([&] { return again->createUserIdComplete; });
    EXPECT_EQ(again->localData.UserId, firstId);
    EXPECT_TRUE(g.tw.Logged("SignInAnonymouslyAsync was canceled."));
  }
}

TEST(DataManagerServices, WrongPasswordShowsCloudSignInFailAndKeepsCloudId) {
  Game g;
  auto* db = g.Create();
  g.tw.Step();
  // Makes the account that the later sign-ins use and fills the cloud id that the failed one must
  // leave alone.
  db->CreateUserWithEmailAndPassword("hero@example.com", "right-pass");
  g.Until([&] { return !db->localData.CloudId.empty(); });
  std::string cloudId = db->localData.CloudId;
  // The account popups close on the success signals; a failure leaves them up for another try.
  std::vector<std::string> signals;
  // Connected only after the first sign-up, so the list starts empty and holds just what the calls
  // below send.
  auto* popups = g.tw.world().CreateGameObject("AccountPopups");
  db->emailSignInSucceeded.Connect(popups, [&] { signals.push_back("signed in"); });
  db->emailSignUpSucceeded.Connect(popups, [&] { signals.push_back("signed up"); });

  auto* ui = g.tw.world().CreateGameObject("UIManager")->AddComponent<UIManager>();
  ui->loading = g.tw.world().CreateGameObject("Loading");  // shown while the request is out
  db->SignInWithEmailAndPassword("hero@example.com", "wrong-pass");
  g.Until([&] { return !g.Shown().empty(); });
  EXPECT_EQ(g.Shown(), std::vector<std::string>{"CloudSignInFail"});
  EXPECT_EQ(db->localData.CloudId, cloudId);
  // A failure has to hide the loading object too, or it would stay over the popup the player needs
  // for another try.
  EXPECT_FALSE(ui->loading->activeSelf());

  db->CreateUserWithEmailAndPassword("bad-address", "whatever");
  g.Until([&] { return g.Shown().size() == 2; });
  EXPECT_EQ(g.Shown().back(), "CloudSignUpFail");
  EXPECT_TRUE(signals.empty());

  db->SignInWithEmailAndPassword("hero@example.com", "right-pass");
  g.Until([&] { return !signals.empty(); });
  db->CreateUserWithEmailAndPassword("second@example.com", "another-pass");
  g.Until([&] { return signals.size() == 2; });
  EXPECT_EQ(signals, (std::vector<std::string>{"signed in", "signed up"}));
  // Still the two messages from the failures: a success is told by its signal and opens no
  // notification.
  EXPECT_EQ(g.Shown().size(), 2u);
}

TEST(DataManagerServices, WithoutAnAuthenticationServiceAccountsFailVisibly) {
  Game g;
  platform::Services::SetAuth(nullptr);
  auto* db = g.Create();
  g.tw.Step();
  // The shared service and the manager's own pointer are both cleared, so neither can take the
  // request.
  db->auth = nullptr;
  auto* ui = g.tw.world().CreateGameObject("UIManager")->AddComponent<UIManager>();
  ui->loading = g.tw.world().CreateGameObject("Loading");  // shown while the request is out
  db->SignInWithEmailAndPassword("hero@example.com", "right-pass");
  // Checked without a step in between: with no service the failure is handled inside the call
  // itself.
  EXPECT_FALSE(ui->loading->activeSelf());
  // The first failure switched it off, so it is switched on again; otherwise the check after the
  // sign-up would prove nothing.
  ui->loading->SetActive(true);
  db->CreateUserWithEmailAndPassword("hero@example.com", "right-pass");
  EXPECT_FALSE(ui->loading->activeSelf());
  g.tw.Step();
  EXPECT_EQ(g.Shown(), (std::vector<std::string>{"CloudSignInFail", "CloudSignUpFail"}));
  EXPECT_TRUE(db->localData.CloudId.empty());
  EXPECT_TRUE(g.tw.Logged("SignInWithEmailAndPasswordAsync encountered an error: no authentication service"));
}

TEST(DataManagerServices, ClockFallsBackToTheLastSaveWhenTheDeviceGoesBack) {
  Game g;
  std::int64_t now = DateTime::FromUnixSeconds(1'800'000'000).ticks;
  DateTime::SetUtcNowSource([&] { return now; });
  auto* db = g.Create();
  g.tw.Step();
  // Writing the new save also stores the time mark that the clock falls back on below.
  db->LoadUserData();  // a new game, written at once
  g.Until([&] { return db->userDataLoadComplete; });
  EXPECT_FALSE(db->trustedClock.timeAnchored);  // offline in tests
  EXPECT_EQ(db->GameNow().ToUniversalTime().ToUnixSeconds(), 1'800'000'000);

  // The device now says 1,799,913,600, below the mark, so the clock stays at 1,800,000,000. Two
  // days forward it says 1,800,086,400, which is above the mark and is used as it is.
  now -= DateTime::kTicksPerDay;  // the player winds the device back a day
  EXPECT_EQ(db->GameNow().ToUniversalTime().ToUnixSeconds(), 1'800'000'000);
  now += 2 * DateTime::kTicksPerDay;
  EXPECT_EQ(db->GameNow().ToUniversalTime().ToUnixSeconds(), 1'800'000'000 + 86'400);
  EXPECT_TRUE(g.tw.Logged("시간 앵커 실패(오프라인?) — 폴백 사용"));
}

}  // namespace

namespace {

TEST(DataManagerServices, TimeHostsComeFromTheBuildAndSpeakHttps) {
  Game g;
  // Taken before the player's file is written, so the two lists can be compared to show that a
  // file in the data folder changes nothing.
  const std::vector<std::string> shipped = TrustedClock::DefaultTimeAnchorHosts();
  // A host of the player's choosing, https and all, is not asked.
  ASSERT_TRUE(platform::Files::Current().Write(g.dir / "time_anchor.json",
                                               R"({"TimeAnchorHosts": "https://time.example.org"})"));
  auto hosts = TrustedClock::DefaultTimeAnchorHosts();
  EXPECT_EQ(hosts, shipped);
  EXPECT_EQ(std::find(hosts.begin(), hosts.end(), "https://time.example.org"), hosts.end());
  ASSERT_EQ(hosts.size(), 3u);
  for (auto& h : hosts) EXPECT_EQ(h.rfind("https://", 0), 0u) << h;

  // The build's own file decides; a plain http host in it is dropped.
  const std::string assets = platform::AssetsFolder::Current();
  platform::TempFolder otherAssets;
  std::filesystem::create_directories(otherAssets / "config");
  ASSERT_TRUE(platform::Files::Current().Write(otherAssets / "config/time_anchor.json",
                                               R"({"TimeAnchorHosts": "https://a.example, http://b.example"})"));
  platform::AssetsFolder::SetCurrent(otherAssets.str());
  hosts = TrustedClock::DefaultTimeAnchorHosts();
  platform::AssetsFolder::SetCurrent(assets);
  // The entry is split at the comma and each host is judged by itself, so the plain one goes and
  // the https one beside it stays.
  EXPECT_EQ(hosts, std::vector<std::string>{"https://a.example"});
}

}  // namespace
