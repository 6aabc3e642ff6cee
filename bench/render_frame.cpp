/*
 * Times whole frames of 2,000 sprites and 200 labels: the world's step, then composing and
 * presenting. Run does this either through SDL's software renderer or with the backend a new World
 * already has, so the two results can be set against each other. Scene fills the world once, and
 * one frame runs untimed before the loop.
 */
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "engine/world.h"

namespace {

using namespace engine;

SpritePtr Tile() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      Uint8 a = (x + y) % 5 == 0 ? 0 : 255;  // some transparency, as sprites have
      // The pitch is in bytes, so dividing by 4 gives the row stride in 32-bit pixels.
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = SDL_MapRGBA(s->format, 40 + x * 10, 200 - y * 8, 90, a);
    }
  // The shared pointer frees the surface through SDL when its last owner goes.
  return Sprites::FromSurface(std::shared_ptr<SDL_Surface>(s, SDL_FreeSurface), "tile");
}

// 2,000 sprites over the view and 200 unchanged labels on a screen canvas, one
// frame drawn (and composed onto a 1280x720 output) per iteration.
void Scene(World& world) {
  auto* cam = world.CreateGameObject("Camera")->AddComponent<Camera>();
  cam->transform()->SetPosition({20, 11});
  auto tile = Tile();
  for (int i = 0; i < 2000; ++i) {
    auto* go = world.CreateGameObject("Sprite");
    // Scatters repeatably over 40 x 22.5 units around the camera: sprite 11 lands at (0.7, 13.3).
    // The pair of remainders repeats only after 3,600 sprites, so no two share a spot.
    go->transform()->SetPosition({static_cast<float>((i * 37) % 400) / 10, static_cast<float>((i * 53) % 225) / 10});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = tile;
    // Neighbours in creation order get different sorting orders, so creation order is not drawing
    // order.
    r->sortingOrder = i % 3;
  }
  Canvas* canvas = CreateCanvas("HUD");
  for (int i = 0; i < 200; ++i) {
    auto* go = CreateUIObject("Label", canvas->transform());
    // Five columns and 40 rows; rows are 9 apart but 16 high, so they overlap.
    RectOf(go)->Place({0, 1}, {static_cast<float>((i % 5) * 128), -static_cast<float>((i / 5) * 9)}, {128, 16});
    auto* t = go->AddComponent<Text>();
    t->text = (i % 2 ? "골드 " : "Gold ") + std::to_string(i * 7);
  }
}

void Run(benchmark::State& state, bool software) {
  Log::SetConsoleEnabled(false);
  FakeClock clock;
  auto world = std::make_unique<World>();
  world->SetClock(&clock);
  std::unique_ptr<SoftwareCanvas> out;
  Graphics* g = &world->GetSystem<RenderSystem>().graphics();
  if (software) {
    out = std::make_unique<SoftwareCanvas>(1280, 720);
    auto backend = std::make_unique<SdlGraphics>(out->renderer());
    // Taken before the move below, which hands ownership to the render system.
    g = backend.get();
    world->GetSystem<RenderSystem>().SetBackend(std::move(backend));
  }
  Scene(*world);
  world->Step(1.0f / 60);
  for (auto _ : state) {
    clock.Advance(1.0 / 60);
    world->Step(1.0f / 60);
    g->Compose();
    g->Present();
  }
  const DrawStats& s = world->GetSystem<RenderSystem>().lastStats();
  state.counters["sprites"] = s.sprites;
  state.counters["labels"] = s.labels;
  state.SetLabel("ns per frame");
  // The backend draws through the renderer owned by `out`, which would be destroyed before the
  // world at scope end, so backend and world are released first.
  world->GetSystem<RenderSystem>().SetBackend(nullptr);
  world.reset();
}

void BM_Frame2000Sprites200Labels_Software(benchmark::State& state) { Run(state, true); }
void BM_Frame2000Sprites200Labels_Null(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_Frame2000Sprites200Labels_Software)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame2000Sprites200Labels_Null)->Unit(benchmark::kMicrosecond);

}  // namespace
