#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <regex>
#include <thread>

#include "engine/log.h"
#include "engine/main_thread.h"
#include "platform/services/auth.h"

namespace platform {
namespace {

const char* kNetworkError = "A network error (such as timeout, interrupted connection or unreachable host) has occurred.";

std::string ToHex(const unsigned char* p, size_t n) {
  static const char* d = "0123456789abcdef";
  std::string s(n * 2, '0');
  for (size_t i = 0; i < n; ++i) {
    s[2 * i] = d[p[i] >> 4];
    s[2 * i + 1] = d[p[i] & 15];
  }
  return s;
}

std::vector<unsigned char> FromHex(const std::string& h) {
  std::vector<unsigned char> out;
  for (size_t i = 0; i + 1 < h.size(); i += 2) out.push_back(static_cast<unsigned char>(std::stoi(h.substr(i, 2), nullptr, 16)));
  return out;
}

std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> b(bytes);
  if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) {
    // OpenSSL's generator failing is not something to paper over.
    engine::Log::Error("Secure random generator failed");
    std::abort();
  }
  return ToHex(b.data(), b.size());
}

// Account ids look like a hosted service's: 28 letters and digits.
std::string NewUserId() {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::vector<unsigned char> b(28);
  if (RAND_bytes(b.data(), 28) != 1) std::abort();
  std::string id;
  for (unsigned char c : b) id += alphabet[c % 62];
  return id;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

LocalAuthService::WorkRunner& Runner() {
  static LocalAuthService::WorkRunner r;
  return r;
}

void RunOffThread(std::function<void()> fn) {
  if (Runner())
    Runner()(std::move(fn));
  else
    std::thread(std::move(fn)).detach();
}

}  // namespace

void LocalAuthService::SetWorkRunner(WorkRunner runner) { Runner() = std::move(runner); }

struct LocalAuthService::State {
  std::mutex mutex;
  nlohmann::json data = nlohmann::json::object();
};

LocalAuthService::LocalAuthService(std::string folder) : state_(std::make_shared<State>()), folder_(std::move(folder)) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  behaviour_ = StandInBehaviour::From(ReadJsonFile(folder_ + "/auth.json").value_or(nlohmann::json::object()),
                                      "QM_AUTH");
  if (auto j = ReadJsonFile(statePath()); j && j->is_object()) state_->data = *j;
  if (!state_->data.contains("accounts")) state_->data["accounts"] = nlohmann::json::array();
}

std::string LocalAuthService::statePath() const { return folder_ + "/auth_state.json"; }

std::string LocalAuthService::HashPassword(const std::string& password, const std::string& saltHex, int iterations) {
  auto salt = FromHex(saltHex);
  unsigned char out[32];
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                        iterations, EVP_sha256(), sizeof out, out) != 1)
    return {};
  return ToHex(out, sizeof out);
}

bool LocalAuthService::IsEmailShaped(const std::string& email) {
  static const std::regex shape(R"(^[A-Za-z0-9._%+\-]+@[A-Za-z0-9\-]+(\.[A-Za-z0-9\-]+)*\.[A-Za-z]{2,}$)");
  return email.size() <= 254 && std::regex_match(email, shape);
}

bool LocalAuthService::Deliver(engine::Pending<AuthResult> p, AuthResult r) {
  if (behaviour_.mode == StandInBehaviour::Mode::Never) return false;
  if (behaviour_.mode == StandInBehaviour::Mode::Cancel) r = AuthResult{AuthResult::Status::Cancelled, {}, ""};
  if (behaviour_.mode == StandInBehaviour::Mode::Fail) r = AuthResult{AuthResult::Status::Faulted, {}, kNetworkError};
  AnswerLater(behaviour_.delaySeconds, [p, r]() mutable { p.Resolve(r); });
  return true;
}

engine::Pending<AuthResult> LocalAuthService::Fault(const std::string& why) {
  engine::Pending<AuthResult> p;
  Deliver(p, AuthResult{AuthResult::Status::Faulted, {}, why});
  return p;
}

// An e-mail account's answer, after the slow hash: the signed-in user changes
// only if the service still exists when the answer arrives.
void LocalAuthService::AnswerAccount(engine::Pending<AuthResult> p, AuthResult r, double delay,
                                     std::shared_ptr<bool> alive) {
  AnswerLater(delay, [this, p, r, alive]() mutable {  // `this` only read while alive
    if (*alive && r.ok()) current_ = r.user;
    p.Resolve(r);
  });
}

