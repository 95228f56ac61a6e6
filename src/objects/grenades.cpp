#include "objects/grenades.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "characters/bullets.h"
#include "characters/human.h"
#include "objects/articles.h"
#include "objects/particles.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "sound/sound.h"
#include "state/noise.h"
#include "world/collision.h"

Grenade grenades[MAX_GRENADES];

constexpr float GRENADE_GRAVITY = 0.017f;
constexpr float GRENADE_DRAG = 0.98f;
constexpr float BOUNCE_SOUND_SPEED = 0.4f;  // slower bounces are silent
constexpr int SOUND_BOUNCE = 11;            // cco.wav
constexpr int SOUND_BLAST = 7;              // bang.wav
constexpr float BLAST_RADIUS = 22.5f;
constexpr float BLAST_NOISE_RADIUS = 8.0f;
constexpr float RIGHT_ANGLE = 1.570796f;

int spawn_grenade(float x, float y, float z, float yaw, float pitch, float speed, int fuse,
                  int active) {
  for (int i = 0; i < MAX_GRENADES; i++) {
    Grenade& g = grenades[i];
    if (g.active != 0) continue;
    g.x = x;
    g.y = y;
    g.z = z;
    g.heading = yaw + PI_F;
    g.vel_x = speed * std::sin(yaw) * std::cos(pitch);
    g.vel_y = speed * std::sin(pitch);
    g.vel_z = speed * std::cos(yaw) * std::cos(pitch);
    g.fuse = (uint8_t)fuse;
    g.active = (uint8_t)active;
    g.by_player = 0;
    return i;
  }
  return -1;
}

