// One survey run: a mission played from its start with the player standing idle (no input) or
// driven by the behaviour code (autoplay), seeded, until a result or a frame limit, and what it
// came to. A run seeded S plays exactly as the runner's
//   veltrane-sim --mission ROW --seed S --unpaced [--autoplay]
// does (the same draws from start-up on), so any run can be watched again with pictures.
#pragma once
#include <cstdint>

#include "kill_tracker.h"

// A mission of the survey: a built-in list row or an add-on (its index in the sorted list).
struct SurveyMission {
  int addon;  // 0 built-in row, 1 add-on
  int index;
};

struct RunRecord {
  int32_t job;               // the caller's number for the run
  uint32_t seed;
  int32_t autoplay;
  int32_t started;           // 0: the mission could not be started
  int32_t result;            // RESULT_RUNNING when the frame limit came first
  int32_t mission_frames;    // at the result or the limit
  int32_t faded_in_frame;    // mission frame at which the fade-in was complete
  int32_t player_down_frame; // mission frame at which the player's hit points fell below 1; -1
  int32_t rounds_left;       // the player's rounds, both slots, at the end (or when struck down)
  int32_t opponents_standing;
  int32_t opponents_at_start;
  int8_t weapons[2];         // the player's at the start
  float start_x, start_z, start_yaw;  // the player's start, world units and radians
  int32_t end_x, end_z;      // where the player stood at the end, file units
  KillLog kills;
};

// Needs the game started up headless in its folder (the null device, the fake clock, scripted
// input with no events).
RunRecord play_run(const SurveyMission& mission, bool autoplay, unsigned seed, int max_frames);
