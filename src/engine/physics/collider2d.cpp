/*
 * Describes colliders as circles and convex polygons and answers geometry questions about them.
 * Each shape class supplies pieces in its own space through LocalShapes; WorldShapes transforms
 * them, and bounds, OverlapPoint and ClosestPoint compute from that fresh result on each call.
 * Setters report through ShapeChanged, which reaches the PhysicsSystem only while the collider has
 * a record there. Polygon pieces must stay counter-clockwise, since the containment test relies on
 * it.
 */
#include "engine/physics/collider2d.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "engine/physics/physics_records.h"

namespace engine {
namespace {

// Atomic, so colliders created on different threads still get distinct serials; the first one gets
// 1.
std::atomic<unsigned long long> g_serial{0};

// Positive when b points counter-clockwise from a, negative when clockwise, 0 when they are
// parallel. The winding and inside tests below build on this sign.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum over the edges: positive for counter-clockwise points, negative for clockwise ones.
float SignedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += Cross(p[i], p[(i + 1) % p.size()]);
  return a * 0.5f;
}

// Expects counter-clockwise points, as a clockwise polygon turns right at its corners and fails.
// The tolerance lets nearly straight corners pass.
bool IsConvex(const std::vector<Vec2>& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    if (Cross(b - a, c - b) < -1e-6f) return false;
  }
  return true;
}

// Points on an edge count as inside, so a vertex touching a candidate ear blocks it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon.
std::vector<std::vector<Vec2>> Triangulate(const std::vector<Vec2>& p) {
  std::vector<std::vector<Vec2>> out;
  std::vector<size_t> idx(p.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  size_t guard = 0;
  // Each pass removes one corner or ends the loop; the guard also bounds the number of passes.
  while (idx.size() > 3 && guard++ < p.size() * p.size()) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      size_t ip = idx[(i + idx.size() - 1) % idx.size()], ic = idx[i], in = idx[(i + 1) % idx.size()];
      Vec2 a = p[ip], b = p[ic], c = p[in];
      float turn = Cross(b - a, c - b);
      if (turn <= 1e-7f) {
        // A corner without a turn adds no area, so it goes without producing a triangle. A clear
        // right turn is reflex and cannot be an ear yet; it may become one after its neighbours
        // are clipped.
        if (std::fabs(turn) <= 1e-7f) {  // collinear middle point: drop it
          idx.erase(idx.begin() + static_cast<long>(i));
          clipped = true;
          break;
        }
        continue;  // reflex
      }
      bool ear = true;
      // Cutting off a triangle that holds another remaining vertex would cut through the outline.
      for (size_t j : idx)
        if (j != ip && j != ic && j != in && InTriangle(p[j], a, b, c)) {
          ear = false;
          break;
        }
      if (!ear) continue;
      out.push_back({a, b, c});
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon; keep what was found
  }
  // The last three corners form the final triangle, unless they are collinear or wound the wrong
  // way.
  if (idx.size() == 3) {
    std::vector<Vec2> t{p[idx[0]], p[idx[1]], p[idx[2]]};
    if (SignedArea(t) > 1e-7f) out.push_back(t);
  }
  return out;
}

Vec2 ClosestOnSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 d = b - a;
  float len2 = d.sqrMagnitude();
  // Both ends coincide, and the division below would be by zero.
  if (len2 <= 0) return a;
  float t = std::clamp(Vec2::Dot(p - a, d) / len2, 0.f, 1.f);
  return a + d * t;
}

bool PieceContains(const ShapePiece& s, Vec2 p) {
  if (s.circle) return (p - s.center).sqrMagnitude() <= s.radius * s.radius;
  if (s.points.size() < 3) return false;
  // Inside means on the left of each edge or on it, which holds only for convex counter-clockwise
  // points.
  for (size_t i = 0; i < s.points.size(); ++i)
    if (Cross(s.points[(i + 1) % s.points.size()] - s.points[i], p - s.points[i]) < 0) return false;
  return true;
}

