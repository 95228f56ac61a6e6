#include "flow/game_states.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "characters/human.h"
#include "characters/player_control.h"
#include "fixture.h"
#include "flow/mission_load.h"
#include "flow/missions.h"
#include "platform/input.h"
#include "shell/keys.h"
#include "shell/messages.h"
#include "shell/process.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "state/camera.h"
#include "state/map_points.h"

constexpr int LBUTTON = 0x01, RETURN_KEY = 0x0D, ESCAPE = 0x1B, F1 = 0x70, F12 = 0x7B;

// A game folder with every demo scene and the opening, each a player on an empty map, and the
// briefing and files of built-in row 0.
struct FlowFolder : GameFolder {
  FlowFolder() {
    std::vector<PointRecord> scene = {{0, 0, 0, 0, 0, 3, 1, 40},
                                      {10, 0, 10, 0, POINT_HUMAN, 40, 0, 0}};
    for (int row = FIRST_DEMO_ROW; row <= OPENING_ROW; row++) {
      write_floor_map(std::string(missions[row].dir).substr(2));
      write(std::string(missions[row].dir).substr(2) + missions[row].point_base + ".pd1",
            point_file(scene));
    }
    write_floor_map("data/map0/");
    scene.push_back({0, 0, 0, 0, 0, 13, 2, 41});  // an unarmed enemy far away keeps it going
    scene.push_back({300, 0, 300, 0, POINT_HUMAN, 41, 0, 2});
    write("data/map0/tr.pd1", point_file(scene));
    write("data/map0/tr.txt", "a\r\n!\r\n0\r\ntext");
    input_use_script(true);
    std::memset(key_state, 0, sizeof key_state);
    std::memset(prev_key_state, 0, sizeof prev_key_state);
    addon_mode = 0;
    addon_count = 0;
    saved_list_top = 0;
    other_list_top = 0;
    game_srand(7);
  }
  ~FlowFolder() { input_use_script(false); }
};

// One frame as the driver runs it, with `keys` down this frame (the rest up), drawing left out.
static void frame(std::initializer_list<int> keys = {}) {
  std::memcpy(prev_key_state, key_state, sizeof key_state);
  std::memset(key_state, 0, sizeof key_state);
  for (int k : keys) key_state[k] = 0x80;
  update_game_state();
  tick_messages();
  frame_upkeep();
}

// Pointer at (x, y), then a click there: the button goes down one frame and up the next.
static void click(int x, int y) {
  input_script_pointer(x, y);
  frame({LBUTTON});
  frame();
}

// The pointer resting at (x, y) with no button moving.
static void hover(int x, int y) {
  std::memset(key_state, 0, sizeof key_state);
  std::memset(prev_key_state, 0, sizeof prev_key_state);
  update_mission_select(x, y);
}

static bool message_queued(const char* text) {
  for (const ScreenMessage& m : screen_messages)
    if (m.age != -1 && std::string(m.text) == text) return true;
  return false;
}

TEST(Opening, EndsByItselfAtFrame550WithTheTitleQueuedAt410) {
  FlowFolder folder;
  begin_opening();
  ASSERT_EQ(game_state, GAME_OPENING);
  EXPECT_EQ(player, -1);
  for (int f = 0; f < 411; f++) frame();
  EXPECT_TRUE(message_queued("Veltrane"));
  for (int f = 411; f < 549; f++) frame();
  EXPECT_EQ(game_state, GAME_OPENING);
  frame();
  EXPECT_EQ(game_state, GAME_MISSION_SELECT);
  EXPECT_GE(selected_mission, -4);
  EXPECT_EQ(running, 1);
}

TEST(Opening, ClickOrEnterLeavesAtOnce) {
  FlowFolder folder;
  for (bool enter : {false, true}) {
    begin_opening();
    frame();
    if (enter)
      frame({RETURN_KEY});
    else
      click(10, 10);
    EXPECT_EQ(game_state, GAME_MISSION_SELECT) << enter;
    EXPECT_LT(opening_frame, 5);
  }
}

TEST(Opening, CameraEasesTowardItsPath) {
  FlowFolder folder;
  begin_opening();
  float yaw = camera_yaw, z = camera_z;
  opening_frame = 150;  // turning and moving
  update_opening_camera();
  EXPECT_LT(camera_yaw, yaw);
  EXPECT_GT(camera_z, z);
  EXPECT_FLOAT_EQ(camera_x, -0.5f);
}

