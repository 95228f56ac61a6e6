// Drawing from the device slots: the texture a slot holds set for what is drawn next, and a model
// slot drawn where it stands in the world.
#pragma once

// Texture stage 0 = textures[slot]; an empty slot (or one outside the table) draws untextured.
void set_texture_slot(int slot);

// Draws model `model_slot` scaled, then rotated (yaw, pitch, roll), then moved to (x, y, z), with
// texture slot `texture_slot`; the _untextured form keeps whatever texture stage 0 holds.
void draw_model(float x, float y, float z, float pitch, float yaw, float roll, float scale,
                int texture_slot, int model_slot);
void draw_model_untextured(float x, float y, float z, float pitch, float yaw, float roll,
                           float scale, int model_slot);
