// veltrane-setup: every setting in one window, for players who would rather click than type:
// the key bindings (click an action, press the key), the mouse, the picture, the sound, the
// crosshair with a preview, and the options of veltrane.ini. The game itself only reads its
// settings; this program writes them, and only when the player saves.
//
//   veltrane-setup [FILE]     FILE is config.dat in the current folder unless given, or outside a
//                             game folder the player's own (the menu's Settings starts it so, in
//                             the home folder); veltrane.ini is the one beside it
//
// Exits 0 when the player saved or cancelled, 1 when the window cannot be shown or a file cannot
// be read (said in a message box and on standard error), 2 on a wrong command line.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "interaction.h"
#include "pages.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/window.h"
#include "resources/device_slots.h"
#include "shell/keys.h"

namespace {

constexpr uint32_t FRAME_MS = 16;

std::string absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

std::string program_path() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  path[n] = 0;
  return path;
}

int fail(const std::string& text) {
  platform_error_box("veltrane-setup", text.c_str());
  return 1;
}

void draw(const SetupSession& s, const SetupUi& ui) {
  static ControlList list;
  build_controls(s, ui, list);
  int x = 0, y = 0;
  input_get_cursor(&x, &y);
  gfx_begin_frame();
  gfx_clear(true, 0xff000000u, true, 1.0f);
  gfx_set_fog_enabled(false);
  draw_setup(s, ui, list, x, y);
  gfx_present();
}

SetupEnd run_window(SetupSession& s, SetupUi& ui) {
  while (ui.end == SETUP_RUNNING) {
    WindowEvent e;
    while ((e = window_poll_event()) != WINDOW_NO_EVENT)
      if (e == WINDOW_DESTROYED) return SETUP_CANCELLED;  // closing the window is Cancel
    read_keyboard();
    setup_frame(s, ui);
    if (ui.end != SETUP_RUNNING) break;
    draw(s, ui);
    clock_sleep(FRAME_MS);
  }
  return ui.end;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::fprintf(stderr, "usage: veltrane-setup [FILE]\n"
                         "FILE is config.dat in the current folder unless given, or outside a\n"
                         "game folder the player's own in $XDG_CONFIG_HOME/veltrane.\n");
    return 2;
  }
  SettingsPaths given = settings_paths(argc == 2 ? argv[1] : nullptr);
  std::string program = program_path();
  std::string folder = find_game_folder(given, program.c_str());
  if (folder.empty())
    return fail("Cannot find the game's data folder (data/char.dds): not in the current folder, "
                "beside " + given.config + ", nor in the game folder or the installation beside "
                "this program.");
  std::string error;
  if (!make_player_settings(given, &error)) return fail(error);
  SettingsPaths paths = {absolute(given.config), absolute(given.options), given.player};
  SetupSession session;
  if (!open_session(session, paths, option_table, &error)) return fail(error);
  if (chdir(folder.c_str()) != 0) return fail("Cannot enter " + folder);

  if (!window_create(false)) return fail("Cannot open a window (is there a display?)");
  window_set_title("Veltrane setup");
  if (!create_device()) {  // the device has shown its own message
    window_destroy();
    return 1;
  }
  create_font(0, 18);
  load_preview_pictures();
  input_show_cursor(true);
  SetupUi ui;
  start_ui(session, ui);
  SetupEnd end = run_window(session, ui);
  release_font(0);
  release_device();
  window_destroy();
  std::printf("%s\n", end == SETUP_SAVED ? "saved" : "cancelled: nothing was written");
  return 0;
}
