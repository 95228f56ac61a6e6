/*
 * Builds triangle meshes from simple solids. A primitive computes its corner points through an
 * affine transform, stores them with texture coordinates, and lets add_tri choose the winding from
 * the final positions. Boxes go through add_quad, while cylinders and the sky dome index their own
 * rows of vertices. Blocks and limbs only compose a transform and hand it to add_box. Vertices are
 * added to the mesh before the triangles that index them, so parts can be piled into one mesh in
 * sequence.
 */
#include "asset_mesh.h"

#include <cmath>

float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float length(V3 a) { return std::sqrt(dot(a, a)); }
// A zero vector comes back as zero instead of dividing by zero; xf_segment relies on this when
// both ends coincide.
V3 normalized(V3 a) {
  float l = length(a);
  return l > 0.0f ? a * (1.0f / l) : V3{0, 0, 0};
}

Xf xf_identity() { return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}}; }
Xf xf_translate(V3 t) {
  Xf x = xf_identity();
  x.t = t;
  return x;
}
Xf xf_scale(V3 s) { return {{{s.x, 0, 0}, {0, s.y, 0}, {0, 0, s.z}}, {0, 0, 0}}; }
Xf xf_rot_x(float a) {
  float c = std::cos(a), s = std::sin(a);
  return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}, {0, 0, 0}};
}
Xf xf_rot_y(float a) {
  float c = std::cos(a), s = std::sin(a);
  return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}, {0, 0, 0}};
}
Xf xf_rot_z(float a) {
  float c = std::cos(a), s = std::sin(a);
  return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}, {0, 0, 0}};
}

// The inner offset is passed through the outer transform, which both turns or scales it and adds
// the outer offset. The order matters: a translation outside a scale leaves the offset unscaled.
Xf xf_mul(const Xf& o, const Xf& i) {
  Xf r;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      r.m[row][col] = o.m[row][0] * i.m[0][col] + o.m[row][1] * i.m[1][col] + o.m[row][2] * i.m[2][col];
  r.t = xf_apply(o, i.t);
  return r;
}

V3 xf_apply(const Xf& x, V3 p) {
  return {x.m[0][0] * p.x + x.m[0][1] * p.y + x.m[0][2] * p.z + x.t.x,
          x.m[1][0] * p.x + x.m[1][1] * p.y + x.m[1][2] * p.z + x.t.y,
          x.m[2][0] * p.x + x.m[2][1] * p.y + x.m[2][2] * p.z + x.t.z};
}

Xf xf_segment(V3 a, V3 b, float w, float h, V3 up) {
  V3 d = b - a;
  V3 z = normalized(d);
  V3 x = cross(up, z);
  // When the segment runs along `up`, the cross product vanishes and gives no sideways axis, so
  // the world z axis stands in for `up`. If that is parallel too, or a equals b, plain x is used.
  // A vertical segment with up = +y gets x = (-1, 0, 0) and y = (0, 0, 1).
  if (length(x) < 1e-4f) x = cross(V3{0, 0, 1}, z);
  if (length(x) < 1e-4f) x = V3{1, 0, 0};
  x = normalized(x);
  V3 y = cross(z, x);
  float len = length(d);
  Xf r;
  // Each column is a local axis times its size, so local (0, 0, 1) lands exactly on b after the
  // offset a is added.
  r.m[0][0] = x.x * w; r.m[1][0] = x.y * w; r.m[2][0] = x.z * w;
  r.m[0][1] = y.x * h; r.m[1][1] = y.y * h; r.m[2][1] = y.z * h;
  r.m[0][2] = z.x * len; r.m[1][2] = z.y * len; r.m[2][2] = z.z * len;
  r.t = a;
  return r;
}

// For pixels 0 to 64 of 256 this gives 0.5 / 256 = 0.00195 to 63.5 / 256 = 0.24805.
UvRect uv_px(int x0, int y0, int x1, int y1, int size_w, int size_h) {
  // Half a pixel inside the rectangle, so filtering never reaches the neighbouring region.
  return {(x0 + 0.5f) / size_w, (y0 + 0.5f) / size_h, (x1 - 0.5f) / size_w, (y1 - 0.5f) / size_h};
}

