// Playability: every mission played by the behaviour code itself (the player's character handed to
// it, as the runner's autoplay does), seeded, on the content pack forge writes for this process.
// No run may fault in its first 3,000 frames; since every mission is also won by leaving no enemy
// standing, every one reaches a result within 20,000 frames. The demo scenes behind the mission
// select still have both sides on their feet at frame 1,500. A hostage struck down loses the
// mission.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
#include "state/map_points.h"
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

// In every mission of hostages, each hostage is on the player's side from the start (never a
// threat to be shot down for a win), and a hostage struck down loses the mission.
TEST(Playability, AHostageStruckDownLosesTheMission) {
  InPack in_pack;
  int missions_with_hostages = 0;
  for (int row = 0; row < BUILTIN_MISSION_COUNT; ++row) {
    std::string what = std::string(missions[row].title);
    running = 1;
    ASSERT_TRUE(start_mission_directly(0, row)) << what;
    // A hostage is a character whose first route point a release step turns into a walk.
    std::vector<int> hostages;
    for (int r = 0; r < map_point_count; ++r) {
      if (map_points[r].kind != POINT_RELEASE_ROUTE) continue;
      for (int h = 0; h < map_point_count; ++h) {
        const MapPoint& p = map_points[h];
        if ((p.kind == POINT_HUMAN || p.kind == POINT_HUMAN_ONE_WEAPON) &&
            p.param2 == map_points[r].param1)
          hostages.push_back(p.tag);
      }
    }
    if (hostages.empty()) continue;
    ++missions_with_hostages;
    for (int h : hostages) {
      SCOPED_TRACE(what + ", hostage " + std::to_string(h));
      running = 1;
      game_srand(static_cast<unsigned>(row + 1));
      ASSERT_TRUE(start_mission_directly(0, row));
      EXPECT_EQ(humans[h].team, humans[player].team);
      for (int frame = 0; frame < 60; ++frame) run_frame();
      ASSERT_EQ(mission_result, RESULT_RUNNING);
      humans[h].hit_points = 0;
      for (int frame = 0; frame < 900 && mission_result == RESULT_RUNNING; ++frame) run_frame();
      EXPECT_EQ(mission_result, RESULT_FAILURE) << result_name(mission_result);
    }
  }
  EXPECT_GE(missions_with_hostages, 3);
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
