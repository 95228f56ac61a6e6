// Hand-made block maps for the tests and benchmarks: blocks written straight into the block table,
// then the face and zone tables built from them as the map loader builds them, and the collision
// memory of every face cleared so no earlier map's contacts carry over.
#pragma once
#include <cstring>
#include <initializer_list>
#include <string>

#include "world/block_map.h"
#include "world/collision.h"

namespace box_blocks {

// x0..x1 by z0..z1, bottom y0, top y1 at x0 rising to y1 + rise at x1, each given value divided
// by `per_stored_unit` before it is stored. Corners 0..3 on top, 4..7 below them.
inline Block shaped_block(float x0, float y0, float z0, float x1, float y1, float z1, float rise,
                          float per_stored_unit) {
  Block b{};
  const float xs[4] = {x0, x1, x1, x0};
  const float zs[4] = {z0, z0, z1, z1};
  const float tops[4] = {y1, y1 + rise, y1 + rise, y1};
  for (int k = 0; k < 4; ++k) {
    b.x[k] = b.x[k + 4] = xs[k] / per_stored_unit;
    b.z[k] = b.z[k + 4] = zs[k] / per_stored_unit;
    b.y[k] = tops[k] / per_stored_unit;
    b.y[k + 4] = y0 / per_stored_unit;
  }
  return b;
}

// An axis-aligned box in file units, as a block file holds it.
inline Block file_box(float x0, float y0, float z0, float x1, float y1, float z1) {
  return shaped_block(x0, y0, z0, x1, y1, z1, 0, 1);
}

// A ramp in world units (rise 0 makes a box).
inline Block ramp(float x0, float y0, float z0, float x1, float y1, float z1, float rise) {
  return shaped_block(x0, y0, z0, x1, y1, z1, rise, WORLD_SCALE);
}

// An axis-aligned box in world units.
inline Block box(float x0, float y0, float z0, float x1, float y1, float z1) {
  return ramp(x0, y0, z0, x1, y1, z1, 0);
}

template <typename Blocks>
inline void install_blocks(const Blocks& list) {
  block_count = 0;
  for (const Block& b : list) blocks[block_count++] = b;
  build_face_normals();
  build_face_centers();
  build_face_planes();
  build_zones();
  std::memset(face_memory, 0, sizeof face_memory);
}

inline void set_blocks(std::initializer_list<Block> list) { install_blocks(list); }

// The bytes of a block file that holds `list` and names no textures.
inline std::string block_file_bytes(std::initializer_list<Block> list) {
  std::string bytes(BLOCK_TEXTURES * BLOCK_TEXTURE_NAME_SIZE, '\0');
  const size_t count = list.size();
  bytes += static_cast<char>(count & 0xff);
  bytes += static_cast<char>((count >> 8) & 0xff);
  for (const Block& b : list) bytes.append(reinterpret_cast<const char*>(&b), sizeof b);
  return bytes;
}

// A block file of one wide slab whose top is the floor at y = 0, so characters stand on it
// instead of falling away.
inline std::string floor_block_file() {
  return block_file_bytes({file_box(-500, -10, -500, 500, 0, 500)});
}

// The crowded fight's ground: an 80 x 80 floor whose top is y = 0 and 149 pillars of 1 x 2 x 1
// on a grid with 5-unit gaps, 150 blocks in all.
inline void set_pillar_field() {
  static Block field[150];
  field[0] = box(-40, -1, -40, 40, 0, 40);
  for (int k = 0; k < 149; k++) {
    float x = -36 + (k % 13) * 6.0f, z = -36 + (k / 13) * 6.0f;
    field[k + 1] = box(x, 0, z, x + 1, 2, z + 1);
  }
  install_blocks(field);
}

}  // namespace box_blocks
