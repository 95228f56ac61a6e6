/*
 * Draws the small things of the world (bullets, lying weapons, grenades, articles, decals,
 * particles) and the flat picture over it (rectangles, images, lines, text). The 3D functions walk
 * whole tables and skip the entries marked free; decals and particles are worked out as squares in
 * world coordinates under an identity world transform. The 2D rectangles, images and sheet glyphs
 * end in draw_quad, which uses whatever texture was set last, so the texture must be set before
 * it. Text in a font goes to the font module instead.
 */
#include "render/effects_render.h"

#include <cstring>

#include "characters/bullets.h"
#include "characters/tables.h"
#include "objects/articles.h"
#include "objects/grenades.h"
#include "objects/weapon_items.h"
#include "platform/font.h"
#include "platform/gfx.h"
#include "render/model_render.h"
#include "render/screen_layout.h"
#include "shell/messages.h"
#include "state/camera.h"
#include "world/vector_math.h"

// Indices into particles, farthest first, ended by -1. When every particle is visible there is no
// -1, so a reader must also stop at MAX_PARTICLES; entries behind the -1 are left from earlier
// frames.
int particle_order[MAX_PARTICLES];

constexpr float PI_TURN = 3.141592f;
constexpr float QUARTER_TURN = 1.570796f;  // weapons and grenades lie on their side
constexpr int BULLET_TEXTURE = 18;
constexpr int BULLET_MODEL = 12;
constexpr float BULLET_SCALE = 0.1f;
constexpr float ARTICLE_SCALE = 0.5f;
// Draws the texture coordinates in from the cell's edges, so that they do not lie right on the
// border with the neighbouring glyph.
constexpr float GLYPH_INSET = 0.0005f;

// --- 3D ---------------------------------------------------------------------------------------

void draw_bullets() {
  // Set once for all bullets, since the untextured draw call takes no texture slot of its own.
  set_texture_slot(BULLET_TEXTURE);
  for (const Bullet& b : bullets) {
    if (b.life == 0) continue;
    draw_model_untextured(b.x, b.y, b.z, b.pitch, b.yaw + PI_TURN, 0.0f, BULLET_SCALE,
                          BULLET_MODEL);
  }
}

// model_scale is kept in hundredths, so 90 draws at 0.9. The quarter turn goes in as the last
// angle and lays the model on its side, whatever its heading.
static void draw_weapon_model(float x, float y, float z, float heading, int weapon) {
  const WeaponSpec& w = weapon_spec(weapon);
  draw_model(x, y, z, 0.0f, heading, QUARTER_TURN, w.model_scale * 0.01f, w.texture, w.model);
}

void draw_weapon_items() {
  for (const WeaponItem& item : weapon_items) {
    if (item.weapon == 0) continue;
    draw_weapon_model(item.x, item.y, item.z, item.heading, item.weapon);
  }
}

void draw_grenades() {
  for (const Grenade& g : grenades) {
    if (g.active == 0) continue;
    draw_weapon_model(g.x, g.y, g.z, g.heading, WEAPON_CASE_BOMB);
  }
}

void draw_articles() {
  for (const Article& a : articles) {
    // A kind outside the table has no model to show.
    if (a.condition == 0 || a.kind < 0 || a.kind >= ARTICLE_KIND_COUNT) continue;
    const ArticleKind& k = article_kinds[a.kind];
    draw_model(a.x, a.y, a.z, a.pitch, a.yaw, 0.0f, ARTICLE_SCALE, k.texture, k.model);
  }
}

// The flat squares are moved to their place here rather than by the world transform, so that
// consecutive squares with one texture go to the device as one batch.
static WorldVertex world_vertex(float x, float y, float z, uint32_t colour, float u, float v) {
  return {x, y, z, colour, u, v};
}

void draw_decals() {
  gfx_set_world(gfx_identity());
  for (const Decal& d : decals) {
    if (d.life == 0) continue;
    // The scaled axes reach from the centre to the corners, not to the edges. With size 2 and axes
    // along x and y, a decal at the origin has corners (2, 0), (0, 2), (-2, 0) and (0, -2).
    Vec3 u = {d.axis_u.x * d.size, d.axis_u.y * d.size, d.axis_u.z * d.size};
    Vec3 v = {d.axis_v.x * d.size, d.axis_v.y * d.size, d.axis_v.z * d.size};
    uint32_t colour = argb(d.alpha, 255, 255, 255);
    set_texture_slot(d.texture);
    WorldVertex q[4] = {
        world_vertex(d.x + u.x, d.y + u.y, d.z + u.z, colour, 0, 0),
        world_vertex(d.x + v.x, d.y + v.y, d.z + v.z, colour, 0, 1),
        world_vertex(d.x - u.x, d.y - u.y, d.z - u.z, colour, 1, 1),
        world_vertex(d.x - v.x, d.y - v.y, d.z - v.z, colour, 1, 0),
    };
    gfx_draw_user(FVF_WORLD, GFX_TRIANGLE_FAN, 2, q);
  }
}

