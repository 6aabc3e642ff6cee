/*
 * Checks sprite loading and drawing against image files made on the spot. The fixture writes a
 * two-sprite sheet and two loose images into a temp folder, points Assets at it and clears the
 * sprite cache, then undoes this afterwards. Root and cache are shared state, so a test that
 * changes files clears the cache before looking sprites up again. The tests go from paths to
 * sprites, from sprites to pixels, and through the atlas index, which maps a path to a sheet
 * entry.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <fstream>

#include "engine/assets.h"
#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_atlas.h"
#include "support/harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A throw-away asset folder: a two-sprite sheet and a folder of loose images.
class RenderSprites : public ::testing::Test {
 protected:
  fs::path root = fs::temp_directory_path() / ("qm_assets_" + std::to_string(SDL_GetTicks64()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Read before SetUp switches the root, so that TearDown can restore it.
  std::string oldRoot = Assets::Root();

  void SetUp() override {
    fs::create_directories(root / "Sheets");
    fs::create_directories(root / "Icons");
    // 8x4: left half red, right half green.
    Png(root / "Sheets" / "Hero.png", 8, 4, [](int x, int) { return x < 4 ? 0xFF0000FFu : 0x00FF00FFu; });
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    std::ofstream(root / "Sheets" / "Hero.sheet.json") << R"({"pixelsPerUnit": 4, "sprites": [
      {"name": "Idle_0", "x": 0, "y": 0, "w": 4, "h": 4, "pivotX": 0.5, "pivotY": 0},
      {"name": "Idle_1", "x": 4, "y": 0, "w": 4, "h": 4, "border": [1, 1, 1, 1]}]})";
    Png(root / "Icons" / "b.png", 2, 2, [](int, int) { return 0x0000FFFFu; });
    Png(root / "Icons" / "a.png", 3, 2, [](int, int) { return 0xFFFFFFFFu; });
    Assets::SetRoot(root.string());
    Sprites::ClearCache();
  }
  void TearDown() override {
    Assets::SetRoot(oldRoot);
    Sprites::ClearCache();
    fs::remove_all(root);
  }
  // Writes a PNG from a callback that gives colours as 0xRRGGBBAA, so 0x00FF00FF is opaque green.
  // It returns void because ASSERT_EQ needs that.
  static void Png(const fs::path& p, int w, int h, std::function<Uint32(int, int)> rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Uint32 c = rgba(x, y);
        // pitch is in bytes, so pitch / 4 is the row length in pixels, which may exceed w.
        static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
            SDL_MapRGBA(s->format, c >> 24, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
      }
    ASSERT_EQ(IMG_SavePNG(s, p.string().c_str()), 0);
    SDL_FreeSurface(s);
  }
};

TEST_F(RenderSprites, SheetsAndFoldersLoadByPathWithNames) {
  auto sheet = Sprites::LoadAll("Sheets/Hero");
  ASSERT_EQ(sheet.size(), 2u);
  EXPECT_EQ(sheet[0]->name, "Idle_0");
  EXPECT_EQ(sheet[0]->pivot, (Vec2{0.5f, 0}));
  EXPECT_EQ(sheet[0]->pixelsPerUnit, 4);
  EXPECT_EQ(sheet[1]->rect, (Rect{4, 0, 4, 4}));
  EXPECT_EQ(sheet[1]->borderL + sheet[1]->borderT, 2);
  // Pointer equality: both calls must give the same sprite object, not an equal copy. Load on a
  // sheet path, below, gives its first entry.
  EXPECT_EQ(Sprites::Find("Sheets/Hero", "Idle_1"), sheet[1]);
  EXPECT_EQ(Sprites::Load("Sheets/Hero"), sheet[0]);
  auto icons = Sprites::LoadAll("Icons");
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[0]->name, "a");  // by name, whatever the folder order
  EXPECT_EQ(icons[1]->name, "b");
  EXPECT_EQ(Sprites::Load("Icons/a")->rect, (Rect{0, 0, 3, 2}));
  EXPECT_EQ(Sprites::Load("Sheets/Missing"), nullptr);
  EXPECT_TRUE(Sprites::LoadAll("Nothing/Here").empty());
  EXPECT_EQ(Sprites::Find("Sheets/Hero", "Walk_0"), nullptr);
}

TEST_F(RenderSprites, RendererDrawsItsRegionFlippedAndTinted) {
  testing_support::TestWorld tw;
  SoftwareCanvas out(640, 360);
  auto backend = std::make_unique<SdlGraphics>(out.renderer());
  // Taken before the move; the object keeps its address when the render system takes it over.
  SdlGraphics& g = *backend;
  tw.world().GetSystem<RenderSystem>().SetBackend(std::move(backend));
  auto* cam = tw.world().CreateGameObject("Camera")->AddComponent<Camera>();
  cam->backgroundColor = Color::Black();
  // A 2x1 image, red | green, at one pixel a unit: 2 units, 32 logical pixels wide.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA32);
  static_cast<Uint32*>(s->pixels)[0] = SDL_MapRGBA(s->format, 255, 0, 0, 255);
  static_cast<Uint32*>(s->pixels)[1] = SDL_MapRGBA(s->format, 0, 255, 0, 255);
  auto pair = Sprites::FromSurface(std::shared_ptr<SDL_Surface>(s, SDL_FreeSurface), "pair", 1);
  struct Case {
    const char* name;
    Vec2 at;
    bool flip;
    float scaleX;
    Color tint;
    Uint8 leftR, leftG, rightR, rightG;
  };
  // The last four numbers are red and green in the left and right half. Flipping and a scale of -1
  // both swap the halves. A red tint of 0.5 makes 255 * 0.5 = 127.5, about 128, and alpha 0.5 over
  // black halves both colours.
  const Case cases[] = {
      {"plain", {-4, 0}, false, 1, Color::White(), 255, 0, 0, 255},
      {"flipped", {0, 0}, true, 1, Color::White(), 0, 255, 255, 0},
      {"mirrored by scale", {4, 0}, false, -1, Color::White(), 0, 255, 255, 0},
      {"tinted half", {8, 0}, false, 1, {0.5f, 1, 1, 1}, 128, 0, 0, 255},
      {"half transparent", {12, 0}, false, 1, {1, 1, 1, 0.5f}, 128, 0, 0, 128},
  };
  for (const Case& c : cases) {
    auto* go = tw.world().CreateGameObject(c.name);
    go->transform()->SetPosition(c.at);
    go->transform()->SetLocalScale({c.scaleX, 1, 1});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = pair;
    r->flipX = c.flip;
    r->color = c.tint;
  }
  // A sheet region: the right (green) half of the sheet, 4 px a unit, pivot at its centre.
  auto* region = tw.world().CreateGameObject("region");
  // Four units down is 64 pixels, and picture rows count downwards: 180 + 64 = 244.
  region->transform()->SetPosition({0, -4});
  region->AddComponent<SpriteRenderer>()->sprite = Sprites::Find("Sheets/Hero", "Idle_1");
  tw.Step();
  g.Compose();
  auto f = g.ReadOutput();
  auto px = [&](int x, int y) {
    Uint8 r, gg, b, a;
    SDL_GetRGBA(static_cast<Uint32*>(f->pixels)[y * f->pitch / 4 + x], f->format, &r, &gg, &b, &a);
    return std::array<int, 2>{r, gg};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 16 px a unit: the 2-unit-wide sprite spans 32 px centred on its position.
    int cx = 320 + static_cast<int>(c.at.x * 16), cy = 180;
    // Each colour is 16 pixels wide, so 8 to either side of cx is its middle. The case at x 12 has
    // cx 512 and is read at 504 and 520.
    auto l = px(cx - 8, cy), r = px(cx + 8, cy);
    EXPECT_NEAR(l[0], c.leftR, 1);
    EXPECT_NEAR(l[1], c.leftG, 1);
    EXPECT_NEAR(r[0], c.rightR, 1);
    EXPECT_NEAR(r[1], c.rightG, 1);
  }
  // 4 px at 4 px a unit: one unit, 16 px square around (320, 244), all green.
  for (auto [x, y] : {std::pair{313, 237}, std::pair{326, 250}}) EXPECT_EQ(px(x, y), (std::array<int, 2>{0, 255}));
  // The square covers columns 312 to 327, so 311 must still be background.
  EXPECT_EQ(px(311, 244), (std::array<int, 2>{0, 0}));
  // Locals die in reverse order, so out goes before tw. The backend built on its renderer has to
  // be released here, while that renderer still exists.
  tw.world().GetSystem<RenderSystem>().SetBackend(nullptr);
}

TEST_F(RenderSprites, PackedSpritesLoadThroughTheAtlasIndex) {
  fs::create_directories(root / "Sprites");
  std::ofstream(root / SpriteAtlas::kFile) << R"({"sprites": {
    "Icons/Item/Sword": "Sheets/Hero:Idle_1",
    "Icons/Item/Gone": "Sheets/Hero:Walk_0",
    "Icons/Item/Lost": "Sheets/Nowhere:Idle_0",
    "Icons/a": "Sheets/Hero:Idle_0"}})";
  Sprites::ClearCache();
  // Sword takes the index route to the sheet's own sprite object. Gone names an entry the sheet
  // lacks and Lost a sheet that does not exist; both end as null.
  EXPECT_EQ(Sprites::Load("Icons/Item/Sword"), Sprites::Find("Sheets/Hero", "Idle_1"));
  EXPECT_EQ(Sprites::Load("Icons/a")->name, "a");  // an image of its own comes first
  EXPECT_EQ(Sprites::Load("Icons/Item/Gone"), nullptr);
  EXPECT_EQ(Sprites::Load("Icons/Item/Lost"), nullptr);

  // Answers from the asset root whether a path resolves, without handing out a sprite, and has to
  // agree with Load above.
  SpritePathCheck check(root.string());
  struct Case {
    const char* path;
    bool resolves;
  };
  for (const Case& c : {Case{"Icons/Item/Sword", true}, Case{"Icons/a", true}, Case{"Sheets/Hero", true},
                        Case{"Icons/Item/Gone", false}, Case{"Icons/Item/Lost", false}, Case{"Icons/Nope", false}})
    EXPECT_EQ(check.Resolves(c.path), c.resolves) << c.path;

  // A damaged index loads nothing through it and breaks nothing else.
  std::ofstream(root / SpriteAtlas::kFile) << R"({"sprites": {"Icons/Item/Sword": 3}})";
  // Sword was loaded above, so without clearing it could still come from the cache.
  Sprites::ClearCache();
  EXPECT_EQ(Sprites::Load("Icons/Item/Sword"), nullptr);
  EXPECT_NE(Sprites::Load("Icons/a"), nullptr);
}

TEST(SpriteAtlasIndex, OnlyPathsToSheetEntriesAreRead) {
  std::string error;
  // In turn: no JSON, a top level that is not an object, sprites as an array, a value that is not
  // a string, one without a colon, and one with nothing after it.
  for (const char* bad : {"not json", "[]", R"({"sprites": []})", R"({"sprites": {"a": 1}})",
                          R"({"sprites": {"a": "sheet"}})", R"({"sprites": {"a": "sheet:"}})"}) {
    EXPECT_FALSE(SpriteAtlas::Parse(bad, &error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  auto atlas = SpriteAtlas::Parse(R"({"sprites": {"Sprites/Icons/Item/Ring": "Sprites/Icons/Item:Ring"}})");
  ASSERT_TRUE(atlas);
  ASSERT_TRUE(atlas->Find("Sprites/Icons/Item/Ring"));
  EXPECT_EQ(atlas->Find("Sprites/Icons/Item/Ring")->sheet, "Sprites/Icons/Item");
  EXPECT_EQ(atlas->Find("Sprites/Icons/Item/Ring")->name, "Ring");
  // Lookup needs the whole key; the sheet's path is part of a value, and a mere prefix of the key
  // does not match.
  EXPECT_EQ(atlas->Find("Sprites/Icons/Item"), nullptr);
}

}  // namespace
