#include "engine/render/tile_background.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "support/harness.h"
#include "support/pixels.h"

using namespace engine;
using testing_support::At;
using testing_support::Rgba;
using testing_support::Surface;
using testing_support::TestWorld;

namespace {

// A sprite of w x h pixels, each coloured by px (x right, y down as in the sheet).
SpritePtr Tile(int w, int h, std::function<Rgba(int, int)> px) { return Sprites::FromSurface(Surface(w, h, px), "tile"); }
SpritePtr Solid(int w, int h, Rgba c) {
  return Tile(w, h, [c](int, int) { return c; });
}

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kClear{0, 0, 0, 0};

TEST(TileBackground, LayersComposeIntoTheChunkPixels) {
  TestWorld tw;
  auto* bg = tw.world().CreateGameObject("Background")->AddComponent<TileBackground>();
  bg->SetGrid(3, 2, 4);  // 12 x 8 pixels
  const int ground = bg->AddLayer(), top = bg->AddLayer();
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) bg->SetTile(ground, c, r, Solid(4, 4, kRed));
  bg->SetTile(ground, 2, 1, nullptr);                                      // a hole
  bg->SetTile(top, 1, 0, Solid(4, 4, {0, 0, 255, 128}));                   // half-transparent blue
  bg->SetTile(top, 0, 1, Tile(8, 4, [](int x, int) { return x < 6 ? kGreen : kClear; }));  // two cells wide
  bg->SetTile(top, 5, 5, Solid(4, 4, kGreen));                             // off the grid: ignored
  bg->Bake();
  ASSERT_EQ(bg->chunks().size(), 1u);
  SDL_Surface* px = bg->chunks()[0]->sprite->surface.get();
  ASSERT_EQ(px->w, 12);
  ASSERT_EQ(px->h, 8);
  struct Probe {
    const char* what;
    int x, y;  // chunk pixels, rows down: row 0 is the top of the grid
    Rgba want;
  };
  const Probe probes[] = {
      {"ground, bottom left", 0, 7, kRed},
      {"blue over red", 5, 6, {127, 0, 128, 255}},
      {"wide tile, first cell", 1, 1, kGreen},
      {"wide tile reaches the second cell", 5, 2, kGreen},
      {"its clear end shows the ground", 7, 0, kRed},
      {"the hole", 10, 1, kClear},
      {"ground, bottom right", 11, 7, kRed},
  };
  for (const Probe& p : probes) EXPECT_EQ(At(px, p.x, p.y), p.want) << p.what;
  EXPECT_TRUE(tw.LoggedContaining("no cell 5,5 on layer 1"));
  EXPECT_FALSE(bg->SetTile(ground, 0, 0, "Sprites/Missing", "Grass"));
  EXPECT_EQ(bg->tile(ground, 0, 0)->rect.width, 4) << "a missing sheet tile leaves the cell as it was";
}

// The baked background draws exactly what one sprite per tile drew, with a
// draw per chunk: a grid wider than a chunk is cut into two.
TEST(TileBackground, DrawsLikeItsTilesWithADrawPerChunk) {
  const int columns = 70, rows = 3, tile = 16;  // 1,120 pixels wide: two chunks across
  std::vector<SpritePtr> palette = {Solid(tile, tile, kRed), Solid(tile, tile, kGreen),
                                    Tile(tile, tile, [](int x, int y) { return Rgba{Uint8(x * 16), Uint8(y * 16), 200, 255}; })};
  SpritePtr pebble = Tile(8, 8, [](int x, int) { return x < 4 ? Rgba{255, 255, 255, 255} : kClear; });
  auto pick = [&](int c, int r) { return palette[(c * 7 + r * 3) % palette.size()]; };

  std::shared_ptr<SDL_Surface> frames[2];
  int drawn[2] = {0, 0};
  for (int baked = 0; baked < 2; ++baked) {
    TestWorld tw;
    SoftwareCanvas out(1280, 720);
    auto backend = std::make_unique<SdlGraphics>(out.renderer());
    SdlGraphics* g = backend.get();
    tw.world().GetSystem<RenderSystem>().SetBackend(std::move(backend));
    auto* cam = tw.world().CreateGameObject("Camera")->AddComponent<Camera>();
    cam->backgroundColor = Color::Black();
    cam->transform()->SetPosition({64, 1.5f});  // the chunk seam (64 units) in the middle of the view
    auto* root = tw.world().CreateGameObject("Background");
    if (baked) {
      auto* bg = root->AddComponent<TileBackground>();
      bg->SetGrid(columns, rows, tile);
      const int ground = bg->AddLayer(), stones = bg->AddLayer();
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
          bg->SetTile(ground, c, r, pick(c, r));
          if ((c + r) % 5 == 0) bg->SetTile(stones, c, r, pebble);
        }
      bg->Bake();
      EXPECT_EQ(bg->chunks().size(), 2u);
    } else {
      // One renderer per tile, bottom-left corners on the cells, the stones above.
      for (int layer = 0; layer < 2; ++layer)
        for (int r = 0; r < rows; ++r)
          for (int c = 0; c < columns; ++c) {
            SpritePtr sprite = layer == 0 ? pick(c, r) : ((c + r) % 5 == 0 ? pebble : nullptr);
            if (!sprite) continue;
            auto copy = std::make_shared<Sprite>(*sprite);
            copy->pivot = {0, 0};
            auto* go = tw.world().CreateGameObject("Tile", root->transform());
            go->transform()->SetLocalPosition({static_cast<float>(c), static_cast<float>(r), 0});
            auto* sr = go->AddComponent<SpriteRenderer>();
            sr->sprite = copy;
            sr->sortByY = false;
            sr->sortingOrder = layer;
          }
    }
    tw.Step();
    g->Compose();
    frames[baked] = g->ReadOutput();
    drawn[baked] = tw.world().GetSystem<RenderSystem>().lastStats().sprites;
    tw.world().GetSystem<RenderSystem>().SetBackend(nullptr);
  }
  ASSERT_TRUE(frames[0] && frames[1]);
  EXPECT_EQ(drawn[1], 2);
  EXPECT_GT(drawn[0], 90);  // every tile in view
  int differing = 0, lit = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      Rgba a = At(frames[0].get(), x, y), b = At(frames[1].get(), x, y);
      if (!(a == b)) ++differing;
      if (!(b == Rgba{0, 0, 0, 255})) ++lit;
    }
  EXPECT_EQ(differing, 0);
  // The three rows (96 output rows) from the view's left edge to the grid's end at 70 units.
  EXPECT_EQ(lit, 96 * (1280 * 26 / 40)) << "the background fills its part of the view";
}

}  // namespace
