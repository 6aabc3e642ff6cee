#pragma once
#include <chrono>

namespace engine {

// Real time source in seconds. Headless runs and tests use FakeClock.
class RealClock {
 public:
  virtual ~RealClock() = default;
  virtual double Now() const = 0;
};

class SystemClock : public RealClock {
 public:
  double Now() const override {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }
};

class FakeClock : public RealClock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }
  void Set(double t) { now_ = t; }

 private:
  double now_ = 1000.0;
};

}  // namespace engine