// Finds the nearest point on the outline, even for a point inside the piece; ClosestPoint handles
// the inside case before it calls this.
Vec2 PieceClosest(const ShapePiece& s, Vec2 p) {
  if (s.circle) {
    Vec2 d = p - s.center;
    float m = d.magnitude();
    // From the centre each direction is equally near, so the rightmost point is picked.
    return m <= 1e-9f ? s.center + Vec2{s.radius, 0} : s.center + d * (s.radius / m);
  }
  Vec2 best = s.points.empty() ? p : s.points[0];
  float bestD = std::numeric_limits<float>::max();
  for (size_t i = 0; i < s.points.size(); ++i) {
    Vec2 q = ClosestOnSegment(p, s.points[i], s.points[(i + 1) % s.points.size()]);
    float d = (q - p).sqrMagnitude();
    if (d < bestD) {
      bestD = d;
      best = q;
    }
  }
  return best;
}

}  // namespace

// Removes repeated points, including a last one that closes the ring, and turns the rest
// counter-clockwise before splitting. Fewer than three distinct points or almost no area give an
// empty result. maxVertices must be at least 3, or the fan loop would not advance.
std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& polygon, size_t maxVertices) {
  std::vector<Vec2> p;
  for (Vec2 v : polygon)
    if (p.empty() || (v - p.back()).sqrMagnitude() > 1e-12f) p.push_back(v);
  while (p.size() > 1 && (p.front() - p.back()).sqrMagnitude() <= 1e-12f) p.pop_back();
  if (p.size() < 3) return {};
  float area = SignedArea(p);
  if (std::fabs(area) <= 1e-7f) return {};
  if (area < 0) std::reverse(p.begin(), p.end());
  std::vector<std::vector<Vec2>> out;
  if (IsConvex(p)) {
    if (p.size() <= maxVertices) return {p};
    // Fans that share the first vertex.
    for (size_t i = 1; i + 1 < p.size(); i += maxVertices - 2) {
      // With 10 points and a limit of 8, the first piece is points 0 to 7 and the next starts at i
      // = 7 with 0, 7, 8, 9. The step of maxVertices - 2 makes neighbours share an edge, leaving
      // no gap.
      std::vector<Vec2> piece{p[0]};
      for (size_t j = i; j < p.size() && j < i + maxVertices - 1; ++j) piece.push_back(p[j]);
      if (piece.size() >= 3) out.push_back(piece);
    }
    return out;
  }
  // Triangles have three points, so they respect any valid vertex limit.
  return Triangulate(p);
}

// ---- Collider2D ----

Collider2D::Collider2D() : serial_(++g_serial) {}

Collider2D::~Collider2D() {
  // The hooks normally detach; this covers a component freed without them.
  if (rec_)
    if (auto* w = gameObject() ? gameObject()->world() : nullptr)
      if (auto* s = w->FindSystem<PhysicsSystem>()) s->RemoveCollider(this);
}

void Collider2D::SetIsTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  ShapeChanged();
}

void Collider2D::SetOffset(Vec2 o) {
  if (offset_ == o) return;
  offset_ = o;
  ShapeChanged();
}

void Collider2D::ShapeChanged() {
  // Without a record there is nobody to tell: the queries here read the current fields each time.
  if (!rec_) return;
  if (auto* s = gameObject()->world()->FindSystem<PhysicsSystem>()) s->ColliderChanged(this);
}

void Collider2D::OnEnable() { gameObject()->world()->GetSystem<PhysicsSystem>().AddCollider(this); }

void Collider2D::OnDisable() {
  if (auto* s = gameObject()->world()->FindSystem<PhysicsSystem>()) s->RemoveCollider(this);
}

std::vector<ShapePiece> Collider2D::WorldShapes() const {
  std::vector<ShapePiece> pieces;
  LocalShapes(pieces);
  const Transform* t = transform();
  Vec3 s = t->lossyScale();
  // A circle stays a circle under uneven scale and takes the larger factor: radius 0.5 at scale
  // (2, 3) becomes 1.5.
  float radiusScale = std::max(std::fabs(s.x), std::fabs(s.y));
  // One negative axis mirrors the shape and reverses its winding; two amount to a half turn and
  // keep it.
  bool mirrored = (s.x < 0) != (s.y < 0);
  for (auto& piece : pieces) {
    if (piece.circle) {
      piece.center = t->TransformPoint(piece.center);
      piece.radius *= radiusScale;
      continue;
    }
    for (auto& p : piece.points) p = t->TransformPoint(p);
    // Restores counter-clockwise order, without which PieceContains would reject points inside.
    if (mirrored) std::reverse(piece.points.begin(), piece.points.end());
  }
  return pieces;
}

