#include "app/frame_driver.h"

#include "flow/game_states.h"
#include "platform/gamepad.h"
#include "render/frame.h"
#include "shell/keys.h"
#include "shell/messages.h"
#include "shell/pacing.h"
#include "shell/settings.h"

void draw_if_due() {
  if (config.frame_skip && frame_count % 3 == 0) return;
  render_frame();
}

void run_frame() {
  // A pad looks around in a mission and points in the menus.
  gamepad_use_screen(game_state == GAME_MISSION ? PAD_MISSION : PAD_MENUS);
  read_keyboard();
  update_game_state();
  tick_messages();
  frame_upkeep();
  draw_if_due();
  pace_frame();
  count_frames();
}

