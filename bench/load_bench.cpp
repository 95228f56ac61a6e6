// Cost of loading a mission and of starting the game, on the real OpenGL device offscreen:
//   - BM_MissionLoad/ROW: load_mission for a built-in row (block file, its textures, point and
//     message files, the sky, the skins), the briefing already open; ROW is the heaviest mission
//     and the map with the most blocks;
//   - BM_MissionStart/ROW: the same with the briefing's text and pictures (what the runner's
//     --mission does);
//   - BM_StartUpToFirstFrame: settings, window, device, font, fixed models, sound, add-on search,
//     the opening scene and its first drawn and finished frame; shut-down is not timed.
// The whole process (start-up, one frame, shut-down, exit) is timed with the runner instead:
// see docs/performance.md.
#include <benchmark/benchmark.h>

#include "app/frame_driver.h"
#include "app/start_up.h"
#include "flow/mission_load.h"
#include "flow/missions.h"
#include "game_setup.h"
#include "shell/process.h"
#include "world/block_map.h"

namespace {

uint8_t picture[PICTURE_WIDTH * PICTURE_HEIGHT * 3];

// The built-in row whose map has the most blocks (found at the first call).
int largest_map_row() {
  static int row = -1;
  if (row >= 0) return row;
  int most = -1;
  for (int r = 0; r < BUILTIN_MISSION_COUNT; ++r) {
    if (!start_row(r)) continue;
    if (block_count > most) {
      most = block_count;
      row = r;
    }
  }
  return row < 0 ? 0 : row;
}

int bench_row(int arg) { return arg >= 0 ? arg : largest_map_row(); }

void BM_MissionLoad(benchmark::State& state) {
  if (!open_game(true)) {
    state.SkipWithError("cannot start the game");
    return;
  }
  int row = bench_row((int)state.range(0));
  if (!start_row(row)) {
    state.SkipWithError("cannot start the mission");
    return;
  }
  for (auto _ : state) {
    game_srand(1);
    benchmark::DoNotOptimize(load_mission(0));
  }
  state.counters["row"] = row;
  state.counters["blocks"] = block_count;
}
BENCHMARK(BM_MissionLoad)->Arg(HEAVIEST_MISSION_ROW)->Arg(-1)->Unit(benchmark::kMillisecond);

void BM_MissionStart(benchmark::State& state) {
  if (!open_game(true)) {
    state.SkipWithError("cannot start the game");
    return;
  }
  int row = bench_row((int)state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(start_row(row));
  state.counters["row"] = row;
}
BENCHMARK(BM_MissionStart)->Arg(HEAVIEST_MISSION_ROW)->Arg(-1)->Unit(benchmark::kMillisecond);

void BM_StartUpToFirstFrame(benchmark::State& state) {
  if (!open_game(true)) {  // settles the environment, the game folder and the libraries' first use
    state.SkipWithError("cannot start the game");
    return;
  }
  shut_down();
  window_destroy();
  game_opened = false;
  for (auto _ : state) {
    if (!read_settings("config.dat")) {
      state.SkipWithError("no settings");
      return;
    }
    create_main_window();
    if (!start_up()) {
      state.SkipWithError("start-up failed");
      return;
    }
    running = 1;
    run_frame();
    gfx_read_picture(picture, sizeof picture);
    state.PauseTiming();
    shut_down();
    window_destroy();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
