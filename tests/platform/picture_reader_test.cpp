// The picture readers on the forms paint programs and exporters write, made here as the smallest
// files that show each: every BMP header, depth and row order, bit masks, run-length coding,
// palettes shorter than their depth, PNG palettes shorter than their indices, DDS files with the
// DX10 header. Refused files must say why, and no decoder may show memory it did not write.
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/refusal.h"
#include "support/test_files.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

using namespace test_files;

namespace {

void put32_big(Bytes& b, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back((v >> shift) & 0xff);
}

// Pixel (x, y) of level 0 as 0xAARRGGBB.
uint32_t texel(const DecodedImage& im, int x, int y) {
  const uint8_t* p = &im.level_pixels[0][(static_cast<size_t>(y) * im.width + x) * 4];
  return static_cast<uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
}

// --- BMP files ----------------------------------------------------------------------------------

// What a BMP file is made of: the info header's size (12 OS/2 1.x; 16 and 64 OS/2 2.x; 40, 52,
// 56, 108, 124 Windows), its fields, the masks and palette, and the pixel bytes as stored.
struct BmpFile {
  int header = 40;
  int width = 1, height = 1;
  int bits = 24;
  bool top_down = false;
  uint32_t compression = 0;
  std::array<uint32_t, 4> masks = {};  // after a 40-byte header with compression 3 or 6, else in it
  std::vector<uint32_t> palette;       // 0xRRGGBB
  uint32_t colours_used = 0;
  Bytes pixels;
};

Bytes bmp_bytes(const BmpFile& f) {
  Bytes info;
  if (f.header == 12) {
    put32(info, 12);
    put16(info, f.width);
    put16(info, f.height);
    put16(info, 1);
    put16(info, f.bits);
  } else {
    put32(info, f.header);
    put32(info, f.width);
    put32(info, f.top_down ? static_cast<uint32_t>(-f.height) : f.height);
    put16(info, 1);
    put16(info, f.bits);
    const uint32_t rest[] = {f.compression, static_cast<uint32_t>(f.pixels.size()), 2835, 2835,
                             f.colours_used, 0, f.masks[0], f.masks[1], f.masks[2], f.masks[3]};
    for (uint32_t v : rest)
      if (static_cast<int>(info.size()) < f.header) put32(info, v);
    info.resize(f.header, 0);  // colour space, gamma, profile: unused
  }
  if (f.header == 40 && (f.compression == 3 || f.compression == 6))
    for (int i = 0; i < (f.compression == 6 ? 4 : 3); ++i) put32(info, f.masks[i]);
  for (uint32_t c : f.palette) {
    info.push_back(c & 0xff);
    info.push_back((c >> 8) & 0xff);
    info.push_back((c >> 16) & 0xff);
    if (f.header != 12) info.push_back(0x5a);  // reserved: never alpha
  }
  Bytes out = {'B', 'M'};
  put32(out, static_cast<uint32_t>(14 + info.size() + f.pixels.size()));
  put32(out, 0);
  put32(out, static_cast<uint32_t>(14 + info.size()));
  out.insert(out.end(), info.begin(), info.end());
  out.insert(out.end(), f.pixels.begin(), f.pixels.end());
  return out;
}

// Uncompressed rows of `value(x, y)` (an index or a packed pixel), y counted from the top.
template <typename Value>
Bytes raw_rows(const BmpFile& f, Value value) {
  const size_t row = (static_cast<size_t>(f.width) * f.bits + 31) / 32 * 4;
  Bytes out;
  for (int r = 0; r < f.height; ++r) {
    const int y = f.top_down ? r : f.height - 1 - r;
    Bytes line(row, 0);
    for (int x = 0; x < f.width; ++x) {
      const uint32_t v = value(x, y);
      if (f.bits < 8) {
        line[x * f.bits / 8] |= v << (8 - f.bits - x * f.bits % 8);
      } else {
        for (int k = 0; k < f.bits / 8; ++k) line[x * (f.bits / 8) + k] = (v >> (8 * k)) & 0xff;
      }
    }
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

// Eight colours whose channels are 0 or full, so every depth stores them exactly.
const uint32_t COLOURS[8] = {0x000000, 0xff0000, 0x00ff00, 0x0000ff,
                             0xffff00, 0xff00ff, 0x00ffff, 0xffffff};

// The 5 x 3 test picture (an odd width, so every depth pads its rows): colour (x + 2y) % 8, or
// fewer where the depth holds fewer.
int picture_colour(int x, int y, int bits) {
  const int n = bits >= 4 ? 8 : 1 << bits;
  return (x + 2 * y) % n;
}

// The test picture in one header, depth and row order. Paletted depths keep their colours in
// the last entries of a full palette, which a reader that counts its palette short would miss.
BmpFile picture_bmp(int header, int bits, bool top_down) {
  BmpFile f;
  f.header = header, f.width = 5, f.height = 3, f.bits = bits, f.top_down = top_down;
  const int entries = bits <= 8 ? 1 << bits : 0;
  const int first = entries - (bits >= 4 ? 8 : entries);
  for (int i = 0; i < entries; ++i)
    f.palette.push_back(i >= first ? COLOURS[i - first] : 0x404040);
  f.pixels = raw_rows(f, [&](int x, int y) -> uint32_t {
    const uint32_t c = COLOURS[picture_colour(x, y, bits)];
    if (bits <= 8) return first + picture_colour(x, y, bits);
    if (bits == 16)
      return (c & 0x800000 ? 0x7c00 : 0) | (c & 0x8000 ? 0x03e0 : 0) | (c & 0x80 ? 0x001f : 0);
    return c | (bits == 32 ? 0x7f000000u : 0);  // a plain 32-bit pixel's fourth byte is unused
  });
  return f;
}

TEST(BmpReader, EveryHeaderDepthAndRowOrder) {
  struct Header {
    int size;
    std::vector<int> depths;
    bool top_down;  // whether the header can say so
  };
  const Header headers[] = {
      {12, {1, 4, 8, 24}, false},           {16, {1, 4, 8, 24}, false},
      {64, {1, 4, 8, 24}, false},           {40, {1, 2, 4, 8, 16, 24, 32}, true},
      {52, {1, 4, 8, 16, 24, 32}, true},    {56, {1, 4, 8, 16, 24, 32}, true},
      {108, {1, 4, 8, 16, 24, 32}, true},   {124, {1, 4, 8, 16, 24, 32}, true},
  };
  for (const Header& h : headers)
    for (int bits : h.depths)
      for (bool top_down : {false, true}) {
        if (top_down && !h.top_down) continue;
        SCOPED_TRACE(testing::Message() << h.size << "-byte header, " << bits << " bits"
                                        << (top_down ? ", top-down" : ""));
        const Bytes file = bmp_bytes(picture_bmp(h.size, bits, top_down));
        DecodedImage im;
        Refusal why;
        ASSERT_TRUE(decode_image(file.data(), file.size(), &im, &why)) << why.text;
        ASSERT_EQ(im.width, 5);
        ASSERT_EQ(im.height, 3);
        for (int y = 0; y < 3; ++y)
          for (int x = 0; x < 5; ++x)
            EXPECT_EQ(texel(im, x, y), 0xff000000 | COLOURS[picture_colour(x, y, bits)])
                << x << "," << y;
      }
}

// One pixel through its masks: every width, position and order a mask may have, alpha only where
// a mask says so.
TEST(BmpReader, BitMasks) {
  struct Case {
    const char* name;
    int header, bits;
    uint32_t compression;
    std::array<uint32_t, 4> masks;
    uint32_t pixel;
    uint32_t want;  // 0xAARRGGBB
  };
  const Case cases[] = {
      {"5-6-5 after a 40-byte header", 40, 16, 3, {0xf800, 0x07e0, 0x001f, 0}, 0x07e0, 0xff00ff00},
      {"2-3-1 bits, scaled not shifted", 40, 16, 3, {0x0030, 0x000e, 0x0001, 0}, 0x001b, 0xff55b6ff},
      {"4-4-4-4 in a 56-byte header", 56, 16, 3, {0x0f00, 0x00f0, 0x000f, 0xf000}, 0x8f00, 0x88ff0000},
      {"10-10-10-2 in a 124-byte header", 124, 32, 3,
       {0x3ff00000, 0x000ffc00, 0x000003ff, 0xc0000000}, 0x7ff00200, 0x55ff0080},
      {"another channel order, 52-byte header", 52, 32, 3, {0xff, 0xff00, 0xff0000, 0}, 0x00332211,
       0xff112233},
      {"four masks after a 40-byte header", 40, 32, 6, {0xff0000, 0xff00, 0xff, 0xff000000},
       0x80102030, 0x80102030},
      {"four masks asked of a 52-byte header, which holds three", 52, 32, 6,
       {0xff0000, 0xff00, 0xff, 0}, 0x80102030, 0xff102030},
      {"a mask of 0 leaves its channel dark", 40, 16, 3, {0xff00, 0x00ff, 0, 0}, 0xffff, 0xffffff00},
      {"plain 16 bits: 5-5-5, the top bit unused", 40, 16, 0, {}, 0x801f, 0xff0000ff},
      {"plain 32 bits: header masks and the fourth byte are no alpha", 124, 32, 0,
       {0xff0000, 0xff00, 0xff, 0xff000000}, 0x01ff0000, 0xffff0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpFile f;
    f.header = c.header, f.bits = c.bits, f.compression = c.compression, f.masks = c.masks;
    f.pixels = raw_rows(f, [&](int, int) { return c.pixel; });
    const Bytes file = bmp_bytes(f);
    DecodedImage im;
    Refusal why;
    ASSERT_TRUE(decode_image(file.data(), file.size(), &im, &why)) << why.text;
    EXPECT_EQ(texel(im, 0, 0), c.want) << std::hex << texel(im, 0, 0);
  }
}

// Run-length coded BMPs, 6 x 4: runs, literal runs with their padding, a move, rows ended early,
// a run past the end of its row (cut there), the picture ended early. Pixels a file skips show
// palette entry 0 (purple here). Rows are listed from the top; R G B are entries 1 2 3.
TEST(BmpReader, RunLengthCoding) {
  const std::vector<uint32_t> palette = {0x800080, 0xff0000, 0x00ff00, 0x0000ff};
  struct Case {
    const char* name;
    int header, bits;
    uint32_t compression;
    Bytes stream;  // from the bottom row up
    const char* rows[4];
  };
  const Case cases[] = {
      {"RLE8", 40, 8, 1,
       {3, 1, 0, 3, 2, 3, 2, 0, 0, 0,   // RRR, literal G B G and its pad byte, end of row
        2, 3, 0, 2, 2, 0, 2, 1, 0, 0,   // BB, move 2 right, RR, end of row
        8, 2, 0, 0,                     // eight G into six pixels
        1, 3, 0, 1},                    // B, end of picture
       {"B.....", "GGGGGG", "BB..RR", "RRRGBG"}},
      {"RLE4", 40, 4, 2,
       {3, 0x11, 0, 3, 0x23, 0x20, 0, 0,  // RRR, literal G B G (two bytes, no pad), end of row
        2, 0x33, 0, 2, 2, 0, 2, 0x11, 0, 0,
        9, 0x12, 0, 0,                    // R G alternating, cut at the row's end
        1, 0x33, 0, 1},
       {"B.....", "RGRGRG", "BB..RR", "RRRGBG"}},
      {"RLE8 ending its last row with the file", 40, 8, 1,
       {6, 1, 0, 0, 6, 1, 0, 0, 6, 2, 0, 0, 6, 3, 0, 0},
       {"BBBBBB", "GGGGGG", "RRRRRR", "RRRRRR"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpFile f;
    f.header = c.header, f.width = 6, f.height = 4, f.bits = c.bits, f.compression = c.compression;
    f.palette = palette;
    f.colours_used = 4;
    f.pixels = c.stream;
    const Bytes file = bmp_bytes(f);
    DecodedImage im;
    Refusal why;
    ASSERT_TRUE(decode_image(file.data(), file.size(), &im, &why)) << why.text;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) {
        const char k = c.rows[y][x];
        const uint32_t want = palette[k == 'R' ? 1 : k == 'G' ? 2 : k == 'B' ? 3 : 0];
        EXPECT_EQ(texel(im, x, y), 0xff000000 | want) << x << "," << y;
      }
  }
}

// OS/2 2.x's 24-bit run-length coding: a run of one colour, then three literal pixels (nine bytes
// and the pad byte), then the end of the picture.
TEST(BmpReader, Os2RunLength24) {
  BmpFile f;
  f.header = 64, f.width = 5, f.bits = 24, f.compression = 4;
  f.pixels = {2, 0x00, 0x00, 0xff, 0, 3, 0x00, 0xff, 0x00, 0xff, 0x00, 0x00, 0xff, 0xff, 0xff, 0,
              0, 1};
  const Bytes file = bmp_bytes(f);
  DecodedImage im;
  Refusal why;
  ASSERT_TRUE(decode_image(file.data(), file.size(), &im, &why)) << why.text;
  const uint32_t want[5] = {0xffff0000, 0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(texel(im, x, 0), want[x]) << x;
}

// --- PNG and JPEG files -------------------------------------------------------------------------

void put_chunk(Bytes& out, const char* type, const Bytes& data) {
  put32_big(out, static_cast<uint32_t>(data.size()));
  const size_t at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32_big(out, static_cast<uint32_t>(crc32(0, &out[at], static_cast<uInt>(data.size() + 4))));
}

// A paletted PNG of one row of 2-bit indices 0 .. 3, with `palette` (RGB triples) and, when not
// empty, a transparency chunk.
Bytes paletted_png(const Bytes& palette, const Bytes& transparency) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Bytes ihdr;
  put32_big(ihdr, 4);
  put32_big(ihdr, 1);
  ihdr.insert(ihdr.end(), {2, 3, 0, 0, 0});  // 2 bits, paletted
  put_chunk(out, "IHDR", ihdr);
  put_chunk(out, "PLTE", palette);
  if (!transparency.empty()) put_chunk(out, "tRNS", transparency);
  const uint8_t row[] = {0, 0x1b};  // filter 0, indices 0 1 2 3
  Bytes packed(64);
  uLongf n = packed.size();
  compress(packed.data(), &n, row, sizeof row);
  packed.resize(n);
  put_chunk(out, "IDAT", packed);
  put_chunk(out, "IEND", {});
  return out;
}

Bytes solid_jpeg(uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> rgb(16 * 16 * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = r, rgb[i + 1] = g, rgb[i + 2] = b;
  Bytes out;
  stbi_write_jpg_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<Bytes*>(context);
        bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &out, 16, 16, 3, rgb.data(), 95);
  return out;
}

// A 16 x 16 progressive JPEG of three components (ImageMagick's, of a grey gradient made for this
// test, its frame then given two colour components) cut after its first scan: the brightness's DC
// coefficients are all it has. No AC coefficient and no colour component ever gets a scan.
Bytes first_scan_only_jpeg() {
  std::ifstream in(VELTRANE_TEST_DIR "/data/progressive_first_scan_only.jpg", std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Palettes shorter than the indices the pixels use: the indices past them show opaque black,
// never what the memory behind the palette held. The same rule for BMP and PNG.
TEST(PictureReaders, IndicesPastThePaletteShowBlack) {
  struct Case {
    const char* name;
    Bytes file;
    uint32_t want[4];
  };
  BmpFile windows;  // four pixels, indices 0 .. 3, two palette entries
  windows.width = 4, windows.bits = 8, windows.palette = {0xff0000, 0x00ff00}, windows.colours_used = 2;
  windows.pixels = {0, 1, 2, 3};
  BmpFile os2 = windows;  // the palette's length is what lies before the pixels
  os2.header = 12;
  const Case cases[] = {
      {"BMP", bmp_bytes(windows), {0xffff0000, 0xff00ff00, 0xff000000, 0xff000000}},
      {"OS/2 BMP", bmp_bytes(os2), {0xffff0000, 0xff00ff00, 0xff000000, 0xff000000}},
      {"PNG", paletted_png({0xff, 0, 0, 0, 0xff, 0}, {}),
       {0xffff0000, 0xff00ff00, 0xff000000, 0xff000000}},
      {"PNG with transparency", paletted_png({0xff, 0, 0, 0, 0xff, 0}, {0x00}),
       {0x00ff0000, 0xff00ff00, 0xff000000, 0xff000000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage im;
    Refusal why;
    ASSERT_TRUE(decode_image(c.file.data(), c.file.size(), &im, &why)) << why.text;
    ASSERT_EQ(im.width, 4);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(texel(im, x, 0), c.want[x]) << x;
  }
}

// The scans a progressive JPEG lacks leave their coefficients zero: each 8 x 8 block of a file
// cut after its first DC scan is one flat grey, not whatever the coefficient memory held.
TEST(PictureReaders, ProgressiveJpegCutShortShowsWhatItsScansSay) {
  const Bytes file = first_scan_only_jpeg();
  ASSERT_GT(file.size(), 100u);
  DecodedImage im;
  Refusal why;
  ASSERT_TRUE(decode_image(file.data(), file.size(), &im, &why)) << why.text;
  ASSERT_EQ(im.width, 16);
  for (int by = 0; by < 16; by += 8)
    for (int bx = 0; bx < 16; bx += 8)
      for (int y = by; y < by + 8; ++y)
        for (int x = bx; x < bx + 8; ++x)
          ASSERT_EQ(texel(im, x, y), texel(im, bx, by)) << x << "," << y;
  const uint32_t c = texel(im, 0, 0);
  EXPECT_EQ(c & 0xff, (c >> 16) & 0xff) << std::hex << c;  // grey: the colour is zero
  EXPECT_NE(texel(im, 0, 0), texel(im, 8, 0));  // the gradient still shows from block to block
}

// --- DDS files with the DX10 header -------------------------------------------------------------

Bytes dx10_dds(int w, int h, uint32_t dxgi_format, uint32_t dimension, const Bytes& pixels) {
  Bytes out = {'D', 'D', 'S', ' '};
  put32(out, 124);
  put32(out, 0x1007);
  put32(out, h);
  put32(out, w);
  for (int i = 0; i < 14; ++i) put32(out, 0);  // pitch, depth, levels, reserved
  put32(out, 32);
  put32(out, 0x4);  // a four-character code follows
  out.insert(out.end(), {'D', 'X', '1', '0'});
  for (int i = 0; i < 5; ++i) put32(out, 0);
  put32(out, 0x1000);
  for (int i = 0; i < 4; ++i) put32(out, 0);
  put32(out, dxgi_format);
  put32(out, dimension);
  put32(out, 0);
  put32(out, 1);
  put32(out, 0);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

// A BC1 block: red everywhere but the last texel (blue), as the 8 bytes of a DXT1 block.
const Bytes BC1_BLOCK = {0x00, 0xf8, 0x1f, 0x00, 0x00, 0x00, 0x00, 0x40};

TEST(DdsReader, Dx10HeaderAroundThePlainFormats) {
  struct Case {
    const char* name;
    uint32_t format, dimension;
    Bytes pixels;
    uint32_t first, last;  // texels (0, 0) and (3, 3) of a 4 x 4 picture
  };
  Bytes bc2(8, 0xff), bc3 = {0xff, 0x00, 0, 0, 0, 0, 0, 0};  // alpha blocks: opaque
  bc2.insert(bc2.end(), BC1_BLOCK.begin(), BC1_BLOCK.end());
  bc3.insert(bc3.end(), BC1_BLOCK.begin(), BC1_BLOCK.end());
  Bytes rgba, bgra, bgrx, b5g6r5;
  for (int i = 0; i < 16; ++i) {
    rgba.insert(rgba.end(), {0x11, 0x22, 0x33, 0x80});
    bgra.insert(bgra.end(), {0x11, 0x22, 0x33, 0x80});
    bgrx.insert(bgrx.end(), {0x11, 0x22, 0x33, 0x00});
    b5g6r5.insert(b5g6r5.end(), {0x1f, 0x00});
  }
  const Case cases[] = {
      {"BC1", 71, 3, BC1_BLOCK, 0xffff0000, 0xff0000ff},
      {"BC1, dimension left 0", 71, 0, BC1_BLOCK, 0xffff0000, 0xff0000ff},
      {"BC2 (sRGB)", 75, 3, bc2, 0xffff0000, 0xff0000ff},
      {"BC3 (typeless)", 76, 3, bc3, 0xffff0000, 0xff0000ff},
      {"R8G8B8A8", 28, 3, rgba, 0x80112233, 0x80112233},
      {"B8G8R8A8", 87, 3, bgra, 0x80332211, 0x80332211},
      {"B8G8R8X8", 88, 3, bgrx, 0xff332211, 0xff332211},
      {"B5G6R5", 85, 3, b5g6r5, 0xff0000ff, 0xff0000ff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = dx10_dds(4, 4, c.format, c.dimension, c.pixels);
    DecodedImage im;
    Refusal why;
    ASSERT_TRUE(decode_image(file.data(), file.size(), &im, &why)) << why.text;
    EXPECT_EQ(texel(im, 0, 0), c.first) << std::hex << texel(im, 0, 0);
    EXPECT_EQ(texel(im, 3, 3), c.last) << std::hex << texel(im, 3, 3);
  }
}

// --- refusals -----------------------------------------------------------------------------------

// A legacy DDS header with channel masks, 4 x 4, and its pixels.
Bytes masked_dds(uint32_t bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  Bytes out = {'D', 'D', 'S', ' '};
  put32(out, 124);
  put32(out, 0x1007);
  put32(out, 4);
  put32(out, 4);
  for (int i = 0; i < 14; ++i) put32(out, 0);  // pitch, depth, levels, reserved
  put32(out, 32);
  put32(out, a ? 0x41 : 0x40);
  for (uint32_t v : {0u, bits, r, g, b, a, 0x1000u, 0u, 0u, 0u, 0u}) put32(out, v);
  out.resize(out.size() + 16 * bits / 8, 0x7f);
  return out;
}

// Every refusal names its cause, in the words a player or an add-on maker reads on standard error.
TEST(PictureReaders, RefusalsSayWhy) {
  struct Case {
    const char* name;
    Bytes file;
    const char* reason;
  };
  auto bmp = [](auto change) {
    BmpFile f = picture_bmp(40, 24, false);
    change(f);
    return bmp_bytes(f);
  };
  Bytes odd_header = bmp([](BmpFile&) {});
  odd_header[14] = 66;
  Bytes cut_rle = bmp([](BmpFile& f) {
    f.bits = 8, f.compression = 1, f.height = 2, f.palette = {0}, f.pixels = {5, 0, 0, 0};
  });
  Bytes jpeg = solid_jpeg(10, 200, 30);
  for (size_t i = 0; i + 4 < jpeg.size(); ++i)
    if (jpeg[i] == 0xff && jpeg[i + 1] == 0xdb) jpeg[i + 1] = 0xfe;  // its tables made comments
  Bytes lying_png = paletted_png({0xff, 0, 0}, {});
  lying_png[33 + 3] = 0x7f;  // the palette chunk claims 127 bytes of a file of a few dozen
  const Case cases[] = {
      {"BMP with a JPEG inside", bmp([](BmpFile& f) { f.header = 124, f.compression = 4; }),
       "unsupported BMP compression 4 (a JPEG inside) with 124-byte header"},
      {"BMP header of no known size", odd_header, "unknown BMP header size 66"},
      {"BMP mask outside its pixel",
       bmp([](BmpFile& f) { f.bits = 16, f.compression = 3, f.masks = {0xff0000, 0xff00, 0xff, 0}; }),
       "BMP channel mask 0x00FF0000 lies outside its 16 bits"},
      {"BMP of 64 bits", bmp([](BmpFile& f) { f.bits = 64; }), "unsupported BMP depth of 64 bits"},
      {"paletted BMP with bit masks", bmp([](BmpFile& f) { f.bits = 8, f.compression = 3; }),
       "BMP bit masks need 16 or 32 bits, not 8"},
      {"run-length BMP stored top-down",
       bmp([](BmpFile& f) { f.bits = 8, f.compression = 1, f.top_down = true, f.palette = {0}; }),
       "a run-length coded BMP cannot be stored top-down"},
      {"run-length BMP cut short", cut_rle, "BMP run-length data ends in row 2 of 2"},
      {"BMP cut short", bmp([](BmpFile& f) { f.pixels.resize(20); }), "BMP pixels cut short"},
      {"DDS of BC7 blocks", dx10_dds(4, 4, 98, 3, Bytes(16)), "unsupported DDS format: DXGI format 98 (BC7)"},
      {"DDS mask outside its pixel", masked_dds(16, 0xff0000, 0xff00, 0xff, 0),
       "DDS channel mask 0x00FF0000 lies outside its 16 bits"},
      {"DDS of half-float channels", [] {
         Bytes f = masked_dds(32, 0, 0, 0, 0);
         f[80] = 0x4, f[84] = 113;
         return f;
       }(), "unsupported DDS format: Direct3D format 113 (floating-point channels)"},
      {"PNG chunk past the end", lying_png, "PNG chunk of 127 bytes at offset 33 runs past the end"},
      {"JPEG without its quantisation tables", jpeg,
       "uses quantisation table 0, which the file never defines"},
      {"a GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "GIF pictures are not read"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "not a picture: no BMP, DDS, PNG or JPEG signature"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage im;
    Refusal why;
    EXPECT_FALSE(decode_image(c.file.data(), c.file.size(), &im, &why));
    EXPECT_EQ(im.width, 0);
    EXPECT_NE(std::string(why.text).find(c.reason), std::string::npos) << why.text;
  }
}

// A JPEG whose frame gives its three components one id, named three times by its scan: every
// selector meets every component, and the check of the scan's tables must still stay inside its
// own list of four.
TEST(PictureReaders, JpegComponentsSharingAnIdAreCheckedInBounds) {
  Bytes jpeg = solid_jpeg(10, 200, 30);
  size_t frame = 0, scan = 0;
  for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0 && !frame) frame = i;
    if (jpeg[i] == 0xff && jpeg[i + 1] == 0xda && !scan) scan = i;
  }
  ASSERT_TRUE(frame && scan);
  ASSERT_EQ(jpeg[frame + 9], 3);  // components
  ASSERT_EQ(jpeg[scan + 4], 3);
  for (int c = 0; c < 3; ++c) jpeg[frame + 10 + 3 * c] = 1, jpeg[scan + 5 + 2 * c] = 1;
  DecodedImage im;
  Refusal why;
  if (!decode_image(jpeg.data(), jpeg.size(), &im, &why)) {
    EXPECT_NE(why.text[0], 0);
  }
}

// A file named by many slots of one load is reported once; the next load reports it again.
TEST(PictureReaders, EachRefusedFileIsReportedOncePerLoad) {
  Refusal why;
  refuse(&why, "unsupported BMP depth of %d bits", 64);
  Refusal nothing;  // a missing file: nothing to say
  begin_refusal_reports();
  testing::internal::CaptureStderr();
  report_refusal("addon/wall.bmp", why);
  report_refusal("addon/wall.bmp", why);
  report_refusal("addon/floor.bmp", why);
  report_refusal("addon/missing.bmp", nothing);
  begin_refusal_reports();
  report_refusal("addon/wall.bmp", why);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "addon/wall.bmp: unsupported BMP depth of 64 bits\n"
            "addon/floor.bmp: unsupported BMP depth of 64 bits\n"
            "addon/wall.bmp: unsupported BMP depth of 64 bits\n");
}

// --- memory a decoder did not write -------------------------------------------------------------

// Fills a stretch of the stack below the caller, and blocks of the heap of every small size
// (freed again, for the next allocations to reuse), with one byte.
__attribute__((noinline)) void paint_stack(uint8_t byte) {
  volatile uint8_t area[256 * 1024];
  for (size_t i = 0; i < sizeof area; ++i) area[i] = byte;
  asm volatile("" : : "r"(area) : "memory");
}
void paint_heap(uint8_t byte) {
  std::vector<void*> blocks;
  for (size_t size = 16; size <= 64 * 1024; size += size / 8)
    for (int copy = 0; copy < 8; ++copy) {
      void* p = malloc(size);
      memset(p, byte, size);
      blocks.push_back(p);
    }
  for (void* p : blocks) free(p);
}

// Every picture made above, decoded twice with the stack and the freed heap filled with two
// different bytes in between: the pixels must be the same. A decoder that read memory it never
// wrote (a palette array it did not clear, coefficients no scan set) shows the fill; the address
// and undefined-behaviour checks cannot see such a read.
TEST(PictureReaders, NoDecoderShowsMemoryItDidNotWrite) {
  std::vector<std::pair<std::string, Bytes>> files;
  for (int header : {12, 40, 64, 124})
    for (int bits : {1, 4, 8, 24}) files.push_back({"BMP " + std::to_string(header) + "/" +
                                                        std::to_string(bits),
                                                    bmp_bytes(picture_bmp(header, bits, false))});
  BmpFile short_palette;
  short_palette.width = 4, short_palette.bits = 8, short_palette.palette = {0xff0000};
  short_palette.colours_used = 1, short_palette.pixels = {0, 1, 2, 255};
  files.push_back({"BMP, short palette", bmp_bytes(short_palette)});
  short_palette.header = 12;
  files.push_back({"OS/2 BMP, short palette", bmp_bytes(short_palette)});
  files.push_back({"PNG, short palette", paletted_png({0xff, 0, 0}, {})});
  files.push_back({"PNG, short palette, transparency", paletted_png({0xff, 0, 0}, {0x80})});
  files.push_back({"JPEG", solid_jpeg(200, 40, 40)});
  files.push_back({"progressive JPEG cut short", first_scan_only_jpeg()});
  files.push_back({"DDS BC1", dx10_dds(4, 4, 71, 3, BC1_BLOCK)});
  files.push_back({"DDS 16-bit", masked_dds(16, 0xf800, 0x07e0, 0x001f, 0)});
  for (const auto& [name, file] : files) {
    SCOPED_TRACE(name);
    DecodedImage first, second;
    paint_stack(0x00);
    paint_heap(0x00);
    const bool read = decode_image(file.data(), file.size(), &first);
    paint_stack(0xff);
    paint_heap(0xff);
    ASSERT_EQ(decode_image(file.data(), file.size(), &second), read);
    ASSERT_TRUE(read);
    EXPECT_EQ(first.level_pixels[0], second.level_pixels[0]);
  }
}

}  // namespace
