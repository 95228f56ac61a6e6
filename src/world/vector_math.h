// Vector and angle helpers shared by everything that moves.
//
// One plane-rotation rule fixes the meaning of yaw, pitch and roll everywhere: rot(p, q, delta)
// turns the (p, q) pair by delta measured from +q toward +p, so a heading of 0 looks along +z and a
// positive yaw turns +z toward +x (forward = (sin yaw, 0, cos yaw)). All arithmetic is single
// precision, as the rest of the game expects; results are reproducible to the bit.
#pragma once

struct Vec3 {
  float x, y, z;
};

// A plane a*x + b*y + c*z + d = 0, laid out as four floats.
struct Plane {
  float a, b, c, d;
};

constexpr float PI_F = 3.141592f;        // the game's pi, a little under the true value
constexpr float DEGREE_F = 0.01745329f;  // one degree in radians

// Divides v by its length in place; a zero vector stays zero. Returns v.
Vec3* vec_normalize(Vec3* v);
// Angle in radians between two unit vectors: acos of their single-precision dot product, or 0
// when rounding pushed the dot outside -1 .. 1. Returned in double so that callers comparing
// against a limit see the arc cosine unrounded; store it in a float where an angle is kept.
double vec_angle(const Vec3* a, const Vec3* b);
// out = (p2 - p3) x (p1 - p2), not normalized. Returns out.
Vec3* face_normal_of(Vec3* out, const Vec3* p1, const Vec3* p2, const Vec3* p3);
// 0 when the three points lie on one line (one side strictly longest and equal to the sum of the
// other two within 0.0001), else 1. Two coincident points and a third elsewhere count as proper.
int is_proper_triangle(float ax, float ay, float az, float bx, float by, float bz, float cx,
                       float cy, float cz);
// atan2(a, b), or 0 when both are exactly 0.
float safe_atan2(float a, float b);
// Brings an angle into -pi .. pi in place, cut (not rounded) to a 0.01-degree grid.
void wrap_angle(float* angle);
// One draw of the game's generator: a whole number of degrees 0 .. 359, in radians.
float random_angle();
// In place: roll in the x-y plane, then pitch in y-z, then yaw in x-z.
void rotate_vec_zxy(Vec3* v, float roll, float pitch, float yaw);
// In place: yaw in x-z, then pitch in y-z, then roll in x-y.
void rotate_vec_yxz(Vec3* v, float yaw, float pitch, float roll);
// In place: rotates v by `angle` about the direction `axis`.
void rotate_around_axis(Vec3* v, const Vec3* axis, float angle);

// The plane through `point` with normal `normal`: (nx, ny, nz, -(n . point)). Returns out.
Plane* plane_from_point_normal(Plane* out, const Vec3* point, const Vec3* normal);
// Where the infinite line through a and b meets the plane. Returns nullptr (out untouched) when the
// line is parallel to the plane, which includes a == b; otherwise out.
Vec3* plane_intersect_line(Vec3* out, const Plane* plane, const Vec3* a, const Vec3* b);
