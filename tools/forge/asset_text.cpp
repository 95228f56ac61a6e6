/*
 * Turns one line of text into a coverage mask. The text is walked twice with the same font size,
 * first adding up advances to find the starting pen position, then rendering glyphs into the mask.
 * The library and face live only for one call.
 */
#include "asset_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>

TextMask render_text_mask(const char* font_path, const char* text, int pixel_height, float x_scale,
                          int w, int h, int baseline_row) {
  TextMask mask;
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return mask;
  if (FT_New_Face(lib, font_path, 0, &face) != 0) {
    std::fprintf(stderr, "forge: cannot read the font %s\n", font_path);
    FT_Done_FreeType(lib);
    return mask;
  }
  // Width and height are set apart to narrow the glyphs: height 40 at x_scale 0.6 gives width 24.
  FT_Set_Pixel_Sizes(face, FT_UInt(pixel_height * x_scale + 0.5f), FT_UInt(pixel_height));
  // First pass measures the line, the second draws it centred.
  int width = 0;
  for (const char* c = text; *c; ++c)
    if (FT_Load_Char(face, FT_ULong(uint8_t(*c)), FT_LOAD_DEFAULT) == 0)
      width += int(face->glyph->advance.x >> 6);
  mask.w = w;
  mask.h = h;
  mask.a.assign(size_t(w) * h, 0.0f);
  const int ascender = int(face->size->metrics.ascender >> 6);
  const int descender = int(face->size->metrics.descender >> 6);  // negative
  // With h 64, ascender 40 and descender -10, the baseline falls on row (64 - 50) / 2 + 40 = 47.
  const int baseline =
      baseline_row >= 0 ? baseline_row : (h - (ascender - descender)) / 2 + ascender;
  int pen = (w - width) / 2;
  for (const char* c = text; *c; ++c) {
    if (FT_Load_Char(face, FT_ULong(uint8_t(*c)), FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    for (unsigned row = 0; row < bm.rows; ++row)
      for (unsigned col = 0; col < bm.width; ++col) {
        int x = pen + g->bitmap_left + int(col), y = baseline - g->bitmap_top + int(row);
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        float v = bm.buffer[row * bm.pitch + col] / 255.0f;
        float& dst = mask.a[size_t(y) * w + x];
        // Keeping the larger value stops a glyph's faint edge from erasing a neighbour it
        // overlaps.
        if (v > dst) dst = v;
      }
    pen += int(g->advance.x >> 6);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return mask;
}
