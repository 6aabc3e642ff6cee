// A field map's background: 60 x 40 tiles of 16 pixels in two layers, drawn
// per headless frame as baked chunks, next to the same tiles as 2,400 sprites
// and a frame with nothing but the camera.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/tile_background.h"
#include "engine/world.h"

namespace {

using namespace engine;

constexpr int kColumns = 60, kRows = 40;

// Makes a 16 x 16 sprite of one opaque colour. The shared_ptr carries SDL_FreeSurface as its
// deleter, so the surface is freed when its last owner lets go.
SpritePtr Tile(Uint8 r, Uint8 g, Uint8 b) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
  return Sprites::FromSurface(std::shared_ptr<SDL_Surface>(s, SDL_FreeSurface), "tile");
}

enum class Scene { CameraOnly, Baked, OneSpritePerTile };

// Builds one of the three scenes, steps it once untimed, then times single frames. The scenes
// share camera, clock and tile pattern, so their times differ only by how the background is drawn.
void Run(benchmark::State& state, Scene scene) {
  Log::SetConsoleEnabled(false);
  // Declared before the world, so it is destroyed after the world that holds a pointer to it.
  FakeClock clock;
  World world;
  world.SetClock(&clock);
  auto* cam = world.CreateGameObject("Camera")->AddComponent<Camera>();
  // The middle of the 60 x 40 map, with one world unit per tile.
  cam->transform()->SetPosition({30, 20});
  SpritePtr grass = Tile(60, 160, 60), path = Tile(160, 140, 90);
  // One tile in seven along a row is path: columns 0, 7, 14 in row 0, and 2, 9, 16 in row 1, where
  // 2 * 3 + 1 = 7.
  auto pick = [&](int c, int r) { return (c * 3 + r) % 7 == 0 ? path : grass; };
  if (scene == Scene::Baked) {
    auto* bg = world.CreateGameObject("Background")->AddComponent<TileBackground>();
    bg->SetGrid(kColumns, kRows, 16);
    const int layer = bg->AddLayer();
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) bg->SetTile(layer, c, r, pick(c, r));
    bg->Bake();
  } else if (scene == Scene::OneSpritePerTile) {
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        auto* go = world.CreateGameObject("Tile");
        // The half puts each sprite at the middle of its one-unit cell: tile (0, 0) sits at (0.5,
        // 0.5).
        go->transform()->SetPosition({c + 0.5f, r + 0.5f});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = pick(c, r);
        sr->sortByY = false;
      }
  }
  // Keeps the first frame's one-off work out of the timed loop.
  world.Step(1.0f / 60);
  for (auto _ : state) {
    clock.Advance(1.0 / 60);
    world.Step(1.0f / 60);
  }
  // Read from the last frame alone, not averaged over the run.
  state.counters["sprites_drawn"] = world.GetSystem<RenderSystem>().lastStats().sprites;
  state.SetLabel("one headless frame");
}

void BM_FrameCameraOnly(benchmark::State& state) { Run(state, Scene::CameraOnly); }
void BM_FrameBakedBackground60x40(benchmark::State& state) { Run(state, Scene::Baked); }
void BM_Frame2400TileSprites(benchmark::State& state) { Run(state, Scene::OneSpritePerTile); }
BENCHMARK(BM_FrameCameraOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameBakedBackground60x40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame2400TileSprites)->Unit(benchmark::kMicrosecond);

// Baking the same background when the map loads.
void BM_BakeBackground60x40(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  World world;
  SpritePtr grass = Tile(60, 160, 60);
  auto* bg = world.CreateGameObject("Background")->AddComponent<TileBackground>();
  bg->SetGrid(kColumns, kRows, 16);
  const int layer = bg->AddLayer();
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) bg->SetTile(layer, c, r, grass);
  // The tiles stay the same between passes and no frame is stepped, so the time is that of the
  // Bake call alone.
  for (auto _ : state) bg->Bake();
}
BENCHMARK(BM_BakeBackground60x40)->Unit(benchmark::kMillisecond);

}  // namespace
