/*
 * Paints a grid of tile sprites into large RGBA surfaces on the CPU and shows each surface through
 * a SpriteRenderer on a child object. SetGrid has to come before AddLayer, since a layer takes its
 * size from the current grid and SetGrid drops the existing layers. SetTile then fills cells, and
 * Bake cuts the grid into chunks, has BakeChunk paint each one, and hands the results to renderers
 * left from the previous bake before creating new ones.
 */
#include "engine/render/tile_background.h"

#include <SDL.h>

#include <algorithm>
#include <map>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {
namespace {

// The sheet's pixels as RGBA32, converted once per bake when a sheet is not.
class Sources {
 public:
  // The result belongs to the caller's sheet or to this cache, so it is valid only while both
  // live. It is null when SDL can't convert the sheet.
  SDL_Surface* Of(const std::shared_ptr<SDL_Surface>& s) {
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s.get();
    auto& converted = converted_[s.get()];
    if (!converted) converted.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    return converted.get();
  }

 private:
  std::map<const SDL_Surface*, std::shared_ptr<SDL_Surface>> converted_;
};

// Straight-alpha "over": the source pixel laid on the one below it.
void Over(Uint8* dst, const Uint8* src) {
  const unsigned sa = src[3];
  if (sa == 0) return;
  if (sa == 255) {
    std::copy(src, src + 4, dst);
    return;
  }
  // What still shows of the lower pixel's alpha. With source alpha 128 over an opaque pixel this
  // is 255 * 127 / 255 = 127, so oa is 255, and a source value of 200 over 100 gives (25600 +
  // 12700 + 127) / 255 = 150.
  const unsigned da = dst[3] * (255 - sa) / 255;
  const unsigned oa = sa + da;
  // oa can't be zero here because sa is at least 1. Adding oa / 2 rounds the division to nearest.
  for (int i = 0; i < 3; ++i) dst[i] = static_cast<Uint8>((src[i] * sa + dst[i] * da + oa / 2) / oa);
  dst[3] = static_cast<Uint8>(oa);
}

}  // namespace

void TileBackground::SetGrid(int columns, int rows, int tilePixels, float pixelsPerUnit) {
  // Negative sizes become an empty grid, and a tile is at least one pixel. A scale that isn't
  // positive falls back to 16, which keeps the divisions in Bake valid.
  columns_ = std::max(0, columns);
  rows_ = std::max(0, rows);
  tilePixels_ = std::max(1, tilePixels);
  pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 16;
  layers_.clear();
}

int TileBackground::AddLayer() {
  layers_.emplace_back(static_cast<size_t>(columns_) * static_cast<size_t>(rows_));
  return layerCount() - 1;
}

// Does no range check, so the caller must have tested all three indices. With 10 columns, column 3
// of row 2 is element 23.
SpritePtr& TileBackground::Cell(int layer, int column, int row) {
  return layers_[static_cast<size_t>(layer)][static_cast<size_t>(row) * columns_ + column];
}

void TileBackground::SetTile(int layer, int column, int row, SpritePtr tile) {
  if (layer < 0 || layer >= layerCount() || column < 0 || column >= columns_ || row < 0 || row >= rows_) {
    Log::Warning("Background {}: no cell {},{} on layer {}", name(), column, row, layer);
    return;
  }
  Cell(layer, column, row) = std::move(tile);
}

bool TileBackground::SetTile(int layer, int column, int row, const std::string& sheetPath, const std::string& name) {
  SpritePtr sprite = Sprites::Find(sheetPath, name);
  if (!sprite) {
    Log::Warning("Background {}: no tile {} in {}", this->name(), name, sheetPath);
    return false;
  }
  // From here the result is true even if the cell lies outside the grid; the other overload then
  // just logs it.
  SetTile(layer, column, row, std::move(sprite));
  return true;
}

SpritePtr TileBackground::tile(int layer, int column, int row) const {
  if (layer < 0 || layer >= layerCount() || column < 0 || column >= columns_ || row < 0 || row >= rows_) return nullptr;
  return layers_[static_cast<size_t>(layer)][static_cast<size_t>(row) * columns_ + column];
}

