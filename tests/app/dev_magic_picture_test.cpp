/*
 * Casts spells and buffs in the DevMagic scene and checks what appears, drawing the result off
 * screen. The fixture sets up a temporary data folder, registers the game and the bench scene,
 * swaps in a software renderer and loads the scene. A test then presses a bench button by name,
 * lets game time pass, counts live objects or reads the buff bar, and finally takes a picture. The
 * pictures are not compared with anything; they are there to be looked at.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/dev_magic.h"
#include "app/game.h"
#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"
#include "platform/data_folder.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"
#include "support/harness.h"
#include "world/buff/base_buff.h"
#include "world/buff/player_buff.h"
#include "world/magic/projectile_effects.h"

using engine::GameObject;

namespace {

// The magic bench drawn by the software renderer at twice the logical size.
// With QM_SCREENSHOT_DIR set, each picture is also written there as
// dev-magic-<what>.png.
class MagicPictures : public ::testing::Test {
 protected:
  static constexpr int kScale = 2;

  MagicPictures() {
    platform::DataFolder::SetCurrent(dir.str());
    platform::Settings::Open(dir.str());
    RegisterGame(tw.world());
    RegisterDevMagicScene(tw.world());
    // The world takes ownership of the backend below, so the plain pointer for Compose and
    // ReadOutput has to be taken before the move.
    auto g = std::make_unique<engine::SdlGraphics>(canvas.renderer());
    graphics = g.get();
    tw.world().GetSystem<engine::RenderSystem>().SetBackend(std::move(g));
    tw.LoadScene("DevMagic");
    tw.Step(2);
  }
  ~MagicPictures() override { engine::Screen::ResetOutput(); }

  // Calls the button's click handler directly, without pointer input. A missing button ends only
  // this helper, and the test goes on with the failure recorded.
  void Press(const std::string& button) {
    GameObject* go = GameObject::Find(button);
    ASSERT_NE(go, nullptr) << button;
    go->GetComponent<engine::Button>()->onClick.Invoke();
  }
  // Taking a picture also advances the world by one step, so checks that depend on exact timing
  // belong before it.
  std::shared_ptr<SDL_Surface> Picture(const std::string& name) {
    graphics->Compose();
    tw.Step();
    graphics->Compose();
    auto s = graphics->ReadOutput();
    const char* out = std::getenv("QM_SCREENSHOT_DIR");
    if (out && *out)
      EXPECT_TRUE(engine::SavePng(s.get(), (std::filesystem::path(out) / ("dev-magic-" + name + ".png")).string()));
    return s;
  }
  int Count(const std::string& name) {
    int n = 0;
    // The list may still hold objects that are already destroyed, so only live ones with the name
    // add 1.
    for (auto& o : tw.world().objects()) n += engine::IsAlive(o.get()) && o->name == name;
    return n;
  }

  platform::TempFolder dir;
  testing_support::TestWorld tw;
  engine::SoftwareCanvas canvas{engine::Screen::kDefaultWidth * kScale, engine::Screen::kDefaultHeight * kScale};
  // Not owned: the render system of the test world holds the object.
  engine::SdlGraphics* graphics = nullptr;
};

TEST_F(MagicPictures, IceThornsRing) {
  Press("CastIceThorns");
  tw.StepSeconds(0.35);
  EXPECT_EQ(Count("IceThorn"), 8);
  Picture("icethorns");
}

TEST_F(MagicPictures, FlameBurstNumbers) {
  Press("CastFlameBurst");
  tw.StepSeconds(0.1);  // the numbers live 0.4 s
  EXPECT_GE(Count("EnemyDamageText"), 6) << "the inner ring is inside the burst";
  Picture("flameburst");
}

TEST_F(MagicPictures, MeteorShowerAroundTheHero) {
  Press("CastMeteorShower");
  tw.StepSeconds(1.2);
  // A fireball may already have turned into its impact by this time, so the two are counted
  // together.
  EXPECT_GE(Count("MeteorShowerFireball") + Count("FireImpact"), 2);
  Picture("meteorshower");
}

TEST_F(MagicPictures, BuffBar) {
  Press("CastHaste");
  Press("BuffHeavyStep1");
  tw.Step();
  PlayerBuff* buffs = PlayerBuff::instance();
  ASSERT_NE(buffs, nullptr);
  // Stops the test before the indexing below if a buff is missing.
  ASSERT_EQ(buffs->onBuff.size(), 2u);
  // The first buff shows the time it has left, just under a minute, while the second shows dashes
  // in place of a time.
  EXPECT_EQ(buffs->onBuff[0]->timeText->text, "00:59");
  EXPECT_EQ(buffs->onBuff[1]->timeText->text, "--");
  EXPECT_EQ(buffs->onBuff[0]->GetComponent<engine::Image>()->sprite, buffs->onBuff[0]->blueBackground);
  EXPECT_EQ(buffs->onBuff[1]->GetComponent<engine::Image>()->sprite, buffs->onBuff[1]->redBackground);
  Picture("buffbar");
}

}  // namespace
