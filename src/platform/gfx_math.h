// The plain arithmetic of the graphics device, which needs no device: the size the picture is
// drawn at and where it lies in a window of any size, and the Direct3D-style matrices the game builds its world,
// view and projection transforms from.
#pragma once

constexpr int PICTURE_WIDTH = 640;
constexpr int PICTURE_HEIGHT = 480;

// How the picture reaches the screen. It is drawn at a whole multiple of 640 x 480 (the render
// scale), or at the size it is shown at ("native"), with every 2D coordinate still in 640 x 480
// units; then it is shown in the window's drawable:
//   - linear: scaled to the largest rectangle of its aspect that fits, smoothly (the game's look);
//   - nearest: the same rectangle, each drawable pixel taking the nearest picture pixel;
//   - integer: the largest whole multiple of the picture that fits, nearest-neighbour, so every
//     picture pixel becomes the same square block; the rest stays black.
enum GfxScaleFilter { GFX_FILTER_LINEAR, GFX_FILTER_NEAREST, GFX_FILTER_INTEGER };
constexpr int GFX_RENDER_NATIVE = 0;  // the render scale that fills what the picture is shown on
constexpr int GFX_MAX_RENDER_SCALE = 4;

struct GfxRect {
  int x, y, w, h;
};
// The largest rectangle of the picture's aspect that fits a drawable of dw x dh pixels, centred
// (black bars on the other sides).
GfxRect gfx_letterbox(int dw, int dh);
// The largest whole k with k x pw <= w and k x ph <= h; 0 when not even one fits.
int gfx_whole_factor(int w, int h, int pw, int ph);
// The size the picture is drawn at for a render scale (1 .. 4, or GFX_RENDER_NATIVE) in a drawable
// of dw x dh shown with `filter`. Native is the size it is shown at: the whole multiple of
// 640 x 480 that integer scaling would show (at least 1), otherwise the letterbox's exact size.
void gfx_render_size(int render_scale, GfxScaleFilter filter, int dw, int dh, int* pw, int* ph);
// Where a picture drawn at pw x ph is shown in a drawable of dw x dh. Integer scaling of a picture
// larger than the drawable has no whole multiple to give: it is reduced to the letterbox then.
GfxRect gfx_shown_rect(GfxScaleFilter filter, int pw, int ph, int dw, int dh);
// Maps a window position (in window coordinates as SDL reports the pointer) of a window of ww x
// wh with a drawable of dw x dh, where the picture is shown in `shown` (drawable pixels), to a
// pixel of the 640 x 480 picture, clamped to 0 .. 639, 0 .. 479.
void gfx_window_to_picture(int wx, int wy, int ww, int wh, int dw, int dh, const GfxRect& shown,
                           int* px, int* py);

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
