/*
 * Drives Animators and character rigs through short scripted runs and checks which state and which
 * sprites come out. The usual path is to parse a small JSON machine, give it to an Animator on a
 * new object, set parameters, step the test world and read the state back. A parameter set between
 * steps waits for the next step to cause a transition, whereas Play and SetController switch at
 * once. The rig tests follow the frames on to named parts, and to two rigs that share a controller
 * but draw from different sheets.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "engine/anim/animator.h"
#include "engine/anim/character_rig.h"
#include "engine/assets.h"
#include "engine/render/render_system.h"
#include "support/harness.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A parse failure is recorded with the parser's message but does not end the test: the caller goes
// on with a null controller.
AnimatorControllerPtr Parse(const std::string& text) {
  std::string error;
  auto c = AnimatorController::Parse(text, "test", &error);
  EXPECT_TRUE(c) << error;
  return c;
}

// Idle is the default; every state lasts 1 s.
const char* kMachine = R"({
  "parameters": [
    {"name": "Speed", "type": "float"}, {"name": "Jumping", "type": "bool"},
    {"name": "Hits", "type": "int"}, {"name": "Dead", "type": "trigger"}
  ],
  "defaultState": "Idle",
  "states": [{"name": "Walk"}, {"name": "Idle"}, {"name": "Jump"}, {"name": "Hurt"}, {"name": "Die", "loop": false}],
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]},
    {"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Jumping", "mode": "If"}]},
    {"from": "Idle", "to": "Hurt", "conditions": [{"parameter": "Hits", "mode": "Equals", "threshold": 3}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]},
    {"from": "*", "to": "Die", "conditions": [{"parameter": "Dead", "mode": "If"}], "canTransitionToSelf": false}
  ]
})";

class AnimatorTest : public ::testing::Test {
 protected:
  // The renderer sits beside the animator, so that a state's frames have somewhere to show. On
  // return the machine already stands in its start state, before any step.
  Animator* Make(AnimatorControllerPtr c, const std::string& name = "Actor") {
    auto* go = tw.world().CreateGameObject(name);
    go->AddComponent<SpriteRenderer>();
    auto* a = go->AddComponent<Animator>();
    a->SetController(std::move(c));
    return a;
  }
  TestWorld tw;
};

struct TransitionCase {
  const char* name;
  std::function<void(Animator*)> set;
  const char* expect;
};

// Pins the comparisons and the priority of transitions. With Jumping true and Speed 1, two
// transitions out of Idle hold and Walk wins because it is listed earlier. With Speed 1 and Dead
// set, Die wins although its transition is listed last: those from "*" are tried before those of
// the current state.
TEST_F(AnimatorTest, TransitionConditionsPickTheNextState) {
  auto machine = Parse(kMachine);
  std::vector<TransitionCase> cases = {
      {"nothing set", [](Animator*) {}, "Idle"},
      {"float above threshold", [](Animator* a) { a->SetFloat("Speed", 0.2f); }, "Walk"},
      {"float at threshold is not above", [](Animator* a) { a->SetFloat("Speed", 0.1f); }, "Idle"},
      {"bool", [](Animator* a) { a->SetBool("Jumping", true); }, "Jump"},
      {"int equal", [](Animator* a) { a->SetInteger("Hits", 3); }, "Hurt"},
      {"int different", [](Animator* a) { a->SetInteger("Hits", 2); }, "Idle"},
      {"first listed wins", [](Animator* a) { a->SetBool("Jumping", true); a->SetFloat("Speed", 1); }, "Walk"},
      {"any state comes first", [](Animator* a) { a->SetFloat("Speed", 1); a->SetTrigger("Dead"); }, "Die"},
      {"wrong type is ignored", [](Animator* a) { a->SetInteger("Speed", 5); }, "Idle"},
  };
  // The cases share one parsed machine, but parameter values belong to each animator: the Jumping
  // set in one case does not disturb the next one, which expects Hurt.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Animator* a = Make(machine);
    EXPECT_EQ(a->currentStateName(), "Idle");  // the default before the first step
    c.set(a);
    tw.Step();
    EXPECT_EQ(a->currentStateName(), c.expect);
    Destroy(a->gameObject());
  }
  // SetInteger on a float parameter logs and leaves the value alone. Had the 5 been converted, it
  // would exceed 0.1 and that case would have ended in Walk.
  EXPECT_TRUE(tw.LoggedContaining("'Speed' is a float, not a int"));
}

// A step takes one transition at most, and a trigger stays set until a transition uses it. In Walk
// with Speed 0 and Dead set, both Walk -> Idle and * -> Die hold; the step goes to Die and stops
// there.
TEST_F(AnimatorTest, OneTransitionPerStepAndTriggersAreConsumed) {
  Animator* a = Make(Parse(kMachine));
  a->SetFloat("Speed", 1);
  tw.Step();
  EXPECT_EQ(a->currentStateName(), "Walk");
  a->SetFloat("Speed", 0);
  a->SetTrigger("Dead");
  tw.Step();
  EXPECT_EQ(a->currentStateName(), "Die");  // not Walk -> Idle -> ...
  tw.StepSeconds(0.5);
  a->SetTrigger("Dead");  // may not restart itself: the trigger waits, unused
  tw.Step();
  EXPECT_EQ(a->currentStateName(), "Die");
  // About 0.5 s of Die's 1 s have passed. A restart would have put the time back near 0, so a
  // value above 0.4 shows the state ran on.
  EXPECT_GT(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.4f);
  // The Dead trigger set above is still waiting, and from Idle the way to Die is open again, so
  // the next step goes straight back. After the second Play no trigger is left and Speed is 0, so
  // Idle holds.
  a->Play("Idle");
  tw.Step();
  EXPECT_EQ(a->currentStateName(), "Die") << "the trigger left over fires at once";
  a->Play("Idle");
  tw.Step();
  EXPECT_EQ(a->currentStateName(), "Idle") << "and was used up";
}

// A state's length comes from its duration, or from its frame count divided by fps, or is 1 s when
// it has neither; its speed then divides that. exitTime is a fraction of the length. With no
// default state named, the machine starts in the first one listed.
TEST_F(AnimatorTest, StateLengthExitTimeAndPlay) {
  Animator* a = Make(Parse(R"({
    "fps": 12,
    "parameters": [{"name": "Go", "type": "bool"}],
    "states": [
      {"name": "Idle", "frames": ["a", "b", "c", "d", "e", "f"]},
      {"name": "Attack", "loop": false, "duration": 0.5, "speed": 2},
      {"name": "Blink", "duration": 0.4},
      {"name": "Empty"}
    ],
    "transitions": [
      {"from": "Attack", "to": "Idle", "exitTime": 1},
      {"from": "Blink", "to": "Idle", "exitTime": 0.5, "conditions": [{"parameter": "Go", "mode": "If"}]}
    ]
  })"));
  EXPECT_FLOAT_EQ(a->currentStateLength(), 0.5f);  // six frames at 12 per second
  a->Play("Empty");
  EXPECT_FLOAT_EQ(a->currentStateLength(), 1.f);
  a->Play("Attack");
  EXPECT_EQ(a->currentStateName(), "Attack") << "Play switches at once";
  EXPECT_FLOAT_EQ(a->currentStateLength(), 0.25f) << "the state's speed shortens it";
  // 0.22 s is short of the 0.25 s length and 0.28 s is past it; with exitTime 1 and no conditions,
  // time alone then leads to Idle.
  tw.StepSeconds(0.22);
  EXPECT_EQ(a->currentStateName(), "Attack");
  tw.StepSeconds(0.06);
  EXPECT_EQ(a->currentStateName(), "Idle");

  // A looping state's exit point comes round once per loop: a condition that
  // turns true later waits for the next pass.
  a->Play("Blink");
  tw.StepSeconds(0.3);  // past the point at 0.2 s
  a->SetBool("Go", true);
  // Go turned true at 0.3 s, after this loop's exit point at 0.5 * 0.4 = 0.2 s, so at 0.35 s
  // nothing has happened. The next point comes one loop later, at 0.2 + 0.4 = 0.6 s, and the
  // second wait, to about 0.65 s, crosses it.
  tw.StepSeconds(0.05);
  EXPECT_EQ(a->currentStateName(), "Blink");
  tw.StepSeconds(0.3);  // 0.6 s: the second pass at 0.6 s
  EXPECT_EQ(a->currentStateName(), "Idle");

  // Play of the playing state carries on; with a time it starts over.
  tw.StepSeconds(0.2);
  float t = a->GetCurrentAnimatorStateInfo().normalizedTime;
  a->Play("Idle");
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, t);
  // The last argument is the normalized time to start from, so 0 rewinds a state that is already
  // playing.
  a->Play("Idle", -1, 0);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0);
  a->Play("Nowhere");
  EXPECT_EQ(a->currentStateName(), "Idle");
}

// Writes what the renderer shows when LateUpdate runs.
class SpriteWatcher : public Component {
 public:
  std::vector<std::string> seen;
  std::function<void()> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
  // Needs a SpriteRenderer on its own object; Make adds one.
  void LateUpdate() override {
    auto* r = GetComponent<SpriteRenderer>();
    seen.push_back(r->sprite ? r->sprite->name : "-");
  }
};

TEST_F(AnimatorTest, SpritesChangeInTheAnimationStepBeforeLateUpdate) {
  auto walker = AnimatorControllers::Load("Animations/Dev/DevWalker");
  ASSERT_TRUE(walker);
  Animator* a = Make(walker);
  auto* w = a->gameObject()->AddComponent<SpriteWatcher>();
  int frame = 0;
  w->onUpdate = [&] {
    if (++frame == 3) a->SetFloat("Speed", 2);  // set in Update, shown by LateUpdate of the same frame
  };
  tw.Step(3);
  // In the third frame Update raises Speed, the animation step changes to Run, and LateUpdate
  // already sees Run_0. If animation ran after LateUpdate, the third entry would still be Idle_0.
  EXPECT_EQ(w->seen, (std::vector<std::string>{"Idle_0", "Idle_0", "Run_0"}));
  tw.StepSeconds(0.125);  // Run: 2 frames at 8 per second
  EXPECT_EQ(w->seen.back(), "Run_1");
  tw.StepSeconds(0.125);
  EXPECT_EQ(w->seen.back(), "Run_0") << "loops";
  a->GetComponent<SpriteRenderer>()->sprite = nullptr;  // a sprite set by hand lasts until the next step
  tw.Step();
  EXPECT_EQ(w->seen.back(), "Run_0");
  a->SetTrigger("Attack");
  tw.Step();
  EXPECT_EQ(w->seen.back(), "Run_1");
  // Run_1 is a frame of Run as well, so the length settles which state this is: Run's two frames
  // at 8 per second last 0.25 s, not 0.5 s.
  EXPECT_FLOAT_EQ(a->currentStateLength(), 0.5f);
  tw.StepSeconds(0.6);
  EXPECT_EQ(a->currentStateName(), "Run") << "back through Idle while Speed holds";
  EXPECT_EQ(AnimatorControllers::Load("Animations/Dev/Missing"), nullptr);
}

// A value survives a swap only if the new controller has a parameter of the same name and type,
// and a pending trigger is dropped even then. Speed 3 passes to the bow and back. Mode is an int
// in one and a bool in the other, so it starts from the new controller's default each time.
TEST_F(AnimatorTest, ControllerSwapKeepsMatchingParametersOnly) {
  auto sword = Parse(R"({
    "parameters": [{"name": "Speed", "type": "float"}, {"name": "Attack", "type": "trigger"},
                   {"name": "Mode", "type": "int", "default": 1}],
    "states": [{"name": "SwordIdle"}, {"name": "SwordAttack"}],
    "transitions": [{"from": "*", "to": "SwordAttack", "conditions": [{"parameter": "Attack", "mode": "If"}]}]
  })");
  auto bow = Parse(R"({
    "parameters": [{"name": "Speed", "type": "float"}, {"name": "Attack", "type": "trigger"},
                   {"name": "Mode", "type": "bool"}, {"name": "Draw", "type": "float", "default": 7}],
    "defaultState": "BowIdle",
    "states": [{"name": "BowAttack"}, {"name": "BowIdle"}],
    "transitions": [{"from": "*", "to": "BowAttack", "conditions": [{"parameter": "Attack", "mode": "If"}]}]
  })");
  Animator* a = Make(sword);
  tw.Step();
  a->SetFloat("Speed", 3);
  a->SetInteger("Mode", 2);
  a->SetTrigger("Attack");
  a->SetController(bow);
  tw.Step();
  EXPECT_EQ(a->currentStateName(), "BowIdle") << "a trigger set for the old controller does not fire";
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 3);
  EXPECT_FALSE(a->GetBool("Mode"));
  EXPECT_FLOAT_EQ(a->GetFloat("Draw"), 7);
  a->SetTrigger("Attack");
  tw.Step();
  EXPECT_EQ(a->currentStateName(), "BowAttack");
  a->SetController(sword);
  EXPECT_EQ(a->GetInteger("Mode"), 1) << "a value of another type is not carried back";
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 3);
  EXPECT_EQ(a->currentStateName(), "SwordIdle");
  a->SetController(nullptr);
  a->SetFloat("Speed", 1);
  tw.Step();
  EXPECT_EQ(a->currentStateName(), "");
  EXPECT_EQ(a->currentStateLength(), 0);
}

// Both rounds reach Walk with Speed 1 before going off and on. The results are read without
// another step, because a step may itself take a transition and hide what switching on did.
TEST_F(AnimatorTest, SwitchingOffStartsOverUnlessAskedToKeep) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    Animator* a = Make(Parse(kMachine));
    a->keepAnimatorStateOnDisable = keep;
    a->SetFloat("Speed", 1);
    tw.Step();
    a->gameObject()->SetActive(false);
    tw.Step();
    a->gameObject()->SetActive(true);
    EXPECT_EQ(a->currentStateName(), keep ? "Walk" : "Idle");
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), keep ? 1.f : 0.f);
  }
}

TEST_F(AnimatorTest, BrokenControllersAreRejected) {
  struct Case {
    const char* json;
    const char* error;
  };
  // A transition from A to A with neither conditions nor exitTime has nothing to hold it back,
  // hence "can never wait". Greater needs a number to compare, and On is a bool. Expected errors
  // are fragments, so the wording around them may change.
  std::vector<Case> cases = {
      {R"({"states": []})", "at least one state"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "appears twice"},
      {R"({"states": [{"name": "A"}], "defaultState": "B"})", "'B' is not a state"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})", "unknown state 'B'"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "can never wait"},
      {R"({"parameters": [{"name": "On", "type": "bool"}], "states": [{"name": "A"}],
          "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "On", "mode": "Greater"}]}]})",
       "does not fit"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A",
          "conditions": [{"parameter": "Nope", "mode": "If"}]}]})",
       "unknown parameter 'Nope'"},
      {R"({"states": [{"name": "A", "duration": -1}]})", "negative duration"},
      {"not json", "parse"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_EQ(AnimatorController::Parse(c.json, "bad", &error), nullptr) << c.json;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// Tracks are keyed by part path, and a null entry is a frame that shows nothing. At fps 2 a frame
// lasts 0.5 s, so after 0.6 s Body is on Idle_1 and the weapon's sprite is cleared instead of
// staying at Run_0.
TEST_F(AnimatorTest, RigPartsFollowTheirTracks) {
  auto rigged = Parse(R"({
    "sheet": "Animations/Dev/DevSheet", "fps": 2,
    "states": [{"name": "Idle", "parts": {"Body": ["Idle_0", "Idle_1"], "Body/Weapon": ["Run_0", null]}}]
  })");
  auto* holder = tw.world().CreateGameObject("Hero");
  CharacterRig* rig = CharacterRig::Create("Rig", holder->transform(), {"Body", "Body/Weapon"}, rigged);
  ASSERT_NE(rig->animator(), nullptr);
  EXPECT_EQ(rig->animator()->controller(), rigged);
  SpriteRenderer* body = rig->part("Body");
  SpriteRenderer* weapon = rig->part("Body/Weapon");
  ASSERT_TRUE(body && weapon);
  EXPECT_LT(body->sortingOrder, weapon->sortingOrder);
  tw.Step();
  ASSERT_TRUE(body->sprite && weapon->sprite);
  EXPECT_EQ(body->sprite->name, "Idle_0");
  EXPECT_EQ(weapon->sprite->name, "Run_0");
  tw.StepSeconds(0.6);
  EXPECT_EQ(body->sprite->name, "Idle_1");
  EXPECT_EQ(weapon->sprite, nullptr);
  rig->SetColor(Color::Red());
  EXPECT_EQ(weapon->color, Color::Red());
  // A part added later is picked up by the animator.
  rig->AddPart("Head", 5)->sprite = nullptr;
  EXPECT_EQ(rig->parts().size(), 3u);
  EXPECT_EQ(holder->GetComponentInChildren<CharacterRig>(), rig);
}

// Two bodies whose sheets name their frames alike, and a sheet of effects.
class AnimatorSkins : public ::testing::Test {
 protected:
  std::filesystem::path root = std::filesystem::temp_directory_path() /
                               ("qm_skins_" + std::to_string(SDL_GetTicks64()) + "_" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string oldRoot = Assets::Root();
  TestWorld tw;

  // Writes the files, then switches the root, then clears the cache. A sprite cached under the
  // former root could otherwise be handed out for a sheet of the same name.
  void SetUp() override {
    std::filesystem::create_directories(root / "Bodies");
    for (const char* sheet : {"Bodies/Knight", "Bodies/Goblin", "Fx"}) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
      SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
      ASSERT_EQ(IMG_SavePNG(s, (root / (std::string(sheet) + ".png")).string().c_str()), 0);
      SDL_FreeSurface(s);
      std::ofstream(root / (std::string(sheet) + ".sheet.json"))
          << R"({"sprites": [{"name": "Idle_0", "x": 0, "y": 0, "w": 4, "h": 4},
                             {"name": "Idle_1", "x": 4, "y": 0, "w": 4, "h": 4},
                             {"name": "Spark", "x": 0, "y": 0, "w": 2, "h": 2}]})";
    }
    Assets::SetRoot(root.string());
    Sprites::ClearCache();
  }
  void TearDown() override {
    Assets::SetRoot(oldRoot);
    Sprites::ClearCache();
    std::filesystem::remove_all(root);
  }
  // Sprite names alone cannot tell the sheets apart, so the file's stem goes in front: Idle_0 from
  // Bodies/Goblin.png gives "Goblin:Idle_0". A missing renderer or sprite gives "-".
  static std::string SheetOf(const SpriteRenderer* r) {
    if (!r || !r->sprite) return "-";
    return std::filesystem::path(r->sprite->file).stem().string() + ":" + r->sprite->name;
  }
};

// A frame without a sheet prefix is looked up in the rig's skin if it has one, else in the
// controller's sheet. Idle uses frames, which show on the rig's own object, while Attack uses
// parts, so the checks read a different renderer after the trigger.
TEST_F(AnimatorSkins, OneControllerOnTwoRigsDrawsEachBodysSheet) {
  // Written for the knight; the goblin wears it through its skin. The spark
  // names its own sheet and stays the same on every body.
  auto shared = Parse(R"({
    "sheet": "Bodies/Knight", "fps": 2,
    "parameters": [{"name": "Attack", "type": "trigger"}],
    "states": [{"name": "Idle", "frames": ["Idle_0", "Idle_1"]},
               {"name": "Attack", "loop": false, "parts": {"Body": ["Idle_1"], "Body/Fx": ["Fx:Spark"]}}],
    "transitions": [{"from": "*", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "If"}],
                     "canTransitionToSelf": false}]
  })");
  CharacterRig* knight = CharacterRig::Create("Knight", nullptr, {"Body", "Body/Fx"}, shared);
  CharacterRig* goblin = CharacterRig::Create("Goblin", nullptr, {"Body", "Body/Fx"}, shared, "Bodies/Goblin");
  // Idle needs a renderer on the rig's object itself. It is added after Create has set up the
  // animator, hence the Rebind calls that follow.
  knight->gameObject()->AddComponent<SpriteRenderer>();
  goblin->gameObject()->AddComponent<SpriteRenderer>();
  knight->animator()->Rebind();
  goblin->animator()->Rebind();
  auto* cam = tw.world().CreateGameObject("Camera")->AddComponent<Camera>();
  cam->transform()->SetPosition({0, 0});
  EXPECT_EQ(goblin->skin(), "Bodies/Goblin");
  EXPECT_EQ(knight->skin(), "");

  tw.Step();
  EXPECT_EQ(SheetOf(knight->GetComponent<SpriteRenderer>()), "Knight:Idle_0");
  EXPECT_EQ(SheetOf(goblin->GetComponent<SpriteRenderer>()), "Goblin:Idle_0");
  // Both are drawn, each from its own sheet.
  std::set<std::string> drawn;
  // Parts have no sprite during Idle and must not be listed as drawn; if they were, the set would
  // also contain "-".
  for (const SpriteRenderer* r : tw.world().GetSystem<RenderSystem>().lastDrawn()) drawn.insert(SheetOf(r));
  EXPECT_EQ(drawn, (std::set<std::string>{"Knight:Idle_0", "Goblin:Idle_0"}));

  for (CharacterRig* rig : {knight, goblin}) rig->animator()->SetTrigger("Attack");
  tw.Step();
  EXPECT_EQ(SheetOf(knight->part("Body")), "Knight:Idle_1");
  EXPECT_EQ(SheetOf(goblin->part("Body")), "Goblin:Idle_1");
  EXPECT_EQ(SheetOf(goblin->part("Body/Fx")), "Fx:Spark") << "a frame that names its sheet keeps it";

  // A new skin shows at the next step; a swapped controller keeps the skin.
  knight->SetSkin("Bodies/Goblin");
  tw.Step();
  // Attack does not loop and no transition leaves it, so the knight still shows Idle_1 and only
  // the sheet has changed.
  EXPECT_EQ(SheetOf(knight->part("Body")), "Goblin:Idle_1");
  goblin->animator()->SetController(Parse(R"({"sheet": "Bodies/Knight", "states": [{"name": "Idle", "frames": ["Idle_0"]}]})"));
  tw.Step();
  // The new controller names the Knight sheet, yet the rig's skin still decides.
  EXPECT_EQ(SheetOf(goblin->GetComponent<SpriteRenderer>()), "Goblin:Idle_0");
  // A skin that lacks a frame shows nothing for it, and says so once.
  goblin->SetSkin("Bodies/Nobody");
  tw.Step(2);
  EXPECT_EQ(SheetOf(goblin->GetComponent<SpriteRenderer>()), "-");
  EXPECT_TRUE(tw.LoggedContaining("no sprite 'Idle_0' in Bodies/Nobody"));
}

}  // namespace
