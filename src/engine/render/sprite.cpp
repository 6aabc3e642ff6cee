/*
 * Loads images as sprites and registers the renderers that show them. LoadSheet reads one PNG and
 * cuts it up by its optional JSON sidecar, and Sheet caches the resulting list by path. Load tries
 * that list first and then the atlas, while LoadAll and Find fall back to a folder of images.
 * Sprites of a sheet share ownership of one surface, so it lives as long as any of them does.
 */
#include "engine/render/sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/asset_cache.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_atlas.h"
#include "engine/world.h"

namespace engine {
namespace {


std::shared_ptr<SDL_Surface> LoadSurface(const std::string& file) {
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) {
    Log::Warning("Cannot load image {}: {}", file, IMG_GetError());
    return nullptr;
  }
  // Gives all loaded images one pixel format. raw is freed before the check, so a failed
  // conversion leaks nothing.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!rgba) return nullptr;
  return std::shared_ptr<SDL_Surface>(rgba, SDL_FreeSurface);
}

std::vector<SpritePtr> LoadSheet(const std::string& path) {
  std::vector<SpritePtr> out;
  std::string png = Assets::PathFor(path, ".png");
  std::error_code ec;
  // A missing file is a normal answer and is not logged, because callers go on to try the atlas or
  // a folder.
  if (!std::filesystem::is_regular_file(png, ec)) return out;
  auto surface = LoadSurface(png);
  if (!surface) return out;
  std::string stem = std::filesystem::path(path).filename().string();
  auto sidecar = Assets::ReadText(Assets::PathFor(path, ".sheet.json"));
  float ppu = 16;
  if (sidecar) {
    try {
      auto j = nlohmann::json::parse(*sidecar);
      ppu = j.value("pixelsPerUnit", 16.0f);
      for (auto& s : j.at("sprites")) {
        auto sp = std::make_shared<Sprite>();
        sp->name = s.at("name").get<std::string>();
        sp->file = png;
        sp->surface = surface;
        sp->rect = {s.at("x").get<float>(), s.at("y").get<float>(), s.at("w").get<float>(), s.at("h").get<float>()};
        sp->pivot = {s.value("pivotX", 0.5f), s.value("pivotY", 0.5f)};
        // The sprite's own value wins, then the sheet's, then 16.
        sp->pixelsPerUnit = s.value("pixelsPerUnit", ppu);
        if (s.contains("border")) {
          // The array runs left, bottom, right, top: [4, 2, 6, 3] sets borderT to 3. A shorter
          // array throws and rejects the whole sidecar.
          auto& b = s["border"];
          sp->borderL = b.at(0).get<float>();
          sp->borderB = b.at(1).get<float>();
          sp->borderR = b.at(2).get<float>();
          sp->borderT = b.at(3).get<float>();
        }
        out.push_back(sp);
      }
      return out;
    } catch (const std::exception& e) {
      Log::Warning("Bad sprite sheet {}: {}", path, e.what());
      // Drops the sprites read before the error, so a bad sidecar yields the whole image as one
      // sprite rather than part of a sheet. A pixelsPerUnit already read is kept.
      out.clear();
    }
  }
  auto sp = std::make_shared<Sprite>();
  sp->name = stem;
  sp->file = png;
  sp->surface = surface;
  sp->rect = {0, 0, static_cast<float>(surface->w), static_cast<float>(surface->h)};
  sp->pixelsPerUnit = ppu;
  out.push_back(sp);
  return out;
}

// Sheets by resource path; a missing one is an empty list.
AssetCache<std::vector<SpritePtr>>& SheetCache() {
  static AssetCache<std::vector<SpritePtr>> cache(
      [](const std::string& path) { return std::make_shared<const std::vector<SpritePtr>>(LoadSheet(path)); });
  return cache;
}

std::shared_ptr<const std::vector<SpritePtr>> Sheet(const std::string& path) { return SheetCache().Get(path); }

}  // namespace

SpritePtr Sprites::Load(const std::string& path) {
  if (auto sheet = Sheet(path); !sheet->empty()) return sheet->front();
  // A packed sprite: the atlas index names the sheet and entry that hold it.
  auto atlas = SpriteAtlas::Current();
  if (const SpriteAtlasEntry* e = atlas->Find(path)) return Find(e->sheet, e->name);
  return nullptr;
}

std::vector<SpritePtr> Sprites::LoadAll(const std::string& path) {
  if (auto sheet = Sheet(path); !sheet->empty()) return *sheet;
  // A folder: every image in it, sorted by name for a stable order.
  std::vector<SpritePtr> out;
  std::error_code ec;
  auto dir = std::filesystem::path(Assets::Root()) / path;
  if (!std::filesystem::is_directory(dir, ec)) return out;
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".png") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  for (auto& n : names)
    for (auto& sp : *Sheet(path + "/" + n)) out.push_back(sp);
  return out;
}

SpritePtr Sprites::Find(const std::string& sheetPath, const std::string& name) {
  auto sheet = Sheet(sheetPath);
  // Mixing a returned list with *sheet makes the conditional yield a temporary copy of the
  // pointers, which the loop keeps alive. With duplicate names the first match wins.
  for (auto& sp : sheet->empty() ? LoadAll(sheetPath) : *sheet)
    if (sp->name == name) return sp;
  return nullptr;
}

// Wraps existing pixels as one full-size sprite; the result is not cached and gets no file. ppu
// must not be zero, as sizes are divided by it.
SpritePtr Sprites::FromSurface(std::shared_ptr<SDL_Surface> surface, const std::string& name, float ppu) {
  if (!surface) return nullptr;
  auto sp = std::make_shared<Sprite>();
  sp->name = name;
  sp->surface = surface;
  sp->rect = {0, 0, static_cast<float>(surface->w), static_cast<float>(surface->h)};
  sp->pixelsPerUnit = ppu;
  return sp;
}

void Sprites::ClearCache() {
  // Both caches go together because Load consults the sheets and the atlas. Sprites held elsewhere
  // keep their surface through shared ownership.
  SheetCache().Clear();
  SpriteAtlas::ClearCache();
}

}  // namespace engine

namespace engine {

// The pivot counts from the bottom-left. A 32x16 sprite at 16 pixels per unit with scale 2 and a
// centred pivot, standing at (10, 5), gives w = 4, h = 2 and a corner at (8, 4). Without a sprite
// the result is an empty rectangle.
Rect SpriteRenderer::worldBounds() const {
  if (!sprite) return {};
  Vec3 pos = transform()->position();
  Vec3 scale = transform()->lossyScale();
  float w = sprite->rect.width / sprite->pixelsPerUnit * std::fabs(scale.x);
  float h = sprite->rect.height / sprite->pixelsPerUnit * std::fabs(scale.y);
  return {pos.x - sprite->pivot.x * w, pos.y - sprite->pivot.y * h, w, h};
}

void SpriteRenderer::OnEnable() { gameObject()->world()->GetSystem<RenderSystem>().AddSprite(this); }

void SpriteRenderer::OnDisable() {
  // FindSystem may return null, in which case there is no list to leave.
  if (auto* rs = gameObject()->world()->FindSystem<RenderSystem>()) rs->RemoveSprite(this);
}

}  // namespace engine
