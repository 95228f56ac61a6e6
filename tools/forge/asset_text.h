// Text rasterised with FreeType from the fonts Debian ships, as coverage masks for the glyph sheet
// and the title logo.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr const char* TITLE_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* GLYPH_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

// Coverage 0 .. 1 per pixel; reading outside gives 0.
struct TextMask {
  int w = 0, h = 0;
  std::vector<float> a;
  float at(int x, int y) const {
    return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : a[size_t(y) * w + x];
  }
};

// `text` in font `font_path` at `pixel_height`, glyphs narrowed to `x_scale` of their width,
// centred in a w x h mask (or with its baseline at row `baseline` when that is 0 or more). An
// empty mask (w 0) when the font cannot be read.
TextMask render_text_mask(const char* font_path, const char* text, int pixel_height, float x_scale,
                          int w, int h, int baseline = -1);
