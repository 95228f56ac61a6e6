// Drawing the block world from its ten vertex buffers (resources/block_buffers.h), and the sky.
#pragma once

// Draws every block face: ten draws, one per block texture.
void draw_world();
// Draws the sky model around the camera with fog off, then clears the depth buffer.
void draw_sky();
