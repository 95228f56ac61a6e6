#include "characters/bullets.h"

#include <cmath>
#include <initializer_list>

#include "characters/human.h"
#include "characters/tables.h"
#include "characters/weapons.h"
#include "objects/articles.h"
#include "objects/particles.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "sound/sound.h"
#include "state/camera.h"
#include "state/noise.h"
#include "world/collision.h"

Bullet bullets[MAX_BULLETS];
int16_t shots_fired;
int16_t shots_hit;
int32_t pellet_hits;
int16_t head_shots;
int32_t pellet_head_shots;
int16_t kills;

namespace {

constexpr int SOUND_WALL = 4;
constexpr int SOUND_RICOCHET = 6;
constexpr int SOUND_FLESH = 5;
constexpr int SOUND_NEAR_MISS = 8;
constexpr float NEAR_MISS_RANGE = 1.2f;
constexpr int ZONE_HEAD = 2;

// The three hit zones, tried in this order; they do not overlap.
struct Zone {
  float radius, low, high;  // r < radius and low <= h < high
  float loss_factor;        // hit points: truncate(damage x loss_factor) + rand() % loss_rand_mod
  int loss_rand_mask;       // head and body use a mask, the legs a modulus
  int loss_rand_mod;
  int8_t victim_spread;
  float knock_back;
  int volume;
  float noise;
  float pass_factor;        // damage kept on passing through
  float stain_ray, stain_ray_piercing;
  float stain_size, stain_alpha, stain_delay;
  float spray_growth;
};

// radius, low, high, loss factor, rand mask, rand modulus, victim spread, knock-back, volume,
// noise, pass factor, stain ray, stain ray with pierce left, stain size, stain alpha, stain delay,
// spray growth
const Zone zones[3] = {
    {0.26f, 0.0f, 1.05f, 0.7f, 0, 6, 8, 0.7f, 65, 4.0f, 0.7f, 6, 8, 0.2f, 135, 150, 0.03f},
    {0.24f, 1.05f, 1.75f, 1.0f, 7, 0, 10, 0.8f, 70, 5.0f, 0.6f, 7, 10, 0.25f, 140, 160, 0.03f},
    {0.15f, 1.75f, 2.04f, 2.0f, 15, 0, 15, 0.6f, 75, 6.0f, 0.5f, 8, 12, 0.3f, 145, 170, 0.05f},
};

Vec3 scaled(const Vec3& v, float k) { return {v.x * k, v.y * k, v.z * k}; }

// Smoke-textured puff drifting along `vel` with a little lift.
void smoke(const Vec3& p, float size, int darkness, int alpha, const Vec3& vel, float growth,
           int alpha_step, int life) {
  spawn_particle(p.x, p.y, p.z, random_angle(), size, darkness, alpha, vel.x, vel.y + 0.01f, vel.z,
                 0, 0, growth, 0, alpha_step, life, TEX_SMOKE);
}

void blood(const Vec3& p, float size, int alpha, const Vec3& vel, float gravity, float growth,
           int alpha_step, int life) {
  spawn_particle(p.x, p.y, p.z, random_angle(), size, 0, alpha, vel.x, vel.y, vel.z, 0, gravity,
                 growth, 0, alpha_step, life, TEX_BLOOD);
}

void wall_stain(const Bullet& b, const Vec3& s, const Zone& z) {
  float ray = b.pierce >= 1 ? z.stain_ray_piercing : z.stain_ray;
  Vec3 from{b.x, b.y, b.z}, to{b.x + ray * s.x, b.y + ray * s.y, b.z + ray * s.z}, hit;
  int f = trace_nearest_face(&from, &to, &hit);
  if (f == -1) return;
  Vec3 at{hit.x - 0.04f * s.x, hit.y - 0.04f * s.y, hit.z - 0.04f * s.z};
  float angle = static_cast<float>(game_rand() % 360);  // taken as radians as it stands
  spawn_decal(at, nullptr, face_normal[f], angle, b.damage * 0.006f + z.stain_size, 0,
              static_cast<uint8_t>(b.damage / 2 + static_cast<int>(z.stain_alpha)), -1, TEX_BLOOD,
              -1, static_cast<int>(z.stain_delay));
}

void hit_effects(const Bullet& b, const Vec3& s, const Zone& z, const Human& j) {
  Vec3 p{b.x, b.y, b.z};
  if (!config.blood_effects) {
    smoke(p, 0.3f, 20, 120, scaled(s, -0.12f), 0.03f, -5, 24);
    return;
  }
  blood(p, 0.15f, 240, scaled(s, -0.1f), 0, z.spray_growth, -12, 20);
  if (human_type(j.type).kind == KIND_MACHINE) return;
  spray_blood(p, BLOOD_FROM_WOUND, static_cast<int>(b.damage * 0.049f));
  if (b.damage > 32 || game_rand() % 2 == 0) wall_stain(b, s, z);
}

int zone_loss(const Zone& z, int damage) {
  int base = static_cast<int>(damage * z.loss_factor);
  return base + (z.loss_rand_mod ? game_rand() % z.loss_rand_mod : (game_rand() & z.loss_rand_mask));
}

void count_hit(const Bullet& b, int zone, int hp_before, int hp_after) {
  if (b.owner == OWNER_PLAYER) {
    shots_hit++;
    if (zone == ZONE_HEAD) head_shots++;
  } else if (b.owner == OWNER_PLAYER_PELLET) {
    pellet_hits++;
    if (zone == ZONE_HEAD) pellet_head_shots++;
  }
  if (b.owner != OWNER_OTHER && hp_before > 0 && hp_after < 1) kills++;
}

// Returns true when the bullet stops in the body.
bool hit_character(Bullet& b, const Vec3& s, int zone, int jn) {
  const Zone& z = zones[zone];
  Human& j = humans[jn];
  hit_effects(b, s, z, j);
  int before = j.hit_points;
  j.hit_points = static_cast<int16_t>(j.hit_points - zone_loss(z, b.damage));
  j.spread = z.victim_spread;
  j.vel_x = s.x * z.knock_back;
  j.vel_z = s.z * z.knock_back;
  play_sound_at(b.x, b.y, b.z, SOUND_FLESH, z.volume);
  emit_noise(b.x, b.y, b.z, z.noise, 255);
  j.hit_from = hit_from_heading(b.yaw);
  count_hit(b, zone, before, j.hit_points);
  if (b.pierce > 0 && human_type(j.type).kind != KIND_MACHINE) {
    b.damage = static_cast<uint8_t>(static_cast<int>(b.damage * z.pass_factor));
    b.pierce--;
    b.last_hit = static_cast<int8_t>(jn);
    if (config.blood_effects) blood({b.x, b.y, b.z}, 0.08f, 240, scaled(s, 0.6f), 0, 0.06f, -24, 10);
    return false;
  }
  b.life = 0;
  return true;
}

constexpr float ZONES_TOP = 2.04f;

int zone_at(const Bullet& b, const Human& j) {
  float h = b.y - j.y;
  if (h < 0 || h >= ZONES_TOP) return -1;  // above or below every zone: skip the distance
  float dx = b.x - j.x, dz = b.z - j.z;
  // Far to the side of the widest zone (with a margin for rounding): skip the square root.
  if (std::fabs(dx) > 0.27f || std::fabs(dz) > 0.27f) return -1;
  float r = std::sqrt(dx * dx + dz * dz);
  for (int k = 0; k < 3; k++)
    if (r < zones[k].radius && h >= zones[k].low && h < zones[k].high) return k;
  return -1;
}

// What a bullet can meet in this frame's flight: the characters and props near its path, picked
// once per bullet instead of tested at every step. Nothing moves while the bullets fly (a hit
// only lowers hit points and sets a push for the next update, a prop knocked over tumbles in its
// own update), so only these can pass the step tests, which stay as they were, in index order.
struct Nearby {
  int8_t humans[MAX_HUMANS];
  int human_count;
  int8_t articles[MAX_ARTICLES];
  int article_count;
};

// The box the step points lie in, widened by far more than the rounding of up to 255 added
// steps (half a unit in the last place each, relative to the size of the coordinates).
struct PathBox {
  float x0, y0, z0, x1, y1, z1;
};
constexpr float ZONES_SIDE = 0.27f;  // zone_at's cut-off to the side

PathBox path_box(const Vec3& a, const Vec3& b) {
  float size = 0;
  for (float v : {a.x, a.y, a.z, b.x, b.y, b.z}) size = std::fmax(size, std::fabs(v));
  float m = 0.01f + 3e-5f * size;
  return {std::fmin(a.x, b.x) - m, std::fmin(a.y, b.y) - m, std::fmin(a.z, b.z) - m,
          std::fmax(a.x, b.x) + m, std::fmax(a.y, b.y) + m, std::fmax(a.z, b.z) + m};
}

bool near_path(const PathBox& box, float x, float y, float z, float side, float below, float above) {
  return x >= box.x0 - side && x <= box.x1 + side && z >= box.z0 - side && z <= box.z1 + side &&
         y >= box.y0 - below && y <= box.y1 + above;
}

void find_nearby(const Bullet& b, const PathBox& box, Nearby* out) {
  out->human_count = 0;
  for (int jn = 0; jn < MAX_HUMANS; jn++) {
    const Human& j = humans[jn];
    // Feet up to the top of the zones below a step point, as zone_at measures them.
    if (is_alive(j) && j.team != b.team && near_path(box, j.x, j.y, j.z, ZONES_SIDE, ZONES_TOP, 0))
      out->humans[out->human_count++] = static_cast<int8_t>(jn);
  }
  out->article_count = 0;
  for (int a = 0; a < MAX_ARTICLES; a++) {
    if (!article_standing(a)) continue;
    float reach = article_bullet_reach(a);
    const Article& art = articles[a];
    if (reach > 0 && near_path(box, art.x, art.y, art.z, reach, reach, reach))
      out->articles[out->article_count++] = static_cast<int8_t>(a);
  }
}

// Returns true when the bullet stops in a body.
bool test_characters(Bullet& b, const Vec3& s, const Nearby& nearby) {
  for (int k = 0; k < nearby.human_count; k++) {
    int jn = nearby.humans[k];
    const Human& j = humans[jn];
    if (!is_alive(j) || j.team == b.team || jn == b.last_hit) continue;
    int zone = zone_at(b, j);
    if (zone >= 0 && hit_character(b, s, zone, jn)) return true;
  }
  return false;
}

void test_articles(Bullet& b, const Vec3& s, const Nearby& nearby) {
  for (int k = 0; k < nearby.article_count; k++) {
    int a = nearby.articles[k];
    if (!article_in_bullet_reach(a, b.x, b.y, b.z)) continue;
    Vec3 p{b.x, b.y, b.z};
    smoke(p, 0.1f, 10, 160, scaled(s, -0.12f), 0.01f, -12, 255);
    smoke(p, 0.1f, 10, 160, scaled(s, 0.12f), 0.01f, -12, 255);
    bullet_hits_article(a, b.damage);
    b.damage = static_cast<uint8_t>(static_cast<int>(b.damage * 0.7f));
  }
}

int wall_sound() { return game_rand() % 3 == 1 ? SOUND_RICOCHET : SOUND_WALL; }

// Returns true when the wall stops the bullet.
bool hit_wall(Bullet& b, const Vec3& s) {
  Vec3 p{b.x, b.y, b.z};
  smoke(p, 0.15f, 20, 160, scaled(s, -0.14f), 0.012f, -8, 20);
  play_sound_at(p.x, p.y, p.z, wall_sound(), 80);
  emit_noise(p.x, p.y, p.z, 3.0f, 255);
  if (b.pierce < 1) {
    b.life = 0;
    return true;
  }
  b.damage = static_cast<uint8_t>(static_cast<int>(b.damage * 0.6f));
  b.pierce--;
  smoke(p, 0.15f, 20, 160, scaled(s, 0.25f), 0.01f, -8, 20);
  return false;
}

void near_miss(const Bullet& b) {
  if (!player_in_table() || b.team == humans[player].team) return;
  float dx = b.x - camera_x, dy = b.y - camera_y, dz = b.z - camera_z;
  if (std::sqrt(dx * dx + dy * dy + dz * dz) < NEAR_MISS_RANGE)
    play_sound_at(b.x, b.y, b.z, SOUND_NEAR_MISS, 80);
}

// A face crossed between two step points, which the point test inside the block never saw.
void thin_wall(Bullet& b, const Vec3& s) {
  Vec3 from{b.x - b.speed * s.x, b.y - b.speed * s.y, b.z - b.speed * s.z}, to{b.x, b.y, b.z}, hit;
  if (trace_nearest_face(&from, &to, &hit) == -1) return;
  smoke(hit, 0.12f, 20, 150, scaled(s, -0.1f), 0.01f, -9, 255);
  smoke(hit, 0.12f, 20, 150, scaled(s, 0.2f), 0.01f, -9, 255);
  play_sound_at(hit.x, hit.y, hit.z, wall_sound(), 75);
  b.damage = static_cast<uint8_t>(static_cast<int>(b.damage * (b.pierce >= 1 ? 0.75f : 0.55f)));
}

void update_bullet(Bullet& b) {
  b.life--;
  if (game_rand() % 2 == 1) emit_noise(b.x, b.y, b.z, 2.0f, 255);
  float c = std::cos(b.pitch);
  Vec3 s{BULLET_STEP * std::sin(b.yaw) * c, BULLET_STEP * std::sin(b.pitch),
         BULLET_STEP * std::cos(b.yaw) * c};
  Vec3 start{b.x, b.y, b.z}, end{b.x + b.speed * s.x, b.y + b.speed * s.y, b.z + b.speed * s.z};
  bool clear = !segment_blocked(&start, &end);
  bool wall_hit = false;
  Nearby nearby;
  find_nearby(b, path_box(start, end), &nearby);
  for (int step = 0; step < b.speed; step++) {
    b.x += s.x;
    b.y += s.y;
    b.z += s.z;
    if (test_characters(b, s, nearby)) break;
    test_articles(b, s, nearby);
    if (!clear && point_in_blocks(b.x, b.y, b.z)) {
      wall_hit = true;
      if (hit_wall(b, s)) return;
    }
    near_miss(b);
  }
  if (!clear && !wall_hit) thin_wall(b, s);
}

}  // namespace

int spawn_bullet(float x, float y, float z, float yaw, float pitch, int speed, int life,
                 int damage, int pierce, int team) {
  for (int i = 0; i < MAX_BULLETS; i++) {
    Bullet& b = bullets[i];
    if (b.life != 0) continue;
    b = {x, y, z, yaw, pitch, static_cast<uint8_t>(speed), static_cast<uint8_t>(life),
         static_cast<uint8_t>(damage), static_cast<int8_t>(pierce), -1, static_cast<int8_t>(team),
         OWNER_OTHER};
    return i;
  }
  return -1;
}

void update_bullets() {
  for (Bullet& b : bullets)
    if (b.life > 0) update_bullet(b);
}

void reset_bullets() {
  for (Bullet& b : bullets) b.life = 0;
}

void reset_shot_statistics() {
  shots_fired = shots_hit = head_shots = kills = 0;
  pellet_hits = pellet_head_shots = 0;
}
