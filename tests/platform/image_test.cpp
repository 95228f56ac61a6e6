// The picture decoders on small files made here: every bit depth and row order of BMP, every DDS
// format the content uses, JPEG, the mipmap chain, and the malformed files an add-on could bring.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/image.h"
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

// Pixel (x, y) of level 0 as B, G, R, A packed in one word 0xAARRGGBB.
uint32_t texel(const DecodedImage& im, int x, int y) {
  const uint8_t* p = &im.level_pixels[0][(static_cast<size_t>(y) * im.width + x) * 4];
  return static_cast<uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
}

// The 2 x 2 test picture: top row red, green; bottom row blue, white.
const uint32_t PICTURE[2][2] = {{0xffff0000, 0xff00ff00}, {0xff0000ff, 0xffffffff}};

// A BMP of the test picture with `bits` per pixel, rows bottom-up or top-down.
Bytes picture_bmp(int bits, bool top_down) {
  const int w = 2, h = 2;
  int palette = bits <= 8 ? (1 << bits) : 0;
  int row = ((w * bits + 31) / 32) * 4;
  Bytes out = {'B', 'M'};
  int offset = 54 + palette * 4;
  put32(out, offset + row * h);
  put32(out, 0);
  put32(out, offset);
  put32(out, 40);
  put32(out, w);
  put32(out, top_down ? static_cast<uint32_t>(-h) : h);
  put16(out, 1);
  put16(out, bits);
  put32(out, 0);
  put32(out, row * h);
  put32(out, 0);
  put32(out, 0);
  put32(out, palette);
  put32(out, 0);
  // Palette: the four colours at 0 .. 3 (1-bit pictures hold red and green only; see below).
  const uint32_t colours[4] = {PICTURE[0][0], PICTURE[0][1], PICTURE[1][0], PICTURE[1][1]};
  for (int i = 0; i < palette; ++i) put32(out, i < 4 ? colours[i] & 0xffffff : 0);
  for (int r = 0; r < h; ++r) {
    int y = top_down ? r : h - 1 - r;
    Bytes line(row, 0);
    for (int x = 0; x < w; ++x) {
      uint32_t c = PICTURE[y][x];
      int index = bits == 1 ? x : y * 2 + x;  // 1-bit: red, green in both rows
      if (bits == 1) line[0] |= index << (7 - x);
      if (bits == 4) line[0] |= index << (x == 0 ? 4 : 0);
      if (bits == 8) line[x] = index;
      if (bits == 24 || bits == 32) {
        uint8_t* d = &line[x * (bits / 8)];
        d[0] = c & 0xff;
        d[1] = (c >> 8) & 0xff;
        d[2] = (c >> 16) & 0xff;
        if (bits == 32) d[3] = 0xff;
      }
    }
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

TEST(ImageDecoders, BmpEveryDepthAndRowOrder) {
  for (int bits : {1, 4, 8, 24, 32})
    for (bool top_down : {false, true}) {
      SCOPED_TRACE(testing::Message() << bits << " bits, top_down " << top_down);
      Bytes file = picture_bmp(bits, top_down);
      DecodedImage im;
      ASSERT_TRUE(decode_image(file.data(), file.size(), &im));
      ASSERT_EQ(im.width, 2);
      ASSERT_EQ(im.height, 2);
      EXPECT_EQ(texel(im, 0, 0), PICTURE[0][0]);
      EXPECT_EQ(texel(im, 1, 0), PICTURE[0][1]);
      EXPECT_EQ(texel(im, 0, 1), bits == 1 ? PICTURE[0][0] : PICTURE[1][0]);
      EXPECT_EQ(texel(im, 1, 1), bits == 1 ? PICTURE[0][1] : PICTURE[1][1]);
    }
}

// The fourth byte of an uncompressed 32-bit BMP is unused: junk there leaves the texture opaque.
TEST(ImageDecoders, Bmp32FourthByteIsNotAlpha) {
  Bytes file = picture_bmp(32, false);
  const size_t pixels = 54;
  file[pixels + 3] = 0x00;
  file[pixels + 7] = 0x01;
  file[pixels + 11] = 0x80;
  DecodedImage im;
  ASSERT_TRUE(decode_image(file.data(), file.size(), &im));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(texel(im, x, y) >> 24, 0xffu) << x << "," << y;
}

// --- DDS ----------------------------------------------------------------------------------------

Bytes dds_header(int w, int h, uint32_t pf_flags, const char* fourcc, int bits, uint32_t r,
                 uint32_t g, uint32_t b, uint32_t a) {
  Bytes out = {'D', 'D', 'S', ' '};
  put32(out, 124);
  put32(out, 0x1007);
  put32(out, h);
  put32(out, w);
  put32(out, 0);
  put32(out, 0);
  put32(out, 1);
  for (int i = 0; i < 11; ++i) put32(out, 0);
  put32(out, 32);
  put32(out, pf_flags);
  uint32_t code = 0;
  if (fourcc) memcpy(&code, fourcc, 4);
  put32(out, code);
  put32(out, bits);
  put32(out, r);
  put32(out, g);
  put32(out, b);
  put32(out, a);
  put32(out, 0x1000);
  for (int i = 0; i < 4; ++i) put32(out, 0);
  return out;
}

// One DXT colour block: two RGB565 end colours and sixteen 2-bit indices.
void put_colour_block(Bytes& out, uint16_t c0, uint16_t c1, uint32_t indices) {
  put16(out, c0);
  put16(out, c1);
  put32(out, indices);
}

struct DdsCase {
  const char* name;
  Bytes file;
  uint32_t first;  // texel (0, 0)
  uint32_t last;   // texel (3, 3)
};

std::vector<DdsCase> dds_cases() {
  std::vector<DdsCase> cases;
  const uint16_t RED = 0xf800, BLUE = 0x001f;
  {  // four-colour block: index 0 red everywhere but the last texel, index 1 (blue)
    Bytes f = dds_header(4, 4, 0x4, "DXT1", 0, 0, 0, 0, 0);
    put_colour_block(f, RED, BLUE, 1u << 30);
    cases.push_back({"DXT1", f, 0xffff0000, 0xff0000ff});
  }
  {  // c0 <= c1: three colours and transparent black at index 3
    Bytes f = dds_header(4, 4, 0x4, "DXT1", 0, 0, 0, 0, 0);
    put_colour_block(f, BLUE, RED, 3u << 30);
    cases.push_back({"DXT1 with 1-bit alpha", f, 0xff0000ff, 0x00000000});
  }
  {  // explicit 4-bit alpha: first texel 0, last 15 (255); colours all red
    Bytes f = dds_header(4, 4, 0x4, "DXT3", 0, 0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) put16(f, 0x8888);
    put16(f, 0xf888);
    f[128] = 0x80;  // texel 0: alpha 0, texel 1: 8
    put_colour_block(f, RED, BLUE, 0);
    cases.push_back({"DXT3", f, 0x00ff0000, 0xffff0000});
  }
  {  // interpolated alpha: a0 255, a1 0, texel 0 index 0 (255), last texel index 1 (0)
    Bytes f = dds_header(4, 4, 0x4, "DXT5", 0, 0, 0, 0, 0);
    f.push_back(255);
    f.push_back(0);
    uint64_t bits = 1ull << 45;  // texel 15's 3-bit index = 1
    for (int i = 0; i < 6; ++i) f.push_back((bits >> (8 * i)) & 0xff);
    put_colour_block(f, RED, BLUE, 0);
    cases.push_back({"DXT5", f, 0xffff0000, 0x00ff0000});
  }
  {  // A8R8G8B8
    Bytes f = dds_header(4, 4, 0x41, nullptr, 32, 0xff0000, 0xff00, 0xff, 0xff000000);
    for (int i = 0; i < 16; ++i) put32(f, i == 0 ? 0x80112233 : 0xff445566);
    cases.push_back({"A8R8G8B8", f, 0x80112233, 0xff445566});
  }
  {  // X8R8G8B8: the alpha byte is not alpha
    Bytes f = dds_header(4, 4, 0x40, nullptr, 32, 0xff0000, 0xff00, 0xff, 0);
    for (int i = 0; i < 16; ++i) put32(f, 0x00102030);
    cases.push_back({"X8R8G8B8", f, 0xff102030, 0xff102030});
  }
  {  // R8G8B8, 24 bits
    Bytes f = dds_header(4, 4, 0x40, nullptr, 24, 0xff0000, 0xff00, 0xff, 0);
    for (int i = 0; i < 16; ++i) {
      f.push_back(0x30);
      f.push_back(0x20);
      f.push_back(0x10);
    }
    cases.push_back({"R8G8B8", f, 0xff102030, 0xff102030});
  }
  {  // R8G8B8 with each 12-byte row padded to 16, as the header's pitch says
    Bytes f = dds_header(4, 4, 0x40, nullptr, 24, 0xff0000, 0xff00, 0xff, 0);
    f[8] |= 0x8;
    f[20] = 16;
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        bool last = x == 3 && y == 3;
        f.push_back(last ? 0x66 : 0x30);
        f.push_back(last ? 0x55 : 0x20);
        f.push_back(last ? 0x44 : 0x10);
      }
      if (y < 3) f.insert(f.end(), 4, 0xee);  // the last row needs no padding
    }
    cases.push_back({"R8G8B8, padded rows", f, 0xff102030, 0xff445566});
  }
  return cases;
}

