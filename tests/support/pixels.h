#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <ostream>

namespace testing_support {

// One pixel, straight alpha, as the tests compare them.
struct Rgba {
  Uint8 r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Rgba& c) {
  return o << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

// A w x h RGBA picture, each pixel from px(x, y) (y down).
inline std::shared_ptr<SDL_Surface> Surface(int w, int h, const std::function<Rgba(int, int)>& px) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba c = px(x, y);
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
    }
  return std::shared_ptr<SDL_Surface>(s, SDL_FreeSurface);
}

// The pixel at (x, y) of a 32-bit picture.
inline Rgba At(SDL_Surface* s, int x, int y) {
  Uint32 v = static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x];
  Rgba c;
  SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

}  // namespace testing_support
