// The glyph sheet "data/char.dds": 16 x 16 cells of 32 x 32 pixels, the cell of byte c at column
// c % 16, row c / 16. Printable ASCII comes from a monospaced font; 0xB0 .. 0xD2 hold the pieces
// the heads-up display puts together into bordered panels, the two ammunition icons and the two
// crosshair marks. Glyphs are white with a thin dark edge (the game tints them), their alpha is
// their coverage, and every other cell is empty.
#include <cmath>

#include "asset_paint.h"
#include "asset_parts.h"
#include "asset_text.h"

namespace {

constexpr int CELL = 32;
constexpr int SHEET = CELL * 16;

struct Cell {
  Image& img;
  int ox, oy;
  // Solid white line (alpha 1) and translucent dark panel fill, in cell pixels.
  void stroke(float x0, float y0, float x1, float y1, float w = 2.0f) {
    paint_line(x0, y0, x1, y1, w, {1, 1, 1}, 1.0f);
  }
  void panel(int x0, int y0, int x1, int y1, float a = 0.45f) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) put(x, y, {0.05f, 0.07f, 0.1f}, a);
  }
  void put(int x, int y, Col c, float a) {
    if (x < 0 || y < 0 || x >= CELL || y >= CELL) return;
    float* p = pixel(img, ox + x, oy + y);
    // Keeps the stronger of what is there and what comes, colour by the winner.
    if (a >= p[3]) {
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = a;
    }
  }
  void paint_line(float x0, float y0, float x1, float y1, float w, Col c, float a) {
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = 0; y < CELL; ++y)
      for (int x = 0; x < CELL; ++x) {
        float px = x + 0.5f - x0, py = y + 0.5f - y0;
        float t = len2 > 0 ? std::fmin(1.0f, std::fmax(0.0f, (px * dx + py * dy) / len2)) : 0.0f;
        float d = std::hypot(px - t * dx, py - t * dy) - w * 0.5f;
        float cov = std::fmin(1.0f, std::fmax(0.0f, 0.5f - d));
        if (cov > 0) put(x, y, c, a * cov);
      }
  }
  void dot(float cx, float cy, float r, Col c, float a = 1.0f) {
    for (int y = 0; y < CELL; ++y)
      for (int x = 0; x < CELL; ++x) {
        float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r;
        float cov = std::fmin(1.0f, std::fmax(0.0f, 0.5f - d));
        if (cov > 0) put(x, y, c, a * cov);
      }
  }
};

Cell cell_of(Image& img, int code) { return Cell{img, (code % 16) * CELL, (code / 16) * CELL}; }

// ---- panel pieces ----
// The left panel is two boxes drawn 18 pixels apart in rows of 32-pixel glyphs: their top pieces
// draw the border 6 pixels down the cell, their bottom pieces 12 pixels down, so the boxes do not
// touch. The right panel is three rows: top border 3 down, bottom border 29 down.

constexpr float LEFT_TOP = 6.5f, LEFT_BOTTOM = 12.5f;
constexpr float RIGHT_TOP = 3.5f, RIGHT_BOTTOM = 28.5f;
constexpr float EDGE_L = 4.5f, EDGE_R = 27.5f;  // side borders of end pieces

