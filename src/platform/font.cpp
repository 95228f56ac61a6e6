#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/gfx.h"
#include "platform/text.h"

namespace {

// Every character gets a square cell of the glyph texture the first time it is drawn (a pixel
// apart, so the filtering of one never reaches its neighbour); cells are never reused, and there
// is room for every character of the code page, so a cell once made stays valid.
//
// Text is laid out in 640 x 480 units, whatever the picture's size: a cell is `height` units
// tall. On a larger picture (the render scale) the characters are rasterised at that many
// picture pixels instead, and each glyph is put on whole picture pixels, so text is as sharp
// there as it is at 640 x 480. When the picture is sized anew, the cells are made again.
constexpr int ATLAS_WIDTH = 2048;  // at 640 x 480; a larger picture gets a wider texture
constexpr int MAX_ATLAS_SIZE = 8192;
constexpr int CELL_GAP = 1;
constexpr int ROW_STEP = 64;  // the texture grows in bands of this many pixel rows
// Every double-byte code (60 lead bytes x 188 trail bytes), every single byte, the mark.
constexpr int MAX_CELLS = 60 * 188 + 256 + 1;

// cell_of_code values besides a cell number.
constexpr uint16_t CODE_UNSEEN = 0xffff;   // not looked at yet
constexpr uint16_t CODE_MISSING = 0xfffe;  // no character of the code page, or none in the face

struct Font {
  bool ready;
  int height;      // cell height in units; full-width characters are this wide, half-width half
  int pixels;      // cell height in texture (and picture) pixels: height x the picture's scale
  float scale_x, scale_y;  // picture pixels per unit when the cells were made
  int picture_serial;      // gfx_picture_serial then
  int atlas_width;
  int cell_pitch;  // pixels + gap
  int columns;     // cells per texture row
  int baseline;    // pixels from the cell top
  int coverage_rows;     // pixel rows the coverage and upload buffers hold
  int cells;       // cells made so far
  int texture_rows;      // pixel rows of the texture now
  bool texture_stale;    // cells were made since the texture was last built
  GfxTexture texture;
  uint16_t replacement;  // cell of the mark shown for a byte sequence that is no character
  uint8_t* coverage;     // atlas_width x coverage_rows, one byte a pixel
  uint8_t* upload;       // the same as BGRA, for building the texture
  // Cell of each code: a single byte at its own value, a double-byte character at lead << 8 |
  // trail.
  uint16_t cell_of_code[65536];
};

Font fonts[FONT_SLOTS];
FT_Library library;
FT_Face face;  // shared by every slot; sized for the slot being filled

bool valid_slot(int slot) { return slot >= 0 && slot < FONT_SLOTS; }

bool is_lead_byte(unsigned c) { return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc); }
bool is_trail_byte(unsigned c) { return c >= 0x40 && c <= 0xfc && c != 0x7f; }
bool is_single_character(unsigned c) { return (c >= 0x20 && c < 0x7f) || (c >= 0xa1 && c <= 0xdf); }

int atlas_rows_for(const Font& f, int cells) {
  return (cells + f.columns - 1) / f.columns * f.cell_pitch;
}

// The Unicode character of one code page 932 code (one or two bytes); 0 when there is none.
uint32_t unicode_of(const char* code) {
  char utf8[16];
  if (!cp932_to_utf8(code, utf8, sizeof utf8)) return 0;
  // The converter marks what it cannot convert with "?": only "?" itself is a question mark.
  if (utf8[0] == '?' && code[0] != '?') return 0;
  uint32_t ch;
  utf8_next(utf8, &ch);
  return ch;
}

// Pixel rows the buffers of a font need for `cells` cells, in whole bands.
int banded_rows_for(const Font& f, int cells) {
  return (atlas_rows_for(f, cells) + ROW_STEP - 1) / ROW_STEP * ROW_STEP;
}

// Makes the buffers hold `rows` pixel rows (new rows empty). At 640 x 480 they are made for every
// cell at once, so drawing never allocates; a larger picture's cells are far larger, and there
// they grow band by band as characters come.
bool hold_rows(Font& f, int rows) {
  if (rows <= f.coverage_rows) return true;
  size_t old_bytes = static_cast<size_t>(f.atlas_width) * f.coverage_rows;
  size_t bytes = static_cast<size_t>(f.atlas_width) * rows;
  uint8_t* coverage = static_cast<uint8_t*>(realloc(f.coverage, bytes));
  if (!coverage) return false;
  f.coverage = coverage;
  std::memset(f.coverage + old_bytes, 0, bytes - old_bytes);
  uint8_t* upload = static_cast<uint8_t*>(realloc(f.upload, bytes * 4));
  if (!upload) return false;
  f.upload = upload;
  f.coverage_rows = rows;
  return true;
}

// Rasterises character `ch` into the next free cell; CODE_MISSING when the face lacks it (or
// there is no memory for another cell).
uint16_t make_cell(Font& f, uint32_t ch) {
  int rows = banded_rows_for(f, f.cells + 1);
  if (f.cells >= MAX_CELLS || rows > MAX_ATLAS_SIZE || !hold_rows(f, rows)) return CODE_MISSING;
  if (FT_Set_Pixel_Sizes(face, 0, f.pixels) != 0) return CODE_MISSING;
  FT_UInt index = FT_Get_Char_Index(face, ch);
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return CODE_MISSING;
  int cell = f.cells++;
  int cell_x = (cell % f.columns) * f.cell_pitch;
  int cell_y = (cell / f.columns) * f.cell_pitch;
  const FT_Bitmap& bm = face->glyph->bitmap;
  int ox = face->glyph->bitmap_left;
  int oy = f.baseline - face->glyph->bitmap_top;
  for (int row = 0; row < static_cast<int>(bm.rows); ++row) {
    int y = oy + row;
    if (y < 0 || y >= f.pixels) continue;
    for (int col = 0; col < static_cast<int>(bm.width); ++col) {
      int x = ox + col;
      if (x < 0 || x >= f.pixels) continue;
      f.coverage[(cell_y + y) * f.atlas_width + cell_x + x] = bm.buffer[row * bm.pitch + col];
    }
  }
  f.texture_stale = true;
  return static_cast<uint16_t>(cell);
}

// The cell of a code, made on its first use.
uint16_t cell_of(Font& f, int code) {
  uint16_t& entry = f.cell_of_code[code];
  if (entry != CODE_UNSEEN) return entry;
  char bytes[3] = {0, 0, 0};
  if (code > 0xff) {
    bytes[0] = static_cast<char>(code >> 8);
    bytes[1] = static_cast<char>(code & 0xff);
  } else {
    bytes[0] = static_cast<char>(code);
  }
  uint32_t ch = unicode_of(bytes);
  entry = ch ? make_cell(f, ch) : CODE_MISSING;
  return entry;
}

// Builds the texture again from the coverage when cells were added: white, with the coverage as
// alpha, so the vertex colour tints it. The texture holds only the bands in use. Drawing queued
// with the old texture is finished before it is released.
void refresh_texture(Font& f) {
  if (!f.texture_stale && f.texture) return;
  int rows = banded_rows_for(f, f.cells);
  size_t pixels = static_cast<size_t>(f.atlas_width) * rows;
  for (size_t i = 0; i < pixels; ++i) {
    f.upload[i * 4 + 0] = 255;
    f.upload[i * 4 + 1] = 255;
    f.upload[i * 4 + 2] = 255;
    f.upload[i * 4 + 3] = f.coverage[i];
  }
  const uint8_t* level0 = f.upload;
  GfxTexture fresh = gfx_create_texture(f.atlas_width, rows, 1, &level0);
  if (!fresh) return;  // keep drawing with the old one
  if (f.texture) gfx_release_texture(f.texture);
  f.texture = fresh;
  f.texture_rows = rows;
  f.texture_stale = false;
}

// One character of a text: its cell and width (in units), and the bytes it took.
struct Step {
  uint16_t cell;  // CODE_MISSING for a character drawn as nothing (a carriage return)
  int width;
  int bytes;
};

// Texture pixels across a character `width` units wide: the whole cell, or the half of it.
int pixel_width(const Font& f, int width) { return width == f.height ? f.pixels : f.pixels / 2; }

Step next_character(Font& f, const unsigned char* s) {
  unsigned c = s[0];
  if (c < 0x20) return {CODE_MISSING, 0, 1};  // control codes take no room
  if (is_lead_byte(c)) {
    if (!is_trail_byte(s[1])) return {f.replacement, f.height, 1};  // a lead byte alone
    uint16_t cell = cell_of(f, static_cast<int>(c << 8 | s[1]));
    return {cell == CODE_MISSING ? f.replacement : cell, f.height, 2};
  }
  uint16_t cell = is_single_character(c) ? cell_of(f, static_cast<int>(c)) : CODE_MISSING;
  if (cell == CODE_MISSING) return {f.replacement, f.height, 1};
  return {cell, f.height / 2, 1};
}

