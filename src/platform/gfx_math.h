// The plain arithmetic of the graphics device, which needs no device: where the fixed 640 x 480
// picture lies in a window of any size, and the Direct3D-style matrices the game builds its world,
// view and projection transforms from.
#pragma once

constexpr int PICTURE_WIDTH = 640;
constexpr int PICTURE_HEIGHT = 480;

// Where the 640 x 480 picture lies in a drawable of dw x dh pixels: the largest rectangle of the
// picture's aspect that fits, centred (black bars on the other sides).
struct GfxRect {
  int x, y, w, h;
};
GfxRect gfx_letterbox(int dw, int dh);
// Maps a window position (in window coordinates as SDL reports the pointer) of a window of ww x
// wh with a drawable of dw x dh to a pixel of the picture, clamped to 0 .. 639, 0 .. 479.
void gfx_window_to_picture(int wx, int wy, int ww, int wh, int dw, int dh, int* px, int* py);

// --- matrices (the Direct3D utility functions, left-handed, row vectors) ---------------------

// A 4 x 4 matrix in the Direct3D layout: m[row][column], row vectors, translation in row 3.
struct GfxMatrix {
  float m[4][4];
};

GfxMatrix gfx_identity();
GfxMatrix gfx_multiply(const GfxMatrix& a, const GfxMatrix& b);  // a then b
GfxMatrix gfx_scaling(float sx, float sy, float sz);
GfxMatrix gfx_translation(float x, float y, float z);
GfxMatrix gfx_rotation_x(float angle);
GfxMatrix gfx_rotation_y(float angle);
GfxMatrix gfx_rotation_z(float angle);
GfxMatrix gfx_rotation_yaw_pitch_roll(float yaw, float pitch, float roll);
GfxMatrix gfx_look_at_lh(const float eye[3], const float at[3], const float up[3]);
GfxMatrix gfx_perspective_fov_lh(float fovy, float aspect, float zn, float zf);
// Transforms a point by a matrix (row vector, divided by w).
void gfx_transform_point(const GfxMatrix& m, const float in[3], float out[3]);
