#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "engine/object.h"

namespace engine {

class Component;
struct RoutineState;

// Handle to a started routine (what StartCoroutine returns). Can be awaited
// by another routine and passed to StopCoroutine.
using Coroutine = std::shared_ptr<RoutineState>;

// Return type of a game routine: `Routine Foo() { ...; co_await WaitForSeconds(1); }`.
// Nothing runs until StartCoroutine (or co_await from another routine) takes it.
class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() {
    auto h = h_;
    h_ = nullptr;
    return h;
  }
  explicit operator bool() const { return static_cast<bool>(h_); }

  // Awaiting a Routine runs it as a child of the awaiting routine.
  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  Handle h_;
};

struct Routine::ChildAwaiter {
  Routine child;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}
};
inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

enum class WaitKind { None, Frame, GameTime, RealTime, Predicate, Child };

struct RoutineState : std::enable_shared_from_this<RoutineState> {
  Routine::Handle handle;
  Component* owner = nullptr;
  std::weak_ptr<Life> ownerLife;
  bool done = false;
  bool stopped = false;
  bool running = false;
  // What the routine waits for.
  WaitKind wait = WaitKind::None;
  long long minFrame = 0;
  double deadline = 0;
  std::function<bool()> predicate;
  std::shared_ptr<RoutineState> child;
  bool ownsChild = false;  // a child started by awaiting a Routine stops with its parent
  std::weak_ptr<RoutineState> parent;

  bool finished() const { return done || stopped; }
};

namespace detail {
// Records a wait on the routine that is suspending.
void SetWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> pred);
}

// Resume on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::Frame, 0, {}); }
  void await_resume() const noexcept {}
};

// Resume on the first frame whose game time is at or past now + seconds.
struct WaitForSeconds {
  double seconds;
  explicit WaitForSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::GameTime, seconds, {}); }
  void await_resume() const noexcept {}
};

// Same, on the real clock (ignores game time entirely).
struct WaitForSecondsRealtime {
  double seconds;
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::RealTime, seconds, {}); }
  void await_resume() const noexcept {}
};

// Re-tests the predicate once a frame, from the next frame on.
struct WaitUntil {
  std::function<bool()> pred;
  explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { detail::SetWait(h, WaitKind::Predicate, 0, std::move(pred)); }
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> pred;
  explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    auto p = std::move(pred);
    detail::SetWait(h, WaitKind::Predicate, 0, [p] { return !p(); });
  }
  void await_resume() const noexcept {}
};

// Waiting on an already started routine.
struct CoroutineAwaiter {
  Coroutine target;
  bool await_ready() const noexcept { return !target || target->finished(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
inline CoroutineAwaiter operator co_await(const Coroutine& c) { return CoroutineAwaiter{c}; }

// An answer that arrives later (a service reply, a web request). Resolve it on
// the main thread (post to MainThread from workers); routines co_await it.
template <class T = std::monostate>
class Pending {
 public:
  struct State {
    bool done = false;
    std::optional<T> value;
  };

  Pending() : s_(std::make_shared<State>()) {}
  void Resolve(T value) {
    if (s_->done) return;
    s_->value = std::move(value);
    s_->done = true;
  }
  bool done() const { return s_->done; }
  const T& value() const { return *s_->value; }

  struct Awaiter {
    std::shared_ptr<State> s;
    bool await_ready() const noexcept { return s->done; }
    void await_suspend(Routine::Handle h) {
      auto st = s;
      detail::SetWait(h, WaitKind::Predicate, 0, [st] { return st->done; });
    }
    const T& await_resume() const { return *s->value; }
  };
  Awaiter operator co_await() const { return Awaiter{s_}; }

 private:
  std::shared_ptr<State> s_;
};

}  // namespace engine
