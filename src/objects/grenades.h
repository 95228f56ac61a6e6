// Thrown explosives: flight under gravity and drag, bounces off blocks, the fuse, and the blast
// that hurts and knocks back characters and wears down props.
#pragma once
#include <cstdint>

struct Grenade {
  float x, y, z;
  float vel_x, vel_y, vel_z;
  float heading;        // the thrower's yaw + pi at the throw; only for drawing
  uint8_t active;       // 0 = free slot
  uint8_t fuse;         // frames left until the blast
  uint8_t by_player;    // 1 when the player threw it: its kills count for the player
};

constexpr int MAX_GRENADES = 24;
extern Grenade grenades[MAX_GRENADES];

// Takes the first free record and returns its index, or -1 when all are active. `by_player`
// starts at 0; the thrower sets it for the player's grenade.
int spawn_grenade(float x, float y, float z, float yaw, float pitch, float speed, int fuse,
                  int active);
// One frame of every active grenade.
void update_grenades();
// Frees every grenade (mission load).
void clear_grenades();
