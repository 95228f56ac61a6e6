// The graphics device on OpenGL 3.3 core. One vertex and fragment shader source stands in for the
// fixed-function pipeline the game was drawn with; see gfx.h for the conventions kept.
#include "platform/gfx.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/sdl_window.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

// --- device state -------------------------------------------------------------------------------

bool use_null = false;
bool device_open = false;
SDL_Window* own_window = nullptr;  // the hidden window used when there is no game window
SDL_Window* gl_window = nullptr;
SDL_GLContext gl_context = nullptr;
bool started_sdl_video = false;
GfxOpenFailure open_failure = GFX_OPENED;

GLuint vertex_array = 0;
GLuint stream_buffer = 0;
GLuint picture_framebuffer = 0;
GLuint picture_color = 0;
GLuint picture_depth = 0;
GLuint white_texture = 0;  // bound when no texture is set, so the shader needs no branch
GLuint shown_framebuffer = 0;  // a target of a drawable's size, for gfx_read_shown_picture
GLuint shown_color = 0;

// How the picture is drawn and shown, and the size it has now.
GfxScaleFilter scale_filter = GFX_FILTER_LINEAR;
int render_scale = 1;
int picture_w = PICTURE_WIDTH, picture_h = PICTURE_HEIGHT;
int picture_serial = 0;
bool picture_scaled = false;  // any size but 640 x 480
int largest_target = 0;       // the device's largest render buffer side

// Two programs from one source: with and without the alpha test. A draw that cannot produce an
// alpha of 1 or less (its texture's and vertices' smallest alphas tell) uses the one without it,
// which lets the rasteriser test depth before shading; the picture is the same.
struct Shader {
  GLuint id;
  GLint world_view, projection, screen, fog_on, fog_range, fog_color, picture_scale, half_picture;
  uint32_t serial;  // uniform_serial of the values it holds
  int screen_value, fog_on_value;
};
Shader shaders[2];  // 0 plain, 1 alpha-tested
int active_shader = -1;
bool blending = true;  // GL_BLEND as last set
uint32_t uniform_serial = 1;  // bumped whenever a matrix or the fog changes

// Handles index tables of our own; each entry keeps the smallest alpha it holds.
constexpr int MAX_TEXTURES = 1024;
constexpr int MAX_BUFFERS = 2048;
struct Resource {
  bool used;
  GLuint name;
  uint8_t min_alpha;
};
Resource texture_table[MAX_TEXTURES];
Resource buffer_table[MAX_BUFFERS];
int live_textures = 0;
int live_buffers = 0;
int draw_calls = 0;  // since the frame began

GfxTexture current_texture = 0;
GfxMatrix world_matrix, view_matrix, projection_matrix;
bool fog_on = false;
uint32_t fog_color = 0;
float fog_start = 0.0f, fog_end = 1.0f;

// Attribute slots of the shader.
constexpr GLuint ATTR_POSITION = 0, ATTR_COLOR = 1, ATTR_UV = 2;

const char* const VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_world_view;
uniform mat4 u_projection;
uniform int u_screen;
uniform vec2 u_picture_scale;
uniform vec2 u_half_picture;
uniform int u_fog_on;
uniform vec2 u_fog_range;
out vec4 v_color;
out vec2 v_uv;
out float v_fog;
void main() {
  v_color = a_color;
  v_uv = a_uv;
  v_fog = 1.0;
  if (u_screen == 1) {
    // Picture pixels, y down, pixel centres on whole numbers as the game's 2D drawing expects.
    // The small pull toward the top left keeps edges off the pixel centres, so a rectangle from
    // (10, 20) to (30, 40) covers columns 10 .. 29 and rows 20 .. 39 whatever the rasteriser's
    // rule for ties.
    vec2 p = a_position.xy + vec2(0.5 - 1.0 / 32.0);
    gl_Position = vec4(p.x / 320.0 - 1.0, 1.0 - p.y / 240.0, a_position.z * 2.0 - 1.0, 1.0);
  } else if (u_screen == 2) {
    // The same on a larger picture: 640 x 480 units scaled to its pixels, with the same pull, so
    // an edge at a whole unit still falls just before a pixel centre. (The 640 x 480 picture keeps
    // the arithmetic above to the last bit.)
    vec2 p = a_position.xy * u_picture_scale + vec2(0.5 - 1.0 / 32.0);
    gl_Position = vec4(p.x / u_half_picture.x - 1.0, 1.0 - p.y / u_half_picture.y,
                       a_position.z * 2.0 - 1.0, 1.0);
  } else {
    vec4 view = u_world_view * vec4(a_position.xyz, 1.0);
    gl_Position = u_projection * view;
    if (u_fog_on != 0)
      v_fog = clamp((u_fog_range.y - view.z) / (u_fog_range.y - u_fog_range.x), 0.0, 1.0);
  }
}
)";

