// Which records of the object tables are drawn, and where: every model slot holds a small cube,
// so each drawn record is one draw call and a patch of its texture on the picture.
#include <gtest/gtest.h>

#include "characters/bullets.h"
#include "characters/tables.h"
#include "fixture.h"
#include "flow/mission_load.h"
#include "objects/articles.h"
#include "objects/grenades.h"
#include "objects/weapon_items.h"
#include "render/frame.h"
#include "state/camera.h"

using namespace screens_test;

namespace {

constexpr uint32_t BLACK = 0xff000000u;

class Objects : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    for (int slot = 0; slot < MODEL_SLOTS; ++slot) put_cube_model(slot, 1.0f);
    clear_world_tables();
    camera_x = camera_y = camera_z = 0;
    camera_yaw = camera_pitch = camera_roll = 0;
  }
  void TearDown() override {
    for (int slot = 0; slot < MODEL_SLOTS; ++slot) release_model(slot);
    clear_world_tables();
  }
  // Draws with `pass` in the scene's view and returns the draw calls it made.
  static int draws_of(void (*pass)()) {
    begin(BLACK);
    gfx_set_projection(gfx_perspective_fov_lh(65 * 0.017453289f, 1.3333334f, 0.1f, 80.0f));
    set_view();
    int before = gfx_draw_calls();
    pass();
    return gfx_draw_calls() - before;
  }
};

TEST_F(Objects, OnlyRecordsInUseAreDrawn) {
  bullets[3].life = 5;
  bullets[3].z = 5;
  bullets[7].life = 1;
  bullets[7].z = 6;
  bullets[9].life = 0;  // free
  EXPECT_EQ(draws_of(draw_bullets), 2);

  weapon_items[0].weapon = 1;
  weapon_items[5].weapon = 22;
  weapon_items[6].weapon = 0;  // free
  for (WeaponItem& w : weapon_items) w.z = 5;
  EXPECT_EQ(draws_of(draw_weapon_items), 2);

  grenades[2].active = 1;
  grenades[2].z = 5;
  grenades[4].active = 0;
  EXPECT_EQ(draws_of(draw_grenades), 1);

  struct Case {
    int8_t condition, kind;
  };
  // Standing, tumbling (negative), gone, and a kind outside the table that must not be looked up.
  const Case cases[] = {{10, 0}, {-5, 3}, {0, 1}, {10, 13}, {10, -1}};
  for (int i = 0; i < 5; ++i) {
    articles[i].condition = cases[i].condition;
    articles[i].kind = cases[i].kind;
    articles[i].z = 5;
  }
  EXPECT_EQ(draws_of(draw_articles), 2);
}

// A weapon on the floor shows its own texture, a grenade the case bomb's.
TEST_F(Objects, ModelsCarryTheirTablesTextures) {
  GfxTexture red = solid_texture(255, 0, 0), green = solid_texture(0, 255, 0);
  const WeaponSpec& rifle = weapon_spec(1);
  const WeaponSpec& bomb = weapon_spec(WEAPON_CASE_BOMB);
  textures[rifle.texture] = red;
  textures[bomb.texture] = green;
  weapon_items[0].weapon = 1;
  weapon_items[0].z = 8;
  draws_of(draw_weapon_items);
  expect_rgb(at(320, 240), 255, 0, 0, 0);
  clear_weapon_items();
  grenades[0].active = 1;
  grenades[0].z = 8;
  draws_of(draw_grenades);
  expect_rgb(at(320, 240), 0, 255, 0, 0);
  textures[rifle.texture] = textures[bomb.texture] = 0;
  gfx_release_texture(red);
  gfx_release_texture(green);
}

}  // namespace
