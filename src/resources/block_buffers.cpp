#include "resources/block_buffers.h"

#include <cstdio>

#include "resources/device_slots.h"
#include "world/block_map.h"
#include "world/vector_math.h"

GfxBuffer block_vertex_buffers[BLOCK_TEXTURE_COUNT];
int block_face_counts[BLOCK_TEXTURE_COUNT];

constexpr int BLOCK_TEXTURE_LEVELS = 4;

// All faces are lit once, at load, from one direction: down and toward +x and +z.
static Vec3 light_direction() {
  Vec3 l = {6.0f, -10.0f, 2.0f};
  vec_normalize(&l);
  return l;
}

uint8_t face_shade(float nx, float ny, float nz) {
  Vec3 l = light_direction();
  Vec3 n = {nx, ny, nz};
  float a = static_cast<float>(vec_angle(&l, &n));
  // A face turned straight to the light is 255, one turned away 130.
  int g = 255 - static_cast<int>((180.0f - a * 57.29579f) * 0.7f);
  return static_cast<uint8_t>(g);
}

void load_block_textures(const char* dir) {
  for (int t = 0; t < BLOCK_TEXTURE_COUNT; ++t) {
    release_texture(t);
    if (block_texture_names[t][0] == 0) continue;  // an empty name loads nothing
    char path[512];
    snprintf(path, sizeof path, "%s%s", dir ? dir : "", block_texture_names[t]);
    load_texture(path, t, BLOCK_TEXTURE_LEVELS);
  }
}

static void release_block_vertex_buffers() {
  for (int t = 0; t < BLOCK_TEXTURE_COUNT; ++t) {
    gfx_release_buffer(block_vertex_buffers[t]);
    block_vertex_buffers[t] = 0;
    block_face_counts[t] = 0;
  }
}

// Six vertices of face f of block b: (d0, d1, d2) and (d0, d2, d3), all of the face's grey.
static void append_face(const Block& b, int block, int f, WorldVertex* out) {
  const Vec3& n = face_normal[block * 6 + f];
  uint8_t g = face_shade(n.x, n.y, n.z);
  uint32_t color = 0xff000000u | static_cast<uint32_t>(g) << 16 | static_cast<uint32_t>(g) << 8 | g;
  WorldVertex corner[4];
  for (int k = 0; k < 4; ++k) {
    int d = FACE_CORNERS[f][k];
    corner[k] = {b.x[d], b.y[d], b.z[d], color, b.u[4 * f + k], b.v[4 * f + k]};
  }
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) out[i] = corner[order[i]];
}

void build_block_buffers() {
  release_block_vertex_buffers();
  static WorldVertex vertices[MAX_FACES * 6];
  int count = block_count < 0 ? 0 : block_count > MAX_BLOCKS ? MAX_BLOCKS : block_count;
  for (int t = 0; t < BLOCK_TEXTURE_COUNT; ++t) {
    int faces = 0;
    for (int b = 0; b < count; ++b)
      for (int f = 0; f < 6; ++f)
        if (blocks[b].face_texture[f] == t) append_face(blocks[b], b, f, &vertices[6 * faces++]);
    block_face_counts[t] = faces;
    if (faces > 0)
      block_vertex_buffers[t] =
          gfx_create_buffer(vertices, faces * 6 * static_cast<int>(sizeof(WorldVertex)), FVF_WORLD);
  }
}

void release_block_buffers() {
  for (int t = 0; t < BLOCK_TEXTURE_COUNT; ++t) release_texture(t);
  release_block_vertex_buffers();
}
