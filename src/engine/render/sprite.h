#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"

struct SDL_Surface;

namespace engine {

// One image region. Pixels live in a shared surface per file; the drawing
// backend uploads textures from it on demand.
struct Sprite {
  std::string name;
  std::string file;                       // image file it comes from
  std::shared_ptr<SDL_Surface> surface;   // whole sheet, RGBA
  Rect rect;                              // pixels in the sheet, origin top-left
  Vec2 pivot{0.5f, 0.5f};                 // 0..1 of the sprite, from its bottom-left corner
  float pixelsPerUnit = 16;
  // Nine-slice borders in pixels (left, bottom, right, top); zero when none.
  float borderL = 0, borderB = 0, borderR = 0, borderT = 0;

  Vec2 sizeInUnits() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};
using SpritePtr = std::shared_ptr<const Sprite>;

// Sprites by resource path under assets/ (PNG). A sheet "X.png" with "X.sheet.json"
// holds several named sprites; without the sidecar the whole image is one sprite
// named after the file. A path with no file of its own loads through the atlas
// index (sprite_atlas.h). Missing files give null (and an empty list).
struct Sprites {
  static SpritePtr Load(const std::string& path);
  // Every sprite under one path: all sprites of a sheet, or every image in a folder.
  static std::vector<SpritePtr> LoadAll(const std::string& path);
  // A sprite from a sheet by name ("Characters/Hero" + "Idle_0").
  static SpritePtr Find(const std::string& sheetPath, const std::string& name);
  // Builds a sprite from memory (tests, generated images).
  static SpritePtr FromSurface(std::shared_ptr<SDL_Surface> surface, const std::string& name,
                               float pixelsPerUnit = 16);
  static void ClearCache();
};

// Draws a sprite at its object's transform (position, scale, z-rotation) through
// the main camera. Sorting: layer, then order, then lower y in front for the
// top-down view; ties keep the order renderers were enabled in.
class SpriteRenderer : public Component {
 public:
  SpritePtr sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  int sortingLayer = 0;
  int sortingOrder = 0;
  bool sortByY = true;

  // World-space rectangle the sprite covers (ignores rotation); empty without a sprite.
  Rect worldBounds() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  size_t slot_ = 0;
};

}  // namespace engine
