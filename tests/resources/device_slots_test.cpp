// Texture and model slots: loading, the in-between meshes, the guards on slot numbers and files.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "render/model_render.h"
#include "resources/device_slots.h"
#include "support/gl_device.h"
#include "support/test_files.h"

using namespace test_files;
using gl_device::GlTest;

namespace {

// A strip of `n` triangles along x at height `y`, with u = vertex index: the same vertex order
// in every pose, as the walk and run files are made.
std::string pose_x(int n, float y, int materials = 1) {
  std::string s = "xof 0303txt 0032\nMesh {\n " + std::to_string(n + 2) + ";\n";
  for (int i = 0; i < n + 2; ++i)
    s += " " + std::to_string(i) + ";" + std::to_string(y + (i % 2)) + ";0;" +
         (i == n + 1 ? ";\n" : ",\n");
  s += " " + std::to_string(n) + ";\n";
  for (int i = 0; i < n; ++i)
    s += " 3;" + std::to_string(i) + "," + std::to_string(i + 1) + "," + std::to_string(i + 2) +
         (i == n - 1 ? ";;\n" : ";,\n");
  s += " MeshTextureCoords { " + std::to_string(n + 2) + ";";
  for (int i = 0; i < n + 2; ++i) s += std::to_string(i) + ";0;" + (i == n + 1 ? ";" : ",");
  s += " }\n MeshMaterialList { " + std::to_string(materials) + "; " + std::to_string(n) + ";";
  for (int i = 0; i < n; ++i) s += std::to_string(i % materials) + (i == n - 1 ? ";" : ",");
  s += "; }\n}\n";
  return s;
}

using DeviceSlots = GlTest;

TEST_F(DeviceSlots, InBetweenMeshLiesHalfwayBetweenItsSources) {
  write_text(temp_path("pose_a.x"), pose_x(4, 0.0f, 2));
  write_text(temp_path("pose_b.x"), pose_x(4, 10.0f));
  write_text(temp_path("pose_c.x"), pose_x(5, 0.0f));
  load_model(temp_path("pose_a.x").c_str(), 17);
  load_model(temp_path("pose_b.x").c_str(), 18);
  load_model(temp_path("pose_c.x").c_str(), 19);
  ASSERT_TRUE(model_loaded(17) && model_loaded(18) && model_loaded(19));
  EXPECT_EQ(model_subsets[17], 2u);

  blend_meshes(17, 18, 47, 0.5f);
  ASSERT_TRUE(model_loaded(47));
  const Model& a = models[17];
  const Model& m = models[47];
  ASSERT_EQ(m.vertex_count, a.vertex_count);
  for (int i = 0; i < m.vertex_count; ++i) {
    EXPECT_FLOAT_EQ(m.vertices[i].x, a.vertices[i].x);
    EXPECT_FLOAT_EQ(m.vertices[i].y, a.vertices[i].y + 5.0f);  // halfway to b, 10 above
    EXPECT_FLOAT_EQ(m.vertices[i].u, static_cast<float>(i));   // a's texture coordinates
  }
  EXPECT_EQ(model_subsets[47], 2u);  // the first source's subsets

  blend_meshes(17, 19, 48, 0.5f);  // different vertex counts: nothing to blend
  EXPECT_FALSE(model_loaded(48));
  blend_meshes(17, 33, 49, 0.5f);  // an empty source
  EXPECT_FALSE(model_loaded(49));
  release_models();
  for (int s = 0; s < MODEL_SLOTS; ++s) EXPECT_FALSE(model_loaded(s)) << s;
  EXPECT_EQ(gfx_live_buffers(), 0);
}

TEST_F(DeviceSlots, MissingAndBrokenFilesLeaveEmptySlots) {
  write_text(temp_path("broken.x"), "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;; }");
  write_text(temp_path("broken.bmp"), "BM this is no picture");
  write_file(temp_path("good.bmp"), solid_bmp(8, 8, 1, 2, 3));
  write_text(temp_path("pose_a.x"), pose_x(4, 0.0f));
  load_model(temp_path("pose_a.x").c_str(), 62);
  load_model(temp_path("broken.x").c_str(), 62);  // released first, then not refilled
  EXPECT_FALSE(model_loaded(62));
  EXPECT_EQ(model_subsets[62], 0u);
  load_model("./no/such/file.x", 61);
  EXPECT_FALSE(model_loaded(61));

  load_texture(temp_path("good.bmp").c_str(), 58, 0);
  EXPECT_TRUE(texture_loaded(58));
  load_texture(temp_path("broken.bmp").c_str(), 58, 0);
  EXPECT_FALSE(texture_loaded(58));
  load_texture("./no/such/file.dds", 35, 0);
  EXPECT_FALSE(texture_loaded(35));
  EXPECT_EQ(gfx_live_textures(), 0);
}

TEST_F(DeviceSlots, SlotNumbersOutsideTheTablesAreIgnored) {
  write_file(temp_path("good.bmp"), solid_bmp(8, 8, 1, 2, 3));
  write_text(temp_path("pose_a.x"), pose_x(4, 0.0f));
  for (int slot : {-1, TEXTURE_SLOTS, 1000}) {
    load_texture(temp_path("good.bmp").c_str(), slot, 0);
    EXPECT_FALSE(texture_loaded(slot));
    release_texture(slot);
    set_texture_slot(slot);
    EXPECT_EQ(gfx_current_texture(), 0u);
  }
  for (int slot : {-1, MODEL_SLOTS, 1000}) {
    load_model(temp_path("pose_a.x").c_str(), slot);
    EXPECT_FALSE(model_loaded(slot));
    draw_model(0, 0, 5, 0, 0, 0, 1, slot, slot);  // nothing to draw, nothing read
    blend_meshes(slot, slot, slot, 0.5f);
  }
  EXPECT_EQ(gfx_live_textures(), 0);
  EXPECT_EQ(gfx_live_buffers(), 0);
}

TEST_F(DeviceSlots, FixedListsNameTheSlotsTheyFill) {
  // Slots other parts fill have no fixed file.
  for (int slot : {0, 9, 20, 29, 30, 35, 42, 43, 58}) EXPECT_EQ(FIXED_TEXTURE_PATHS[slot], nullptr);
  EXPECT_STREQ(FIXED_TEXTURE_PATHS[10], "./data/scope.dds");
  EXPECT_STREQ(FIXED_TEXTURE_PATHS[57], "./data/article/cone.bmp");
  for (int slot = 47; slot <= 56; ++slot) EXPECT_EQ(FIXED_MODEL_PATHS[slot], nullptr);
  EXPECT_EQ(FIXED_MODEL_PATHS[62], nullptr);
  EXPECT_STREQ(FIXED_MODEL_PATHS[26], "./data/sky/sky.x");
  EXPECT_STREQ(FIXED_MODEL_PATHS[61], "./data/article/cone.x");
  // With none of the files present start-up leaves every slot empty and does not fail.
  load_fixed_models();
  for (int s = 0; s < MODEL_SLOTS; ++s) EXPECT_FALSE(model_loaded(s)) << s;
}

}  // namespace

namespace {

// Without a video system there is no device: the box says so in the game's words and start-up
// can stop.
TEST(DeviceFailure, NoVideoSystemShowsTheCreateMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
        bool ok = create_device();
        release_device();
        _exit(ok ? 1 : 0);
      },
      testing::ExitedWithCode(0), "ERROR: Direct3D\xe3\x81\xae\xe4\xbd\x9c\xe6\x88\x90");
}

}  // namespace
