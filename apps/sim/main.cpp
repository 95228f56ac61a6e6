// veltrane-sim: runs the game's own start-up, message loop and frame driver on a game folder for a
// fixed number of frames, with scripted input, a chosen seed, optional screenshots, offscreen by
// default, and prints the state it ended in as one JSON line. With --watch it plays an add-on
// while its maker edits the add-on's source (watch.h).
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "ai/ai_pass.h"
#include "app/main_loop.h"
#include "app/start_up.h"
#include "characters/bullets.h"
#include "characters/human.h"
#include "flow/game_states.h"
#include "flow/missions.h"
#include "flow/objectives.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/gamepad.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/window.h"
#include "replay.h"
#include "script.h"
#include "shell/messages.h"
#include "shell/options.h"
#include "shell/pacing.h"
#include "shell/process.h"
#include "shell/settings.h"
#include "watch.h"

namespace {

struct Shot {
  int frame;
  std::string path;
};

struct Options {
  std::string dir;
  int frames = 100;
  bool frames_given = false;
  bool seed_given = false;
  unsigned seed = 0;
  std::string script;
  std::vector<Shot> shots;
  bool window = false;
  bool unpaced = false;
  int mission = -1;
  int addon = -1;
  bool autoplay = false;
  bool briefing = false;  // stay on the briefing of --mission / --addon instead of starting it
  std::string record;  // write a replay of this run here
  std::string replay;  // play this replay
  std::string watch;   // the add-on's source folder, built again on every change
  // veltrane.ini's display options given on the command line, as NAME and VALUE; they win over
  // the file's.
  std::vector<std::pair<std::string, std::string>> display;
};

Options options;
Script script;
int frames_run = 0;
bool shot_failed = false;
ReplayRecorder recorder;
Replay replay;
ReplayPlayer replay_player;
bool replay_diverged = false;
AddonWatch addon_watch;

const char usage[] =
    "usage: veltrane-sim [--dir DIR] [--frames N] [--seed S] [--script FILE] [--shot N:FILE.png]...\n"
    "                    [--window] [--unpaced] [--mission ROW | --addon N] [--briefing] [--autoplay]\n"
    "                    [--record FILE | --replay FILE] [--addon N --watch SOURCE_FOLDER]\n"
    "                    [--window-scale N|auto] [--scale-filter linear|nearest|integer]\n"
    "                    [--render-scale N|native]\n";

// The command-line flag of each display option of veltrane.ini.
const struct {
  const char* flag;
  const char* option;
} DISPLAY_FLAGS[] = {
    {"--window-scale", "window_scale"},
    {"--scale-filter", "scale_filter"},
    {"--render-scale", "render_scale"},
};

const char* display_option_of(const std::string& flag) {
  for (const auto& f : DISPLAY_FLAGS)
    if (flag == f.flag) return f.option;
  return nullptr;
}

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
    } else if (arg == "--briefing") {
      options.briefing = true;
    } else if (arg == "--dir") {
      if (!needs("a folder")) return false;
      options.dir = argv[++i];
    } else if (arg == "--frames") {
      if (!needs("a count")) return false;
      if (!parse_number(argv[++i], 0, 100000000, &n)) return bad();
      options.frames = (int)n;
      options.frames_given = true;
    } else if (arg == "--seed") {
      if (!needs("a number")) return false;
      if (!parse_number(argv[++i], 0, 4294967295L, &n)) return bad();
      options.seed_given = true;
      options.seed = (unsigned)n;
    } else if (arg == "--script") {
      if (!needs("a file")) return false;
      options.script = argv[++i];
    } else if (arg == "--watch") {
      if (!needs("an add-on's source folder")) return false;
      options.watch = argv[++i];
    } else if (arg == "--record" || arg == "--replay") {
      if (!needs("a file")) return false;
      (arg == "--record" ? options.record : options.replay) = argv[++i];
    } else if (arg == "--mission" || arg == "--addon") {
      if (!needs("a number")) return false;
      if (!parse_number(argv[++i], 0, 1000000, &n)) return bad();
      (arg == "--mission" ? options.mission : options.addon) = (int)n;
    } else if (const char* option = display_option_of(arg)) {
      if (!needs("a value")) return false;
      // Checked now against the game's own table, so a bad value stops the runner at once.
      const OptionSpec* row = find_option(option_table, option);
      if (!row) return false;  // every flag names a row of the table
      GameOptions scratch = game_options;
      if (!parse_option_value(*row, argv[++i], &scratch)) {
        char accepted[OPTION_TEXT_MAX * 2];
        describe_option_values(*row, accepted, sizeof accepted);
        std::fprintf(stderr, "veltrane-sim: bad value for %s: %s (%s)\n", arg.c_str(), value,
                     accepted);
        return false;
      }
      options.display.push_back({option, argv[i]});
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
  // A replay brings its own seed, mission, settings, input and length.
  if (!options.replay.empty() &&
      (!options.record.empty() || !options.script.empty() || options.seed_given ||
       options.mission >= 0 || options.addon >= 0 || options.autoplay || options.frames_given)) {
    std::fprintf(stderr, "veltrane-sim: --replay takes no --record, --script, --seed, --mission, "
                         "--addon, --autoplay or --frames\n");
    return false;
  }
  // Watching plays one add-on, restarted at every change: nothing a recording could play back.
  if (!options.watch.empty() &&
      (options.addon < 0 || !options.record.empty() || !options.replay.empty() || options.briefing)) {
    std::fprintf(stderr, "veltrane-sim: --watch needs --addon N, and takes no --record, --replay "
                         "or --briefing\n");
    return false;
  }
  if (!options.record.empty() && options.autoplay) {
    std::fprintf(stderr, "veltrane-sim: --record keeps the player's own input; not with --autoplay\n");
    return false;
  }
  return true;
}

