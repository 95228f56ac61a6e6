// The entry sequence and the start-up and shut-down orders. Each step is another subsystem's;
// the order is what matters here: resources come up in the order they depend on each other and go
// down in the reverse direction.
#include <ctime>

#include "characters/player_control.h"
#include "flow/game_states.h"
#include "flow/missions.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/window.h"
#include "render/device.h"
#include "render/screen_layout.h"
#include "shell/main_loop.h"
#include "shell/messages.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "sound/sound.h"
#include "world/block_map.h"

bool fixed_seed_set = false;
unsigned fixed_seed = 0;
void (*before_frame_hook)() = nullptr;
void (*after_frame_hook)() = nullptr;

bool create_main_window() {
  bool ok = window_create(config.fullscreen != 0);
  main_window = window_handle();
  return ok;
}

bool start_up() {
  game_srand(fixed_seed_set ? fixed_seed : (unsigned)std::time(nullptr));
  // The sound library must be there even when sound is switched off.
  if (!bind_sound_library()) {
    show_error("error", "dll load failed");
    return false;
  }
  if (!create_device()) {  // the device has shown its own message
    release_device();
    return false;
  }
  create_font(0, TEXT_FONT_HEIGHT);
  load_fixed_models();
  start_sound(main_window);
  find_addons();
  sort_addons();
  addon_mode = 0;
  other_list_top = 0;
  input_show_cursor(false);
  clear_messages();
  hud_mode = 0;
  show_own_body = 0;
  begin_opening();  // the opening row, its sky, the scene, GAME_OPENING and its camera
  return true;
}

void shut_down() {
  input_show_cursor(true);
  stop_sound();
  release_models();
  release_block_map();
  release_font(0);
  release_device();
}

void run_message_loop() {
  running = 1;
  while (running) {
    WindowEvent event = window_poll_event();
    if (event == WINDOW_DESTROYED) {
      running = 0;
    } else if (event == WINDOW_NO_EVENT && window_in_foreground()) {
      if (before_frame_hook) before_frame_hook();
      run_frame();
      if (after_frame_hook) after_frame_hook();
    }
  }
}

int game_main() {
  if (!read_settings("config.dat")) return 0;
  create_main_window();
  if (!start_up()) {
    window_destroy();
    return 0;
  }
  run_message_loop();
  shut_down();
  window_destroy();
  return 1;
}
