#pragma once
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace platform::l10n {

// Callbacks by id. A callback may add or remove callbacks while they run:
// every one present when Invoke began runs unless it was removed on the way.
template <class... A>
class Listeners {
 public:
  int Add(std::function<void(A...)> fn) {
    int id = next_++;
    items_.emplace_back(id, std::move(fn));
    return id;
  }
  void Remove(int id) {
    std::erase_if(items_, [id](const auto& l) { return l.first == id; });
  }
  void Invoke(const A&... args) {
    std::vector<int> ids;
    for (auto& l : items_) ids.push_back(l.first);
    for (int id : ids) {
      auto it = std::find_if(items_.begin(), items_.end(), [id](const auto& l) { return l.first == id; });
      if (it == items_.end()) continue;
      auto fn = it->second;  // the list may change under the call
      fn(args...);
    }
  }

 private:
  std::vector<std::pair<int, std::function<void(A...)>>> items_;
  int next_ = 1;
};

}  // namespace platform::l10n
