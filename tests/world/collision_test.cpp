#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "shell/random.h"
#include "world/collision.h"
#include "world_fixture.h"

namespace {

using namespace world_test;

class UnitBox : public testing::Test {
 protected:
  void SetUp() override { load_blocks({unit_box()}); }
};

TEST_F(UnitBox, PointInBlocks) {
  struct Case {
    Vec3 p;
    int inside;
  } cases[] = {
      {{0.5f, 0.5f, 0.5f}, 1},
      {{0.5f, 1.5f, 0.5f}, 0},
      {{0.5f, -0.5f, 0.5f}, 0},
      {{0.5f, 1.0f, 0.5f}, 0},    // exactly on the top plane counts as outside
      {{0.0f, 0.5f, 0.5f}, 0},    // and on a side plane
      {{0.5f, 0.999f, 0.5f}, 1},  // just below the top
      {{0.01f, 0.01f, 0.99f}, 1},  // near a corner
      {{1.01f, 0.5f, 0.5f}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(point_in_blocks(c.p.x, c.p.y, c.p.z), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
}

TEST_F(UnitBox, FindBlockAtReportsTheFaceItWasEnteredBy) {
  struct Case {
    int probe;
    Vec3 outside, inside;
    int entry_face;
  } cases[] = {
      {5, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, 1},  // from below
      {6, {0.5f, 1.5f, 0.5f}, {0.5f, 0.9f, 0.5f}, 0},   // from above
      {7, {0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.1f}, 2},
      {8, {1.5f, 0.5f, 0.5f}, {0.9f, 0.5f, 0.5f}, 3},
      {799, {-0.5f, 0.5f, 0.5f}, {0.1f, 0.5f, 0.5f}, 5},  // the last probe id
  };
  for (const Case& c : cases) {
    uint8_t face = 77;
    EXPECT_EQ(find_block_at(c.outside.x, c.outside.y, c.outside.z, c.probe, &face), -1);
    EXPECT_EQ(face, 77) << "not written when nothing is found";
    EXPECT_EQ(face_memory[0][c.probe], c.entry_face);
    EXPECT_EQ(find_block_at(c.inside.x, c.inside.y, c.inside.z, c.probe, &face), 0);
    EXPECT_EQ(face, c.entry_face) << "probe " << c.probe;
  }
}

TEST_F(UnitBox, ProbeIdsOutsideTheTableHaveNoMemory) {
  static uint8_t before[MAX_BLOCKS][MAX_PROBES];
  std::memcpy(before, face_memory, sizeof before);
  for (int probe : {-1, 800, 100000}) {
    uint8_t face = 77;
    EXPECT_EQ(find_block_at(0.5f, -0.5f, 0.5f, probe, &face), -1);
    EXPECT_EQ(find_block_at(0.5f, 0.5f, 0.5f, probe, &face), 0);
    EXPECT_EQ(face, 0);
  }
  EXPECT_EQ(std::memcmp(before, face_memory, sizeof before), 0);
}

TEST(Collision, OverlappingBlocksAnswerWithTheHigherIndex) {
  load_blocks({file_box(0, 0, 0, 10, 10, 10), file_box(5, 0, 5, 15, 10, 15)});
  uint8_t face = 77;
  // Seen outside block 0 through its far z face, but inside block 1 all along.
  EXPECT_EQ(find_block_at(0.75f, 0.5f, 1.4f, 3, &face), 1);
  EXPECT_EQ(face_memory[0][3], 4);
  EXPECT_EQ(find_block_at(0.75f, 0.5f, 0.75f, 3, &face), 1);
  EXPECT_EQ(face, 0) << "the entry face belongs to block 1, not block 0's face 4";
}

TEST(Collision, FaceMemoryIsClearedByTheNextMap) {
  load_blocks({unit_box()});
  uint8_t face = 0;
  find_block_at(1.5f, 0.5f, 0.5f, 40, &face);
  ASSERT_EQ(face_memory[0][40], 3);
  load_blocks({unit_box()});
  EXPECT_EQ(face_memory[0][40], 0);
}

TEST_F(UnitBox, TraceAndSegmentBlocked) {
  struct Case {
    const char* what;
    Vec3 from, to;
    int face;
    Vec3 hit;
  } cases[] = {
      {"through along z", {0.5f, 0.5f, -1}, {0.5f, 0.5f, 2}, 2, {0.5f, 0.5f, 0}},
      {"down through the top", {0.5f, 2, 0.5f}, {0.5f, -1, 0.5f}, 0, {0.5f, 1, 0.5f}},
      {"slanted through x = 1", {2, 0.2f, 0.5f}, {-1, 0.8f, 0.5f}, 3, {1, 0.4f, 0.5f}},
      {"from inside outwards", {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 3}, -1, {}},
      {"stops short", {0.5f, 0.5f, -2}, {0.5f, 0.5f, -0.5f}, -1, {}},
      {"misses beside", {1.5f, 0.5f, -1}, {1.5f, 0.5f, 2}, -1, {}},
      {"zero length", {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, -1, {}},
      {"ends inside", {0.5f, 0.5f, -1}, {0.5f, 0.5f, 0.5f}, 2, {0.5f, 0.5f, 0}},
      // Through the top edge of face 2: both faces are equally near, the lower index wins.
      {"exact tie on an edge", {0.5f, 2, -1}, {0.5f, 0, 1}, 0, {0.5f, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vec3 hit{9, 9, 9};
    EXPECT_EQ(trace_nearest_face(&c.from, &c.to, &hit), c.face);
    if (c.face >= 0) {
      EXPECT_NEAR(hit.x, c.hit.x, 1e-6f);
      EXPECT_NEAR(hit.y, c.hit.y, 1e-6f);
      EXPECT_NEAR(hit.z, c.hit.z, 1e-6f);
    } else {
      EXPECT_EQ(hit.x, 9);  // untouched
    }
    EXPECT_EQ(trace_nearest_face(&c.from, &c.to, nullptr), c.face);
    EXPECT_EQ(segment_blocked(&c.from, &c.to), c.face >= 0 ? 1 : 0);
  }
}

TEST(Collision, TraceFindsTheNearestBlockNotTheFirst) {
  load_blocks({file_box(0, 0, 30, 10, 10, 40), file_box(0, 0, 10, 10, 10, 20)});
  Vec3 from{0.5f, 0.5f, 0}, to{0.5f, 0.5f, 5}, hit{};
  EXPECT_EQ(trace_nearest_face(&from, &to, &hit), 1 * 6 + 2);
  EXPECT_NEAR(hit.z, 1.0f, 1e-6f);
  // Backwards the other block is nearer.
  EXPECT_EQ(trace_nearest_face(&to, &from, &hit), 0 * 6 + 4);
  EXPECT_NEAR(hit.z, 4.0f, 1e-6f);
}

TEST_F(UnitBox, SlideAgainstTheEntryFace) {
  struct Case {
    const char* what;
    Vec3 old_pos, new_pos;
    int rule;
    Vec3 out;
  } cases[] = {
      {"head-on stops at the old position", {0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 0,
       {0.5f, 0.5f, -0.5f}},
      {"steep entry, y free", {0.5f, 1.5f, 0.5f}, {0.6f, 0.9f, 0.5f}, 0, {0.5337f, 1.5008f, 0.5f}},
      {"steep entry, y may not rise", {0.5f, 1.5f, 0.5f}, {0.6f, 0.9f, 0.5f}, 1, {0.5337f, 0.9f, 0.5f}},
      {"steep entry, y kept", {0.5f, 1.5f, 0.5f}, {0.6f, 0.9f, 0.5f}, 2, {0.5337f, 0.9f, 0.5f}},
  };
  int probe = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint8_t face = 0;
    // The probe is seen outside first, as movement does every frame.
    ASSERT_EQ(find_block_at(c.old_pos.x, c.old_pos.y, c.old_pos.z, probe, &face), -1);
    float x = c.new_pos.x, y = c.new_pos.y, z = c.new_pos.z;
    EXPECT_EQ(slide_against_blocks(x, y, z, &x, &y, &z, c.old_pos.x, c.old_pos.y, c.old_pos.z,
                                   probe, c.rule),
              1);
    EXPECT_NEAR(x, c.out.x, 1e-4f);
    EXPECT_NEAR(y, c.out.y, 1e-4f);
    EXPECT_NEAR(z, c.out.z, 1e-4f);
    ++probe;
  }
  // A test point outside every block changes nothing.
  float x = 0.6f, y = 1.2f, z = 0.5f;
  EXPECT_EQ(slide_against_blocks(x, y, z, &x, &y, &z, 0.5f, 1.5f, 0.5f, probe, 0), 0);
  EXPECT_EQ(x, 0.6f);
  EXPECT_EQ(y, 1.2f);
  EXPECT_EQ(z, 0.5f);
}

TEST(Collision, EmptyMapAnswersNothing) {
  load_blocks({});
  uint8_t face = 77;
  Vec3 from{-5, 0.5f, 0.5f}, to{5, 0.5f, 0.5f}, hit{9, 9, 9};
  float x = 0.5f, y = 0.5f, z = 0.5f;
  EXPECT_EQ(point_in_blocks(0, 0, 0), 0);
  EXPECT_EQ(find_block_at(0, 0, 0, 1, &face), -1);
  EXPECT_EQ(face, 77);
  EXPECT_EQ(slide_against_blocks(x, y, z, &x, &y, &z, 0, 0, 0, 1, 0), 0);
  EXPECT_EQ(x, 0.5f);
  EXPECT_EQ(trace_nearest_face(&from, &to, &hit), -1);
  EXPECT_EQ(hit.x, 9);
  EXPECT_EQ(segment_blocked(&from, &to), 0);
}

// On a full 160-block map the zone culling must never hide a block: every answer agrees with the
// plain geometry of the boxes (2 x 3 x 2 units, 3 units apart, grid_map()).
TEST(Collision, ZoneCullingAgreesWithTheGeometryOnAFullMap) {
  load_blocks(grid_map());
  auto box_at = [](float x, float y, float z) {
    if (y <= 0 || y >= 3) return -1;
    float cx = std::floor(x / 3), cz = std::floor(z / 3);
    int i = static_cast<int>(cx) + 8, j = static_cast<int>(cz) + 5;
    if (i < 0 || i >= 16 || j < 0 || j >= 10) return -1;
    if (x - cx * 3 >= 2 || z - cz * 3 >= 2) return -1;
    return i * 10 + j;
  };
  int inside = 0;
  for (float x = -26.05f; x < 26; x += 0.7f)
    for (float z = -17.05f; z < 17; z += 0.7f)
      for (float y : {-0.5f, 1.5f, 3.5f}) {
        int want = box_at(x, y, z);
        uint8_t face;
        ASSERT_EQ(point_in_blocks(x, y, z), want >= 0 ? 1 : 0) << x << " " << y << " " << z;
        ASSERT_EQ(find_block_at(x, y, z, 0, &face), want) << x << " " << y << " " << z;
        inside += want >= 0;
      }
  EXPECT_GT(inside, 500);  // the sample really reaches into the blocks

  // Rays along x at the height and depth of each row, from every start, across zone bands or not.
  for (int j = 0; j < 10; ++j) {
    float z = (j - 5) * 3 + 1.0f;
    for (float x0 = -25.4f; x0 < 24; x0 += 1.5f) {
      Vec3 from{x0, 1.5f, z}, to{x0 + 4.45f, 1.5f, z}, hit{};
      // The first box face x = 3k at or after x0 (k of a grid column) that the ray reaches.
      float k = std::ceil(x0 / 3);
      int want = -1;
      if (k * 3 <= to.x && k >= -8 && k < 8) want = ((static_cast<int>(k) + 8) * 10 + j) * 6 + 5;
      SCOPED_TRACE(testing::Message() << "row " << j << " from x " << x0);
      ASSERT_EQ(trace_nearest_face(&from, &to, &hit), want);
      EXPECT_EQ(segment_blocked(&from, &to), want >= 0 ? 1 : 0);
      if (want >= 0) {
        EXPECT_NEAR(hit.x, k * 3, 1e-5f);
      }
    }
  }
}

}  // namespace

namespace {

// The six-face rule written out plainly: normalized direction to each face centre, arc cosine
// against the right-angle limit. The queries take shortcuts away from the limit; they must agree
// with this everywhere, above all close to the face planes.
bool reference_inside(int b, Vec3 p) {
  for (int f = 0; f < 6; ++f) {
    int i = b * 6 + f;
    Vec3 d{face_center[i].x - p.x, face_center[i].y - p.y, face_center[i].z - p.z};
    vec_normalize(&d);
    if (vec_angle(&d, &face_normal[i]) > static_cast<double>(1.570796f)) return false;
  }
  return true;
}

TEST(Collision, InsideTestAgreesWithThePlainRuleNearEveryFace) {
  // A skewed block: no face is axis-aligned, one face is not even flat.
  Block b = file_box(0, 0, 0, 10, 10, 10);
  const float shift[8][3] = {{1, 2, -1}, {3, 1, 0}, {-2, 0.5f, 2}, {0, -1, 1},
                             {-1, 0, 0.5f}, {2, 0, -1}, {1, 0.2f, 3}, {-0.5f, 0, 0}};
  for (int k = 0; k < 8; ++k) {
    b.x[k] += shift[k][0];
    b.y[k] += shift[k][1];
    b.z[k] += shift[k][2];
  }
  load_blocks({b});
  game_srand(7);
  auto r = [] { return game_rand() / 32767.0f; };
  for (int n = 0; n < 20000; ++n) {
    // A point on a face plane near its centre, pushed off by anything from 1e-9 to 0.1 units.
    int i = n % 6;
    Vec3 c = face_center[i], nrm = face_normal[i];
    float push = std::pow(10.0f, -9 + 8 * r()) * (r() < 0.5f ? -1 : 1);
    Vec3 p{c.x + (r() - 0.5f) * 0.8f, c.y + (r() - 0.5f) * 0.8f, c.z + (r() - 0.5f) * 0.8f};
    float off = (p.x - c.x) * nrm.x + (p.y - c.y) * nrm.y + (p.z - c.z) * nrm.z;
    p = Vec3{p.x - (off - push) * nrm.x, p.y - (off - push) * nrm.y, p.z - (off - push) * nrm.z};
    ASSERT_EQ(point_in_blocks(p.x, p.y, p.z), reference_inside(0, p) ? 1 : 0)
        << p.x << " " << p.y << " " << p.z << " face " << i << " push " << push;
  }
  // Straight in front of a face centre the normalized dot can round past -1.
  for (int i = 0; i < 6; ++i)
    for (float dist : {0.3f, 1.0f, 7.0f, 123.0f}) {
      Vec3 c = face_center[i], nrm = face_normal[i];
      Vec3 p{c.x + dist * nrm.x, c.y + dist * nrm.y, c.z + dist * nrm.z};
      ASSERT_EQ(point_in_blocks(p.x, p.y, p.z), reference_inside(0, p) ? 1 : 0) << i << " " << dist;
    }
}

}  // namespace

namespace {

// The segment rule written out plainly, with no shortcuts: every face of every block, the nearest
// entering face wins, ties keep the lower index.
int reference_trace(Vec3 from, Vec3 to, Vec3* hit) {
  float length = std::sqrt((from.x - to.x) * (from.x - to.x) + (from.y - to.y) * (from.y - to.y) +
                           (from.z - to.z) * (from.z - to.z));
  Vec3 nudge{to.x - from.x, to.y - from.y, to.z - from.z};
  vec_normalize(&nudge);
  int best = -1;
  float best_distance = 0;
  for (int i = 0; i < block_count * 6; ++i) {
    Vec3 h;
    if (!plane_intersect_line(&h, &face_plane[i], &from, &to)) continue;
    float da = std::sqrt((from.x - h.x) * (from.x - h.x) + (from.y - h.y) * (from.y - h.y) +
                         (from.z - h.z) * (from.z - h.z));
    float db = std::sqrt((to.x - h.x) * (to.x - h.x) + (to.y - h.y) * (to.y - h.y) +
                         (to.z - h.z) * (to.z - h.z));
    if (da > length || db > length) continue;
    Vec3 q{h.x + nudge.x * 0.001f, h.y + nudge.y * 0.001f, h.z + nudge.z * 0.001f};
    if (!reference_inside(i / 6, q)) continue;
    if (best == -1 || da < best_distance) {
      best = i;
      best_distance = da;
      *hit = h;
    }
  }
  return best;
}

TEST(Collision, TraceAgreesWithThePlainRule) {
  std::vector<Block> list = grid_map();
  list.resize(150);
  Block skew = file_box(-5, 0, -5, 15, 10, 5);
  skew.y[0] += 3;
  skew.x[6] -= 2;
  skew.z[3] += 1.5f;
  list.push_back(skew);
  load_blocks(list);
  game_srand(11);
  auto r = [](float lo, float hi) { return lo + (hi - lo) * (game_rand() / 32767.0f); };
  for (int n = 0; n < 4000; ++n) {
    Vec3 from{r(-26, 26), r(-1, 4), r(-17, 17)};
    float reach = n % 4 == 0 ? 0.25f : n % 4 == 1 ? 2.0f : 15.0f;
    Vec3 to{from.x + r(-reach, reach), from.y + r(-reach, reach) * 0.3f, from.z + r(-reach, reach)};
    if (n % 5 == 0) {
      // End exactly on a face plane, where the distance comparisons are closest.
      int i = (n / 5) % (block_count * 6);
      Vec3 h;
      if (plane_intersect_line(&h, &face_plane[i], &from, &to)) to = h;
    }
    Vec3 want_hit{}, got_hit{};
    int want = reference_trace(from, to, &want_hit);
    ASSERT_EQ(trace_nearest_face(&from, &to, &got_hit), want)
        << from.x << " " << from.y << " " << from.z << " -> " << to.x << " " << to.y << " " << to.z;
    EXPECT_EQ(segment_blocked(&from, &to), want >= 0 ? 1 : 0);
    if (want >= 0) {
      EXPECT_EQ(got_hit.x, want_hit.x);
      EXPECT_EQ(got_hit.y, want_hit.y);
      EXPECT_EQ(got_hit.z, want_hit.z);
    }
  }
}

}  // namespace
