// The game's icon for desktop menus: the title's metal "V" over a red sight on a dark tile, in
// the colours of the title logo and the mission select's pointer. It is painted once large and
// shrunk to each size the desktops ask for, so every size shows the same picture.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "asset_paint.h"
#include "asset_text.h"
#include "forge.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

constexpr int MASTER = 512;
constexpr int ICON_SIZES[] = {16, 22, 24, 32, 48, 64, 128, 256};
const Col SIGHT_RED = rgb(204, 26, 26);

// Signed distance from (x, y) to the edge of the rounded tile: negative inside.
float tile_distance(float x, float y) {
  const float margin = 16.0f, radius = 84.0f;
  float half = MASTER * 0.5f - margin - radius;
  float dx = std::max(std::fabs(x - MASTER * 0.5f) - half, 0.0f);
  float dy = std::max(std::fabs(y - MASTER * 0.5f) - half, 0.0f);
  return std::hypot(dx, dy) - radius;
}

void paint_tile(Image& img) {
  for (int y = 0; y < MASTER; ++y)
    for (int x = 0; x < MASTER; ++x) {
      float d = tile_distance(x + 0.5f, y + 0.5f);
      Col c = mix(rgb(52, 58, 70), rgb(16, 18, 24), float(y) / MASTER);
      if (d > -10.0f) c = mix(c, rgb(120, 130, 150), 0.5f);  // a light rim
      float* p = pixel(img, x, y);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = std::clamp(0.5f - d, 0.0f, 1.0f);
    }
}

void paint_sight(Image& img) {
  const float c = MASTER * 0.5f;
  ring(img, c, c, 176.0f, 16.0f, SIGHT_RED, 0.95f);
  for (float s : {-1.0f, 1.0f}) {
    line(img, c + s * 120.0f, c, c + s * 226.0f, c, 14.0f, SIGHT_RED, 0.95f);
    line(img, c, c + s * 120.0f, c, c + s * 226.0f, 14.0f, SIGHT_RED, 0.95f);
  }
}

// The "V" as the title draws its letters: top-lit metal, darker below the middle, with a dark
// outline that keeps it readable over the sight.
void paint_letter(Image& img) {
  TextMask mask = render_text_mask(TITLE_FONT, "V", 400, 1.0f, MASTER, MASTER);
  for (int y = 0; y < MASTER; ++y)
    for (int x = 0; x < MASTER; ++x) {
      float a = mask.at(x, y), edge = 0.0f;
      for (int dy = -9; dy <= 9; dy += 3)
        for (int dx = -9; dx <= 9; dx += 3)
          if (dx * dx + dy * dy <= 81) edge = std::max(edge, mask.at(x + dx, y + dy));
      float t = float(y) / MASTER;
      Col metal = t < 0.5f ? mix(rgb(250, 250, 255), rgb(120, 130, 150), t * 2.0f)
                           : mix(rgb(90, 100, 120), rgb(200, 210, 230), (t - 0.5f) * 2.0f);
      blend(img, x, y, rgb(8, 8, 12), edge * 0.9f);
      blend(img, x, y, metal, a);
    }
}

// The average of the master's pixels under each pixel of a size x size picture, weighted by
// alpha so that the tile's transparent corners do not darken its edge.
std::vector<unsigned char> shrink(const Image& master, int size) {
  std::vector<unsigned char> out(size_t(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int x0 = x * MASTER / size, x1 = (x + 1) * MASTER / size;
      int y0 = y * MASTER / size, y1 = (y + 1) * MASTER / size;
      double sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
          const float* p = pixel(master, sx, sy);
          for (int k = 0; k < 3; ++k) sum[k] += p[k] * p[3];
          sum[3] += p[3];
        }
      double n = double(x1 - x0) * (y1 - y0);
      unsigned char* q = &out[(size_t(y) * size + x) * 4];
      for (int k = 0; k < 3; ++k)
        q[k] = (unsigned char)std::lround(sum[3] > 0 ? 255.0 * sum[k] / sum[3] : 0.0);
      q[3] = (unsigned char)std::lround(255.0 * sum[3] / n);
    }
  return out;
}

}  // namespace

bool forge_icons(const std::string& out_dir) {
  Image master = make_image(MASTER, MASTER, 0, 0, 0, 0);
  paint_tile(master);
  paint_sight(master);
  paint_letter(master);
  for (int size : ICON_SIZES) {
    std::string dir = out_dir + "/" + std::to_string(size) + "x" + std::to_string(size);
    std::string path = dir + "/veltrane.png";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::vector<unsigned char> rgba = shrink(master, size);
    if (ec || !stbi_write_png(path.c_str(), size, size, 4, rgba.data(), size * 4)) {
      std::fprintf(stderr, "forge: cannot write %s\n", path.c_str());
      return false;
    }
  }
  return true;
}
