// The behaviour pass of the computer-controlled characters, and the noise events they hear.
#pragma once
#include <cstdint>

// A noise lives from the moment it is emitted until the end of the next behaviour pass, which
// clears the whole table.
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
