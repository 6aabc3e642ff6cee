/*
 * Checks how a camera turns world units into pixels, follows a target within bounds, picks what to
 * draw, and how UI tracks an actor. The fixture gives a test its own world with one camera; the
 * test sets fields or moves actors, usually calls tw.Step() to run a frame, then reads the
 * results. The numbers rest on a 640 x 360 logical screen with y growing upwards and 16 pixels a
 * unit at the normal zoom.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "support/harness.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

constexpr float kPi = 3.14159265358979f;

// Makes an opaque white sprite; at the default ppu, 16 pixels are one unit. The shared pointer
// frees the surface when its last holder lets go.
SpritePtr Square(int px, float ppu = 16) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, px, px, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
  return Sprites::FromSurface(std::shared_ptr<SDL_Surface>(s, SDL_FreeSurface), "square", ppu);
}

class RenderCamera : public ::testing::Test {
 protected:
  // Must stay above cam: members are initialised in declaration order, and cam's initialiser needs
  // the world.
  TestWorld tw;
  Camera* cam = tw.world().CreateGameObject("Camera")->AddComponent<Camera>();
  GameObject* Actor(Vec2 at) {
    auto* go = tw.world().CreateGameObject("Actor");
    go->transform()->SetPosition(at);
    return go;
  }
};

TEST_F(RenderCamera, FieldOfViewSixtyIsTheNormalZoom) {
  struct Case {
    float fov;
    float zoom;
  };
  // Tangent of half the angle, in radians. Zoom is a ratio of these: 40 degrees gives 0.577 /
  // 0.364 = 1.59, and 90 degrees gives 0.577 / 1 = 0.58.
  auto t = [](float deg) { return std::tan(deg * kPi / 360); };
  for (Case c : {Case{60, 1}, Case{40, t(60) / t(40)}, Case{90, t(60) / t(90)}}) {
    SCOPED_TRACE(c.fov);
    cam->fieldOfView = c.fov;
    EXPECT_NEAR(cam->zoom(), c.zoom, 1e-5);
    EXPECT_NEAR(cam->view().pixelsPerUnit, 16 * c.zoom, 1e-4);
    EXPECT_NEAR(cam->viewSizeInUnits().x, 640 / (16 * c.zoom), 1e-3);
  }
  cam->fieldOfView = 40;
  EXPECT_GT(cam->zoom(), 1);  // a narrower angle comes closer
}

TEST_F(RenderCamera, FollowStaysInsideARectangle) {
  // The view is 40 x 22.5 units at the normal zoom.
  struct Case {
    const char* name;
    Vec2 target;
    Rect bounds;
    Vec2 want;
  };
  const Rect map{-50, -30, 100, 60};
  // The centre must keep half a view, 20 x 11.25 units, from the edges. The map spans x -50 to 50,
  // which leaves -30 to 30, so a target at 45 stops at 30. A map smaller than the view leaves no
  // room, and the camera settles on its middle.
  const Case cases[] = {
      {"room to spare", {3, -2}, map, {3, -2}},
      {"near the right edge", {45, 0}, map, {30, 0}},
      {"beyond a corner", {-60, -40}, map, {-30, -18.75f}},
      {"map smaller than the view", {100, 100}, {0, 0, 30, 10}, {15, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cam->Follow(Actor(c.target));
    cam->SetConfineRect(c.bounds);
    tw.Step();
    Vec3 p = cam->transform()->position();
    EXPECT_NEAR(p.x, c.want.x, 1e-4);
    EXPECT_NEAR(p.y, c.want.y, 1e-4);
  }
}

TEST_F(RenderCamera, PolygonKeepsTheWholeViewInside) {
  // An L-shaped map: a wide bottom strip and a tall left arm.
  std::vector<Vec2> L{{0, 0}, {100, 0}, {100, 30}, {40, 30}, {40, 100}, {0, 100}};
  cam->fieldOfView = 40;  // a view of about 25 x 14 units
  cam->SetConfinePolygon(L);
  ConfineShape shape{L};
  Vec2 half = cam->viewSizeInUnits() * 0.5f;
  struct Case {
    Vec2 target;
    bool reachable;
  };
  // Half a view is about 12.6 x 7.1 units here. Around (20, 15) it spans x 7.4 to 32.6 and fits;
  // (99, 1) lies in the L too, but a view centred there would stick out.
  for (Case c : {Case{{20, 15}, true}, Case{{20, 80}, true}, Case{{80, 80}, false}, Case{{99, 1}, false},
                 Case{{-20, 50}, false}}) {
    SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y);
    cam->Follow(Actor(c.target));
    tw.Step();
    Vec2 p = cam->transform()->position().xy();
    for (Vec2 k : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
      // Pulled in by 0.01 so that a view lying exactly on the border does not fail through
      // rounding.
      Vec2 corner = p + Vec2{k.x * (half.x - 0.01f), k.y * (half.y - 0.01f)};
      EXPECT_TRUE(shape.Contains(corner)) << corner.x << "," << corner.y;
    }
    if (c.reachable) EXPECT_LT(Vec2::Distance(p, c.target), 1e-3);
  }
}

TEST_F(RenderCamera, DampedFollowCatchesUp) {
  cam->followDamping = 0.5f;
  cam->Follow(Actor({10, 0}));
  tw.Step();
  float first = cam->transform()->position().x;
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 10);
  tw.StepSeconds(0.5);
  float x = cam->transform()->position().x;
  EXPECT_GT(x, 9.4f);
  EXPECT_LT(x, 10);
}

TEST_F(RenderCamera, ScreenAndWorldPointsMatchAndShakeMovesOnlyTheView) {
  cam->transform()->SetPosition({10, 5, -10});
  struct Case {
    Vec2 screen;
    Vec2 world;
  };
  // The screen centre is the camera position; 16 pixels right and up add one unit on both axes.
  // The corner (0, 0) is 20 units left and 11.25 down.
  for (Case c : {Case{{320, 180}, {10, 5}}, Case{{336, 196}, {11, 6}}, Case{{0, 0}, {-10, -6.25f}}}) {
    Vec3 w = cam->ScreenToWorldPoint({c.screen.x, c.screen.y, 0});
    EXPECT_NEAR(w.x, c.world.x, 1e-4);
    EXPECT_NEAR(w.y, c.world.y, 1e-4);
    Vec3 back = cam->WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, c.screen.x, 1e-3);
    EXPECT_NEAR(back.y, c.screen.y, 1e-3);
  }
  cam->shakeOffset = {1, 0};
  tw.Step();
  EXPECT_NEAR(cam->ScreenToWorldPoint({320, 180, 0}).x, 11, 1e-4);
  EXPECT_EQ(cam->transform()->position(), (Vec3{10, 5, -10}));
}

TEST_F(RenderCamera, MainCameraPrefersTheTaggedOne) {
  auto* other = tw.world().CreateGameObject("Main");
  auto* tagged = other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  other->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), tagged);
  other->SetActive(false);
  EXPECT_EQ(Camera::main(), cam);
}

TEST_F(RenderCamera, SpritesSortByLayerOrderThenY) {
  auto sq = Square(16);
  auto make = [&](const char* name, Vec2 at, int layer, int order) {
    auto* go = Actor(at);
    go->name = name;
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = sq;
    r->sortingLayer = layer;
    r->sortingOrder = order;
    return r;
  };
  // Layer is compared first, so order -5 on layer 1 still comes last. Within a layer order
  // decides, and at equal order the higher y is drawn first, so a lower sprite overlaps it.
  make("top layer", {0, 0}, 1, -5);
  make("low", {0, -2}, 0, 0);
  make("high", {0, 3}, 0, 0);
  make("order 1", {0, 5}, 0, 1);
  auto* hidden = make("hidden", {0, 0}, 0, 0);
  hidden->SetEnabled(false);
  // The view reaches 20 units to either side, so x 500 is left out, as is the disabled renderer.
  make("far away", {500, 0}, 0, 0);
  tw.Step();
  std::vector<std::string> order;
  for (auto* r : tw.world().GetSystem<RenderSystem>().lastDrawn()) order.push_back(r->gameObject()->name);
  EXPECT_EQ(order, (std::vector<std::string>{"high", "low", "order 1", "top layer"}));
}

TEST_F(RenderCamera, WorldUiFollowsItsActor) {
  cam->transform()->SetPosition({0, 0, 0});
  auto* hero = Actor({2, 3});
  // A health bar on a world-space canvas and a name tag on the screen canvas.
  Canvas* bar = CreateCanvas("Bar", Canvas::RenderMode::WorldSpace);
  RectOf(bar)->sizeDelta = {16, 2};
  bar->gameObject()->AddComponent<WorldFollower>()->Follow(hero, {0, 1, 0});
  Canvas* screen = CreateCanvas("Hud");
  auto* tag = CreateUIObject("Tag", screen->transform());
  tag->AddComponent<WorldFollower>()->Follow(hero, {0, -1, 0});
  tw.Step();
  EXPECT_EQ(bar->transform()->position(), (Vec3{2, 4, 0}));
  // The tag aims at (2, 3) + (0, -1) = (2, 2), which is 32 pixels right of and above the screen
  // centre.
  EXPECT_EQ(RectOf(tag)->position(), (Vec2{320 + 32, 180 + 32}));
  hero->transform()->SetPosition({-1, 0});
  tw.Step();
  EXPECT_EQ(bar->transform()->position(), (Vec3{-1, 1, 0}));
  EXPECT_EQ(RectOf(tag)->position(), (Vec2{320 - 16, 180 - 16}));
  Destroy(hero);
  tw.Step();
  tw.Step();
  EXPECT_FALSE(bar->gameObject()->activeSelf());  // the bar goes with its actor
}

TEST(RenderScreen, WholeNumberScaleWithLetterbox) {
  struct Case {
    int w, h;
    float scale;
    int x, y;
  };
  // The scale is the largest whole number that fits both axes: 1400 x 800 takes 2, and the 1280 x
  // 720 picture leaves margins of 120 / 2 = 60 and 80 / 2 = 40. Below the logical size it turns
  // fractional.
  const Case cases[] = {
      {640, 360, 1, 0, 0}, {1280, 720, 2, 0, 0}, {1920, 1080, 3, 0, 0},
      {1400, 800, 2, 60, 40}, {1280, 1000, 2, 0, 140}, {320, 180, 0.5f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    auto v = Screen::ComputeViewport(c.w, c.h, 640, 360);
    EXPECT_FLOAT_EQ(v.scale, c.scale);
    EXPECT_EQ(v.x, c.x);
    EXPECT_EQ(v.y, c.y);
  }
  Screen::SetOutput(1400, 800, 700, 400);  // high-DPI: two pixels per window point
  // Window point (30, 20) is pixel (60, 40), the picture's top-left corner. Window y runs down and
  // logical y up, hence 360.
  EXPECT_EQ(Screen::FromWindow({30, 20}), (Vec2{0, 360}));
  EXPECT_EQ(Screen::FromWindow({350, 200}), (Vec2{320, 180}));
  EXPECT_EQ(Screen::ToWindow({320, 180}), (Vec2{350, 200}));
  // The output size is static and would carry over into later tests.
  Screen::ResetOutput();
}

}  // namespace
