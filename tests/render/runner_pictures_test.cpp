// The whole drawing path on the content pack, through the runner: a mission seen through the
// player's eyes and from behind, with the character and its weapon in the second picture only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

}  // namespace
