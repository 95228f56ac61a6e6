/*
 * Keeps noises in a fixed table where source 0 marks a free slot, so zeroing every byte empties
 * it.
 */
#include "state/noise.h"

#include <cstring>

NoiseEvent noise_events[MAX_NOISES];

void emit_noise(float x, float y, float z, float radius, int source) {
  for (NoiseEvent& n : noise_events) {
    if (n.source != 0) continue;
    n.x = x;
    n.y = y;
    n.z = z;
    n.radius = radius;
    n.source = (uint8_t)source;
    return;
  }
}

void clear_noises() { std::memset(noise_events, 0, sizeof noise_events); }
