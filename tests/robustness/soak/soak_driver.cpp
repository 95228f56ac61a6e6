// veltrane-soak: one process that starts up as the game does, then plays mission after mission
// with the player on autoplay, going back to the mission select between them, and shuts down.
// Built with the sanitizers (scripts/soak.sh) it shows what one long session does to memory:
// the resident size after the first and the last mission load, and, at exit, every leak.
//
//   veltrane-soak [--dir GAME_DIR] [--frames N] [--loads N] [--seed S]
//
// The missions are the built-in list in order, then every add-on found, then round again until
// the number of loads is reached. Drawing goes through the null backend and pacing through the
// fake clock, so frames run as fast as the logic allows. Prints one line per mission and a last
// JSON line; exits 1 when a mission could not be loaded, the game asked to end, or the resident
// size after the last load is more than 10 % above that after the first.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ai/ai_pass.h"
#include "app/frame_driver.h"
#include "app/start_up.h"
#include "flow/game_states.h"
#include "flow/missions.h"
#include "flow/objectives.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/gamepad.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "shell/process.h"
#include "shell/settings.h"

namespace {

struct Entry {
  int addon;
  int index;
};

long resident_kb() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long pages = 0, resident = 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

const char* result_name(int r) {
  return r == RESULT_SUCCESS ? "success" : r == RESULT_FAILURE ? "failure" : "running";
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = ".";
  int frames = 3000, loads = 100;
  unsigned seed = 1;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    bool has_value = i + 1 < argc;
    if (a == "--dir" && has_value) dir = argv[++i];
    else if (a == "--frames" && has_value) frames = std::atoi(argv[++i]);
    else if (a == "--loads" && has_value) loads = std::atoi(argv[++i]);
    else if (a == "--seed" && has_value) seed = static_cast<unsigned>(std::atoi(argv[++i]));
    else {
      std::fprintf(stderr, "usage: veltrane-soak [--dir DIR] [--frames N] [--loads N] [--seed S]\n");
      return 2;
    }
  }
  if (chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "veltrane-soak: cannot enter %s\n", dir.c_str());
    return 2;
  }
  dialog_use_stderr_only(true);
  gfx_use_null_backend(true);
  clock_use_fake(true);
  input_use_script(true);
  gamepad_devices(PAD_DEVICES_NONE);  // a pad plugged into the machine plays no part
  fixed_seed_set = true;
  fixed_seed = seed;
  if (!read_settings("config.dat") || !start_up()) return 1;
  running = 1;

  std::vector<Entry> list;
  for (int i = 0; i < BUILTIN_MISSION_COUNT; i++) list.push_back({0, i});
  for (int i = 0; i < addon_count; i++) list.push_back({1, i});

  long first_kb = 0, last_kb = 0;
  bool ok = true;
  for (int load = 0; load < loads && ok; load++) {
    const Entry& e = list[load % list.size()];
    enter_mission_select();
    for (int f = 0; f < 10 && running; f++) run_frame();
    if (!running || !start_mission_directly(e.addon, e.index)) {
      std::fprintf(stderr, "veltrane-soak: load %d (%s %d) failed\n", load,
                   e.addon ? "add-on" : "mission", e.index);
      ok = false;
      break;
    }
    ai_drives_player = true;
    for (int f = 0; f < frames && running; f++) run_frame();
    ai_drives_player = false;
    if (!running) {
      std::fprintf(stderr, "veltrane-soak: the game ended during load %d\n", load);
      ok = false;
    }
    last_kb = resident_kb();
    if (load == 0) first_kb = last_kb;
    std::printf("load %3d %s %2d %-32s %s after %d frames, resident %ld kB\n", load,
                e.addon ? "add-on " : "mission", e.index, mission_list_name(e.addon, e.index),
                result_name(mission_result), mission_frames, last_kb);
    std::fflush(stdout);
  }
  shut_down();
  bool memory_ok = first_kb > 0 && last_kb * 10 <= first_kb * 11;
  std::printf("{\"loads\":%d,\"frames_per_mission\":%d,\"first_resident_kb\":%ld,"
              "\"last_resident_kb\":%ld,\"growth_percent\":%.1f,\"ok\":%s}\n",
              loads, frames, first_kb, last_kb,
              first_kb > 0 ? (last_kb - first_kb) * 100.0 / first_kb : 0.0,
              ok && memory_ok ? "true" : "false");
  return ok && memory_ok ? 0 : 1;
}
