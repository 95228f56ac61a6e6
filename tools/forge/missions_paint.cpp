/*
 * Paints block textures from named patterns and a top-down plan of a map with its characters and
 * goals. For a texture, paint_texture finds the pattern function in one table, asks it for a mix
 * and a brightness at each pixel, and lets put turn both into bytes. The plan is built in layers,
 * background, blocks, routes, marks and frame, so whatever is drawn later covers what came before.
 * Randomness is a hash of coordinates and a seed with no stored state, so equal input gives an
 * equal picture. write_bmp stores either kind.
 */
#include "missions_paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "map_text.h"

namespace {

constexpr int TEXTURE_SIZE = 128;
constexpr int PLAN_SIZE = 256;

uint32_t hash2(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so the large products are well defined and a negative
  // coordinate hashes as well as a positive one. Changing a constant here changes the look of
  // every pattern.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Keeps the low 16 bits, so the result runs from 0 to 1 with both ends possible.
float rnd(int x, int y, uint32_t seed) { return (hash2(x, y, seed) & 0xFFFF) / 65535.0f; }

// Value noise that wraps at the texture size, so the textures tile without seams.
float noise(float x, float y, int cell, uint32_t seed) {
  // The lattice repeats after this many cells, so `cell` has to divide 128 for the wrap to fall on
  // the texture edge: 32 gives 4 cells, 2 gives 64.
  int period = TEXTURE_SIZE / cell;
  float fx = x / cell, fy = y / cell;
  int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  float tx = fx - ix, ty = fy - iy;
  // Smooths the weights so the slope is zero at the lattice points; plain linear weights would
  // show the cell borders as creases.
  tx = tx * tx * (3 - 2 * tx), ty = ty * ty * (3 - 2 * ty);
  auto at = [&](int a, int b) {
    // The double remainder also brings negative indices into range. With cell 32, x = 112 lies
    // halfway between columns 3 and 4, and column 4 wraps to 0, the value the next copy of the
    // texture starts with.
    return rnd(((a % period) + period) % period, ((b % period) + period) % period, seed);
  };
  float top = at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx;
  float bottom = at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx;
  return top * (1 - ty) + bottom * ty;
}

float fractal(float x, float y, uint32_t seed) {
  // The weights add up to 1, so the sum stays within 0 to 1 like its parts. Each layer has its own
  // seed, which keeps the coarse and fine layers from repeating one another.
  return 0.5f * noise(x, y, 32, seed) + 0.3f * noise(x, y, 8, seed + 1) +
         0.2f * noise(x, y, 2, seed + 2);
}

uint8_t clamp_byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

// Mix between the dark (0) and light (1) colour of the paint, times a brightness.
void put(Picture& p, int x, int y, const TexturePaint& c, float mix, float light) {
  // There is no bounds check here, unlike in set_px, so x and y must lie inside the picture. As an
  // example, r2 = 40, r = 200, mix 0.5 and light 1.2 give 120 * 1.2 = 144; brightness above 1 may
  // overshoot, and clamp_byte cuts it at 255.
  uint8_t* d = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
  d[0] = clamp_byte((c.r2 + (c.r - c.r2) * mix) * light);
  d[1] = clamp_byte((c.g2 + (c.g - c.g2) * mix) * light);
  d[2] = clamp_byte((c.b2 + (c.b - c.b2) * mix) * light);
}

// Each pattern: the mix (dark .. light colour) and the brightness at a pixel.
using PatternFn = void (*)(int x, int y, uint32_t s, float& mix, float& light);

void brick(int x, int y, uint32_t s, float& mix, float& light) {
  // Odd rows shift by half a brick, 16 of 32 pixels. The shift enters both the brick number and
  // the joint test, so tint and mortar stay aligned. Each brick gets one tint from its column and
  // row.
  int row = y / 16, off = (row & 1) * 16;
  int bx = (x + off) / 32;
  bool mortar = y % 16 < 2 || (x + off) % 32 < 2;
  mix = mortar ? 0.0f : 0.65f + 0.35f * rnd(bx, row, s);
  light = mortar ? 1.3f : 0.8f + 0.35f * fractal(x, y, s);
}
void concrete(int x, int y, uint32_t s, float& mix, float& light) {
  // A per-pixel speckle lies over the broad stains, and every 64th row is darkened as a casting
  // line.
  mix = fractal(x, y, s);
  light = 0.85f + 0.2f * rnd(x, y, s + 9) + (y % 64 == 0 ? -0.25f : 0.0f);
}
void snow(int x, int y, uint32_t s, float& mix, float& light) {
  mix = 0.7f + 0.3f * fractal(x, y, s);
  light = 0.95f + 0.1f * rnd(x, y, s + 3);
}
void sand(int x, int y, uint32_t s, float& mix, float& light) {
  // The sine repeats every 16 rows, which fits 8 times into the 128-row texture, so the ripples
  // meet at top and bottom. The noise bends them by up to 6 rows.
  float ripple = 0.5f + 0.5f * std::sin((y + 6 * noise(x, y, 32, s)) * 0.39269908f);
  mix = 0.4f * ripple + 0.6f * fractal(x, y, s);
  light = 0.9f + 0.15f * rnd(x, y, s + 5);
}
void metal(int x, int y, uint32_t s, float& mix, float& light) {
  bool seam = x % 64 < 2 || y % 64 < 2;
  // Rivets sit 5 pixels in from both sides of each 64-pixel plate, outside the two-pixel seams.
  bool rivet = (x % 64 == 5 || x % 64 == 58) && (y % 64 == 5 || y % 64 == 58);
  mix = 0.6f + 0.4f * noise(x, y * 8, 16, s);  // brushed: stretched across
  light = seam ? 0.55f : rivet ? 1.35f : 0.9f + 0.15f * fractal(x, y, s + 1);
}
void tiles(int x, int y, uint32_t s, float& mix, float& light) {
  bool grout = x % 32 < 2 || y % 32 < 2;
  mix = grout ? 0.0f : 0.85f + 0.15f * rnd(x / 32, y / 32, s);
  light = grout ? 0.8f : 0.95f + 0.08f * fractal(x, y, s);
}
void wood(int x, int y, uint32_t s, float& mix, float& light) {
  // The board number goes into the noise seed, the phase and the tint, so the grain does not run
  // on from one 21-row board into the next.
  int plank = y / 21;
  float grain = 0.5f + 0.5f * std::sin(x * 0.05f + 7 * noise(x, y, 16, s + plank) + plank * 1.7f);
  bool gap = y % 21 == 0;
  mix = 0.35f + 0.45f * grain + 0.2f * rnd(plank, 0, s);
  light = gap ? 0.45f : 0.9f + 0.1f * rnd(x, y, s + 7);
}
void grass(int x, int y, uint32_t s, float& mix, float& light) {
  // Dividing y by 3 gives three rows the same random value, which draws short upright streaks.
  float blades = rnd(x, y / 3, s);
  mix = 0.3f + 0.4f * fractal(x, y, s) + 0.3f * blades;
  light = 0.85f + 0.25f * noise(x, y, 32, s + 4);
}
void asphalt(int x, int y, uint32_t s, float& mix, float& light) {
  // About 7 pixels in 100 exceed 0.93 and become light chippings; the others stay near the dark
  // colour.
  mix = 0.3f * fractal(x, y, s) + 0.7f * (rnd(x, y, s + 2) > 0.93f ? 1.0f : 0.2f);
  light = 0.9f + 0.15f * rnd(x, y, s);
}
void plaster(int x, int y, uint32_t s, float& mix, float& light) {
  mix = 0.75f + 0.25f * fractal(x, y, s);
  light = y > 112 ? 0.7f : 0.95f + 0.05f * rnd(x, y, s);  // a darker skirting strip
}
void rock(int x, int y, uint32_t s, float& mix, float& light) {
  float n = fractal(x, y, s);
  mix = n;
  light = 0.7f + 0.5f * std::fabs(noise(x, y, 16, s + 3) - 0.5f) * 2;
}
void panel(int x, int y, uint32_t s, float& mix, float& light) {
  bool edge = x % 64 < 3 || y % 128 < 3;
  bool light_edge = x % 64 == 3 || y % 128 == 3;
  mix = 0.8f + 0.2f * fractal(x, y, s);
  light = edge ? 0.6f : light_edge ? 1.2f : 1.0f;
}
void crate(int x, int y, uint32_t s, float& mix, float& light) {
  // Distances to the nearest side, so one test covers both opposite edges of the frame.
  int bx = std::min(x, 127 - x), by = std::min(y, 127 - y);
  bool frame = bx < 12 || by < 12;
  bool brace = std::abs(x - y) < 8 || std::abs(x + y - 127) < 8;
  mix = 0.4f + 0.4f * noise(x, y * 6, 16, s) + 0.2f * rnd(x, y, s);
  light = frame ? 1.05f : brace ? 0.95f : 0.75f;
  // Comes last so that the dark groove inside the frame also cuts across the diagonal braces.
  if (bx == 12 || by == 12) light = 0.5f;
}
void stone(int x, int y, uint32_t s, float& mix, float& light) {
  // Irregular flagstones: the nearest of a few jittered centres per 32-pixel cell.
  float best = 1e9f, second = 1e9f;
  int id = 0;
  for (int cy = -1; cy <= 4; ++cy)
    for (int cx = -1; cx <= 4; ++cx) {
      // One centre is placed per cell. The loops run one cell past each side, and those outer
      // cells borrow the jitter and id of the cell they wrap to: column -1 uses column 3. Without
      // them, stones at the border would not match the next copy.
      int wx = (cx + 4) % 4, wy = (cy + 4) % 4;
      float px = cx * 32 + 32 * rnd(wx, wy, s), py = cy * 32 + 32 * rnd(wx, wy, s + 1);
      float d = (px - x) * (px - x) + (py - y) * (py - y);
      // The old best has to move to second before it is overwritten. Squared distances are enough
      // for ranking; the joint test needs real ones, since it marks pixels almost equally far from
      // the two nearest centres.
      if (d < best) second = best, best = d, id = wy * 4 + wx;
      else if (d < second) second = d;
    }
  bool joint = std::sqrt(second) - std::sqrt(best) < 2.0f;
  mix = joint ? 0.0f : 0.5f + 0.5f * rnd(id, 0, s + 2);
  light = joint ? 0.9f : 0.85f + 0.2f * fractal(x, y, s);
}

struct PatternRow {
  const char* name;
  PatternFn fn;
};
// clang-format off
constexpr PatternRow PATTERNS[] = {
  {"brick", brick}, {"concrete", concrete}, {"snow", snow}, {"sand", sand}, {"metal", metal},
  {"tiles", tiles}, {"wood", wood}, {"grass", grass}, {"asphalt", asphalt},
  {"plaster", plaster}, {"rock", rock}, {"panel", panel}, {"crate", crate}, {"stone", stone},
};
// clang-format on

PatternFn find_pattern(const std::string& name) {
  // Null means the name is unknown. is_known_pattern and paint_texture both rely on this, so a new
  // row in the table is enough to make a pattern available to both.
  for (const PatternRow& p : PATTERNS)
    if (name == p.name) return p.fn;
  return nullptr;
}

// --- the plan ---

struct Pt {
  float x, y;
};

float cross(const Pt& o, const Pt& a, const Pt& b) {
  // Positive when o, a, b turn the way hull orders its points, zero when they lie on one line.
  // fill_hull depends on the same sign.
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

std::vector<Pt> hull(std::vector<Pt> p) {
  // Convex hull by monotone chain: sorted points are walked forwards for one side and backwards
  // for the other, and a point is dropped when it makes no proper turn. The corners (0,0), (0,4),
  // (4,0), (4,4) come out as (0,0), (4,0), (4,4), (0,4). At least one point is required, as
  // p.size() - 1 would wrap on an empty list; draw_plan passes eight.
  std::sort(p.begin(), p.end(), [](const Pt& a, const Pt& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  std::vector<Pt> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // t protects the finished first side from being popped during the walk back.
  for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The walk back ends on the starting point, so that duplicate is cut off. Points all on one line
  // leave two entries, which fill_hull ignores.
  h.resize(k > 1 ? k - 1 : k);
  return h;
}

void set_px(Picture& p, int x, int y, int r, int g, int b) {
  // Silent clipping lets discs, rings and lines run over the border without checks of their own.
  // Colours are not clamped, so callers pass 0 to 255.
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
  uint8_t* d = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
  d[0] = static_cast<uint8_t>(r), d[1] = static_cast<uint8_t>(g), d[2] = static_cast<uint8_t>(b);
}

void fill_hull(Picture& pic, const std::vector<Pt>& h, int r, int g, int b) {
  if (h.size() < 3) return;
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const Pt& q : h) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y),
                         y1 = std::max(y1, q.y);
  for (int y = std::max(0, (int)std::floor(y0)); y <= std::min(pic.height - 1, (int)y1); ++y)
    for (int x = std::max(0, (int)std::floor(x0)); x <= std::min(pic.width - 1, (int)x1); ++x) {
      // Pixels are tested at their centre. The cross product divided by the edge length is the
      // distance to that edge, so a pixel less than 1 away becomes outline at three fifths of the
      // colour, 200 turning into 120.
      Pt c{x + 0.5f, y + 0.5f};
      bool inside = true, edge = false;
      for (size_t i = 0; i < h.size() && inside; ++i) {
        const Pt& a = h[i];
        const Pt& e = h[(i + 1) % h.size()];
        float side = cross(a, e, c);
        float len = std::hypot(e.x - a.x, e.y - a.y);
        if (side < 0) inside = false;
        else if (len > 0 && side / len < 1.0f) edge = true;
      }
      if (!inside) continue;
      if (edge)
        set_px(pic, x, y, r * 3 / 5, g * 3 / 5, b * 3 / 5);
      else
        set_px(pic, x, y, r, g, b);
    }
}

void disc(Picture& pic, float cx, float cy, float radius, int r, int g, int b) {
  for (int y = (int)(cy - radius - 1); y <= (int)(cy + radius + 1); ++y)
    for (int x = (int)(cx - radius - 1); x <= (int)(cx + radius + 1); ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      if (d <= radius) set_px(pic, x, y, r, g, b);
    }
}

void ring(Picture& pic, float cx, float cy, float radius, int r, int g, int b) {
  for (int y = (int)(cy - radius - 2); y <= (int)(cy + radius + 2); ++y)
    for (int x = (int)(cx - radius - 2); x <= (int)(cx + radius + 2); ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // Draws a band reaching 1.2 pixels to each side of the radius.
      if (std::fabs(d - radius) < 1.2f) set_px(pic, x, y, r, g, b);
    }
}

// Roofs and ceilings would hide the rooms under them: thin wide slabs well above the ground are
// left out of the plan.
bool is_ceiling(const SourceBlock& b) {
  float lo = *std::min_element(b.y, b.y + 8), hi = *std::max_element(b.y, b.y + 8);
  float x0 = *std::min_element(b.x, b.x + 8), x1 = *std::max_element(b.x, b.x + 8);
  float z0 = *std::min_element(b.z, b.z + 8), z1 = *std::max_element(b.z, b.z + 8);
  // Heights are absolute map units and the area is that of the bounding box. A slab 10 thick with
  // its underside at 30 and 80 by 60 wide (4800) is left out; one of 50 by 80, exactly 4000, is
  // still drawn.
  return hi - lo <= 12 && lo >= 25 && (x1 - x0) * (z1 - z0) > 4000;
}

void line(Picture& pic, Pt a, Pt b, int r, int g, int bl) {
  // One step more than the longer side, so steps stay under a pixel and leave no gaps. The extra 1
  // also keeps n above zero when both ends coincide.
  int n = static_cast<int>(std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y))) + 1;
  for (int i = 0; i <= n; ++i) {
    float t = static_cast<float>(i) / n;
    set_px(pic, static_cast<int>(a.x + (b.x - a.x) * t), static_cast<int>(a.y + (b.y - a.y) * t), r,
           g, bl);
  }
}

const SourcePoint* point_with_tag(const PointSource& m, int tag) {
  for (const SourcePoint& p : m.points)
    if (p.tag == tag) return &p;
  return nullptr;
}

int team_of(const PointSource& m, const SourcePoint& human) {
  // A character's param1 is the tag of another point, whose param2 holds the team. Without such a
  // point the team is 0.
  const SourcePoint* profile = point_with_tag(m, human.param1);
  return profile ? profile->param2 : 0;
}

}  // namespace

