/*
 * Signs players in against a JSON file, imitating an online account service. Anonymous sign-in
 * finishes its work within the call; the e-mail calls check their input, hash the password on a
 * worker, then post back to the main thread, where the result is settled and answered after the
 * configured delay. The account data sits in a shared State behind a mutex, so a job under way can
 * still use it after the service is destroyed. The alive flag tells such a job whether the
 * service's own members may still be touched.
 */
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <optional>
#include <regex>
#include <thread>

#include "engine/log.h"
#include "engine/main_thread.h"
#include "platform/services/auth.h"

namespace platform {
namespace {

const char* kNetworkError = "A network error (such as timeout, interrupted connection or unreachable host) has occurred.";

// Writes the high half of a byte first, in lower case: 0x3F becomes "3f". HashPassword's results
// are compared as text, so this form has to stay stable.
std::string ToHex(const unsigned char* p, size_t n) {
  static const char* d = "0123456789abcdef";
  std::string s(n * 2, '0');
  for (size_t i = 0; i < n; ++i) {
    s[2 * i] = d[p[i] >> 4];
    s[2 * i + 1] = d[p[i] & 15];
  }
  return s;
}

// An empty text passes, since it has no odd digit and no wrong one; callers that need content have
// to test for it themselves.
bool IsHex(const std::string& h) {
  return h.size() % 2 == 0 && std::all_of(h.begin(), h.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// Nothing when the text is not whole bytes of hex digits.
std::optional<std::vector<unsigned char>> FromHex(const std::string& h) {
  if (!IsHex(h)) return std::nullopt;
  // For "a7" the digits are 10 and 7, giving 10 * 16 + 7 = 167. Only meaningful for hex digits,
  // which the IsHex test above guarantees.
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10; };
  std::vector<unsigned char> out;
  for (size_t i = 0; i + 1 < h.size(); i += 2) out.push_back(static_cast<unsigned char>(digit(h[i]) * 16 + digit(h[i + 1])));
  return out;
}

// Expects an object; checking the kind first keeps the later get<std::string>() calls from
// throwing.
bool IsText(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string();
}

// A stored account the sign-in can use as it stands: texts where texts belong,
// a hex salt and hash, and an iteration count that cannot keep a worker busy for hours.
bool IsUsableAccount(const nlohmann::json& a) {
  if (!a.is_object() || !IsText(a, "email") || !IsText(a, "uid") || !IsText(a, "salt") || !IsText(a, "hash"))
    return false;
  auto it = a.find("iterations");
  // The count may be absent, in which case sign-in uses kIterations. When present it must be a
  // whole number from 1 to 2400000; a fraction is refused by its kind.
  if (it != a.end() && (!it->is_number_integer() || it->get<std::int64_t>() < 1 ||
                        it->get<std::int64_t>() > LocalAuthService::kMaxIterations))
    return false;
  return IsHex(a["salt"].get<std::string>()) && IsHex(a["hash"].get<std::string>());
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
  // Maps a random byte onto the 62 characters: 200 % 62 = 14, which picks 'O'.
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

// The thread is detached and never joined, so fn must own or share whatever it uses. With a runner
// set, the runner decides when and where fn runs.
void RunOffThread(std::function<void()> fn) {
  if (Runner())
    Runner()(std::move(fn));
  else
    std::thread(std::move(fn)).detach();
}

}  // namespace

void LocalAuthService::SetWorkRunner(WorkRunner runner) { Runner() = std::move(runner); }

// Held through a shared_ptr so that a posted creation can still store its account once the service
// is gone. The mutex guards data after construction.
struct LocalAuthService::State {
  std::mutex mutex;
  nlohmann::json data = nlohmann::json::object();
};

// A folder that cannot be created is not an error here; it shows later as a warning when the state
// is written.
LocalAuthService::LocalAuthService(std::string folder) : state_(std::make_shared<State>()), folder_(std::move(folder)) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  behaviour_ = StandInBehaviour::From(ReadJsonFile(folder_ + "/auth.json").value_or(nlohmann::json::object()),
                                      "QM_AUTH");
  LoadState();
}

// The stand-in's state, checked part by part: a part of the wrong kind is
// dropped (logged) and rewritten with the next change of the state.
void LocalAuthService::LoadState() {
  // No lock is needed: this runs from the constructor, before another thread can hold the state.
  auto& d = state_->data;
  auto j = ReadJsonFile(statePath());
  if (j && !j->is_object()) engine::Log::Warning("Auth stand-in: {} is not an object; ignored", statePath());
  if (j && j->is_object()) d = std::move(*j);
  if (d.contains("anonymousId") && !d["anonymousId"].is_string()) {
    engine::Log::Warning("Auth stand-in: the stored anonymous id is not a text; a new one will be made");
    d.erase("anonymousId");
  }
  nlohmann::json accounts = nlohmann::json::array();
  if (auto it = d.find("accounts"); it != d.end()) {
    if (!it->is_array()) {
      engine::Log::Warning("Auth stand-in: the stored accounts are not a list; ignored");
    } else {
      for (auto& a : *it) {
        if (IsUsableAccount(a))
          accounts.push_back(a);
        else
          engine::Log::Warning("Auth stand-in: a stored account of the wrong shape was ignored");
      }
    }
  }
  // Leaves a list in place even when the file had none, so the other methods can loop over it and
  // append to it directly.
  d["accounts"] = std::move(accounts);
}

std::string LocalAuthService::statePath() const { return folder_ + "/auth_state.json"; }

// Gives 64 hex digits for the 32-byte result. An empty text means failure (a salt that is not hex,
// a count out of range, or an OpenSSL error), and callers must test for it. It is static and reads
// no members, so a worker can call it without the service.
std::string LocalAuthService::HashPassword(const std::string& password, const std::string& saltHex, int iterations) {
  auto salt = FromHex(saltHex);
  if (!salt || iterations < 1 || iterations > kMaxIterations) return {};
  unsigned char out[32];
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt->data(),
                        static_cast<int>(salt->size()), iterations, EVP_sha256(), sizeof out, out) != 1)
    return {};
  return ToHex(out, sizeof out);
}

