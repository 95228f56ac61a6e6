#include "world/block_map.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/files.h"
#include "shell/process.h"
#include "world/collision.h"

// face: d0 d1 d2 d3
const int FACE_CORNERS[6][4] = {
    {3, 2, 1, 0},  // 0: corners 0..3 (the top of a box)
    {4, 5, 6, 7},  // 1: corners 4..7 (the bottom)
    {0, 1, 5, 4},  // 2: side through edge 0-1
    {1, 2, 6, 5},  // 3: side through edge 1-2
    {2, 3, 7, 6},  // 4: side through edge 2-3
    {3, 0, 4, 7},  // 5: side through edge 3-0
};

Block blocks[MAX_BLOCKS];
int block_count;
char block_texture_names[BLOCK_TEXTURES][BLOCK_TEXTURE_NAME_SIZE];
Vec3 face_normal[MAX_FACES];
Vec3 face_center[MAX_FACES];
Plane face_plane[MAX_FACES];
float zone_limit_x, zone_limit_z;
uint8_t x_zone_mask[MAX_BLOCKS];
uint8_t z_zone_mask[MAX_BLOCKS];

constexpr int NAMES_BYTES = BLOCK_TEXTURES * BLOCK_TEXTURE_NAME_SIZE;  // 310

int zone_of(float v, float t) {
  if (v < -t) return 0;
  if (v <= 0.0f) return 1;
  if (v <= t) return 2;
  return 3;
}

static Vec3 corner(const Block& b, int k) { return Vec3{b.x[k], b.y[k], b.z[k]}; }

void build_face_normals() {
  for (int b = 0; b < block_count; ++b) {
    for (int f = 0; f < 6; ++f) {
      const int* d = FACE_CORNERS[f];
      Vec3 p0 = corner(blocks[b], d[0]), p1 = corner(blocks[b], d[1]);
      Vec3 p2 = corner(blocks[b], d[2]), p3 = corner(blocks[b], d[3]);
      Vec3 n;
      if (is_proper_triangle(p0.x, p0.y, p0.z, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z))
        face_normal_of(&n, &p2, &p1, &p0);
      else  // the first three corners lie on a line: the last three span the face
        face_normal_of(&n, &p3, &p2, &p1);
      face_normal[b * 6 + f] = *vec_normalize(&n);
    }
  }
}

void build_face_centers() {
  for (int b = 0; b < block_count; ++b) {
    for (int f = 0; f < 6; ++f) {
      float sx = 0.0f, sy = 0.0f, sz = 0.0f;
      for (int k = 0; k < 4; ++k) {
        int c = FACE_CORNERS[f][k];
        sx += blocks[b].x[c];
        sy += blocks[b].y[c];
        sz += blocks[b].z[c];
      }
      face_center[b * 6 + f] = Vec3{sx * 0.25f * 0.1f, sy * 0.25f * 0.1f, sz * 0.25f * 0.1f};
    }
  }
}

void build_face_planes() {
  for (int i = 0; i < block_count * 6; ++i)
    plane_from_point_normal(&face_plane[i], &face_center[i], &face_normal[i]);
}

// Bit set of every band from the lowest to the highest band of the eight coordinates.
static uint8_t band_mask(const float* coords, float limit) {
  int lo = 3, hi = 0;
  for (int k = 0; k < 8; ++k) {
    int band = zone_of(coords[k], limit);
    if (band < lo) lo = band;
    if (band > hi) hi = band;
  }
  uint8_t mask = 0;
  for (int band = lo; band <= hi; ++band) mask |= static_cast<uint8_t>(1 << band);
  return mask;
}

