#pragma once
#include <functional>

namespace engine {

// Work posted from other threads, run on the main thread at the start of a frame.
struct MainThread {
  static void Post(std::function<void()> fn);
  // Runs once the world's real clock reaches dueRealTime (seconds since start);
  // lets stand-ins for online services answer after a delay.
  static void PostAt(double dueRealTime, std::function<void()> fn);
  // Runs everything queued so far and every timed post that is due; returns how many ran.
  static int Drain(double nowRealTime = 0);
  static void Clear();
};

}  // namespace engine