const char* const FRAGMENT_SHADER = R"(
in vec4 v_color;
in vec2 v_uv;
in float v_fog;
uniform sampler2D u_texture;
uniform vec3 u_fog_color;
out vec4 out_color;
void main() {
  vec4 c = texture(u_texture, v_uv) * v_color;
#ifdef ALPHA_TEST
  // Alpha 0 and 1 (of 255) are neither drawn nor written to the depth buffer.
  if (c.a * 255.0 < 1.5) discard;
#endif
  out_color = vec4(mix(u_fog_color, c.rgb, v_fog), c.a);
}
)";

// --- the null backend and the open device -----------------------------------------------------

bool gl_active() { return device_open && !use_null; }

GLuint compile_shader(GLenum type, const char* prefix, const char* source) {
  GLuint shader = glCreateShader(type);
  const char* parts[2] = {prefix, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    fprintf(stderr, "shader: %s\n", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

bool build_shader(Shader& sh, bool alpha_test) {
  GLuint vs = compile_shader(GL_VERTEX_SHADER, "", VERTEX_SHADER);
  GLuint fs = compile_shader(GL_FRAGMENT_SHADER,
                             alpha_test ? "#version 330 core\n#define ALPHA_TEST\n"
                                        : "#version 330 core\n",
                             FRAGMENT_SHADER);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  sh.id = glCreateProgram();
  glAttachShader(sh.id, vs);
  glAttachShader(sh.id, fs);
  glLinkProgram(sh.id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(sh.id, GL_LINK_STATUS, &ok);
  if (!ok) return false;
  glUseProgram(sh.id);
  sh.world_view = glGetUniformLocation(sh.id, "u_world_view");
  sh.projection = glGetUniformLocation(sh.id, "u_projection");
  sh.screen = glGetUniformLocation(sh.id, "u_screen");
  sh.fog_on = glGetUniformLocation(sh.id, "u_fog_on");
  sh.fog_range = glGetUniformLocation(sh.id, "u_fog_range");
  sh.fog_color = glGetUniformLocation(sh.id, "u_fog_color");
  sh.picture_scale = glGetUniformLocation(sh.id, "u_picture_scale");
  sh.half_picture = glGetUniformLocation(sh.id, "u_half_picture");
  glUniform1i(glGetUniformLocation(sh.id, "u_texture"), 0);
  sh.serial = 0;
  sh.screen_value = sh.fog_on_value = -1;
  return true;
}

bool build_programs() {
  active_shader = -1;
  return build_shader(shaders[0], false) && build_shader(shaders[1], true);
}

// Gives the picture's target the size w x h (made on first use).
bool size_picture_target(int w, int h) {
  if (!picture_framebuffer) {
    glGenFramebuffers(1, &picture_framebuffer);
    glGenRenderbuffers(1, &picture_color);
    glGenRenderbuffers(1, &picture_depth);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, picture_color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, picture_depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, picture_framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, picture_color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, picture_depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
  picture_w = w;
  picture_h = h;
  picture_scaled = w != PICTURE_WIDTH || h != PICTURE_HEIGHT;
  ++picture_serial;
  ++uniform_serial;  // the scale uniforms follow the size
  return true;
}

// The drawable the picture is shown in: the game window's, or the picture's own size where
// nobody sees it (the hidden window of offscreen runs).
void drawable_size(int* dw, int* dh) {
  *dw = PICTURE_WIDTH;
  *dh = PICTURE_HEIGHT;
  if (gl_window) SDL_GL_GetDrawableSize(gl_window, dw, dh);
}

// The size the scaling asks for now, kept within what the device can make: a render scale too
// large for it is lowered to the largest whole one that fits.
void wanted_picture_size(int* w, int* h) {
  int dw, dh;
  drawable_size(&dw, &dh);
  gfx_render_size(render_scale, scale_filter, dw, dh, w, h);
  if (largest_target > 0 && (*w > largest_target || *h > largest_target)) {
    int k = gfx_whole_factor(largest_target, largest_target, PICTURE_WIDTH, PICTURE_HEIGHT);
    if (k < 1) k = 1;
    *w = PICTURE_WIDTH * k;
    *h = PICTURE_HEIGHT * k;
  }
}

// Sizes the picture anew when the scaling or the drawable asks for another size; a size the
// device refuses leaves the 640 x 480 picture.
void keep_picture_size() {
  int w, h;
  wanted_picture_size(&w, &h);
  if (w == picture_w && h == picture_h) return;
  if (!size_picture_target(w, h)) size_picture_target(PICTURE_WIDTH, PICTURE_HEIGHT);
}

bool build_picture_target() {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
  largest_target = largest;
  int w, h;
  wanted_picture_size(&w, &h);
  return size_picture_target(w, h) || size_picture_target(PICTURE_WIDTH, PICTURE_HEIGHT);
}

// The states the game never changes: depth test, clockwise faces visible, blending always on.
void set_fixed_states() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glEnable(GL_BLEND);
  blending = true;
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, picture_w, picture_h);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

void make_white_texture() {
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_texture);
  glBindTexture(GL_TEXTURE_2D, white_texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void close_context() {
  if (gl_context) {
    for (Shader& sh : shaders)
      if (sh.id) glDeleteProgram(sh.id);
    if (vertex_array) glDeleteVertexArrays(1, &vertex_array);
    if (stream_buffer) glDeleteBuffers(1, &stream_buffer);
    if (picture_framebuffer) glDeleteFramebuffers(1, &picture_framebuffer);
    if (picture_color) glDeleteRenderbuffers(1, &picture_color);
    if (picture_depth) glDeleteRenderbuffers(1, &picture_depth);
    if (white_texture) glDeleteTextures(1, &white_texture);
    if (shown_framebuffer) glDeleteFramebuffers(1, &shown_framebuffer);
    if (shown_color) glDeleteRenderbuffers(1, &shown_color);
    SDL_GL_DeleteContext(gl_context);
  }
  for (Shader& sh : shaders) sh = Shader();
  vertex_array = stream_buffer = 0;
  picture_framebuffer = picture_color = picture_depth = white_texture = 0;
  shown_framebuffer = shown_color = 0;
  picture_w = PICTURE_WIDTH;
  picture_h = PICTURE_HEIGHT;
  picture_scaled = false;
  gl_context = nullptr;
  if (own_window) SDL_DestroyWindow(own_window);
  own_window = nullptr;
  gl_window = nullptr;
  if (started_sdl_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  started_sdl_video = false;
}

// The same attributes the game window is made with: 3.3 core, double buffered.
void prepare_gl_attributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

bool open_context() {
  open_failure = GFX_NO_VIDEO;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    started_sdl_video = true;
  }
  open_failure = GFX_NO_CONTEXT;
  gl_window = sdl_game_window();
  if (!gl_window) {
    prepare_gl_attributes();
    own_window = SDL_CreateWindow("Veltrane", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  PICTURE_WIDTH, PICTURE_HEIGHT,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    gl_window = own_window;
  }
  if (!gl_window) return false;
  gl_context = SDL_GL_CreateContext(gl_window);
  if (!gl_context) return false;
  if (epoxy_gl_version() < 33) return false;
  SDL_GL_SetSwapInterval(0);  // the game paces its own frames
  if (!build_programs() || !build_picture_target()) return false;
  glGenVertexArrays(1, &vertex_array);
  glBindVertexArray(vertex_array);
  glGenBuffers(1, &stream_buffer);
  make_white_texture();
  set_fixed_states();
  open_failure = GFX_OPENED;
  return true;
}

// --- batching of drawing from memory ------------------------------------------------------------

// Consecutive user draws of one format and one kind (triangles or lines) are gathered as lists and
// drawn with one call when anything else happens. Fans and strips become lists on the way in.
constexpr int BATCH_BYTES = 64 * 1024;
uint8_t batch[BATCH_BYTES];
int batch_used = 0;
int batch_vertices = 0;
uint32_t batch_fvf = 0;
bool batch_lines = false;
uint8_t batch_min_alpha = 255;

int stride_of(uint32_t fvf) {
  switch (fvf) {
    case FVF_WORLD: return sizeof(WorldVertex);
    case FVF_SCREEN: return sizeof(ScreenVertex);
    case FVF_MODEL: return sizeof(ModelVertex);
  }
  return 0;
}

// Offset of the colour in a vertex of `fvf`, or -1 for a format without one (opaque white).
int color_offset_of(uint32_t fvf) {
  return fvf == FVF_WORLD ? 12 : fvf == FVF_SCREEN ? 16 : -1;
}

uint8_t vertex_alpha(const uint8_t* vertex, uint32_t fvf) {
  int at = color_offset_of(fvf);
  return at < 0 ? 255 : vertex[at + 3];  // ARGB stored little-endian: alpha is the last byte
}

uint8_t current_texture_min_alpha() {
  if (current_texture == 0 || current_texture > MAX_TEXTURES) return 255;
  return texture_table[current_texture - 1].min_alpha;
}

// The smallest alpha a fragment can have is the product of the smallest texel and vertex alphas
// (filtering and interpolation only mix values): below 1.5 of 255 the alpha test may discard.
bool may_be_discarded(uint8_t vertex_min) {
  return static_cast<int>(current_texture_min_alpha()) * vertex_min < 383;
}

// Chooses the program and the blending for a draw whose vertices have `vertex_min` as their
// smallest alpha, and brings its uniforms up to date. Fully opaque draws skip blending, which
// would give the same colour.
void prepare_draw(uint32_t fvf, uint8_t vertex_min) {
  int k = may_be_discarded(vertex_min) ? 1 : 0;
  Shader& sh = shaders[k];
  if (active_shader != k) {
    glUseProgram(sh.id);
    active_shader = k;
  }
  if (sh.serial != uniform_serial) {
    GfxMatrix world_view = gfx_multiply(world_matrix, view_matrix);
    // Our matrices are row-major for row vectors; read as column-major they are the transposes
    // that OpenGL's column vectors need, so they go in as they are.
    glUniformMatrix4fv(sh.world_view, 1, GL_FALSE, &world_view.m[0][0]);
    glUniformMatrix4fv(sh.projection, 1, GL_FALSE, &projection_matrix.m[0][0]);
    glUniform3f(sh.fog_color, ((fog_color >> 16) & 255) / 255.0f,
                ((fog_color >> 8) & 255) / 255.0f, (fog_color & 255) / 255.0f);
    // Equal start and end would divide by zero; fog is then a step at that distance.
    glUniform2f(sh.fog_range, fog_start, fog_end == fog_start ? fog_start + 1e-4f : fog_end);
    glUniform2f(sh.picture_scale, static_cast<float>(picture_w) / PICTURE_WIDTH,
                static_cast<float>(picture_h) / PICTURE_HEIGHT);
    glUniform2f(sh.half_picture, picture_w * 0.5f, picture_h * 0.5f);
    sh.serial = uniform_serial;
  }
  int screen = fvf == FVF_SCREEN ? (picture_scaled ? 2 : 1) : 0;
  int fog = fvf != FVF_SCREEN && fog_on ? 1 : 0;
  if (sh.screen_value != screen) glUniform1i(sh.screen, sh.screen_value = screen);
  if (sh.fog_on_value != fog) glUniform1i(sh.fog_on, sh.fog_on_value = fog);
  bool blend = current_texture_min_alpha() < 255 || vertex_min < 255;
  if (blend != blending) {
    if (blend) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    blending = blend;
  }
}

// Points the attributes at the bound array buffer, laid out as `fvf`.
void bind_layout(uint32_t fvf, const uint8_t* base) {
  int stride = stride_of(fvf);
  glEnableVertexAttribArray(ATTR_POSITION);
  glEnableVertexAttribArray(ATTR_UV);
  if (fvf == FVF_SCREEN) {
    glVertexAttribPointer(ATTR_POSITION, 4, GL_FLOAT, GL_FALSE, stride, base);
    glEnableVertexAttribArray(ATTR_COLOR);
    glVertexAttribPointer(ATTR_COLOR, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + 16);
    glVertexAttribPointer(ATTR_UV, 2, GL_FLOAT, GL_FALSE, stride, base + 20);
  } else if (fvf == FVF_WORLD) {
    glVertexAttribPointer(ATTR_POSITION, 3, GL_FLOAT, GL_FALSE, stride, base);
    glEnableVertexAttribArray(ATTR_COLOR);
    glVertexAttribPointer(ATTR_COLOR, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + 12);
    glVertexAttribPointer(ATTR_UV, 2, GL_FLOAT, GL_FALSE, stride, base + 16);
  } else {
    // No colour in the vertices: the diffuse colour is opaque white.
    glVertexAttribPointer(ATTR_POSITION, 3, GL_FLOAT, GL_FALSE, stride, base);
    glDisableVertexAttribArray(ATTR_COLOR);
    glVertexAttrib4f(ATTR_COLOR, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttribPointer(ATTR_UV, 2, GL_FLOAT, GL_FALSE, stride, base + 12);
  }
}

void flush_batch() {
  if (batch_vertices == 0) return;
  glBindBuffer(GL_ARRAY_BUFFER, stream_buffer);
  glBufferData(GL_ARRAY_BUFFER, batch_used, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, batch_used, batch);
  bind_layout(batch_fvf, nullptr);
  prepare_draw(batch_fvf, batch_min_alpha);
  glDrawArrays(batch_lines ? GL_LINES : GL_TRIANGLES, 0, batch_vertices);
  ++draw_calls;
  batch_used = 0;
  batch_vertices = 0;
  batch_min_alpha = 255;
}

void append_vertex(const uint8_t* vertex, int stride) {
  memcpy(batch + batch_used, vertex, stride);
  batch_used += stride;
  ++batch_vertices;
}

// Vertices a primitive list of `primitives` primitives of `type` consists of.
int vertex_count_of(GfxPrimitive type, int primitives) {
  switch (type) {
    case GFX_TRIANGLE_LIST: return 3 * primitives;
    case GFX_TRIANGLE_FAN:
    case GFX_TRIANGLE_STRIP: return primitives + 2;
    case GFX_LINE_LIST: return 2 * primitives;
    case GFX_LINE_STRIP: return primitives + 1;
  }
  return 0;
}

// Vertex k of primitive p of `type`, as an index into the caller's vertices. Strips alternate
// their winding so that every triangle keeps the orientation of the first.
void primitive_vertices(GfxPrimitive type, int p, int* out) {
  switch (type) {
    case GFX_TRIANGLE_LIST: out[0] = 3 * p; out[1] = 3 * p + 1; out[2] = 3 * p + 2; break;
    case GFX_TRIANGLE_FAN: out[0] = 0; out[1] = p + 1; out[2] = p + 2; break;
    case GFX_TRIANGLE_STRIP:
      if (p % 2 == 0) { out[0] = p; out[1] = p + 1; out[2] = p + 2; }
      else { out[0] = p + 1; out[1] = p; out[2] = p + 2; }
      break;
    case GFX_LINE_LIST: out[0] = 2 * p; out[1] = 2 * p + 1; break;
    case GFX_LINE_STRIP: out[0] = p; out[1] = p + 1; break;
  }
}

// A one-pixel line of the 640 x 480 picture, on a larger picture: the band of 640 x 480 pixels the
// line covers there, as two triangles, so it is as thick as it was and not one fine pixel. A line
// covers its first pixel and not its last (as the rasteriser draws lines); along its main axis
// the band runs from the start to the end, shifted by one pixel when it runs backwards, and across
// it the band is one pixel, the line's own row or column.
void line_band(const ScreenVertex& a, const ScreenVertex& b, ScreenVertex out[6]) {
  float dx = b.x - a.x, dy = b.y - a.y;
  bool across = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);  // mostly along x
  float ox = across ? (dx < 0 ? 1.0f : 0.0f) : 0.0f;
  float oy = across ? 0.0f : (dy < 0 ? 1.0f : 0.0f);
  float wx = across ? 0.0f : 1.0f, wy = across ? 1.0f : 0.0f;  // the band's width
  ScreenVertex q[4] = {a, b, b, a};
  q[0].x += ox, q[0].y += oy;
  q[1].x += ox, q[1].y += oy;
  q[2].x += ox + wx, q[2].y += oy + wy;
  q[3].x += ox + wx, q[3].y += oy + wy;
  // Only clockwise triangles are visible: turn the band round when it runs the other way.
  float turn = (q[1].x - q[0].x) * (q[2].y - q[1].y) - (q[1].y - q[0].y) * (q[2].x - q[1].x);
  if (turn < 0) {
    ScreenVertex t = q[1];
    q[1] = q[3];
    q[3] = t;
  }
  const int corners[6] = {0, 1, 2, 0, 2, 3};
  for (int k = 0; k < 6; ++k) out[k] = q[corners[k]];
}

GLenum gl_primitive(GfxPrimitive type) {
  switch (type) {
    case GFX_TRIANGLE_LIST: return GL_TRIANGLES;
    case GFX_TRIANGLE_FAN: return GL_TRIANGLE_FAN;
    case GFX_TRIANGLE_STRIP: return GL_TRIANGLE_STRIP;
    case GFX_LINE_LIST: return GL_LINES;
    case GFX_LINE_STRIP: return GL_LINE_STRIP;
  }
  return GL_TRIANGLES;
}

void bind_texture(GfxTexture texture) {
  glActiveTexture(GL_TEXTURE0);
  GLuint name = white_texture;
  if (texture > 0 && texture <= MAX_TEXTURES && texture_table[texture - 1].used)
    name = texture_table[texture - 1].name;
  glBindTexture(GL_TEXTURE_2D, name);
}

// A free entry of `table`, as a handle (index + 1), or 0 when the table is full.
uint32_t take_entry(Resource* table, int size, uint8_t min_alpha) {
  for (int i = 0; i < size; ++i)
    if (!table[i].used) {
      table[i] = {true, 0, min_alpha};
      return static_cast<uint32_t>(i + 1);
    }
  return 0;
}

Resource* entry_of(Resource* table, int size, uint32_t handle) {
  if (handle == 0 || handle > static_cast<uint32_t>(size) || !table[handle - 1].used) return nullptr;
  return &table[handle - 1];
}

// The smallest alpha of the colours in `bytes` of vertices laid out as `fvf`; 0 (anything may
// be see-through) for a layout we cannot read.
uint8_t min_alpha_of(const uint8_t* data, int bytes, uint32_t fvf) {
  if (fvf == FVF_MODEL) return 255;
  int stride = stride_of(fvf);
  if (color_offset_of(fvf) < 0 || stride == 0) return 0;
  uint8_t m = 255;
  for (int at = 0; at + stride <= bytes; at += stride) {
    uint8_t a = vertex_alpha(data + at, fvf);
    if (a < m) m = a;
  }
  return m;
}

}  // namespace

// --- device -----------------------------------------------------------------------------------

void gfx_use_null_backend(bool on) {
  if (!device_open) use_null = on;
}
bool gfx_null_backend() { return use_null; }

bool gfx_open() {
  if (device_open) return true;
  world_matrix = view_matrix = projection_matrix = gfx_identity();
  ++uniform_serial;
  current_texture = 0;
  fog_on = false;
  batch_used = batch_vertices = 0;
  batch_min_alpha = 255;
  for (Resource& r : texture_table) r = Resource();
  for (Resource& r : buffer_table) r = Resource();
  live_textures = live_buffers = 0;
  open_failure = GFX_OPENED;
  if (!use_null && !open_context()) {
    close_context();
    return false;
  }
  device_open = true;
  return true;
}

GfxOpenFailure gfx_open_failure() { return open_failure; }

void gfx_close() {
  if (!device_open) return;
  if (!use_null) close_context();  // the context takes its textures and buffers with it
  device_open = false;
  for (Resource& r : texture_table) r = Resource();
  for (Resource& r : buffer_table) r = Resource();
  live_textures = live_buffers = 0;
}

bool gfx_is_open() { return device_open; }

// --- scaling ----------------------------------------------------------------------------------

void gfx_set_scaling(GfxScaleFilter filter, int scale) {
  scale_filter = filter;
  render_scale = scale >= 1 && scale <= GFX_MAX_RENDER_SCALE ? scale : GFX_RENDER_NATIVE;
}

GfxScaleFilter gfx_scale_filter() { return scale_filter; }

void gfx_placement(int dw, int dh, int* pw, int* ph, GfxRect* shown) {
  if (gl_active()) {
    *pw = picture_w;
    *ph = picture_h;
  } else {
    gfx_render_size(render_scale, scale_filter, dw, dh, pw, ph);
  }
  *shown = gfx_shown_rect(scale_filter, *pw, *ph, dw, dh);
}

void gfx_picture_size(int* w, int* h) {
  *w = picture_w;
  *h = picture_h;
}

void gfx_picture_scale(float* sx, float* sy) {
  *sx = static_cast<float>(picture_w) / PICTURE_WIDTH;
  *sy = static_cast<float>(picture_h) / PICTURE_HEIGHT;
}

int gfx_picture_serial() { return picture_serial; }

// --- resources --------------------------------------------------------------------------------

GfxTexture gfx_create_texture(int width, int height, int levels, const uint8_t* const* pixels) {
  if (!device_open || width < 1 || height < 1 || width > 8192 || height > 8192 || levels < 1 ||
      levels > 16 || !pixels || !pixels[0])
    return 0;
  uint8_t min_alpha = 255;
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i)
    if (pixels[0][i * 4 + 3] < min_alpha) min_alpha = pixels[0][i * 4 + 3];
  GfxTexture handle = take_entry(texture_table, MAX_TEXTURES, min_alpha);
  if (handle == 0) return 0;
  ++live_textures;
  if (use_null) return handle;
  flush_batch();
  GLuint texture = 0;
  glGenTextures(1, &texture);
  texture_table[handle - 1].name = texture;
  glBindTexture(GL_TEXTURE_2D, texture);
  int w = width, h = height;
  for (int level = 0; level < levels; ++level) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 pixels[level]);
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  bind_texture(current_texture);
  return handle;
}

void gfx_release_texture(GfxTexture texture) {
  Resource* r = device_open ? entry_of(texture_table, MAX_TEXTURES, texture) : nullptr;
  if (!r) return;
  if (current_texture == texture) gfx_set_texture(0);
  if (!use_null) {
    flush_batch();
    glDeleteTextures(1, &r->name);
  }
  *r = Resource();
  --live_textures;
}

int gfx_live_textures() { return live_textures; }

GfxBuffer gfx_create_buffer(const void* data, int bytes, uint32_t fvf) {
  if (!device_open || bytes <= 0 || !data) return 0;
  GfxBuffer handle = take_entry(buffer_table, MAX_BUFFERS,
                                min_alpha_of(static_cast<const uint8_t*>(data), bytes, fvf));
  if (handle == 0) return 0;
  ++live_buffers;
  if (use_null) return handle;
  flush_batch();
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  buffer_table[handle - 1].name = buffer;
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, bytes, data, GL_STATIC_DRAW);
  return handle;
}

void gfx_release_buffer(GfxBuffer buffer) {
  Resource* r = device_open ? entry_of(buffer_table, MAX_BUFFERS, buffer) : nullptr;
  if (!r) return;
  if (!use_null) {
    flush_batch();
    glDeleteBuffers(1, &r->name);
  }
  *r = Resource();
  --live_buffers;
}

int gfx_live_buffers() { return live_buffers; }

// --- states -----------------------------------------------------------------------------------

void gfx_set_texture(GfxTexture texture) {
  if (texture == current_texture) return;
  if (gl_active()) {
    flush_batch();
    bind_texture(texture);
  }
  current_texture = texture;
}

GfxTexture gfx_current_texture() { return current_texture; }

void gfx_set_world(const GfxMatrix& m) {
  if (gl_active()) flush_batch();
  world_matrix = m;
  ++uniform_serial;
}

void gfx_set_view(const GfxMatrix& m) {
  if (gl_active()) flush_batch();
  view_matrix = m;
  ++uniform_serial;
}

void gfx_set_projection(const GfxMatrix& m) {
  if (gl_active()) flush_batch();
  // Direct3D's depth runs 0 .. 1, OpenGL's -1 .. 1: z' = 2z - w, folded into the projection.
  GfxMatrix fixed = m;
  for (int r = 0; r < 4; ++r) fixed.m[r][2] = 2.0f * m.m[r][2] - m.m[r][3];
  projection_matrix = fixed;
  ++uniform_serial;
}

void gfx_set_fog_enabled(bool on) {
  if (on == fog_on) return;
  if (gl_active()) flush_batch();
  fog_on = on;
}

void gfx_set_fog(uint32_t argb, float start, float end) {
  if (argb == fog_color && start == fog_start && end == fog_end) return;
  if (gl_active()) flush_batch();
  ++uniform_serial;
  fog_color = argb;
  fog_start = start;
  fog_end = end;
}

// --- drawing ----------------------------------------------------------------------------------

void gfx_begin_frame() {
  draw_calls = 0;
  if (!gl_active()) return;
  flush_batch();
  keep_picture_size();
  glBindFramebuffer(GL_FRAMEBUFFER, picture_framebuffer);
  glViewport(0, 0, picture_w, picture_h);
}

void gfx_clear(bool color, uint32_t argb, bool depth, float z) {
  if (!gl_active()) return;
  flush_batch();
  GLbitfield mask = 0;
  if (color) {
    glClearColor(((argb >> 16) & 255) / 255.0f, ((argb >> 8) & 255) / 255.0f,
                 (argb & 255) / 255.0f, ((argb >> 24) & 255) / 255.0f);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    glClearDepth(z);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (mask) glClear(mask);
}

void gfx_draw_buffer(GfxBuffer buffer, uint32_t fvf, GfxPrimitive type, int first, int primitives) {
  Resource* b = gl_active() ? entry_of(buffer_table, MAX_BUFFERS, buffer) : nullptr;
  if (!b || primitives <= 0 || first < 0 || stride_of(fvf) == 0) return;
  flush_batch();
  glBindBuffer(GL_ARRAY_BUFFER, b->name);
  bind_layout(fvf, nullptr);
  prepare_draw(fvf, b->min_alpha);
  glDrawArrays(gl_primitive(type), first, vertex_count_of(type, primitives));
  ++draw_calls;
}

void gfx_draw_indexed(GfxBuffer vertices, uint32_t fvf, GfxBuffer indices, int first, int count) {
  Resource* v = gl_active() ? entry_of(buffer_table, MAX_BUFFERS, vertices) : nullptr;
  Resource* i = gl_active() ? entry_of(buffer_table, MAX_BUFFERS, indices) : nullptr;
  if (!v || !i || count <= 0 || first < 0 || stride_of(fvf) == 0) return;
  flush_batch();
  glBindBuffer(GL_ARRAY_BUFFER, v->name);
  bind_layout(fvf, nullptr);
  prepare_draw(fvf, v->min_alpha);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, i->name);
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT,
                 reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * 2));
  ++draw_calls;
}