int line_width(Font& f, const unsigned char* s) {
  int width = 0;
  while (*s && *s != '\n') {
    Step st = next_character(f, s);
    width += st.width;
    s += st.bytes;
  }
  return width;
}

// Makes the cells of every character of `text`, then the texture once.
void prepare_text(Font& f, const unsigned char* s) {
  while (*s) {
    if (*s == '\n') {
      ++s;
      continue;
    }
    s += next_character(f, s).bytes;
  }
  refresh_texture(f);
}

// A position in units as a whole picture pixel.
int picture_pixel(float units, float scale) {
  return scale == 1.0f ? static_cast<int>(units) : static_cast<int>(std::lround(units * scale));
}

// One glyph quad at (x, y) units, `w` units wide, cut to the clip rectangle (texture coordinates
// cut with it). It is placed in whole picture pixels, one texel to a pixel; the corners are moved
// half a pixel up and left so that texels fall on pixel centres and the text stays sharp.
void draw_cell(const Font& f, uint16_t cell, int x, int y, int w, uint32_t colour, int clip_left,
               int clip_right) {
  float sx = f.scale_x, sy = f.scale_y;
  int px = picture_pixel(static_cast<float>(x), sx), py = picture_pixel(static_cast<float>(y), sy);
  float x0 = static_cast<float>(px), x1 = static_cast<float>(px + pixel_width(f, w));
  float y0 = static_cast<float>(py), y1 = static_cast<float>(py + f.pixels);
  float u0 = static_cast<float>((cell % f.columns) * f.cell_pitch);
  float v0 = static_cast<float>((cell / f.columns) * f.cell_pitch);
  float u1 = u0 + (x1 - x0), v1 = v0 + f.pixels;
  int right_units = clip_right < PICTURE_WIDTH ? clip_right : PICTURE_WIDTH;
  float right = static_cast<float>(picture_pixel(static_cast<float>(right_units), sx));
  float left = static_cast<float>(picture_pixel(static_cast<float>(clip_left > 0 ? clip_left : 0), sx));
  float bottom = static_cast<float>(picture_pixel(static_cast<float>(PICTURE_HEIGHT), sy));
  if (x0 < left) { u0 += left - x0; x0 = left; }
  if (x1 > right) { u1 -= x1 - right; x1 = right; }
  if (y0 < 0) { v0 -= y0; y0 = 0; }
  if (y1 > bottom) { v1 -= y1 - bottom; y1 = bottom; }
  if (x1 <= x0 || y1 <= y0) return;
  float su = 1.0f / f.atlas_width, sv = 1.0f / f.texture_rows;
  const float h = 0.5f;
  // Back from picture pixels to units (exact at 640 x 480, where the scale is 1).
  x0 = (x0 - h) / sx, x1 = (x1 - h) / sx, y0 = (y0 - h) / sy, y1 = (y1 - h) / sy;
  ScreenVertex v[4] = {
      {x0, y0, 0, 1, colour, u0 * su, v0 * sv},
      {x1, y0, 0, 1, colour, u1 * su, v0 * sv},
      {x1, y1, 0, 1, colour, u1 * su, v1 * sv},
      {x0, y1, 0, 1, colour, u0 * su, v1 * sv},
  };
  gfx_draw_user(FVF_SCREEN, GFX_TRIANGLE_FAN, 2, v);
}

bool open_face() {
  if (face) return true;
  if (FT_Init_FreeType(&library) != 0) return false;
  if (FT_New_Face(library, FONT_FACE_PATH, 0, &face) == 0) return true;
  FT_Done_FreeType(library);
  face = nullptr;
  return false;
}

void close_face_if_unused() {
  for (const Font& f : fonts)
    if (f.ready) return;
  if (!face) return;
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  face = nullptr;
}

