// Playing through the shipped content by input only: the start button, then
// the gates' own buttons between the town and the first field.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/database_manager.h"
#include "engine/ui/ui.h"
#include "engine/ui_pointer.h"
#include "support/harness.h"
#include "support/local_services.h"
#include "ui/hud/ui_manager.h"
#include "ui/ui_templates.h"
#include "world/main_scene.h"
#include "world/map/background_data.h"
#include "world/scenes.h"

using engine::GameObject;
using engine::Vec2;

namespace {

// Members are built in the order they are declared, so the world exists before the pointer that
// drives it. The constructor registers templates and scenes, which has to happen before a test
// loads the start scene.
struct Play {
  testing_support::LocalServices local{nlohmann::json::object(), 0.1};
  testing_support::TestWorld tw;
  ui_test::Pointer ptr{tw};

  Play() {
    RegisterUiTemplates(tw.world());
    RegisterWorldScenes(tw.world());
  }
  // The limit is in world time, not wall-clock time. Running out of it is silent, so callers must
  // check the outcome themselves.
  void StepUntil(const std::function<bool()>& done, double maxSeconds = 30) {
    double end = tw.world().time() + maxSeconds;
    while (!done() && tw.world().time() < end) tw.Step();
  }
  // Taps the middle of a shown widget; false when there is none.
  bool Tap(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    if (!go) return false;
    ptr.Click(engine::RectOf(go)->canvasRect().center());
    // The step lets the world take in the click. True means only that the widget was found and
    // clicked, not that anything answered.
    tw.Step();
    return true;
  }
  bool Built() {
    MainScene* s = MainScene::instance();
    // While a load is pending, the instance may still be the scene about to be left, so that
    // doesn't count as built.
    return s && s->playerObject && !tw.world().sceneLoadPending();
  }
  Vec2 Hero() { return MainScene::instance()->playerObject->transform()->position(); }
  int MapId(const char* stringId) { return FindByStringId(DatabaseManager::instance()->Maps.Entities, stringId)->Id; }
};

TEST(PlayTravel, FromTheStartButtonToTheFirstFieldAndBackByTheGatesButtons) {
  Play p;
  p.tw.LoadScene(kStartSceneName);
  p.StepUntil([&] { return GameObject::Find("GameStart") != nullptr; });
  ASSERT_TRUE(p.Tap("GameStart"));
  p.StepUntil([&] { return engine::SceneManager::GetActiveScene().name == "Main" && p.Built(); });
  ASSERT_TRUE(p.Built());
  p.tw.Step(2);

  // The town with its HUD, the hero at the town's marker.
  UIManager* ui = UIManager::instance();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->mapNameText->text.empty(), false);
  EXPECT_TRUE(MainScene::instance()->inTown);
  auto town = LoadBackgroundData("Town");
  ASSERT_TRUE(town);
  EXPECT_NEAR(p.Hero().x, town->playerPos.x, 1e-4);
  EXPECT_NEAR(p.Hero().y, town->playerPos.y, 1e-4);
  for (const char* hud : {"Status", "MapName", "Purse", "Menu", "Joystick", "LogContents"})
    EXPECT_NE(GameObject::Find(hud), nullptr) << hud;

  ASSERT_TRUE(p.Tap("GateButtonEast")) << "the east gate's button is on screen";
  // Built alone would already hold for the town before the change, so the wait also asks for the
  // new map's id.
  p.StepUntil([&] { return p.Built() && MainScene::instance()->buildMapId() == p.MapId("Meadow1"); });
  ASSERT_EQ(DatabaseManager::instance()->currentMap(), p.MapId("Meadow1"));
  auto field = LoadBackgroundData("Field");
  ASSERT_TRUE(field);
  // Leaving by the east gate brings the hero in at the opposite side, beside the field's west
  // gate.
  Vec2 beside = BackgroundData::ArrivalBeside(*field->Gate(GateDirection::West));
  EXPECT_NEAR(p.Hero().x, beside.x, 1e-4) << "beside Meadow1's west gate";
  EXPECT_NEAR(p.Hero().y, beside.y, 1e-4);
  EXPECT_FALSE(MainScene::instance()->inTown);
  GameObject* north = GameObject::Find("GateButtonNorth");
  ASSERT_NE(north, nullptr);
  // The gate's outer object exists even without a neighbour; only its inner Button is switched
  // off.
  EXPECT_FALSE(north->transform()->Find("Button")->gameObject()->activeSelf()) << "Meadow1 has no north neighbour";
  p.tw.Step(2);

  ASSERT_TRUE(p.Tap("GateButtonWest"));
  p.StepUntil([&] { return p.Built() && MainScene::instance()->buildMapId() == p.MapId("Town"); });
  EXPECT_EQ(DatabaseManager::instance()->currentMap(), p.MapId("Town"));
  // Unlike the field, the town puts a returning hero at its marker and not beside the gate.
  EXPECT_NEAR(p.Hero().x, town->playerPos.x, 1e-4) << "back at the town's marker";
}

}  // namespace
