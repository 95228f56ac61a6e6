// Cost of one mission frame without drawing (keys, the update of the mission, messages, upkeep),
// on the logic-only device:
//   - BM_HeaviestMissionFrame: the built-in mission with the dearest frames, player on autoplay,
//     restarted the same way (same seed) every 900 frames or when it ends;
//   - BM_MissionFrameEachRow: the first 300 frames of every built-in row, to show which is dearest;
//   - BM_Battle96: mission 44's map with all 96 characters armed and fighting (two teams on
//     the map's own character places, kept alive) and the bullet table kept near full.
// Run with --benchmark_repetitions=N for medians; the counters give the table fill.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "characters/bullets.h"
#include "characters/human.h"
#include "characters/tables.h"
#include "game_setup.h"
#include "objects/weapon_items.h"

namespace {

constexpr int RESTART_FRAMES = 900;

int live_bullets() {
  int n = 0;
  for (const Bullet& b : bullets) n += b.life > 0;
  return n;
}

int live_weapon_items() {
  int n = 0;
  for (const WeaponItem& w : weapon_items) n += w.weapon != 0;
  return n;
}

void BM_HeaviestMissionFrame(benchmark::State& state) {
  if (!open_game(false) || !start_row(HEAVIEST_MISSION_ROW)) {
    state.SkipWithError("cannot start the mission");
    return;
  }
  int frames = 0;
  for (auto _ : state) {
    if (frames == RESTART_FRAMES || game_state != GAME_MISSION) {
      state.PauseTiming();
      start_row(HEAVIEST_MISSION_ROW);
      frames = 0;
      state.ResumeTiming();
    }
    mission_frame_without_drawing();
    ++frames;
  }
}
BENCHMARK(BM_HeaviestMissionFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeaviestMissionFrame)->Iterations(900)->Unit(benchmark::kMicrosecond);

void BM_MissionFrameEachRow(benchmark::State& state) {
  int row = (int)state.range(0);
  if (!open_game(false)) {
    state.SkipWithError("cannot start the game");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    bool ok = start_row(row);
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("cannot start the mission");
      return;
    }
    for (int f = 0; f < 300 && game_state == GAME_MISSION; ++f) mission_frame_without_drawing();
  }
  // Seconds per frame (300 frames an iteration).
  state.counters["frame_s"] = benchmark::Counter(
      300, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MissionFrameEachRow)->DenseRange(0, 57)->Iterations(3)->Unit(benchmark::kMillisecond);

// 96 characters on mission 44's map: the map's own character places, taken in turn,
// two teams mixed, skilled types with their own (automatic) weapons.
void fill_battle() {
  start_row(LONG_FIGHT_ROW);
  float xs[MAX_HUMANS], zs[MAX_HUMANS], ys[MAX_HUMANS];
  int places = 0;
  for (const Human& h : humans)
    if (h.state != STATE_FREE && places < MAX_HUMANS) {
      xs[places] = h.x;
      ys[places] = h.y;
      zs[places] = h.z;
      ++places;
    }
  static const int8_t types[] = {0, 2, 9, 26, 39};
  reset_humans();
  update_ai(0);
  for (int i = 0; i < MAX_HUMANS; ++i) {
    int p = i % places;
    float step = 0.3f * (i / places);
    spawn_human(xs[p] + step, ys[p], zs[p] + step, i * 0.7f, types[i % 5], (int8_t)(i % 2), -1,
                -1, -1);
  }
  player = 0;
}

void BM_Battle96(benchmark::State& state) {
  if (!open_game(false) || !start_row(LONG_FIGHT_ROW)) {
    state.SkipWithError("cannot start the mission");
    return;
  }
  fill_battle();
  int frames = 0;
  double bullet_sum = 0, item_sum = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (frames == RESTART_FRAMES || game_state != GAME_MISSION) {
      fill_battle();
      frames = 0;
    }
    // Nobody dies, so all 96 keep fighting; the bullet table is topped up between the teams.
    for (Human& h : humans) h.hit_points = 30000;
    // Each is a round of the shooter's own weapon, fired along its aim from the eyes.
    for (int b = live_bullets(); b < MAX_BULLETS - 8; ++b) {
      const Human& from = humans[game_rand() % MAX_HUMANS];
      const WeaponSpec& w = weapon_spec(from.weapon[from.slot & 1]);
      if (w.bullet_speed <= 0) continue;
      spawn_bullet(from.x, from.y + 1.9f, from.z, from.yaw, from.pitch, w.bullet_speed, 40,
                   w.damage, w.pierce, from.team);
    }
    bullet_sum += live_bullets();
    item_sum += live_weapon_items();
    state.ResumeTiming();
    mission_frame_without_drawing();
    ++frames;
  }
  state.counters["bullets"] = bullet_sum / (double)state.iterations();
  state.counters["weapon_items"] = item_sum / (double)state.iterations();
}
BENCHMARK(BM_Battle96)->Unit(benchmark::kMicrosecond);
// The same 300 frames every run: for instruction counts under callgrind, which the machine's
// load does not move.
BENCHMARK(BM_Battle96)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