namespace {

// Adds a triangle wound clockwise seen from outside: the cross product of its edges must point
// away from `centre`.
void add_tri(Mesh& m, int a, int b, int c, V3 centre, bool inward = false) {
  // `centre` must lie inside the solid, since the side of the triangle it falls on decides the
  // winding. Swapping b and c reverses the normal; with `inward` set, the triangles that face away
  // are the ones swapped, so the surface shows from within.
  const MeshVertex &A = m.verts[a], &B = m.verts[b], &C = m.verts[c];
  V3 pa{A.x, A.y, A.z}, pb{B.x, B.y, B.z}, pc{C.x, C.y, C.z};
  V3 n = cross(pb - pa, pc - pa);
  V3 mid = (pa + pb + pc) * (1.0f / 3.0f);
  bool away = dot(n, mid - centre) >= 0.0f;
  if (away == inward) std::swap(b, c);
  m.tris.push_back(a);
  m.tris.push_back(b);
  m.tris.push_back(c);
}

int add_vert(Mesh& m, V3 p, float u, float v) {
  m.verts.push_back({p.x, p.y, p.z, u, v});
  return int(m.verts.size()) - 1;
}

// A quad p0 p1 p2 p3 (in order round its edge) with the rectangle's corners.
void add_quad(Mesh& m, V3 p0, V3 p1, V3 p2, V3 p3, UvRect uv, V3 centre) {
  int a = add_vert(m, p0, uv.u0, uv.v1);
  int b = add_vert(m, p1, uv.u0, uv.v0);
  int c = add_vert(m, p2, uv.u1, uv.v0);
  int d = add_vert(m, p3, uv.u1, uv.v1);
  add_tri(m, a, b, c, centre);
  add_tri(m, a, c, d, centre);
}

}  // namespace

void add_box(Mesh& m, const Xf& xf, UvRect sides, UvRect front) {
  auto P = [&](float x, float y, float z) { return xf_apply(xf, V3{x, y, z}); };
  // The image of the origin is the middle of the box under any affine transform, so it serves as
  // the inside point for winding.
  const V3 c = xf_apply(xf, V3{0, 0, 0});
  const float h = 0.5f;
  // Each face is listed bottom-left, top-left, top-right, bottom-right as seen from outside (in the
  // game's left-handed space), so pictures stand upright and unmirrored on the side faces.
  add_quad(m, P(-h, -h, -h), P(-h, h, -h), P(h, h, -h), P(h, -h, -h), front, c);  // -z (front)
  add_quad(m, P(h, -h, h), P(h, h, h), P(-h, h, h), P(-h, -h, h), sides, c);      // +z (back)
  add_quad(m, P(-h, -h, h), P(-h, h, h), P(-h, h, -h), P(-h, -h, -h), sides, c);  // -x
  add_quad(m, P(h, -h, -h), P(h, h, -h), P(h, h, h), P(h, -h, h), sides, c);      // +x
  add_quad(m, P(-h, h, -h), P(-h, h, h), P(h, h, h), P(h, h, -h), sides, c);      // top
  add_quad(m, P(-h, -h, h), P(-h, -h, -h), P(h, -h, -h), P(h, -h, h), sides, c);  // bottom
}

void add_block(Mesh& m, V3 centre, V3 size, UvRect sides, UvRect front) {
  // Scale first, then move: with size (2, 4, 6) and centre (1, 0, 0), corner (0.5, 0.5, 0.5)
  // becomes (2, 2, 3).
  add_box(m, xf_mul(xf_translate(centre), xf_scale(size)), sides, front);
}

