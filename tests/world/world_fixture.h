// Hand-made block files for the world tests: boxes in file units, written byte by byte in the
// block-file layout and loaded through the real loader.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/box_blocks.h"
#include "world/block_map.h"

namespace world_test {

// An axis-aligned box in file units; corners 0..3 on the top (y1) and 4..7 below them.
using box_blocks::file_box;

// The unit box of the examples: 0..10 in file units, 0..1 in world units.
inline Block unit_box() { return file_box(0, 0, 0, 10, 10, 10); }

inline std::vector<uint8_t> header_bytes(const std::vector<std::string>& names, int16_t count) {
  std::vector<uint8_t> bytes(312, 0);
  for (size_t t = 0; t < names.size() && t < 10; ++t)
    std::memcpy(&bytes[t * 31], names[t].data(), std::min<size_t>(names[t].size(), 31));
  bytes[310] = static_cast<uint8_t>(count & 0xff);
  bytes[311] = static_cast<uint8_t>((count >> 8) & 0xff);
  return bytes;
}

inline void append_blocks(std::vector<uint8_t>* bytes, const std::vector<Block>& list) {
  for (const Block& b : list) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&b);
    bytes->insert(bytes->end(), p, p + sizeof(Block));
  }
}

inline std::string map_dir() { return testing::TempDir(); }

// Test processes run side by side (several build folders, ctest -j): each writes its own files.
inline std::string unique_name(const std::string& name) {
  return "world_" + std::to_string(getpid()) + "_" + name;
}

inline void write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = map_dir() + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Writes a well-formed file holding `list` and loads it.
inline void load_blocks(const std::vector<Block>& list) {
  std::vector<uint8_t> bytes = header_bytes({"wall.bmp"}, static_cast<int16_t>(list.size()));
  append_blocks(&bytes, list);
  std::string name = unique_name("blocks.bd1");
  write_file(name, bytes);
  load_block_map(map_dir().c_str(), name.c_str());
  std::remove((map_dir() + name).c_str());
  ASSERT_EQ(block_count, static_cast<int>(list.size()));
}

// 160 boxes of 2 x 3 x 2 world units on a 16 x 10 grid with 1-unit gaps, centred on the origin,
// so that the zone slabs split it as a real map would be split.
inline std::vector<Block> grid_map() {
  std::vector<Block> list;
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 10; ++j) {
      float x0 = (i - 8) * 30.0f, z0 = (j - 5) * 30.0f;
      list.push_back(file_box(x0, 0, z0, x0 + 20, 30, z0 + 20));
    }
  return list;
}

}  // namespace world_test
