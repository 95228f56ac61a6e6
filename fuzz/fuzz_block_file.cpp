// The block file: any bytes as temp.bd1, loaded with its derived tables and face buffers, then
// every world query asked at the blocks' own corners and face centres, where the arithmetic is
// most fragile.
#include <cstdlib>

#include "fuzz_common.h"
#include "resources/block_buffers.h"
#include "shell/process.h"
#include "world/block_map.h"
#include "world/collision.h"

static void ask_at_block(int b) {
  for (int k = 0; k < 8; k++) {
    float x = blocks[b].x[k] * WORLD_SCALE, y = blocks[b].y[k] * WORLD_SCALE,
          z = blocks[b].z[k] * WORLD_SCALE;
    point_in_blocks(x, y, z);
    uint8_t face = 0;
    int found = find_block_at(x * 0.99f, y * 0.99f, z * 0.99f, k, &face);
    if (found < -1 || found >= block_count || face > 5) std::abort();
    float px = x + 0.3f, py = y + 0.3f, pz = z + 0.3f;
    slide_against_blocks(x, y, z, &px, &py, &pz, x - 1.0f, y + 1.0f, z - 1.0f, k, k % 3);
  }
  for (int f = 0; f < 6; f++) {
    const Vec3& c = face_center[b * 6 + f];
    const Vec3& n = face_normal[b * 6 + f];
    Vec3 from{c.x + n.x * 2.0f, c.y + n.y * 2.0f, c.z + n.z * 2.0f};
    Vec3 to{c.x - n.x * 2.0f, c.y - n.y * 2.0f, c.z - n.z * 2.0f};
    Vec3 hit;
    int face = trace_nearest_face(&from, &to, &hit);
    if (face < -1 || face >= block_count * 6) std::abort();
    segment_blocked(&to, &from);
  }
}

// The first blocks and the last one only: every query walks all blocks, so asking at all of them
// would make one input of a full map cost a thousand times one of a small map.
static void ask_queries() {
  for (int b = 0; b < block_count && b < 4; b++) ask_at_block(b);
  if (block_count > 4) ask_at_block(block_count - 1);
  Vec3 a{-1000, 1, -1000}, b{1000, 1, 1000};
  trace_nearest_face(&a, &b, nullptr);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  fuzz_write("data/map0/temp.bd1", data, size);
  running = 1;
  release_block_buffers();
  if (load_block_map("./data/map0/", "temp.bd1")) {
    load_block_textures("./data/map0/");
    build_block_buffers();
  }
  if (block_count < 0 || block_count > MAX_BLOCKS || !running) std::abort();
  ask_queries();
  return 0;
}