void gfx_draw_user(uint32_t fvf, GfxPrimitive type, int primitives, const void* vertices) {
  int stride = stride_of(fvf);
  if (!gl_active() || primitives <= 0 || !vertices || stride == 0) return;
  const uint8_t* source = static_cast<const uint8_t*>(vertices);
  int count = vertex_count_of(type, primitives);
  uint8_t min_alpha = 255, max_alpha = 0;
  for (int k = 0; k < count; ++k) {
    uint8_t a = vertex_alpha(source + k * stride, fvf);
    if (a < min_alpha) min_alpha = a;
    if (a > max_alpha) max_alpha = a;
  }
  // Every fragment of vertices of alpha 0 or 1 fails the alpha test: nothing to draw.
  if (max_alpha <= 1) return;
  bool lines = type == GFX_LINE_LIST || type == GFX_LINE_STRIP;
  bool bands = lines && fvf == FVF_SCREEN && picture_scaled;  // drawn as triangles
  if (bands) lines = false;
  int per = bands ? 6 : lines ? 2 : 3;
  if (!bands && per * primitives * stride > BATCH_BYTES) {
    // Too large to gather: draw it straight from a stream buffer of its own.
    flush_batch();
    glBindBuffer(GL_ARRAY_BUFFER, stream_buffer);
    glBufferData(GL_ARRAY_BUFFER, count * stride, vertices, GL_STREAM_DRAW);
    bind_layout(fvf, nullptr);
    prepare_draw(fvf, min_alpha);
    glDrawArrays(gl_primitive(type), 0, count);
    ++draw_calls;
    return;
  }
  if (batch_vertices > 0 && (batch_fvf != fvf || batch_lines != lines ||
                             (!bands && batch_used + per * primitives * stride > BATCH_BYTES)))
    flush_batch();
  // World vertices carry no per-draw transform of their own, so they batch as well as screen
  // ones; the world matrix of the moment applies to the whole batch, and setting it flushes.
  batch_fvf = fvf;
  batch_lines = lines;
  if (min_alpha < batch_min_alpha) batch_min_alpha = min_alpha;
  for (int p = 0; p < primitives; ++p) {
    int index[3] = {0, 0, 0};
    primitive_vertices(type, p, index);
    if (bands) {
      if (batch_used + per * stride > BATCH_BYTES) {  // bands are gathered however many come
        flush_batch();
        batch_min_alpha = min_alpha;
      }
      ScreenVertex a, b, band[6];
      memcpy(&a, source + index[0] * stride, sizeof a);
      memcpy(&b, source + index[1] * stride, sizeof b);
      line_band(a, b, band);
      for (const ScreenVertex& v : band) append_vertex(reinterpret_cast<const uint8_t*>(&v), stride);
      continue;
    }
    for (int k = 0; k < per; ++k) append_vertex(source + index[k] * stride, stride);
  }
}