void build_zones() {
  // The slab edge is the mean absolute corner coordinate, in file units.
  float sum_x = 0.0f, sum_z = 0.0f;
  for (int b = 0; b < block_count; ++b) {
    for (int k = 0; k < 8; ++k) {
      sum_x += std::fabs(blocks[b].x[k]) * 0.125f;
      sum_z += std::fabs(blocks[b].z[k]) * 0.125f;
    }
  }
  float tx = block_count > 0 ? sum_x / static_cast<float>(block_count) : 0.0f;
  float tz = block_count > 0 ? sum_z / static_cast<float>(block_count) : 0.0f;
  for (int b = 0; b < block_count; ++b) {
    x_zone_mask[b] = band_mask(blocks[b].x, tx);
    z_zone_mask[b] = band_mask(blocks[b].z, tz);
  }
  zone_limit_x = tx * 0.1f;
  zone_limit_z = tz * 0.1f;
}

// Empties every table the previous map filled, so nothing of it can stay in play.
static void clear_block_tables() {
  std::memset(blocks, 0, sizeof blocks);
  std::memset(block_texture_names, 0, sizeof block_texture_names);
  std::memset(face_normal, 0, sizeof face_normal);
  std::memset(face_center, 0, sizeof face_center);
  std::memset(face_plane, 0, sizeof face_plane);
  std::memset(x_zone_mask, 0, sizeof x_zone_mask);
  std::memset(z_zone_mask, 0, sizeof z_zone_mask);
  zone_limit_x = zone_limit_z = 0.0f;
  block_count = 0;
  // A probe's remembered faces belong to the blocks of the old map; on the new map they would name
  // an unrelated face for the first entry, and make a mission depend on what was played before.
  std::memset(face_memory, 0, sizeof face_memory);
}

// Corners beyond a million file units (100 km), or not numbers at all, would overflow the face
// normals into NaN, and a NaN face never shows a point outside: one such block would be solid
// everywhere. Such a record becomes an all-zero block instead, which is never solid, stops no ray
// and draws nothing, and keeps the indices of the blocks after it.
static bool corners_usable(const Block& b) {
  constexpr float LIMIT = 1e6f;
  for (int k = 0; k < 8; ++k)
    for (float v : {b.x[k], b.y[k], b.z[k]})
      if (!(v >= -LIMIT && v <= LIMIT)) return false;
  return true;
}

// Reads what the file holds: names (a short header leaves the rest empty), the count (missing or
// negative means none, more than MAX_BLOCKS is cut), and only whole records.
static void read_block_file(FILE* file) {
  size_t got = std::fread(block_texture_names, 1, NAMES_BYTES, file);
  // A name that fills its 31 bytes has no terminator: cut it at 30 characters.
  for (auto& name : block_texture_names) name[BLOCK_TEXTURE_NAME_SIZE - 1] = '\0';
  if (got < static_cast<size_t>(NAMES_BYTES)) return;

  uint8_t count_bytes[2];
  if (std::fread(count_bytes, 1, 2, file) != 2) return;
  int count = static_cast<int16_t>(count_bytes[0] | (count_bytes[1] << 8));
  if (count > MAX_BLOCKS) count = MAX_BLOCKS;
  if (count < 0) count = 0;

  size_t records = std::fread(blocks, sizeof(Block), static_cast<size_t>(count), file);
  block_count = static_cast<int>(records);
  // A partly read last record is not a block: clear whatever of it arrived.
  if (block_count < MAX_BLOCKS) std::memset(&blocks[block_count], 0, sizeof(Block));
  for (int b = 0; b < block_count; ++b)
    if (!corners_usable(blocks[b])) std::memset(&blocks[b], 0, sizeof(Block));
}

bool load_block_map(const char* dir, const char* file_name) {
  char path[512];
  int length = std::snprintf(path, sizeof path, "%s%s", dir, file_name);
  FILE* file = length >= 0 && length < static_cast<int>(sizeof path) ? open_game_file(path, "rb")
                                                                     : nullptr;
  if (!file) {
    show_error("error", "block data open failed");
    running = 0;
    return false;
  }
  clear_block_tables();
  read_block_file(file);
  std::fclose(file);

  build_face_normals();
  build_face_centers();
  build_face_planes();
  build_zones();
  return true;
}
