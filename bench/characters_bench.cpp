// Cost of one frame of the character and bullet updates at full tables: 96 characters running
// and shooting on a map of 150 blocks, and 120 fast bullets crossing a crowd.
#include <benchmark/benchmark.h>

#include <cstring>

#include "characters/bullets.h"
#include "characters/human.h"
#include "objects/particles.h"
#include "objects/weapon_items.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "state/noise.h"
#include "support/box_blocks.h"
#include "world/block_map.h"
#include "world/collision.h"

namespace {

void build_map() { box_blocks::set_pillar_field(); }

// Twelve columns 5 apart and rows 7 apart: character 95 stands at x 25, z 19.
void populate() {
  reset_humans();
  for (int i = 0; i < MAX_HUMANS; i++) {
    int h = spawn_human(-30 + (i % 12) * 5.0f, 0.05f, -30 + (i / 12) * 7.0f, i * 0.3f,
                        (int8_t)(i % 9), (int8_t)(i % 2), -1, -1, 0);
    humans[h].hit_points = 30000;
  }
}

void BM_UpdateHumansFullTable(benchmark::State& state) {
  build_map();
  game_srand(7);
  config.blood_effects = 1;
  populate();
  int frame = 0;
  for (auto _ : state) {
    for (Human& h : humans) {
      // Five frames turning left, then five turning right, so the characters weave instead of
      // circling.
      h.control = CTRL_FORWARD | ((frame % 10 < 5) ? CTRL_TURN_LEFT : CTRL_TURN_RIGHT) | CTRL_FIRE;
      if (h.magazine[h.slot & 1] == 0) h.control |= CTRL_RELOAD;
      h.hit_points = 30000;
    }
    update_humans();
    clear_noises();
    clear_particles();
    clear_weapon_items();
    // update_bullets does not run in this loop, so the shots are dropped each frame to keep them
    // from piling up.
    reset_bullets();
    frame++;
  }
}
BENCHMARK(BM_UpdateHumansFullTable);

void BM_UpdateBulletsFullTable(benchmark::State& state) {
  build_map();
  game_srand(7);
  config.blood_effects = 1;
  populate();
  for (auto _ : state) {
    // The refill is not timed: each iteration measures one step of a freshly filled table.
    state.PauseTiming();
    reset_bullets();
    // Bullets start at z -35, 5 short of the first row of characters, in the same twelve columns.
    // As 12 is a multiple of 3, the bullets of a column share one height (1, 1.5 or 2), and the
    // angle of 0 to 0.06 spreads them.
    for (int b = 0; b < MAX_BULLETS; b++)
      spawn_bullet(-30 + (b % 12) * 5.0f, 1.0f + (b % 3) * 0.5f, -35, 0.01f * (b % 7), 0, 25, 40,
                   85, 2, 2);
    for (Human& h : humans) h.hit_points = 30000;
    clear_noises();
    clear_particles();
    clear_decals();
    state.ResumeTiming();
    update_bullets();
  }
}
BENCHMARK(BM_UpdateBulletsFullTable);

}  // namespace

BENCHMARK_MAIN();