int gfx_draw_calls() {
  if (gl_active()) flush_batch();
  return draw_calls;
}

namespace {

// Shows the picture in the bound draw framebuffer of dw x dh pixels (its y upward, as the
// picture's rows are in its target): black, then the picture in its place, filtered.
void blit_shown(int dw, int dh) {
  GfxRect r = gfx_shown_rect(scale_filter, picture_w, picture_h, dw, dh);
  glViewport(0, 0, dw, dh);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, picture_framebuffer);
  // Nearest-neighbour only where it was asked for and the picture is not being reduced: a
  // reduction keeps every pixel's share smoothly.
  bool reduced = r.w < picture_w || r.h < picture_h;
  GLenum filter = scale_filter == GFX_FILTER_LINEAR || reduced ? GL_LINEAR : GL_NEAREST;
  glBlitFramebuffer(0, 0, picture_w, picture_h, r.x, dh - r.y - r.h, r.x + r.w, dh - r.y,
                    GL_COLOR_BUFFER_BIT, filter);
}

// Reads w x h pixels of the bound read framebuffer into rgb, top row first.
void read_rows_top_down(int w, int h, uint8_t* rgb) {
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  // The target's rows run bottom-up; the picture's run top-down.
  size_t row_bytes = static_cast<size_t>(w) * 3;
  static uint8_t row[GFX_MAX_RENDER_SCALE * 4 * PICTURE_WIDTH * 3];
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = rgb + y * row_bytes;
    uint8_t* b = rgb + (h - 1 - y) * row_bytes;
    for (size_t at = 0; at < row_bytes; at += sizeof row) {
      size_t n = row_bytes - at < sizeof row ? row_bytes - at : sizeof row;
      memcpy(row, a + at, n);
      memcpy(a + at, b + at, n);
      memcpy(b + at, row, n);
    }
  }
}

}  // namespace