TEST(ImageDecoders, DdsFormats) {
  for (const DdsCase& c : dds_cases()) {
    SCOPED_TRACE(c.name);
    DecodedImage im;
    ASSERT_TRUE(decode_image(c.file.data(), c.file.size(), &im));
    ASSERT_EQ(im.width, 4);
    ASSERT_EQ(im.height, 4);
    EXPECT_EQ(texel(im, 0, 0), c.first);
    EXPECT_EQ(texel(im, 3, 3), c.last);
  }
}

// Every proper prefix of a good file lacks bytes its header promises, and must be refused.
TEST(ImageDecoders, EveryTruncationIsRefused) {
  std::vector<std::pair<std::string, Bytes>> files;
  for (const DdsCase& c : dds_cases()) files.push_back({c.name, c.file});
  for (int bits : {1, 4, 8, 24, 32}) files.push_back({std::to_string(bits) + "-bit BMP",
                                                      picture_bmp(bits, false)});
  for (const auto& [name, file] : files)
    for (size_t n = 0; n < file.size(); ++n) {
      DecodedImage im;
      EXPECT_FALSE(decode_image(file.data(), n, &im)) << name << " cut to " << n << " bytes";
      EXPECT_EQ(im.width, 0);
    }
}

TEST(ImageDecoders, LyingHeadersAreRefused) {
  struct Case {
    const char* name;
    Bytes file;
  };
  std::vector<Case> cases;
  auto dxt1 = [](int w, int h) {
    Bytes f = dds_header(w, h, 0x4, "DXT1", 0, 0, 0, 0, 0);
    for (int i = 0; i < 8; ++i) f.push_back(0);
    return f;
  };
  cases.push_back({"DDS claims 4096 x 4096 with one block", dxt1(4096, 4096)});
  cases.push_back({"DDS side above the limit", dxt1(8192, 4)});
  cases.push_back({"DDS width 0", dxt1(0, 4)});
  Bytes bad_size = dxt1(4, 4);
  bad_size[4] = 100;
  cases.push_back({"DDS header size not 124", bad_size});
  Bytes unknown = dds_header(4, 4, 0x4, "ATI2", 0, 0, 0, 0, 0);
  unknown.resize(unknown.size() + 16);
  cases.push_back({"DDS unknown four-character code", unknown});
  Bytes odd_bits = dds_header(4, 4, 0x40, nullptr, 12, 0xf00, 0xf0, 0xf, 0);
  odd_bits.resize(odd_bits.size() + 64);
  cases.push_back({"DDS 12 bits per pixel", odd_bits});
  Bytes bmp = picture_bmp(24, false);
  Bytes far_offset = bmp;
  far_offset[10] = 0xf0;
  cases.push_back({"BMP pixel offset past the end", far_offset});
  Bytes tall = bmp;
  tall[22] = 100;
  cases.push_back({"BMP claims 100 rows", tall});
  Bytes huge = bmp;
  huge[19] = 0x7f;
  cases.push_back({"BMP width in the millions", huge});
  Bytes rle = bmp;
  rle[30] = 1;
  cases.push_back({"BMP run-length compressed", rle});
  Bytes text = {'h', 'e', 'l', 'l', 'o'};
  cases.push_back({"not a picture", text});
  for (const Case& c : cases) {
    DecodedImage im;
    EXPECT_FALSE(decode_image(c.file.data(), c.file.size(), &im)) << c.name;
    EXPECT_EQ(im.levels, 0) << c.name;
  }
}

