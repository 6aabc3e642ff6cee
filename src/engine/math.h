/*
 * Small float value types for positions, directions, colours and rectangles. Operators return new
 * values and the compound forms change the left side. Vec2 and Vec3 convert into each other
 * implicitly, so a Vec3 handed to something that takes a Vec2 silently loses its z.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Compares members exactly, without tolerance: results of different calculations that should
  // match may still differ in the last bit.
  constexpr bool operator==(const Vec2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root where only the order of lengths matters; compare it with a squared
  // limit.
  float sqrMagnitude() const { return x * x + y * y; }
  Vec2 normalized() const {
    float m = magnitude();
    // Vectors this short have no reliable direction and give zero, which also avoids dividing by
    // zero. Callers must expect a result of length 0 as well as 1.
    return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
  }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
  static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    // Keeps the result between a and b: t = 1.5 gives b, t = -1 gives a.
    t = std::clamp(t, 0.f, 1.f);
    return a + (b - a) * t;
  }
  static Vec2 MoveTowards(Vec2 cur, Vec2 target, float maxDelta) {
    Vec2 d = target - cur;
    float m = d.magnitude();
    // Lands exactly on the target when it is within reach, so repeated steps never overshoot.
    // Otherwise it goes maxDelta along the line: from (0,0) towards (3,4) with 2, the distance is
    // 5 and the result (1.2, 1.6). A negative maxDelta moves away from the target, and the zero
    // test then guards the division.
    if (m <= maxDelta || m == 0.f) return target;
    return cur + d / m * maxDelta;
  }
};
inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Left implicit so that 2D results can be used as 3D positions, with z = 0.
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr operator Vec2() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 normalized() const {
    float m = magnitude();
    // Same short-vector rule as in Vec2, with z counted in the length.
    return m > 1e-5f ? Vec3{x / m, y / m, z / m} : Vec3{};
  }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
};
inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Color {
  // A default colour is opaque white, not transparent black as Clear() is.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const Rect&) const = default;
  // All four edges count as inside, so a point on the border shared by two rectangles lies in
  // both. A negative width or height contains nothing.
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
};

}  // namespace engine