// Undoes the camera's position and turn, which leaves the distance along the view direction in z.
// A negative result lies behind the camera, and sort_particles drops it.
static float view_depth(const Particle& p) {
  Vec3 d = {p.x - camera_x, p.y - camera_y, p.z - camera_z};
  rotate_vec_yxz(&d, -camera_yaw, -camera_pitch, -camera_roll);
  return d.z;
}

void sort_particles() {
  static float depth[MAX_PARTICLES];
  for (int i = 0; i < MAX_PARTICLES; ++i)
    depth[i] = particles[i].life == 0 ? -1.0f : view_depth(particles[i]);
  // Selection of the farthest left each time; the first index wins a tie, so particles at one
  // depth keep their table order.
  for (int i = 0; i < MAX_PARTICLES; ++i) {
    int far = 0;
    for (int j = 1; j < MAX_PARTICLES; ++j)
      if (depth[j] > depth[far]) far = j;
    // A dead, already taken or behind-camera particle has a negative depth, so once the largest is
    // negative nothing is left to draw. Depths 5, -1, 9, 5 give the order 2, 0, 3, -1.
    if (depth[far] < 0.0f) {
      particle_order[i] = -1;
      return;
    }
    particle_order[i] = far;
    depth[far] = -1.0f;
  }
}

// Corners of a camera-facing square of half side s, turned by `angle` in the picture plane.
static void draw_particle(const Particle& p, const GfxMatrix& facing) {
  // The order matters: the square is first spun in its own plane, then turned to the camera, and
  // moved to its place last. Moving it earlier would swing it around the world's origin.
  GfxMatrix m = gfx_multiply(gfx_rotation_z(p.angle - camera_roll + PI_TURN), facing);
  m = gfx_multiply(m, gfx_translation(p.x, p.y, p.z));
  float s = p.size;
  // Darkness takes away from white: 0 leaves the texture's colours as they are, and 55 tints it
  // with grey 200.
  int grey = 255 - p.darkness;
  uint32_t colour = argb(p.alpha, grey, grey, grey);
  const float corner[4][4] = {{s, s, 1, 0}, {s, -s, 1, 1}, {-s, -s, 0, 1}, {-s, s, 0, 0}};
  WorldVertex q[4];
  for (int k = 0; k < 4; ++k) {
    float in[3] = {corner[k][0], corner[k][1], 0.0f}, out[3];
    gfx_transform_point(m, in, out);
    q[k] = world_vertex(out[0], out[1], out[2], colour, corner[k][2], corner[k][3]);
  }
  gfx_draw_user(FVF_WORLD, GFX_TRIANGLE_FAN, 2, q);
}

void draw_particles() {
  // Has to run before the loop on each frame, as the order depends on the camera. Drawing the
  // farthest first lets nearer translucent squares blend over those behind them.
  sort_particles();
  GfxMatrix facing = gfx_multiply(gfx_rotation_x(camera_pitch + PI_TURN),
                                  gfx_rotation_y(camera_yaw + PI_TURN));
  gfx_set_world(gfx_identity());
  int texture = -1;
  for (int i = 0; i < MAX_PARTICLES && particle_order[i] != -1; ++i) {
    const Particle& p = particles[particle_order[i]];
    // The texture changes only when it differs from the last one, so neighbours in depth order
    // that share a texture can be batched.
    if (p.texture != texture) {
      texture = p.texture;
      set_texture_slot(texture);
    }
    draw_particle(p, facing);
  }
}

// --- 2D ---------------------------------------------------------------------------------------

static ScreenVertex screen_vertex(float x, float y, uint32_t colour, float u, float v) {
  return {x, y, 0.0f, 1.0f, colour, u, v};
}

// A rectangle of the current texture, (u0, v0) at the top left, clockwise as the picture shows it.
static void draw_quad(float left, float top, float right, float bottom, uint32_t colour, float u0,
                      float v0, float u1, float v1) {
  ScreenVertex q[4] = {
      screen_vertex(left, top, colour, u0, v0),
      screen_vertex(right, top, colour, u1, v0),
      screen_vertex(right, bottom, colour, u1, v1),
      screen_vertex(left, bottom, colour, u0, v1),
  };
  gfx_draw_user(FVF_SCREEN, GFX_TRIANGLE_FAN, 2, q);
}

