/*
 * Drives the local sign-in and remote configuration services, which keep their state as JSON files
 * in a folder made for each test. Calls return a pending answer that Await collects by stepping
 * the world, and SetBehaviour chooses its delay and outcome. What survives a restart is tested by
 * building another service on the same folder. Damaged files are written before the service is
 * constructed, so that it meets them from the start.
 */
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
    // Process ids are reused, so a folder left by an earlier run could otherwise bring in old
    // accounts.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Runs the work on the spot, so the number of frames Await needs does not depend on the speed
    // of another thread.
    LocalAuthService::SetWorkRunner([](std::function<void()> fn) { fn(); });
  }
  void TearDown() override {
    // The runner is set on the class and not on one service, so it would otherwise stay in force
    // for later tests.
    LocalAuthService::SetWorkRunner(nullptr);
    std::filesystem::remove_all(dir);
  }
  // Takes the answer by non-const reference, which is why callers keep it in a named variable.
  // Tests that need the result for longer copy it.
  template <class T>
  const T& Await(engine::Pending<T>& p, int maxFrames = 600) {
    // The limit on frames makes an answer that never comes a failed test instead of an endless
    // loop.
    for (int i = 0; i < maxFrames && !p.done(); ++i) tw.Step();
    EXPECT_TRUE(p.done());
    return p.value();
  }
  // The stream is a temporary, so the file is written out and closed by the end of the statement
  // and can be read straight after.
  void WriteConfig(const nlohmann::json& j) { std::ofstream(dir / "remote_config.json") << j.dump(); }

  std::filesystem::path dir;
  TestWorld tw;
};

