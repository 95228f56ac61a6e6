// Particles (camera-facing squares that move, spin, grow and fade: flashes, smoke, cartridge
// cases, blood, dust) and decals (flat squares laid on a surface: the blood stains on walls).
// Both live in small fixed tables; a spawn that finds no free slot is dropped without a word.
#pragma once
#include <cstdint>

#include "world/vector_math.h"

// Texture slots the effects use.
constexpr int TEX_SMOKE = 12;      // ./data/smoke.dds
constexpr int TEX_FLASH = 13;      // ./data/mflash.dds
constexpr int TEX_BLOOD = 14;      // ./data/blood.dds
constexpr int TEX_CARTRIDGE = 15;  // ./data/yakkyou.dds

struct Particle {
  float x, y, z;        // centre, world units
  float angle;          // rotation of the square in the view plane, radians
  float size;           // half the side of the square
  uint8_t darkness;     // tinted grey 255 - darkness (0 = the texture's own colours)
  uint8_t alpha;        // opacity 0..255
  float vel_x, vel_y, vel_z;
  float gravity;        // added to vel_y every frame (negative pulls down)
  float spin;           // added to angle every frame
  float growth;         // added to size every frame
  int8_t darkness_step; // added to darkness every frame (8-bit arithmetic)
  int8_t alpha_step;    // added to alpha every frame (8-bit arithmetic)
  uint8_t life;         // frames left; 255 = until it has faded out; 0 = free slot
  uint8_t texture;      // texture slot
};

struct Decal {
  float x, y, z;          // centre
  float vel_x, vel_y, vel_z;
  Vec3 axis_u;            // first in-plane unit axis
  Vec3 axis_v;            // axis_u turned a quarter turn about the surface normal
  float size;             // corners at centre +- axis_u * size +- axis_v * size
  float growth;           // added to size each frame once the delay is over
  uint8_t alpha;          // opacity; the colour is white
  int8_t alpha_step;      // added to alpha each frame once the delay is over
  int8_t texture;         // texture slot
  int16_t life;           // frames left; -1 = no limit; 0 = free slot
  int16_t delay;          // frames before growing and fading start
};

constexpr int MAX_PARTICLES = 220;
constexpr int MAX_DECALS = 12;
extern Particle particles[MAX_PARTICLES];
extern Decal decals[MAX_DECALS];

// Fills the first free particle with the arguments as named. Mind the order: spin, then
// gravity, then growth. Byte-sized arguments are stored in 8 bits.
void spawn_particle(float x, float y, float z, float angle, float size, int darkness, int alpha,
                    float vel_x, float vel_y, float vel_z, float spin, float gravity,
                    float growth, int darkness_step, int alpha_step, int life, int texture);
// A spray of `drops` blood drops from `at`, each a fresh draw of its angle, size, velocity (x, y
// then z) and life, in that order; they fly up a little, fall and fade.
enum BloodSpray { BLOOD_FROM_WOUND = 0, BLOOD_FROM_BITE = 1 };
void spray_blood(const Vec3& at, BloodSpray kind, int drops);
// One frame of every live particle.
void update_particles();
// Frees every particle (mission load).
void clear_particles();

// Lays a decal at `pos` on the surface with the unit outward `normal`, turned by `angle` about
// it; `vel_or_null` may be null for a decal that stays put.
void spawn_decal(const Vec3& pos, const Vec3* vel_or_null, const Vec3& normal, float angle,
                 float size, float growth, int alpha, int alpha_step, int texture, int life,
                 int delay);
// One frame of every live decal; only run while blood effects are on.
void update_decals();
// Frees every decal (mission load).
void clear_decals();