void gfx_present() {
  if (!gl_active()) return;
  flush_batch();
  // Nobody looks at a hidden window or one of the offscreen driver: the picture stays in its
  // target for read-back, and the frame is only handed to the rasteriser.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (gl_window == own_window || (driver && strcmp(driver, "offscreen") == 0)) {
    glFlush();
    return;
  }
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(gl_window, &dw, &dh);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  blit_shown(dw, dh);
  SDL_GL_SwapWindow(gl_window);
  glBindFramebuffer(GL_FRAMEBUFFER, picture_framebuffer);
  glViewport(0, 0, picture_w, picture_h);
}

// --- the picture ------------------------------------------------------------------------------

bool gfx_read_picture(uint8_t* rgb, size_t bytes) {
  if (!gl_active() || !rgb || bytes < static_cast<size_t>(picture_w) * picture_h * 3) return false;
  flush_batch();
  glBindFramebuffer(GL_FRAMEBUFFER, picture_framebuffer);
  read_rows_top_down(picture_w, picture_h, rgb);
  return true;
}

bool gfx_write_picture_png(const char* path) {
  if (!path || !gl_active()) return false;
  std::vector<uint8_t> rgb(static_cast<size_t>(picture_w) * picture_h * 3);
  if (!gfx_read_picture(rgb.data(), rgb.size())) return false;
  return stbi_write_png(path, picture_w, picture_h, 3, rgb.data(), picture_w * 3) != 0;
}

bool gfx_read_shown_picture(int dw, int dh, uint8_t* rgb, size_t bytes) {
  if (!gl_active() || !rgb || dw < 1 || dh < 1 || dw > 8192 || dh > 8192 ||
      bytes < static_cast<size_t>(dw) * dh * 3)
    return false;
  flush_batch();
  if (!shown_framebuffer) {
    glGenFramebuffers(1, &shown_framebuffer);
    glGenRenderbuffers(1, &shown_color);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, shown_color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, dw, dh);
  glBindFramebuffer(GL_FRAMEBUFFER, shown_framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, shown_color);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok) {
    blit_shown(dw, dh);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, shown_framebuffer);
    read_rows_top_down(dw, dh, rgb);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, picture_framebuffer);
  glViewport(0, 0, picture_w, picture_h);
  return ok;
}
