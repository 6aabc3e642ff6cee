#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/game_object.h"

namespace engine {

// Listeners of one happening: a click, a value change, a manager telling the
// layers above it that something changed. A signal is a member of the object
// that emits it, so two worlds never share listeners.
//
// Connect(owner, fn) binds the listener to an object: once the owner is
// destroyed or marked for destruction the listener is dropped and never called
// again. AddListener(fn) adds one that stays until it is removed (a widget's
// listeners, added by whoever builds the widget).
//
// Invoke is safe against changes while it runs: a listener added during it
// waits for the next Invoke, one removed during it is not called, and a signal
// destroyed by one of its listeners calls nobody after that.
template <class... A>
class Signal {
 public:
  using Fn = std::function<void(A...)>;
  using ListenerId = int;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() {
    *alive_ = false;
    for (auto& e : entries_) e->removed = true;
  }

  ListenerId Connect(const Component* owner, Fn fn) { return Add(std::move(fn), owner, owner, nullptr); }
  ListenerId Connect(const GameObject* owner, Fn fn) { return Add(std::move(fn), owner, nullptr, owner); }
  ListenerId AddListener(Fn fn) { return Add(std::move(fn), nullptr, nullptr, nullptr); }

  bool RemoveListener(ListenerId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if ((*it)->id == id) {
        (*it)->removed = true;
        entries_.erase(it);
        return true;
      }
    return false;
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }
  // Listeners that would run now (those of dead owners do not count).
  int listenerCount() const {
    int n = 0;
    for (auto& e : entries_) n += !e->removed && !OwnerGone(*e);
    return n;
  }

  void Invoke(A... args) {
    std::shared_ptr<bool> alive = alive_;
    auto snapshot = entries_;
    bool dropped = false;
    for (auto& e : snapshot) {
      if (!*alive) return;
      if (e->removed) continue;
      if (OwnerGone(*e)) {
        e->removed = true;
        dropped = true;
        continue;
      }
      e->fn(args...);
    }
    if (dropped && *alive) std::erase_if(entries_, [](const auto& e) { return e->removed; });
  }

 private:
  struct Entry {
    ListenerId id = 0;
    Fn fn;
    bool owned = false;
    std::weak_ptr<Life> life;
    const Component* component = nullptr;
    const GameObject* object = nullptr;
    bool removed = false;
  };

  ListenerId Add(Fn fn, const Object* owner, const Component* component, const GameObject* object) {
    auto e = std::make_shared<Entry>();
    e->id = ++lastId_;
    e->fn = std::move(fn);
    if (owner) {
      e->owned = true;
      e->life = owner->lifeToken();
      e->component = component;
      e->object = object;
    }
    entries_.push_back(std::move(e));
    return lastId_;
  }

  static bool OwnerGone(const Entry& e) {
    if (!e.owned) return false;
    auto life = e.life.lock();
    if (!life || !life->alive) return true;  // the pointers below are only read while the owner exists
    return e.component ? !IsAlive(e.component) : !IsAlive(e.object);
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  ListenerId lastId_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
