/*
 * Opens a font through SDL_ttf at one native pixel size, breaks UTF-8 text into lines and draws
 * those lines to an SDL surface. Layout sums glyph advances, cached per code point, into a
 * TextLayout, and Render turns its lines into white pixels. Wrapping and rendering both work in
 * native pixels; the scale enters only the limits and totals of the layout, so the surface itself
 * is unscaled. The shared default font is opened once, from a path that has to be set before its
 * first use.
 */
#include "engine/text/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/log.h"
#include "engine/text/utf8.h"

namespace engine {
namespace {

std::string& DefaultPathRef() {
  static std::string p;
  return p;
}

struct DefaultHolder {
  bool tried = false;
  std::unique_ptr<Font> font;
};
DefaultHolder& Holder() {
  static DefaultHolder h;
  return h;
}

long long g_renders = 0;

bool EnsureTtf() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    Log::Error("Text rendering unavailable: {}", TTF_GetError());
    return false;
  }
  return true;
}

}  // namespace

// Both fractions rely on the enum's order, three anchors to a row: MiddleRight is 5, so 5 % 3 = 2
// gives x 1.0 and 5 / 3 = 1 gives y 0.5.
float AnchorFractionX(TextAnchor a) { return (static_cast<int>(a) % 3) * 0.5f; }
float AnchorFractionY(TextAnchor a) { return (static_cast<int>(a) / 3) * 0.5f; }

void Font::SetDefaultPath(const std::string& path) { DefaultPathRef() = path; }

Font* Font::Default() {
  auto& h = Holder();
  if (!h.tried) {
    // Set before the open, so a failure is not retried: later calls return the same null.
    h.tried = true;
    std::string path = DefaultPathRef();
    if (path.empty())
      if (const char* env = std::getenv("QM_FONT"); env && *env) path = env;
    if (path.empty()) path = kUnifontPath;
    h.font.reset(Open(path));
  }
  return h.font.get();
}

Font* Font::Open(const std::string& path) {
  if (!EnsureTtf()) return nullptr;
  TTF_Font* f = TTF_OpenFont(path.c_str(), kNativeSize);
  if (!f) {
    Log::Error("Cannot open font {}: {}", path, TTF_GetError());
    return nullptr;
  }
  return new Font(f);
}

Font::~Font() {
  // The default font sits in a static and may be destroyed at exit after TTF_Quit, when SDL_ttf
  // can no longer close it.
  if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
}

// Rounds to the nearest multiple: 23 gives 1, 24 gives 2 (1.5 rounds up), and 4 gives 0, which is
// raised to 1.
int Font::ScaleFor(float fontSize) { return std::max(1, static_cast<int>(std::lround(fontSize / kNativeSize))); }