// A screenshot path relative to where the runner was started, not to the game folder.
std::string start_dir;
std::string from_start_dir(const std::string& path) {
  return path.empty() || path[0] == '/' ? path : start_dir + "/" + path;
}

bool recording() { return !options.record.empty(); }
bool replaying() { return !options.replay.empty(); }
bool watching() { return !options.watch.empty(); }
// In a window with no script, a recording or a watched add-on takes the real keyboard and mouse.
bool real_input() { return (recording() || watching()) && options.window && options.script.empty(); }

// A source file changed: the add-on built again and, when forge installed it, its mission begun
// anew with what the briefing reads (prop, pictures) read again too, as F12 would after a fresh
// briefing. A build with errors leaves the last good one playing.
void watch_frame() {
  if (!watching() || !source_changed(addon_watch)) return;
  std::fprintf(stderr, "veltrane-sim: %s changed: building it again\n", options.watch.c_str());
  if (!rebuild_addon(addon_watch)) {
    std::fprintf(stderr, "veltrane-sim: the build has errors (above): the last good build plays "
                         "on\n");
    // Someone playing in the window may not be looking at the terminal: say it where they look,
    // with the game's own passing notice, which leaves as the mission's messages do.
    show_message(40, 180, 16, 20, "add-on has errors: see the terminal", 255, 60, 60);
    return;
  }
  if (!start_mission_directly(1, options.addon)) {
    std::fprintf(stderr, "veltrane-sim: cannot start add-on %d again\n", options.addon);
    return;
  }
  std::fprintf(stderr, "veltrane-sim: the mission starts again at frame %d\n", frames_run);
}

void before_frame() {
  if (replaying())
    play_input(replay_player, frames_run + 1);
  else
    apply_script_frame(script, frames_run + 1);
}

// The snapshot and the pointer exactly as the frame about to run reads them.
void snapshot_taken(const uint8_t keys[256]) {
  int x, y;
  input_get_cursor(&x, &y);
  record_input(recorder, frames_run + 1, keys, x, y);
}

void after_frame() {
  ++frames_run;
  if (recording()) {
    int x, y;
    input_get_cursor(&x, &y);
    record_after_frame(recorder, frames_run, x, y);
  }
  if (replaying() && !check_after_frame(replay_player, frames_run)) {
    std::fprintf(stderr, "veltrane-sim: the replay diverged at frame %d: the characters or the "
                         "statistics differ from the recording\n", frames_run);
    replay_diverged = true;
    running = 0;
  }
  for (const Shot& shot : options.shots) {
    if (shot.frame != frames_run) continue;
    if (!gfx_write_picture_png(from_start_dir(shot.path).c_str())) {
      std::fprintf(stderr, "veltrane-sim: no picture for frame %d (%s)\n", shot.frame,
                   shot.path.c_str());
      shot_failed = true;
    }
  }
  if (frames_run >= options.frames) running = 0;
  if (running) watch_frame();
}

std::string state_line() {
  char line[1024];
  int n = std::snprintf(line, sizeof line, "{\"frame\": %d, \"game_state\": %d, \"player\": %d, \"mission_result\": %d, "
              "\"mission_frames\": %d, \"shots_fired\": %d, \"shots_hit\": %d, \"kills\": %d, "
              "\"head_shots\": %d",
              frames_run, game_state, player, mission_result, mission_frames, (int)shots_fired,
              (int)shots_hit, (int)kills, (int)head_shots);
  if (player >= 0 && player < MAX_HUMANS)
    n += std::snprintf(line + n, sizeof line - n, ", \"hit_points\": %d", humans[player].hit_points);
  // As the result screen counts them: three pellets on target make one hit or head shot.
  ResultFigures figures = current_result_figures();
  std::snprintf(line + n, sizeof line - n,
                ", \"hits\": %d, \"result_head_shots\": %d, \"frames_last_second\": %d}",
                result_hits(figures), result_head_shots(figures), frames_last_second);
  return line;
}

