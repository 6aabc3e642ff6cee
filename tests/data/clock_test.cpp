/*
 * Drives the clock with a device time, a settings map and an HTTP client that the tests control,
 * so an answer arrives exactly when a test wants it. Starting the routine sends the first request
 * at once; an answer resolves that call, and the next world step lets the routine go on to set the
 * anchor or ask the next host. Without an anchor the clock gives the later of the device time and
 * the stored mark. With one it gives the server's time plus the real time passed since.
 */
#include <gtest/gtest.h>

#include <map>

#include "data/trusted_clock.h"
#include "engine/world.h"
#include "platform/http.h"
#include "support/harness.h"

using namespace std::chrono;
using platform::HttpResponse;
using testing_support::TestWorld;

namespace {

// Answers only when the test says so.
class ScriptedHttp : public platform::HttpClient {
 public:
  struct Call {
    std::string url;
    double timeout;
    engine::Pending<HttpResponse> pending;
  };
  using platform::HttpClient::Get;
  engine::Pending<HttpResponse> Get(const platform::HttpRequest& r) override {
    // The list keeps one handle and the caller gets a copy. Answer and Fail resolve the kept one,
    // so this works because both copies share one result.
    calls.push_back({r.url, r.timeoutSeconds, {}});
    return calls.back().pending;
  }
  void Answer(size_t i, long status, const std::string& date) {
    HttpResponse r;
    r.status = status;
    // An empty date leaves the header out altogether, which is how a case asks for an answer
    // without a date.
    if (!date.empty()) r.headers.Add("Date", date);
    calls.at(i).pending.Resolve(r);
  }
  void Fail(size_t i) {
    HttpResponse r;
    r.error = "Could not connect";
    calls.at(i).pending.Resolve(r);
  }
  std::vector<Call> calls;
};

class Host : public engine::Component {};

const GameTime kDeviceStart = GameTime{sys_days{2025y / March / 10} + 12h};
const GameTime kServerA = GameTime{sys_days{2025y / March / 12} + 8h};
const GameTime kServerB = GameTime{sys_days{2025y / March / 12} + 9h};
constexpr const char* kDateA = "Wed, 12 Mar 2025 08:00:00 GMT";
constexpr const char* kDateB = "Wed, 12 Mar 2025 09:00:00 GMT";

class TrustedClockTest : public ::testing::Test {
 protected:
  TrustedClockTest() {
    TrustedClockHooks hooks;
    // The hooks read the fixture's fields through this, so a test can change the device time or a
    // setting and the clock sees it on its next call. The count check keeps a mere read from
    // adding the key to the map.
    hooks.getSetting = [this](const std::string& k) { return settings.count(k) ? settings[k] : std::string(); };
    hooks.setSetting = [this](const std::string& k, const std::string& v) { settings[k] = v; };
    hooks.saveSettings = [this] { ++saves; };
    hooks.deviceNow = [this] { return device; };
    hooks.http = &http;
    clock = std::make_unique<TrustedClock>(hooks);
    clock->TimeAnchorHosts = {"https://one.example", "https://two.example", "https://three.example"};
    host = tw.world().CreateGameObject("DatabaseManager")->AddComponent<Host>();
  }
  engine::Coroutine Anchor() { return host->StartCoroutine(clock->AnchorServerTime()); }

