#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "shell/process.h"
#include "world/block_map.h"
#include "world/collision.h"
#include "world_fixture.h"

namespace {

using namespace world_test;

void expect_vec(const Vec3& got, const Vec3& want, const char* what, int i) {
  EXPECT_NEAR(got.x, want.x, 1e-6f) << what << " " << i;
  EXPECT_NEAR(got.y, want.y, 1e-6f) << what << " " << i;
  EXPECT_NEAR(got.z, want.z, 1e-6f) << what << " " << i;
}

TEST(BlockMap, UnitBoxFaceTables) {
  Block box = unit_box();
  load_blocks({box});
  EXPECT_EQ(std::memcmp(&blocks[0], &box, sizeof box), 0);  // kept in file units, byte for byte

  struct Face {
    Vec3 normal, center;
    float plane_d;
  } faces[6] = {
      {{0, 1, 0}, {0.5f, 1, 0.5f}, -1},     // top
      {{0, -1, 0}, {0.5f, 0, 0.5f}, 0},     // bottom
      {{0, 0, -1}, {0.5f, 0.5f, 0}, 0},     // z = 0
      {{1, 0, 0}, {1, 0.5f, 0.5f}, -1},     // x = 1
      {{0, 0, 1}, {0.5f, 0.5f, 1}, -1},     // z = 1
      {{-1, 0, 0}, {0, 0.5f, 0.5f}, 0},     // x = 0
  };
  for (int f = 0; f < 6; ++f) {
    expect_vec(face_normal[f], faces[f].normal, "normal", f);
    expect_vec(face_center[f], faces[f].center, "center", f);
    expect_vec(Vec3{face_plane[f].a, face_plane[f].b, face_plane[f].c}, faces[f].normal, "plane", f);
    EXPECT_NEAR(face_plane[f].d, faces[f].plane_d, 1e-6f) << "plane d " << f;
  }
  EXPECT_FLOAT_EQ(zone_limit_x, 0.5f);
  EXPECT_FLOAT_EQ(zone_limit_z, 0.5f);
  EXPECT_EQ(x_zone_mask[0], 0b1110);  // bands 1, 2 and 3
  EXPECT_EQ(z_zone_mask[0], 0b1110);
}

TEST(BlockMap, ZoneMasksSpanEveryBandBetweenTheExtremes) {
  // Mean |x| over all corners is (15 + 5 + 30) / 3 = 16.67 file units.
  load_blocks({file_box(-20, 0, 0, -10, 10, 10), file_box(0, 0, 0, 10, 10, 10),
               file_box(-30, 0, 0, 30, 10, 10)});
  EXPECT_NEAR(zone_limit_x, 50.0f / 3 * 0.1f, 1e-6f);
  EXPECT_FLOAT_EQ(zone_limit_z, 0.5f);
  EXPECT_EQ(x_zone_mask[0], 0b0011);  // -20 is below -T, -10 is in band 1
  EXPECT_EQ(x_zone_mask[1], 0b0110);  // 0 belongs to band 1, 10 to band 2
  EXPECT_EQ(x_zone_mask[2], 0b1111);  // spans all four
  for (int b = 0; b < 3; ++b) EXPECT_EQ(z_zone_mask[b], 0b1110) << b;
}

TEST(BlockMap, CollinearFirstCornersTakeTheNormalFromTheLastThree) {
  Block b = unit_box();
  b.x[2] = 5;  // corner 2 onto the diagonal from corner 3 to corner 1: d0, d1, d2 of the top
  b.z[2] = 5;  // lie on one line
  load_blocks({b});
  expect_vec(face_normal[0], Vec3{0, 1, 0}, "normal", 0);
}

TEST(BlockMap, WedgeWithCollapsedFacesIsNeverSolid) {
  Block wedge = unit_box();
  wedge.y[2] = wedge.y[6];  // corners 2 and 3 onto 6 and 7: the top slopes down toward z = 1
  wedge.y[3] = wedge.y[7];
  load_blocks({wedge});
  expect_vec(face_normal[4], Vec3{0, 0, 0}, "normal", 4);  // collapsed to a line
  expect_vec(face_normal[3], Vec3{0, 0, 0}, "normal", 3);  // its d1 and d2 coincide
  for (Vec3 p : {Vec3{0.5f, 0.2f, 0.3f}, Vec3{0.1f, 0.5f, 0.1f}, Vec3{0.9f, 0.1f, 0.5f}})
    EXPECT_EQ(point_in_blocks(p.x, p.y, p.z), 0) << p.x << " " << p.y << " " << p.z;
  // A ray is stopped only where the point just past the face is inside the block, so the wedge
  // does not stop rays either.
  Vec3 from{0.5f, 0.2f, -1}, to{0.5f, 0.2f, 2};
  EXPECT_EQ(trace_nearest_face(&from, &to, nullptr), -1);
}

// Every malformed file must load without reading past its end and without leaving anything of the
// previous map behind.
TEST(BlockMap, MalformedFilesLoadOnlyWhatTheyHold) {
  std::vector<Block> marked;
  for (int i = 0; i < 200; ++i) {
    Block b = file_box(i * 20.0f, 0, 0, i * 20.0f + 10, 10, 10);
    b.reserved = i;
    marked.push_back(b);
  }
  auto file = [&](std::vector<std::string> names, int16_t count, int records, size_t keep) {
    std::vector<uint8_t> bytes = header_bytes(names, count);
    append_blocks(&bytes, std::vector<Block>(marked.begin(), marked.begin() + records));
    if (keep < bytes.size()) bytes.resize(keep);
    return bytes;
  };
  const size_t ALL = SIZE_MAX;
  const std::string name31(31, 'a');
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int count;
    const char* name0;
    const char* name1;
  } cases[] = {
      {"empty file", {}, 0, "", ""},
      {"cut inside the names", file({"floor.bmp", "wall.bmp"}, 3, 3, 35), 0, "floor.bmp", "wall"},
      {"names but no count", file({"floor.bmp"}, 3, 3, 310), 0, "floor.bmp", ""},
      {"half a count", file({"floor.bmp"}, 3, 3, 311), 0, "floor.bmp", ""},
      {"negative count", file({"floor.bmp"}, -1, 2, ALL), 0, "floor.bmp", ""},
      {"most negative count", file({}, -32768, 2, ALL), 0, "", ""},
      {"fewer records than declared", file({}, 5, 4, 312 + 3 * 316 + 150), 3, "", ""},
      {"more than the table holds", file({}, 200, 200, ALL), 160, "", ""},
      {"31-character name", file({name31, "b.bmp"}, 1, 1, ALL), 1, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
       "b.bmp"},
      {"zero blocks", file({"floor.bmp"}, 0, 0, ALL), 0, "floor.bmp", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load_blocks({file_box(0, 0, 0, 10, 10, 10), file_box(20, 0, 0, 30, 10, 10),
                 file_box(40, 0, 0, 50, 10, 10), file_box(60, 0, 0, 70, 10, 10)});
    face_memory[3][9] = 4;
    std::string name = unique_name("malformed.bd1");
    write_file(name, c.bytes);
    running = 1;
    load_block_map(map_dir().c_str(), name.c_str());
    std::remove((map_dir() + name).c_str());
    EXPECT_EQ(running, 1);  // a bad file is not an open failure
    ASSERT_EQ(block_count, c.count);
    EXPECT_STREQ(block_texture_names[0], c.name0);
    EXPECT_STREQ(block_texture_names[1], c.name1);
    for (int b = 0; b < c.count; ++b) ASSERT_EQ(blocks[b].reserved, b);
    // Nothing of the previous map or of a partly read record remains.
    for (int b = c.count; b < 4; ++b) {
      Block zero{};
      EXPECT_EQ(std::memcmp(&blocks[b], &zero, sizeof zero), 0) << "block " << b;
      EXPECT_EQ(face_normal[b * 6].y, 0.0f) << "block " << b;
    }
    if (c.count == 0) {
      EXPECT_EQ(point_in_blocks(0.5f, 0.5f, 0.5f), 0);
    }
    EXPECT_EQ(face_memory[3][9], 0);
  }
}

TEST(BlockMap, BlocksWithUnusableCornersBecomeEmpty) {
  Block not_a_number = file_box(0, 0, 0, 10, 10, 10), huge = not_a_number;
  not_a_number.y[5] = NAN;
  huge.x[2] = 1e30f;
  load_blocks({not_a_number, huge, file_box(20, 0, 0, 30, 10, 10)});
  Block zero{};
  EXPECT_EQ(std::memcmp(&blocks[0], &zero, sizeof zero), 0);
  EXPECT_EQ(std::memcmp(&blocks[1], &zero, sizeof zero), 0);
  EXPECT_FLOAT_EQ(zone_limit_x, 25.0f / 3 * 0.1f);
  EXPECT_EQ(point_in_blocks(0.5f, 0.5f, 0.5f), 0);
  EXPECT_EQ(point_in_blocks(2.5f, 0.5f, 0.5f), 1);  // the good block after them keeps its index
  uint8_t face;
  EXPECT_EQ(find_block_at(2.5f, 0.5f, 0.5f, 0, &face), 2);
  Vec3 from{-1, 0.5f, 0.5f}, to{4, 0.5f, 0.5f};
  EXPECT_EQ(trace_nearest_face(&from, &to, nullptr), 2 * 6 + 5);
}

TEST(BlockMap, OpenFailureReportsAndStopsTheProgram) {
  std::string long_dir(600, 'd');
  for (const std::string& dir : {map_dir(), long_dir + "/"}) {
    running = 1;
    testing::internal::CaptureStderr();
    load_block_map(dir.c_str(), unique_name("missing.bd1").c_str());
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(running, 0) << dir.size();
    EXPECT_NE(said.find("error"), std::string::npos) << said;
    EXPECT_NE(said.find("block data open failed"), std::string::npos) << said;
  }
}

}  // namespace
