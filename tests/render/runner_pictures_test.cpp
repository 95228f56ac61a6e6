// The whole drawing path on the content pack, through the runner: a mission seen through the
// player's eyes and from behind, with the character and its weapon in the second picture only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/image.h"
#include "render_fixture.h"

using namespace render_test;

namespace {

bool take_picture(const std::string& script_line, const std::string& png) {
  std::string script = temp_path("view_script.txt");
  write_text(script, script_line);
  std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") +
                        VELTRANE_BIN_DIR + "/veltrane-sim --dir " + VELTRANE_GAME_DIR +
                        " --mission 0 --frames 60 --unpaced --seed 1 --script " + script +
                        " --shot 60:" + png + " > /dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

bool read_png(const std::string& path, DecodedImage* out) {
  std::vector<uint8_t> bytes;
  return read_game_file(path.c_str(), &bytes, 16u << 20) &&
         decode_image(bytes.data(), bytes.size(), out);
}

// Texels of the picture region (x0, y0)-(x1, y1) that differ between two pictures.
int differing(const DecodedImage& a, const DecodedImage& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
      int d = 0;
      for (int c = 0; c < 3; ++c) d += std::abs(a.level_pixels[0][i + c] - b.level_pixels[0][i + c]);
      if (d > 40) ++n;
    }
  return n;
}

TEST(RunnerPictures, FirstAndThirdPersonOfAMission) {
  if (!std::filesystem::exists(std::string(VELTRANE_GAME_DIR) + "/data/model/up0.x") ||
      !std::filesystem::exists(std::string(VELTRANE_BIN_DIR) + "/veltrane-sim"))
    GTEST_SKIP() << "needs the runner and the content pack (build the content target)";
  std::string eyes = temp_path("eyes.png"), behind = temp_path("behind.png");
  ASSERT_TRUE(take_picture("", eyes));
  ASSERT_TRUE(take_picture("5 press F1\n", behind));
  DecodedImage a, b;
  ASSERT_TRUE(read_png(eyes, &a));
  ASSERT_TRUE(read_png(behind, &b));
  ASSERT_EQ(a.width, PICTURE_WIDTH);
  ASSERT_EQ(a.height, PICTURE_HEIGHT);
  // The character stands in the lower middle of the view from behind.
  EXPECT_GT(differing(a, b, 300, 270, 385, 470), 2500) << "of 17000";
  // The picture is textured: many colours, not flat fills.
  std::vector<bool> seen(1 << 15);
  int colours = 0;
  for (size_t i = 0; i < b.level_pixels[0].size(); i += 4) {
    int key = (b.level_pixels[0][i] >> 3) | (b.level_pixels[0][i + 1] >> 3) << 5 |
              (b.level_pixels[0][i + 2] >> 3) << 10;
    if (!seen[key]) {
      seen[key] = true;
      ++colours;
    }
  }
  EXPECT_GT(colours, 100);
}

// --- the picture drawn at twice the size ----------------------------------------------------

// The runner's pictures of one run, drawn at `render_scale`; false when it fails.
bool take_scaled_pictures(const std::string& args, int render_scale,
                          const std::vector<std::pair<int, std::string>>& shots) {
  std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") +
                        VELTRANE_BIN_DIR + "/veltrane-sim --dir " + VELTRANE_GAME_DIR +
                        " --unpaced --seed 1 --render-scale " + std::to_string(render_scale) +
                        " " + args;
  for (const auto& shot : shots) command += " --shot " + std::to_string(shot.first) + ":" + shot.second;
  return std::system((command + " > /dev/null 2>&1").c_str()) == 0;
}

// A 2 x picture brought down to 640 x 480, each pixel the mean of its 2 x 2 block.
DecodedImage reduced(const DecodedImage& big) {
  DecodedImage out;
  out.width = big.width / 2;
  out.height = big.height / 2;
  out.level_pixels[0].resize(static_cast<size_t>(out.width) * out.height * 4);
  const std::vector<uint8_t>& in = big.level_pixels[0];
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int k = 0; k < 4; ++k)
          sum += in[((static_cast<size_t>(2 * y + k / 2)) * big.width + 2 * x + k % 2) * 4 + c];
        out.level_pixels[0][(static_cast<size_t>(y) * out.width + x) * 4 + c] =
            static_cast<uint8_t>((sum + 2) / 4);
      }
  return out;
}

int channel(const DecodedImage& p, int x, int y, int c) {
  return p.level_pixels[0][(static_cast<size_t>(y) * p.width + x) * 4 + c];
}

// A pixel on an edge of the 640 x 480 picture: its 3 x 3 neighbourhood spans more than 48 levels
// in some channel. There a finer picture may rightly differ by a whole step.
bool on_edge(const DecodedImage& p, int x, int y) {
  for (int c = 0; c < 3; ++c) {
    int lo = 255, hi = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        int xx = std::clamp(x + dx, 0, p.width - 1), yy = std::clamp(y + dy, 0, p.height - 1);
        lo = std::min(lo, channel(p, xx, yy, c));
        hi = std::max(hi, channel(p, xx, yy, c));
      }
    if (hi - lo > 48) return true;
  }
  return false;
}

