// The block map on the device: its ten textures in texture slots 0 .. 9 and ten pre-shaded vertex
// buffers, one per block texture, built from the block tables once a map is loaded and emptied
// before the next. The world layer reads the block file and knows nothing of the device; mission
// loading makes these from what it read.
#pragma once
#include <cstdint>

#include "platform/gfx.h"

constexpr int BLOCK_TEXTURE_COUNT = 10;

extern GfxBuffer block_vertex_buffers[BLOCK_TEXTURE_COUNT];
extern int block_face_counts[BLOCK_TEXTURE_COUNT];

// The grey level (0 .. 255) of a face with this normal under the fixed light.
uint8_t face_shade(float nx, float ny, float nz);

// Loads the ten block textures named by the block file into texture slots 0 .. 9; `dir` is the
// map directory, with its trailing separator.
void load_block_textures(const char* dir);
// Builds the ten vertex buffers from the block table; called once the face normals exist.
void build_block_buffers();
// Empties texture slots 0 .. 9 and the ten buffers; called before every map load and at shut-down.
void release_block_buffers();
