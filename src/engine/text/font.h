#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// Where a block of text sits in its rectangle.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
// 0 left .. 1 right; 0 top .. 1 bottom.
float AnchorFractionX(TextAnchor a);
float AnchorFractionY(TextAnchor a);

struct TextLine {
  std::string text;
  int width = 0;  // native pixels
};

// Lines of a text broken for a width. Sizes in drawn pixels (native x scale).
struct TextLayout {
  std::vector<TextLine> lines;
  int scale = 1;
  int lineHeight = 16;
  int width = 0;
  int height = 0;
};

struct TextStyle {
  int scale = 1;         // whole multiple of the native size
  float maxWidth = 0;    // drawn pixels; 0 = no wrapping
  float lineSpacing = 1;
};

// A bitmap font at its native pixel size. The game uses one: Unifont, which
// covers Latin, Hangul, kana and CJK, drawn only at whole multiples of 16 px so
// every glyph stays crisp. Measuring works without a display.
class Font {
 public:
  static constexpr int kNativeSize = 16;
  static constexpr const char* kUnifontPath = "/usr/share/fonts/opentype/unifont/unifont.otf";

  // Opened on first use; null (logged once) when the file is missing.
  static Font* Default();
  // Before the first Default(); also read from QM_FONT in the environment.
  static void SetDefaultPath(const std::string& path);
  static Font* Open(const std::string& path);  // owned by the caller
  ~Font();

  // A font size in pixels to the whole multiple it is drawn at (at least 1).
  static int ScaleFor(float fontSize);

  int Advance(char32_t cp);  // native pixels
  bool HasGlyph(char32_t cp) const;
  int Measure(std::string_view utf8);  // one line, native pixels
  static bool IsHangul(char32_t cp);
  // Breaks at '\n', at spaces, and around wide (CJK) glyphs other than Hangul; a word wider than
  // the line breaks between letters.
  TextLayout Layout(std::string_view utf8, const TextStyle& style);
  // White glyphs on transparency at native size, lines aligned by alignX (0..1).
  std::shared_ptr<SDL_Surface> Render(const TextLayout& layout, float alignX, float lineSpacing = 1);
  // Blocks rendered so far by every font (labels re-render only when they change).
  static long long renderCount();

 private:
  explicit Font(TTF_Font* f) : font_(f) {}
  TTF_Font* font_;
  std::vector<short> advances_ = std::vector<short>(0x10000, -1);
};

}  // namespace engine