static float length_of(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

static float distance_between(const Vec3& a, const Vec3& b) {
  return length_of(Vec3{a.x - b.x, a.y - b.y, a.z - b.z});
}

// A draw modulo n centred on zero: n = 7 gives -3 .. 3.
static int centred(int n) { return game_rand() % n - n / 2; }

// Bounces off face `face`: the velocity is reflected in the face and loses more of its speed the
// more squarely it hit (70 % kept when skimming, 30 % head-on).
static void bounce(Grenade& g, int face) {
  Vec3 v = {g.vel_x, g.vel_y, g.vel_z};
  Vec3 dir = v;
  vec_normalize(&dir);
  const Vec3& n = face_normal[face];
  float theta = (float)vec_angle(&n, &dir);
  float keep = 0.7f - 0.4f * (theta - RIGHT_ANGLE) / RIGHT_ANGLE;
  // Turning by pi about the normal flips the along-surface part; negating then leaves the
  // along-surface part as it was and reverses the part into the face.
  rotate_around_axis(&v, &n, PI_F);
  g.vel_x = -keep * v.x;
  g.vel_y = -keep * v.y;
  g.vel_z = -keep * v.z;
}

static void move_grenade(Grenade& g) {
  Vec3 from = {g.x, g.y, g.z};
  g.x += g.vel_x;
  g.y += g.vel_y;
  g.z += g.vel_z;
  Vec3 to = {g.x, g.y, g.z};
  int face = trace_nearest_face(&from, &to, nullptr);
  if (face == -1) return;
  if (length_of(Vec3{g.vel_x, g.vel_y, g.vel_z}) > BOUNCE_SOUND_SPEED)
    play_sound_at(g.x, g.y, g.z, SOUND_BOUNCE, 85);
  g.x = from.x;
  g.y = from.y;
  g.z = from.z;
  bounce(g, face);
}

// The flash, a dark core, two rising smoke balls, a pair turning against each other and a fast
// spreading haze. Random terms are drawn in argument order: position, angle, size, velocity.
static void blast_particles(const Vec3& c) {
  spawn_particle(c.x, c.y, c.z, random_angle(), 2.0f, 0, 160, 0, 0, 0, 0, 0, 0, 0, 0, 2,
                 TEX_FLASH);
  spawn_particle(c.x, c.y, c.z, random_angle(), 1.8f, 220, 150, 0, 0.01f, 0, 0, 0, 0.01f, 0, -3,
                 50, TEX_SMOKE);
  {
    float x = c.x + centred(7) * 0.01f, y = c.y + centred(5) * 0.01f, z = c.z + centred(7) * 0.01f;
    float angle = random_angle();
    float size = 3.0f + centred(11) * 0.1f;
    float vx = centred(5) * 0.01f, vy = centred(3) * 0.01f + 0.01f, vz = centred(5) * 0.01f;
    spawn_particle(x, y, z, angle, size, 0, 120, vx, vy, vz, 0, 0, 0.015f, 0, -1, 120, TEX_SMOKE);
  }
  for (float spin : {DEGREE_F, -DEGREE_F}) {
    float x = c.x + centred(13) * 0.01f, y = c.y + centred(11) * 0.01f,
          z = c.z + centred(13) * 0.01f;
    float angle = random_angle();
    float size = 3.0f + centred(21) * 0.1f;
    float vx = centred(7) * 0.01f, vy = centred(5) * 0.01f + 0.01f, vz = centred(7) * 0.01f;
    spawn_particle(x, y, z, angle, size, 0, 100, vx, vy, vz, spin, 0, 0.01f, 0, -1, 100,
                   TEX_SMOKE);
  }
  spawn_particle(c.x, c.y, c.z, random_angle(), 3.0f, 0, 60, 0, 0, 0, 0, 0, 0.5f, 0, -10, 255,
                 TEX_SMOKE);
}

// Feet and head are probed apart: a low wall can shield the feet and leave the head exposed.
struct BlastProbe {
  float height;     // above the feet
  float damage;     // hit points per unit of distance inside the radius
  float knock;      // knock-back per unit of distance inside the radius
};
constexpr BlastProbe BLAST_PROBES[2] = {
    // height  damage      knock
    {0.2f, 11.333333f, 0.021333333f},  // feet
    {1.8f, 14.0f, 0.016f},             // head
};

static void wound_particle(const Vec3& p) {
  if (config.blood_effects)
    spawn_particle(p.x, p.y, p.z, random_angle(), 0.2f, 0, 240, 0, 0, 0, 0, 0, 0.08f, 0, -20, 255,
                   TEX_BLOOD);
  else
    spawn_particle(p.x, p.y, p.z, random_angle(), 0.4f, 0, 120, 0, 0, 0, 0, 0, 0.03f, 0, -10, 255,
                   TEX_SMOKE);
}

// Whole degrees from the character toward the blast; -180 is kept for "never wounded".
static int16_t heading_toward(const Human& h, const Vec3& c) {
  float a = safe_atan2(c.x - h.x, c.z - h.z);
  wrap_angle(&a);
  int deg = (int)(a * 57.29579f);
  return (int16_t)(deg <= -180 ? 180 : deg);
}

static void blast_human(Human& h, const Vec3& c, bool by_player) {
  int before = h.hit_points;
  for (const BlastProbe& probe : BLAST_PROBES) {
    Vec3 p = {h.x, h.y + probe.height, h.z};
    float d = distance_between(p, c);
    if (!(d < BLAST_RADIUS) || segment_blocked(&p, &c)) continue;
    float inside = BLAST_RADIUS - d;
    h.hit_points = (int16_t)(h.hit_points - (int)(inside * probe.damage));
    wound_particle(p);
    Vec3 u = {c.x - p.x, c.y - p.y, c.z - p.z};
    vec_normalize(&u);
    float k = inside * probe.knock;
    h.vel_x -= k * u.x;
    h.vel_y -= k * u.y;
    h.vel_z -= k * u.z;
    h.hit_from = heading_toward(h, c);
  }
  if (by_player && before > 0 && h.hit_points <= 0) kills = (int16_t)(kills + 1);
}

static void blast_article(int index, const Vec3& c) {
  Article& a = articles[index];
  Vec3 p = {a.x, a.y, a.z};
  float d = distance_between(p, c);
  if (!(d < BLAST_RADIUS) || segment_blocked(&p, &c)) return;
  spawn_particle(p.x, p.y, p.z, random_angle(), 0.25f, 10, 180, 0, 0.01f, 0, 0, 0, 0.04f, 0, -12,
                 255, TEX_SMOKE);
  play_sound_at(p.x, p.y, p.z, article_kinds[a.kind].hit_sound, 92);
  wear_article(index, (int)((BLAST_RADIUS - d) * 13.333333f));
}

static void detonate(Grenade& g) {
  Vec3 c = {g.x, g.y, g.z};
  blast_particles(c);
  // The thrower is not spared, and the dying still take the blast (and its knock-back).
  for (Human& h : humans)
    if (h.state != STATE_FREE && h.state != STATE_DEAD) blast_human(h, c, g.by_player != 0);
  for (int i = 0; i < MAX_ARTICLES; i++)
    if (article_standing(i)) blast_article(i, c);
  play_sound_at(c.x, c.y, c.z, SOUND_BLAST, 100);
  emit_noise(c.x, c.y, c.z, BLAST_NOISE_RADIUS, 255);
  g.active = 0;
}

void update_grenades() {
  for (Grenade& g : grenades) {
    if (g.active == 0) continue;
    move_grenade(g);
    g.vel_y -= GRENADE_GRAVITY;
    g.vel_x *= GRENADE_DRAG;
    g.vel_y *= GRENADE_DRAG;
    g.vel_z *= GRENADE_DRAG;
    g.fuse = (uint8_t)(g.fuse - 1);
    if (g.fuse == 0) detonate(g);
  }
}

void clear_grenades() { std::memset(grenades, 0, sizeof grenades); }
