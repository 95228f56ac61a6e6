// The still moment of a mission the heads-up display tests draw over: one player standing with
// full hit points and nothing else in the world, no message, caption or fade, the default
// brightness, an ordinary frame rate and the camera at the origin. Each test then arms the player
// and picks the view and crosshair it is about.
#pragma once
#include "characters/human.h"
#include "characters/player_control.h"
#include "flow/game_states.h"
#include "flow/missions.h"
#include "flow/objectives.h"
#include "shell/messages.h"
#include "shell/pacing.h"
#include "shell/settings.h"
#include "state/camera.h"
#include "world/block_map.h"

namespace screens_test {

inline Human& quiet_mission_view() {
  reset_humans();
  Human& p = humans[0];
  p = Human{};
  p.state = STATE_READY;
  p.hit_points = 100;
  p.hit_from = HIT_FROM_NONE;
  player = 0;
  hud_mode = 0;
  zoomed = 0;
  frames_last_second = 30;
  mission_fade = 255;
  mission_result = RESULT_RUNNING;
  dark_mission = 0;
  config.brightness = 0;
  caption_line = -1;
  clear_messages();
  block_count = 0;
  camera_x = camera_y = camera_z = 0;
  camera_yaw = camera_pitch = camera_roll = 0;
  return p;
}

}  // namespace screens_test
