// Small scenes made by the rendering tests themselves: box maps loaded through the real block
// loader, with the files of support/test_files.h and the real device of support/gl_device.h.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gfx.h"
#include "resources/block_buffers.h"
#include "support/box_blocks.h"
#include "support/gl_device.h"
#include "support/test_files.h"
#include "world/block_map.h"

namespace render_test {

using namespace test_files;
using gl_device::GlTest;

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

}  // namespace render_test