bool write_bmp(const std::string& path, const Picture& pic) {
  // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored as 16. The
  // sizes in the header include this padding.
  int row = (pic.width * 3 + 3) & ~3;
  std::vector<uint8_t> out;
  uint32_t size = 54 + static_cast<uint32_t>(row * pic.height);
  out.push_back('B'), out.push_back('M');
  put_u32(out, size);
  put_u32(out, 0);
  put_u32(out, 54);
  put_u32(out, 40);
  put_u32(out, static_cast<uint32_t>(pic.width));
  put_u32(out, static_cast<uint32_t>(pic.height));
  put_u16(out, 1);
  put_u16(out, 24);
  put_u32(out, 0);
  put_u32(out, static_cast<uint32_t>(row * pic.height));
  put_u32(out, 2835);
  put_u32(out, 2835);
  put_u32(out, 0);
  put_u32(out, 0);
  // A positive height in the header means the bottom row comes first, while Picture keeps the top
  // row first. Each pixel is also stored as blue, green, red.
  for (int y = pic.height - 1; y >= 0; --y) {
    const uint8_t* src = &pic.rgb[static_cast<size_t>(y) * pic.width * 3];
    for (int x = 0; x < pic.width; ++x) {
      out.push_back(src[3 * x + 2]);
      out.push_back(src[3 * x + 1]);
      out.push_back(src[3 * x]);
    }
    for (int pad = pic.width * 3; pad < row; ++pad) out.push_back(0);
  }
  return write_file_bytes(path, out.data(), out.size());
}

