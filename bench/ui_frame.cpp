// The UI pass of a headless frame with 300 live world-space texts (damage
// numbers and name labels over the actors: a world canvas each, a label
// inside, the canvas moving every frame), next to 300 plain sprites.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "engine/world.h"

namespace {

using namespace engine;

// Changes the position on every frame, so no pass can profit from a scene that stands still. The
// step is per frame and not per second: 100 frames move an object by one unit.
class Drift : public Component {
 public:
  void Update() override {
    Vec3 p = transform()->localPosition();
    p.y += 0.01f;
    transform()->SetLocalPosition(p);
  }
};

void Texts(World& world) {
  for (int i = 0; i < 300; ++i) {
    Canvas* canvas = CreateCanvas("DamageText", Canvas::RenderMode::WorldSpace);
    // Thirty columns by ten rows, one unit apart: i = 31 lands at (1, 1) and i = 299 at (29, 9).
    // Sprites300 uses the same grid, so both scenes cover the same area.
    canvas->transform()->SetPosition({static_cast<float>(i % 30), static_cast<float>(i / 30), 0});
    RectOf(canvas)->sizeDelta = {64, 16};
    canvas->gameObject()->AddComponent<Drift>();
    GameObject* label = CreateUIObject("Label", canvas->transform());
    RectOf(label)->Place({0.5f, 0.5f}, {0, 0}, {64, 16});
    auto* text = label->AddComponent<Text>();
    text->text = std::to_string(100 + i);
    text->alignment = TextAnchor::MiddleCenter;
  }
}

void Sprites300(World& world) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 60, 60, 255));
  // The shared pointer takes over the surface and frees it through SDL_FreeSurface when its last
  // owner goes. One sprite serves all 300 objects.
  auto sprite = Sprites::FromSurface(std::shared_ptr<SDL_Surface>(s, SDL_FreeSurface), "tile");
  for (int i = 0; i < 300; ++i) {
    auto* go = world.CreateGameObject("Sprite");
    go->transform()->SetPosition({static_cast<float>(i % 30), static_cast<float>(i / 30), 0});
    go->AddComponent<SpriteRenderer>()->sprite = sprite;
    go->AddComponent<Drift>();
  }
}

// Both benchmarks share this setup and differ just in the scene function. The clock is declared
// before the world, so it outlives the world that holds its address.
void Run(benchmark::State& state, void (*scene)(World&)) {
  Log::SetConsoleEnabled(false);
  FakeClock clock;
  World world;
  world.SetClock(&clock);
  auto* cam = world.CreateGameObject("Camera")->AddComponent<Camera>();
  // About the middle of the 30 by 10 grid that both scenes fill.
  cam->transform()->SetPosition({15, 5});
  scene(world);
  // The first step runs before the timed loop, which keeps first-frame work out of the result.
  world.Step(1.0f / 60);
  for (auto _ : state) {
    clock.Advance(1.0 / 60);
    world.Step(1.0f / 60);
  }
  state.SetLabel("one headless frame");
}

void BM_Frame300WorldTexts(benchmark::State& state) { Run(state, Texts); }
void BM_Frame300Sprites(benchmark::State& state) { Run(state, Sprites300); }
BENCHMARK(BM_Frame300WorldTexts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame300Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace
