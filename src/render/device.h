// The graphics device and the numbered resource slots every drawing part indexes.
#pragma once

constexpr int TEXTURE_SLOTS = 59;
constexpr int MODEL_SLOTS = 63;

// Loads a BMP or DDS file into texture slot `slot` (released first) with `levels` mipmap levels
// (0 = full chain). A file that cannot be loaded leaves the slot empty; no message.
void load_texture(const char* path, int slot, int levels);
void release_texture(int slot);
bool texture_loaded(int slot);

// Loads a .x mesh into model slot `slot`; a file that cannot be loaded leaves it empty.
void load_model(const char* path, int slot);
