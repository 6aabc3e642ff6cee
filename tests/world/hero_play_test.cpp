// The hero played through the shipped content by input only: keys and the
// on-screen stick in the town and on Meadow1, its bars beside the HUD's, and
// the town's east gate.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>

#include "data/database_manager.h"
#include "engine/anim/character_rig.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/ui.h"
#include "engine/ui_pointer.h"
#include "support/harness.h"
#include "support/local_services.h"
#include "ui/hud/ui_manager.h"
#include "ui/ui_templates.h"
#include "world/actors/player.h"
#include "world/main_scene.h"
#include "world/map/gate.h"
#include "world/scenes.h"
#include "world/start_scene.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

struct HeroPlay {
  testing_support::LocalServices local{nlohmann::json::object(), 0.1};
  testing_support::TestWorld tw;
  ui_test::Pointer ptr{tw};

  HeroPlay() {
    RegisterUiTemplates(tw.world());
    RegisterWorldScenes(tw.world());
  }
  void StepUntil(const std::function<bool()>& done, double maxSeconds = 30) {
    double end = tw.world().time() + maxSeconds;
    while (!done() && tw.world().time() < end) tw.Step();
  }
  bool Built() {
    MainScene* s = MainScene::instance();
    return s && s->player && !tw.world().sceneLoadPending();
  }
  // From the start screen into the game, at a chosen map when given.
  void Enter(const char* map = nullptr) {
    tw.LoadScene(kStartSceneName);
    StepUntil([&] { return GameObject::Find("GameStart") != nullptr; });
    ASSERT_NE(GameObject::Find("GameStart"), nullptr);
    if (map) {
      DatabaseManager* db = DatabaseManager::instance();
      db->currentMap(FindByStringId(db->Maps.Entities, map)->Id);
    }
    ptr.Click(engine::RectOf(GameObject::Find("GameStart"))->canvasRect().center());
    StepUntil([&] { return engine::SceneManager::GetActiveScene().name == "Main" && Built(); });
    ASSERT_TRUE(Built());
    tw.Step(2);
  }
  Player* Hero() { return MainScene::instance()->player.get(); }
  Vec3 At() { return Hero()->transform()->position(); }
  float Facing() { return Hero()->playerPrefabs->transform()->localScale().x; }
  void Key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    tw.world().DispatchEvent(e);
  }
  void Hold(SDL_Scancode sc, double seconds) {
    Key(sc, true);
    tw.StepSeconds(seconds);
    Key(sc, false);
    tw.Step(2);
  }
  // The hero's small bars say what the HUD's bars say.
  void ExpectBarsMatchTheHud() {
    UIManager* ui = UIManager::instance();
    ASSERT_NE(ui, nullptr);
    Player* p = Hero();
    EXPECT_FLOAT_EQ(p->healthBar->value(), ui->healthBar->value());
    EXPECT_FLOAT_EQ(p->healthBar->maxValue(), ui->healthBar->maxValue());
    EXPECT_FLOAT_EQ(p->manaBar->value(), ui->manaBar->value());
    EXPECT_FLOAT_EQ(p->manaBar->maxValue(), ui->manaBar->maxValue());
    EXPECT_EQ(ui->healthText->text, std::to_string(p->health()) + " / " + std::to_string(p->startHealth));
  }
};

TEST(PlayHero, KeysAndTheStickWalkTheTownFacingTheWayTheHeroGoes) {
  HeroPlay p;
  p.Enter();
  ASSERT_TRUE(MainScene::instance()->inTown);
  p.ExpectBarsMatchTheHud();
  const float speed = p.Hero()->moveSpeed;
  ASSERT_GT(speed, 0);

  Vec3 start = p.At();
  p.Hold(SDL_SCANCODE_RIGHT, 1);
  EXPECT_NEAR(p.At().x - start.x, speed, speed * 0.1f);
  EXPECT_EQ(p.Facing(), -1.f);
  EXPECT_EQ(p.Hero()->rigid->velocity(), (Vec2{0, 0}));  // letting go stops the hero

  start = p.At();
  p.Hold(SDL_SCANCODE_W, 0.5);
  EXPECT_NEAR(p.At().y - start.y, speed / 2, speed * 0.1f);
  EXPECT_EQ(p.Facing(), -1.f);  // straight up keeps the facing

  // The HUD's stick, dragged to the left with the mouse.
  GameObject* stick = GameObject::Find("Joystick");
  ASSERT_NE(stick, nullptr);
  engine::Rect r = engine::RectOf(stick)->canvasRect();
  start = p.At();
  p.ptr.Down(r.center());
  p.ptr.Move(r.center() - Vec2{r.width, 0});
  p.tw.StepSeconds(1);
  p.ptr.Up(r.center() - Vec2{r.width, 0});
  p.tw.Step(2);
  EXPECT_LT(p.At().x, start.x - speed * 0.8f);
  EXPECT_NEAR(p.At().y, start.y, 0.05f);
  EXPECT_EQ(p.Facing(), 1.f);
  EXPECT_EQ(p.Hero()->transform()->localScale().x, 1.f);  // the rig turns, never the hero
  p.ExpectBarsMatchTheHud();

  // A blow and a potion reach both bars the same way.
  p.Hero()->OnDamage(30, {}, {});
  p.ExpectBarsMatchTheHud();
  p.Hero()->UseMana(5);
  p.ExpectBarsMatchTheHud();
  p.Hero()->RestoreHealth(10);
  p.ExpectBarsMatchTheHud();
}

TEST(PlayHero, WalkingIntoTheTownsEastGateShowsTheGateButtonAndItsGlow) {
  HeroPlay p;
  p.Enter();
  Gate* east = nullptr;
  for (Gate* g : engine::FindObjectsOfType<Gate>())
    if (g->direction == GateDirection::East) east = g;
  ASSERT_NE(east, nullptr);
  UIManager* ui = UIManager::instance();
  EXPECT_FALSE(ui->actionButton->activeSelf());
  ASSERT_TRUE(east->teleportImage);
  EXPECT_FALSE(east->teleportImage->activeSelf());

  // Straight east along the road until the gate's trigger takes the hero.
  p.Key(SDL_SCANCODE_D, true);
  p.StepUntil([&] { return MainScene::instance()->nearbyGate.get() == east; }, 15);
  p.Key(SDL_SCANCODE_D, false);
  p.tw.Step(2);
  ASSERT_EQ(MainScene::instance()->nearbyGate.get(), east);
  EXPECT_EQ(MainScene::instance()->actionButtonType, ActionButtonType::Gate);
  EXPECT_TRUE(ui->actionButton->activeSelf());
  EXPECT_TRUE(east->teleportImage->activeSelf());

  // Back out: the button and the glow go.
  p.Hold(SDL_SCANCODE_A, 1.5);
  EXPECT_EQ(MainScene::instance()->nearbyGate.get(), nullptr);
  EXPECT_FALSE(ui->actionButton->activeSelf());
  EXPECT_FALSE(east->teleportImage->activeSelf());
}

TEST(PlayHero, OnMeadowOneTheHeroWalksByKeysAndStopsWhenLetGo) {
  HeroPlay p;
  p.Enter("Meadow1");
  ASSERT_FALSE(MainScene::instance()->inTown);
  const float speed = p.Hero()->moveSpeed;
  Vec3 start = p.At();
  p.Hold(SDL_SCANCODE_LEFT, 1);
  EXPECT_NEAR(start.x - p.At().x, speed, speed * 0.15f);
  EXPECT_EQ(p.Facing(), 1.f);
  p.ExpectBarsMatchTheHud();
}

}  // namespace
