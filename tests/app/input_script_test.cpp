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
  ASSERT_EQ(events->size(), 4u);
  EXPECT_EQ((*events)[0].kind, ScriptedInput::Kind::KeyDown);
  EXPECT_EQ((*events)[0].scancode, SDL_SCANCODE_RIGHT);
  EXPECT_EQ((*events)[1].kind, ScriptedInput::Kind::MouseDown);  // equal times keep the file's order
  EXPECT_EQ((*events)[2].kind, ScriptedInput::Kind::MouseMove);
  EXPECT_FLOAT_EQ((*events)[2].x, 30.5f);
  EXPECT_EQ((*events)[3].at, 3);

  struct Case {
    const char* text;
    const char* error;
  };
  for (const Case& c : {Case{"1 key down Rihgt", "input line 1: no key named 'Rihgt'"},
                        Case{"\nsoon key down Right", "input line 2: 'soon' is no time in seconds"},
                        Case{"-1 key down Right", "input line 1: '-1' is no time in seconds"},
                        Case{"nan key down Right", "input line 1: 'nan' is no time in seconds"},
                        Case{"1 mouse down 3", "input line 1: expected"},
                        Case{"1 mouse down x 3", "input line 1: a mouse event needs two numbers"},
                        Case{"1 key press Right", "input line 1: expected"}}) {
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
  auto frame = [&] {
    tw.Step();
    player.Feed(tw.world());
  };
  while (tw.world().time() < 0.48) frame();
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0);  // not before its time
  while (tw.world().time() < 0.6) frame();
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1);
  while (!player.done()) frame();
  frame();
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0);
}

}  // namespace
