// Which pieces of a character are drawn, and where: each piece's model is a cube in a region of
// its own, so the picture shows which ones were drawn.
#include <gtest/gtest.h>

#include <string>

#include "characters/human.h"
#include "characters/player_control.h"
#include "characters/tables.h"
#include "flow/mission_load.h"
#include "render/character_render.h"
#include "resources/device_slots.h"
#include "render_fixture.h"

using namespace render_test;

namespace {

// A cube of side `s` with its lower corner at (x, y, z), faces clockwise seen from outside.
std::string cube_at(float x, float y, float z, float s) {
  std::string out = "xof 0303txt 0032\nMesh {\n 8;\n";
  for (int i = 0; i < 8; ++i)
    out += std::to_string(x + s * (i & 1)) + ";" + std::to_string(y + s * ((i >> 1) & 1)) + ";" +
           std::to_string(z + s * ((i >> 2) & 1)) + (i == 7 ? ";;\n" : ";,\n");
  return out +
         " 6;\n 4;2,3,1,0;,\n 4;7,6,4,5;,\n 4;6,2,0,4;,\n 4;3,7,5,1;,\n 4;6,7,3,2;,\n"
         " 4;0,1,5,4;;\n}\n";
}

class CharacterPieces : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    reset_humans();
    weapon = 1;
    body_slot = human_type(0).body_model;
    arms_slot = weapon_spec(weapon).arms_model;
    weapon_slot = weapon_spec(weapon).model;
    // Models face -z and are drawn turned by pi: a piece modelled on +x shows on the left.
    load_piece(body_slot, cube_at(1.5f, 0, -0.5f, 1));     // left of the character
    load_piece(LEG_MODELS[0], cube_at(-2.5f, 0, -0.5f, 1));  // right
    load_piece(arms_slot, cube_at(-0.5f, 0, -0.5f, 1));     // above the shoulder pivot
    load_piece(weapon_slot, cube_at(-0.5f, -3, -0.5f, 1));  // far below it
    load_piece(27, cube_at(-0.5f, 0, -0.5f, 1));            // the empty hands, like the arms
    for (auto& s : skin_slot_of) s = 0xFF;
    player = 0;
    first_person = 0;
    show_own_body = 0;
  }
  void TearDown() override {
    release_models();
    player = -1;
    first_person = show_own_body = 0;
  }
  void load_piece(int slot, const std::string& text) {
    std::string path = temp_path("piece" + std::to_string(slot) + ".x");
    write_text(path, text);
    load_model(path.c_str(), slot);
    ASSERT_TRUE(model_loaded(slot)) << slot;
  }
  // One character 10 ahead of a camera at eye height 1, facing away from it.
  void draw(int8_t weapon_row, int8_t anim_frame) {
    Human& h = humans[0];
    h = Human{};
    h.state = STATE_READY;
    h.z = 10;
    h.weapon[0] = weapon_row;
    h.anim_frame = anim_frame;
    gfx_begin_frame();
    gfx_clear(true, 0xff000000u, true, 1.0f);
    gfx_set_fog_enabled(false);
    gfx_set_texture(0);
    gfx_set_projection(gfx_perspective_fov_lh(65 * 0.017453289f, 1.3333334f, 0.1f, 80.0f));
    const float eye[3] = {0, 1, 0}, at[3] = {0, 1, 1}, up[3] = {0, 1, 0};
    gfx_set_view(gfx_look_at_lh(eye, at, up));
    draw_characters();
  }
  bool lit(int x, int y) { return grey_at(x, y) > 128; }
  int weapon = 1, body_slot = 0, arms_slot = 0, weapon_slot = 0;
};

TEST_F(CharacterPieces, ViewAndOwnBodyRules) {
  struct Case {
    const char* name;
    int player_index, first, show_body, weapon_row;
    bool body, legs, arms, held;
  };
  const Case cases[] = {
      {"third person", 0, 0, 0, 1, true, true, true, true},
      {"own eyes", 0, 1, 0, 1, false, false, false, false},
      {"own eyes, showing the body", 0, 1, 1, 1, false, false, true, true},
      {"someone else in first person", -1, 1, 0, 1, true, true, true, true},
      {"empty hands", 0, 0, 0, 0, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player = c.player_index;
    first_person = c.first;
    show_own_body = c.show_body;
    draw(static_cast<int8_t>(c.weapon_row), 0);
    EXPECT_EQ(lit(252, 261), c.body);
    EXPECT_EQ(lit(388, 261), c.legs);
    EXPECT_EQ(lit(320, 200), c.arms);
    EXPECT_EQ(lit(320, 330), c.held);
  }
}

TEST_F(CharacterPieces, LegPoseFollowsTheAnimationFrame) {
  release_model(LEG_MODELS[0]);
  load_piece(56, cube_at(-2.5f, 0, -0.5f, 1));  // only the run06/run01 in-between pose
  struct Case {
    int8_t frame;
    bool legs;
  };
  const Case cases[] = {{1, true}, {0, false}, {2, false}, {-5, false}, {100, false}};
  for (const Case& c : cases) {
    draw(1, c.frame);
    EXPECT_EQ(lit(388, 261), c.legs) << static_cast<int>(c.frame);
  }
}

}  // namespace