TEST(Escape, InEachState) {
  FlowFolder folder;
  begin_opening();
  frame({ESCAPE});
  EXPECT_EQ(game_state, GAME_MISSION_SELECT);
  EXPECT_EQ(running, 1);
  for (int state : {GAME_BRIEFING, GAME_MISSION, GAME_RESULT}) {
    selected_mission = 0;
    if (state == GAME_BRIEFING) open_briefing();
    if (state == GAME_MISSION) load_mission(0);
    if (state == GAME_RESULT) game_state = GAME_RESULT;
    ASSERT_EQ(game_state, state);
    frame();
    frame({ESCAPE});
    EXPECT_EQ(game_state, GAME_MISSION_SELECT) << state;
    EXPECT_GE(map_points[1].tag, 0);  // a demo is behind the list again
    EXPECT_EQ(player, -1);
  }
  frame();
  frame({ESCAPE});
  EXPECT_EQ(running, 0);
}

TEST(Escape, InTheFrameTheOpeningHandsOverEndsTheProgram) {
  FlowFolder folder;
  begin_opening();
  for (int f = 0; f < 549; f++) frame();
  frame({ESCAPE});
  EXPECT_EQ(running, 0);
}

TEST(MissionSelect, ThumbLength) {
  struct { int mode, addons, length; } cases[] = {{0, 0, 41}, {1, 30, 80}, {1, 9, 266},
                                                  {1, 8, -1}, {1, 3, -1}};
  for (auto c : cases) {
    addon_mode = c.mode;
    addon_count = c.addons;
    compute_thumb_length();
    EXPECT_EQ(thumb_length, c.length) << c.addons;
  }
  addon_mode = 0;
  addon_count = 0;
}

TEST(MissionSelect, UpAndDownStopAtTheEnds) {
  FlowFolder folder;
  enter_mission_select();
  struct { int top; int y; int after; } cases[] = {{50, 420, 50}, {49, 420, 50}, {0, 150, 0},
                                                   {5, 150, 4}};
  for (auto c : cases) {
    list_top = c.top;
    click(300, c.y);
    EXPECT_EQ(list_top, c.after) << c.top << " at y " << c.y;
    EXPECT_EQ(game_state, GAME_MISSION_SELECT);
  }
}

TEST(MissionSelect, RowHitsFollowTheTextLength) {
  FlowFolder folder;
  enter_mission_select();
  list_top = 0;
  // Row 0 "TRAINING YARD" is 13 characters: 280 .. 540.
  struct { int x, y, selected; } cases[] = {
      {300, 180, 0}, {539, 180, 0}, {540, 180, -1}, {280, 180, -1}, {300, 170, -1},
      {300, 215, 1}, {300, 150, SELECT_UP}, {300, 420, SELECT_DOWN},
      {300, 450, -1},  // the toggle zone does nothing without add-ons
  };
  for (auto c : cases) {
    hover(c.x, c.y);
    EXPECT_EQ(selected_mission, c.selected) << c.x << "," << c.y;
  }
}

TEST(MissionSelect, ThreeAddonsNoScrollBarAndEmptyRows) {
  FlowFolder folder;
  for (const char* name : {"a.mif", "b.mif", "c.mif"}) folder.write(std::string("addon/") + name, "Mission\n");
  for (const char* name : {"a.mif", "b.mif", "c.mif"}) add_addon_file(name);
  enter_mission_select();
  click(300, 450);  // the toggle
  ASSERT_EQ(addon_mode, 1);
  EXPECT_EQ(thumb_length, -1);
  click(300, 420);
  EXPECT_EQ(list_top, 0);
  for (int r = 3; r < 8; r++) {
    hover(300, 180 + 30 * r);
    EXPECT_EQ(selected_mission, -1) << r;
  }
  hover(300, 240);
  EXPECT_EQ(selected_mission, 2);
  click(300, 450);  // and back, with the built-in list where it was
  EXPECT_EQ(addon_mode, 0);
  EXPECT_EQ(thumb_length, 41);
}

TEST(MissionSelect, ToggleSwapsTheListTops) {
  FlowFolder folder;
  folder.write("addon/a.mif", "A\n");
  for (int i = 0; i < 20; i++) add_addon_file("a.mif");
  enter_mission_select();
  list_top = 30;
  click(300, 450);
  EXPECT_EQ(list_top, 0);
  EXPECT_EQ(other_list_top, 30);
  click(300, 420);
  click(300, 450);
  EXPECT_EQ(list_top, 30);
  EXPECT_EQ(other_list_top, 1);
}

