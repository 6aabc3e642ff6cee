#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/sprite.h"

struct SDL_Surface;

namespace engine {

class SpriteRenderer;

// A map background made of tile layers, drawn as a few large textures: Bake()
// composes every layer, in order, into chunks of at most kChunkPixels a side,
// and each chunk is one SpriteRenderer on a child object ("Chunk x,y"). A
// frame then draws a handful of sprites instead of one per tile.
//
// Cell (0, 0) is the bottom-left one; the grid's bottom-left corner sits at
// the object's position, one cell being tilePixels / pixelsPerUnit world
// units. A tile is drawn from its sprite's rectangle with the sprite's
// bottom-left corner on the cell's (pivots play no part), over the layers
// below it; a tile larger than a cell reaches into the cells above and to the
// right. Changes show after the next Bake(): bake when the map loads.
class TileBackground : public Component {
 public:
  static constexpr int kChunkPixels = 1024;

  int sortingLayer = 0;
  int sortingOrder = 0;

  // Clears the layers and sets the grid: columns x rows cells of tilePixels.
  void SetGrid(int columns, int rows, int tilePixels, float pixelsPerUnit = 16);
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int tilePixels() const { return tilePixels_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }

  // A new empty layer on top; returns its index.
  int AddLayer();
  int layerCount() const { return static_cast<int>(layers_.size()); }
  // Null clears the cell. Cells outside the grid are ignored (logged).
  void SetTile(int layer, int column, int row, SpritePtr tile);
  // The same with the sprite named `name` in the sheet at `sheetPath`; false
  // (and nothing set) when the sheet has no such sprite.
  bool SetTile(int layer, int column, int row, const std::string& sheetPath, const std::string& name);
  SpritePtr tile(int layer, int column, int row) const;

  // Composes the layers into the chunk textures, replacing earlier ones.
  void Bake();
  // The chunk renderers of the last Bake, bottom row first.
  std::vector<SpriteRenderer*> chunks() const;

 private:
  SpritePtr& Cell(int layer, int column, int row);
  std::shared_ptr<SDL_Surface> BakeChunk(int x0, int y0, int width, int height) const;

  int columns_ = 0, rows_ = 0, tilePixels_ = 16;
  float pixelsPerUnit_ = 16;
  std::vector<std::vector<SpritePtr>> layers_;  // row-major, bottom row first
  std::vector<Ref<SpriteRenderer>> chunks_;
};

}  // namespace engine
