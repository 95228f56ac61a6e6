// Brings the whole game up inside a benchmark the way the runner does: in the playable folder,
// offscreen, silent, with scripted (empty) input and a fixed seed. Included by the benchmarks that
// need the real start-up; each binary calls open_game() once.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ai/ai_pass.h"
#include "app/start_up.h"
#include "flow/game_states.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/gamepad.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/window.h"
#include "shell/keys.h"
#include "shell/messages.h"
#include "shell/process.h"
#include "shell/random.h"
#include "shell/settings.h"

// The mission whose frames cost the most without drawing on autoplay; the frame benchmark's
// per-row scan shows how it compares (rows 21, 42, 29 and 46 lie within a few per cent).
constexpr int HEAVIEST_MISSION_ROW = 21;
// A mission whose fight lasts 1,000 frames and more with the player held alive (row 21 is won in
// about 450): the allocation count, the 96-character battle (on its map) and the heads-up display.
constexpr int LONG_FIGHT_ROW = 44;

// VELTRANE_GAME_DIR when set, else the playable folder beside the binary: bin/../game.
inline std::string bench_game_dir() {
  if (const char* dir = std::getenv("VELTRANE_GAME_DIR")) return dir;
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "game";
  exe[n] = 0;
  std::string path(exe);
  return path.substr(0, path.rfind('/')) + "/../game";
}

// Environment and hooks that make a run repeatable: no window shown, no sound device, no error box.
inline bool enter_game_dir() {
  static bool entered = false;
  if (entered) return true;
  std::string dir = bench_game_dir();
  if (chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "bench: cannot enter %s (set VELTRANE_GAME_DIR)\n", dir.c_str());
    return false;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  dialog_use_stderr_only(true);
  window_force_foreground(true);
  input_use_script(true);
  gamepad_devices(PAD_DEVICES_NONE);  // a pad plugged into the machine plays no part
  clock_use_fake(true, 100000, 1);
  fixed_seed_set = true;
  fixed_seed = 1;
  entered = true;
  return true;
}

// Start-up with the real OpenGL device (llvmpipe offscreen) or the null one (logic only).
inline bool game_opened = false;
inline bool game_draws = false;

inline bool open_game(bool draw) {
  if (game_opened && game_draws == draw) return true;
  if (game_opened) {  // the other device: shut down first
    shut_down();
    window_destroy();
    game_opened = false;
  }
  if (!enter_game_dir()) return false;
  gfx_use_null_backend(!draw);
  if (!read_settings("config.dat")) return false;
  create_main_window();
  if (!start_up()) return false;
  running = 1;
  game_opened = true;
  game_draws = draw;
  return true;
}

// Starts a built-in mission row with the player on autoplay, the same way on every call.
inline bool start_row(int row, unsigned seed = 1) {
  ai_drives_player = true;
  game_srand(seed);
  return start_mission_directly(0, row);
}

// One frame of the mission as run_frame does it, without drawing or pacing.
inline void mission_frame_without_drawing() {
  read_keyboard();
  update_game_state();
  tick_messages();
  frame_upkeep();
}
