// Cost of the world queries on a full 160-block map: characters ask them many times a frame.
#include <benchmark/benchmark.h>

#include "shell/random.h"
#include "support/box_blocks.h"
#include "world/block_map.h"
#include "world/collision.h"

namespace {

constexpr int SAMPLES = 1024;  // a power of two, cycled through
Vec3 points[SAMPLES];
Vec3 segment_ends[SAMPLES];
Vec3 long_ends[SAMPLES];

using box_blocks::file_box;

float random_range(float lo, float hi) { return lo + (hi - lo) * (game_rand() / 32767.0f); }

// 16 x 10 boxes of 2 x 3 x 2 units, 1 unit apart, centred on the origin; sample points and
// segments spread over the map and the height of a character.
void build_map() {
  static bool built = false;
  if (built) return;
  built = true;
  block_count = 0;
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 10; ++j) {
      float x0 = (i - 8) * 30.0f, z0 = (j - 5) * 30.0f;
      blocks[block_count++] = file_box(x0, 0, z0, x0 + 20, 30, z0 + 20);
    }
  build_face_normals();
  build_face_centers();
  build_face_planes();
  build_zones();
  game_srand(1);
  for (int s = 0; s < SAMPLES; ++s) {
    points[s] = Vec3{random_range(-25, 25), random_range(-0.5f, 3.5f), random_range(-16, 16)};
    Vec3 step{random_range(-1, 1), random_range(-0.3f, 0.3f), random_range(-1, 1)};
    vec_normalize(&step);
    segment_ends[s] = Vec3{points[s].x + 0.25f * step.x, points[s].y + 0.25f * step.y,
                           points[s].z + 0.25f * step.z};
    long_ends[s] = Vec3{points[s].x + 12 * step.x, points[s].y + 12 * step.y,
                        points[s].z + 12 * step.z};
  }
}

void BM_point_in_blocks(benchmark::State& state) {
  build_map();
  int s = 0;
  for (auto _ : state) {
    const Vec3& p = points[s++ & (SAMPLES - 1)];
    benchmark::DoNotOptimize(point_in_blocks(p.x, p.y, p.z));
  }
}

void BM_find_block_at(benchmark::State& state) {
  build_map();
  int s = 0;
  uint8_t face = 0;
  for (auto _ : state) {
    const Vec3& p = points[s & (SAMPLES - 1)];
    benchmark::DoNotOptimize(find_block_at(p.x, p.y, p.z, s & 7, &face));
    ++s;
  }
}

// A bullet step of 0.25 units and a line of sight of 12 units.
void BM_trace_nearest_face(benchmark::State& state) {
  build_map();
  const Vec3* ends = state.range(0) ? long_ends : segment_ends;
  int s = 0;
  Vec3 hit;
  for (auto _ : state) {
    int k = s++ & (SAMPLES - 1);
    benchmark::DoNotOptimize(trace_nearest_face(&points[k], &ends[k], &hit));
  }
}

void BM_segment_blocked(benchmark::State& state) {
  build_map();
  const Vec3* ends = state.range(0) ? long_ends : segment_ends;
  int s = 0;
  for (auto _ : state) {
    int k = s++ & (SAMPLES - 1);
    benchmark::DoNotOptimize(segment_blocked(&points[k], &ends[k]));
  }
}

}  // namespace

BENCHMARK(BM_point_in_blocks);
BENCHMARK(BM_find_block_at);
BENCHMARK(BM_trace_nearest_face)->Arg(0)->Arg(1)->ArgName("long");
BENCHMARK(BM_segment_blocked)->Arg(0)->Arg(1)->ArgName("long");
BENCHMARK_MAIN();
