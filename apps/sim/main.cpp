// veltrane-sim: runs the game's own start-up, message loop and frame driver on a game folder for a
// fixed number of frames, with scripted input, a chosen seed, optional screenshots, offscreen by
// default, and prints the state it ended in as one JSON line.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ai/ai_pass.h"
#include "characters/bullets.h"
#include "characters/human.h"
#include "flow/game_states.h"
#include "flow/objectives.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/window.h"
#include "script.h"
#include "shell/main_loop.h"
#include "shell/settings.h"

namespace {

struct Shot {
  int frame;
  std::string path;
};

struct Options {
  std::string dir;
  int frames = 100;
  bool seed_given = false;
  unsigned seed = 0;
  std::string script;
  std::vector<Shot> shots;
  bool window = false;
  bool unpaced = false;
  int mission = -1;
  int addon = -1;
  bool autoplay = false;
};

Options options;
Script script;
int frames_run = 0;
bool shot_failed = false;

const char usage[] =
    "usage: veltrane-sim [--dir DIR] [--frames N] [--seed S] [--script FILE] [--shot N:FILE.png]...\n"
    "                    [--window] [--unpaced] [--mission ROW | --addon N] [--autoplay]\n";

// The playable folder beside the binary: bin/../game.
std::string default_game_dir() {
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "build/game";
  exe[n] = 0;
  std::string path(exe);
  path = path.substr(0, path.rfind('/'));
  return path + "/../game";
}

bool parse_number(const char* s, long lo, long hi, long* out) {
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (!*s || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool parse_options(int argc, char** argv) {
  options.dir = default_game_dir();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    long n = 0;
    auto needs = [&](const char* what) {
      if (value) return true;
      std::fprintf(stderr, "veltrane-sim: %s needs %s\n", arg.c_str(), what);
      return false;
    };
    auto bad = [&]() {
      std::fprintf(stderr, "veltrane-sim: bad value for %s: %s\n", arg.c_str(), value);
      return false;
    };
    if (arg == "--window") {
      options.window = true;
    } else if (arg == "--unpaced") {
      options.unpaced = true;
    } else if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--dir") {
      if (!needs("a folder")) return false;
      options.dir = argv[++i];
    } else if (arg == "--frames") {
      if (!needs("a count")) return false;
      if (!parse_number(argv[++i], 0, 100000000, &n)) return bad();
      options.frames = (int)n;
    } else if (arg == "--seed") {
      if (!needs("a number")) return false;
      if (!parse_number(argv[++i], 0, 4294967295L, &n)) return bad();
      options.seed_given = true;
      options.seed = (unsigned)n;
    } else if (arg == "--script") {
      if (!needs("a file")) return false;
      options.script = argv[++i];
    } else if (arg == "--mission" || arg == "--addon") {
      if (!needs("a number")) return false;
      if (!parse_number(argv[++i], 0, 1000000, &n)) return bad();
      (arg == "--mission" ? options.mission : options.addon) = (int)n;
    } else if (arg == "--shot") {
      if (!needs("N:FILE.png")) return false;
      std::string v = argv[++i];
      size_t colon = v.find(':');
      if (colon == std::string::npos || colon + 1 == v.size() ||
          !parse_number(v.substr(0, colon).c_str(), 1, 100000000, &n))
        return bad();
      options.shots.push_back({(int)n, v.substr(colon + 1)});
    } else {
      std::fprintf(stderr, "veltrane-sim: unknown option %s\n%s", arg.c_str(), usage);
      return false;
    }
  }
  if (options.mission >= 0 && options.addon >= 0) {
    std::fprintf(stderr, "veltrane-sim: --mission and --addon exclude each other\n");
    return false;
  }
  return true;
}

// A screenshot path relative to where the runner was started, not to the game folder.
std::string start_dir;
std::string from_start_dir(const std::string& path) {
  return path.empty() || path[0] == '/' ? path : start_dir + "/" + path;
}

void before_frame() { apply_script_frame(script, frames_run + 1); }

void after_frame() {
  ++frames_run;
  for (const Shot& shot : options.shots) {
    if (shot.frame != frames_run) continue;
    if (!gfx_write_picture_png(from_start_dir(shot.path).c_str())) {
      std::fprintf(stderr, "veltrane-sim: no picture for frame %d (%s)\n", shot.frame,
                   shot.path.c_str());
      shot_failed = true;
    }
  }
  if (frames_run >= options.frames) running = 0;
}

void print_state() {
  std::printf("{\"frame\": %d, \"game_state\": %d, \"player\": %d, \"mission_result\": %d, "
              "\"mission_frames\": %d, \"shots_fired\": %d, \"shots_hit\": %d, \"kills\": %d, "
              "\"head_shots\": %d",
              frames_run, game_state, player, mission_result, mission_frames, (int)shots_fired,
              (int)shots_hit, (int)kills, (int)head_shots);
  if (player >= 0 && player < MAX_HUMANS) std::printf(", \"hit_points\": %d", humans[player].hit_points);
  // As the result screen counts them: three pellets on target make one hit or head shot.
  ResultFigures figures = current_result_figures();
  std::printf(", \"hits\": %d, \"result_head_shots\": %d, \"frames_last_second\": %d}\n",
              result_hits(figures), result_head_shots(figures), frames_last_second);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (!parse_options(argc, argv)) return 2;
  char error[512];
  if (!options.script.empty() && !load_script(options.script.c_str(), script, error, sizeof error)) {
    std::fprintf(stderr, "veltrane-sim: %s\n", error);
    return 2;
  }
  char cwd[4096];
  start_dir = getcwd(cwd, sizeof cwd) ? cwd : ".";
  if (chdir(options.dir.c_str()) != 0) {
    std::fprintf(stderr, "veltrane-sim: cannot enter %s\n", options.dir.c_str());
    return 2;
  }
  if (!options.window) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // the same run on every machine, unless told otherwise
  dialog_use_stderr_only(true);
  window_force_foreground(true);  // nobody is there to give the window focus
  input_use_script(true);
  if (options.unpaced) clock_use_fake(true, 100000, 1);
  fixed_seed_set = options.seed_given;
  fixed_seed = options.seed;
  ai_drives_player = options.autoplay;

  if (!read_settings("config.dat")) return 1;
  create_main_window();
  if (!start_up()) {
    window_destroy();
    return 1;
  }
  if (options.mission >= 0 || options.addon >= 0) {
    bool addon = options.addon >= 0;
    if (!start_mission_directly(addon ? 1 : 0, addon ? options.addon : options.mission)) {
      std::fprintf(stderr, "veltrane-sim: cannot start %s %d\n", addon ? "add-on" : "mission",
                   addon ? options.addon : options.mission);
      shut_down();
      window_destroy();
      return 1;
    }
  }
  before_frame_hook = before_frame;
  after_frame_hook = after_frame;
  if (options.frames > 0) run_message_loop();
  shut_down();
  window_destroy();
  print_state();
  return shot_failed ? 1 : 0;
}
