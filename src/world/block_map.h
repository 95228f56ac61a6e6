// The solid world: at most 160 convex six-sided blocks read from the map's block file, and the
// per-face tables derived from them once at load so that the collision queries only read tables.
//
// Block file (little-endian, raw): 10 texture names of 31 bytes, a signed 16-bit block count, then
// that many 316-byte Block records. Blocks keep file units (10 per world unit); every derived table
// is in world units.
#pragma once
#include <cstdint>

#include "world/vector_math.h"

constexpr int MAX_BLOCKS = 160;
constexpr int MAX_FACES = MAX_BLOCKS * 6;  // global face index = block * 6 + face
constexpr int BLOCK_TEXTURES = 10;
constexpr int BLOCK_TEXTURE_NAME_SIZE = 31;
constexpr float WORLD_SCALE = 0.1f;  // world units per file unit

// One block: the file record and the in-memory record are the same bytes.
struct Block {
  float x[8], y[8], z[8];    // corners 0..7, file units
  float u[24], v[24];        // texture coordinates: [4 * face + k] for the k-th corner in FACE_CORNERS
  int32_t face_texture[6];   // 0..9; any other value is never drawn but still bounds the block
  int32_t reserved;
};
static_assert(sizeof(Block) == 316, "Block must match the 316-byte file record");

// The four corners of each face in drawing order d0..d3, clockwise seen from outside; drawn as
// triangles (d0, d1, d2) and (d0, d2, d3). Outward normals and the inside test depend on it.
extern const int FACE_CORNERS[6][4];

extern Block blocks[MAX_BLOCKS];
extern int block_count;  // 0 .. MAX_BLOCKS
extern char block_texture_names[BLOCK_TEXTURES][BLOCK_TEXTURE_NAME_SIZE];  // always NUL-terminated

extern Vec3 face_normal[MAX_FACES];  // unit outward normal; zero for a face collapsed to a line
extern Vec3 face_center[MAX_FACES];  // mean of the face's four corners, world units
extern Plane face_plane[MAX_FACES];  // through face_center with normal face_normal

// Coarse culling: four slabs along x and along z with edges at -limit, 0, +limit (world units);
// each block's mask has bit n set for every band n it touches.
extern float zone_limit_x, zone_limit_z;
extern uint8_t x_zone_mask[MAX_BLOCKS];
extern uint8_t z_zone_mask[MAX_BLOCKS];

// Band of a coordinate: 0 if v < -t; 1 if -t <= v <= 0; 2 if 0 < v <= t; 3 if v > t.
int zone_of(float v, float t);

// Loads `dir` + `file_name` (dir ends in a separator) and builds every derived table; the block
// textures and face buffers on the device are resources/block_buffers.h's, made by the caller.
// A file that cannot be opened shows "block data open failed", ends the program after the
// current frame and gives false, with the tables of the previous map left as they were. Bytes
// the file does not hold count as absent: a short header leaves the remaining names empty, a
// missing or negative count means no blocks, and only whole records are loaded.
bool load_block_map(const char* dir, const char* file_name);

// The derived-table builders, in the order the loader runs them over blocks[0 .. block_count).
void build_face_normals();
void build_face_centers();
void build_face_planes();
void build_zones();
