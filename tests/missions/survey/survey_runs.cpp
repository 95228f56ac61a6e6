/*
 * Plays one mission to a result or a frame limit and condenses it into a record. The loop steps
 * the game through run_frame and then reads the globals the frame left behind, so the start values
 * must be taken before it. Autoplay and kill tracking are switched on just before the loop and off
 * right after it; a run that fails to start touches neither.
 */
#include "survey_runs.h"

#include "ai/ai_pass.h"
#include "app/frame_driver.h"
#include "characters/human.h"
#include "flow/game_states.h"
#include "flow/objectives.h"
#include "shell/process.h"
#include "shell/random.h"

namespace {

constexpr int FADED_IN = 255;  // mission_fade when the picture is fully shown

bool player_present() { return player >= 0 && player < MAX_HUMANS; }

// Rounds in a slot whose weapon is 0 are ignored, even if its counts are not zero.
int rounds_of(const Human& h) {
  int n = 0;
  for (int s = 0; s < 2; ++s)
    if (h.weapon[s] != 0) n += h.magazine[s] + h.reserve[s];
  return n;
}

int opponents_standing() {
  if (!player_present()) return 0;
  int n = 0;
  for (const Human& h : humans)
    n += h.state != STATE_FREE && h.state != STATE_DEAD && h.team != humans[player].team;
  return n;
}

}  // namespace

RunRecord play_run(const SurveyMission& mission, bool autoplay, unsigned seed, int max_frames) {
  RunRecord r{};
  r.player_down_frame = -1;
  r.faded_in_frame = -1;
  r.seed = seed;
  r.autoplay = autoplay;
  // As the runner: seeded at start-up, which ends by loading the opening scene.
  game_srand(seed);
  running = 1;
  begin_opening();
  // Returning here leaves started at 0 and both frame marks at -1. The presence check also guards
  // the humans[player] reference below.
  if (!start_mission_directly(mission.addon, mission.index) || !player_present()) return r;
  r.started = 1;
  const Human& p = humans[player];
  r.weapons[0] = p.weapon[0];
  r.weapons[1] = p.weapon[1];
  r.start_x = p.x;
  r.start_z = p.z;
  r.start_yaw = p.yaw;
  r.opponents_at_start = opponents_standing();
  r.rounds_left = rounds_of(p);
  ai_drives_player = autoplay;
  start_kill_tracking();
  for (int frame = 0; frame < max_frames && running && game_state == GAME_MISSION &&
                      mission_result == RESULT_RUNNING;
       ++frame) {
    run_frame();
    if (r.faded_in_frame < 0 && mission_fade >= FADED_IN) r.faded_in_frame = mission_frames;
    // Once the player is down, rounds_left keeps the count from the last frame in which he still
    // had hit points.
    if (r.player_down_frame >= 0) continue;
    if (humans[player].hit_points < 1)
      r.player_down_frame = mission_frames;
    else
      r.rounds_left = rounds_of(humans[player]);
  }
  stop_kill_tracking();
  ai_drives_player = false;
  r.result = mission_result;
  r.mission_frames = mission_frames;
  r.opponents_standing = opponents_standing();
  // Tenths of a unit, cut toward zero: 12.37 becomes 123.
  r.end_x = static_cast<int32_t>(humans[player].x * 10);
  r.end_z = static_cast<int32_t>(humans[player].z * 10);
  r.kills = tracked_kills();
  return r;
}
