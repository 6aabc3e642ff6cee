#include "world/start_scene.h"

#include <gtest/gtest.h>

#include <fstream>

#include "data/database_manager.h"
#include "engine/ui/text.h"
#include "platform/data_folder.h"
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
#include "ui/ui_templates.h"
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

  explicit Boot(nlohmann::json values = nlohmann::json::object()) : local({{"values", values}}, 0.2) {
    RegisterUiTemplates(tw.world());
    RegisterWorldScenes(tw.world());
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
  void StepUntil(const std::function<bool()>& done, double maxSeconds = 30) {
    double end = tw.world().time() + maxSeconds;
    while (!done() && tw.world().time() < end) tw.Step();
  }
};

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
  std::vector<std::string> seen;
  for (auto& l : b.tw.logs())
    if (std::find(want.begin(), want.end(), l.text) != want.end()) seen.push_back(l.text);
  EXPECT_EQ(seen, want);
  EXPECT_TRUE(platform::Files::Current().Exists(b.dir / "UserData.txt"));
  EXPECT_FALSE(DatabaseManager::instance()->localData.UserId.empty());

  b.scene()->ClickStart();
  EXPECT_TRUE(b.LoadingShown());
  b.tw.StepSeconds(0.9);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, kStartSceneName);
  b.tw.StepSeconds(0.2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Main");
  EXPECT_NE(DatabaseManager::instance(), nullptr);  // the data manager came along
  for (const char* holder : {"PanelHolder", "PopupHolder", "ToastHolder", "DialogHolder"})
    EXPECT_NE(engine::GameObject::Find(holder), nullptr) << holder;
}

TEST(StartUp, DamagedSavesStopWithTheIntegrityNotification) {
  for (const char* file : {"LocalData.txt", "UserData.txt"}) {
    SCOPED_TRACE(file);
    Boot b;
    ASSERT_TRUE(platform::Files::Current().Write(b.dir / file, "{\"Gold\":5}\n" + std::string(64, '0')));
    platform::Settings::Instance().SetInt(SecureSave::WatermarkKey(b.dir / file), 1);
    b.Load();
    b.StepUntil([&] { return !b.Notifications().empty(); });
    EXPECT_EQ(b.Notifications(), std::vector<std::string>{"DataIntegrityError"});
    b.tw.StepSeconds(3);
    EXPECT_FALSE(b.StartShown());
    EXPECT_FALSE(b.LoadingShown());
  }
}

TEST(StartUp, ForcedUpdateShowsTheUpdatePopupOrJustStops) {
  for (bool withPopup : {true, false}) {
    SCOPED_TRACE(withPopup);
    Boot b(nlohmann::json{{"min_supported_version", "999.0.0"}});
    b.Load();
    if (!withPopup) {
      engine::Destroy(b.scene()->forceUpdatePopup.get());
      b.tw.Step();
    }
    b.StepUntil([&] { return !b.LoadingShown(); });
    b.tw.StepSeconds(2);
    EXPECT_FALSE(b.StartShown());
    EXPECT_FALSE(b.LoadingShown());
    if (withPopup) EXPECT_TRUE(b.scene()->forceUpdatePopup->activeSelf());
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
  EXPECT_FALSE(DatabaseManager::instance()->forceUpdateRequired);
}

TEST(StartUp, OfflineSignInStillReachesTheStartButton) {
  Boot b;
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
  ASSERT_TRUE(db->SaveUserData());
  b.scene()->TryGuestLogin();
  EXPECT_FALSE(b.scene()->guestLogin->activeSelf());
  EXPECT_TRUE(b.LoadingShown());
  EXPECT_EQ(db->userData.Gold, 500);  // not before the sign-in answered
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
    platform::SetUrlOpener([&](const std::string& url, std::string* error) {
      handed.push_back(url);
      if (c.systemRefuses) *error = "no handler";
      return !c.systemRefuses;
    });
    b.Load();
    b.StepUntil([&] { return b.scene()->forceUpdatePopup->activeSelf(); });
    b.scene()->ClickUpdate();
    platform::SetUrlOpener(nullptr);
    EXPECT_EQ(handed, c.handedOver ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    if (c.warning) EXPECT_TRUE(b.tw.Logged(c.warning));
  }
}

TEST(StartUp, OnlyStoreAndWebAddressesOpen) {
  EXPECT_TRUE(StartScene::IsOpenableStoreUrl("https://example.com/app"));
  EXPECT_TRUE(StartScene::IsOpenableStoreUrl("market://details?id=x"));
  EXPECT_FALSE(StartScene::IsOpenableStoreUrl("file:///etc/passwd"));
  EXPECT_FALSE(StartScene::IsOpenableStoreUrl("javascript:alert(1)"));
  EXPECT_FALSE(StartScene::IsOpenableStoreUrl("https://"));
}

}  // namespace

namespace {

TEST(StartUp, ADamagedDeviceSaveIsNeverOverwritten) {
  Boot b;
  const std::string damaged = "{\"UserId\":\"me\"}\n" + std::string(64, '0');
  ASSERT_TRUE(platform::Files::Current().Write(b.dir / "LocalData.txt", damaged));
  platform::Settings::Instance().SetInt(SecureSave::WatermarkKey(b.dir / "LocalData.txt"), 1);
  b.Load();
  b.StepUntil([&] { return !b.Notifications().empty(); });
  b.scene()->TryGuestLogin();  // the guest button is still on screen
  b.tw.StepSeconds(3);
  EXPECT_EQ(platform::Files::Current().ReadAllText(b.dir / "LocalData.txt").value_or(""), damaged);
}

}  // namespace
