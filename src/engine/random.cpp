/*
 * Draws numbers from a seeded generator, or from scripted queues while they last, with static
 * helpers that use the current world's source.
 */
#include "engine/random.h"

#include <cmath>

#include "engine/world.h"

namespace engine {

int RandomSource::Range(int a, int b) {
  if (b <= a) return a;
  // The distribution includes both ends, hence b - 1: Range(0, 3) yields 0, 1 or 2.
  std::uniform_int_distribution<int> d(a, b - 1);
  return d(gen_);
}

float RandomSource::Range(float a, float b) {
  if (b <= a) return a;
  // Inclusive of both ends: draw on a 2^24 grid so b itself can come up.
  uint32_t k = gen_() & 0xFFFFFFu;
  return a + (b - a) * (static_cast<float>(k) / static_cast<float>(0xFFFFFFu));
}

int ScriptedRandom::Range(int a, int b) {
  if (!ints_.empty()) {
    int v = ints_.front();
    ints_.pop_front();
    return v;
  }
  return RandomSource::Range(a, b);
}

float ScriptedRandom::Range(float a, float b) {
  if (!floats_.empty()) {
    float v = floats_.front();
    floats_.pop_front();
    return v;
  }
  return RandomSource::Range(a, b);
}

int Random::Range(int a, int b) { return World::Current().random().Range(a, b); }
float Random::Range(float a, float b) { return World::Current().random().Range(a, b); }

Vec2 Random::insideUnitCircle() {
  // Rejection sampling keeps the density uniform.
  for (int i = 0; i < 64; ++i) {
    // Braces evaluate left to right, so x takes the first draw, which matters for scripted floats.
    Vec2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (p.sqrMagnitude() <= 1.f) return p;
  }
  // Reached only if all 64 points fall outside, for example with scripted floats; the centre is
  // returned.
  return {};
}

Vec3 Random::insideUnitSphere() {
  for (int i = 0; i < 64; ++i) {
    Vec3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
  }
  return {};
}

}  // namespace engine