void print_state(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Before start-up: the replay is read and its seed and length put in place; a recording notes a
// seed (drawn now when none was given, so it is known).
bool prepare_replay() {
  if (replaying()) {
    std::string error;
    if (!load_replay(from_start_dir(options.replay).c_str(), replay, error)) {
      std::fprintf(stderr, "veltrane-sim: %s\n", error.c_str());
      return false;
    }
    if (replay.kind == REPLAY_ROW && (replay.row < 0 || replay.row >= BUILTIN_MISSION_COUNT)) {
      std::fprintf(stderr, "veltrane-sim: %s: mission row %d does not exist (rows 0 .. %d)\n",
                   options.replay.c_str(), replay.row, BUILTIN_MISSION_COUNT - 1);
      return false;
    }
    options.seed_given = true;
    options.seed = replay.seed;
    options.frames = replay.frames;
    if (replay.kind == REPLAY_ROW) options.mission = replay.row;
    start_playback(replay_player, replay);
  }
  if (recording()) {
    if (!options.seed_given) {
      options.seed_given = true;
      options.seed = (unsigned)std::time(nullptr);
    }
    if (!options.frames_given && real_input()) options.frames = REPLAY_MAX_FRAMES;  // until closed
    recorder.replay.seed = options.seed;
  }
  return true;
}

// After start-up: an add-on replay finds its add-on by name, and the mission's files are
// compared with the recording's.
bool resolve_replay_mission() {
  if (replaying() && replay.kind == REPLAY_ADDON) {
    options.addon = find_addon_by_name(replay.addon);
    if (options.addon < 0) {
      std::fprintf(stderr, "veltrane-sim: %s: no add-on listed as \"%s\" in the addon folder\n",
                   options.replay.c_str(), replay.addon.c_str());
      return false;
    }
  }
  return true;
}

void note_mission_files() {
  ReplayMissionKind kind = options.addon >= 0 ? REPLAY_ADDON : options.mission >= 0 ? REPLAY_ROW : REPLAY_START;
  uint64_t files = mission_files_digest(kind, options.mission, options.addon);
  if (recording()) {
    recorder.replay.kind = kind;
    recorder.replay.row = options.mission;
    if (kind == REPLAY_ADDON) recorder.replay.addon = addon_names[options.addon];
    recorder.replay.files_digest = files;
  }
  if (replaying() && files != replay.files_digest)
    std::fprintf(stderr, "veltrane-sim: warning: the mission's files differ from the recording's; "
                         "the replay may not play out the same\n");
}

// After the run: a recording is written; a replay's result line is compared with the recorded
// one. Returns false when either fails.
bool finish_replay(const std::string& line) {
  if (recording()) {
    record_end(recorder, frames_run, line);
    std::string error;
    if (!save_replay(from_start_dir(options.record).c_str(), recorder.replay, error)) {
      std::fprintf(stderr, "veltrane-sim: %s\n", error.c_str());
      return false;
    }
  }
  if (replaying()) {
    if (replay_diverged) return false;
    if (machine_free_result(line) != machine_free_result(replay.result)) {
      std::fprintf(stderr, "veltrane-sim: the replay ended differently from the recording:\n"
                           "  recorded: %s\n  played:   %s\n", replay.result.c_str(), line.c_str());
      return false;
    }
  }
  return true;
}

// Before start-up, in the game folder: the add-on built from its source once, so that the game
// lists it as it is now. A first build with errors still plays the last good one, if any.
bool start_watch() {
  addon_watch.forge = forge_beside_program();
  if (addon_watch.forge.empty()) {
    std::fprintf(stderr, "veltrane-sim: --watch builds with forge, which is not beside this "
                         "program\n");
    return false;
  }
  addon_watch.folder = start_dir;
  addon_watch.game = options.dir;
  addon_watch.source = options.watch;
  if (access(from_start_dir(options.watch).c_str(), R_OK | X_OK) != 0) {
    std::fprintf(stderr, "veltrane-sim: %s is no folder to watch\n", options.watch.c_str());
    return false;
  }
  if (!options.frames_given && real_input()) options.frames = 100000000;  // until closed
  if (!rebuild_addon(addon_watch)) {
    std::string mif = "addon/" + watched_mif_name(from_start_dir(addon_watch.source));
    if (access(mif.c_str(), R_OK) != 0) {
      std::fprintf(stderr, "veltrane-sim: %s has errors and was never built: nothing to play\n",
                   options.watch.c_str());
      return false;
    }
    std::fprintf(stderr, "veltrane-sim: the build has errors (above): the last good build "
                         "plays\n");
  }
  return true;
}

// After start-up: the add-on asked for must be the one the source builds, or edits would never
// show.
bool watched_addon_listed() {
  std::string mif = watched_mif_name(from_start_dir(addon_watch.source));
  int found = -1;
  for (int i = 0; i < addon_count && found < 0; ++i) {
    const char* base = std::strrchr(addon_paths[i], '\\');
    if (base && !strcasecmp(base + 1, mif.c_str())) found = i;
  }
  if (found == options.addon) return true;
  if (found < 0)
    std::fprintf(stderr, "veltrane-sim: the game lists no addon\\%s\n", mif.c_str());
  else
    std::fprintf(stderr, "veltrane-sim: %s builds add-on %d (\"%s\"), not add-on %d\n",
                 options.watch.c_str(), found, addon_names[found], options.addon);
  return false;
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
  if (!prepare_replay()) return 2;
  if (chdir(options.dir.c_str()) != 0) {
    std::fprintf(stderr, "veltrane-sim: cannot enter %s\n", options.dir.c_str());
    return 2;
  }
  if (watching() && !start_watch()) return 2;
  if (!options.window) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // the same run on every machine, unless told otherwise
  dialog_use_stderr_only(true);
  // A person playing for a recording has the window's focus; otherwise nobody is there to give it.
  if (!real_input()) window_force_foreground(true);
  input_use_script(!real_input());
  if (recording()) input_snapshot_hook = snapshot_taken;
  if (options.unpaced) clock_use_fake(true, 100000, 1);
  fixed_seed_set = options.seed_given;
  fixed_seed = options.seed;
  ai_drives_player = options.autoplay;

  // The machine's own pads only for a person playing; a script's virtual pad for a script that
  // plays one; none for a replay, which holds what its pad did as keys and pointer.
  gamepad_devices(real_input() ? PAD_DEVICES_REAL
                  : script_uses_pad(script) ? PAD_DEVICES_VIRTUAL : PAD_DEVICES_NONE);

  if (!read_settings("config.dat")) return 1;
  read_options("veltrane.ini");
  for (const auto& d : options.display)
    parse_option_value(*find_option(option_table, d.first.c_str()), d.second.c_str(), &game_options);
  if (replaying()) config = replay.settings;  // the settings the game was recorded with
  if (recording()) recorder.replay.settings = config;
  create_main_window();
  if (!start_up()) {
    window_destroy();
    return 1;
  }
  if (script_pad_plugged_at_start(script) && !gamepad_virtual_plug(0)) {
    std::fprintf(stderr, "veltrane-sim: the script plays a pad, but none can be plugged in%s\n",
                 gamepad_started() ? "" : " (pad = off in veltrane.ini, or no game controller support)");
    shut_down();
    window_destroy();
    return 2;
  }
  if (!resolve_replay_mission() || (watching() && !watched_addon_listed())) {
    shut_down();
    window_destroy();
    return 2;
  }
  if (options.briefing && options.mission < 0 && options.addon < 0) {
    std::fprintf(stderr, "veltrane-sim: --briefing needs --mission or --addon\n");
    shut_down();
    window_destroy();
    return 2;
  }
  if (options.briefing) {
    // The briefing screen, left up: nobody clicks to begin.
    bool addon = options.addon >= 0;
    addon_mode = addon ? 1 : 0;
    selected_mission = addon ? options.addon : options.mission;
    if (selected_mission >= mission_list_size(addon_mode) || !open_briefing()) {
      std::fprintf(stderr, "veltrane-sim: cannot open that briefing\n");
      shut_down();
      window_destroy();
      return 1;
    }
  } else if (options.mission >= 0 || options.addon >= 0) {
    bool addon = options.addon >= 0;
    if (!start_mission_directly(addon ? 1 : 0, addon ? options.addon : options.mission)) {
      std::fprintf(stderr, "veltrane-sim: cannot start %s %d\n", addon ? "add-on" : "mission",
                   addon ? options.addon : options.mission);
      shut_down();
      window_destroy();
      return 1;
    }
  }
  if (recording() || replaying()) note_mission_files();
  before_frame_hook = before_frame;
  after_frame_hook = after_frame;
  if (options.frames > 0) run_message_loop();
  shut_down();
  window_destroy();
  std::string line = state_line();
  print_state(line);
  bool replay_ok = finish_replay(line);
  return shot_failed || !replay_ok ? 1 : 0;
}
