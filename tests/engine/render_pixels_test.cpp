#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/text/font.h"
#include "engine/ui/ui.h"
#include "support/harness.h"
#include "support/pixels.h"

using namespace engine;
using testing_support::At;
using testing_support::Rgba;
using testing_support::Surface;
using testing_support::TestWorld;

namespace {

const Rgba kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

// A small scene drawn by the software renderer into a 1280x720 picture (twice
// the logical size), read back as the window would show it.
class RenderPixels : public ::testing::Test {
 protected:
  TestWorld tw;
  SoftwareCanvas out{1280, 720};
  SdlGraphics* g = nullptr;
  Camera* cam = nullptr;

  void SetUp() override {
    auto backend = std::make_unique<SdlGraphics>(out.renderer());
    g = backend.get();
    tw.world().GetSystem<RenderSystem>().SetBackend(std::move(backend));
    cam = tw.world().CreateGameObject("Camera")->AddComponent<Camera>();
    cam->backgroundColor = Color::Black();
  }
  std::shared_ptr<SDL_Surface> Frame() {
    tw.Step();
    g->Compose();
    return g->ReadOutput();
  }
  // A logical pixel of the frame (it covers 2x2 output pixels).
  static Rgba Logical(SDL_Surface* s, int x, int y) { return At(s, x * 2 + 1, y * 2 + 1); }
};

TEST_F(RenderPixels, SpriteTintedImageAndLabelLandWhereTheyShould) {
  // A 4x4 red sprite at world (2, 1): 16 px a unit, centred pivot -> logical x 350..353, y 162..165.
  auto red = Sprites::FromSurface(Surface(4, 4, [](int, int) { return kRed; }), "red");
  auto* actor = tw.world().CreateGameObject("Actor");
  actor->transform()->SetPosition({2, 1});
  actor->AddComponent<SpriteRenderer>()->sprite = red;
  // A white image tinted blue at canvas (10, 10), 20x20: logical rows 330..349.
  Canvas* canvas = CreateCanvas("Canvas");
  auto* imgGo = CreateUIObject("Image", canvas->transform());
  RectOf(imgGo)->Place({0, 0}, {10, 10}, {20, 20});
  auto* img = imgGo->AddComponent<Image>();
  img->sprite = Sprites::FromSurface(Surface(2, 2, [](int, int) { return kWhite; }), "white");
  img->color = {0, 0, 1, 1};
  // A label at the top-left corner.
  auto* labelGo = CreateUIObject("Label", canvas->transform());
  RectOf(labelGo)->Place({0, 1}, {0, 0}, {200, 16});
  labelGo->AddComponent<Text>()->text = "Hi 한글";

  auto f = Frame();
  ASSERT_TRUE(f);
  struct Probe {
    const char* what;
    int x, y;
    Rgba want;
  };
  const Probe probes[] = {
      {"sprite top-left", 350, 162, kRed}, {"sprite bottom-right", 353, 165, kRed},
      {"left of sprite", 349, 163, kBlack}, {"below sprite", 351, 166, kBlack},
      {"image", 10, 349, kBlue},           {"image corner", 29, 330, kBlue},
      {"outside image", 30, 340, kBlack},  {"under the label", 100, 30, kBlack},
  };
  for (const Probe& p : probes) EXPECT_EQ(Logical(f.get(), p.x, p.y), p.want) << p.what;
  // The label: white glyph pixels inside its 7-glyph, 16-px-tall box, none to its right.
  int lit = 0, litOutside = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 100; ++x) {
      Rgba c = Logical(f.get(), x, y);
      if (c == kWhite) (x < 56 ? lit : litOutside)++;
    }
  EXPECT_GT(lit, 60);
  EXPECT_EQ(litOutside, 0);
  // 'H' in Unifont: its left stem is the glyph's second column, rows 4..13.
  for (int y = 4; y < 14; ++y) EXPECT_EQ(Logical(f.get(), 1, y), kWhite) << "row " << y;
}