TEST(MissionSelect, DraggingTheThumbToTheBottomShowsTheLastRows) {
  FlowFolder folder;
  enter_mission_select();
  list_top = 0;
  input_script_pointer(630, 150);
  frame();
  frame();
  EXPECT_EQ(thumb_drag, 2);  // over the thumb
  frame({LBUTTON});
  EXPECT_EQ(thumb_drag, 1);
  input_script_pointer(630, 470);  // far below the track
  frame({LBUTTON});
  EXPECT_EQ(thumb_offset, 300 - 41);
  EXPECT_EQ(list_top, 50);
  EXPECT_EQ(selected_mission, -1);
  frame();
  EXPECT_EQ(thumb_drag, 0);
  EXPECT_EQ(thumb_offset, 259);  // 259 / 50 per row x 50, rounded
  click(300, 150);  // up one: the thumb follows the list in the next frame
  EXPECT_EQ(list_top, 49);
  frame();
  EXPECT_EQ(thumb_offset, 254);
}

TEST(MissionSelect, ReleasingADragOverARowOpensNothing) {
  FlowFolder folder;
  enter_mission_select();
  list_top = 0;
  input_script_pointer(630, 150);
  frame();
  frame({LBUTTON});
  input_script_pointer(300, 400);  // 250 down and over row 7's text
  frame({LBUTTON});
  EXPECT_EQ(list_top, 48);
  frame();
  EXPECT_EQ(game_state, GAME_MISSION_SELECT);
  EXPECT_EQ(selected_mission, -1);
}

TEST(MissionSelect, ClickOnARowOpensItsBriefingAndTheResultLeadsBack) {
  FlowFolder folder;
  enter_mission_select();
  list_top = 0;
  click(300, 180);
  ASSERT_EQ(game_state, GAME_BRIEFING);
  EXPECT_EQ(selected_mission, 0);
  EXPECT_STREQ(briefing_text, "text");
  click(10, 10);
  ASSERT_EQ(game_state, GAME_MISSION);
  EXPECT_GE(player, 0);
  mission_result = RESULT_SUCCESS;
  mission_fade = 256;
  int frames = 0;
  while (game_state == GAME_MISSION && frames < 200) frame(), frames++;
  EXPECT_EQ(game_state, GAME_RESULT);
  EXPECT_EQ(frames, 128);  // +2 per frame from 256 until past 510
  click(10, 10);
  EXPECT_EQ(game_state, GAME_MISSION_SELECT);
}

TEST(Mission, FadeInThenCountFrames) {
  FlowFolder folder;
  selected_mission = 0;
  load_mission(0);
  for (int f = 0; f < 70; f++) frame();
  EXPECT_EQ(mission_fade, 256);
  EXPECT_EQ(mission_frames, 70);
  EXPECT_EQ(mission_result, RESULT_RUNNING);
}

// F12 starts the mission again after the player's keys are read and before the developer keys
// and the mouse: the restarted player's first frame has the empty control word of a new
// character whatever is held, and a view toggled in the same frame is put back by the load.
TEST(Mission, F12StartsAgainBetweenTheKeysAndTheMouse) {
  FlowFolder folder;
  ConfigData saved = config;
  default_settings(config);
  selected_mission = 0;
  load_mission(0);
  for (int f = 0; f < 5; f++) frame({'W'});
  ASSERT_GE(player, 0);
  EXPECT_EQ(humans[player].control, CTRL_FORWARD);
  EXPECT_EQ(mission_frames, 5);
  frame({'W', F1, F12});
  EXPECT_EQ(mission_frames, 1);
  EXPECT_EQ(humans[player].control, 0);
  EXPECT_EQ(first_person, 1);
  frame({'W'});
  EXPECT_EQ(humans[player].control, CTRL_FORWARD);
  config = saved;
}

TEST(DirectStart, OpensTheBriefingAndStartsTheMission) {
  FlowFolder folder;
  EXPECT_FALSE(start_mission_directly(0, 58));  // a demo row is not in the list
  EXPECT_FALSE(start_mission_directly(1, 0));   // no add-ons
  ASSERT_TRUE(start_mission_directly(0, 0));
  EXPECT_EQ(game_state, GAME_MISSION);
  EXPECT_GE(player, 0);
  EXPECT_STREQ(briefing_title(), "TRAINING YARD training");
  EXPECT_FALSE(start_mission_directly(0, 1));  // no briefing file for row 1
  EXPECT_EQ(running, 0);
}
