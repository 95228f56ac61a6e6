/*
 * Works out where a 640 x 480 picture lies in a drawable and builds row-vector matrices, with
 * plain functions that keep no state between calls. The letterbox and the whole factor are the two
 * basic fits: the render size and the shown rectangle are both chosen from them, so a native-size
 * picture and its place on screen agree. The shown rectangle is then what the pointer mapping
 * inverts to get back to picture units. The matrix builders start from identity or zero and return
 * by value, and products read left to right in the order the transforms are applied.
 */
#include "platform/gfx_math.h"

#include <cmath>

// --- the picture in a window ------------------------------------------------------------------

GfxRect gfx_letterbox(int dw, int dh) {
  // An empty drawable gives an empty rectangle, which gfx_window_to_picture tests for before
  // dividing by its sides.
  if (dw <= 0 || dh <= 0) return {0, 0, 0, 0};
  // Width-limited or height-limited, whichever keeps 4:3 inside the drawable.
  int w = dw, h = dw * PICTURE_HEIGHT / PICTURE_WIDTH;
  // For 1920 x 1080 the full width would need a height of 1440, so the height becomes 1080, the
  // width 1440, and x is 240.
  if (h > dh) {
    h = dh;
    w = dh * PICTURE_WIDTH / PICTURE_HEIGHT;
  }
  return {(dw - w) / 2, (dh - h) / 2, w, h};
}

// The tighter direction decides: 640 x 480 in 1920 x 1080 fits 3 times across but 2 down, giving
// 2.
int gfx_whole_factor(int w, int h, int pw, int ph) {
  if (pw <= 0 || ph <= 0 || w <= 0 || h <= 0) return 0;
  int kx = w / pw, ky = h / ph;
  return kx < ky ? kx : ky;
}

void gfx_render_size(int render_scale, GfxScaleFilter filter, int dw, int dh, int* pw, int* ph) {
  // Any value outside 1 .. 4, not just GFX_RENDER_NATIVE, falls through to the native size.
  if (render_scale >= 1 && render_scale <= GFX_MAX_RENDER_SCALE) {
    *pw = PICTURE_WIDTH * render_scale;
    *ph = PICTURE_HEIGHT * render_scale;
    return;
  }
  if (filter == GFX_FILTER_INTEGER) {
    int k = gfx_whole_factor(dw, dh, PICTURE_WIDTH, PICTURE_HEIGHT);
    if (k < 1) k = 1;
    *pw = PICTURE_WIDTH * k;
    *ph = PICTURE_HEIGHT * k;
    return;
  }
  GfxRect r = gfx_letterbox(dw, dh);
  // A drawable smaller than the picture still gets the picture's own size.
  if (r.w < PICTURE_WIDTH || r.h < PICTURE_HEIGHT) r.w = PICTURE_WIDTH, r.h = PICTURE_HEIGHT;
  *pw = r.w;
  *ph = r.h;
}

GfxRect gfx_shown_rect(GfxScaleFilter filter, int pw, int ph, int dw, int dh) {
  if (filter == GFX_FILTER_INTEGER) {
    // The factor counts whole pictures as drawn, not 640 x 480 units: a 1280 x 960 picture in 1920
    // x 1080 gives 1 and lies at 320, 60.
    int k = gfx_whole_factor(dw, dh, pw, ph);
    if (k >= 1) return {(dw - k * pw) / 2, (dh - k * ph) / 2, k * pw, k * ph};
  }
  return gfx_letterbox(dw, dh);
}

void gfx_window_to_picture(int wx, int wy, int ww, int wh, int dw, int dh, const GfxRect& shown,
                           int* px, int* py) {
  int x = 0, y = 0;
  if (ww > 0 && wh > 0 && dw > 0 && dh > 0 && shown.w > 0 && shown.h > 0) {
    // Window coordinates to drawable pixels (they differ on high-DPI screens), then into the
    // rectangle the picture is shown in. A window position stands for its pixel's centre.
    double sx = (wx + 0.5) * dw / ww;
    double sy = (wy + 0.5) * dh / wh;
    // With a 1920 x 1080 window and drawable and the picture shown at x 240, 1440 wide, wx 960
    // gives 720.5 x 640 / 1440 = 320.2, so pixel 320. Positions on the bars fall outside the range
    // and are clamped to the nearest edge below.
    x = static_cast<int>(std::floor((sx - shown.x) * PICTURE_WIDTH / shown.w));
    y = static_cast<int>(std::floor((sy - shown.y) * PICTURE_HEIGHT / shown.h));
  }
  *px = x < 0 ? 0 : x > PICTURE_WIDTH - 1 ? PICTURE_WIDTH - 1 : x;
  *py = y < 0 ? 0 : y > PICTURE_HEIGHT - 1 ? PICTURE_HEIGHT - 1 : y;
}

