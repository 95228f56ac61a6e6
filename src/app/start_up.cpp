// The entry sequence and the start-up and shut-down orders. Each step is another subsystem's;
// the order is what matters here: resources come up in the order they depend on each other and go
// down in the reverse direction.
#include "app/start_up.h"

#include <ctime>

#include "app/main_loop.h"
#include "characters/player_control.h"
#include "flow/game_states.h"
#include "flow/missions.h"
#include "platform/font.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/window.h"
#include "render/screen_layout.h"
#include "resources/block_buffers.h"
#include "resources/device_slots.h"
#include "shell/messages.h"
#include "shell/options.h"
#include "shell/pad_layout.h"
#include "shell/process.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "sound/sound.h"

void* main_window = nullptr;
bool fixed_seed_set = false;
unsigned fixed_seed = 0;

// The window's size and how the picture is drawn and shown, as veltrane.ini asks; the defaults
// are the game's own 640 x 480 window and picture.
static void apply_display_options() {
  const GfxScaleFilter filters[] = {GFX_FILTER_LINEAR, GFX_FILTER_NEAREST, GFX_FILTER_INTEGER};
  int filter = game_options.scale_filter;
  gfx_set_scaling(filters[filter >= 0 && filter < 3 ? filter : 0],
                  game_options.render_scale < 1 ? GFX_RENDER_NATIVE : game_options.render_scale);
}

bool create_main_window() {
  apply_display_options();
  int scale = game_options.window_scale < 1 ? WINDOW_SCALE_AUTO : game_options.window_scale;
  bool ok = window_create(config.fullscreen != 0, scale);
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
  start_pads();
  clear_messages();
  hud_mode = 0;
  show_own_body = 0;
  begin_opening();  // the opening row, its sky, the scene, GAME_OPENING and its camera
  return true;
}

void shut_down() {
  input_show_cursor(true);
  stop_pads();
  stop_sound();
  release_models();
  release_block_buffers();
  release_font(0);
  release_device();
}

int game_main() {
  if (!read_settings("config.dat")) return 0;
  read_options("veltrane.ini");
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
