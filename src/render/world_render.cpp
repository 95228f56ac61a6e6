#include "render/world_render.h"

#include "render/device.h"

void load_block_textures(const char*) {}
void build_block_buffers() {}
void release_block_buffers() {
  for (int t = 0; t < 10; ++t) release_texture(t);
}
