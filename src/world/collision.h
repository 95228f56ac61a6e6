// The five questions everything that moves asks the block world. A point is inside a block when it
// lies behind all six faces; a point exactly on a face plane is outside, and a block with a
// zero-normal face is never solid. Coordinates are world units.
#pragma once
#include <cstdint>

#include "world/block_map.h"
#include "world/vector_math.h"

constexpr int MAX_PROBES = 800;  // probe ids 0 .. 799; movement uses human * 7 + probe 0..6

// For each block and probe, the face (0..5) that last showed the probe outside that block: the face
// a probe is then found inside the block through is the face it entered by. Cleared at map load.
extern uint8_t face_memory[MAX_BLOCKS][MAX_PROBES];

// 1 if the point is inside any block, else 0.
int point_in_blocks(float x, float y, float z);
// Index of the last block in table order that contains the point, or -1; when found,
// *entry_face (if not null) = the face this probe entered it through. A probe id outside 0..799
// has no memory: faces are tried from 0 and nothing is remembered.
int find_block_at(float x, float y, float z, int probe_id, uint8_t* entry_face);
// When the test point is inside a block, slides the new position (*px, *py, *pz) away from the
// entry face starting from the old position and returns 1; otherwise changes nothing and returns 0.
// height_rule 0: y free; 1: y may fall but not rise above the given *py; 2: y kept as given.
int slide_against_blocks(float tx, float ty, float tz, float* px, float* py, float* pz, float old_x,
                         float old_y, float old_z, int probe_id, int height_rule);
// Global face index (block * 6 + face) of the nearest face, from `from`, through which the segment
// enters a block, or -1; *hit (if not null) = the point where it does. Ties keep the lower index.
int trace_nearest_face(const Vec3* from, const Vec3* to, Vec3* hit);
// 1 if the segment enters any block, else 0.
int segment_blocked(const Vec3* from, const Vec3* to);
