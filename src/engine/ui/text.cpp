/*
 * Lays out a label's text, measures it and draws it inside its rectangle. layout() caches the line
 * layout under a key of its inputs, and DrawUi() caches the rendered glyph surface on top of it. A
 * new layout drops that surface, so drawing must fetch the layout before it looks at the pixels.
 */
#include "engine/ui/text.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

Font* Text::ActiveFont() const { return font ? font : Font::Default(); }

// The returned reference points at the cached member, so a later call may overwrite its contents.
const TextLayout& Text::layout() {
  int scale = Font::ScaleFor(fontSize);
  // Without wrapping the width stays at -1 in the key, so resizing the rectangle does not force a
  // new layout.
  float width = wrap ? rectTransform()->size().x : -1;
  if (key_.scale == scale && key_.width == width && key_.wrap == wrap && key_.lineSpacing == lineSpacing &&
      key_.text == text)
    return layout_;
  key_ = {text, scale, width, lineSpacing, wrap};
  pixels_.reset();
  if (Font* f = ActiveFont()) {
    // A zero width still wraps (one glyph a line) rather than turning wrapping off.
    float w = wrap ? std::max(width, 0.01f) : 0;
    layout_ = f->Layout(text, {scale, w, lineSpacing});
  } else {
    layout_ = {};
  }
  return layout_;
}

// Measures with wrapping off and outside the cache, so the answer does not depend on the
// rectangle's current width.
float Text::preferredWidth() {
  Font* f = ActiveFont();
  if (!f) return 0;
  return static_cast<float>(f->Layout(text, {Font::ScaleFor(fontSize), 0, lineSpacing}).width);
}

// With wrapping on, this depends on the current width, so the width must be settled before the
// height is read.
float Text::preferredHeight() { return static_cast<float>(layout().height); }

float Text::lineHeight() { return static_cast<float>(layout().lineHeight); }

Vec2 Text::EndOfText() {
  const TextLayout& L = layout();
  Rect r = rectTransform()->canvasRect();
  float ax = AnchorFractionX(alignment), ay = AnchorFractionY(alignment);
  // The fraction shares out the spare height from the top: 0 puts the block at the top edge, 1 at
  // the bottom.
  float top = r.y + r.height - (r.height - L.height) * ay;
  if (L.lines.empty()) return {r.x + r.width * ax, top - L.lineHeight};
  float lw = static_cast<float>(L.lines.back().width * L.scale);
  // In a box 100 wide with ax 0.5, a last line of 40 starts at 30 and ends at 70.
  return {r.x + (r.width - lw) * ax + lw, top - L.height};
}

void Text::DrawUi(UiPainter& p) {
  Color c = drawColor();
  if (text.empty() || c.a <= 0) return;
  const TextLayout& L = layout();
  if (L.lines.empty()) return;
  Rect r = rectTransform()->canvasRect();
  int lines = static_cast<int>(L.lines.size());
  // The small allowance keeps a line that rounding would lose: a ratio of 2.9995 still counts as
  // three lines.
  if (truncate) lines = std::min(lines, std::max(0, static_cast<int>(std::floor(r.height / L.lineHeight + 1e-3f))));
  if (lines <= 0) return;
  float blockH = static_cast<float>(lines * L.lineHeight);
  float ax = AnchorFractionX(alignment), ay = AnchorFractionY(alignment);
  float left = r.x + (r.width - L.width) * ax;
  float top = r.y + r.height - (r.height - blockH) * ay;
  ++p.graphics().stats().labels;
  if (!p.drawsPixels()) {
    p.graphics().DrawSurface(nullptr, {}, {}, c);
    return;
  }
  // Horizontal alignment is baked into the surface, so changing it needs a new render; vertical
  // alignment just moves the block.
  if (!pixels_ || pixelsAlign_ != ax) {
    Font* f = ActiveFont();
    pixels_ = f ? f->Render(L, ax, lineSpacing) : nullptr;
    pixelsAlign_ = ax;
  }
  if (!pixels_) return;
  float k = L.scale * p.pixelScale();
  float lineNative = static_cast<float>(L.lineHeight) / L.scale;
  // The source is in unscaled glyph pixels. With a lineHeight of 24 at scale 2, a line takes 12
  // rows, so truncating to two lines crops the surface to 24.
  Rect src{0, 0, static_cast<float>(pixels_->w), std::min(static_cast<float>(pixels_->h), lines * lineNative)};
  // The block's top-left on whole pixels; the size exactly scale x the glyph pixels.
  float blockW = static_cast<float>(std::max(L.width, pixels_->w * L.scale));
  Rect anchor = p.ToPixels({left, top - blockH, blockW, blockH});
  // Takes just the corner from the converted rectangle; using its size too could stretch the
  // glyphs.
  Rect dst{anchor.x, anchor.y, src.width * k, src.height * k};
  p.DrawSurface(pixels_, src, dst, c);
}

}  // namespace engine
