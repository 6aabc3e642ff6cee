#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/services/auth.h"
#include "platform/services/remote_config.h"
#include "support/harness.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("qm_services_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    LocalAuthService::SetWorkRunner([](std::function<void()> fn) { fn(); });
  }
  void TearDown() override {
    LocalAuthService::SetWorkRunner(nullptr);
    std::filesystem::remove_all(dir);
  }
  template <class T>
  const T& Await(engine::Pending<T>& p, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !p.done(); ++i) tw.Step();
    EXPECT_TRUE(p.done());
    return p.value();
  }
  void WriteConfig(const nlohmann::json& j) { std::ofstream(dir / "remote_config.json") << j.dump(); }

  std::filesystem::path dir;
  TestWorld tw;
};

TEST_F(ServicesTest, AnonymousIdPersistsAcrossRuns) {
  std::string first;
  {
    LocalAuthService auth(dir.string());
    auto p = auth.SignInAnonymously();
    auto r = Await(p);
    ASSERT_TRUE(r.ok());
    first = r.user.userId;
    EXPECT_EQ(first.size(), 28u);
  }
  LocalAuthService again(dir.string());
  auto p = again.SignInAnonymously();
  EXPECT_EQ(Await(p).user.userId, first);
}

TEST_F(ServicesTest, AnswersArriveAfterTheDelayOnTheMainThread) {
  LocalAuthService auth(dir.string());
  auth.SetBehaviour({StandInBehaviour::Mode::Ok, 1.0});
  auto p = auth.SignInAnonymously();
  tw.StepSeconds(0.9);
  EXPECT_FALSE(p.done());
  tw.StepSeconds(0.2);
  EXPECT_TRUE(p.done());
}

TEST_F(ServicesTest, EmailAccountsStoreOnlyASaltedSlowHash) {
  LocalAuthService auth(dir.string());
  auto c = auth.CreateUserWithEmailAndPassword("Hero@Example.com", "s3cret-pass");
  auto created = Await(c);
  ASSERT_TRUE(created.ok()) << created.error;

  std::ifstream in(dir / "auth_state.json");
  std::string stored((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(stored.find("s3cret-pass"), std::string::npos);
  auto j = nlohmann::json::parse(stored);
  auto& acc = j["accounts"][0];
  EXPECT_GE(acc["iterations"].get<int>(), 600000);
  EXPECT_EQ(LocalAuthService::HashPassword("s3cret-pass", acc["salt"], acc["iterations"]), acc["hash"]);
  EXPECT_NE(LocalAuthService::HashPassword("s3cret-pasS", acc["salt"], acc["iterations"]), acc["hash"]);

  auto good = auth.SignInWithEmailAndPassword("hero@example.com", "s3cret-pass");
  EXPECT_EQ(Await(good).user.userId, created.user.userId);
  auto bad = auth.SignInWithEmailAndPassword("hero@example.com", "wrong-pass");
  auto r = Await(bad);
  EXPECT_EQ(r.status, AuthResult::Status::Faulted);
  EXPECT_EQ(r.error, "The password is invalid or the user does not have a password.");
}

TEST_F(ServicesTest, AccountRulesGiveReadableFaults) {
  LocalAuthService auth(dir.string());
  struct Case {
    std::string email, password, error;
  };
  auto first = auth.CreateUserWithEmailAndPassword("taken@example.com", "123456");
  ASSERT_TRUE(Await(first).ok());
  for (const Case& c : std::vector<Case>{
           {"not-an-email", "123456", "The email address is badly formatted."},
           {"a@b", "123456", "The email address is badly formatted."},
           {"ok@example.com", "12345", "The password must be 6 characters long or more."},
           {"TAKEN@example.com", "123456", "The email address is already in use by another account."},
       }) {
    SCOPED_TRACE(c.email);
    auto p = auth.CreateUserWithEmailAndPassword(c.email, c.password);
    auto r = Await(p);
    EXPECT_EQ(r.status, AuthResult::Status::Faulted);
    EXPECT_EQ(r.error, c.error);
  }
}

TEST_F(ServicesTest, BehaviourModes) {
  LocalAuthService auth(dir.string());
  auth.SetBehaviour({StandInBehaviour::Mode::Cancel, 0.1});
  auto c = auth.SignInAnonymously();
  EXPECT_EQ(Await(c).status, AuthResult::Status::Cancelled);
  auth.SetBehaviour({StandInBehaviour::Mode::Fail, 0.1});
  auto f = auth.SignInAnonymously();
  EXPECT_EQ(Await(f).status, AuthResult::Status::Faulted);
  auth.SetBehaviour({StandInBehaviour::Mode::Never, 0.1});
  auto n = auth.SignInAnonymously();
  tw.StepSeconds(30);
  EXPECT_FALSE(n.done());

  std::ofstream(dir / "auth.json") << R"({"mode": "cancel", "delay": 0.5})";
  LocalAuthService fromFile(dir.string());
  EXPECT_EQ(fromFile.behaviour().mode, StandInBehaviour::Mode::Cancel);
  EXPECT_DOUBLE_EQ(fromFile.behaviour().delaySeconds, 0.5);
}

TEST_F(ServicesTest, RemoteConfigHonoursTheCacheAndKeepsActivatedValues) {
  double wall = 1'000'000;
  WriteConfig({{"delay", 0.0}, {"values", {{"min_supported_version", "2.0.0"}, {"mailbox_enabled", true}}}});
  {
    LocalRemoteConfigService rc(dir.string());
    rc.SetWallClock([&] { return wall; });
    auto d = rc.SetDefaultsAsync({{"min_supported_version", "0.0.0"}, {"mailbox_enabled", "false"}});
    Await(d);
    EXPECT_EQ(rc.GetString("min_supported_version"), "0.0.0");
    auto f = rc.FetchAsync(3600);
    EXPECT_TRUE(Await(f));
    EXPECT_EQ(rc.GetString("min_supported_version"), "0.0.0");  // fetched, not yet active
    auto a = rc.ActivateAsync();
    EXPECT_TRUE(Await(a));
    EXPECT_EQ(rc.GetString("min_supported_version"), "2.0.0");
    EXPECT_TRUE(rc.GetBool("mailbox_enabled"));

    WriteConfig({{"delay", 0.0}, {"values", {{"min_supported_version", "3.0.0"}}}});
    wall += 1800;  // inside the hour: the cached values stand
    auto f2 = rc.FetchAsync(3600);
    Await(f2);
    auto a2 = rc.ActivateAsync();
    Await(a2);
    EXPECT_EQ(rc.GetString("min_supported_version"), "2.0.0");
    wall += 3600;
    auto f3 = rc.FetchAsync(3600);
    Await(f3);
    auto a3 = rc.ActivateAsync();
    Await(a3);
    EXPECT_EQ(rc.GetString("min_supported_version"), "3.0.0");
  }
  // Offline on the next run: the values activated before stay in force.
  LocalRemoteConfigService offline(dir.string());
  offline.SetBehaviour({StandInBehaviour::Mode::Fail, 0.0});
  auto f = offline.FetchAsync(3600);
  EXPECT_FALSE(Await(f));
  EXPECT_EQ(offline.GetString("min_supported_version"), "3.0.0");
}

}  // namespace
