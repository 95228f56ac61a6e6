#include "world/collision.h"

#include <cmath>
#include <initializer_list>

uint8_t face_memory[MAX_BLOCKS][MAX_PROBES];

// Just under a right angle, as a 32-bit float: a point exactly on a face plane counts as outside.
constexpr float RIGHT_ANGLE_LIMIT = 1.570796f;
constexpr float RAY_NUDGE = 0.001f;

// True when p is in front of face i (or on its plane): the direction from p to the face centre
// makes more than a right angle with the outward normal, judged on the normalized direction with
// the arc cosine against RIGHT_ANGLE_LIMIT. That exact judgement only matters near a right angle
// (and near a straight angle, where rounding can push the dot past -1 and so count as no angle);
// everywhere else the sign of the unnormalized dot decides, which keeps the hot path free of
// divisions and square roots. The margins (1e-5 and 0.999 of the length) are far wider than any
// rounding of the normalization.
static bool outside_face(int i, const Vec3* p) {
  Vec3 d{face_center[i].x - p->x, face_center[i].y - p->y, face_center[i].z - p->z};
  const Vec3& n = face_normal[i];
  float along = d.z * n.z + d.y * n.y + d.x * n.x;
  float length2 = d.x * d.x + d.y * d.y + d.z * d.z;
  float along2 = along * along;
  if (along2 > 1e-10f * length2) {
    if (along > 0.0f) return false;
    if (along2 < 0.998f * length2) return true;
  }
  vec_normalize(&d);
  float dot = d.z * n.z + d.y * n.y + d.x * n.x;
  if (dot >= 1e-6f) return false;  // dot > 1 is also no angle at all
  if (dot < 0.0f) return dot >= -1.0f;
  return vec_angle(&d, &n) > static_cast<double>(RIGHT_ANGLE_LIMIT);
}

static bool inside_block(int b, const Vec3* p) {
  for (int f = 0; f < 6; ++f)
    if (outside_face(b * 6 + f, p)) return false;
  return true;
}

struct ZoneBits {
  uint8_t x, z;
};

static ZoneBits zone_bits(float x, float z) {
  return ZoneBits{static_cast<uint8_t>(1 << zone_of(x, zone_limit_x)),
                  static_cast<uint8_t>(1 << zone_of(z, zone_limit_z))};
}

static bool candidate(int b, ZoneBits bits) {
  return (x_zone_mask[b] & bits.x) && (z_zone_mask[b] & bits.z);
}

int point_in_blocks(float x, float y, float z) {
  ZoneBits bits = zone_bits(x, z);
  Vec3 p{x, y, z};
  for (int b = 0; b < block_count; ++b)
    if (candidate(b, bits) && inside_block(b, &p)) return 1;
  return 0;
}

int find_block_at(float x, float y, float z, int probe_id, uint8_t* entry_face) {
  bool has_memory = probe_id >= 0 && probe_id < MAX_PROBES;
  ZoneBits bits = zone_bits(x, z);
  Vec3 p{x, y, z};
  int result = -1;
  for (int b = 0; b < block_count; ++b) {
    if (!candidate(b, bits)) continue;
    // Start at the face that last rejected this probe: it usually rejects it again.
    int start = has_memory ? face_memory[b][probe_id] % 6 : 0;
    bool inside = true;
    for (int k = 0; k < 6; ++k) {
      int f = (start + k) % 6;
      if (outside_face(b * 6 + f, &p)) {
        if (has_memory) face_memory[b][probe_id] = static_cast<uint8_t>(f);
        inside = false;
        break;
      }
    }
    if (inside) {
      result = b;
      if (entry_face) *entry_face = static_cast<uint8_t>(start);
    }
  }
  return result;
}

int slide_against_blocks(float tx, float ty, float tz, float* px, float* py, float* pz, float old_x,
                         float old_y, float old_z, int probe_id, int height_rule) {
  uint8_t face = 0;
  int b = find_block_at(tx, ty, tz, probe_id, &face);
  if (b == -1) return 0;
  float saved_y = *py;

  Vec3 move{*px - old_x, *py - old_y, *pz - old_z};
  float dist = std::sqrt(move.x * move.x + move.y * move.y + move.z * move.z);
  Vec3 d = move;
  vec_normalize(&d);
  const Vec3& n = face_normal[b * 6 + face];
  float angle = static_cast<float>(vec_angle(&d, &n));

  // t runs from 0 for a move straight into the face to near 1 for a grazing one: a head-on move
  // stops, a glancing one keeps most of its length along the wall.
  float t = angle == 0.0f ? 0.0f : PI_F / angle - 1.0f;
  Vec3 w0{d.x + n.x, d.y + n.y, d.z + n.z};
  vec_normalize(&w0);
  Vec3 w{(1.0f - t) * w0.x + t * d.x, (1.0f - t) * w0.y + t * d.y, (1.0f - t) * w0.z + t * d.z};
  if (w.x == 0.0f && w.y == 0.0f) w = n;
  vec_normalize(&w);

  float s = t * dist;
  *px = old_x + s * w.x;
  *py = old_y + s * w.y;
  *pz = old_z + s * w.z;
  if (point_in_blocks(*px, *py, *pz)) {
    *px = old_x;
    *py = old_y;
    *pz = old_z;
  }
  if (height_rule == 1 && saved_y < *py) *py = saved_y;
  if (height_rule == 2) *py = saved_y;
  return 1;
}