Bounds Collider2D::bounds() const {
  auto pieces = WorldShapes();
  // A collider without pieces, such as a circle of radius 0, gets a zero-size box at its object's
  // position.
  if (pieces.empty()) {
    Vec2 c = transform()->position();
    return {c, c};
  }
  constexpr float kMax = std::numeric_limits<float>::max();
  // Starts inside out, so the first piece sets all four sides.
  Bounds b{{kMax, kMax}, {-kMax, -kMax}};
  auto grow = [&b](Vec2 lo, Vec2 hi) {
    b.min = {std::min(b.min.x, lo.x), std::min(b.min.y, lo.y)};
    b.max = {std::max(b.max.x, hi.x), std::max(b.max.y, hi.y)};
  };
  for (auto& piece : pieces) {
    if (piece.circle) {
      grow(piece.center - Vec2{piece.radius, piece.radius}, piece.center + Vec2{piece.radius, piece.radius});
    } else {
      for (Vec2 p : piece.points) grow(p, p);
    }
  }
  return b;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  for (auto& piece : WorldShapes())
    if (PieceContains(piece, worldPoint)) return true;
  return false;
}

Vec2 Collider2D::ClosestPoint(Vec2 worldPoint) const {
  auto pieces = WorldShapes();
  Vec2 best = worldPoint;
  float bestD = std::numeric_limits<float>::max();
  for (auto& piece : pieces) {
    // Being inside one piece settles it. Without this test, a point inside would be moved to the
    // outline or to an inner edge between pieces.
    if (PieceContains(piece, worldPoint)) return worldPoint;
    Vec2 q = PieceClosest(piece, worldPoint);
    float d = (q - worldPoint).sqrMagnitude();
    if (d < bestD) {
      bestD = d;
      best = q;
    }
  }
  return best;
}

// ---- shapes ----

void CircleCollider2D::SetRadius(float r) {
  if (radius_ == r) return;
  radius_ = r;
  ShapeChanged();
}

void CircleCollider2D::LocalShapes(std::vector<ShapePiece>& out) const {
  // No piece at all, so such a circle contains no point, not even its centre.
  if (radius_ <= 0) return;
  ShapePiece s;
  s.circle = true;
  s.center = offset();
  s.radius = radius_;
  out.push_back(std::move(s));
}

void BoxCollider2D::SetSize(Vec2 s) {
  if (size_ == s) return;
  size_ = s;
  ShapeChanged();
}

void BoxCollider2D::LocalShapes(std::vector<ShapePiece>& out) const {
  // The absolute value makes a negative size describe the same box and keeps the corners
  // counter-clockwise.
  float hx = std::fabs(size_.x) / 2, hy = std::fabs(size_.y) / 2;
  if (hx <= 0 || hy <= 0) return;
  Vec2 o = offset();
  ShapePiece s;
  s.points = {o + Vec2{-hx, -hy}, o + Vec2{hx, -hy}, o + Vec2{hx, hy}, o + Vec2{-hx, hy}};
  out.push_back(std::move(s));
}

PolygonCollider2D::PolygonCollider2D() {
  // A unit pentagon until the template sets its points.
  std::vector<Vec2> pts;
  for (int i = 0; i < 5; ++i) {
    // Starts at the top and goes round in steps of 72 degrees, counter-clockwise, at a radius of
    // 0.5.
    float a = 3.14159265f / 2 + i * 2 * 3.14159265f / 5;
    pts.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
  }
  points_ = pts;
  pieces_ = ConvexPieces(points_);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> pts) {
  points_ = std::move(pts);
  // The split is done once per change of points rather than per query. It leaves the offset out,
  // so SetOffset does not need a new split; LocalShapes adds the offset to each copy.
  pieces_ = ConvexPieces(points_);
  ShapeChanged();
}

void PolygonCollider2D::LocalShapes(std::vector<ShapePiece>& out) const {
  Vec2 o = offset();
  for (auto& piece : pieces_) {
    ShapePiece s;
    s.points.reserve(piece.size());
    for (Vec2 p : piece) s.points.push_back(p + o);
    out.push_back(std::move(s));
  }
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // Null while the collider has no record in the simulation or its record has no body.
  return rec_ && rec_->body ? rec_->body->rb : nullptr;
}

}  // namespace engine
