// Sign-in and remote configuration of the data manager.
#include <charconv>

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/services/auth.h"
#include "platform/services/remote_config.h"
#include "platform/services/services.h"
#include "ui/hud/ui_manager.h"
#include "ui/popup_manager.h"
#include "world/start_scene.h"

namespace {

// Two to four dotted non-negative integers; nothing otherwise.
std::optional<std::vector<long long>> ParseVersion(const std::string& text) {
  // Splits on dots and reads each piece as a number, so "1.10.3" becomes 1, 10, 3. An empty piece
  // refuses the whole text, which covers empty text, "1..2" and a trailing dot.
  std::vector<long long> parts;
  size_t start = 0;
  while (true) {
    size_t dot = text.find('.', start);
    std::string piece = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (piece.empty()) return std::nullopt;
    long long v = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    // from_chars stops at the first character that is no digit, so the end is compared too: "2b"
    // would otherwise read as 2. A number too large for long long comes back as an error, and the
    // sign is checked because a minus is accepted.
    if (ec != std::errc() || end != piece.data() + piece.size() || v < 0) return std::nullopt;
    parts.push_back(v);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
  return parts;
}

// The main scene's loading overlay, while an account request was out.
void HideLoadingOverlay() {
  if (auto* ui = UIManager::instance()) ui->SetActiveLoading(false);
}

// Without a service the answer is a fault like any other: the player is told,
// and nothing is left waiting for an answer that cannot come.
platform::AuthResult NoAuthService() {
  return platform::AuthResult{platform::AuthResult::Status::Faulted, {}, "no authentication service"};
}

}  // namespace

// Without a service, ApplyRemoteConfig looks its keys up here with at(), which throws on a key
// that is not listed, so a key read through its get needs an entry here.
const std::map<std::string, std::string>& DatabaseManager::RemoteConfigDefaults() {
  static const std::map<std::string, std::string> defaults = {
      {"min_supported_version", "0.0.0"}, {"store_url_android", ""}, {"store_url_ios", ""},
      {"mailbox_enabled", "false"},       {"mailbox_target_uids", ""},
  };
  return defaults;
}

std::string DatabaseManager::ApplicationVersion() {
#ifdef QM_VERSION
  return QM_VERSION;
#else
  // Equal to the default min_supported_version, so with the defaults a build without QM_VERSION
  // asks for no update; a higher configured minimum does force one.
  return "0.0.0";
#endif
}

bool DatabaseManager::IsVersionLower(const std::string& current, const std::string& min) {
  auto a = ParseVersion(current), b = ParseVersion(min);
  // A version that cannot be read on either side counts as not lower, so a malformed configured
  // minimum does not force an update.
  if (!a || !b) return false;
  size_t n = std::max(a->size(), b->size());
  for (size_t i = 0; i < n; ++i) {
    // A part that is not given is lower than any given part (1.2 < 1.2.0).
    if (i >= a->size()) return true;
    if (i >= b->size()) return false;
    // The first differing part decides, compared as a number: 1.9 against 1.10 gives 9 < 10, so
    // lower, where a text comparison would say the opposite.
    if ((*a)[i] != (*b)[i]) return (*a)[i] < (*b)[i];
  }
  return false;
}

void DatabaseManager::FetchRemoteConfig() { StartCoroutine(RemoteConfigChain()); }

engine::Routine DatabaseManager::RemoteConfigChain() {
  platform::RemoteConfigService* rc = platform::Services::RemoteConfig();
  if (rc) {
    // Each step goes on once the previous one has answered, success or not.
    co_await rc->SetDefaultsAsync(RemoteConfigDefaults());
    co_await rc->FetchAsync(RemoteConfigCacheSeconds);
    co_await rc->ActivateAsync();
    ApplyRemoteConfig();
  } else {
    engine::Log::Warning("Remote configuration service missing; defaults apply");
    ApplyRemoteConfig();
  }
  // Raised last and on both paths, so code that waits for it finds the update, store and mailbox
  // fields already set.
  remoteConfigComplete = true;
}

void DatabaseManager::ApplyRemoteConfig() {
  platform::RemoteConfigService* rc = platform::Services::RemoteConfig();
  auto get = [rc](const std::string& key) {
    return rc ? rc->GetString(key) : RemoteConfigDefaults().at(key);
  };
  std::string minVersion = get("min_supported_version");
  forceUpdateRequired = IsVersionLower(ApplicationVersion(), minVersion);
  storeUrl = get("store_url_android");
  mailboxEnabled = rc ? rc->GetBool("mailbox_enabled") : false;
  mailboxTargetUids = get("mailbox_target_uids");
  engine::Log::Info("RemoteConfig 적용: minVersion={}, forceUpdate={}, mailboxEnabled={}", minVersion,
                    forceUpdateRequired ? "True" : "False", mailboxEnabled ? "True" : "False");
}

void DatabaseManager::WriteLocalDataAfterSignIn() {
  if (auto r = SaveLocalData(); !r) engine::Log::Error("Device save not written after sign-in: {}", r.error);
}

void DatabaseManager::CreateGuestUser() { StartCoroutine(GuestSignIn()); }

// Ends with createUserIdComplete true whatever the service answers: success leaves by co_return,
// while no service, a cancel and a fault all fall through to the shared ending.
engine::Routine DatabaseManager::GuestSignIn() {
  engine::Log::Info("신규 게스트 유저 생성");
  platform::AuthService* service = auth ? auth : platform::Services::Auth();
  if (!service) {
    engine::Log::Error("SignInAnonymouslyAsync encountered an error: no authentication service");
  } else {
    // Held in a local that outlives r, which is only a reference to the awaited result.
    auto answer = service->SignInAnonymously();
    const platform::AuthResult& r = co_await answer;
    if (r.status == platform::AuthResult::Status::Cancelled) {
      engine::Log::Error("SignInAnonymouslyAsync was canceled.");
    } else if (r.status == platform::AuthResult::Status::Faulted) {
      engine::Log::Error("SignInAnonymouslyAsync encountered an error: " + r.error);
    } else {
      engine::Log::Info("User signed in successfully: {} ({})", r.user.displayName, r.user.userId);
      localData.UserId = r.user.userId;
      // The id is set before the flag goes up, so a waiter sees the new one. A failed write is
      // only logged, and the id still holds for this run.
      WriteLocalDataAfterSignIn();
      createUserIdComplete = true;
      co_return;
    }
  }
  // Offline or refused: go on with the id this device had before (empty on a
  // first start, which leaves the mailbox off) rather than waiting forever.
  engine::Log::Warning("Anonymous sign-in failed; continuing with the previous user id '{}'", localData.UserId);
  createUserIdComplete = true;
}

void DatabaseManager::CreateUserWithEmailAndPassword(const std::string& email, const std::string& password) {
  StartCoroutine(EmailSignUp(email, password));
}

// The strings are taken by value because the coroutine keeps its parameters in its own frame;
// references could dangle once the caller has returned with the request still out.
engine::Routine DatabaseManager::EmailSignUp(std::string email, std::string password) {
  platform::AuthService* service = auth ? auth : platform::Services::Auth();
  // Starts as a fault, so with no service the code below takes the fault branch and shows the
  // popup without a separate check.
  platform::AuthResult r = NoAuthService();
  if (service) {
    auto answer = service->CreateUserWithEmailAndPassword(email, password);
    // Overwrites this copy once the request has been started and before the wait, so nothing after
    // this line may use the password.
    password.assign(password.size(), '\0');
    r = co_await answer;
  }
  if (r.status == platform::AuthResult::Status::Cancelled) {
    engine::Log::Info("CreateUserWithEmailAndPasswordAsync was canceled.");
  } else if (r.status == platform::AuthResult::Status::Faulted) {
    engine::Log::Error("CreateUserWithEmailAndPasswordAsync encountered an error: " + r.error);
    PopupManager::Instance()->NotificationPopup(PopupMessage::CloudSignUpFail);
  } else {
    engine::Log::Info("Firebase user created successfully: {} ({})", r.user.displayName, r.user.userId);
    // Only CloudId changes; UserId, set by the guest sign-in, is left as it was.
    localData.CloudId = r.user.userId;
    WriteLocalDataAfterSignIn();
    emailSignUpSucceeded.Invoke();
  }
  HideLoadingOverlay();  // in every case
}

void DatabaseManager::SignInWithEmailAndPassword(const std::string& email, const std::string& password) {
  StartCoroutine(EmailSignIn(email, password));
}

engine::Routine DatabaseManager::EmailSignIn(std::string email, std::string password) {
  platform::AuthService* service = auth ? auth : platform::Services::Auth();
  platform::AuthResult r = NoAuthService();
  if (service) {
    auto answer = service->SignInWithEmailAndPassword(email, password);
    password.assign(password.size(), '\0');
    r = co_await answer;
  }
  if (r.status == platform::AuthResult::Status::Cancelled) {
    engine::Log::Info("SignInWithEmailAndPasswordAsync was canceled.");
    HideLoadingOverlay();
    // The start scene has a loading object of its own beside the overlay; the scene or the object
    // may be absent, hence both checks.
    if (auto* start = StartScene::instance())
      if (auto* loading = start->loading.get()) loading->SetActive(false);
  } else if (r.status == platform::AuthResult::Status::Faulted) {
    engine::Log::Error("SignInWithEmailAndPasswordAsync encountered an error: " + r.error);
    HideLoadingOverlay();
    PopupManager::Instance()->NotificationPopup(PopupMessage::CloudSignInFail);
  } else {
    engine::Log::Info("User signed in successfully: {} ({})", r.user.displayName, r.user.userId);
    localData.CloudId = r.user.userId;
    WriteLocalDataAfterSignIn();
    emailSignInSucceeded.Invoke();
    HideLoadingOverlay();
  }
}
