// The graphics device the game draws with. It keeps the meaning of the Direct3D 8 states the game
// was designed around and runs them on OpenGL 3.3 core:
//   - left-handed coordinates and row vectors: a point p is drawn at p x world x view x projection;
//     projection matrices are built the Direct3D way (depth 0 .. 1) and converted once here;
//   - clockwise triangles (as seen on the picture) are visible, counter-clockwise ones culled;
//   - blending source-alpha / inverse-source-alpha is always on, and a pixel whose alpha is 0 or 1
//     (of 255) is discarded: neither drawn nor written to the depth buffer;
//   - texture stage 0 = texture x vertex colour for colour and alpha; no texture = vertex colour;
//   - linear vertex fog on the view-space depth, switched on and off by the caller.
// Everything is drawn into one picture, which gfx_present shows in the window scaled up with its
// aspect kept (black bars). The picture is 640 x 480, or a multiple of it (the render scale, see
// gfx_math.h): the 3D scene is then drawn at that resolution, and the 2D drawing keeps its 640 x 480
// coordinates, scaled, so the game above this layer never knows. The null backend keeps every
// handle and call valid and draws nothing, for logic-only runs.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/gfx_math.h"

// Vertex formats, with the Direct3D flexible-vertex-format values the game names them by.
constexpr uint32_t FVF_WORLD = 0x142;   // position, colour, u v
constexpr uint32_t FVF_SCREEN = 0x144;  // picture pixel x y, z = 0, rhw = 1, colour, u v
constexpr uint32_t FVF_MODEL = 0x102;   // position, u v

struct WorldVertex {
  float x, y, z;
  uint32_t color;  // ARGB
  float u, v;
};
struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t color;  // ARGB
  float u, v;
};
struct ModelVertex {
  float x, y, z;
  float u, v;
};
static_assert(sizeof(WorldVertex) == 24 && sizeof(ScreenVertex) == 28 && sizeof(ModelVertex) == 20,
              "vertex layouts are the game's");

// Handles: 0 is "none". They stay valid in the null backend.
typedef uint32_t GfxTexture;
typedef uint32_t GfxBuffer;

enum GfxPrimitive {
  GFX_TRIANGLE_LIST,
  GFX_TRIANGLE_FAN,
  GFX_TRIANGLE_STRIP,
  GFX_LINE_LIST,
  GFX_LINE_STRIP,
};

// --- device -----------------------------------------------------------------------------------

// Chooses the null backend (no context, nothing drawn) before gfx_open; for logic-only runs.
void gfx_use_null_backend(bool on);
bool gfx_null_backend();
// Opens the device: an OpenGL 3.3 core context on the game window (platform/window.h), or, when
// there is none, on a hidden window of its own (the runner and the pixel tests draw offscreen). Sets the fixed states. False when no context can be
// made; nothing is left open then.
bool gfx_open();
// Why the last gfx_open failed: GFX_NO_VIDEO when no video system could be started (the device
// cannot be made at all), GFX_NO_CONTEXT when no OpenGL 3.3 context could be made on it.
enum GfxOpenFailure { GFX_OPENED, GFX_NO_VIDEO, GFX_NO_CONTEXT };
GfxOpenFailure gfx_open_failure();
void gfx_close();
bool gfx_is_open();

// How the picture is drawn and shown (gfx_math.h): the filter and a render scale of 1 .. 4 or
// GFX_RENDER_NATIVE. Taken at once; an open device sizes its picture anew at the next frame.
// The defaults, linear and 1, are the game's own picture.
void gfx_set_scaling(GfxScaleFilter filter, int render_scale);
GfxScaleFilter gfx_scale_filter();
// Where the picture is placed in a drawable of dw x dh under the scaling set: its drawn size and
// the rectangle of the drawable it is shown in.
void gfx_placement(int dw, int dh, int* pw, int* ph, GfxRect* shown);
// The size of the picture being drawn: 640 x 480 x the render scale (640 x 480 before gfx_open and
// in the null backend).
void gfx_picture_size(int* w, int* h);
// Picture pixels per 640 x 480 unit across and down (1 at the default render scale). It changes
// only when the picture is sized anew: gfx_picture_serial tells when that happened.
void gfx_picture_scale(float* sx, float* sy);
int gfx_picture_serial();

// --- resources (load time only) ---------------------------------------------------------------

// A texture from `levels` (1 .. 16) images of 32-bit pixels in memory order B, G, R, A (the
// A8R8G8B8 layout), level 0 first, each half the size of the one before (at least 1).
// `pixels[level]` points at width x height x 4 bytes, top row first. Returns 0 on failure.
GfxTexture gfx_create_texture(int width, int height, int levels, const uint8_t* const* pixels);
void gfx_release_texture(GfxTexture texture);
int gfx_live_textures();  // textures currently created, for leak checks

// A static buffer of vertices laid out as `fvf`, or of 16-bit indices (fvf 0). The vertices' alphas
// are read once, so that opaque geometry skips the alpha test and blending (same picture, less
// work); for an fvf of 0 the contents are taken to be anything.
GfxBuffer gfx_create_buffer(const void* data, int bytes, uint32_t fvf = 0);
void gfx_release_buffer(GfxBuffer buffer);
int gfx_live_buffers();

// --- states -----------------------------------------------------------------------------------

void gfx_set_texture(GfxTexture texture);  // texture stage 0; 0 = vertex colour alone
GfxTexture gfx_current_texture();
void gfx_set_world(const GfxMatrix& m);
void gfx_set_view(const GfxMatrix& m);
void gfx_set_projection(const GfxMatrix& m);
void gfx_set_fog_enabled(bool on);
void gfx_set_fog(uint32_t argb, float start, float end);

// --- drawing ----------------------------------------------------------------------------------

// Starts a frame: the picture becomes the target (sized anew first when the scaling or the
// window's drawable asks for another size).
void gfx_begin_frame();
// Clears the picture: colour when `color`, depth when `depth` (to `z`, 0 .. 1).
void gfx_clear(bool color, uint32_t argb, bool depth, float z);
// Draws `primitives` primitives of a vertex buffer (`fvf` names its layout) from vertex `first`.
void gfx_draw_buffer(GfxBuffer buffer, uint32_t fvf, GfxPrimitive type, int first, int primitives);
// Draws indexed triangles: `count` 16-bit indices from index `first` of `indices`.
void gfx_draw_indexed(GfxBuffer vertices, uint32_t fvf, GfxBuffer indices, int first, int count);
// Draws `primitives` primitives from vertices in memory (the caller's array is copied). Screen
// quads and lines in a row are batched into one stream draw; the order of drawing is kept.
void gfx_draw_user(uint32_t fvf, GfxPrimitive type, int primitives, const void* vertices);
// Ends the frame and shows the picture in the window, scaled with its aspect kept.
void gfx_present();
// Draw calls handed to OpenGL since gfx_begin_frame (pending batches are drawn first), for
// measuring; 0 in the null backend.
int gfx_draw_calls();

// --- the picture --------------------------------------------------------------------------------

// Copies the last finished picture (or the one being drawn) into `rgb`, at the size it is drawn
// (gfx_picture_size; 640 x 480 at the default render scale) x 3 bytes, top row first. False
// without a context, or when `bytes` cannot hold it (nothing is written then).
bool gfx_read_picture(uint8_t* rgb, size_t bytes);
// Writes the picture as a PNG file at the size it is drawn; false when it cannot be read or
// written.
bool gfx_write_picture_png(const char* path);
// What gfx_present would show of the picture in a drawable of dw x dh pixels (bars included), into
// `rgb` (dw x dh x 3 bytes, top row first): the same scaling, drawn into a target of that size, so
// each filter can be seen without a screen. False without a context or when it does not fit.
bool gfx_read_shown_picture(int dw, int dh, uint8_t* rgb, size_t bytes);
