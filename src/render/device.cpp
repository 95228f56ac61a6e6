#include "render/device.h"

// Resource slots are filled in by the graphics layer; until it exists every slot stays empty.
void load_texture(const char*, int, int) {}
void release_texture(int) {}
bool texture_loaded(int) { return false; }
void load_model(const char*, int) {}