TEST(ImageDecoders, MipChainFollowsLevels) {
  struct Case {
    int w, h, levels, want_levels, last_w, last_h;
  };
  const Case cases[] = {
      {8, 4, 0, 4, 1, 1},   // full chain: 8x4, 4x2, 2x1, 1x1
      {8, 4, 2, 2, 4, 2},   // as many as asked
      {8, 4, 9, 4, 1, 1},   // more than there are: the full chain
      {1, 1, 0, 1, 1, 1},
      {5, 3, 0, 3, 1, 1},   // odd sides round down: 5x3, 2x1, 1x1
  };
  for (const Case& c : cases) {
    DecodedImage im;
    im.width = c.w;
    im.height = c.h;
    im.levels = 1;
    im.level_pixels[0].assign(static_cast<size_t>(c.w) * c.h * 4, 0);
    // Level 0 alternates 0 and 200 in every channel: each smaller level averages to 100.
    for (size_t i = 0; i < im.level_pixels[0].size(); i += 4)
      if ((i / 4) % 2 == 0) memset(&im.level_pixels[0][i], 200, 4);
    build_mip_chain(&im, c.levels);
    EXPECT_EQ(im.levels, c.want_levels) << c.w << "x" << c.h << " levels " << c.levels;
    int w = c.w, h = c.h;
    for (int l = 1; l < im.levels; ++l) {
      w = w > 1 ? w / 2 : 1;
      h = h > 1 ? h / 2 : 1;
      ASSERT_EQ(im.level_pixels[l].size(), static_cast<size_t>(w) * h * 4);
    }
    EXPECT_EQ(w, c.last_w);
    EXPECT_EQ(h, c.last_h);
    if (c.w == 8 && im.levels > 1) {
      EXPECT_EQ(im.level_pixels[1][0], 100);
    }
  }
}

}  // namespace

namespace {

// A baseline JPEG of a 16 x 16 picture in one colour, as an ordinary encoder writes it.
Bytes solid_jpeg(uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> rgb(16 * 16 * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = r;
    rgb[i + 1] = g;
    rgb[i + 2] = b;
  }
  Bytes out;
  stbi_write_jpg_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<Bytes*>(context);
        bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &out, 16, 16, 3, rgb.data(), 95);
  return out;
}

size_t first_huffman_segment(const Bytes& jpeg) {
  for (size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC4) return i;
  return jpeg.size();
}

}  // namespace

// A JPEG is refused when a Huffman table's sixteen code counts add up to more than 256 symbols
// (the decoder would write past its tables), wherever the table stands, and when a scan needs a
// table the file never defined (the decoder would read whatever its memory held); a sound JPEG
// still decodes. The decoder refuses some of these files itself, but only after the bad write or
// read, which the sanitizer build's checks see.
TEST(ImageDecoders, JpegHuffmanTablesMustBeDefinedAndFitTheirSymbols) {
  const Bytes good = solid_jpeg(200, 40, 40);
  DecodedImage im;
  ASSERT_TRUE(decode_image(good.data(), good.size(), &im));
  EXPECT_EQ(im.width, 16);
  EXPECT_EQ(im.height, 16);
  const uint32_t c = texel(im, 8, 8);
  EXPECT_NEAR(static_cast<int>(c >> 16 & 0xff), 200, 8);
  EXPECT_NEAR(static_cast<int>(c >> 8 & 0xff), 40, 8);

  size_t dht = first_huffman_segment(good);
  ASSERT_LT(dht + 21, good.size());
  Bytes overfull = good;
  overfull[dht + 5 + 14] = 200;  // counts of 15- and 16-bit codes: with the others, over 256
  overfull[dht + 5 + 15] = 200;

  // The same table after fill bytes before the start marker and an empty padding segment.
  Bytes padded = {0xFF, 0xFF, 0xFF};
  padded.insert(padded.end(), overfull.begin() + 1, overfull.begin() + 2);  // D8
  const uint8_t comment[] = {0xFF, 0xFE, 0x00, 0x02};
  padded.insert(padded.end(), comment, comment + 4);
  padded.insert(padded.end(), overfull.begin() + 2, overfull.end());

  // A table of one kind written in the header and counts over 256 in one segment of its own: the
  // 42 bytes a fuzzer first found (fill bytes, the start marker, then the table).
  const Bytes found = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                       0xff, 0xd8, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xc4,
                       0xff, 0x0f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x5c, 0x74,
                       0x65, 0x6d, 0x50, 0x2e, 0x62, 0x64, 0x31, 0x00, 0x00};
  // The sound file with its Huffman tables turned into a comment: its scan names tables that were
  // never defined, which the decoder would take from whatever its memory held.
  Bytes undefined_tables = good;
  undefined_tables[dht + 1] = 0xFE;

  const Bytes* refused[] = {&overfull, &padded, &found, &undefined_tables};
  for (const Bytes* bad : refused) {
    SCOPED_TRACE(bad->size());
    EXPECT_FALSE(decode_image(bad->data(), bad->size(), &im));
    EXPECT_EQ(im.width, 0);
  }
}

// A progressive JPEG defines some tables only for later passes (a progressive scan needs just
// the table of its own pass): it must still decode. The file is ImageMagick's, a 16 x 8 gradient
// from red to blue, colour, 2 x 2 chroma subsampling.
TEST(ImageDecoders, ProgressiveJpegDecodes) {
  std::ifstream in(VELTRANE_TEST_DIR "/data/progressive_16x8.jpg", std::ios::binary);
  const Bytes jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(jpeg.size(), 100u);
  DecodedImage im;
  ASSERT_TRUE(decode_image(jpeg.data(), jpeg.size(), &im));
  EXPECT_EQ(im.width, 16);
  EXPECT_EQ(im.height, 8);
  const uint32_t top = texel(im, 8, 0), bottom = texel(im, 8, 7);
  EXPECT_GT(top >> 16 & 0xff, top & 0xff) << std::hex << top;        // red above
  EXPECT_GT(bottom & 0xff, bottom >> 16 & 0xff) << std::hex << bottom;  // blue below
}