  TestWorld tw;
  std::map<std::string, std::string> settings;
  int saves = 0;
  GameTime device = kDeviceStart;
  ScriptedHttp http;
  std::unique_ptr<TrustedClock> clock;
  Host* host = nullptr;
};

TEST_F(TrustedClockTest, OfflineWithoutAMarkFollowsTheDevice) {
  EXPECT_EQ(clock->GetTrustedTimeBinary(), 0);
  EXPECT_EQ(clock->GameNow(), device);
  device += hours(24 * 30);  // forward is used unchanged while offline
  EXPECT_EQ(clock->GameNow(), device);
}

TEST_F(TrustedClockTest, DeviceSetBackAfterASaveIsHeldAtTheWrite) {
  clock->UpdateTrustedTime();
  // 2025-03-10 12:00 UTC as ticks since year 1, with the UTC kind bit.
  EXPECT_EQ(settings[TrustedClock::TrustedTimeKey], "5250458066427387904");
  EXPECT_EQ(saves, 1);

  device = kDeviceStart - hours(24);
  EXPECT_EQ(clock->NowClamped(), kDeviceStart);
  EXPECT_EQ(clock->GameNow(), kDeviceStart);
  clock->UpdateTrustedTime();  // an earlier device time never lowers the mark
  EXPECT_EQ(settings[TrustedClock::TrustedTimeKey], "5250458066427387904");
  // The count stays at 1 because a mark that does not rise is not saved again.
  EXPECT_EQ(saves, 1);

  device = kDeviceStart + hours(1);
  EXPECT_EQ(clock->GameNow(), kDeviceStart + hours(1));
  clock->UpdateTrustedTime();
  EXPECT_EQ(saves, 2);
  // The second write raised the mark to 13:00, so a device at 12:30 is held at 13:00 and not at
  // the first write's 12:00.
  device = kDeviceStart + minutes(30);
  EXPECT_EQ(clock->GameNow(), kDeviceStart + hours(1));
}

TEST_F(TrustedClockTest, StoredMarkTexts) {
  struct Case {
    const char* text;
    std::int64_t binary;
    GameTime clampedAt;  // device is one day before kDeviceStart
  };
  const GameTime before = kDeviceStart - hours(24);
  // The usable texts hold the same 638772048000000000 ticks. 2^62 plus the ticks gives
  // 5250458066427387904, the UTC form; the ticks minus 2^63 give -8584599988854775808, the local
  // form. Text with a trailing letter or too many digits counts as no mark at all, so the clock
  // then follows the device.
  const Case cases[] = {
      {"", 0, before},
      {"soon", 0, before},
      {"5250458066427387904x", 0, before},
      {"99999999999999999999", 0, before},        // beyond 64 bits
      {"5250458066427387904", 5250458066427387904, kDeviceStart},
      {"-8584599988854775808", -8584599988854775808LL, kDeviceStart},  // the same instant, stored as local time
      {"638772048000000000", 638772048000000000, kDeviceStart},        // no kind: read as UTC
  };
  device = before;
  for (auto& c : cases) {
    settings[TrustedClock::TrustedTimeKey] = c.text;
    EXPECT_EQ(clock->GetTrustedTimeBinary(), c.binary) << c.text;
    EXPECT_EQ(clock->NowClamped(), c.clampedAt) << c.text;
  }
}

TEST_F(TrustedClockTest, AnchorIsServerTimePlusRealTimeSinceTheAnswer) {
  Anchor();
  ASSERT_EQ(http.calls.size(), 1u);
  EXPECT_EQ(http.calls[0].url, "https://one.example");
  EXPECT_DOUBLE_EQ(http.calls[0].timeout, 5.0);
  tw.Step(3);
  EXPECT_FALSE(clock->timeAnchored);
  http.Answer(0, 200, kDateA);
  tw.Step();
  ASSERT_TRUE(clock->timeAnchored);
  EXPECT_EQ(http.calls.size(), 1u);
  EXPECT_EQ(clock->GameNow(), kServerA);
  EXPECT_TRUE(tw.LoggedContaining("시간 앵커 성공: https://one.example → "));

  device -= hours(24 * 365);  // the device clock no longer matters
  // Elapsed time is counted by the engine's real time and not by the device hook: 08:00:00 plus 90
  // s gives 08:01:30.
  tw.AdvanceReal(90);
  EXPECT_EQ(clock->GameNow(), kServerA + seconds(90));
}

TEST_F(TrustedClockTest, UnusableAnswersMoveOnToTheNextHost) {
  struct Case {
    const char* name;
    long status;
    const char* date;
  };
  // The 503 case carries the 09:00 date while the second host answers 08:00, so an anchor wrongly
  // taken from the error would show in the value.
  const Case unusable[] = {
      {"error status with a date", 503, kDateB},
      {"no date", 200, ""},
      {"bad date", 200, "next Tuesday"},
      {"no connection", 0, ""},
  };
  for (auto& c : unusable) {
    SCOPED_TRACE(c.name);
    // Each case starts with an empty call list, so index 0 is its first host and index 1 its
    // second. The anchor flag is cleared because the case before ended anchored.
    http.calls.clear();
    clock->timeAnchored = false;
    Anchor();
    if (c.status == 0)
      http.Fail(0);
    else
      http.Answer(0, c.status, c.date);
    tw.Step();
    EXPECT_FALSE(clock->timeAnchored);
    ASSERT_EQ(http.calls.size(), 2u);
    EXPECT_EQ(http.calls[1].url, "https://two.example");
    http.Answer(1, 200, kDateA);
    tw.Step();
    EXPECT_TRUE(clock->timeAnchored);
    EXPECT_EQ(clock->anchorServerLocal, kServerA);
  }
}

TEST_F(TrustedClockTest, AllHostsFailingWarnsAndKeepsTheFallback) {
  clock->UpdateTrustedTime();
  // The mark stands at 12:00 and the device now says 07:00, so the fallback has to answer 12:00
  // once the hosts have failed.
  device = kDeviceStart - hours(5);
  Anchor();
  for (size_t i = 0; i < 3; ++i) {
    // Hosts are asked one at a time: the next request appears only after the one before has failed
    // and a step has run.
    ASSERT_EQ(http.calls.size(), i + 1);
    http.Fail(i);
    tw.Step();
  }
  EXPECT_EQ(http.calls.size(), 3u);
  EXPECT_FALSE(clock->timeAnchored);
  EXPECT_TRUE(tw.Logged("시간 앵커 실패(오프라인?) — 폴백 사용"));
  EXPECT_EQ(clock->GameNow(), kDeviceStart);
}

TEST_F(TrustedClockTest, ResumeFallsBackUntilTheNewAnchor) {
  Anchor();
  http.Answer(0, 200, kDateA);
  tw.Step();
  ASSERT_EQ(clock->GameNow(), kServerA);

  // Resuming drops the anchor at once. No mark was stored in this test, so the clock goes from 12
  // March back to the bare device time, 10 March, until the new answer comes.
  clock->OnApplicationResumed();
  Anchor();
  EXPECT_EQ(clock->GameNow(), device);
  tw.Step(5);
  EXPECT_EQ(clock->GameNow(), device);
  http.Answer(1, 200, kDateB);
  tw.Step();
  EXPECT_EQ(clock->GameNow(), kServerB);
}

TEST_F(TrustedClockTest, OlderRoutineAnsweredLateCannotOverwriteTheNewerAnchor) {
  Anchor();  // at start-up; its request hangs
  clock->OnApplicationResumed();
  Anchor();  // after a resume
  ASSERT_EQ(http.calls.size(), 2u);
  http.Answer(1, 200, kDateB);
  tw.Step();
  ASSERT_EQ(clock->anchorServerLocal, kServerB);

  http.Answer(0, 200, kDateA);  // the stale answer arrives
  tw.Step();
  EXPECT_EQ(clock->anchorServerLocal, kServerB);
  EXPECT_EQ(http.calls.size(), 2u);  // and the old routine asks nobody else

  // Also when the stale answer is a failure, it gives up quietly.
  Anchor();
  // These routines make calls 2 and 3. No resume lies between them, so starting a routine is
  // enough to retire the one before it. Failing call 2 therefore leaves four calls; a live routine
  // would have asked its second host and made a fifth.
  Anchor();
  http.Fail(2);
  tw.Step();
  EXPECT_EQ(http.calls.size(), 4u);
}

}  // namespace
