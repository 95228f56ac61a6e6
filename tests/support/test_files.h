// Small files made by the tests themselves: bytes put together little-endian, scratch files named
// for the test process, and the simplest picture there is (a one-colour BMP).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_files {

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

}  // namespace test_files
