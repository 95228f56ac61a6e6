// Drawing the block world: ten pre-shaded vertex buffers, one per block texture, and the sky.
#pragma once

// Loads the ten block textures named by the block file into texture slots 0 .. 9; `dir` is the
// map directory, with its trailing separator.
void load_block_textures(const char* dir);
// Builds the ten vertex buffers from the block table; called once the face normals exist.
void build_block_buffers();
// Empties texture slots 0 .. 9 and the ten buffers.
void release_block_buffers();