// --- matrices -----------------------------------------------------------------------------------

GfxMatrix gfx_identity() {
  GfxMatrix r = {};
  for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
  return r;
}

// The product is built in a local, so a caller may assign the result over either operand.
GfxMatrix gfx_multiply(const GfxMatrix& a, const GfxMatrix& b) {
  GfxMatrix r = {};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

GfxMatrix gfx_scaling(float sx, float sy, float sz) {
  GfxMatrix r = gfx_identity();
  r.m[0][0] = sx;
  r.m[1][1] = sy;
  r.m[2][2] = sz;
  return r;
}

GfxMatrix gfx_translation(float x, float y, float z) {
  GfxMatrix r = gfx_identity();
  r.m[3][0] = x;
  r.m[3][1] = y;
  r.m[3][2] = z;
  return r;
}

// A positive angle turns +y towards +z; the sines are placed for row vectors, so transposing them
// would reverse the turn.
GfxMatrix gfx_rotation_x(float angle) {
  GfxMatrix r = gfx_identity();
  float c = std::cos(angle), s = std::sin(angle);
  r.m[1][1] = c;
  r.m[1][2] = s;
  r.m[2][1] = -s;
  r.m[2][2] = c;
  return r;
}

GfxMatrix gfx_rotation_y(float angle) {
  GfxMatrix r = gfx_identity();
  float c = std::cos(angle), s = std::sin(angle);
  r.m[0][0] = c;
  r.m[0][2] = -s;
  r.m[2][0] = s;
  r.m[2][2] = c;
  return r;
}

GfxMatrix gfx_rotation_z(float angle) {
  GfxMatrix r = gfx_identity();
  float c = std::cos(angle), s = std::sin(angle);
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}

// Roll about z first, then pitch about x, then yaw about y (row vectors).
GfxMatrix gfx_rotation_yaw_pitch_roll(float yaw, float pitch, float roll) {
  return gfx_multiply(gfx_multiply(gfx_rotation_z(roll), gfx_rotation_x(pitch)),
                      gfx_rotation_y(yaw));
}

namespace {
void normalize3(float v[3]) {
  float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // A zero vector stays zero instead of being divided by its length.
  if (len > 0.0f) {
    v[0] /= len;
    v[1] /= len;
    v[2] /= len;
  }
}
void cross3(const float a[3], const float b[3], float out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
float dot3(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
}  // namespace

// The camera axes form the columns, so a point's dot product with each gives its view coordinate.
// `up` need not be perpendicular to the view direction, since y is rebuilt from z and x, but it
// must not be parallel to it: x and y would then both be zero.
GfxMatrix gfx_look_at_lh(const float eye[3], const float at[3], const float up[3]) {
  float z[3] = {at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]};
  normalize3(z);
  float x[3];
  cross3(up, z, x);
  normalize3(x);
  float y[3];
  cross3(z, x, y);
  GfxMatrix r = gfx_identity();
  for (int i = 0; i < 3; ++i) {
    r.m[i][0] = x[i];
    r.m[i][1] = y[i];
    r.m[i][2] = z[i];
  }
  // Moves the eye to the origin, measured along the camera axes because translation comes after
  // rotation here.
  r.m[3][0] = -dot3(x, eye);
  r.m[3][1] = -dot3(y, eye);
  r.m[3][2] = -dot3(z, eye);
  return r;
}

GfxMatrix gfx_perspective_fov_lh(float fovy, float aspect, float zn, float zf) {
  GfxMatrix r = {};
  float y_scale = 1.0f / std::tan(fovy / 2.0f);
  r.m[0][0] = y_scale / aspect;
  r.m[1][1] = y_scale;
  // Depth after the divide runs from 0 at zn to 1 at zf: with 1 and 101 the terms are 1.01 and
  // -1.01, so z = 1 gives 0 and z = 101 gives 101 / 101. This needs zn and zf to differ.
  r.m[2][2] = zf / (zf - zn);
  // Copies view-space z into w, which makes the later divide shrink distant points.
  r.m[2][3] = 1.0f;
  r.m[3][2] = -zn * zf / (zf - zn);
  return r;
}

void gfx_transform_point(const GfxMatrix& m, const float in[3], float out[3]) {
  float v[4];
  for (int j = 0; j < 4; ++j)
    v[j] = in[0] * m.m[0][j] + in[1] * m.m[1][j] + in[2] * m.m[2][j] + m.m[3][j];
  // A w of exactly 0 is replaced by 1, leaving the coordinates undivided; a negative w is still
  // divided by, so points behind the eye come out mirrored.
  float w = v[3] != 0.0f ? v[3] : 1.0f;
  out[0] = v[0] / w;
  out[1] = v[1] / w;
  out[2] = v[2] / w;
}