TEST_F(ServicesTest, AnonymousIdPersistsAcrossRuns) {
  std::string first;
  {
    // This service is gone before the next one is built, so the id can only come back through the
    // folder.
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
  // The delay is one second of game time: 0.9 is too early, and the further 0.2 takes it to 1.1.
  tw.StepSeconds(0.9);
  EXPECT_FALSE(p.done());
  tw.StepSeconds(0.2);
  EXPECT_TRUE(p.done());
}

TEST_F(ServicesTest, EmailAccountsStoreOnlyASaltedSlowHash) {
  LocalAuthService auth(dir.string());
  // The address is given in mixed case here and in lower case at sign-in, so accounts have to be
  // matched without regard to case.
  auto c = auth.CreateUserWithEmailAndPassword("Hero@Example.com", "s3cret-pass");
  auto created = Await(c);
  ASSERT_TRUE(created.ok()) << created.error;

  std::ifstream in(dir / "auth_state.json");
  std::string stored((std::istreambuf_iterator<char>(in)), {});
  // The raw text is searched before it is parsed, so the password would be noticed in whatever
  // field it stood.
  EXPECT_EQ(stored.find("s3cret-pass"), std::string::npos);
  auto j = nlohmann::json::parse(stored);
  auto& acc = j["accounts"][0];
  EXPECT_GE(acc["iterations"].get<int>(), 600000);
  // Hashing again with the stored salt and count has to give the stored hash. Below, changing the
  // case of a single letter has to give another.
  EXPECT_EQ(LocalAuthService::HashPassword("s3cret-pass", acc["salt"], acc["iterations"]), acc["hash"]);
  EXPECT_NE(LocalAuthService::HashPassword("s3cret-pasS", acc["salt"], acc["iterations"]), acc["hash"]);

  auto good = auth.SignInWithEmailAndPassword("hero@example.com", "s3cret-pass");
  EXPECT_EQ(Await(good).user.userId, created.user.userId);
  auto bad = auth.SignInWithEmailAndPassword("hero@example.com", "wrong-pass");
  auto r = Await(bad);
  // A wrong password is an ordinary result with a status and a message.
  EXPECT_EQ(r.status, AuthResult::Status::Faulted);
  EXPECT_EQ(r.error, "The password is invalid or the user does not have a password.");
}

TEST_F(ServicesTest, AccountRulesGiveReadableFaults) {
  LocalAuthService auth(dir.string());
  struct Case {
    std::string email, password, error;
  };
  // The last case needs an address that is already in use. Its six-character password also shows
  // that the minimum length itself is accepted.
  auto first = auth.CreateUserWithEmailAndPassword("taken@example.com", "123456");
  ASSERT_TRUE(Await(first).ok());
  // The password "12345" is one character short of the limit, and "a@b" has an @ but no dot in its
  // domain. The cases in upper and lower case are the same address.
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
  // The delay of 0.1 seconds has long passed, so the request is held open by the mode and not by
  // the wait.
  tw.StepSeconds(30);
  EXPECT_FALSE(n.done());

  // The settings file is written before the service is built and SetBehaviour is not called, so
  // mode and delay must come from the file.
  std::ofstream(dir / "auth.json") << R"({"mode": "cancel", "delay": 0.5})";
  LocalAuthService fromFile(dir.string());
  EXPECT_EQ(fromFile.behaviour().mode, StandInBehaviour::Mode::Cancel);
  EXPECT_DOUBLE_EQ(fromFile.behaviour().delaySeconds, 0.5);
}

TEST_F(ServicesTest, AStateFileOfTheWrongShapeNeverEndsTheProcess) {
  // A real account to keep beside the damaged ones.
  nlohmann::json good;
  {
    LocalAuthService auth(dir.string());
    auto c = auth.CreateUserWithEmailAndPassword("good@example.com", "123456");
    ASSERT_TRUE(Await(c).ok());
    std::ifstream in(dir / "auth_state.json");
    good = nlohmann::json::parse(in)["accounts"][0];
  }
  auto bad = [&](const char* key, nlohmann::json value) {
    nlohmann::json a = good;
    a["email"] = std::string(key) + "@example.com";
    a[key] = std::move(value);
    return a;
  };
  struct Case {
    const char* name;
    nlohmann::json state;
  };
  // Where there is a list, the damaged account stands before the good one, so giving up at the
  // first bad entry would lose the second. An iteration count of 2,000,000,000 has to be refused
  // without doing the work, and a count of 0 is no better.
  const std::vector<Case> cases = {
      {"salt not hex", {{"accounts", {bad("salt", "zz"), good}}}},
      {"odd salt", {{"accounts", {bad("salt", "abc"), good}}}},
      {"iterations as text", {{"accounts", {bad("iterations", "many"), good}}}},
      {"iterations for hours", {{"accounts", {bad("iterations", 2'000'000'000), good}}}},
      {"no iterations at all", {{"accounts", {bad("iterations", 0), good}}}},
      {"uid a number", {{"accounts", {bad("uid", 5), good}}}},
      {"hash missing", {{"accounts", {bad("hash", nullptr), good}}}},
      {"an account that is a list", {{"accounts", {nlohmann::json::array({1}), good}}}},
      {"accounts not a list", {{"accounts", "none"}, {"anonymousId", 7}}},
      {"not an object", nlohmann::json::array({1, 2})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir / "auth_state.json") << c.state.dump();
    LocalAuthService auth(dir.string());
    auto anonymous = auth.SignInAnonymously();
    EXPECT_FALSE(Await(anonymous).user.userId.empty());  // a text id, made anew when the stored one is not
    // Tries the damaged account's own address where it has one, or else an address that no account
    // uses. The shape is tested from the outside in, because && stops before a value of the wrong
    // type is indexed.
    const std::string key = c.state.is_object() && c.state["accounts"].is_array() && c.state["accounts"][0].is_object()
                                ? c.state["accounts"][0]["email"].get<std::string>()
                                : "nobody@example.com";
    // The password is the one the copied account was made with, so a refusal comes from the
    // damaged field and not from a wrong password.
    auto refused = auth.SignInWithEmailAndPassword(key, "123456");
    auto r = Await(refused);
    EXPECT_EQ(r.status, AuthResult::Status::Faulted);
    auto kept = auth.SignInWithEmailAndPassword("good@example.com", "123456");
    // The good account has to survive wherever the accounts are a list. In the last two cases
    // there is no list that could hold it.
    EXPECT_EQ(Await(kept).ok(), c.state.is_object() && c.state["accounts"].is_array());
  }
}

TEST_F(ServicesTest, ConfigurationFilesOfTheWrongShapeFallBackToTheDefaults) {
  struct Case {
    const char* name;
    std::string config, state;
    const char* version;  // after a fetch and an activation
  };
  // Damage to the state file must not hide good values in the configuration, so those cases end at
  // 2.0.0. An unusable interval likewise costs only itself. Where the configuration yields no
  // values, the default 0.0.0 remains. An empty state text means that no state file is written.
  const std::vector<Case> cases = {
      {"state: fetchedAt a text", R"({"values": {"min_supported_version": "2.0.0"}})", R"({"fetchedAt": "yesterday"})", "2.0.0"},
      {"state: fetchedAt null", R"({"values": {"min_supported_version": "2.0.0"}})", R"({"fetchedAt": null, "fetched": 4})", "2.0.0"},
      {"state: a list", R"({"values": {"min_supported_version": "2.0.0"}})", "[]", "2.0.0"},
      {"state: active a text", R"({"values": {"min_supported_version": "2.0.0"}})", R"({"active": "x", "fetched": {}})", "2.0.0"},
      {"config: a number", "4", "", "0.0.0"},
      {"config: a list", "[]", "", "0.0.0"},
      {"config: interval a text", R"({"minimumFetchIntervalSeconds": "soon", "values": {"min_supported_version": "2.0.0"}})", "", "2.0.0"},
      {"config: values a list", R"({"values": [1]})", "", "0.0.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // State left by the case before could pass for a recent fetch and hide the configuration under
    // test.
    std::filesystem::remove(dir / "remote_config_state.json");
    std::ofstream(dir / "remote_config.json") << c.config;
    if (!c.state.empty()) std::ofstream(dir / "remote_config_state.json") << c.state;
    LocalRemoteConfigService rc(dir.string());
    rc.SetBehaviour({StandInBehaviour::Mode::Ok, 0.0});
    auto d = rc.SetDefaultsAsync({{"min_supported_version", "0.0.0"}});
    Await(d);
    auto f = rc.FetchAsync(3600);
    // The fetch is expected to succeed even when the configuration is unusable; the damage shows
    // only in the value that is read at the end.
    EXPECT_TRUE(Await(f));
    auto a = rc.ActivateAsync();
    EXPECT_TRUE(Await(a));
    EXPECT_EQ(rc.GetString("min_supported_version"), c.version);
  }
}

TEST_F(ServicesTest, RemoteConfigHonoursTheCacheAndKeepsActivatedValues) {
  double wall = 1'000'000;
  WriteConfig({{"delay", 0.0}, {"values", {{"min_supported_version", "2.0.0"}, {"mailbox_enabled", true}}}});
  {
    LocalRemoteConfigService rc(dir.string());
    // The clock reads `wall` by reference, so adding to the variable moves the service's time
    // forward without waiting.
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
    // The value is a JSON true while the default was the text "false", so both kinds have to be
    // readable as a bool.
    EXPECT_TRUE(rc.GetBool("mailbox_enabled"));

    WriteConfig({{"delay", 0.0}, {"values", {{"min_supported_version", "3.0.0"}}}});
    wall += 1800;  // inside the hour: the cached values stand
    // Only 1800 of the 3600 seconds have passed, so the new file is not taken up and activating
    // again leaves 2.0.0.
    auto f2 = rc.FetchAsync(3600);
    Await(f2);
    auto a2 = rc.ActivateAsync();
    Await(a2);
    EXPECT_EQ(rc.GetString("min_supported_version"), "2.0.0");
    wall += 3600;
    // By now 5400 seconds have passed since the first fetch, more than the 3600 allowed, so the
    // file is read again and 3.0.0 arrives.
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
  // This service was given no defaults and its fetch failed, so the value has to come from what
  // the earlier one stored.
  EXPECT_EQ(offline.GetString("min_supported_version"), "3.0.0");
}

}  // namespace
