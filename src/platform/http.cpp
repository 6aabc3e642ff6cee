/*
 * Runs HTTP GET requests on one worker thread through a libcurl multi handle and posts their
 * results to the main thread. Get queues a Transfer under the mutex and wakes the worker; Run
 * picks it up, Begin configures its curl handle, the callbacks fill its response, and Finish
 * releases the handle and delivers. Failures arrive as text in the response's error, beside
 * whatever status was received. A replacement client can be installed in place of the shared one.
 */
#include "platform/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <thread>

#include "engine/main_thread.h"

namespace platform {
namespace {

// The casts matter: std::tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Held by unique_ptr because curl keeps raw pointers to it and to errorBuffer, so its address must
// stay fixed until the easy handle is cleaned up.
struct Transfer {
  engine::Pending<HttpResponse> pending;
  HttpRequest request;
  HttpResponse response;
  CURL* easy = nullptr;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // A body of exactly maxBodyBytes is accepted: with a limit of 10 and 8 bytes held, 2 more fit
  // and 3 stop the transfer.
  if (t->response.body.size() + n > t->request.maxBodyBytes) {
    t->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  t->response.body.append(data, n);
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  std::string_view line(data, n);
  // A status line starts a new response (a redirect or an interim answer came
  // first): only the final response's headers count.
  if (line.rfind("HTTP/", 0) == 0) {
    t->response.headers.Clear();
    return n;
  }
  auto colon = line.find(':');
  // Skips lines without a name, such as the blank one ending the headers; trimming also drops the
  // line's CRLF.
  if (colon != std::string_view::npos && colon > 0)
    t->response.headers.Add(std::string(TrimSpace(line.substr(0, colon))),
                            std::string(TrimSpace(line.substr(colon + 1))));
  return n;
}

void Deliver(Transfer& t) {
  // The lambda owns its own copy of the pending handle and the moved response, so the Transfer may
  // be destroyed before the main thread runs it.
  engine::MainThread::Post([p = t.pending, r = std::move(t.response)]() mutable { p.Resolve(std::move(r)); });
}

void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
  for (auto& [k, v] : entries_)
    if (SameName(k, name)) return v;
  return std::nullopt;
}

struct CurlHttpClient::Impl {
  CURLM* multi = nullptr;
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> incoming;
  bool stop = false;
  std::thread worker;

  void Run();
  bool Begin(Transfer& t);
  void Finish(Transfer& t, CURLcode result);
};

bool CurlHttpClient::Impl::Begin(Transfer& t) {
  t.easy = curl_easy_init();
  if (!t.easy) {
    t.response.error = "could not create a transfer";
    return false;
  }
  // At least 1 ms, since curl reads 0 as "no limit" for the whole transfer: 0.0004 s would
  // truncate to 0, while 2.5 s gives 2500.
  long ms = std::max(1L, static_cast<long>(t.request.timeoutSeconds * 1000.0));
  curl_easy_setopt(t.easy, CURLOPT_URL, t.request.url.c_str());
  curl_easy_setopt(t.easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, ms);
  curl_easy_setopt(t.easy, CURLOPT_CONNECTTIMEOUT_MS, ms);
  // Keeps curl from using signals for timeouts, which is unsafe with several threads.
  curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(t.easy, CURLOPT_REDIR_PROTOCOLS_STR, t.request.httpsRedirectsOnly ? "https" : "http,https");
  curl_easy_setopt(t.easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(t.easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(t.easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(t.easy, CURLOPT_USERAGENT, "Quillmoor/" QM_VERSION);
  curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(t.easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(t.easy, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
  // Finish never runs for a transfer that was not added, so the handle is freed here and Run
  // delivers the error.
  if (curl_multi_add_handle(multi, t.easy) != CURLM_OK) {
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
    t.response.error = "could not start the transfer";
    return false;
  }
  return true;
}

void CurlHttpClient::Impl::Finish(Transfer& t, CURLcode result) {
  long status = 0;
  // Must be read before the cleanup below; it stays 0 when no response arrived.
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  t.response.status = status;
  if (result != CURLE_OK) {
    // Checked first, or the stop requested by OnBody would be reported as a plain write error.
    if (t.tooLarge)
      t.response.error = "response body too large";
    else
      t.response.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(result));
  }
  curl_multi_remove_handle(multi, t.easy);
  curl_easy_cleanup(t.easy);
  t.easy = nullptr;
  Deliver(t);
}

void CurlHttpClient::Impl::Run() {
  std::map<CURL*, std::unique_ptr<Transfer>> active;
  for (;;) {
    std::vector<std::unique_ptr<Transfer>> fresh;
    {
      std::lock_guard lock(mutex);
      if (stop) break;
      // Swapping empties the queue in one short lock, so Get is not blocked while curl works.
      fresh.swap(incoming);
    }
    for (auto& t : fresh) {
      if (Begin(*t)) {
        // Read before the move, which leaves t empty.
        CURL* key = t->easy;
        active.emplace(key, std::move(t));
      } else {
        Deliver(*t);
      }
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = active.find(msg->easy_handle);
      if (it == active.end()) continue;
      // Copied out because removing the handle in Finish invalidates msg.
      CURLcode result = msg->data.result;
      Finish(*it->second, result);
      active.erase(it);
    }
    // Sleeps until there is socket activity, a wakeup or one second has passed. A wakeup sent
    // before the poll begins still ends it at once, so a request queued just after the swap is not
    // held up.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // Shutting down: whatever is still open ends as failed.
  for (auto& [easy, t] : active) {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    t->response.error = "request abandoned";
    Deliver(*t);
  }
  // Requests queued after the last swap never reached curl, but their callers still need an
  // answer.
  std::lock_guard lock(mutex);
  for (auto& t : incoming) {
    t->response.error = "request abandoned";
    Deliver(*t);
  }
  incoming.clear();
}

CurlHttpClient::CurlHttpClient() : impl_(std::make_unique<Impl>()) {
  GlobalInitOnce();
  // The multi handle must exist before the worker starts, as Run uses it without a lock.
  impl_->multi = curl_multi_init();
  impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
}

CurlHttpClient::~CurlHttpClient() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stop = true;
  }
  // Sent after stop is set, so the woken worker sees it. The join must precede the cleanup because
  // Run still uses the multi handle while shutting down.
  curl_multi_wakeup(impl_->multi);
  impl_->worker.join();
  curl_multi_cleanup(impl_->multi);
}

engine::Pending<HttpResponse> CurlHttpClient::Get(const HttpRequest& request) {
  auto t = std::make_unique<Transfer>();
  t->request = request;
  // Taken before t moves into the queue, after which the worker may finish and destroy it.
  engine::Pending<HttpResponse> result = t->pending;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->incoming.push_back(std::move(t));
  }
  curl_multi_wakeup(impl_->multi);
  return result;
}

namespace {
HttpClient* g_override = nullptr;
}

// The curl client, and with it the worker thread, is created on the first call made without an
// override.
HttpClient& DefaultHttpClient() {
  if (g_override) return *g_override;
  static CurlHttpClient client;
  return client;
}

// The pointer is not owned: the client must outlive its use here, and null brings back the curl
// client.
void SetDefaultHttpClient(HttpClient* client) { g_override = client; }

// Resolves before returning, without a thread or the main thread's queue.
engine::Pending<HttpResponse> OfflineHttpClient::Get(const HttpRequest& request) {
  engine::Pending<HttpResponse> p;
  HttpResponse r;
  r.error = "offline: " + request.url;
  p.Resolve(r);
  return p;
}

}  // namespace platform
