// Noise events: how the behaviour pass hears the world. Movement, shots, bullet impacts, bites and
// explosions leave a noise with a radius; the next behaviour pass hears it and then clears the
// whole table. Everything that makes a noise sits beside the behaviour code in the play layer or
// below it, so the table lives here rather than in the behaviour folder.
#pragma once
#include <cstdint>

// A noise lives from the moment it is emitted until the end of the next behaviour pass.
struct NoiseEvent {
  float x, y, z;
  float radius;    // how far it carries (3-D distance)
  uint8_t source;  // 0 free; t + 1 made by a member of team t (team t ignores it); 255 heard by all
};

constexpr int MAX_NOISES = 100;
extern NoiseEvent noise_events[MAX_NOISES];

// Stores a noise in the first free slot; dropped when all are in use.
void emit_noise(float x, float y, float z, float radius, int source);
void clear_noises();
