// The whole frame driver, as the message loop runs it, from the opening to the result screen with
// nothing but scripted keys and pointer: reading the snapshot, pacing on the fake clock and
// drawing through the null backend included.
#include <gtest/gtest.h>

#include <string>

#include "app/frame_driver.h"
#include "characters/human.h"
#include "fixture.h"
#include "flow/game_states.h"
#include "flow/missions.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "shell/process.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "state/map_points.h"

constexpr int LBUTTON = 0x01;

static void run_frames(int n) {
  for (int i = 0; i < n; i++) run_frame();
}

static void click_at(int x, int y) {
  input_script_pointer(x, y);
  input_script_key(LBUTTON, true);
  run_frame();
  input_script_key(LBUTTON, false);
  run_frame();
}

TEST(FlowRun, OpeningToResultByScriptedInput) {
  GameFolder folder;
  write_scripted_game(folder);
  game_srand(3);

  begin_opening();
  run_frames(10);
  ASSERT_EQ(game_state, GAME_OPENING);
  EXPECT_EQ(opening_frame, 10);
  click_at(320, 240);
  ASSERT_EQ(game_state, GAME_MISSION_SELECT);
  run_frames(3);
  click_at(300, 180);  // row 0
  ASSERT_EQ(game_state, GAME_BRIEFING);
  click_at(320, 240);
  ASSERT_EQ(game_state, GAME_MISSION);
  ASSERT_GE(player, 0);
  run_frames(20);
  EXPECT_EQ(mission_result, RESULT_RUNNING);
  for (Human& h : humans)
    if (h.state != STATE_FREE && h.team != humans[player].team) h.hit_points = 0;
  int frames = 0;
  while (game_state == GAME_MISSION && frames < 400) run_frame(), frames++;
  EXPECT_EQ(game_state, GAME_RESULT);
  EXPECT_EQ(mission_result, RESULT_SUCCESS);
  EXPECT_GT(mission_frames, 20);
  click_at(320, 240);
  EXPECT_EQ(game_state, GAME_MISSION_SELECT);
  EXPECT_EQ(running, 1);

  input_use_script(false);
  clock_use_fake(false);
}
