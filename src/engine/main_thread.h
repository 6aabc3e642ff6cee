#pragma once
#include <functional>

namespace engine {

// Work posted from other threads, run on the main thread at the start of a frame.
struct MainThread {
  static void Post(std::function<void()> fn);
  // Runs everything queued so far; returns how many ran.
  static int Drain();
  static void Clear();
};

}  // namespace engine
