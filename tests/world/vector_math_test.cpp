#include <gtest/gtest.h>

#include <cmath>

#include "world/vector_math.h"

namespace {

constexpr float HALF_PI = PI_F / 2;

void expect_vec(const Vec3& got, float x, float y, float z, float tolerance) {
  EXPECT_NEAR(got.x, x, tolerance);
  EXPECT_NEAR(got.y, y, tolerance);
  EXPECT_NEAR(got.z, z, tolerance);
}

TEST(VectorMath, NormalizeKeepsZeroAndScalesTheRest) {
  Vec3 zero{0, 0, 0};
  EXPECT_EQ(vec_normalize(&zero), &zero);
  expect_vec(zero, 0, 0, 0, 0);
  Vec3 v{3, 0, -4};
  vec_normalize(&v);
  expect_vec(v, 0.6f, 0, -0.8f, 1e-7f);
}

TEST(VectorMath, AngleBetweenVectors) {
  struct Case {
    Vec3 a, b;
    double angle;
  } cases[] = {
      {{0, 1, 0}, {0, 1, 0}, 0.0},
      {{0, 1, 0}, {1, 0, 0}, M_PI / 2},
      {{0, 1, 0}, {0, -1, 0}, M_PI},
      {{0, 1, 0}, {0, 0, 0}, M_PI / 2},
      // Rounding that pushes the dot past +-1 gives no angle at all, not 0 and pi.
      {{1.0000002f, 0, 0}, {1, 0, 0}, 0.0},
      {{-1.0000002f, 0, 0}, {1, 0, 0}, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(vec_angle(&c.a, &c.b), c.angle, 1e-12) << c.a.x << " " << c.a.y << " " << c.a.z;
}

TEST(VectorMath, FaceNormalOfIsTheCrossOfItsEdges) {
  Vec3 p1{0, 0, 0}, p2{1, 0, 0}, p3{1, 0, 1}, out{};
  EXPECT_EQ(face_normal_of(&out, &p1, &p2, &p3), &out);
  // (p2 - p3) x (p1 - p2) = (0, 0, -1) x (-1, 0, 0)
  expect_vec(out, 0, 1, 0, 0);
}

TEST(VectorMath, ProperTriangleNeedsAStrictlyLongestSideToBeALine) {
  struct Case {
    float p[9];
    int proper;
  } cases[] = {
      {{0, 0, 0, 1, 0, 0, 2, 0, 0}, 0},        // a line, longest side ca
      {{2, 0, 0, 0, 0, 0, 1, 0, 0}, 0},        // same line, longest side ab
      {{0, 0, 0, 2, 0, 0, 1, 0, 0}, 0},        // same line, longest side bc
      {{0, 0, 0, 1, 0, 0, 0, 1, 0}, 1},        // right triangle
      {{0, 0, 0, 0, 0, 0, 1, 0, 0}, 1},        // two coincident points: two equal longest sides
      {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},        // all coincident
      {{0, 0, 0, 1, 0.00001f, 0, 2, 0, 0}, 0},  // bent by far less than the tolerance
      {{0, 0, 0, 1, 0.1f, 0, 2, 0, 0}, 1},     // clearly bent
  };
  for (const Case& c : cases) {
    const float* p = c.p;
    EXPECT_EQ(is_proper_triangle(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]), c.proper)
        << p[0] << "," << p[3] << "," << p[6] << " y " << p[4];
  }
}

TEST(VectorMath, SafeAtan2) {
  EXPECT_EQ(safe_atan2(0, 0), 0.0f);
  EXPECT_FLOAT_EQ(safe_atan2(1, 0), HALF_PI);
  EXPECT_FLOAT_EQ(safe_atan2(0, -1), 3.14159265f);
}

TEST(VectorMath, WrapAngleCutsToHundredthsOfADegree) {
  struct Case {
    float in, out, tolerance;
  } cases[] = {
      {3.5f, -2.7833f, 5e-5f},
      {-PI_F, -3.1415918f, 1e-6f},  // stays at -18000 hundredths
      {7.0f, 0.7168f, 5e-5f},
      {-3.2f, 3.0833f, 5e-5f},
      {0.000174f, 0.0f, 0.0f},   // just under one step: cut to zero, not rounded up
      {-0.000174f, 0.0f, 0.0f},  // truncation is toward zero on both sides
      {100.0f, 100.0f - 16 * 2 * 3.14159265f, 3e-4f},
      // Past the int range, and NaN, truncate to INT_MIN: -11648 hundredths.
      {1e10f, -11648 * 0.00017453288f, 1e-6f},
      {NAN, -11648 * 0.00017453288f, 1e-6f},
  };
  for (const Case& c : cases) {
    float a = c.in;
    wrap_angle(&a);
    EXPECT_NEAR(a, c.out, c.tolerance) << "wrap_angle(" << c.in << ")";
    EXPECT_GE(a, -3.1416f);
    EXPECT_LE(a, 3.1416f);
  }
}

TEST(VectorMath, Rotations) {
  struct Case {
    const char* name;
    Vec3 v;
    float a1, a2, a3;  // zxy: roll, pitch, yaw; yxz: yaw, pitch, roll
    bool yxz;
    Vec3 out;
  } cases[] = {
      {"yaw turns +z to +x", {0, 0, 1}, HALF_PI, 0, 0, true, {1, 0, 0}},
      {"roll turns +y to +x", {0, 1, 0}, HALF_PI, 0, 0, false, {1, 0, 0}},
      {"heading", {0, 0, 1}, 0.3f, 0, 0, true, {std::sin(0.3f), 0, std::cos(0.3f)}},
      {"positive pitch looks up", {0, 0, 1}, 0, 0.4f, 0, true, {0, std::sin(0.4f), std::cos(0.4f)}},
      {"zxy rolls before it yaws", {0, 1, 0}, HALF_PI, 0, HALF_PI, false, {0, 0, -1}},
      {"yxz yaws before it rolls", {0, 1, 0}, HALF_PI, 0, HALF_PI, true, {1, 0, 0}},
      {"zero vector stays", {0, 0, 0}, 1, 2, 3, true, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Vec3 v = c.v;
    if (c.yxz)
      rotate_vec_yxz(&v, c.a1, c.a2, c.a3);
    else
      rotate_vec_zxy(&v, c.a1, c.a2, c.a3);
    SCOPED_TRACE(c.name);
    expect_vec(v, c.out.x, c.out.y, c.out.z, 2e-6f);
  }
}

TEST(VectorMath, RotateAroundAxis) {
  struct Case {
    Vec3 v, axis;
    float angle;
    Vec3 out;
  } cases[] = {
      {{0, 0, 1}, {0, 1, 0}, HALF_PI, {1, 0, 0}},
      {{0, 0, 1}, {1, 0, 0}, HALF_PI, {0, -1, 0}},
      {{0, 0, 1}, {0, 0, 1}, 1.0f, {0, 0, 1}},      // along the axis: unchanged
      {{1, 0, 0}, {0, 0, 0}, HALF_PI, {0, 0, -1}},  // no axis: taken as +y
  };
  for (const Case& c : cases) {
    Vec3 v = c.v;
    rotate_around_axis(&v, &c.axis, c.angle);
    SCOPED_TRACE(testing::Message() << "axis " << c.axis.x << c.axis.y << c.axis.z);
    expect_vec(v, c.out.x, c.out.y, c.out.z, 2e-6f);
  }
}

TEST(VectorMath, PlaneThroughPointAndLineIntersection) {
  Vec3 point{0.5f, 1, 0.5f}, normal{0, 1, 0};
  Plane plane{};
  EXPECT_EQ(plane_from_point_normal(&plane, &point, &normal), &plane);
  EXPECT_EQ(plane.a, 0);
  EXPECT_EQ(plane.b, 1);
  EXPECT_EQ(plane.c, 0);
  EXPECT_EQ(plane.d, -1);

  Vec3 hit{9, 9, 9};
  Vec3 above{0.5f, 2, 0.5f}, below{0.5f, -1, 0.5f}, higher{3, 5, 1};
  ASSERT_NE(plane_intersect_line(&hit, &plane, &above, &below), nullptr);
  expect_vec(hit, 0.5f, 1, 0.5f, 1e-7f);
  // The line is infinite: both ends above the plane still meet it.
  ASSERT_NE(plane_intersect_line(&hit, &plane, &higher, &above), nullptr);
  expect_vec(hit, -1.0f / 3, 1, 1.0f / 3, 1e-6f);

  Vec3 side{7, 2, -3};
  hit = Vec3{9, 9, 9};
  EXPECT_EQ(plane_intersect_line(&hit, &plane, &above, &side), nullptr);   // parallel
  EXPECT_EQ(plane_intersect_line(&hit, &plane, &above, &above), nullptr);  // no direction
  expect_vec(hit, 9, 9, 9, 0);
}

}  // namespace
