/*
 * Stateless single-precision helpers that write results through a pointer, either over their input
 * or into the caller's struct; random_angle alone draws on outside state, the game's generator.
 * The three rotation routines chain one static helper that turns two coordinates at a time, so the
 * order of its calls decides the result. Plane building and line intersection pair up, and the
 * normal need not have unit length for them, because its scale cancels in the intersection.
 */
#include "world/vector_math.h"

#include <cmath>
#include <climits>
#include <cstdlib>

#include "shell/random.h"

Vec3* vec_normalize(Vec3* v) {
  float length = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
  if (length != 0.0f) {
    v->x /= length;
    v->y /= length;
    v->z /= length;
  }
  return v;
}

double vec_angle(const Vec3* a, const Vec3* b) {
  float dot = a->z * b->z + a->y * b->y + a->x * b->x;
  // This holds at the negative end too: opposed vectors whose dot rounds below -1 give 0, not pi.
  // slide_against_blocks tests for 0 before dividing by the angle.
  if (dot > 1.0f || dot < -1.0f) return 0.0;
  return std::acos(static_cast<double>(dot));
}

Vec3* face_normal_of(Vec3* out, const Vec3* p1, const Vec3* p2, const Vec3* p3) {
  float ax = p2->x - p3->x, ay = p2->y - p3->y, az = p2->z - p3->z;
  // Point order sets the sign: (1,0,0), (0,0,0), (0,1,0) give +z, and swapping p1 with p3 gives
  // -z.
  float bx = p1->x - p2->x, by = p1->y - p2->y, bz = p1->z - p2->z;
  out->x = ay * bz - az * by;
  out->y = az * bx - ax * bz;
  out->z = ax * by - ay * bx;
  return out;
}

static float distance(float ax, float ay, float az, float bx, float by, float bz) {
  float dx = ax - bx, dy = ay - by, dz = az - bz;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int is_proper_triangle(float ax, float ay, float az, float bx, float by, float bz, float cx,
                       float cy, float cz) {
  float ab = distance(ax, ay, az, bx, by, bz);
  float bc = distance(bx, by, bz, cx, cy, cz);
  float ca = distance(cx, cy, cz, ax, ay, az);
  float excess;
  if (ab > bc && ab > ca)
    excess = ab - (ca + bc);
  else if (bc > ab && bc > ca)
    excess = bc - (ca + ab);
  else if (ca > ab && ca > bc)
    excess = ca - (bc + ab);
  else
    return 1;  // no strictly longest side: not a straight line
  return std::fabs(excess) < 0.0001f ? 0 : 1;
}

float safe_atan2(float a, float b) {
  if (a == 0.0f && b == 0.0f) return 0.0f;
  return std::atan2(a, b);
}

void wrap_angle(float* angle) {
  // Hundredths of a degree, truncated: repeated wrapping never drifts off the grid.
  float scaled = *angle * 5729.5791f;
  // Out of the int range (or NaN) the truncation gives INT_MIN, as the processor's own conversion
  // does, so even a wild angle comes back as a valid one.
  int hundredths = scaled > -2147483648.0f && scaled < 2147483648.0f ? static_cast<int>(scaled)
                                                                     : INT_MIN;
  // The remainder keeps the sign of hundredths and stays within 35999 either way, so one
  // correction is enough: 27000 becomes -9000, while exactly 18000 stays. INT_MIN leaves -11648,
  // or -116.48 degrees.
  int r = hundredths % 36000;
  if (r > 18000) r -= 36000;
  if (r < -18000) r += 36000;
  *angle = static_cast<float>(r) * 0.00017453288f;
}

float random_angle() { return static_cast<float>(game_rand() % 360) * DEGREE_F; }

// Turns the pair (p, q) by delta, measured from +q toward +p.
static void rotate_pair(float* p, float* q, float delta) {
  if (*p == 0.0f && *q == 0.0f) return;
  float r = std::sqrt(*p * *p + *q * *q);
  // The angle starts at +q, so p takes the sine: (0, 1) turned by 90 degrees becomes (1, 0).
  float t = std::atan2(*p, *q) + delta;
  *p = r * std::sin(t);
  *q = r * std::cos(t);
}

void rotate_vec_zxy(Vec3* v, float roll, float pitch, float yaw) {
  rotate_pair(&v->x, &v->y, roll);
  rotate_pair(&v->y, &v->z, pitch);
  rotate_pair(&v->x, &v->z, yaw);
}

// With negated angles this undoes rotate_vec_zxy, up to rounding.
void rotate_vec_yxz(Vec3* v, float yaw, float pitch, float roll) {
  rotate_pair(&v->x, &v->z, yaw);
  rotate_pair(&v->y, &v->z, pitch);
  rotate_pair(&v->x, &v->y, roll);
}

void rotate_around_axis(Vec3* v, const Vec3* axis, float angle) {
  // Tilt is measured from +y and heading from +z. A zero axis gives 0 for both and so acts as +y.
  float tilt = safe_atan2(std::sqrt(axis->x * axis->x + axis->z * axis->z), axis->y);
  float heading = safe_atan2(axis->x, axis->z);
  // Bring the axis onto +y, turn about y, then undo.
  rotate_pair(&v->x, &v->z, -heading);
  rotate_pair(&v->z, &v->y, -tilt);
  rotate_pair(&v->x, &v->z, angle);
  rotate_pair(&v->z, &v->y, tilt);
  rotate_pair(&v->x, &v->z, heading);
}

Plane* plane_from_point_normal(Plane* out, const Vec3* point, const Vec3* normal) {
  out->a = normal->x;
  out->b = normal->y;
  out->c = normal->z;
  out->d = -(normal->x * point->x + normal->y * point->y + normal->z * point->z);
  return out;
}

Vec3* plane_intersect_line(Vec3* out, const Plane* plane, const Vec3* a, const Vec3* b) {
  float dx = b->x - a->x, dy = b->y - a->y, dz = b->z - a->z;
  float along = plane->a * dx + plane->b * dy + plane->c * dz;
  if (along == 0.0f) return nullptr;
  // t is minus the fraction of the way from a to b, hence the subtractions below. For the plane z
  // = 5 and a line from z = 0 to z = 10, t is -0.5 and out->z is 5.
  float t = (plane->d + plane->a * a->x + plane->b * a->y + plane->c * a->z) / along;
  out->x = a->x - t * dx;
  out->y = a->y - t * dy;
  out->z = a->z - t * dz;
  return out;
}