// Lays the cells out for the picture's present scale and makes the first ones: the replacement
// mark, then the letters and digits most texts use. False when not even those can be made.
bool make_cells(Font& f) {
  float sx, sy;
  gfx_picture_scale(&sx, &sy);
  f.scale_x = sx;
  f.scale_y = sy;
  f.picture_serial = gfx_picture_serial();
  f.pixels = static_cast<int>(std::lround(f.height * sy));
  int widen = static_cast<int>(std::ceil(sy));
  f.atlas_width = ATLAS_WIDTH * (widen < 1 ? 1 : widen > 4 ? 4 : widen);
  f.cell_pitch = f.pixels + CELL_GAP;
  f.columns = f.atlas_width / f.cell_pitch;
  // The face's ascent and descent share the cell as they share the em.
  int ascent = face->ascender, descent = -face->descender;
  f.baseline = ascent + descent > 0 ? (f.pixels * ascent + (ascent + descent) / 2) / (ascent + descent)
                                    : f.pixels * 7 / 8;
  for (uint16_t& c : f.cell_of_code) c = CODE_UNSEEN;
  f.cells = 0;
  // Cells made at another scale are of no use: their buffers go.
  free(f.coverage);
  free(f.upload);
  f.coverage = f.upload = nullptr;
  f.coverage_rows = 0;
  // At 640 x 480 every cell's room is made now (about 4 MB), so that drawing never allocates.
  if (!hold_rows(f, sy == 1.0f ? banded_rows_for(f, MAX_CELLS) : banded_rows_for(f, 256)))
    return false;
  // The mark first, so it exists whatever else is missing: the replacement character, else a
  // white square, else a question mark.
  f.replacement = make_cell(f, 0xfffd);
  if (f.replacement == CODE_MISSING) f.replacement = make_cell(f, 0x25a1);
  if (f.replacement == CODE_MISSING) f.replacement = make_cell(f, '?');
  for (int c = 0x20; c < 0x7f; ++c) cell_of(f, c);
  if (f.replacement == CODE_MISSING) return false;
  f.texture_stale = true;
  refresh_texture(f);
  return f.texture != 0;
}

// The cells follow the picture: when it was sized anew at another scale, they are made again
// (drawing queued with the old texture is finished first, by its release).
void keep_cells_scaled(Font& f) {
  if (f.picture_serial == gfx_picture_serial()) return;
  float sx, sy;
  gfx_picture_scale(&sx, &sy);
  f.picture_serial = gfx_picture_serial();
  if (sx == f.scale_x && sy == f.scale_y) return;
  if (!make_cells(f)) f.cells = 0;
}

}  // namespace

bool create_font(int slot, int height) {
  if (!valid_slot(slot) || height < 2 || height > 128) return false;
  release_font(slot);
  if (!open_face()) return false;
  Font& f = fonts[slot];
  f.height = height;
  f.texture = 0;
  f.ready = make_cells(f);
  if (!f.ready) release_font(slot);
  return f.ready;
}

void release_font(int slot) {
  if (!valid_slot(slot)) return;
  Font& f = fonts[slot];
  if (f.texture) gfx_release_texture(f.texture);
  f.texture = 0;
  free(f.coverage);
  free(f.upload);
  f.coverage = f.upload = nullptr;
  f.coverage_rows = 0;
  f.ready = false;
  close_face_if_unused();
}

bool font_ready(int slot) { return valid_slot(slot) && fonts[slot].ready; }

int font_height(int slot) { return font_ready(slot) ? fonts[slot].height : 0; }

int font_text_width(int slot, const char* text) {
  if (!font_ready(slot) || !text) return 0;
  Font& f = fonts[slot];
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  int widest = 0;
  for (;;) {
    int w = line_width(f, s);
    if (w > widest) widest = w;
    while (*s && *s != '\n') ++s;
    if (!*s) break;
    ++s;
  }
  return widest;
}

void font_prepare_text(int slot, const char* text) {
  if (!font_ready(slot) || !text) return;
  keep_cells_scaled(fonts[slot]);
  prepare_text(fonts[slot], reinterpret_cast<const unsigned char*>(text));
}

void font_draw_text(int slot, const char* text, float left, float right, float top,
                    uint32_t colour, int centered) {
  if (!font_ready(slot) || !text) return;
  Font& f = fonts[slot];
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  keep_cells_scaled(f);
  if (f.cells == 0) return;  // the cells could not be made again at this scale
  prepare_text(f, s);
  // The text rectangle is in whole pixels.
  int l = static_cast<int>(left), r = static_cast<int>(right), y = static_cast<int>(top);
  gfx_set_texture(f.texture);
  while (*s && y < PICTURE_HEIGHT) {
    int x = centered ? l + (r - l - line_width(f, s)) / 2 : l;
    while (*s && *s != '\n') {
      Step st = next_character(f, s);
      if (st.cell != CODE_MISSING) draw_cell(f, st.cell, x, y, st.width, colour, l, r);
      x += st.width;
      s += st.bytes;
    }
    if (*s == '\n') ++s;
    y += f.height;
  }
}
