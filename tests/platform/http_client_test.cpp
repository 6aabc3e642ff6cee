/*
 * Runs the curl-based client against a server inside the test process, so statuses, redirects,
 * size limits and time-outs are tested without an outside network. A request gives back a pending
 * answer at once, and a test then steps the world until it is done, because the answer is handed
 * over during a frame. The fixture's route function decides by path what the server sends.
 */
#include <gtest/gtest.h>

#include "platform/http.h"
#include "platform/http_loopback.h"

using platform::CurlHttpClient;
using platform::HttpResponse;
using testing_support::TestWorld;

namespace {

class HttpClientTest : public ::testing::Test {
 protected:
  TestWorld tw;
  CurlHttpClient client;
  // Each path stands for one situation. A path that is not listed gets a 404 without a Date
  // header, so it can be told from /missing.
  loopback::Server server{[](const std::string& path) {
    const std::pair<std::string, std::string> date{"Date", "Sun, 06 Nov 1994 08:49:37 GMT"};
    if (path == "/ok") return loopback::Reply{200, {date}, "hello"};
    if (path == "/missing") return loopback::Reply{404, {date}, ""};
    // The target is a relative address, which the client has to resolve against this server before
    // it can follow it.
    if (path == "/moved") return loopback::Reply{302, {{"Location", "/ok"}}, ""};
    if (path == "/big") return loopback::Reply{200, {}, std::string(4096, 'x')};
    if (path == "/stall") return loopback::Reply{.stall = true};
    return loopback::Reply{404, {}, ""};
  }};

  // An answer that does not arrive in time fails the test, and an empty response is returned so
  // that value() is not asked of an unfinished request.
  HttpResponse Fetch(const platform::HttpRequest& request) {
    auto pending = client.Get(request);
    EXPECT_TRUE(loopback::StepUntil(tw, [&] { return pending.done(); })) << request.url;
    return pending.done() ? pending.value() : HttpResponse{};
  }
  HttpResponse Fetch(const std::string& url, double timeout = 5.0) {
    platform::HttpRequest r;
    r.url = url;
    r.timeoutSeconds = timeout;
    return Fetch(r);
  }
};

TEST_F(HttpClientTest, AnswerArrivesOnTheMainThreadWithStatusHeadersAndBody) {
  auto pending = client.Get(server.Url("/ok"));
  // Only a frame (which drains the main-thread queue) can resolve it.
  EXPECT_FALSE(pending.done());
  ASSERT_TRUE(loopback::StepUntil(tw, [&] { return pending.done(); }));
  const HttpResponse& r = pending.value();
  EXPECT_TRUE(r.succeeded()) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.headers.Get("date"), "Sun, 06 Nov 1994 08:49:37 GMT");
  // Two spellings of the name must find the same header, as header names do not depend on case.
  EXPECT_EQ(r.headers.Get("DATE"), r.headers.Get("Date"));
  EXPECT_FALSE(r.headers.Get("X-Absent").has_value());
  EXPECT_EQ(r.body, "hello");
}

TEST_F(HttpClientTest, ErrorStatusKeepsItsHeadersButDoesNotSucceed) {
  HttpResponse r = Fetch(server.Url("/missing"));
  // An answer that arrived counts as completed whatever its status, while success also depends on
  // the status. A 404 is therefore complete but not successful.
  EXPECT_TRUE(r.completed());
  EXPECT_FALSE(r.succeeded());
  EXPECT_EQ(r.status, 404);
  EXPECT_TRUE(r.headers.Get("Date").has_value());
}

TEST_F(HttpClientTest, RedirectKeepsOnlyTheFinalResponsesHeaders) {
  HttpResponse r = Fetch(server.Url("/moved"));
  EXPECT_TRUE(r.succeeded()) << r.error;
  EXPECT_EQ(r.status, 200);
  // The Location header came with the 302. Finding it here would mean that headers of both answers
  // had been mixed.
  EXPECT_FALSE(r.headers.Get("Location").has_value());
  EXPECT_EQ(r.body, "hello");

  platform::HttpRequest secure;
  secure.url = server.Url("/moved");
  secure.httpsRedirectsOnly = true;  // the redirect leads to plain http
  // The empty body shows that /ok was not fetched over plain http, and the refusal is reported as
  // an error instead of handing back the 302.
  HttpResponse refused = Fetch(secure);
  EXPECT_FALSE(refused.succeeded());
  EXPECT_FALSE(refused.error.empty());
  EXPECT_TRUE(refused.body.empty());
}

TEST_F(HttpClientTest, TransportFailuresReportWhy) {
  loopback::RefusingPort refusing;
  HttpResponse refused = Fetch(refusing.Url());
  EXPECT_FALSE(refused.succeeded());
  // No status line was ever received, so the status stays 0 and only `error` explains the failure.
  EXPECT_EQ(refused.status, 0);
  EXPECT_FALSE(refused.error.empty());

  auto start = std::chrono::steady_clock::now();
  // The server holds a stalled connection for up to 10 seconds, so an end within 3 seconds can
  // only come from the client's limit of 0.3.
  HttpResponse stalled = Fetch(server.Url("/stall"), 0.3);
  EXPECT_FALSE(stalled.succeeded());
  EXPECT_FALSE(stalled.error.empty());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));  // the time-out, not the server, ended it

  platform::HttpRequest capped;
  capped.url = server.Url("/big");
  // The body has 4096 bytes, well over this limit. A body that is too long has to be a failure,
  // not a shortened success.
  capped.maxBodyBytes = 1000;
  HttpResponse big = Fetch(capped);
  EXPECT_FALSE(big.succeeded());
  EXPECT_FALSE(big.error.empty());

  HttpResponse scheme = Fetch("file:///etc/passwd");
  EXPECT_FALSE(scheme.succeeded());
  EXPECT_TRUE(scheme.body.empty()) << "only http and https may be fetched";
}

}  // namespace
