#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/routine.h"
#include "platform/services/service_stub.h"

namespace platform {

struct AuthUser {
  std::string userId;
  std::string displayName;
  std::string email;
};

struct AuthResult {
  enum class Status { Succeeded, Cancelled, Faulted };
  Status status = Status::Faulted;
  AuthUser user;
  std::string error;  // readable text when faulted
  bool ok() const { return status == Status::Succeeded; }
};

// The authentication service: an anonymous account at every start and optional
// e-mail/password accounts. Every answer arrives on the main thread.
class AuthService {
 public:
  virtual ~AuthService() = default;
  virtual engine::Pending<AuthResult> SignInAnonymously() = 0;
  virtual engine::Pending<AuthResult> CreateUserWithEmailAndPassword(const std::string& email,
                                                                      const std::string& password) = 0;
  virtual engine::Pending<AuthResult> SignInWithEmailAndPassword(const std::string& email,
                                                                  const std::string& password) = 0;
  virtual std::optional<AuthUser> currentUser() const = 0;
};

// Local stand-in. Its folder holds auth.json (behaviour: mode and delay) and
// its state: the persisted anonymous id and the e-mail accounts, each with a
// salted PBKDF2-HMAC-SHA256 hash (never the password).
class LocalAuthService : public AuthService {
 public:
  static constexpr int kIterations = 600000;
  // A stored account asking for more is refused: its hash would hold a worker for hours.
  static constexpr int kMaxIterations = 4 * kIterations;

  explicit LocalAuthService(std::string folder);
  ~LocalAuthService() override { *alive_ = false; }
  // Slow hashing runs on a worker thread; tests may run it inline instead.
  using WorkRunner = std::function<void(std::function<void()>)>;
  static void SetWorkRunner(WorkRunner runner);
  engine::Pending<AuthResult> SignInAnonymously() override;
  engine::Pending<AuthResult> CreateUserWithEmailAndPassword(const std::string& email,
                                                              const std::string& password) override;
  engine::Pending<AuthResult> SignInWithEmailAndPassword(const std::string& email,
                                                          const std::string& password) override;
  std::optional<AuthUser> currentUser() const override { return current_; }

  void SetBehaviour(StandInBehaviour b) { behaviour_ = b; }
  const StandInBehaviour& behaviour() const { return behaviour_; }
  const std::string& folder() const { return folder_; }

  // Exposed for tests of the stored form.
  static std::string HashPassword(const std::string& password, const std::string& saltHex, int iterations);
  static bool IsEmailShaped(const std::string& email);

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::string folder_;
  StandInBehaviour behaviour_;
  std::optional<AuthUser> current_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool Deliver(engine::Pending<AuthResult> p, AuthResult r);
  engine::Pending<AuthResult> Fault(const std::string& why);
  void AnswerAccount(engine::Pending<AuthResult> p, AuthResult r, double delay, std::shared_ptr<bool> alive);
  std::string statePath() const;
  void LoadState();
};

}  // namespace platform
