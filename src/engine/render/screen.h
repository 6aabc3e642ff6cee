#pragma once
#include "engine/math.h"

namespace engine {

// The fixed logical resolution everything is drawn at, and how it maps onto the
// window. Screen coordinates are logical pixels from the bottom-left (y up);
// window coordinates are SDL's (points from the top-left, y down).
struct Screen {
  static constexpr int kDefaultWidth = 640;
  static constexpr int kDefaultHeight = 360;

  static int width();
  static int height();
  // Before the first frame only; the drawing backend reads it when it starts.
  static void SetLogicalSize(int w, int h);

  // Integer scale (or a fraction when the window is smaller than the logical
  // size) and the letterbox offset, in output pixels.
  struct Viewport {
    float scale = 1;
    int x = 0, y = 0;  // top-left of the picture in output pixels
    int outputW = kDefaultWidth, outputH = kDefaultHeight;
    float pixelsPerPoint = 1;  // output pixels per window point (high-DPI)
  };
  static Viewport ComputeViewport(int outputW, int outputH, int logicalW, int logicalH);
  static const Viewport& viewport();
  // Called by the backend whenever the output size is known; windowW 0 = same as output.
  static void SetOutput(int outputW, int outputH, int windowW = 0, int windowH = 0);
  // Back to a 1:1 mapping (headless).
  static void ResetOutput();

  static Vec2 FromWindow(Vec2 windowPoint);
  // A point given as fractions of the window (SDL touch events).
  static Vec2 FromWindowFraction(Vec2 fraction);
  static Vec2 ToWindow(Vec2 screenPoint);
};

}  // namespace engine
