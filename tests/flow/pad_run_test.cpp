// A virtual pad driving the whole frame driver: it must do in a mission exactly what the keys and
// the mouse it stands in for do, frame by frame, and carry a game from the opening through the
// menus to a mission and its result with nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame_driver.h"
#include "characters/bullets.h"
#include "characters/human.h"
#include "fixture.h"
#include "flow/game_states.h"
#include "flow/missions.h"
#include "platform/clock.h"
#include "platform/gamepad.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "shell/options.h"
#include "shell/pad_layout.h"
#include "shell/process.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "state/map_points.h"

namespace {

constexpr int SHIFT = 16, LBUTTON = 1, UP = 38;

class PadRun : public testing::Test {
 protected:
  GameFolder folder;

  void SetUp() override {
    default_settings(config);
    set_option_defaults(option_table, &game_options);
    write_scripted_game(folder);
  }
  void TearDown() override {
    gamepad_stop();
    gamepad_devices(PAD_DEVICES_REAL);
    input_use_script(false);
    clock_use_fake(false);
  }
  static void plug_pad() {
    gamepad_devices(PAD_DEVICES_VIRTUAL);
    start_pads();
    ASSERT_TRUE(gamepad_started());
    ASSERT_TRUE(gamepad_virtual_plug(0));
  }
};

// What the player's character is after a frame.
struct Frame {
  float x, y, z, yaw, pitch;
  int shots;
  bool operator==(const Frame& o) const {
    return x == o.x && y == o.y && z == o.z && yaw == o.yaw && pitch == o.pitch && shots == o.shots;
  }
};

std::ostream& operator<<(std::ostream& out, const Frame& f) {
  return out << "(" << f.x << ", " << f.y << ", " << f.z << ") yaw " << f.yaw << " pitch "
             << f.pitch << " shots " << f.shots;
}

// A stretch of play, as the pad does it and as the keyboard and mouse do it.
struct Step {
  int frames;
  int left_x, left_y, right_x, right_y;  // the pad's sticks, percent
  int control;                           // a pad control held through it, or -1
  std::vector<int> keys;                 // what the keyboard holds instead
  int dx, dy;                            // and how far the mouse moves a frame
};

const Step steps[] = {
    {30, 0, -100, 0, 0, -1, {'W'}, 0, 0},              // forward, running
    {20, 0, -50, 0, 0, -1, {'W', SHIFT}, 0, 0},        // pushed half way: walking
    {20, 71, -71, 0, 0, -1, {'W', 'D'}, 0, 0},         // forward and to the right
    {20, 0, 0, 100, 0, -1, {}, 16, 0},                 // turning right, the stick all the way
    {10, 0, 0, 0, 100, -1, {}, 0, 16},                 // looking down
    {1, 0, 0, 0, 0, PAD_A, {' '}, 0, 0},               // a jump
    {20, 0, -100, -100, 0, -1, {'W'}, -16, 0},         // on, turning left
    {15, 0, 0, 0, 0, PAD_DPAD_UP, {UP}, 0, 0},         // looking up as the arrow key does
    {15, -100, 0, 0, 0, PAD_RIGHT_TRIGGER, {'A', LBUTTON}, 0, 0},  // strafing left, firing
    {30, 12, -15, -8, 10, -1, {}, 0, 0},               // sticks resting off centre: nothing
};

std::vector<Frame> play(bool pad) {
  game_srand(7);
  EXPECT_TRUE(start_mission_directly(0, 0));
  std::vector<Frame> frames;
  for (const Step& s : steps) {
    if (pad) {
      gamepad_virtual_axis(0, PAD_LEFT_X, s.left_x);
      gamepad_virtual_axis(0, PAD_LEFT_Y, s.left_y);
      gamepad_virtual_axis(0, PAD_RIGHT_X, s.right_x);
      gamepad_virtual_axis(0, PAD_RIGHT_Y, s.right_y);
      if (s.control >= 0) gamepad_virtual_control(0, s.control, true);
    } else {
      for (int k : s.keys) input_script_key(k, true);
    }
    for (int f = 0; f < s.frames; ++f) {
      if (!pad) input_script_move(s.dx, s.dy);
      run_frame();
      const Human& h = humans[player];
      frames.push_back({h.x, h.y, h.z, h.yaw, h.pitch, (int)shots_fired});
    }
    if (pad && s.control >= 0) gamepad_virtual_control(0, s.control, false);
    for (int k : s.keys) input_script_key(k, false);
  }
  return frames;
}

TEST_F(PadRun, APadMovesAndTurnsExactlyAsTheKeysAndTheMouse) {
  std::vector<Frame> keyboard = play(false);
  plug_pad();
  std::vector<Frame> pad = play(true);
  ASSERT_EQ(pad.size(), keyboard.size());
  for (size_t f = 0; f < pad.size(); ++f) ASSERT_EQ(pad[f], keyboard[f]) << "frame " << f + 1;
  // And the run did go somewhere: moved, turned, looked, fired.
  const Frame& first = keyboard.front();
  const Frame& last = keyboard.back();
  EXPECT_GT(std::abs(last.x - first.x) + std::abs(last.z - first.z), 3.0f);
  EXPECT_NE(last.yaw, first.yaw);
  EXPECT_NE(last.pitch, first.pitch);
  EXPECT_GT(last.shots, 0);
  // The resting sticks of the last step left the character where it stood.
  const Frame& rest = keyboard[keyboard.size() - 30];
  EXPECT_EQ(last.yaw, rest.yaw);
  EXPECT_EQ(last.pitch, rest.pitch);
}

// Every press of this game a pad's, and nothing else touched: the opening skipped, the list
// pointed at, a briefing left and opened again, the mission begun and, once won, its result
// clicked away back to the list.
TEST_F(PadRun, APadAloneGoesFromTheOpeningToTheResultAndBack) {
  plug_pad();
  game_srand(3);
  begin_opening();
  auto press = [](int control) {
    gamepad_virtual_control(0, control, true);
    run_frame();
    gamepad_virtual_control(0, control, false);
    run_frame();
  };
  for (int i = 0; i < 10; ++i) run_frame();
  ASSERT_EQ(game_state, GAME_OPENING);
  press(PAD_A);
  ASSERT_EQ(game_state, GAME_MISSION_SELECT);
  // The list comes up with the pointer in the middle: up from there onto the first row.
  auto point_at_first_row = [] {
    gamepad_virtual_axis(0, PAD_LEFT_Y, -100);
    for (int i = 0; i < 5; ++i) run_frame();
    gamepad_virtual_axis(0, PAD_LEFT_Y, 0);
    run_frame();
    EXPECT_EQ(selected_mission, 0);
  };
  point_at_first_row();
  press(PAD_A);
  ASSERT_EQ(game_state, GAME_BRIEFING);
  EXPECT_EQ(selected_mission, 0);
  press(PAD_B);
  ASSERT_EQ(game_state, GAME_MISSION_SELECT);
  EXPECT_EQ(running, 1);
  point_at_first_row();
  press(PAD_A);
  ASSERT_EQ(game_state, GAME_BRIEFING);
  EXPECT_EQ(selected_mission, 0);
  press(PAD_A);
  ASSERT_EQ(game_state, GAME_MISSION);
  ASSERT_GE(player, 0);
  gamepad_virtual_axis(0, PAD_LEFT_Y, -100);
  for (int i = 0; i < 20; ++i) run_frame();
  gamepad_virtual_axis(0, PAD_LEFT_Y, 0);
  for (Human& h : humans)
    if (h.state != STATE_FREE && h.team != humans[player].team) h.hit_points = 0;
  for (int frames = 0; game_state == GAME_MISSION && frames < 400; ++frames) run_frame();
  ASSERT_EQ(game_state, GAME_RESULT);
  EXPECT_EQ(mission_result, RESULT_SUCCESS);
  press(PAD_A);
  EXPECT_EQ(game_state, GAME_MISSION_SELECT);
  EXPECT_EQ(running, 1);
}

}  // namespace
