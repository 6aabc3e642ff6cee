#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/routine.h"

namespace platform {

// Response headers in arrival order; names compare without regard to case.
class HttpHeaders {
 public:
  void Add(std::string name, std::string value) { entries_.emplace_back(std::move(name), std::move(value)); }
  void Clear() { entries_.clear(); }
  // The first header of that name.
  std::optional<std::string> Get(std::string_view name) const;
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

struct HttpResponse {
  long status = 0;    // 0 when no response arrived
  std::string error;  // why the transfer failed; empty when it completed
  HttpHeaders headers;
  std::string body;

  bool completed() const { return error.empty() && status > 0; }
  bool httpError() const { return status >= 400; }
  // A response arrived and its status is not an error.
  bool succeeded() const { return completed() && !httpError(); }
};

struct HttpRequest {
  std::string url;
  double timeoutSeconds = 5.0;            // whole transfer, connecting included
  size_t maxBodyBytes = 1024 * 1024;      // a larger body fails the request
  bool httpsRedirectsOnly = false;        // a redirect may lead to https only (else http too)
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Starts a GET. The answer is resolved on the main thread, so a routine can
  // co_await it without blocking the frame.
  virtual engine::Pending<HttpResponse> Get(const HttpRequest& request) = 0;
  engine::Pending<HttpResponse> Get(const std::string& url, double timeoutSeconds = 5.0) {
    HttpRequest r;
    r.url = url;
    r.timeoutSeconds = timeoutSeconds;
    return Get(r);
  }
};

// libcurl on one worker thread that drives every open transfer. Only http and
// https are allowed, also across redirects; certificates are verified.
class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;  // abandons open transfers (they resolve as failed)
  using HttpClient::Get;
  engine::Pending<HttpResponse> Get(const HttpRequest& request) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The process-wide client the game uses unless a test hands in another.
HttpClient& DefaultHttpClient();
// Replaces the shared client (nullptr restores curl); tests use it to keep off the network.
void SetDefaultHttpClient(HttpClient* client);

// Answers every request at once with a failure, as a device without a network would.
class OfflineHttpClient : public HttpClient {
 public:
  using HttpClient::Get;
  engine::Pending<HttpResponse> Get(const HttpRequest& request) override;
};

}  // namespace platform
