#pragma once
#include <cstdint>
#include <deque>
#include <random>

#include "engine/math.h"

namespace engine {

// The one randomness source. Integer draws are upper-exclusive (a when b <= a);
// float draws include both ends.
class RandomSource {
 public:
  explicit RandomSource(uint32_t seed = 12345) : gen_(seed) {}
  virtual ~RandomSource() = default;
  virtual int Range(int a, int b);
  virtual float Range(float a, float b);
  void Seed(uint32_t seed) { gen_.seed(seed); }

 protected:
  std::mt19937 gen_;
};

// Returns scripted values first (ints and floats in separate queues), then
// falls back to the seeded generator. Scripted values are returned as given,
// so a test can pin a draw exactly.
class ScriptedRandom : public RandomSource {
 public:
  using RandomSource::RandomSource;
  void PushInt(int v) { ints_.push_back(v); }
  void PushFloat(float v) { floats_.push_back(v); }
  void Clear() { ints_.clear(); floats_.clear(); }
  size_t pendingInts() const { return ints_.size(); }
  size_t pendingFloats() const { return floats_.size(); }
  int Range(int a, int b) override;
  float Range(float a, float b) override;

 private:
  std::deque<int> ints_;
  std::deque<float> floats_;
};

// Static front over the current world's source.
struct Random {
  static int Range(int a, int b);
  static float Range(float a, float b);
  static float value() { return Range(0.f, 1.f); }
  static Vec2 insideUnitCircle();
  static Vec3 insideUnitSphere();
};

}  // namespace engine