// Grid pixels [x0, x0 + width) x [y0, y0 + height), y up, into a surface (rows down).
std::shared_ptr<SDL_Surface> TileBackground::BakeChunk(int x0, int y0, int width, int height) const {
  std::shared_ptr<SDL_Surface> out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32),
                                   SDL_FreeSurface);
  if (!out) return nullptr;
  // Starts fully transparent, so cells without a tile let whatever is drawn behind the chunk show
  // through.
  SDL_FillRect(out.get(), nullptr, 0);
  Sources sources;
  for (const auto& layer : layers_) {
    // Rows go bottom to top and columns left to right, so where oversized tiles of one layer
    // overlap, the one further up, or further right in the same row, is painted last.
    for (int row = 0; row < rows_; ++row) {
      for (int column = 0; column < columns_; ++column) {
        const SpritePtr& tile = layer[static_cast<size_t>(row) * columns_ + column];
        if (!tile || !tile->surface) continue;
        const int tw = static_cast<int>(tile->rect.width), th = static_cast<int>(tile->rect.height);
        const int left = column * tilePixels_, bottom = row * tilePixels_;
        // Clips the tile to the chunk in grid pixels. A 32-pixel tile in column 63 of a 16-pixel
        // grid spans 1008 to 1040, so with 1024-pixel chunks the first takes its left 16 columns
        // and the next takes the rest.
        const int gx0 = std::max(left, x0), gx1 = std::min(left + tw, x0 + width);
        const int gy0 = std::max(bottom, y0), gy1 = std::min(bottom + th, y0 + height);
        if (gx0 >= gx1 || gy0 >= gy1) continue;
        SDL_Surface* src = sources.Of(tile->surface);
        if (!src) continue;
        const int sx0 = static_cast<int>(tile->rect.x), sy0 = static_cast<int>(tile->rect.y);
        for (int gy = gy0; gy < gy1; ++gy) {
          // For a 16-pixel-high tile whose rectangle starts at sheet row 32, the lowest grid row
          // reads sheet row 47 and the highest reads row 32.
          const int sy = sy0 + (th - 1 - (gy - bottom));  // sheet rows run down
          const int oy = height - 1 - (gy - y0);
          // A rectangle that reaches past the sheet loses those pixels instead of reading outside
          // the buffer.
          if (sy < 0 || sy >= src->h) continue;
          auto* srcRow = static_cast<const Uint8*>(src->pixels) + static_cast<size_t>(sy) * src->pitch;
          auto* outRow = static_cast<Uint8*>(out->pixels) + static_cast<size_t>(oy) * out->pitch;
          for (int gx = gx0; gx < gx1; ++gx) {
            const int sx = sx0 + (gx - left);
            if (sx < 0 || sx >= src->w) continue;
            Over(outRow + static_cast<size_t>(gx - x0) * 4, srcRow + static_cast<size_t>(sx) * 4);
          }
        }
      }
    }
  }
  return out;
}

void TileBackground::Bake() {
  const int widthPx = columns_ * tilePixels_, heightPx = rows_ * tilePixels_;
  // Rounds up so that a partial chunk covers the remainder: 1600 pixels give 2623 / 1024 = 2
  // chunks, 1024 and 576 pixels wide.
  const int across = (widthPx + kChunkPixels - 1) / kChunkPixels;
  const int up = (heightPx + kChunkPixels - 1) / kChunkPixels;
  std::vector<Ref<SpriteRenderer>> kept;
  size_t reuse = 0;
  for (int cy = 0; cy < up; ++cy) {
    for (int cx = 0; cx < across; ++cx) {
      const int x0 = cx * kChunkPixels, y0 = cy * kChunkPixels;
      const int w = std::min(kChunkPixels, widthPx - x0), h = std::min(kChunkPixels, heightPx - y0);
      auto surface = BakeChunk(x0, y0, w, h);
      if (!surface) {
        Log::Error("Background {}: cannot make a {}x{} texture: {}", name(), w, h, SDL_GetError());
        // Leaves a gap for this chunk but goes on with the others. No old renderer has been taken
        // yet, so the next chunk can still use it.
        continue;
      }
      auto sprite = std::make_shared<Sprite>();
      sprite->name = "Chunk " + std::to_string(cx) + "," + std::to_string(cy);
      sprite->surface = std::move(surface);
      sprite->rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
      // With the pivot in the bottom-left corner, the child's local position is simply the chunk's
      // corner.
      sprite->pivot = {0, 0};
      sprite->pixelsPerUnit = pixelsPerUnit_;
      // The chunks of the previous bake are taken over, so no frame shows both.
      SpriteRenderer* r = nullptr;
      while (!r && reuse < chunks_.size()) r = chunks_[reuse++].get();
      if (!r) {
        GameObject* go = gameObject()->world()->CreateGameObject(sprite->name, transform());
        r = go->AddComponent<SpriteRenderer>();
      }
      // A reused renderer may have shown a different chunk before, so its name, position and
      // sorting are all set again.
      r->gameObject()->name = sprite->name;
      r->transform()->SetLocalPosition(
          {static_cast<float>(x0) / pixelsPerUnit_, static_cast<float>(y0) / pixelsPerUnit_, 0});
      r->sprite = std::move(sprite);
      r->sortingLayer = sortingLayer;
      r->sortingOrder = sortingOrder;
      // Keeps a chunk's height on the map from affecting its draw order.
      r->sortByY = false;
      kept.emplace_back(r);
    }
  }
  // Old renderers are left over when the new grid needs fewer chunks; their objects are destroyed.
  for (; reuse < chunks_.size(); ++reuse)
    if (auto* r = chunks_[reuse].get()) engine::Destroy(r->gameObject());
  chunks_ = std::move(kept);
}

std::vector<SpriteRenderer*> TileBackground::chunks() const {
  std::vector<SpriteRenderer*> out;
  // Renderers that no longer exist are skipped, so the list can be shorter than the number of
  // chunks baked.
  for (const auto& r : chunks_)
    if (auto* p = r.get()) out.push_back(p);
  return out;
}

}  // namespace engine
