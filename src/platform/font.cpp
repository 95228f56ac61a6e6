#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <vector>

#include "platform/gfx.h"
#include "platform/text.h"

namespace {

// Every character lives in a square cell of the glyph texture, a pixel apart so the filtering of
// one never reaches its neighbour.
constexpr int ATLAS_WIDTH = 2048;
constexpr int CELL_GAP = 1;
constexpr uint16_t NO_CELL = 0xffff;

struct Font {
  bool ready;
  int height;      // cell height; full-width characters are this wide, half-width ones half
  int cell_pitch;  // height + gap
  int columns;     // cells per texture row
  int atlas_height;
  GfxTexture texture;
  uint16_t replacement;  // cell of the mark shown for a byte sequence that is no character
  // Cell of each code: a single byte at its own value, a double-byte character at lead << 8 |
  // trail. NO_CELL when the code page has no character there.
  uint16_t cell_of_code[65536];
};

Font fonts[FONT_SLOTS];

bool valid_slot(int slot) { return slot >= 0 && slot < FONT_SLOTS; }

bool is_lead_byte(unsigned c) { return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc); }
bool is_trail_byte(unsigned c) { return c >= 0x40 && c <= 0xfc && c != 0x7f; }
bool is_half_width_single(unsigned c) { return c < 0x80 || (c >= 0xa1 && c <= 0xdf); }

// The first character of a UTF-8 text; 0 for an empty or broken one.
uint32_t first_code_point(const unsigned char* s) {
  if (s[0] < 0x80) return s[0];
  if ((s[0] & 0xe0) == 0xc0 && (s[1] & 0xc0) == 0x80) return (s[0] & 0x1fu) << 6 | (s[1] & 0x3f);
  if ((s[0] & 0xf0) == 0xe0 && (s[1] & 0xc0) == 0x80 && (s[2] & 0xc0) == 0x80)
    return (s[0] & 0x0fu) << 12 | (s[1] & 0x3fu) << 6 | (s[2] & 0x3f);
  if ((s[0] & 0xf8) == 0xf0 && (s[1] & 0xc0) == 0x80 && (s[2] & 0xc0) == 0x80 &&
      (s[3] & 0xc0) == 0x80)
    return (s[0] & 0x07u) << 18 | (s[1] & 0x3fu) << 12 | (s[2] & 0x3fu) << 6 | (s[3] & 0x3f);
  return 0;
}

// The Unicode character of one code page 932 code (one or two bytes); 0 when there is none.
uint32_t unicode_of(const char* code) {
  char utf8[16];
  if (!cp932_to_utf8(code, utf8, sizeof utf8)) return 0;
  // The converter marks what it cannot convert with "?": only "?" itself is a question mark.
  if (utf8[0] == '?' && code[0] != '?') return 0;
  return first_code_point(reinterpret_cast<const unsigned char*>(utf8));
}

// Everything the rasteriser needs while the glyph texture is built.
struct Builder {
  FT_Face face;
  Font* font;
  std::vector<uint8_t>* alpha;  // ATLAS_WIDTH x atlas rows of coverage
  int baseline;                 // pixels from the cell top
  int cells;
};

// Rasterises character `ch` into the next free cell; NO_CELL when the face lacks it.
uint16_t add_cell(Builder& b, uint32_t ch) {
  FT_UInt index = FT_Get_Char_Index(b.face, ch);
  if (index == 0 || FT_Load_Glyph(b.face, index, FT_LOAD_RENDER) != 0) return NO_CELL;
  Font& f = *b.font;
  int cell = b.cells;
  int cell_x = (cell % f.columns) * f.cell_pitch;
  int cell_y = (cell / f.columns) * f.cell_pitch;
  if (cell_y + f.cell_pitch > static_cast<int>(b.alpha->size() / ATLAS_WIDTH)) return NO_CELL;
  ++b.cells;
  const FT_Bitmap& bm = b.face->glyph->bitmap;
  int ox = b.face->glyph->bitmap_left;
  int oy = b.baseline - b.face->glyph->bitmap_top;
  for (int row = 0; row < static_cast<int>(bm.rows); ++row) {
    int y = oy + row;
    if (y < 0 || y >= f.height) continue;
    for (int col = 0; col < static_cast<int>(bm.width); ++col) {
      int x = ox + col;
      if (x < 0 || x >= f.height) continue;
      (*b.alpha)[(cell_y + y) * ATLAS_WIDTH + cell_x + x] = bm.buffer[row * bm.pitch + col];
    }
  }
  return static_cast<uint16_t>(cell);
}

void add_code(Builder& b, int code, const char* bytes) {
  uint32_t ch = unicode_of(bytes);
  if (ch != 0) b.font->cell_of_code[code] = add_cell(b, ch);
}

void fill_cells(Builder& b) {
  Font& f = *b.font;
  for (int i = 0; i < 65536; ++i) f.cell_of_code[i] = NO_CELL;
  // The replacement mark first, so it exists whatever else is missing.
  f.replacement = add_cell(b, 0xfffd);
  if (f.replacement == NO_CELL) f.replacement = add_cell(b, 0x25a1);  // white square
  if (f.replacement == NO_CELL) f.replacement = add_cell(b, '?');
  for (int c = 0x20; c < 0x100; ++c) {
    if (c == 0x7f || !is_half_width_single(c)) continue;
    char bytes[2] = {static_cast<char>(c), 0};
    add_code(b, c, bytes);
  }
  for (int lead = 0x81; lead <= 0xfc; ++lead) {
    if (!is_lead_byte(lead)) continue;
    for (int trail = 0x40; trail <= 0xfc; ++trail) {
      if (!is_trail_byte(trail)) continue;
      char bytes[3] = {static_cast<char>(lead), static_cast<char>(trail), 0};
      add_code(b, lead << 8 | trail, bytes);
    }
  }
}

