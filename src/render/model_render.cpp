/*
 * Binds the texture of a slot and draws a model slot subset by subset under one world matrix.
 * Texture and world matrix are shared gfx state that stays set after a call, which the untextured
 * form relies on for its texture.
 */
#include "render/model_render.h"

#include "platform/gfx.h"
#include "resources/device_slots.h"

// The slot is checked before textures is indexed, and an unusable slot binds 0, so the previous
// texture does not carry over.
void set_texture_slot(int slot) { gfx_set_texture(texture_loaded(slot) ? textures[slot] : 0); }

static void draw_model_subsets(float x, float y, float z, float pitch, float yaw, float roll,
                               float scale, int model_slot) {
  // An unloaded model draws nothing and leaves the world matrix as it was.
  if (!model_loaded(model_slot)) return;
  const Model& m = models[model_slot];
  // Scale, then rotate, then move (row vectors).
  GfxMatrix world = gfx_multiply(
      gfx_multiply(gfx_scaling(scale, scale, scale), gfx_rotation_yaw_pitch_roll(yaw, pitch, roll)),
      gfx_translation(x, y, z));
  gfx_set_world(world);
  uint32_t n = model_subsets[model_slot];
  // The index is held below both the slot's subset count and the model's own array size.
  for (uint32_t s = 0; s < n && s < m.subset_count_of.size(); ++s)
    if (m.subset_count_of[s] > 0)  // a material no face uses
      gfx_draw_indexed(m.vertex_buffer, FVF_MODEL, m.index_buffer, m.subset_first[s],
                       m.subset_count_of[s]);
}

void draw_model(float x, float y, float z, float pitch, float yaw, float roll, float scale,
                int texture_slot, int model_slot) {
  set_texture_slot(texture_slot);
  draw_model_subsets(x, y, z, pitch, yaw, roll, scale, model_slot);
}

void draw_model_untextured(float x, float y, float z, float pitch, float yaw, float roll,
                           float scale, int model_slot) {
  draw_model_subsets(x, y, z, pitch, yaw, roll, scale, model_slot);
}