engine::Pending<AuthResult> LocalAuthService::SignInAnonymously() {
  engine::Pending<AuthResult> p;
  AuthResult r;
  if (behaviour_.mode == StandInBehaviour::Mode::Ok) {
    std::lock_guard lock(state_->mutex);
    auto& d = state_->data;
    if (!d.contains("anonymousId") || !d["anonymousId"].is_string() || d["anonymousId"].get<std::string>().empty()) {
      d["anonymousId"] = NewUserId();
      if (!WriteJsonFile(statePath(), d)) engine::Log::Warning("Auth stand-in: cannot keep its state in {}", folder_);
    }
    r.status = AuthResult::Status::Succeeded;
    r.user = {d["anonymousId"].get<std::string>(), "", ""};
    current_ = r.user;
  }
  Deliver(p, r);
  return p;
}

engine::Pending<AuthResult> LocalAuthService::CreateUserWithEmailAndPassword(const std::string& email,
                                                                             const std::string& password) {
  engine::Pending<AuthResult> p;
  auto fail = [this](const std::string& why) { return Fault(why); };
  if (behaviour_.mode != StandInBehaviour::Mode::Ok) return fail(kNetworkError);
  if (!IsEmailShaped(email)) return fail("The email address is badly formatted.");
  if (password.size() < 6) return fail("The password must be 6 characters long or more.");
  {
    std::lock_guard lock(state_->mutex);
    for (auto& a : state_->data["accounts"])
      if (a.value("email", "") == Lower(email)) return fail("The email address is already in use by another account.");
  }
  std::string salt = RandomHex(16);
  auto state = state_;
  auto alive = alive_;
  std::string path = statePath(), folder = folder_;
  double delay = behaviour_.delaySeconds;
  std::string mail = Lower(email);
  RunOffThread([=, this]() mutable {
    std::string hash = HashPassword(password, salt, kIterations);
    engine::MainThread::Post([=, this]() mutable {
      AuthResult r;
      {
        std::lock_guard lock(state->mutex);
        bool taken = false;
        for (auto& a : state->data["accounts"]) taken = taken || a.value("email", "") == mail;
        if (taken || hash.empty()) {
          r = {AuthResult::Status::Faulted, {}, taken ? "The email address is already in use by another account." : "Internal error."};
        } else {
          std::string uid = NewUserId();
          state->data["accounts"].push_back(
              {{"email", mail}, {"uid", uid}, {"salt", salt}, {"hash", hash}, {"iterations", kIterations}});
          if (!WriteJsonFile(path, state->data)) engine::Log::Warning("Auth stand-in: cannot keep its state in {}", folder);
          r = {AuthResult::Status::Succeeded, {uid, "", mail}, ""};
        }
      }
      if (*alive)
        AnswerAccount(p, r, delay, alive);
      else
        p.Resolve(r);
    });
  });
  return p;
}

engine::Pending<AuthResult> LocalAuthService::SignInWithEmailAndPassword(const std::string& email,
                                                                         const std::string& password) {
  engine::Pending<AuthResult> p;
  auto fail = [this](const std::string& why) { return Fault(why); };
  if (behaviour_.mode != StandInBehaviour::Mode::Ok) return fail(kNetworkError);
  if (!IsEmailShaped(email)) return fail("The email address is badly formatted.");
  nlohmann::json account;
  {
    std::lock_guard lock(state_->mutex);
    for (auto& a : state_->data["accounts"])
      if (a.value("email", "") == Lower(email)) account = a;
  }
  if (account.is_null())
    return fail("There is no user record corresponding to this identifier. The user may have been deleted.");
  auto alive = alive_;
  double delay = behaviour_.delaySeconds;
  RunOffThread([=, this]() mutable {
    std::string want = account.value("hash", "");
    std::string got = HashPassword(password, account.value("salt", ""), account.value("iterations", kIterations));
    bool match = !want.empty() && want.size() == got.size() && CRYPTO_memcmp(want.data(), got.data(), want.size()) == 0;
    engine::MainThread::Post([=, this]() mutable {
      AuthResult r = match ? AuthResult{AuthResult::Status::Succeeded,
                                        {account.value("uid", ""), "", account.value("email", "")}, ""}
                           : AuthResult{AuthResult::Status::Faulted, {},
                                        "The password is invalid or the user does not have a password."};
      if (*alive)
        AnswerAccount(p, r, delay, alive);
      else
        p.Resolve(r);
    });
  });
  return p;
}

}  // namespace platform