// Glyph texture: white, with the coverage as alpha, so the vertex colour tints it.
GfxTexture make_texture(const std::vector<uint8_t>& alpha, int rows) {
  std::vector<uint8_t> bgra(static_cast<size_t>(ATLAS_WIDTH) * rows * 4);
  for (size_t i = 0; i < alpha.size() && i < static_cast<size_t>(ATLAS_WIDTH) * rows; ++i) {
    bgra[i * 4 + 0] = 255;
    bgra[i * 4 + 1] = 255;
    bgra[i * 4 + 2] = 255;
    bgra[i * 4 + 3] = alpha[i];
  }
  const uint8_t* level0 = bgra.data();
  return gfx_create_texture(ATLAS_WIDTH, rows, 1, &level0);
}

// One character of a text: its cell and width, and the bytes it took.
struct Step {
  uint16_t cell;  // NO_CELL for a character drawn as nothing (a carriage return)
  int width;
  int bytes;
  bool line_feed;
};

Step next_character(const Font& f, const unsigned char* s) {
  unsigned c = s[0];
  int half = f.height / 2;
  if (c == '\n') return {NO_CELL, 0, 1, true};
  if (c == '\r') return {NO_CELL, 0, 1, false};
  if (is_lead_byte(c)) {
    if (is_trail_byte(s[1])) {
      uint16_t cell = f.cell_of_code[c << 8 | s[1]];
      return {cell == NO_CELL ? f.replacement : cell, f.height, 2, false};
    }
    return {f.replacement, f.height, 1, false};  // a lead byte with no second half
  }
  if (c < 0x20) return {NO_CELL, 0, 1, false};  // other control codes take no room
  uint16_t cell = f.cell_of_code[c];
  if (cell == NO_CELL) return {f.replacement, f.height, 1, false};
  return {cell, half, 1, false};
}

int line_width(const Font& f, const unsigned char* s) {
  int width = 0;
  while (*s && *s != '\n') {
    Step st = next_character(f, s);
    width += st.width;
    s += st.bytes;
  }
  return width;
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
  float su = 1.0f / ATLAS_WIDTH, sv = 1.0f / f.atlas_height;
  const float h = 0.5f;
  ScreenVertex v[4] = {
      {x0 - h, y0 - h, 0, 1, colour, u0 * su, v0 * sv},
      {x1 - h, y0 - h, 0, 1, colour, u1 * su, v0 * sv},
      {x1 - h, y1 - h, 0, 1, colour, u1 * su, v1 * sv},
      {x0 - h, y1 - h, 0, 1, colour, u0 * su, v1 * sv},
  };
  gfx_draw_user(FVF_SCREEN, GFX_TRIANGLE_FAN, 2, v);
}

}  // namespace

bool create_font(int slot, int height) {
  if (!valid_slot(slot) || height < 2 || height > 128) return false;
  release_font(slot);
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face face;
  if (FT_New_Face(library, FONT_FACE_PATH, 0, &face) != 0) {
    FT_Done_FreeType(library);
    return false;
  }
  Font& f = fonts[slot];
  f.height = height;
  f.cell_pitch = height + CELL_GAP;
  f.columns = ATLAS_WIDTH / f.cell_pitch;
  FT_Set_Pixel_Sizes(face, 0, height);
  // The face's ascent and descent share the cell as they share the em.
  int ascent = face->ascender;
  int descent = -face->descender;
  int baseline = ascent + descent > 0 ? (height * ascent + (ascent + descent) / 2) / (ascent + descent)
                                      : height * 7 / 8;
  // Room for every double-byte code and every single byte, whatever the face holds.
  int max_cells = 60 * 189 + 256 + 3;
  int rows = (max_cells + f.columns - 1) / f.columns * f.cell_pitch;
  std::vector<uint8_t> alpha(static_cast<size_t>(ATLAS_WIDTH) * rows, 0);
  Builder b = {face, &f, &alpha, baseline, 0};
  fill_cells(b);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (f.replacement == NO_CELL) return false;
  // Only the rows that hold cells go into the texture.
  int used_rows = ((b.cells + f.columns - 1) / f.columns) * f.cell_pitch;
  f.atlas_height = used_rows;
  f.texture = make_texture(alpha, used_rows);
  f.ready = f.texture != 0;
  return f.ready;
}

void release_font(int slot) {
  if (!valid_slot(slot)) return;
  Font& f = fonts[slot];
  if (f.texture) gfx_release_texture(f.texture);
  f.texture = 0;
  f.ready = false;
}

bool font_ready(int slot) { return valid_slot(slot) && fonts[slot].ready; }

int font_height(int slot) { return font_ready(slot) ? fonts[slot].height : 0; }

int font_text_width(int slot, const char* text) {
  if (!font_ready(slot) || !text) return 0;
  const Font& f = fonts[slot];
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

void font_draw_text(int slot, const char* text, float left, float right, float top,
                    uint32_t colour, int centered) {
  if (!font_ready(slot) || !text) return;
  const Font& f = fonts[slot];
  // The text rectangle is in whole pixels.
  int l = static_cast<int>(left), r = static_cast<int>(right), y = static_cast<int>(top);
  gfx_set_texture(f.texture);
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  while (*s && y < PICTURE_HEIGHT) {
    int x = centered ? l + (r - l - line_width(f, s)) / 2 : l;
    while (*s && *s != '\n') {
      Step st = next_character(f, s);
      if (st.cell != NO_CELL) draw_cell(f, st.cell, x, y, st.width, colour, l, r);
      x += st.width;
      s += st.bytes;
    }
    if (*s == '\n') ++s;
    y += f.height;
  }
}
