#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Listeners of a widget event (a click, a value change). AddListener returns a
// handle for RemoveListener. A listener added while the event runs waits for the
// next Invoke; one removed while it runs is not called.
template <class... A>
class UIEvent {
 public:
  using Fn = std::function<void(A...)>;
  using ListenerId = int;

  ListenerId AddListener(Fn fn) {
    auto e = std::make_shared<Entry>();
    e->id = ++lastId_;
    e->fn = std::move(fn);
    entries_.push_back(std::move(e));
    return lastId_;
  }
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
  int listenerCount() const { return static_cast<int>(entries_.size()); }

  void Invoke(A... args) {
    auto snapshot = entries_;
    for (auto& e : snapshot)
      if (!e->removed) e->fn(args...);
  }

 private:
  struct Entry {
    int id = 0;
    Fn fn;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  int lastId_ = 0;
};

}  // namespace engine
