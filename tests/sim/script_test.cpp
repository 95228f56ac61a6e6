#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/input.h"
#include "script.h"
#include "shell/keys.h"

namespace {

Script script;

TEST(Script, ParsesEveryAction) {
  char error[128] = "";
  const char* text =
      "# a comment\n"
      "\n"
      "1 down W\n"
      "2 up w\n"
      "3 press F12\n"
      "4 pointer 100 -20\n"
      "5 move -3 4\n"
      "6   click\t320 240   \r\n"
      "7 press NUMPAD4";
  ASSERT_TRUE(parse_script(text, script, error, sizeof error)) << error;
  ASSERT_EQ(script.count, 7);
  const ScriptEvent expected[] = {
      {1, SCRIPT_DOWN, 'W', 0},     {2, SCRIPT_UP, 'W', 0},     {3, SCRIPT_PRESS, 123, 0},
      {4, SCRIPT_POINTER, 100, -20}, {5, SCRIPT_MOVE, -3, 4},   {6, SCRIPT_CLICK, 320, 240},
      {7, SCRIPT_PRESS, 100, 0},
  };
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(script.events[i].frame, expected[i].frame) << i;
    EXPECT_EQ(script.events[i].action, expected[i].action) << i;
    EXPECT_EQ(script.events[i].a, expected[i].a) << i;
    EXPECT_EQ(script.events[i].b, expected[i].b) << i;
  }
}

TEST(Script, BadLinesNameTheirNumber) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"1 down W\nx down W\n", "line 2: the frame is not a number"},
      {"-1 down W\n", "line 1: the frame is not a number"},
      {"1\n", "line 1: no action"},
      {"\n\n1 hold W\n", "line 3: unknown action"},
      {"1 down VK_W\n", "line 1: unknown key name"},
      {"1 down NONE\n", "line 1: unknown key name"},
      {"1 down\n", "line 1: expected one key name"},
      {"1 down W S\n", "line 1: expected one key name"},
      {"1 pointer 5\n", "line 1: expected two numbers"},
      {"1 move 5 x\n", "line 1: not a number"},
      {"1 click 5 5 5 5\n", "line 1: too many words"},
      {"99999999999 down W\n", "line 1: the frame is not a number"},
  };
  for (const auto& c : cases) {
    char error[128] = "";
    EXPECT_FALSE(parse_script(c.text, script, error, sizeof error)) << c.text;
    EXPECT_STREQ(error, c.error) << c.text;
  }
}

// What the game sees frame by frame: a press lasts one frame, a click puts the pointer and holds
// the left button for one frame, a held key stays down until its "up".
TEST(Script, DrivesTheKeySnapshot) {
  char error[128] = "";
  ASSERT_TRUE(parse_script("1 down SPACE\n2 press R\n2 click 10 20\n3 move 5 -5\n4 up SPACE\n"
                           "5 pointer 700 -9\n",
                           script, error, sizeof error));
  input_use_script(true);
  struct Seen {
    bool space, r, left;
    int x, y;
  } expected[] = {
      {true, false, false, 320, 240},  // frame 1
      {true, true, true, 10, 20},      // frame 2
      {true, false, false, 15, 15},    // frame 3
      {false, false, false, 15, 15},   // frame 4
      {false, false, false, 639, 0},   // frame 5: the pointer stays on the picture
  };
  for (int frame = 1; frame <= 5; ++frame) {
    apply_script_frame(script, frame);
    read_keyboard();
    const Seen& e = expected[frame - 1];
    int x, y;
    input_get_cursor(&x, &y);
    EXPECT_EQ(key_down(32), e.space) << frame;
    EXPECT_EQ(key_down('R'), e.r) << frame;
    EXPECT_EQ(key_down(1), e.left) << frame;
    EXPECT_EQ(x, e.x) << frame;
    EXPECT_EQ(y, e.y) << frame;
  }
  input_use_script(false);
}

}  // namespace
