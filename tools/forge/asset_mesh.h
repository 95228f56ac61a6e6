// Building low-poly models out of boxes, cylinders and limb segments. Every primitive is made in
// its own unit space, placed with an affine transform and then wound so that each triangle faces
// away from the primitive's centre (the outside is the visible side).
#pragma once
#include "asset_write.h"

struct V3 {
  float x, y, z;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(V3 a, V3 b);
V3 cross(V3 a, V3 b);
float length(V3 a);
V3 normalized(V3 a);

// p' = m x p + t: columns of m are the images of the unit axes.
struct Xf {
  float m[3][3];
  V3 t;
};
Xf xf_identity();
Xf xf_translate(V3 t);
Xf xf_scale(V3 s);
Xf xf_rot_x(float a);  // turns +y toward +z
Xf xf_rot_y(float a);  // turns +z toward +x
Xf xf_rot_z(float a);  // turns +x toward +y
Xf xf_mul(const Xf& outer, const Xf& inner);  // inner first
V3 xf_apply(const Xf& xf, V3 p);
// A frame whose local +z runs from a to b (length |b - a|, local z 0 .. 1) and whose local x is
// scaled by w and local y by h; `up` picks the roll.
Xf xf_segment(V3 a, V3 b, float w, float h, V3 up);

// A rectangle of the texture in 0 .. 1 units.
struct UvRect {
  float u0, v0, u1, v1;
};
UvRect uv_px(int x0, int y0, int x1, int y1, int size_w, int size_h);

// Box of the unit cube -0.5 .. 0.5 under xf. `front` textures the -z face, the rest use `sides`.
void add_box(Mesh& m, const Xf& xf, UvRect sides, UvRect front);
inline void add_box(Mesh& m, const Xf& xf, UvRect all) { add_box(m, xf, all, all); }
// Axis-aligned box by centre and full size.
void add_block(Mesh& m, V3 centre, V3 size, UvRect sides, UvRect front);
inline void add_block(Mesh& m, V3 centre, V3 size, UvRect all) {
  add_block(m, centre, size, all, all);
}
// Cylinder (or cone / frustum) along local z 0 .. 1 with radius r0 at z 0 and r1 at z 1, under
// xf; `segments` sides; caps where the radius is above 0.
void add_cylinder(Mesh& m, const Xf& xf, int segments, float r0, float r1, UvRect side,
                  UvRect cap);
// A limb: a box of cross-section w x h from a to b.
void add_limb(Mesh& m, V3 a, V3 b, float w, float h, UvRect uv, V3 up = {0, 1, 0});
// Appends `part` to `m` (vertex order: m's, then part's).
void append(Mesh& m, const Mesh& part);
// Applies xf to every vertex of m (winding is kept: use only rotations, translations and
// positive scales).
void transform(Mesh& m, const Xf& xf);

// A dome seen from inside: rings from the horizon (and a little below) up to the zenith,
// texture u around, v from the zenith (0) to below the horizon (1).
Mesh make_sky_dome(float radius, int rings, int segments);