// With 8 segments and both radii above 0 this adds 32 side vertices and 9 per cap, 50 in all, and
// 32 triangles.
void add_cylinder(Mesh& m, const Xf& xf, int segments, float r0, float r1, UvRect side,
                  UvRect cap) {
  const V3 c = xf_apply(xf, V3{0, 0, 0.5f});
  const float tau = 6.2831853f;
  for (int i = 0; i < segments; ++i) {
    float a0 = tau * i / segments, a1 = tau * (i + 1) / segments;
    // Each side strip owns its vertices, so the last one ends at side.u1 instead of running back
    // to side.u0 across the whole picture.
    float u0 = side.u0 + (side.u1 - side.u0) * i / segments;
    float u1 = side.u0 + (side.u1 - side.u0) * (i + 1) / segments;
    V3 p00 = xf_apply(xf, V3{r0 * std::cos(a0), r0 * std::sin(a0), 0});
    V3 p01 = xf_apply(xf, V3{r0 * std::cos(a1), r0 * std::sin(a1), 0});
    V3 p10 = xf_apply(xf, V3{r1 * std::cos(a0), r1 * std::sin(a0), 1});
    V3 p11 = xf_apply(xf, V3{r1 * std::cos(a1), r1 * std::sin(a1), 1});
    int a = add_vert(m, p00, u0, side.v1), b = add_vert(m, p01, u1, side.v1);
    int d = add_vert(m, p10, u0, side.v0), e = add_vert(m, p11, u1, side.v0);
    // At a cone's tip two corners coincide and that triangle would have no area, so it is left
    // out.
    if (r0 > 0.0f) add_tri(m, a, b, e, c);
    if (r1 > 0.0f) add_tri(m, a, e, d, c);
  }
  const float cu = (cap.u0 + cap.u1) * 0.5f, cv = (cap.v0 + cap.v1) * 0.5f;
  const float hu = (cap.u1 - cap.u0) * 0.5f, hv = (cap.v1 - cap.v0) * 0.5f;
  for (int end = 0; end < 2; ++end) {
    float r = end ? r1 : r0;
    if (r <= 0.0f) continue;
    // Caps need their own rim vertices because they map a disc of the `cap` rectangle, not the
    // side strip. The modulo below joins the last rim point to the first.
    int centre = add_vert(m, xf_apply(xf, V3{0, 0, float(end)}), cu, cv);
    int first = int(m.verts.size());
    for (int i = 0; i < segments; ++i) {
      float a = tau * i / segments;
      add_vert(m, xf_apply(xf, V3{r * std::cos(a), r * std::sin(a), float(end)}),
               cu + hu * std::cos(a), cv + hv * std::sin(a));
    }
    for (int i = 0; i < segments; ++i)
      add_tri(m, centre, first + i, first + (i + 1) % segments, c);
  }
}

void add_limb(Mesh& m, V3 a, V3 b, float w, float h, UvRect uv, V3 up) {
  Xf seg = xf_segment(a, b, w, h, up);
  // The shift moves the unit cube from z -0.5 .. 0.5 to 0 .. 1, the range xf_segment stretches
  // from a to b.
  add_box(m, xf_mul(seg, xf_translate(V3{0, 0, 0.5f})), uv, uv);
}

void append(Mesh& m, const Mesh& part) {
  // Taken before the insert, so the part's indices are shifted past the vertices already in m.
  // `part` must not be m itself, as m.tris grows during the loop.
  int base = int(m.verts.size());
  m.verts.insert(m.verts.end(), part.verts.begin(), part.verts.end());
  for (int i : part.tris) m.tris.push_back(base + i);
}

void transform(Mesh& m, const Xf& xf) {
  for (MeshVertex& v : m.verts) {
    V3 p = xf_apply(xf, V3{v.x, v.y, v.z});
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
  }
}

Mesh make_sky_dome(float radius, int rings, int segments) {
  Mesh m;
  const float tau = 6.2831853f;
  const float lowest = -0.25f;  // a skirt below the horizon hides the gap at the world's edge
  for (int r = 0; r <= rings; ++r) {
    float t = float(r) / rings;                       // 0 at the zenith, 1 at the skirt
    float elev = 1.5707963f - t * (1.5707963f - lowest);
    float y = radius * std::sin(elev), rr = radius * std::cos(elev);
    // One extra column repeats the first position with u = 1, so the texture closes at the seam
    // without running backwards.
    for (int s = 0; s <= segments; ++s) {
      float a = tau * s / segments;
      m.verts.push_back({rr * std::sin(a), y, rr * std::cos(a), float(s) / segments, t});
    }
  }
  const V3 centre{0, 0, 0};
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // Rows are segments + 1 vertices long. With 4 segments, r = 1 and s = 2 give a = 7, b = 8, c
      // = 12, d = 13.
      int a = r * (segments + 1) + s, b = a + 1, c = a + segments + 1, d = c + 1;
      // The whole top row sits at the zenith, so a and b coincide there and the first ring needs
      // only one triangle per segment.
      if (r > 0) add_tri(m, a, b, d, centre, true);
      add_tri(m, a, d, c, centre, true);
    }
  return m;
}
