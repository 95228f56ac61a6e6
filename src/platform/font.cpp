#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <cstring>

#include "platform/gfx.h"
#include "platform/text.h"

namespace {

// Every character gets a square cell of the glyph texture the first time it is drawn (a pixel
// apart, so the filtering of one never reaches its neighbour); cells are never reused, and there
// is room for every character of the code page, so a cell once made stays valid.
constexpr int ATLAS_WIDTH = 2048;
constexpr int CELL_GAP = 1;
constexpr int ROW_STEP = 64;  // the texture grows in bands of this many pixel rows
// Every double-byte code (60 lead bytes x 188 trail bytes), every single byte, the mark.
constexpr int MAX_CELLS = 60 * 188 + 256 + 1;

// cell_of_code values besides a cell number.
constexpr uint16_t CODE_UNSEEN = 0xffff;   // not looked at yet
constexpr uint16_t CODE_MISSING = 0xfffe;  // no character of the code page, or none in the face

struct Font {
  bool ready;
  int height;      // cell height; full-width characters are this wide, half-width ones half
  int cell_pitch;  // height + gap
  int columns;     // cells per texture row
  int baseline;    // pixels from the cell top
  int cells;       // cells made so far
  int texture_rows;      // pixel rows of the texture now
  bool texture_stale;    // cells were made since the texture was last built
  GfxTexture texture;
  uint16_t replacement;  // cell of the mark shown for a byte sequence that is no character
  uint8_t* coverage;     // ATLAS_WIDTH x the rows MAX_CELLS need, one byte a pixel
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

// Rasterises character `ch` into the next free cell; CODE_MISSING when the face lacks it.
uint16_t make_cell(Font& f, uint32_t ch) {
  if (f.cells >= MAX_CELLS) return CODE_MISSING;
  if (FT_Set_Pixel_Sizes(face, 0, f.height) != 0) return CODE_MISSING;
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
    if (y < 0 || y >= f.height) continue;
    for (int col = 0; col < static_cast<int>(bm.width); ++col) {
      int x = ox + col;
      if (x < 0 || x >= f.height) continue;
      f.coverage[(cell_y + y) * ATLAS_WIDTH + cell_x + x] = bm.buffer[row * bm.pitch + col];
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
  int rows = (atlas_rows_for(f, f.cells) + ROW_STEP - 1) / ROW_STEP * ROW_STEP;
  size_t pixels = static_cast<size_t>(ATLAS_WIDTH) * rows;
  for (size_t i = 0; i < pixels; ++i) {
    f.upload[i * 4 + 0] = 255;
    f.upload[i * 4 + 1] = 255;
    f.upload[i * 4 + 2] = 255;
    f.upload[i * 4 + 3] = f.coverage[i];
  }
  const uint8_t* level0 = f.upload;
  GfxTexture fresh = gfx_create_texture(ATLAS_WIDTH, rows, 1, &level0);
  if (!fresh) return;  // keep drawing with the old one
  if (f.texture) gfx_release_texture(f.texture);
  f.texture = fresh;
  f.texture_rows = rows;
  f.texture_stale = false;
}

// One character of a text: its cell and width, and the bytes it took.
struct Step {
  uint16_t cell;  // CODE_MISSING for a character drawn as nothing (a carriage return)
  int width;
  int bytes;
};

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

// One glyph quad, cut to the clip rectangle (texture coordinates cut with it). Positions are
// moved half a pixel up and left so that texels fall on pixel centres and the text stays sharp.
void draw_cell(const Font& f, uint16_t cell, int x, int y, int w, uint32_t colour, int clip_left,
               int clip_right) {
  float x0 = static_cast<float>(x), x1 = static_cast<float>(x + w);
  float y0 = static_cast<float>(y), y1 = static_cast<float>(y + f.height);
  float u0 = static_cast<float>((cell % f.columns) * f.cell_pitch);
  float v0 = static_cast<float>((cell / f.columns) * f.cell_pitch);
  float u1 = u0 + w, v1 = v0 + f.height;
  float right = static_cast<float>(clip_right < PICTURE_WIDTH ? clip_right : PICTURE_WIDTH);
  float left = static_cast<float>(clip_left > 0 ? clip_left : 0);
  if (x0 < left) { u0 += left - x0; x0 = left; }
  if (x1 > right) { u1 -= x1 - right; x1 = right; }
  if (y0 < 0) { v0 -= y0; y0 = 0; }
  if (y1 > PICTURE_HEIGHT) { v1 -= y1 - PICTURE_HEIGHT; y1 = PICTURE_HEIGHT; }
  if (x1 <= x0 || y1 <= y0) return;
  float su = 1.0f / ATLAS_WIDTH, sv = 1.0f / f.texture_rows;
  const float h = 0.5f;
  ScreenVertex v[4] = {
      {x0 - h, y0 - h, 0, 1, colour, u0 * su, v0 * sv},
      {x1 - h, y0 - h, 0, 1, colour, u1 * su, v0 * sv},
      {x1 - h, y1 - h, 0, 1, colour, u1 * su, v1 * sv},
      {x0 - h, y1 - h, 0, 1, colour, u0 * su, v1 * sv},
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

}  // namespace

bool create_font(int slot, int height) {
  if (!valid_slot(slot) || height < 2 || height > 128) return false;
  release_font(slot);
  if (!open_face()) return false;
  Font& f = fonts[slot];
  f.height = height;
  f.cell_pitch = height + CELL_GAP;
  f.columns = ATLAS_WIDTH / f.cell_pitch;
  // The face's ascent and descent share the cell as they share the em.
  int ascent = face->ascender, descent = -face->descender;
  f.baseline = ascent + descent > 0 ? (height * ascent + (ascent + descent) / 2) / (ascent + descent)
                                    : height * 7 / 8;
  size_t pixels = static_cast<size_t>(ATLAS_WIDTH) * atlas_rows_for(f, MAX_CELLS) + ROW_STEP * ATLAS_WIDTH;
  f.coverage = static_cast<uint8_t*>(calloc(pixels, 1));
  f.upload = static_cast<uint8_t*>(malloc(pixels * 4));
  for (uint16_t& c : f.cell_of_code) c = CODE_UNSEEN;
  f.cells = 0;
  f.texture = 0;
  if (f.coverage && f.upload) {
    // The mark first, so it exists whatever else is missing: the replacement character, else a
    // white square, else a question mark.
    f.replacement = make_cell(f, 0xfffd);
    if (f.replacement == CODE_MISSING) f.replacement = make_cell(f, 0x25a1);
    if (f.replacement == CODE_MISSING) f.replacement = make_cell(f, '?');
    // The letters and digits most texts use are made at once.
    for (int c = 0x20; c < 0x7f; ++c) cell_of(f, c);
    if (f.replacement != CODE_MISSING) refresh_texture(f);
  }
  f.ready = f.texture != 0;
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
  if (font_ready(slot) && text) prepare_text(fonts[slot], reinterpret_cast<const unsigned char*>(text));
}

void font_draw_text(int slot, const char* text, float left, float right, float top,
                    uint32_t colour, int centered) {
  if (!font_ready(slot) || !text) return;
  Font& f = fonts[slot];
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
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