void fill_rect(float left, float top, float right, float bottom, int r, int g, int b, int a) {
  // This replaces the current texture, so a draw_glyph that follows needs its sheet set again.
  // draw_line does the same.
  gfx_set_texture(0);
  draw_quad(left, top, right, bottom, argb(a, r, g, b), 0, 0, 1, 1);
}

void draw_picture(float left, float top, float right, float bottom, int alpha, int texture_slot) {
  set_texture_slot(texture_slot);
  draw_quad(left, top, right, bottom, argb(alpha, 255, 255, 255), 0, 0, 1, 1);
}

void draw_line(float x1, float y1, float x2, float y2, uint32_t colour) {
  gfx_set_texture(0);
  ScreenVertex l[2] = {screen_vertex(x1, y1, colour, 0, 0), screen_vertex(x2, y2, colour, 0, 0)};
  gfx_draw_user(FVF_SCREEN, GFX_LINE_STRIP, 1, l);
}

void draw_glyph(int c, float x, float y, float w, float h, uint32_t colour) {
  // The sheet is a grid of 16 by 16 cells indexed by character code. 'A' is 65, so column 1 and
  // row 4, with its corner at u 0.0625 and v 0.25. The caller must have set the sheet's texture.
  int cell = c & 255;
  float u0 = (cell % 16) / 16.0f, v0 = (cell / 16) / 16.0f;
  float step = 1.0f / 16.0f;
  draw_quad(x, y, x + w, y + h, colour, u0 + GLYPH_INSET, v0 + GLYPH_INSET,
            u0 + step - GLYPH_INSET, v0 + step - GLYPH_INSET);
}

// Glyphs of `text` from x, one cell width apart.
static void draw_glyphs(const char* text, int texture_slot, float x, float y, float w, float h,
                        uint32_t colour) {
  set_texture_slot(texture_slot);
  // Each byte takes one cell, a line break included, so the width of a text is its length times w.
  // The right-aligned and centred forms rely on this.
  for (int i = 0; text[i]; ++i)
    draw_glyph(static_cast<unsigned char>(text[i]), x + w * i, y, w, h, colour);
}

void draw_text(const char* text, int texture_slot, float x, float y, float w, float h,
               uint32_t colour) {
  if (text) draw_glyphs(text, texture_slot, x, y, w, h, colour);
}

void draw_text_right(const char* text, int texture_slot, float x, float y, float w, float h,
                     uint32_t colour) {
  if (!text) return;
  float n = static_cast<float>(strlen(text));
  // x is the right edge: 5 characters of width 10 with x = 200 start at 150.
  draw_glyphs(text, texture_slot, x - n * w, y, w, h, colour);
}

void draw_text_centered(const char* text, int texture_slot, float left, float right, float y,
                        float w, float h, uint32_t colour) {
  if (!text) return;
  float n = static_cast<float>(strlen(text));
  draw_glyphs(text, texture_slot, (left + right) / 2 - n * w / 2, y, w, h, colour);
}

void draw_font_text(const char* text, float left, float top, uint32_t colour, int font) {
  font_draw_text(font, text, left, PICTURE_WIDTH, top, colour, 0);
}

void draw_font_text_centered(const char* text, float left, float right, float top,
                             uint32_t colour, int font) {
  font_draw_text(font, text, left, right, top, colour, 1);
}

void draw_messages() {
  for (const ScreenMessage& m : screen_messages) {
    // An age of -1 marks a free entry; for the others the age sets how opaque the text is.
    if (m.age == -1) continue;
    draw_text(m.text, GLYPH_SHEET, m.x, m.y, m.char_w, m.char_h,
              argb(message_alpha(m.age), m.r, m.g, m.b));
  }
}

void draw_caption() {
  const char* line = caption_text();
  if (!line) return;
  // The shadow, one unit to the right and down, goes first so that the white text covers it. Each
  // has its own alpha.
  draw_font_text_centered(line, 1, PICTURE_WIDTH + 1, CAPTION_TOP + 1,
                          argb(caption_shadow_alpha(), 0, 0, 0), 0);
  draw_font_text_centered(line, 0, PICTURE_WIDTH, CAPTION_TOP,
                          argb(caption_text_alpha(), 255, 255, 255), 0);
}
