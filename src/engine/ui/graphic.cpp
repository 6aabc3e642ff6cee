/*
 * Turns canvas rectangles, whose y runs up, into pixel rectangles with y down, and draws fills,
 * sprites, nine-slices and partly filled images with them. Canvas rectangles pass through
 * ToPixels, so screen and world-space canvases share the same drawing code. Clips are converted
 * the same way and kept as a stack. Image chooses a source and a canvas rectangle from its type
 * and leaves the drawing to the painter.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/render/screen.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

// Rectangles that don't overlap give a width or height of 0, not a negative one.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Rounds the edges, not the size, so neighbours stay flush: 0 to 10.4 and 10.4 to 20.8 become 0 to
// 10 and 10 to 21. The swaps accept the corners in either order.
Rect Snap(float x0, float y0, float x1, float y1) {
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  x0 = std::round(x0);
  y0 = std::round(y0);
  x1 = std::round(x1);
  y1 = std::round(y1);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// ---- UiPainter ----

UiPainter::UiPainter(Graphics& g) : g_(g) {}

UiPainter::UiPainter(Graphics& g, const Canvas& canvas, const CameraView& view) : g_(g), world_(true), view_(view) {
  Vec3 o = canvas.transform()->position();
  Vec3 s = canvas.transform()->lossyScale();
  // At 100 pixels per unit and a scale of 1, a canvas pixel is 0.01 world units; a zero or
  // negative setting falls back to 1.
  float k = canvas.pixelsPerUnit > 0 ? 1 / canvas.pixelsPerUnit : 1;
  worldOrigin_ = o.xy();
  worldScale_ = {s.x * k, s.y * k};
  scale_ = std::fabs(worldScale_.x) * view.pixelsPerUnit;
}

Rect UiPainter::ToPixels(const Rect& r) const {
  if (!world_) {
    float H = static_cast<float>(Screen::height());
    // The flip starts from the top edge: with H = 600, y = 100 and a height of 50, the rectangle
    // covers 450 to 500 from the top.
    return Snap(r.x, H - (r.y + r.height), r.x + r.width, H - r.y);
  }
  Vec2 a = view_.WorldToPixel({worldOrigin_.x + r.x * worldScale_.x, worldOrigin_.y + r.y * worldScale_.y});
  Vec2 b = view_.WorldToPixel({worldOrigin_.x + (r.x + r.width) * worldScale_.x,
                               worldOrigin_.y + (r.y + r.height) * worldScale_.y});
  return Snap(a.x, a.y, b.x, b.y);
}

void UiPainter::Fill(const Rect& canvasRect, Color c) {
  Rect p = ToPixels(canvasRect);
  if (p.width > 0 && p.height > 0) g_.FillRect(p, c);
}

void UiPainter::DrawSurface(const std::shared_ptr<SDL_Surface>& s, const Rect& src, const Rect& px, Color c) {
  if (px.width > 0 && px.height > 0 && src.width > 0 && src.height > 0) g_.DrawSurface(s, src, px, c);
}

void UiPainter::DrawSprite(const Sprite& sprite, const Rect& canvasRect, Color c) {
  DrawSurface(sprite.surface, sprite.rect, ToPixels(canvasRect), c);
}

void UiPainter::DrawSliced(const Sprite& sp, const Rect& canvasRect, Color c, float borderScale, bool fillCenter) {
  Rect d = ToPixels(canvasRect);
  if (d.width <= 0 || d.height <= 0) return;
  float k = borderScale * scale_;
  float L = sp.borderL * k, R = sp.borderR * k, T = sp.borderT * k, B = sp.borderB * k;
  // A rectangle smaller than its borders shrinks them in proportion.
  if (L + R > d.width) {
    // Borders of 10 and 30 in a width of 20 give f = 0.5 and become 5 and 15, so they meet without
    // crossing.
    float f = d.width / (L + R);
    L *= f;
    R *= f;
  }
  if (T + B > d.height) {
    float f = d.height / (T + B);
    T *= f;
    B *= f;
  }
  L = std::round(L);
  R = std::round(R);
  T = std::round(T);
  B = std::round(B);
  const Rect& s = sp.rect;
  // Four cuts per axis bound three cells. A border of 0 makes two cuts coincide, and DrawSurface
  // drops the empty cell.
  float sx[4] = {s.x, s.x + sp.borderL, s.x + s.width - sp.borderR, s.x + s.width};
  float sy[4] = {s.y, s.y + sp.borderT, s.y + s.height - sp.borderB, s.y + s.height};
  float dx[4] = {d.x, d.x + L, d.x + d.width - R, d.x + d.width};
  float dy[4] = {d.y, d.y + T, d.y + d.height - B, d.y + d.height};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !fillCenter) continue;
      Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      Rect dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
      DrawSurface(sp.surface, src, dst, c);
    }
}

void UiPainter::PushClip(const Rect& canvasRect) {
  Rect p = ToPixels(canvasRect);
  // Each entry already includes the clips below it, so ApplyClip needs just the last one.
  if (!clips_.empty()) p = Intersect(p, clips_.back());
  clips_.push_back(p);
  ApplyClip();
}

void UiPainter::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

void UiPainter::ApplyClip() {
  if (clips_.empty())
    g_.SetClip(nullptr);
  else
    g_.SetClip(&clips_.back());
}

// ---- Image ----

void Image::SetNativeSize() {
  if (!sprite) return;
  auto* rt = rectTransform();
  rt->SetSizeWithCurrentAnchors(Axis::Horizontal, sprite->rect.width);
  rt->SetSizeWithCurrentAnchors(Axis::Vertical, sprite->rect.height);
}

float Image::preferredWidth() {
  if (!sprite) return 0;
  // A sliced image asks for no more than its borders, since its middle can stretch from nothing.
  if (type == Type::Sliced) return (sprite->borderL + sprite->borderR) * borderScale;
  return sprite->rect.width;
}

float Image::preferredHeight() {
  if (!sprite) return 0;
  if (type == Type::Sliced) return (sprite->borderT + sprite->borderB) * borderScale;
  return sprite->rect.height;
}

void Image::DrawUi(UiPainter& p) {
  Color c = drawColor();
  if (c.a <= 0) return;
  Rect r = rectTransform()->canvasRect();
  if (type == Type::Filled) {
    float a = std::clamp(fillAmount, 0.f, 1.f);
    if (a <= 0) return;
    Rect s = sprite ? sprite->rect : Rect{};
    if (fillMethod == FillMethod::Horizontal) {
      if (fillOrigin == 1) {
        // Both rectangles are cut by the same fraction, so the image is cropped and not squeezed:
        // a width of 100 at a = 0.25 leaves the last 25, starting at 75.
        r.x += r.width * (1 - a);
        s.x += s.width * (1 - a);
      }
      r.width *= a;
      s.width *= a;
    } else {
      if (fillOrigin == 1) {
        r.y += r.height * (1 - a);  // from the top: keep the upper part
      } else {
        s.y += s.height * (1 - a);  // from the bottom: keep the lower part of the image
      }
      r.height *= a;
      s.height *= a;
    }
    if (sprite)
      p.DrawSurface(sprite->surface, s, p.ToPixels(r), c);
    else
      p.Fill(r, c);
    return;
  }
  if (!sprite) {
    p.Fill(r, c);
    return;
  }
  bool hasBorders = sprite->borderL + sprite->borderR + sprite->borderT + sprite->borderB > 0;
  if (type == Type::Sliced && hasBorders) {
    p.DrawSliced(*sprite, r, c, borderScale, fillCenter);
    return;
  }
  if (preserveAspect && sprite->rect.width > 0 && sprite->rect.height > 0) {
    // The smaller ratio fits the whole sprite: 50 by 100 inside 200 by 100 gives k = 1 and a left
    // margin of 75.
    float k = std::min(r.width / sprite->rect.width, r.height / sprite->rect.height);
    float w = sprite->rect.width * k, h = sprite->rect.height * k;
    r = {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
  }
  p.DrawSprite(*sprite, r, c);
}

}  // namespace engine
