/*
 * Draws the block buffers texture by texture and the sky as a model centred on the camera, whose
 * depth clear makes draw_sky belong before draw_world.
 */
#include "render/world_render.h"

#include "platform/gfx.h"
#include "render/model_render.h"
#include "resources/block_buffers.h"
#include "state/camera.h"
#include "world/block_map.h"

constexpr int SKY_MODEL_SLOT = 26;
constexpr int SKY_TEXTURE_SLOT = 35;
constexpr float SKY_SCALE = 20.0f;

void draw_world() {
  gfx_set_world(gfx_scaling(WORLD_SCALE, WORLD_SCALE, WORLD_SCALE));  // file units to world units
  for (int t = 0; t < BLOCK_TEXTURE_COUNT; ++t) {
    // A texture that no face uses has no buffer.
    if (!block_vertex_buffers[t]) continue;
    set_texture_slot(t);
    gfx_draw_buffer(block_vertex_buffers[t], FVF_WORLD, GFX_TRIANGLE_LIST, 0,
                    2 * block_face_counts[t]);
  }
}

void draw_sky() {
  // Fog is still off on return.
  gfx_set_fog_enabled(false);
  draw_model(camera_x, camera_y, camera_z, 0.0f, 0.0f, 0.0f, SKY_SCALE, SKY_TEXTURE_SLOT,
             SKY_MODEL_SLOT);
  // Everything drawn after lies in front of the sky.
  gfx_clear(false, 0, true, 1.0f);
}
