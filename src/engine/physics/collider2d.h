#pragma once
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {

class Rigidbody2D;
class PhysicsSystem;
namespace detail {
struct ColliderRec;
}

// Axis-aligned box in world units.
struct Bounds {
  Vec2 min, max;
  Vec2 center() const { return (min + max) * 0.5f; }
  Vec2 size() const { return max - min; }
  Vec2 extents() const { return size() * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// One convex piece of a collider: a circle or a convex polygon (counter-clockwise).
struct ShapePiece {
  bool circle = false;
  Vec2 center;
  float radius = 0;
  std::vector<Vec2> points;
};

// Base of the 2D colliders. A collider belongs to the first Rigidbody2D on its
// object or above; without one it is a static body of its own. Switching the
// component off (or deactivating/destroying its object) removes it from the
// simulation and delivers the trigger exits it owes.
class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on);
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 o);

  // The body it is attached to while it takes part in the simulation.
  Rigidbody2D* attachedRigidbody() const;

  // Geometry in world space, from the transform (works while switched off too).
  std::vector<ShapePiece> WorldShapes() const;
  Bounds bounds() const;
  bool OverlapPoint(Vec2 worldPoint) const;
  // The point of the shape nearest to worldPoint (worldPoint itself when inside).
  Vec2 ClosestPoint(Vec2 worldPoint) const;

  // Creation order; the order queries return colliders in.
  unsigned long long serial() const { return serial_; }

  void OnEnable() override;
  void OnDisable() override;

  // Convex pieces in the collider's own space, offset applied.
  virtual void LocalShapes(std::vector<ShapePiece>& out) const = 0;

 protected:
  void ShapeChanged();

 private:
  friend class PhysicsSystem;
  bool isTrigger_ = false;
  Vec2 offset_;
  unsigned long long serial_;
  detail::ColliderRec* rec_ = nullptr;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);
  void LocalShapes(std::vector<ShapePiece>& out) const override;

 private:
  float radius_ = 0.5f;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 s);
  void LocalShapes(std::vector<ShapePiece>& out) const override;

 private:
  Vec2 size_{1, 1};
};

// A simple polygon, convex or not (split into convex pieces for the simulation).
class PolygonCollider2D : public Collider2D {
 public:
  PolygonCollider2D();
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> pts);
  void LocalShapes(std::vector<ShapePiece>& out) const override;

 private:
  std::vector<Vec2> points_;
  std::vector<std::vector<Vec2>> pieces_;  // convex, counter-clockwise, offset not applied
};

// Splits a simple polygon into convex pieces of at most maxVertices points.
std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& polygon, size_t maxVertices = 8);

}  // namespace engine
