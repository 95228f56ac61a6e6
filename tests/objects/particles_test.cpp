#include <cmath>

#include "objects_fixture.h"

namespace objects_test {
namespace {

class ParticlesTest : public ObjectsTest {};

// Frames in which a particle is drawn: the one it was made in, then one per update that leaves
// it alive. The alphas it shows in them are collected too.
std::vector<int> drawn_alphas(int alpha, int alpha_step, int life) {
  clear_particles();
  spawn_particle(0, 0, 0, 0, 1, 0, alpha, 0, 0, 0, 0, 0, 0, 0, alpha_step, life, TEX_SMOKE);
  std::vector<int> seen;
  for (int frame = 0; frame < 300 && particles[0].life != 0; frame++) {
    seen.push_back(particles[0].alpha);
    update_particles();
  }
  return seen;
}

TEST_F(ParticlesTest, LifetimeEndsByCountOrByFading) {
  struct Case {
    int alpha, alpha_step, life, frames, last_alpha;
  } cases[] = {
      {120, -10, 255, 12, 10},  // no limit: the update that would reach alpha 0 ends it
      {160, 0, 2, 2, 160},      // explosion flash: made, then one more frame
      {160, 0, 1, 1, 160},      // muzzle flash
      {255, -5, 20, 20, 160},   // the count runs out before the fading does
      {10, -12, 255, 1, 10},    // the first step would go below zero
      {250, 10, 3, 3, 14},      // brightening wraps in 8 bits (250, 4, 14) and does not end it
  };
  for (const Case& c : cases) {
    std::vector<int> seen = drawn_alphas(c.alpha, c.alpha_step, c.life);
    ASSERT_EQ((int)seen.size(), c.frames) << c.alpha << " " << c.alpha_step << " " << c.life;
    EXPECT_EQ(seen.front(), c.alpha);
    EXPECT_EQ(seen.back(), c.last_alpha) << c.alpha << " " << c.alpha_step << " " << c.life;
  }
}

TEST_F(ParticlesTest, ArgumentsLandInTheirFieldsAndMoveEachFrame) {
  // Spin, gravity and growth are told apart by their effects.
  spawn_particle(1, 2, 3, 0.5f, 0.2f, 30, 200, 0.1f, 0.05f, -0.1f, 0.25f, -0.015f, 0.01f, 2, -1,
                 25, TEX_CARTRIDGE);
  const Particle& p = particles[0];
  EXPECT_EQ(p.darkness, 30);
  EXPECT_EQ(p.texture, TEX_CARTRIDGE);
  EXPECT_FLOAT_EQ(p.spin, 0.25f);
  EXPECT_FLOAT_EQ(p.gravity, -0.015f);
  EXPECT_FLOAT_EQ(p.growth, 0.01f);
  float y = 2, vy = 0.05f;
  for (int i = 0; i < 3; i++) {
    update_particles();
    y += vy;  // moves with last frame's speed, then gravity acts
    vy -= 0.015f;
  }
  EXPECT_FLOAT_EQ(p.x, 1.3f);
  EXPECT_FLOAT_EQ(p.y, y);
  EXPECT_LT(p.y - 2.0f, 3 * 0.05f);  // falls faster every frame
  EXPECT_FLOAT_EQ(p.z, 2.7f);
  EXPECT_FLOAT_EQ(p.angle, 1.25f);
  EXPECT_FLOAT_EQ(p.size, 0.23f);
  EXPECT_EQ(p.darkness, 36);
  EXPECT_EQ(p.alpha, 197);
  EXPECT_EQ(p.life, 22);
}

TEST_F(ParticlesTest, FullTableDropsTheSpawnAndAFreedSlotIsReused) {
  for (int i = 0; i < MAX_PARTICLES + 1; i++)
    spawn_particle((float)i, 0, 0, 0, 1, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, i == 5 ? 1 : 50,
                   TEX_SMOKE);
  EXPECT_EQ(live_particles(), MAX_PARTICLES);
  EXPECT_FLOAT_EQ(particles[MAX_PARTICLES - 1].x, MAX_PARTICLES - 1);  // the 221st left nothing
  update_particles();  // slot 5 (life 1) frees
  spawn_particle(999, 0, 0, 0, 1, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 50, TEX_SMOKE);
  EXPECT_FLOAT_EQ(particles[5].x, 999);
  EXPECT_EQ(live_particles(), MAX_PARTICLES);
}

void expect_vec(const Vec3& v, float x, float y, float z, const char* what) {
  EXPECT_NEAR(v.x, x, 1e-5f) << what;
  EXPECT_NEAR(v.y, y, 1e-5f) << what;
  EXPECT_NEAR(v.z, z, 1e-5f) << what;
}

TEST_F(ParticlesTest, DecalAxesLieInTheSurface) {
  struct Case {
    const char* what;
    Vec3 normal;
    float angle;
    Vec3 u, v;
  } cases[] = {
      {"floor", {0, 1, 0}, 0, {0, 0, -1}, {-1, 0, 0}},
      {"ceiling", {0, -1, 0}, 0, {0, 0, 1}, {-1, 0, 0}},
      {"wall facing +x", {1, 0, 0}, 0, {0, 0, -1}, {0, 1, 0}},
      {"wall facing +z", {0, 0, 1}, 0, {1, 0, 0}, {0, 1, 0}},
      {"floor, turned", {0, 1, 0}, 1.570796f, {-1, 0, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    clear_decals();
    spawn_decal({1, 2, 3}, nullptr, c.normal, c.angle, 0.3f, 0, 150, -1, TEX_BLOOD, -1, 160);
    const Decal& d = decals[0];
    expect_vec(d.axis_u, c.u.x, c.u.y, c.u.z, c.what);
    expect_vec(d.axis_v, c.v.x, c.v.y, c.v.z, c.what);
    EXPECT_FLOAT_EQ(d.x, 1);
    EXPECT_FLOAT_EQ(d.vel_x, 0);
  }
}

TEST_F(ParticlesTest, WallStainWaitsForItsDelayThenFadesOut) {
  spawn_decal({0, 1, 0}, nullptr, {1, 0, 0}, 0, 0.3f, 0, 3, -1, TEX_BLOOD, -1, 2);
  std::vector<int> alphas;
  for (int frame = 0; frame < 20 && decals[0].life != 0; frame++) {
    update_decals();
    alphas.push_back(decals[0].life != 0 ? decals[0].alpha : -1);
  }
  EXPECT_EQ(alphas, (std::vector<int>{3, 3, 2, 1, -1}));
}

TEST_F(ParticlesTest, DecalCountsDownMovesAndGrows) {
  Vec3 vel = {0.1f, 0, 0};
  spawn_decal({0, 0, 0}, &vel, {0, 1, 0}, 0, 1.0f, 0.5f, 100, 0, TEX_BLOOD, 3, 0);
  update_decals();
  update_decals();
  EXPECT_FLOAT_EQ(decals[0].x, 0.2f);
  EXPECT_FLOAT_EQ(decals[0].size, 2.0f);
  EXPECT_EQ(decals[0].life, 1);
  update_decals();
  EXPECT_EQ(decals[0].life, 0);
}

TEST_F(ParticlesTest, ThirteenthDecalIsDropped) {
  for (int i = 0; i < MAX_DECALS + 1; i++)
    spawn_decal({(float)i, 0, 0}, nullptr, {0, 1, 0}, 0, 1, 0, 100, -1, TEX_BLOOD, -1, 0);
  for (int i = 0; i < MAX_DECALS; i++) EXPECT_FLOAT_EQ(decals[i].x, (float)i);
  clear_decals();
  for (const Decal& d : decals) EXPECT_EQ(d.life, 0);
}

}  // namespace
}  // namespace objects_test
