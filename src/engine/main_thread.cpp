/*
 * Collects callbacks under one mutex and runs them on whichever thread calls Drain. Plain posts
 * run first, in posting order, then the timed ones that are due. Both are moved out of the shared
 * containers before running, so a callback may post again without deadlock; what it posts waits
 * for the next Drain.
 */
#include "engine/main_thread.h"

#include <algorithm>
#include <deque>
#include <vector>
#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
std::deque<std::function<void()>> g_queue;
struct Timed {
  double due;
  unsigned long long seq;
  std::function<void()> fn;
};
std::vector<Timed> g_timed;
unsigned long long g_seq = 0;
}  // namespace

void MainThread::Post(std::function<void()> fn) {
  std::lock_guard lock(g_mutex);
  g_queue.push_back(std::move(fn));
}

void MainThread::PostAt(double dueRealTime, std::function<void()> fn) {
  std::lock_guard lock(g_mutex);
  g_timed.push_back({dueRealTime, g_seq++, std::move(fn)});
}

int MainThread::Drain(double now) {
  std::deque<std::function<void()>> batch;
  std::vector<Timed> due;
  {
    std::lock_guard lock(g_mutex);
    batch.swap(g_queue);
    for (auto it = g_timed.begin(); it != g_timed.end();) {
      // The small slack lets a post run on time when rounding leaves the clock a hair below its
      // due time.
      if (it->due <= now + 1e-9) {
        due.push_back(std::move(*it));
        it = g_timed.erase(it);
      } else {
        ++it;
      }
    }
  }
  // std::sort does not keep equal elements in order, so seq breaks ties: two posts due at the same
  // time run in the order they were posted.
  std::sort(due.begin(), due.end(),
            [](const Timed& a, const Timed& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (auto& fn : batch) fn();
  for (auto& t : due) t.fn();
  return static_cast<int>(batch.size() + due.size());
}

void MainThread::Clear() {
  std::lock_guard lock(g_mutex);
  g_queue.clear();
  g_timed.clear();
}

}  // namespace engine