bool LocalAuthService::IsEmailShaped(const std::string& email) {
  static const std::regex shape(R"(^[A-Za-z0-9._%+\-]+@[A-Za-z0-9\-]+(\.[A-Za-z0-9\-]+)*\.[A-Za-z]{2,}$)");
  return email.size() <= 254 && std::regex_match(email, shape);
}

// The mode has the last word: Cancel and Fail replace whatever result was passed in. Under Never
// nothing is scheduled, so p stays unresolved, and false is returned.
bool LocalAuthService::Deliver(engine::Pending<AuthResult> p, AuthResult r) {
  if (behaviour_.mode == StandInBehaviour::Mode::Never) return false;
  if (behaviour_.mode == StandInBehaviour::Mode::Cancel) r = AuthResult{AuthResult::Status::Cancelled, {}, ""};
  if (behaviour_.mode == StandInBehaviour::Mode::Fail) r = AuthResult{AuthResult::Status::Faulted, {}, kNetworkError};
  AnswerLater(behaviour_.delaySeconds, [p, r]() mutable { p.Resolve(r); });
  return true;
}

// Goes through Deliver, so a refusal also takes the configured delay and obeys the mode: under
// Cancel the caller sees Cancelled, not `why`.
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

// The id is made once and reused from the state file on later starts. current_ changes during the
// call, before the delayed answer arrives.
engine::Pending<AuthResult> LocalAuthService::SignInAnonymously() {
  engine::Pending<AuthResult> p;
  // Faulted by default; in the other modes the block below is skipped and Deliver substitutes its
  // own result or stays silent.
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

// Checks for a taken address twice: here, to spare the slow hash, and again when the hash is done.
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
      if (a["email"] == Lower(email)) return fail("The email address is already in use by another account.");
  }
  std::string salt = RandomHex(16);
  // Everything the job needs is copied now, because the members may be gone by the time it runs.
  // The delay is thereby fixed at the value in force at the call.
  auto state = state_;
  auto alive = alive_;
  std::string path = statePath(), folder = folder_;
  double delay = behaviour_.delaySeconds;
  std::string mail = Lower(email);
  RunOffThread([=, this]() mutable {
    std::string hash;
    try {
      hash = HashPassword(password, salt, kIterations);
    } catch (...) {
      hash.clear();  // answered below as an internal error
    }
    // The account is stored on the main thread, not on the worker, so that *alive is read on the
    // thread where answers are delivered.
    engine::MainThread::Post([=, this]() mutable {
      AuthResult r;
      {
        std::lock_guard lock(state->mutex);
        // Another creation for the same address may have finished while this one was hashing, so
        // without this second look the address could be stored twice.
        bool taken = false;
        for (auto& a : state->data["accounts"]) taken = taken || a["email"] == mail;
        if (taken || hash.empty()) {
          r = {AuthResult::Status::Faulted, {}, taken ? "The email address is already in use by another account." : "Internal error."};
        } else {
          std::string uid = NewUserId();
          state->data["accounts"].push_back(
              {{"email", mail}, {"uid", uid}, {"salt", salt}, {"hash", hash}, {"iterations", kIterations}});
          // A failed write only warns: the account exists for this run but will not be there at
          // the next start.
          if (!WriteJsonFile(path, state->data)) engine::Log::Warning("Auth stand-in: cannot keep its state in {}", folder);
          r = {AuthResult::Status::Succeeded, {uid, "", mail}, ""};
        }
      }
      // With the service gone, the caller is still answered, at once and without the delay, and no
      // signed-in user is recorded.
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
  // Starts as JSON null, which marks "not found" below. The match is copied out, so the worker
  // reads it without holding the mutex.
  nlohmann::json account;
  {
    std::lock_guard lock(state_->mutex);
    for (auto& a : state_->data["accounts"])
      if (a["email"] == Lower(email)) account = a;
  }
  if (account.is_null())
    return fail("There is no user record corresponding to this identifier. The user may have been deleted.");
  auto alive = alive_;
  double delay = behaviour_.delaySeconds;
  RunOffThread([=, this]() mutable {
    // Nothing may escape a worker: an account that cannot be checked is answered with a fault.
    bool match = false, failed = false;
    try {
      std::string want = account["hash"].get<std::string>();
      // The stored count is used, so accounts hashed with a different count than today's
      // kIterations can still be checked.
      int iterations = account.contains("iterations") ? account["iterations"].get<int>() : kIterations;
      std::string got = HashPassword(password, account["salt"].get<std::string>(), iterations);
      failed = got.empty();
      // CRYPTO_memcmp takes the same time wherever the texts differ, but it needs equal lengths,
      // hence the size test before it. The empty test stops an account with an empty stored hash
      // from matching.
      match = !want.empty() && want.size() == got.size() && CRYPTO_memcmp(want.data(), got.data(), want.size()) == 0;
    } catch (...) {
      // An exception leaving a plain thread would end the program; as a flag it becomes an
      // "Internal error." answer instead of a wrong-password one.
      failed = true;
    }
    engine::MainThread::Post([=, this]() mutable {
      AuthResult r = match    ? AuthResult{AuthResult::Status::Succeeded,
                                           {account["uid"].get<std::string>(), "", account["email"].get<std::string>()}, ""}
                     : failed ? AuthResult{AuthResult::Status::Faulted, {}, "Internal error."}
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