struct SegmentEnds {
  const Vec3* from;
  const Vec3* to;
  float scale;  // 1 + the largest coordinate of either end
};

static float largest_coordinate(const Vec3* a, const Vec3* b) {
  float m = 0.0f;
  for (float v : {a->x, a->y, a->z, b->x, b->y, b->z}) m = std::fmax(m, std::fabs(v));
  return m;
}

// True when both ends lie clearly on the same side of the plane, so the line meets it off the
// segment. "Clearly" is 1e-4 of the size of the numbers involved, far more than the rounding of the
// intersection and distances that would otherwise decide it; anything closer is left to them.
static bool same_side(const Plane& plane, const SegmentEnds& ends) {
  const Vec3* a = ends.from;
  const Vec3* b = ends.to;
  float side_a = plane.a * a->x + plane.b * a->y + plane.c * a->z + plane.d;
  float side_b = plane.a * b->x + plane.b * b->y + plane.c * b->z + plane.d;
  float margin = 1e-4f * (ends.scale + std::fabs(plane.d));
  return (side_a > margin && side_b > margin) || (side_a < -margin && side_b < -margin);
}

// Walks the faces a segment could enter. With stop_at_first the first entering face in block and
// face order is returned; otherwise the nearest one from `from` (ties keep the lower index).
static int trace_faces(const Vec3* from, const Vec3* to, Vec3* hit, bool stop_at_first) {
  float dx = from->x - to->x, dy = from->y - to->y, dz = from->z - to->z;
  float length2 = dx * dx + dy * dy + dz * dz;
  float length = std::sqrt(length2);
  float length2_margin = length2 * 1.000001f;
  Vec3 nudge{to->x - from->x, to->y - from->y, to->z - from->z};
  vec_normalize(&nudge);
  nudge = Vec3{nudge.x * RAY_NUDGE, nudge.y * RAY_NUDGE, nudge.z * RAY_NUDGE};

  // Zone culling holds only while both ends lie in the same slabs.
  ZoneBits from_bits = zone_bits(from->x, from->z);
  ZoneBits to_bits = zone_bits(to->x, to->z);
  bool culled = from_bits.x == to_bits.x && from_bits.z == to_bits.z;

  SegmentEnds ends{from, to, 1.0f + largest_coordinate(from, to)};
  int best = -1;
  float best_distance = 0.0f;
  for (int b = 0; b < block_count; ++b) {
    if (culled && !candidate(b, from_bits)) continue;
    for (int f = 0; f < 6; ++f) {
      int i = b * 6 + f;
      if (same_side(face_plane[i], ends)) continue;
      Vec3 h;
      if (!plane_intersect_line(&h, &face_plane[i], from, to)) continue;
      float ax = from->x - h.x, ay = from->y - h.y, az = from->z - h.z;
      float bx = to->x - h.x, by = to->y - h.y, bz = to->z - h.z;
      float from2 = ax * ax + ay * ay + az * az, to2 = bx * bx + by * by + bz * bz;
      // Squared lengths this much longer are surely longer after the square root too.
      if (from2 > length2_margin || to2 > length2_margin) continue;
      float from_distance = std::sqrt(from2);
      if (from_distance > length || std::sqrt(to2) > length) continue;
      // Only a face the segment enters counts: just past it the segment must be inside.
      Vec3 q{h.x + nudge.x, h.y + nudge.y, h.z + nudge.z};
      if (!inside_block(b, &q)) continue;
      if (stop_at_first) return i;
      if (best == -1 || from_distance < best_distance) {
        best = i;
        best_distance = from_distance;
        if (hit) *hit = h;
      }
    }
  }
  return best;
}

int trace_nearest_face(const Vec3* from, const Vec3* to, Vec3* hit) {
  return trace_faces(from, to, hit, false);
}

int segment_blocked(const Vec3* from, const Vec3* to) {
  return trace_faces(from, to, nullptr, true) != -1 ? 1 : 0;
}
