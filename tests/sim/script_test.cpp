/*
 * Checks input scripts from text to effect: parse_script turns lines of frame, action and
 * arguments into events, and apply_script_frame feeds the events of one frame to the input the
 * game reads. The parsing tests share one Script, filled afresh by each successful parse, and
 * compare its events or the error text. The last test runs the whole path and needs scripted input
 * switched on while it plays.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gamepad.h"
#include "platform/input.h"
#include "script.h"
#include "shell/keys.h"

namespace {

Script script;

TEST(Script, ParsesEveryAction) {
  char error[128] = "";
  // Mixes in a lower-case key name, a tab, extra spaces, a CRLF ending and a last line without a
  // newline. The comment and the blank line give no event, which leaves seven.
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
  // For key actions a holds the key code and b stays 0; for pointer, move and click they are x and
  // y.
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
  // Lines are counted from 1 and blank ones count too, so two empty lines put the bad one at 3.
  // NONE is refused here although key_code_by_name knows it, and 99999999999 is refused as too
  // large for a frame.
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
      {"1 pad jump down\n", "line 1: unknown pad control"},
      {"1 pad a hold\n", "line 1: unknown pad axis (or a control without down, up or press)"},
      {"1 pad left_x 101\n", "line 1: a stick axis is -100 .. 100"},
      {"1 pad left_y 1.5\n", "line 1: a stick axis is -100 .. 100"},
      {"1 pad right_trigger -5\n", "line 1: a trigger is 0 .. 100"},
      {"1 pad\n", "line 1: expected pad plug, pad unplug, pad CONTROL down|up|press or pad AXIS PERCENT"},
      {"1 pad left_x\n", "line 1: expected pad plug, pad unplug, pad CONTROL down|up|press or pad AXIS PERCENT"},
  };
  for (const auto& c : cases) {
    char error[128] = "";
    EXPECT_FALSE(parse_script(c.text, script, error, sizeof error)) << c.text;
    EXPECT_STREQ(error, c.error) << c.text;
  }
}

TEST(Script, PadLines) {
  // The last word decides how a trigger is taken: down, up or press makes it a control such as
  // PAD_RIGHT_TRIGGER, a number makes it an axis such as PAD_LEFT_PULL.
  const struct {
    const char* text;
    ScriptEvent event;
  } cases[] = {
      {"8 pad a down", {8, SCRIPT_PAD_DOWN, PAD_A, 0}},
      {"9 pad right_trigger press", {9, SCRIPT_PAD_PRESS, PAD_RIGHT_TRIGGER, 0}},
      {"9 pad dpad_left up", {9, SCRIPT_PAD_UP, PAD_DPAD_LEFT, 0}},
      {"10 pad left_y -100", {10, SCRIPT_PAD_AXIS, PAD_LEFT_Y, -100}},
      {"11 pad left_trigger 40", {11, SCRIPT_PAD_AXIS, PAD_LEFT_PULL, 40}},
      {"12 pad unplug", {12, SCRIPT_PAD_UNPLUG, 0, 0}},
      {"13 pad plug", {13, SCRIPT_PAD_PLUG, 0, 0}},
  };
  for (const auto& c : cases) {
    char error[128] = "";
    ASSERT_TRUE(parse_script(c.text, script, error, sizeof error)) << c.text << ": " << error;
    ASSERT_EQ(script.count, 1);
    const ScriptEvent& e = script.events[0];
    EXPECT_EQ(e.frame, c.event.frame) << c.text;
    EXPECT_EQ(e.action, c.event.action) << c.text;
    EXPECT_EQ(e.a, c.event.a) << c.text;
    EXPECT_EQ(e.b, c.event.b) << c.text;
  }
  // A pad is there from the start unless the script's first pad line plugs it in.
  const struct {
    const char* text;
    bool uses, at_start;
  } starts[] = {
      {"1 down W\n", false, false},
      {"1 down W\n5 pad a down\n9 pad plug\n", true, true},
      {"3 pad plug\n5 pad a down\n", true, false},
  };
  for (const auto& c : starts) {
    char error[128] = "";
    ASSERT_TRUE(parse_script(c.text, script, error, sizeof error)) << error;
    EXPECT_EQ(script_uses_pad(script), c.uses) << c.text;
    // Only the first pad line counts: in the second case that is a button on frame 5, so the plug
    // on frame 9 does not make the pad start unplugged.
    EXPECT_EQ(script_pad_plugged_at_start(script), c.at_start) << c.text;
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
  // State carries over between frames, so each row builds on the one before: the move on frame 3
  // takes 10, 20 to 15, 15, and on frame 5 the pointer 700, -9 is clamped to 639, 0.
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
    // The frame's events go in before the snapshot is taken; the other way round key_down would
    // answer for the frame before.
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
