// The graphics device and the numbered resource slots everything that draws indexes: textures,
// models and the font. Loading fills a slot and releasing empties it; drawing from them is the
// renderer's (render/model_render.h). Mission loading refills the per-mission slots (block
// textures, sky, skins, briefing pictures, the add-on prop) without drawing anything.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gfx.h"

constexpr int TEXTURE_SLOTS = 59;
constexpr int MODEL_SLOTS = 63;

// Texture slots: a texture handle, 0 when the slot is empty. Slots 0 .. 9 block textures, 20 .. 29
// skins, 30 the glyph sheet, 35 the sky, 42 and 43 briefing pictures, 58 the add-on prop; the
// rest are the fixed files loaded by create_device.
extern GfxTexture textures[TEXTURE_SLOTS];

// One model: its vertices (kept, so in-between meshes can be made from them), one index range
// per subset (one per material of the file, as many as it has: see XMESH_MAX_SUBSETS), and the
// buffers they are drawn from.
struct Model {
  ModelVertex* vertices;  // vertex_count entries, allocated at load time
  uint16_t* indices;      // 3 x triangle_count entries
  int vertex_count;
  int triangle_count;
  int subset_count;
  std::vector<int> subset_first;     // first index of each subset
  std::vector<int> subset_count_of;  // indices in each subset
  GfxBuffer vertex_buffer;
  GfxBuffer index_buffer;
};
extern Model models[MODEL_SLOTS];
extern uint32_t model_subsets[MODEL_SLOTS];  // subsets draw_model draws; 0 for an empty slot

// The fixed texture list: a path for each slot create_device fills, nullptr for the others.
extern const char* const FIXED_TEXTURE_PATHS[TEXTURE_SLOTS];
// The fixed model list: a path for each slot loaded at start-up, nullptr for the others.
extern const char* const FIXED_MODEL_PATHS[MODEL_SLOTS];

// Loads a picture file into texture slot `slot` (released first) with `levels` mipmap levels
// (0 = full chain). A file that cannot be loaded leaves the slot empty; a file that is there but
// refused is reported on standard error with the reason.
void load_texture(const char* path, int slot, int levels);
void release_texture(int slot);
bool texture_loaded(int slot);

// Loads a .x mesh into model slot `slot` (released first); a file that cannot be loaded leaves it
// empty (a refused one is reported with the reason), and an empty slot draws nothing.
void load_model(const char* path, int slot);
void release_model(int slot);
bool model_loaded(int slot);
// Model `out` = model `a` with every position weight x a + (1 - weight) x b, vertex by vertex;
// texture coordinates and subsets are a's. Leaves `out` empty unless a and b have the same count.
void blend_meshes(int a, int b, int out, float weight);
// The start-up model sequence: every fixed model in slot order, then the ten in-between meshes.
void load_fixed_models();
void release_models();

// Opens the device, loads the fixed textures and sets the fixed states. On failure the message has
// been shown; the caller then calls release_device and ends the program.
bool create_device();
// Empties every texture slot, then closes the device.
void release_device();

// Makes the glyphs of font slot `font` for a text that will be drawn later, so that its first
// drawing (a caption in the middle of a mission) creates nothing.
void prepare_font_text(const char* text, int font);