TEST_F(RenderPixels, LabelsAlignInTheirRectangle) {
  // "II" (two 8-px cells) in a 64x48 box at the top-left; a lit column marks where it landed.
  struct Case {
    TextAnchor align;
    int x0, y0;  // top-left of the glyph cells, logical pixels
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 0},     {TextAnchor::UpperRight, 48, 0},
      {TextAnchor::MiddleCenter, 24, 16}, {TextAnchor::LowerCenter, 24, 32},
  };
  Canvas* canvas = CreateCanvas("Canvas");
  auto* go = CreateUIObject("Label", canvas->transform());
  RectOf(go)->Place({0, 1}, {0, 0}, {64, 48});
  auto* t = go->AddComponent<Text>();
  t->text = "II";
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    t->alignment = c.align;
    auto f = Frame();
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        if (Logical(f.get(), x, y) == kWhite) {
          minX = std::min(minX, x);
          maxX = std::max(maxX, x);
          minY = std::min(minY, y);
          maxY = std::max(maxY, y);
        }
    // Unifont's 'I' fills rows 4..13 of its 16-px cell, columns 2..6 of its 8.
    EXPECT_EQ(minX, c.x0 + 2);
    EXPECT_EQ(maxX, c.x0 + 8 + 6);
    EXPECT_EQ(minY, c.y0 + 4);
    EXPECT_EQ(maxY, c.y0 + 13);
  }
}

TEST_F(RenderPixels, NineSliceKeepsCornersAndStretchesTheMiddle) {
  // 3x3: red corners, blue edges, white centre; one-pixel borders.
  auto s = std::make_shared<Sprite>(*Sprites::FromSurface(Surface(3, 3, [](int x, int y) {
    bool ex = x != 1, ey = y != 1;
    return ex && ey ? kRed : (ex || ey) ? kBlue : kWhite;
  }), "frame"));
  s->borderL = s->borderR = s->borderT = s->borderB = 1;
  Canvas* canvas = CreateCanvas("Canvas");
  auto* go = CreateUIObject("Frame", canvas->transform());
  RectOf(go)->Place({0, 1}, {0, 0}, {10, 8});  // logical x 0..9, y 0..7
  auto* img = go->AddComponent<Image>();
  img->sprite = s;
  img->type = Image::Type::Sliced;
  img->borderScale = 2;
  auto f = Frame();
  struct Probe {
    int x, y;
    Rgba want;
  };
  for (Probe p : {Probe{0, 0, kRed}, Probe{1, 1, kRed}, Probe{9, 7, kRed}, Probe{8, 0, kRed}, Probe{5, 0, kBlue},
                  Probe{0, 4, kBlue}, Probe{2, 2, kWhite}, Probe{7, 5, kWhite}, Probe{10, 4, kBlack}}) {
    EXPECT_EQ(Logical(f.get(), p.x, p.y), p.want) << p.x << "," << p.y;
  }
}

TEST_F(RenderPixels, UnchangedLabelIsNotRenderedAgain) {
  Canvas* canvas = CreateCanvas("Canvas");
  auto* go = CreateUIObject("Label", canvas->transform());
  auto* t = go->AddComponent<Text>();
  t->text = "Gold 100";
  Frame();
  long long after = Font::renderCount();
  int textures = g->cachedTextures();
  for (int i = 0; i < 5; ++i) Frame();
  t->color = {1, 1, 0, 0.5f};  // a tint reuses the pixels
  Frame();
  EXPECT_EQ(Font::renderCount(), after);
  EXPECT_EQ(g->cachedTextures(), textures);
  t->text = "Gold 101";
  Frame();
  EXPECT_EQ(Font::renderCount(), after + 1);
}

TEST_F(RenderPixels, ScreenshotWritesThePicture) {
  auto red = Sprites::FromSurface(Surface(4, 4, [](int, int) { return kRed; }), "red");
  tw.world().CreateGameObject("A")->AddComponent<SpriteRenderer>()->sprite = red;
  tw.Step(3);  // frames that were never composed (a headless run) must not shrink the last one
  auto f = Frame();
  auto dir = std::filesystem::temp_directory_path() / ("qm_shot_" + std::to_string(SDL_GetTicks64()));
  std::string path = (dir / "shots" / "frame.png").string();
  ASSERT_TRUE(SavePng(f.get(), path));
  SDL_Surface* back = IMG_Load(path.c_str());
  ASSERT_NE(back, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
  EXPECT_EQ(rgba->w, 1280);
  EXPECT_EQ(rgba->h, 720);
  EXPECT_EQ(At(rgba, 640, 360), kRed);  // the sprite at the centre
  EXPECT_EQ(At(rgba, 10, 10), kBlack);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(back);
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  std::filesystem::remove_all(dir);
}

}  // namespace