// Mean absolute difference of the region (x0, y0)-(x1, y1) of a, against b moved by (dx, dy).
double mean_difference(const DecodedImage& a, const DecodedImage& b, int x0, int y0, int x1, int y1,
                       int dx = 0, int dy = 0) {
  double sum = 0;
  long n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      int bx = x + dx, by = y + dy;
      if (bx < 0 || by < 0 || bx >= b.width || by >= b.height) continue;
      for (int c = 0; c < 3; ++c) sum += std::abs(channel(a, x, y, c) - channel(b, bx, by, c));
      n += 3;
    }
  return n ? sum / n : 0;
}

struct Region {
  const char* what;
  int x0, y0, x1, y1;
};

// Drawn at 2 x and brought down to 640 x 480, every screen is the 640 x 480 one but for the finer
// detail: the mean absolute difference over the whole picture is under 3 levels (of 255, all
// channels), and off the edges fewer than 1 pixel in 2000 is more than 32 levels away in any
// channel. Text and panels are where they were: each region matches best unmoved, better than
// moved by a pixel in any direction.
TEST(RunnerPictures, RenderScaleTwoBroughtDownMatchesOne) {
  if (!std::filesystem::exists(std::string(VELTRANE_GAME_DIR) + "/data/model/up0.x") ||
      !std::filesystem::exists(std::string(VELTRANE_BIN_DIR) + "/veltrane-sim"))
    GTEST_SKIP() << "needs the runner and the content pack (build the content target)";
  std::string script = temp_path("scale_flow.txt");
  // The opening skipped, the mission select with the pointer on a row, the add-on list, the
  // Japanese add-on's briefing.
  write_text(script, "10 click 320 240\n60 pointer 300 182\n80 click 300 452\n95 pointer 300 302\n"
                     "100 click 300 302\n");
  struct Scene {
    const char* what;
    std::string args;
    int frame;
    std::vector<Region> regions;
  };
  const Scene scenes[] = {
      {"a mission with its display", "--mission 32 --frames 60", 60,
       {{"ammunition", 23, 385, 260, 409}, {"state and health", 23, 435, 270, 459},
        {"weapon name", 394, 386, 630, 406}, {"panels", 15, 375, 300, 480},
        {"caption", 60, 335, 580, 360}}},
      {"the mission select", "--frames 70 --script " + script, 70,
       {{"list rows", 280, 170, 600, 410}, {"buttons", 279, 139, 480, 466},
        {"scroll bar", 618, 138, 640, 442}, {"version", 518, 72, 640, 96}}},
      {"a briefing", "--frames 130 --script " + script, 130,
       {{"title", 0, 30, 640, 115}, {"text", 230, 180, 640, 360}, {"picture", 40, 180, 200, 330}}},
  };
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.what);
    std::string one_png = temp_path("scale1.png"), two_png = temp_path("scale2.png");
    ASSERT_TRUE(take_scaled_pictures(scene.args, 1, {{scene.frame, one_png}}));
    ASSERT_TRUE(take_scaled_pictures(scene.args, 2, {{scene.frame, two_png}}));
    DecodedImage one, big;
    ASSERT_TRUE(read_png(one_png, &one));
    ASSERT_TRUE(read_png(two_png, &big));
    ASSERT_EQ(big.width, 2 * PICTURE_WIDTH);
    ASSERT_EQ(big.height, 2 * PICTURE_HEIGHT);
    DecodedImage two = reduced(big);
    double mean = mean_difference(one, two, 0, 0, PICTURE_WIDTH, PICTURE_HEIGHT);
    int off_edge = 0, far = 0, worst = 0;
    for (int y = 0; y < PICTURE_HEIGHT; ++y)
      for (int x = 0; x < PICTURE_WIDTH; ++x) {
        if (on_edge(one, x, y)) continue;
        ++off_edge;
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(channel(one, x, y, c) - channel(two, x, y, c)));
        worst = std::max(worst, d);
        far += d > 32;
      }
    // Measured: means of 1.3 to 1.8, and 7 to 14 pixels past 32 (the worst 45).
    EXPECT_LT(mean, 3.0);
    EXPECT_LT(far, off_edge / 2000) << "of " << off_edge << " pixels off the edges; worst " << worst;
    for (const Region& r : scene.regions) {
      SCOPED_TRACE(r.what);
      double here = mean_difference(one, two, r.x0, r.y0, r.x1, r.y1);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          if (dx == 0 && dy == 0) continue;
          double moved = mean_difference(one, two, r.x0, r.y0, r.x1, r.y1, dx, dy);
          EXPECT_LT(here, moved) << "moved by " << dx << "," << dy;
        }
    }
  }
}

}  // namespace