int Font::Advance(char32_t cp) {
  // -1 marks an advance not asked for yet. Code points from 0x10000 up lie outside the table and
  // are measured on each call. A failed lookup counts as width 0 and is cached like a real one.
  if (cp < advances_.size() && advances_[cp] >= 0) return advances_[cp];
  int minx, maxx, miny, maxy, adv = 0;
  if (TTF_GlyphMetrics32(font_, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
  if (cp < advances_.size()) advances_[cp] = static_cast<short>(adv);
  return adv;
}

bool Font::HasGlyph(char32_t cp) const { return TTF_GlyphIsProvided32(font_, static_cast<Uint32>(cp)) != 0; }

int Font::Measure(std::string_view s) {
  int w = 0;
  for (size_t i = 0; i < s.size();) w += Advance(utf8::Next(s, i));
  return w;
}

TextLayout Font::Layout(std::string_view text, const TextStyle& style) {
  TextLayout out;
  out.scale = std::max(1, style.scale);
  int lineNative = std::max(1, static_cast<int>(std::lround(kNativeSize * style.lineSpacing)));
  out.lineHeight = lineNative * out.scale;
  // Advances are native, so the drawn limit is divided by the scale: 100 pixels at scale 2 leave
  // 50 to fill.
  const float maxW = style.maxWidth > 0 ? style.maxWidth / out.scale : 0;
  const int wide = kNativeSize / 2;

  struct Glyph {
    char32_t cp;
    int adv;
    size_t from, to;  // bytes in the paragraph
  };
  std::vector<Glyph> g;
  size_t pos = 0;
  // The <= gives an empty text, or one ending in '\n', its last empty line: "a\n" makes two lines.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view para = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    g.clear();
    for (size_t i = 0; i < para.size();) {
      size_t from = i;
      char32_t cp = utf8::Next(para, i);
      if (cp == '\r') continue;
      g.push_back({cp, Advance(cp), from, i});
    }
    auto emit = [&](size_t a, size_t b) {  // glyphs [a, b), trailing spaces dropped
      while (b > a && g[b - 1].cp == ' ') --b;
      TextLine line;
      for (size_t k = a; k < b; ++k) line.width += g[k].adv;
      if (b > a) line.text = std::string(para.substr(g[a].from, g[b - 1].to - g[a].from));
      out.lines.push_back(std::move(line));
    };
    size_t start = 0, n = g.size();
    if (n == 0) out.lines.push_back({});
    while (start < n) {
      int w = 0;
      size_t breakAt = start, breakEnd = start;  // next line start / this line end
      size_t k = start, next = n, end = n;
      for (; k < n; ++k) {
        const Glyph& c = g[k];
        // Kana and ideographs may break between any two; Korean, like Latin,
        // breaks between words.
        bool isWide = c.adv > wide && !IsHangul(c.cp);
        if (isWide && k > start) {
          breakAt = k;
          breakEnd = k;
        }
        // With 8-pixel advances and maxW 32, "ab cd" overflows at 'd' (32 + 8): the space had set
        // breakEnd 2 and breakAt 3, so the lines are "ab" and "cd". Without a break point the word
        // is cut at k, and k > start keeps at least one glyph on each line so the loop advances. A
        // space never overflows; it hangs past the edge and is trimmed.
        if (maxW > 0 && w + c.adv > maxW && k > start && c.cp != ' ') {
          if (breakAt > start) {
            end = breakEnd;
            next = breakAt;
          } else {
            end = k;
            next = k;
          }
          break;
        }
        w += c.adv;
        if (c.cp == ' ') {
          breakEnd = k;
          breakAt = k + 1;
        } else if (isWide) {
          breakEnd = k + 1;
          breakAt = k + 1;
        }
      }
      emit(start, end);
      start = next;
      while (start < n && g[start].cp == ' ') ++start;  // a wrapped line starts at its word
    }
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  for (auto& l : out.lines) out.width = std::max(out.width, l.width * out.scale);
  out.height = static_cast<int>(out.lines.size()) * out.lineHeight;
  return out;
}

bool Font::IsHangul(char32_t cp) {
  return (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) ||
         (cp >= 0xA960 && cp <= 0xA97F) || (cp >= 0xD7B0 && cp <= 0xD7FF);
}

long long Font::renderCount() { return g_renders; }

std::shared_ptr<SDL_Surface> Font::Render(const TextLayout& layout, float alignX, float lineSpacing) {
  ++g_renders;
  int lineNative = std::max(1, static_cast<int>(std::lround(kNativeSize * lineSpacing)));
  std::vector<SDL_Surface*> rendered;
  int w = 0;
  for (auto& l : layout.lines) {
    SDL_Surface* s = nullptr;
    if (!l.text.empty()) s = TTF_RenderUTF8_Solid(font_, l.text.c_str(), SDL_Color{255, 255, 255, 255});
    // Empty lines keep a null entry, so index i still matches layout.lines[i].
    rendered.push_back(s);
    // The drawn surface can be wider than the summed advances; the larger of the two avoids
    // cutting glyphs off.
    w = std::max({w, l.width, s ? s->w : 0});
  }
  int h = static_cast<int>(layout.lines.size()) * lineNative;
  std::shared_ptr<SDL_Surface> out;
  if (w > 0 && h > 0) {
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (dst) {
      SDL_FillRect(dst, nullptr, 0);
      for (size_t i = 0; i < rendered.size(); ++i) {
        SDL_Surface* s = rendered[i];
        if (!s) continue;
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        int lw = std::max(layout.lines[i].width, s->w);
        SDL_Rect r{static_cast<int>(std::lround((w - lw) * alignX)), static_cast<int>(i) * lineNative, s->w, s->h};
        SDL_BlitSurface(s, nullptr, dst, &r);
      }
      out.reset(dst, SDL_FreeSurface);
    }
  }
  for (SDL_Surface* s : rendered)
    if (s) SDL_FreeSurface(s);
  return out;
}

}  // namespace engine
