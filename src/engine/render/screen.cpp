/*
 * Holds the global logical size and the viewport that maps it onto the output, and converts points
 * between window and logical coordinates. The viewport is derived from the size, so SetLogicalSize
 * resets it. The conversions use whatever viewport the last SetOutput stored.
 */
#include "engine/render/screen.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
Screen::Viewport g_viewport;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

void Screen::SetLogicalSize(int w, int h) {
  g_width = std::max(1, w);
  g_height = std::max(1, h);
  ResetOutput();
}

// With a 640x360 picture, a 1366x768 output fits 2.13 times, so the scale is 2 and the picture
// starts at (43, 24); a 320x240 output gives 0.5 and (0, 30).
Screen::Viewport Screen::ComputeViewport(int outputW, int outputH, int logicalW, int logicalH) {
  Viewport v;
  v.outputW = std::max(1, outputW);
  v.outputH = std::max(1, outputH);
  float fit = std::min(static_cast<float>(v.outputW) / logicalW, static_cast<float>(v.outputH) / logicalH);
  // Whole multiples keep every logical pixel the same size; only a window smaller
  // than the logical picture gets a fractional (shrinking) scale.
  v.scale = fit >= 1 ? std::floor(fit) : fit;
  int w = static_cast<int>(std::lround(logicalW * v.scale));
  int h = static_cast<int>(std::lround(logicalH * v.scale));
  v.x = (v.outputW - w) / 2;
  v.y = (v.outputH - h) / 2;
  return v;
}

const Screen::Viewport& Screen::viewport() { return g_viewport; }

void Screen::SetOutput(int outputW, int outputH, int windowW, int windowH) {
  g_viewport = ComputeViewport(outputW, outputH, g_width, g_height);
  g_viewport.pixelsPerPoint = windowW > 0 ? static_cast<float>(outputW) / windowW : 1.f;
  (void)windowH;
}

void Screen::ResetOutput() { SetOutput(g_width, g_height); }

// Window points become output pixels, lose the letterbox offset, are scaled to logical pixels and
// then flip to y up. Points over the bars are not clamped and fall outside the picture.
Vec2 Screen::FromWindow(Vec2 p) {
  const auto& v = g_viewport;
  float ox = p.x * v.pixelsPerPoint, oy = p.y * v.pixelsPerPoint;
  float lx = (ox - v.x) / v.scale;
  float ly = (oy - v.y) / v.scale;
  return {lx, static_cast<float>(g_height) - ly};
}

Vec2 Screen::FromWindowFraction(Vec2 f) {
  const auto& v = g_viewport;
  // Divided by pixelsPerPoint because FromWindow multiplies it back in.
  return FromWindow({f.x * v.outputW / v.pixelsPerPoint, f.y * v.outputH / v.pixelsPerPoint});
}

Vec2 Screen::ToWindow(Vec2 s) {
  const auto& v = g_viewport;
  float ox = s.x * v.scale + v.x;
  float oy = (static_cast<float>(g_height) - s.y) * v.scale + v.y;
  return {ox / v.pixelsPerPoint, oy / v.pixelsPerPoint};
}

}  // namespace engine
