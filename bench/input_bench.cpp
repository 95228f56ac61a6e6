// Cost of one key snapshot, which every frame takes first: scripted keys alone, then with the pad
// code reading no pad, one pad and four pads (sticks pushed, a trigger held).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/gamepad.h"
#include "platform/input.h"
#include "shell/options.h"
#include "shell/pad_layout.h"
#include "shell/settings.h"

namespace {

void snapshot(benchmark::State& state, int pads) {
  input_use_script(true);
  if (pads >= 0) {
    default_settings(config);
    set_option_defaults(option_table, &game_options);
    gamepad_devices(PAD_DEVICES_VIRTUAL);
    start_pads();
    for (int p = 0; p < pads; ++p) {
      gamepad_virtual_plug(p);
      gamepad_virtual_axis(p, PAD_LEFT_Y, -80);
      gamepad_virtual_axis(p, PAD_RIGHT_X, 40);
      gamepad_virtual_control(p, PAD_RIGHT_TRIGGER, true);
    }
  }
  uint8_t keys[256];
  for (auto _ : state) {
    input_read_keys(keys);
    benchmark::DoNotOptimize(keys);
  }
  gamepad_stop();
  input_use_script(false);
}

void BM_SnapshotWithoutPads(benchmark::State& state) { snapshot(state, -1); }
void BM_SnapshotPadCodeNoPad(benchmark::State& state) { snapshot(state, 0); }
void BM_SnapshotOnePad(benchmark::State& state) { snapshot(state, 1); }
void BM_SnapshotFourPads(benchmark::State& state) { snapshot(state, 4); }

BENCHMARK(BM_SnapshotWithoutPads);
BENCHMARK(BM_SnapshotPadCodeNoPad);
BENCHMARK(BM_SnapshotOnePad);
BENCHMARK(BM_SnapshotFourPads);

}  // namespace

BENCHMARK_MAIN();
