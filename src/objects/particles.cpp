#include "objects/particles.h"

#include <cstring>

#include "shell/random.h"

Particle particles[MAX_PARTICLES];
Decal decals[MAX_DECALS];

void spawn_particle(float x, float y, float z, float angle, float size, int darkness, int alpha,
                    float vel_x, float vel_y, float vel_z, float spin, float gravity,
                    float growth, int darkness_step, int alpha_step, int life, int texture) {
  // A life of 0 would mark the slot free again at once, so such a request makes nothing.
  if ((uint8_t)life == 0) return;
  for (Particle& p : particles) {
    if (p.life != 0) continue;
    p.x = x;
    p.y = y;
    p.z = z;
    p.angle = angle;
    p.size = size;
    p.darkness = (uint8_t)darkness;
    p.alpha = (uint8_t)alpha;
    p.vel_x = vel_x;
    p.vel_y = vel_y;
    p.vel_z = vel_z;
    p.spin = spin;
    p.gravity = gravity;
    p.growth = growth;
    p.darkness_step = (int8_t)darkness_step;
    p.alpha_step = (int8_t)alpha_step;
    p.life = (uint8_t)life;
    p.texture = (uint8_t)texture;
    return;
  }
}

namespace {

// One kind of blood spray. A drop's size is size + (draw % 5 - 2) x size_step; each velocity
// component is (draw % (2 x spread + 1) - spread) x speed_unit, with `lift` added upward; its
// life is life + draw % 11 frames.
struct BloodSprayRule {
  float size, size_step;
  int spread;
  float speed_unit, lift;
  int life;
  float gravity;
  int alpha_step;
};
// size, size step, spread, speed unit, lift, life, gravity, alpha step
constexpr BloodSprayRule BLOOD_SPRAYS[2] = {
    {0.16f, 0.04f, 6, 0.01f, 0.03f, 17, -0.01f, -5},      // BLOOD_FROM_WOUND: a bullet's hit
    {0.12f, 0.03f, 10, 0.005f, 0.025f, 15, -0.009f, -8},  // BLOOD_FROM_BITE: finer, fading faster
};

float spray_speed(const BloodSprayRule& r) {
  return (game_rand() % (2 * r.spread + 1) - r.spread) * r.speed_unit;
}

}  // namespace

void spray_blood(const Vec3& at, BloodSpray kind, int drops) {
  const BloodSprayRule& r = BLOOD_SPRAYS[kind == BLOOD_FROM_BITE ? 1 : 0];
  for (int k = 0; k < drops; k++) {
    float angle = random_angle();
    float size = r.size + (game_rand() % 5 - 2) * r.size_step;
    float vx = spray_speed(r);
    float vy = spray_speed(r) + r.lift;
    float vz = spray_speed(r);
    int life = r.life + game_rand() % 11;
    spawn_particle(at.x, at.y, at.z, angle, size, 0, 255, vx, vy, vz, 0, r.gravity, 0.01f, 0,
                   r.alpha_step, life, TEX_BLOOD);
  }
}

static void update_particle(Particle& p) {
  // Fading out ends the particle in this update, before the alpha could wrap round.
  if ((int)p.alpha + (int)p.alpha_step <= 0) p.life = 1;
  p.x += p.vel_x;
  p.y += p.vel_y;
  p.z += p.vel_z;
  p.angle += p.spin;
  p.vel_y += p.gravity;
  p.size += p.growth;
  p.darkness = (uint8_t)(p.darkness + p.darkness_step);
  p.alpha = (uint8_t)(p.alpha + p.alpha_step);
  if (p.life != 255) p.life -= 1;
}

void update_particles() {
  for (Particle& p : particles)
    if (p.life != 0) update_particle(p);
}

void clear_particles() { std::memset(particles, 0, sizeof particles); }

// The first axis of a decal before its own turn: lying in the surface, pointing to -z on floors
// and ceilings and along the wall on walls.
static Vec3 decal_base_axis(const Vec3& n) {
  Vec3 u;
  if (n.x == 0.0f && n.z == 0.0f)
    u = {0.0f, 0.0f, -n.y};
  else
    u = {n.z, 0.0f, -n.x};
  vec_normalize(&u);
  return u;
}

void spawn_decal(const Vec3& pos, const Vec3* vel_or_null, const Vec3& normal, float angle,
                 float size, float growth, int alpha, int alpha_step, int texture, int life,
                 int delay) {
  if ((int16_t)life == 0) return;  // would be a free slot from the start
  for (Decal& d : decals) {
    if (d.life != 0) continue;
    d.x = pos.x;
    d.y = pos.y;
    d.z = pos.z;
    Vec3 v = vel_or_null ? *vel_or_null : Vec3{0.0f, 0.0f, 0.0f};
    d.vel_x = v.x;
    d.vel_y = v.y;
    d.vel_z = v.z;
    d.axis_u = decal_base_axis(normal);
    rotate_around_axis(&d.axis_u, &normal, angle);
    d.axis_v = d.axis_u;
    rotate_around_axis(&d.axis_v, &normal, 1.570796f);
    d.size = size;
    d.growth = growth;
    d.alpha = (uint8_t)alpha;
    d.alpha_step = (int8_t)alpha_step;
    d.texture = (int8_t)texture;
    d.life = (int16_t)life;
    d.delay = (int16_t)delay;
    return;
  }
}

static void update_decal(Decal& d) {
  if (d.life != -1) d.life = (int16_t)(d.life - 1);
  d.x += d.vel_x;
  d.y += d.vel_y;
  d.z += d.vel_z;
  if (d.delay > 0) {
    d.delay = (int16_t)(d.delay - 1);
    return;
  }
  d.size += d.growth;
  if ((int)d.alpha + (int)d.alpha_step > 0)
    d.alpha = (uint8_t)(d.alpha + d.alpha_step);
  else
    d.life = 0;
}

void update_decals() {
  for (Decal& d : decals)
    if (d.life != 0) update_decal(d);
}

void clear_decals() { std::memset(decals, 0, sizeof decals); }
