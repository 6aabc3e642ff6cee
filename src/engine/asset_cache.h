#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

// Assets by resource path, each loaded once: the first request loads it and
// later ones share it. A missing or broken asset is kept as what the loader
// gave for it (null, or an empty asset), so it is not looked for again until
// Clear(). Safe from any thread; the loader runs outside the lock, so it may
// load other assets, and of two threads asking at once the first to finish wins.
template <class T>
class AssetCache {
 public:
  using Ptr = std::shared_ptr<const T>;
  using Loader = std::function<Ptr(const std::string& path)>;

  explicit AssetCache(Loader load) : load_(std::move(load)) {}
  AssetCache(const AssetCache&) = delete;
  AssetCache& operator=(const AssetCache&) = delete;

  Ptr Get(const std::string& path) {
    {
      std::lock_guard lock(mutex_);
      if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
    }
    Ptr loaded = load_(path);
    std::lock_guard lock(mutex_);
    return byPath_.emplace(path, std::move(loaded)).first->second;
  }

  // Forgets every asset (tests, content reloads); what callers hold stays valid.
  void Clear() {
    std::lock_guard lock(mutex_);
    byPath_.clear();
  }

 private:
  std::mutex mutex_;
  std::map<std::string, Ptr> byPath_;
  Loader load_;
};

}  // namespace engine
