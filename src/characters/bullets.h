// Bullets and pellets in flight, their hits on characters, props and walls, and the player's
// shooting statistics.
#pragma once
#include <cstdint>

constexpr int MAX_BULLETS = 120;
constexpr float BULLET_STEP = 0.25f;

// Bullet::owner
constexpr uint8_t OWNER_OTHER = 0;
constexpr uint8_t OWNER_PLAYER = 1;
constexpr uint8_t OWNER_PLAYER_PELLET = 2;

struct Bullet {
  float x, y, z;
  float yaw, pitch;  // direction of flight
  uint8_t speed;     // steps per frame
  uint8_t life;      // frames left; 0 free
  uint8_t damage;    // reduced at every pass-through
  int8_t pierce;     // pass-throughs left
  int8_t last_hit;   // last character hit, -1 none
  int8_t team;       // shooter's team, never hit
  uint8_t owner;     // OWNER_*
};

extern Bullet bullets[MAX_BULLETS];

// The player's shooting, reset at mission start (reset_shot_statistics).
extern int16_t shots_fired;
extern int16_t shots_hit;
extern int32_t pellet_hits;
extern int16_t head_shots;
extern int32_t pellet_head_shots;
extern int16_t kills;

// First free record; -1 when all are in use. Sets last_hit -1 and owner 0.
int spawn_bullet(float x, float y, float z, float yaw, float pitch, int speed, int life,
                 int damage, int pierce, int team);
void update_bullets();
void reset_bullets();          // frees every bullet
void reset_shot_statistics();  // zeroes the six counters
