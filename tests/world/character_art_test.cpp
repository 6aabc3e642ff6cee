/*
 * Checks the character art as it lies on disk: sprite sheets, animator controllers and the
 * four-way walkers. Sheets and controllers are found by searching the asset folders, so newly
 * added ones are covered without a change here, and minimum counts keep an empty folder from
 * passing. Controllers are driven by parameters over stepped frames, and the state name and the
 * sprite shown are read back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/assets.h"
#include "engine/render/sprite.h"
#include "support/harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The order counts as well as the names, since the list is compared with the sprites as LoadAll
// returns them.
const std::vector<std::string> kFrames = {"Idle_0",   "Idle_1",   "Run_0",    "Run_1", "Run_2",  "Run_3",
                                          "Attack_0", "Attack_1", "Attack_2", "Hit_0", "Dead_0", "Dead_1"};

// Resource paths of every file under assets/<folder> ending in `ext`, without it.
std::vector<std::string> Resources(const std::string& folder, const std::string& ext) {
  std::vector<std::string> out;
  fs::path root(Assets::Root());
  for (auto& e : fs::recursive_directory_iterator(root / folder)) {
    // The generic form uses forward slashes on every platform, as resource paths do.
    std::string p = fs::relative(e.path(), root).generic_string();
    // The length test comes first so that the subtraction cannot wrap below zero for a name
    // shorter than `ext`.
    if (p.size() > ext.size() && p.compare(p.size() - ext.size(), ext.size(), ext) == 0)
      out.push_back(p.substr(0, p.size() - ext.size()));
  }
  // Directory iteration has no fixed order; sorting keeps runs and their traces alike.
  std::sort(out.begin(), out.end());
  return out;
}

// Every body sheet holds the same frames, so any controller of the characters
// can drive any body; they stand on their feet (pivot at the bottom edge).
TEST(CharacterArt, EveryBodySheetHasTheSharedFramesOnItsFeet) {
  auto sheets = Resources("Sprites/Body", ".sheet.json");
  ASSERT_GE(sheets.size(), 40u);
  for (const auto& sheet : sheets) {
    SCOPED_TRACE(sheet);
    auto sprites = Sprites::LoadAll(sheet);
    std::vector<std::string> names;
    for (auto& s : sprites) {
      names.push_back(s->name);
      EXPECT_EQ(s->pivot.y, 0.f);
      // With equal widths and pivots the body does not shift sideways from frame to frame.
      EXPECT_EQ(s->rect.width, sprites[0]->rect.width);
      EXPECT_EQ(s->pivot.x, sprites[0]->pivot.x);
    }
    EXPECT_EQ(names, kFrames);
  }
}

// The controllers: Speed runs, Attack and Hit play once and return, Dead holds
// for good whatever is asked of the body afterwards.
TEST(CharacterArt, ControllersRunAttackAndStayDead) {
  std::vector<std::string> controllers;
  for (const char* rig : {"Animations/Humanoid", "Animations/Beast", "Animations/Monster"})
    for (auto& c : Resources(rig, ".controller.json")) controllers.push_back(c);
  size_t checked = 0;
  for (const auto& path : controllers) {
    SCOPED_TRACE(path);
    ++checked;
    auto c = AnimatorControllers::Load(path);
    ASSERT_TRUE(c);
    // Each controller gets a world of its own, so no state is carried from the one before.
    testing_support::TestWorld tw;
    auto* go = tw.world().CreateGameObject("Body");
    auto* r = go->AddComponent<SpriteRenderer>();
    auto* a = go->AddComponent<Animator>();
    a->SetController(c);
    tw.Step();
    EXPECT_EQ(a->currentStateName(), "Idle");
    ASSERT_TRUE(r->sprite);
    a->SetFloat("Speed", 2);
    tw.Step(2);
    EXPECT_EQ(a->currentStateName(), "Run");
    a->SetTrigger("Attack");
    tw.Step();
    EXPECT_EQ(a->currentStateName(), "Attack");
    // Speed drops while the attack still plays, so the state returns to Idle and not to Run; the
    // extra 0.1 s carries it past the end.
    a->SetFloat("Speed", 0);
    tw.StepSeconds(a->currentStateLength() + 0.1);
    EXPECT_EQ(a->currentStateName(), "Idle");
    a->SetTrigger("Hit");
    tw.Step();
    EXPECT_EQ(a->currentStateName(), "Hit");
    tw.StepSeconds(1);
    a->SetTrigger("Dead");
    tw.Step();
    EXPECT_EQ(a->currentStateName(), "Dead");
    tw.StepSeconds(1);
    // Triggers and speed that moved the body before are all tried again, and two seconds leave
    // time for a late transition.
    for (const char* t : {"Hit", "Attack", "Dead"}) a->SetTrigger(t);
    a->SetFloat("Speed", 3);
    tw.StepSeconds(2);
    EXPECT_EQ(a->currentStateName(), "Dead");
    ASSERT_TRUE(r->sprite);
    // The last frame is held; a looping state could show Dead_0 again.
    EXPECT_EQ(r->sprite->name, "Dead_1");
  }
  EXPECT_GE(checked, 9u);
}

// The four-way walkers of "Characters/<name>/spritesheet": orientation picks
// the direction (0 up, 2 left, 4 down, 6 right), speed whether they walk.
TEST(CharacterArt, WalkersFaceWhereOrientationPoints) {
  auto c = AnimatorControllers::Load("Animations/Characters/Walker");
  ASSERT_TRUE(c);
  testing_support::TestWorld tw;
  auto* go = tw.world().CreateGameObject("Walker");
  auto* r = go->AddComponent<SpriteRenderer>();
  auto* a = go->AddComponent<Animator>();
  a->SetController(c);
  tw.Step();
  // The state before a parameter is set: standing and facing down.
  EXPECT_EQ(a->currentStateName(), "Idle_Down");
  struct Case {
    int orientation;
    float speed;
    const char* state;
    const char* frame;
  };
  // `frame` is the start of the sprite name. Walking accepts any frame of the direction, such as
  // Left_ with any number, while standing asks for frame 0.
  for (const Case& k :
       {Case{2, 0.03f, "Walk_Left", "Left_"}, Case{2, 0, "Idle_Left", "Left_0"}, Case{0, 0.03f, "Walk_Up", "Up_"},
        Case{6, 0, "Idle_Right", "Right_0"}, Case{4, 0.03f, "Walk_Down", "Down_"}}) {
    a->SetInteger("orientation", k.orientation);
    a->SetFloat("speed", k.speed);
    tw.Step(2);
    EXPECT_EQ(a->currentStateName(), k.state);
    ASSERT_TRUE(r->sprite);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(r->sprite->name.rfind(k.frame, 0), 0u) << r->sprite->name;
  }
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(Sprites::LoadAll("Characters/chara_0" + std::to_string(n) + "/spritesheet").size(), 16u);
}

}  // namespace
