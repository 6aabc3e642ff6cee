/*
 * Checks which HTTP answers the clock takes as server time when its requests travel through curl
 * to a loopback server. A test lists the hosts in the order they are to be tried, runs the routine
 * to its end and then reads the anchor state, the server's hit count and the log. The server picks
 * its answer by path, so a host entry here is a whole URL with a path.
 */
#include <gtest/gtest.h>

#include "data/trusted_clock.h"
#include "platform/http.h"
#include "platform/http_loopback.h"

using namespace std::chrono;
using testing_support::TestWorld;

namespace {

class Host : public engine::Component {};

// The anchor routine against real sockets: curl on its worker thread, the
// answers handed to the main thread while frames run.
class AnchorOverHttp : public ::testing::Test {
 protected:
  AnchorOverHttp() {
    TrustedClockHooks hooks;
    hooks.http = &client;
    clock = std::make_unique<TrustedClock>(hooks);
    // Ends the wait on a stalled answer, so the stall case costs about 0.3 s.
    clock->anchorTimeoutSeconds = 0.3;
    host = tw.world().CreateGameObject("DatabaseManager")->AddComponent<Host>();
  }
  // Runs the routine to its end.
  void RunAnchor() {
    auto routine = host->StartCoroutine(clock->AnchorServerTime());
    ASSERT_TRUE(loopback::StepUntil(tw, [&] { return routine->finished(); }));
  }

  TestWorld tw;
  platform::CurlHttpClient client;
  std::unique_ptr<TrustedClock> clock;
  Host* host = nullptr;
  loopback::Server server{[](const std::string& path) {
    if (path == "/good") return loopback::Reply{200, {{"Date", "Wed, 12 Mar 2025 08:00:00 GMT"}}, "ok"};
    if (path == "/error") return loopback::Reply{500, {{"Date", "Thu, 13 Mar 2025 08:00:00 GMT"}}, ""};
    if (path == "/baddate") return loopback::Reply{200, {{"Date", "13.03.2025 08:00"}}, ""};
    if (path == "/stall") return loopback::Reply{.stall = true};
    if (path == "/to-plain") return loopback::Reply{301, {{"Location", "/good"}}, ""};
    // The readable dates differ by path, so an anchor on 14 March would show that a path with no
    // rule of its own was used.
    return loopback::Reply{200, {{"Date", "Fri, 14 Mar 2025 08:00:00 GMT"}}, ""};
  }};
};

TEST_F(AnchorOverHttp, RefusingFirstHostGivesWayToTheSecond) {
  loopback::RefusingPort refusing;
  clock->TimeAnchorHosts = {refusing.Url(), server.Url("/good"), server.Url("/third")};
  RunAnchor();
  ASSERT_TRUE(clock->timeAnchored);
  EXPECT_EQ(clock->anchorServerLocal, GameTime{sys_days{2025y / March / 12} + 8h});
  EXPECT_EQ(server.hits(), 1);  // the third host was not asked
  EXPECT_TRUE(tw.LoggedContaining("시간 앵커 성공: " + server.Url("/good")));
}

TEST_F(AnchorOverHttp, ErrorStatusTimeOutBadDateAndRedirectToPlainHttpAreAllSkipped) {
  // Four hosts make four hits; following the redirect to /good would make five and anchor the
  // clock at 12 March.
  clock->TimeAnchorHosts = {server.Url("/error"), server.Url("/stall"), server.Url("/baddate"), server.Url("/to-plain")};
  RunAnchor();
  EXPECT_FALSE(clock->timeAnchored);
  EXPECT_EQ(server.hits(), 4);  // the redirect's target was never asked
  EXPECT_TRUE(tw.Logged("시간 앵커 실패(오프라인?) — 폴백 사용"));
}

}  // namespace
