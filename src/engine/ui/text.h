#pragma once
#include <memory>
#include <string>

#include "engine/text/font.h"
#include "engine/ui/graphic.h"

namespace engine {

// A label. The font size snaps to whole multiples of the font's native size.
// The laid-out lines and their pixels are kept until the text, size, width or
// alignment changes, so an unchanged label costs one copy per frame; a colour
// change costs nothing (it tints the same pixels).
class Text : public Graphic, public ILayoutElement {
 public:
  std::string text;
  float fontSize = Font::kNativeSize;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;       // break lines at the rectangle's width
  bool truncate = false;  // drop lines below the rectangle
  float lineSpacing = 1;
  Font* font = nullptr;  // null: the default font

  const TextLayout& layout();
  float preferredWidth() override;   // one line per paragraph
  float preferredHeight() override;  // wrapped at the current width
  // Canvas point just after the last glyph (a caret's place), and the line height.
  Vec2 EndOfText();
  float lineHeight();

  void DrawUi(UiPainter& p) override;

 private:
  Font* ActiveFont() const;
  struct Key {
    std::string text;
    int scale = 0;
    float width = -1;
    float lineSpacing = 0;
    bool wrap = true;
  };
  Key key_;
  TextLayout layout_;
  std::shared_ptr<SDL_Surface> pixels_;
  float pixelsAlign_ = -1;
};

}  // namespace engine
