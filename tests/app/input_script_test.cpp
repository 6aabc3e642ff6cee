/*
 * Checks the parser for input scripts and the player that feeds the parsed events to the input
 * system. The parser is tested on order, scene names and error messages. The player is tested
 * against a running world: each frame steps the world and then feeds it, and the tests read the
 * horizontal axis to see whether a key counts as held. Loops run on game time, so the results do
 * not depend on the speed of the machine.
 */
#include "app/input_script.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "support/harness.h"

namespace {

TEST(InputScript, LinesParseInTimeOrderAndBadLinesAreNamed) {
  std::string error;
  auto events = ParseInputScript(
      "# walk, then tap\n"
      "2.5 mouse down 60 40   # the stick\n"
      "\n"
      "0.5 key down Right\n"
      "2.5 mouse move 30.5 40\n"
      "3 key up Right\n",
      error);
  ASSERT_TRUE(events) << error;
  // Six lines give four events: the comment line and the blank one count for nothing.
  ASSERT_EQ(events->size(), 4u);
  EXPECT_EQ((*events)[0].kind, ScriptedInput::Kind::KeyDown);
  EXPECT_EQ((*events)[0].scancode, SDL_SCANCODE_RIGHT);
  EXPECT_EQ((*events)[1].kind, ScriptedInput::Kind::MouseDown);  // equal times keep the file's order
  EXPECT_EQ((*events)[2].kind, ScriptedInput::Kind::MouseMove);
  EXPECT_FLOAT_EQ((*events)[2].x, 30.5f);
  EXPECT_EQ((*events)[3].at, 3);

  // A scene line starts a clock of its own: order by line first, then by time.
  events = ParseInputScript("5 key down A\nscene Main\n1 key up A\n0.5 key down B\n", error);
  ASSERT_TRUE(events) << error;
  ASSERT_EQ(events->size(), 3u);
  // Events written before any scene line carry an empty scene name.
  EXPECT_EQ((*events)[0].scene, "");
  EXPECT_EQ((*events)[1].scene, "Main");
  // B at 0.5 comes before A at 1 although it is written later. The event at 5 still stays first,
  // because it stands before the scene line.
  EXPECT_EQ((*events)[1].scancode, SDL_SCANCODE_B);

  struct Case {
    const char* text;
    const char* error;
  };
  for (const Case& c :
       {Case{"1 key down Rihgt", "input line 1: no key named 'Rihgt'"},
        Case{"\nsoon key down Right", "input line 2: 'soon' is no time in seconds"},
        Case{"-1 key down Right", "input line 1: '-1' is no time in seconds"},
        Case{"nan key down Right", "input line 1: 'nan' is no time in seconds"},
        Case{"1 mouse down 3", "input line 1: expected"},
        Case{"1 mouse down x 3", "input line 1: a mouse event needs two numbers"},
        Case{"1 mouse down 1e300 3", "input line 1: a mouse event needs two numbers"},
        Case{"1 key press Right", "input line 1: expected"}, Case{"scene", "input line 1: expected 'scene <Name>'"}}) {
    EXPECT_FALSE(ParseInputScript(c.text, error)) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(InputScript, EventsReachTheInputWhenGameTimeComes) {
  testing_support::TestWorld tw;
  engine::InputSystem& input = engine::Input::System();
  std::string error;
  auto events = ParseInputScript("0.5 key down D\n1.0 key up D\n", error);
  ASSERT_TRUE(events);
  InputScriptPlayer player(std::move(*events));
  // Feeding comes after the step, so an event fed in one frame can only affect the world from the
  // next step on.
  auto frame = [&] {
    tw.Step();
    player.Feed(tw.world());
  };
  while (tw.world().time() < 0.48) frame();
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0);  // not before its time
  while (tw.world().time() < 0.6) frame();
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1);
  while (!player.done()) frame();
  // The last event was fed after its frame's step, so one more frame passes before the axis is
  // read.
  frame();
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0);
}

TEST(InputScript, ASceneLineWaitsForItsSceneAndCountsFromItsStart) {
  testing_support::TestWorld tw;
  // The scenes are empty because only their names matter to the script.
  tw.world().RegisterScene("Title", [] {});
  tw.world().RegisterScene("Main", [] {});
  tw.LoadScene("Title");
  engine::InputSystem& input = engine::Input::System();
  std::string error;
  auto events = ParseInputScript("0.1 key down D\nscene Main\n0.5 key up D\n", error);
  ASSERT_TRUE(events);
  InputScriptPlayer player(std::move(*events));
  auto frame = [&] {
    tw.Step();
    player.Feed(tw.world());
  };
  while (tw.world().time() < 2) frame();
  // At 2 s the key would be long released if the 0.5 counted from the start of the script or from
  // the first scene.
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1);  // held: the second clock has not started
  tw.world().LoadScene("Main");
  frame();
  // Read after the frame that follows the load request, so it marks the start of the second clock.
  const double mainStart = tw.world().time();
  while (tw.world().time() < mainStart + 0.45) frame();
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1);
  while (!player.done()) frame();
  frame();
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0);
  // The upper bound catches a release that comes too late: it is due at 0.5 s, and 0.1 s is
  // allowed for whole frames.
  EXPECT_LT(tw.world().time(), mainStart + 0.6);
}

}  // namespace
