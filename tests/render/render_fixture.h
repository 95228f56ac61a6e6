// Small files and scenes made by the rendering tests themselves: pictures, meshes, box maps, and a
// real OpenGL device on SDL's offscreen driver for the pixel tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/gfx.h"
#include "resources/block_buffers.h"
#include "support/box_blocks.h"
#include "world/block_map.h"

namespace render_test {

typedef std::vector<uint8_t> Bytes;

inline void put16(Bytes& b, uint32_t v) {
  b.push_back(v & 0xff);
  b.push_back((v >> 8) & 0xff);
}
inline void put32(Bytes& b, uint32_t v) {
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}
inline void put_float(Bytes& b, float f) {
  uint32_t v;
  memcpy(&v, &f, 4);
  put32(b, v);
}

// Test programs run side by side: every file name carries the process id.
inline std::string temp_name(const std::string& name) {
  return "render_" + std::to_string(getpid()) + "_" + name;
}
inline std::string temp_path(const std::string& name) { return testing::TempDir() + temp_name(name); }

inline void write_file(const std::string& path, const Bytes& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

inline void write_text(const std::string& path, const std::string& text) {
  write_file(path, Bytes(text.begin(), text.end()));
}

// An uncompressed 24-bit BMP of w x h pixels of one colour (r, g, b), bottom-up.
inline Bytes solid_bmp(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  int row = (w * 3 + 3) / 4 * 4;
  Bytes out;
  out.push_back('B');
  out.push_back('M');
  put32(out, 54 + row * h);
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, w);
  put32(out, h);
  put16(out, 1);
  put16(out, 24);
  put32(out, 0);
  put32(out, row * h);
  put32(out, 2835);
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      out.push_back(b);
      out.push_back(g);
      out.push_back(r);
    }
    for (int p = w * 3; p < row; ++p) out.push_back(0);
  }
  return out;
}

// --- a box map, loaded through the real block loader ----------------------------------------

inline Block box_block(float x0, float y0, float z0, float x1, float y1, float z1, int texture) {
  Block b = box_blocks::file_box(x0, y0, z0, x1, y1, z1);
  for (int f = 0; f < 6; ++f) b.face_texture[f] = texture;
  return b;
}

inline void load_map(const std::vector<Block>& list, const char* texture_name = "") {
  Bytes bytes(312, 0);
  memcpy(&bytes[0], texture_name, strlen(texture_name));
  bytes[310] = static_cast<uint8_t>(list.size());
  for (const Block& b : list) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&b);
    bytes.insert(bytes.end(), p, p + sizeof(Block));
  }
  write_file(temp_path("map.bd1"), bytes);
  ASSERT_TRUE(load_block_map(testing::TempDir().c_str(), temp_name("map.bd1").c_str()));
  ASSERT_EQ(block_count, static_cast<int>(list.size()));
  load_block_textures(testing::TempDir().c_str());
  build_block_buffers();
}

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
    ASSERT_TRUE(gfx_read_picture(picture));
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

}  // namespace render_test
