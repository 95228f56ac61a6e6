// Playability: every mission played by the behaviour code itself (the player's character handed to
// it, as the runner's autoplay does), seeded, on the content pack forge writes for this process.
// No run may fault in its first 3,000 frames; since every mission is also won by leaving no enemy
// standing, every one reaches a result within 20,000 frames. The demo scenes behind the mission
// select still have both sides on their feet at frame 1,500.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "pack_fixture.h"
#include "ai/ai_pass.h"
#include "app/frame_driver.h"
#include "characters/human.h"
#include "flow/briefing.h"
#include "flow/game_states.h"
#include "flow/missions.h"
#include "flow/objectives.h"
#include "shell/process.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "world/collision.h"

namespace {

using missions_test::InPack;

constexpr int FAULT_FREE_FRAMES = 3000;
constexpr int RESULT_WITHIN = 20000;

// A fault: the program wanting to stop, or somebody inside a block.
bool faulted(std::string& why) {
  if (!running) return why = "the game stopped", true;
  for (int i = 0; i < MAX_HUMANS; ++i) {
    const Human& h = humans[i];
    if (h.state != STATE_FREE && h.state != STATE_DEAD && point_in_blocks(h.x, h.y + 1.0f, h.z))
      return why = "character " + std::to_string(i) + " inside a block", true;
  }
  return false;
}

int alive_of_team(int team) {
  int n = 0;
  for (const Human& h : humans) n += h.state != STATE_FREE && h.state != STATE_DEAD && h.team == team;
  return n;
}

struct Outcome {
  int frames;
  int result;
};

// Plays the mission already loaded until a result, a fault or the frame limit.
Outcome autoplay(const std::string& what) {
  ai_drives_player = true;
  int frame = 0;
  std::string why;
  while (frame < RESULT_WITHIN && mission_result == RESULT_RUNNING && game_state == GAME_MISSION) {
    run_frame();
    ++frame;
    if (frame <= FAULT_FREE_FRAMES && faulted(why)) {
      ADD_FAILURE() << what << ": fault at frame " << frame << ": " << why;
      break;
    }
  }
  ai_drives_player = false;
  return {frame, mission_result};
}

const char* result_name(int r) {
  return r == RESULT_SUCCESS ? "success" : r == RESULT_FAILURE ? "failure" : "none";
}

}  // namespace

TEST(Playability, EveryMissionReachesAResultUnderAutoplay) {
  InPack in_pack;
  for (int row = 0; row < BUILTIN_MISSION_COUNT; ++row) {
    std::string what = std::string(missions[row].title);
    running = 1;
    game_srand(static_cast<unsigned>(row + 1));
    ASSERT_TRUE(start_mission_directly(0, row)) << what;
    Outcome o = autoplay(what);
    std::printf("  row %2d %-34s %-8s after %5d frames\n", row, what.c_str(), result_name(o.result),
                o.frames);
    EXPECT_NE(o.result, RESULT_RUNNING) << what << ": no result in " << RESULT_WITHIN << " frames";
  }
}

TEST(Playability, SampleAddonsRunWithoutFault) {
  InPack in_pack;
  find_addons();
  sort_addons();
  for (int i = 0; i < addon_count; ++i) {
    running = 1;
    game_srand(static_cast<unsigned>(100 + i));
    ASSERT_TRUE(start_mission_directly(1, i)) << addon_paths[i];
    ai_drives_player = true;
    std::string why;
    for (int frame = 1; frame <= FAULT_FREE_FRAMES && game_state == GAME_MISSION; ++frame) {
      run_frame();
      if (faulted(why)) {
        ADD_FAILURE() << addon_paths[i] << ": fault at frame " << frame << ": " << why;
        break;
      }
    }
    ai_drives_player = false;
  }
  addon_mode = 0;
}

TEST(Playability, DemoScenesStillHaveBothSidesAtFrame1500) {
  InPack in_pack;
  for (int row = FIRST_DEMO_ROW; row < FIRST_DEMO_ROW + DEMO_COUNT; ++row) {
    SCOPED_TRACE(missions[row].title);
    // The mission select draws its demo at random: find a seed that draws this one.
    unsigned seed = 0;
    do {
      game_srand(++seed);
      enter_mission_select();
    } while (selected_mission != row && seed < 1000);
    ASSERT_EQ(selected_mission, row);
    ASSERT_EQ(game_state, GAME_MISSION_SELECT);
    for (int frame = 0; frame < 1500; ++frame) run_frame();
    ASSERT_EQ(game_state, GAME_MISSION_SELECT);
    EXPECT_GT(alive_of_team(0), 0);
    EXPECT_GT(alive_of_team(1), 0);
  }
}
