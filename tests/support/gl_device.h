// A real OpenGL device for the tests that read pixels back: SDL's offscreen driver when there is no
// display, opened once per test program and closed at its end.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "platform/gfx.h"

namespace gl_device {

// Opens the real OpenGL device once per test program (SDL's offscreen driver when there is no
// display) and closes it at the end.
class GlTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    gfx_use_null_backend(false);
    opened = gfx_open();
  }
  static void TearDownTestSuite() { gfx_close(); }
  void SetUp() override { ASSERT_TRUE(opened) << "no OpenGL 3.3 context on this machine"; }

  // The picture's pixel (x, y), y down, as r, g, b.
  static void pixel(int x, int y, int rgb[3]) {
    static uint8_t picture[PICTURE_WIDTH * PICTURE_HEIGHT * 3];
    ASSERT_TRUE(gfx_read_picture(picture, sizeof picture));
    const uint8_t* p = picture + (y * PICTURE_WIDTH + x) * 3;
    rgb[0] = p[0];
    rgb[1] = p[1];
    rgb[2] = p[2];
  }
  static int grey_at(int x, int y) {
    int rgb[3] = {0, 0, 0};  // left so when the picture cannot be read
    pixel(x, y, rgb);
    EXPECT_EQ(rgb[0], rgb[1]);
    EXPECT_EQ(rgb[1], rgb[2]);
    return rgb[0];
  }
  static inline bool opened = false;
};

}  // namespace gl_device