void top_edge(Cell c, float y) {
  c.panel(0, int(y), CELL, CELL);
  c.stroke(0, y, CELL, y);
}
void bottom_edge(Cell c, float y) {
  c.panel(0, 0, CELL, int(y) + 1);
  c.stroke(0, y, CELL, y);
}
// Corners are cut at 45 degrees.
void top_left(Cell c, float y) {
  c.panel(int(EDGE_L), int(y) + 4, CELL, CELL);
  c.panel(int(EDGE_L) + 4, int(y), CELL, int(y) + 4);
  c.stroke(EDGE_L + 4, y, CELL, y);
  c.stroke(EDGE_L, y + 4, EDGE_L + 4, y);
  c.stroke(EDGE_L, y + 4, EDGE_L, CELL);
}
void top_right(Cell c, float y) {
  c.panel(0, int(y) + 4, int(EDGE_R), CELL);
  c.panel(0, int(y), int(EDGE_R) - 4, int(y) + 4);
  c.stroke(0, y, EDGE_R - 4, y);
  c.stroke(EDGE_R - 4, y, EDGE_R, y + 4);
  c.stroke(EDGE_R, y + 4, EDGE_R, CELL);
}
void bottom_left(Cell c, float y) {
  c.panel(int(EDGE_L), 0, CELL, int(y) - 3);
  c.panel(int(EDGE_L) + 4, int(y) - 4, CELL, int(y) + 1);
  c.stroke(EDGE_L, 0, EDGE_L, y - 4);
  c.stroke(EDGE_L, y - 4, EDGE_L + 4, y);
  c.stroke(EDGE_L + 4, y, CELL, y);
}
void bottom_right(Cell c, float y) {
  c.panel(0, 0, int(EDGE_R), int(y) - 3);
  c.panel(0, int(y) - 4, int(EDGE_R) - 4, int(y) + 1);
  c.stroke(EDGE_R, 0, EDGE_R, y - 4);
  c.stroke(EDGE_R - 4, y, EDGE_R, y - 4);
  c.stroke(0, y, EDGE_R - 4, y);
}
// A fine second line inside the value box of the left panel.
void inner_line(Cell c, float y) { c.stroke(0, y, CELL, y, 1.0f); }

void paint_panel_pieces(Image& img) {
  // Right panel: weapon box with a rule under the name.
  top_left(cell_of(img, 0xB0), RIGHT_TOP);
  top_edge(cell_of(img, 0xB1), RIGHT_TOP);
  top_right(cell_of(img, 0xB2), RIGHT_TOP);
  for (int code : {0xB0, 0xB1, 0xB2}) {
    Cell c = cell_of(img, code);
    float x0 = code == 0xB0 ? EDGE_L + 2 : 0.0f, x1 = code == 0xB2 ? EDGE_R - 2 : float(CELL);
    c.stroke(x0, 27.5f, x1, 27.5f, 1.0f);
  }
  {
    Cell l = cell_of(img, 0xC0), m = cell_of(img, 0xC1), r = cell_of(img, 0xC2);
    l.panel(int(EDGE_L), 0, CELL, CELL);
    l.stroke(EDGE_L, 0, EDGE_L, CELL);
    m.panel(0, 0, CELL, CELL);
    r.panel(0, 0, int(EDGE_R), CELL);
    r.stroke(EDGE_R, 0, EDGE_R, CELL);
  }
  bottom_left(cell_of(img, 0xD0), RIGHT_BOTTOM);
  bottom_edge(cell_of(img, 0xD1), RIGHT_BOTTOM);
  bottom_right(cell_of(img, 0xD2), RIGHT_BOTTOM);

  // Left panel: ammunition box (B3 B4.. B5 over C3 C4.. C5) and state box (B3 B4 B4 B6 B7..
  // B8 B9 over C3 C4 C4 C6 C7.. C8 C9), whose label and value are split by B6 / C6.
  top_left(cell_of(img, 0xB3), LEFT_TOP);
  top_edge(cell_of(img, 0xB4), LEFT_TOP);
  top_right(cell_of(img, 0xB5), LEFT_TOP);
  bottom_left(cell_of(img, 0xC3), LEFT_BOTTOM);
  bottom_edge(cell_of(img, 0xC4), LEFT_BOTTOM);
  bottom_right(cell_of(img, 0xC5), LEFT_BOTTOM);
  {
    Cell t = cell_of(img, 0xB6), b = cell_of(img, 0xC6);
    top_edge(t, LEFT_TOP);
    t.stroke(16, LEFT_TOP, 16, CELL);
    bottom_edge(b, LEFT_BOTTOM);
    b.stroke(16, 0, 16, LEFT_BOTTOM);
    for (int code : {0xB7, 0xB8}) {
      top_edge(cell_of(img, code), LEFT_TOP);
      inner_line(cell_of(img, code), LEFT_TOP + 3);
    }
    for (int code : {0xC7, 0xC8}) {
      bottom_edge(cell_of(img, code), LEFT_BOTTOM);
      inner_line(cell_of(img, code), LEFT_BOTTOM - 3);
    }
    // Ticks mark the end of the value box.
    for (float x : {8.0f, 14.0f, 20.0f}) {
      cell_of(img, 0xB8).stroke(x, LEFT_TOP - 3, x + 3, LEFT_TOP, 1.5f);
      cell_of(img, 0xC8).stroke(x, LEFT_BOTTOM + 3, x + 3, LEFT_BOTTOM, 1.5f);
    }
    top_right(cell_of(img, 0xB9), LEFT_TOP);
    bottom_right(cell_of(img, 0xC9), LEFT_BOTTOM);
  }
}

