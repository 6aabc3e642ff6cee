/*
 * Turns a follow target, a confining polygon and a field of view into the world-to-pixel mapping
 * used to draw a frame. UpdateView moves the transform and has to run before view(), which reads
 * that transform and returns a CameraView snapshot. The point conversions then work on such a
 * snapshot without moving the camera. Cameras join and leave the RenderSystem's list as they are
 * enabled and disabled, and Camera::main() asks that system for its choice.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/world.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
}

// ---- CameraView ----

Vec2 CameraView::WorldToPixel(Vec2 w) const {
  // World y points up and pixel y down, hence the swapped subtraction. With the centre at (0, 0),
  // 16 pixels per unit and a 640x360 picture, world (1, 1) lands on pixel (336, 164).
  return {(w.x - center.x) * pixelsPerUnit + width * 0.5f, height * 0.5f - (w.y - center.y) * pixelsPerUnit};
}

Vec2 CameraView::PixelToWorld(Vec2 p) const {
  return {(p.x - width * 0.5f) / pixelsPerUnit + center.x, (height * 0.5f - p.y) / pixelsPerUnit + center.y};
}

Vec2 CameraView::WorldToScreen(Vec2 w) const {
  Vec2 p = WorldToPixel(w);
  return {p.x, height - p.y};
}

Vec2 CameraView::ScreenToWorld(Vec2 s) const { return PixelToWorld({s.x, height - s.y}); }

Rect CameraView::worldRect() const {
  float w = width / pixelsPerUnit, h = height / pixelsPerUnit;
  return {center.x - w / 2, center.y - h / 2, w, h};
}

// ---- ConfineShape ----

ConfineShape ConfineShape::FromRect(Rect r) {
  ConfineShape s;
  s.polygon = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  return s;
}

// Even-odd test: a ray towards +x flips the result at each edge it crosses. The strict > on both
// ends makes edges half open, so a vertex shared by two edges is not miscounted, and it skips
// horizontal edges, so the division is not by zero. An empty polygon contains nothing.
bool ConfineShape::Contains(Vec2 p) const {
  bool in = false;
  size_t n = polygon.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    Vec2 a = polygon[i], b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

Vec2 ConfineShape::ClosestPoint(Vec2 p) const {
  Vec2 best = p;
  float bestD = std::numeric_limits<float>::max();
  size_t n = polygon.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    Vec2 a = polygon[j], b = polygon[i], ab = b - a;
    float len2 = ab.sqrMagnitude();
    // Clamping t keeps the projection on the segment; a zero-length edge, from a repeated point,
    // uses its start instead of dividing by zero.
    float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    Vec2 q = a + ab * t;
    float d = (p - q).sqrMagnitude();
    if (d < bestD) {
      bestD = d;
      best = q;
    }
  }
  return best;
}

Rect ConfineShape::bounds() const {
  if (polygon.empty()) return {};
  float x0 = polygon[0].x, x1 = x0, y0 = polygon[0].y, y1 = y0;
  for (auto p : polygon) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// ---- Camera ----

Camera* Camera::main() {
  World* w = World::CurrentOrNull();
  if (!w) return nullptr;
  auto* rs = w->FindSystem<RenderSystem>();
  return rs ? rs->mainCamera() : nullptr;
}

void Camera::OnEnable() { gameObject()->world()->GetSystem<RenderSystem>().AddCamera(this); }

void Camera::OnDisable() {
  if (auto* rs = gameObject()->world()->FindSystem<RenderSystem>()) rs->RemoveCamera(this);
}

float Camera::zoom() const {
  // The clamp keeps both tangents positive and finite, so callers can divide by the result. An
  // angle of 60 gives 1, and 30 gives tan 30 / tan 15, about 2.15.
  float fov = std::clamp(fieldOfView, 1.f, 179.f);
  return std::tan(kNormalFieldOfView * 0.5f * kPi / 180.f) / std::tan(fov * 0.5f * kPi / 180.f);
}

Vec2 Camera::viewSizeInUnits() const {
  float ppu = pixelsPerUnit * zoom();
  return {Screen::width() / ppu, Screen::height() / ppu};
}

Vec2 Camera::Confined(Vec2 c) const {
  if (confine_.empty()) return c;
  Vec2 half = viewSizeInUnits() * 0.5f;
  Rect b = confine_.bounds();
  // Bounds narrower than the view: centre on that axis; nothing else fits.
  auto clampAxis = [](float v, float lo, float hi) { return lo > hi ? (lo + hi) / 2 : std::clamp(v, lo, hi); };
  // The centre has to stay half a view away from the bounds. A view 40 units wide in bounds from x
  // = 0 to 100 keeps c.x within 20 to 80; in bounds 30 wide, lo is 20 and hi is 10, so it settles
  // at 15.
  c.x = clampAxis(c.x, b.x + half.x, b.x + b.width - half.x);
  c.y = clampAxis(c.y, b.y + half.y, b.y + b.height - half.y);
  bool isRect = confine_.polygon.size() == 4;
  for (auto p : confine_.polygon)
    if ((p.x != b.x && p.x != b.x + b.width) || (p.y != b.y && p.y != b.y + b.height)) isRect = false;
  if (isRect) return c;
  // A general polygon: push the view until its corners are inside. Converges for
  // convex shapes and the usual concave map outlines; a view that cannot fit
  // stops where the last push left it.
  if (!confine_.Contains(c)) c = confine_.ClosestPoint(c);
  const Vec2 corners[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
  for (int iter = 0; iter < 16; ++iter) {
    Vec2 push;
    float worst = 0;
    for (auto k : corners) {
      Vec2 corner = c + k;
      if (confine_.Contains(corner)) continue;
      // A corner exactly on the boundary may test as outside, but its push is zero, so worst stays
      // 0 and the loop can end.
      Vec2 d = confine_.ClosestPoint(corner) - corner;
      if (d.sqrMagnitude() > worst) {
        worst = d.sqrMagnitude();
        push = d;
      }
    }
    if (worst == 0) break;
    c += push;
  }
  return c;
}

void Camera::UpdateView(float dt) {
  Vec3 pos = transform()->position();
  Vec2 c = pos.xy();
  if (auto* t = followTarget.get()) {
    Vec2 goal = t->transform()->position().xy() + followOffset;
    // The exponential keeps the follow speed independent of the frame rate: two half steps close
    // the same share of the gap to a still goal as one full step.
    if (followDamping > 0 && dt > 0) {
      float k = 1 - std::exp(-dt * 3.f / followDamping);  // about 95 % of the gap per damping time
      c = c + (goal - c) * k;
    } else {
      c = goal;
    }
  }
  c = Confined(c);
  if (c.x != pos.x || c.y != pos.y) transform()->SetPosition({c.x, c.y, pos.z});
}

CameraView Camera::view() const {
  CameraView v;
  v.width = Screen::width();
  v.height = Screen::height();
  v.pixelsPerUnit = pixelsPerUnit * zoom();
  // Shake joins after the transform was confined, so it can show a little beyond the shape.
  // Rounding then moves a centre of 1.03 at 16 pixels per unit from pixel 16.48 to 16, which is
  // 1.0.
  Vec2 c = transform()->position().xy() + shakeOffset;
  // Land the view on whole logical pixels so still sprites do not shimmer.
  v.center = {std::round(c.x * v.pixelsPerUnit) / v.pixelsPerUnit, std::round(c.y * v.pixelsPerUnit) / v.pixelsPerUnit};
  return v;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  Vec2 w = view().ScreenToWorld(s.xy());
  return {w.x, w.y, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
  Vec2 s = view().WorldToScreen(w.xy());
  return {s.x, s.y, w.z};
}

}  // namespace engine