bool is_known_pattern(const std::string& pattern) { return find_pattern(pattern) != nullptr; }

bool paint_texture(const TexturePaint& paint, uint32_t seed, Picture& out) {
  PatternFn fn = find_pattern(paint.pattern);
  // An unknown pattern returns before `out` is touched.
  if (!fn) return false;
  out.width = out.height = TEXTURE_SIZE;
  out.rgb.assign(TEXTURE_SIZE * TEXTURE_SIZE * 3, 0);
  for (int y = 0; y < TEXTURE_SIZE; ++y)
    for (int x = 0; x < TEXTURE_SIZE; ++x) {
      float mix = 0, light = 1;
      fn(x, y, seed, mix, light);
      put(out, x, y, paint, std::clamp(mix, 0.0f, 1.0f), light);
    }
  return true;
}

Picture draw_plan(const BlockSource& map, const PointSource& mission, bool routes) {
  Picture pic;
  pic.width = pic.height = PLAN_SIZE;
  pic.rgb.assign(PLAN_SIZE * PLAN_SIZE * 3, 0);
  for (int y = 0; y < PLAN_SIZE; ++y)
    for (int x = 0; x < PLAN_SIZE; ++x)
      set_px(pic, x, y, 12, 18, 28 + ((x / 16 + y / 16) & 1) * 6);
  float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const SourceBlock& b : map.blocks)
    for (int c = 0; c < 8; ++c) {
      x0 = std::min(x0, b.x[c]), x1 = std::max(x1, b.x[c]);
      z0 = std::min(z0, b.z[c]), z1 = std::max(z1, b.z[c]);
      y0 = std::min(y0, b.y[c]), y1 = std::max(y1, b.y[c]);
    }
  // Without blocks the extents still hold their starting values, so the bare background is
  // returned, without marks or frame.
  if (map.blocks.empty()) return pic;
  // One span serves both axes, so proportions survive; the 6 percent leaves a margin and the 1
  // avoids a zero division. A map 100 by 60 gets span 107, putting its sides about 8 pixels from
  // the border. Larger z is drawn higher up.
  float span = std::max(x1 - x0, z1 - z0) * 1.06f + 1;
  float cx = (x0 + x1) / 2, cz = (z0 + z1) / 2;
  auto to_pic = [&](float x, float z) {
    return Pt{(x - cx) / span * PLAN_SIZE + PLAN_SIZE / 2.0f,
              PLAN_SIZE / 2.0f - (z - cz) / span * PLAN_SIZE};
  };
  // Low blocks first, so roofs and walls cover the floors they stand on.
  std::vector<size_t> order(map.blocks.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto top = [&](size_t i) { return *std::max_element(map.blocks[i].y, map.blocks[i].y + 8); };
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return top(a) < top(b); });
  for (size_t i : order) {
    const SourceBlock& b = map.blocks[i];
    if (is_ceiling(b)) continue;
    std::vector<Pt> corners;
    for (int c = 0; c < 8; ++c) corners.push_back(to_pic(b.x[c], b.z[c]));
    int t = b.face_texture[0];
    // A texture number outside the table falls back to a default paint, and a paint without a
    // pattern is shown grey.
    TexturePaint paint = (t >= 0 && t < SOURCE_TEXTURES) ? map.paint[t] : TexturePaint{};
    if (paint.pattern.empty()) paint.r = paint.g = paint.b = 150;
    // Height of the block's top within the map, 0 to 1, giving a light of 0.6 to 1.2. Halfway up,
    // grey 150 becomes 135. The lower limit of 1 guards against a flat map.
    float h = (top(i) - y0) / std::max(1.0f, y1 - y0);
    float light = 0.6f + 0.6f * h;
    fill_hull(pic, hull(corners), clamp_byte(paint.r * light), clamp_byte(paint.g * light),
              clamp_byte(paint.b * light));
  }
  if (routes) {
    // Every route link in orange, then the player's route over them in light blue.
    for (const SourcePoint& p : mission.points) {
      if (p.kind != 3 && p.kind != 8) continue;
      // A kind 8 point links onward through both param1 and param2, a kind 3 point through param2
      // alone, which is why its loop starts at 1.
      int links[2] = {p.kind == 3 ? p.param2 : p.param1, p.param2};
      for (int k = p.kind == 3 ? 1 : 0; k < 2; ++k) {
        const SourcePoint* q = point_with_tag(mission, links[k]);
        if (q && (q->kind == 3 || q->kind == 8) && !(p.kind == 3 && p.param1 == 3))
          line(pic, to_pic(p.x, p.z), to_pic(q->x, q->z), 230, 140, 40);
      }
    }
    const SourcePoint* start = nullptr;
    for (const SourcePoint& p : mission.points)
      if ((p.kind == 1 || p.kind == 6) && p.tag == 0) start = &p;
    const SourcePoint* at = start ? point_with_tag(mission, start->param2) : nullptr;
    Pt from = start ? to_pic(start->x, start->z) : Pt{0, 0};
    // Routes may loop, so the walk takes at most as many steps as there are points. It also ends
    // at a missing tag or at a point that is not kind 3.
    for (size_t steps = 0; at && at->kind == 3 && steps < mission.points.size(); ++steps) {
      Pt to = to_pic(at->x, at->z);
      line(pic, from, to, 120, 200, 255);
      from = to;
      at = point_with_tag(mission, at->param2);
    }
  }
  // Objective marks: places to reach, and the characters or props a script waits on.
  std::vector<int> goal_tags;
  for (const SourcePoint& p : mission.points) {
    if (p.kind == 13 || p.kind == 16) {
      Pt q = to_pic(p.x, p.z);
      ring(pic, q.x, q.y, 9, 255, 230, 40);
      ring(pic, q.x, q.y, 5, 255, 230, 40);
    }
    // These points name their target by tag. The tags are gathered in a pass of their own because
    // a target may stand earlier in the list than the point naming it.
    if (p.kind == 12 || p.kind == 15 || p.kind == 19) goal_tags.push_back(p.param1);
  }
  // The game makes the last character point tagged 0 the player.
  const SourcePoint* player = nullptr;
  for (const SourcePoint& p : mission.points)
    if ((p.kind == 1 || p.kind == 6) && p.tag == 0) player = &p;
  int player_team = player ? team_of(mission, *player) : 0;
  for (const SourcePoint& p : mission.points) {
    Pt q = to_pic(p.x, p.z);
    if (p.kind == 2 || p.kind == 7) disc(pic, q.x, q.y, 1.5f, 230, 230, 230);
    if (p.kind == 2 && p.param1 == 15) ring(pic, q.x, q.y, 6, 255, 230, 40);  // the case to carry
    if (p.kind == 5) disc(pic, q.x, q.y, 2.5f, 190, 140, 70);
    if (p.kind == 1 || p.kind == 6) {
      // Compared by address, since several characters can carry tag 0 and just one is the player.
      bool is_player = &p == player;
      int team = team_of(mission, p);
      // The larger white disc goes first and remains visible as a rim around the blue one.
      if (is_player) disc(pic, q.x, q.y, 5, 255, 255, 255), disc(pic, q.x, q.y, 3.5f, 40, 120, 255);
      else if (team == player_team) disc(pic, q.x, q.y, 3.5f, 60, 220, 80);
      else disc(pic, q.x, q.y, 3.5f, 235, 40, 30);
      if (!is_player) {
        // A short tick shows the way the character faces.
        for (int s = 3; s <= 7; ++s)
          set_px(pic, (int)(q.x + std::sin(p.yaw) * s), (int)(q.y - std::cos(p.yaw) * s), 255,
                 255, 255);
      }
    }
    if (std::find(goal_tags.begin(), goal_tags.end(), p.tag) != goal_tags.end())
      ring(pic, q.x, q.y, 7, 255, 230, 40);
  }
  // Frame.
  for (int i = 0; i < PLAN_SIZE; ++i) {
    set_px(pic, i, 0, 200, 200, 200), set_px(pic, i, PLAN_SIZE - 1, 200, 200, 200);
    set_px(pic, 0, i, 200, 200, 200), set_px(pic, PLAN_SIZE - 1, i, 200, 200, 200);
  }
  return pic;
}