// ---- icons ----

void paint_icons(Image& img) {
  const Col white{1, 1, 1}, dark{0.1f, 0.1f, 0.1f};
  // 0xBB, before the rounds in the magazine: one cartridge standing up.
  {
    Cell c = cell_of(img, 0xBB);
    c.paint_line(16, 9, 16, 27, 9.0f, dark, 0.8f);
    c.paint_line(16, 11, 16, 26, 7.0f, white, 1.0f);
    c.dot(16, 9, 3.5f, white);
    c.paint_line(16, 6, 16, 9, 3.0f, white, 1.0f);
    c.stroke(11.5f, 17, 20.5f, 17, 1.0f);
    for (int y = 16; y <= 18; ++y)
      for (int x = 13; x <= 19; ++x) c.put(x, y, dark, 1.0f);  // the case mouth
  }
  // 0xBA, before the rounds in reserve: a curved magazine.
  {
    Cell c = cell_of(img, 0xBA);
    for (int i = 0; i < 4; ++i) {
      float y = 7.0f + i * 5.5f, x = 11.0f + i * 1.5f;
      c.paint_line(x, y, x + 10, y, 5.5f, white, 1.0f);
      c.paint_line(x, y + 2.7f, x + 10, y + 2.7f, 1.0f, dark, 1.0f);
    }
    c.paint_line(12, 4, 20, 4, 2.0f, white, 1.0f);  // the lips and the top round
  }
  // 0xBD and 0xBE: the two halves of the crosshair, "(" at the left of its cell and ")" at the
  // right, so drawing them apart opens the sight.
  for (int side = 0; side < 2; ++side) {
    Cell c = cell_of(img, side ? 0xBE : 0xBD);
    for (int i = 0; i < 24; ++i) {
      float a0 = (side ? -0.8f : 2.34f) + 1.6f * i / 24.0f, a1 = a0 + 1.6f / 24.0f;
      c.paint_line(16 + 13 * std::cos(a0), 16 + 13 * std::sin(a0), 16 + 13 * std::cos(a1),
                   16 + 13 * std::sin(a1), 2.0f, white, 1.0f);
    }
  }
}

// ---- text ----

bool paint_ascii(Image& img) {
  char text[2] = {0, 0};
  for (int code = 0x21; code <= 0x7E; ++code) {
    text[0] = char(code);
    // Glyphs a little wider than the font's own, so that text in square cells reads evenly.
    TextMask m = render_text_mask(GLYPH_FONT, text, 27, 1.4f, CELL, CELL, 24);
    if (m.w == 0) return false;
    Cell c = cell_of(img, code);
    for (int y = 1; y < CELL - 1; ++y)
      for (int x = 1; x < CELL - 1; ++x) {
        float a = m.at(x, y), edge = 0.0f;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) edge = std::fmax(edge, m.at(x + dx, y + dy));
        float alpha = std::fmax(a, edge * 0.7f);
        if (alpha <= 0.0f) continue;
        float v = alpha > 0 ? a / alpha : 0.0f;
        c.put(x, y, {v, v, v}, alpha);
      }
  }
  return true;
}

}  // namespace

bool forge_glyph_sheet() {
  Image img = make_image(SHEET, SHEET, 1, 1, 1, 0);
  if (!paint_ascii(img)) return false;
  paint_panel_pieces(img);
  paint_icons(img);
  return write_dds_argb("data/char.dds", img);
}
