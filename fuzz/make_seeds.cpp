// Writes the seed corpus of every fuzz target from our own content pack, plus small hand-made files
// for the forms the pack does not use (every BMP header, depth, bit-mask and run-length form,
// compressed and DX10 DDS, binary and compressed .x and templates declared open, JPEG and PNG with
// a short palette, short WAV headers of several sample formats), the pictures of the tests, and
// the inputs that once broke a reader.
//
//   fuzz_make_seeds GAME_DIR OUT_DIR      writes OUT_DIR/<target>/<name> for every target
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "platform/xmesh.h"
#include "shell/settings.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace fs = std::filesystem;

// Set once in main from OUT_DIR, before the first call to seed, which builds each output path from
// it.
static fs::path out_root;
// Counts calls to seed, not distinct files: a name used twice in one target overwrites the first
// file and still adds two.
static int written = 0;

// Binary mode keeps carriage returns and zero bytes as they are. The stream is not checked, so a
// file that cannot be opened gives an empty string, just like an empty file.
static std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Creates only the target's own folder, so `name` must be a plain file name without a slash;
// seed_name flattens pack paths for this reason. A file of the same name is replaced.
static void seed(const std::string& target, const std::string& name, const std::string& bytes) {
  fs::create_directories(out_root / target);
  std::ofstream(out_root / target / name, std::ios::binary) << bytes;
  written++;
}

// Files under `dir` (recursively) whose name ends in `ext`, smallest first, at most `limit` of
// them and none above `max_bytes`: big seeds slow every run that mutates them.
static std::vector<fs::path> files_of(const fs::path& dir, const std::string& ext, size_t limit,
                                      uintmax_t max_bytes) {
  std::vector<fs::path> found;
  std::error_code error;
  // A pack without this folder yields an empty list instead of an exception, so the hand-made
  // seeds are still written. Callers must therefore cope with an empty result.
  if (!fs::is_directory(dir, error)) return found;
  // An error while walking ends the loop but keeps the files found so far.
  for (auto it = fs::recursive_directory_iterator(dir, error); !error && it != fs::end(it);
       it.increment(error)) {
    if (!it->is_regular_file()) continue;
    std::string name = it->path().filename().string();
    // The length is compared first because the subtraction is unsigned and would wrap for a name
    // shorter than `ext`. The match is case-sensitive.
    if (name.size() < ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
      continue;
    if (it->file_size() <= max_bytes) found.push_back(it->path());
  }
  // Equal sizes fall back to path order, so the same pack gives the same choice whatever order the
  // file system lists its entries in.
  std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
    uintmax_t sa = fs::file_size(a), sb = fs::file_size(b);
    return sa != sb ? sa < sb : a < b;
  });
  // Cutting must follow the sort: this is what makes the limit keep the smallest files and not the
  // first ones met.
  if (found.size() > limit) found.resize(limit);
  return found;
}

// Turns a pack path into one flat file name: data/map0/tr.pd1 below the game folder becomes
// data_map0_tr.pd1, so files of the same name in different map folders stay apart.
static std::string seed_name(const fs::path& game, const fs::path& p) {
  std::string s = fs::relative(p, game).string();
  std::replace(s.begin(), s.end(), '/', '_');
  return s;
}

// Appends the raw bytes of `v` in the machine's own order, so the little-endian formats built here
// need a little-endian host. Callers name the type explicitly because it fixes the field's width:
// put<uint16_t> adds two bytes even when given an int.
template <typename T>
static void put(std::string* out, T v) {
  out->append(reinterpret_cast<const char*>(&v), sizeof v);
}

// --- pictures -------------------------------------------------------------------------------------

static void append_bytes(void* context, void* data, int size) {
  // The encoder may hand over its output in several pieces, so each call adds to the string that
  // `context` points to and does not replace it.
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
}

// A w x h picture of colour bands with `channels` channels, as JPEG (quality > 0) or PNG.
static std::string encoded(int w, int h, int channels, int quality) {
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * channels);
  // A fixed formula instead of random numbers, so each run writes the same pixels. The i / 7 term
  // shifts the pattern every seven bytes: byte 7 is 259 + 11 = 270, stored as 14.
  for (size_t i = 0; i < pixels.size(); i++) pixels[i] = static_cast<uint8_t>(i * 37 + (i / 7) * 11);
  std::string out;
  // A quality of 0 selects PNG. Its rows are passed without padding, hence the stride of w *
  // channels below.
  if (quality > 0)
    stbi_write_jpg_to_func(append_bytes, &out, w, h, channels, pixels.data(), quality);
  else
    stbi_write_png_to_func(append_bytes, &out, w, h, channels, pixels.data(), w * channels);
  return out;
}

// An uncompressed picture with the 40-byte info header and a full palette at 8 bits or fewer. The
// pixels start at 54 (14 + 40 header bytes) plus the palette; a negative height marks rows stored
// from the top.
static std::string bmp(int w, int h, int bits, bool top_down) {
  int palette = bits <= 8 ? (1 << bits) : 0;
  // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 =
  // 3 words, so 12 bytes.
  int row = ((w * bits + 31) / 32) * 4;
  std::string out = "BM";
  put<uint32_t>(&out, 54 + palette * 4 + row * h);
  put<uint32_t>(&out, 0);
  put<uint32_t>(&out, 54 + palette * 4);
  put<uint32_t>(&out, 40);
  put<int32_t>(&out, w);
  put<int32_t>(&out, top_down ? -h : h);
  put<uint16_t>(&out, 1);
  put<uint16_t>(&out, static_cast<uint16_t>(bits));
  // The six fields that end the header, starting with compression. All are zero but the second,
  // the size of the pixel data; a zero colour count means the full palette for the depth.
  for (int i = 0; i < 6; i++) put<uint32_t>(&out, i == 1 ? row * h : 0);
  // The three colour bytes rise by different steps, so entries are easy to tell apart. At index
  // 255 the product reaches 0x030201f9 and spills into the top byte, which the OR holds at 0xff.
  for (int i = 0; i < palette; i++) put<uint32_t>(&out, 0xff000000u | (i * 0x30507u));
  for (int i = 0; i < row * h; i++) out.push_back(static_cast<char>(i * 37 + 11));
  return out;
}

// A BMP with any info header (12: OS/2 1.x; 16 and 64: OS/2 2.x; 40 .. 124: Windows), compression
// and masks (after a 40-byte header, else inside it), a palette of `palette` entries and the
// pixel bytes as stored.
static std::string bmp_form(int header, int w, int h, int bits, uint32_t compression,
                            std::vector<uint32_t> masks, int palette, const std::string& pixels) {
  // Header, masks and palette are gathered here first, because the file header in front of them
  // needs their total length for the file size and the pixel offset.
  std::string info;
  // The 12-byte header holds 16-bit sizes and has no place for compression, masks or a colour
  // count, so those arguments do not reach its fields.
  if (header == 12) {
    put<uint32_t>(&info, 12);
    for (int v : {w, h, 1, bits}) put<uint16_t>(&info, static_cast<uint16_t>(v));
  } else {
    put<uint32_t>(&info, header);
    put<int32_t>(&info, w);
    put<int32_t>(&info, h);
    put<uint16_t>(&info, 1);
    put<uint16_t>(&info, static_cast<uint16_t>(bits));
    // Callers pass none, three or four masks; filling up to four with zeros lets the code below
    // index all of them.
    masks.resize(4, 0);
    // Sixteen bytes are written by now, and fields follow only while the header has room: 16 takes
    // none, 40 takes six, 52 also takes three masks and 56 all four.
    for (uint32_t v : {compression, static_cast<uint32_t>(pixels.size()), 0u, 0u,
                       static_cast<uint32_t>(palette), 0u, masks[0], masks[1], masks[2], masks[3]})
      if (static_cast<int>(info.size()) < header) put<uint32_t>(&info, v);
    // Fills the longer headers (64, 108 and 124) with zeros, so the length matches the size in the
    // first field.
    info.resize(header, '\0');
    // With a 40-byte header the masks stand between header and palette, three for compression 3
    // and four for 6. Longer headers already hold them inside and must not repeat them, or the
    // pixel offset would move.
    if (header == 40 && (compression == 3 || compression == 6))
      for (int i = 0; i < (compression == 6 ? 4 : 3); i++) put<uint32_t>(&info, masks[i]);
  }
  // Copies the low bytes of the index itself: on a little-endian host entry i is i in the first
  // byte, blue, and zero in the rest. The 12-byte header uses three-byte entries, the others four.
  for (int i = 0; i < palette; i++) info.append(reinterpret_cast<const char*>(&i), header == 12 ? 3 : 4);
  std::string out = "BM";
  put<uint32_t>(&out, static_cast<uint32_t>(14 + info.size() + pixels.size()));
  put<uint32_t>(&out, 0);
  // The offset counts masks and palette too: a 40-byte header with two palette entries gives 14 +
  // 40 + 8 = 62.
  put<uint32_t>(&out, static_cast<uint32_t>(14 + info.size()));
  return out + info + pixels;
}

// Pixel bytes with the same row padding and pattern as in bmp: 5 pixels of 4 bits are 20 bits,
// padded to 4 bytes, so three rows take 12.
static std::string rows(int w, int h, int bits) {
  std::string out(static_cast<size_t>((w * bits + 31) / 32 * 4) * h, '\0');
  for (size_t i = 0; i < out.size(); i++) out[i] = static_cast<char>(i * 37 + 11);
  return out;
}

// Run-length streams with every escape: runs, a literal run and its pad byte, a move, a row ended
// early, the picture ended.
static const char RLE8[] = {3, 1, 0, 3, 2, 3, 2, 0, 0, 0, 2, 3, 0, 2, 2, 0, 2, 1, 0, 0, 8, 2, 0, 0, 1, 3, 0, 1};
// For a picture 6 pixels wide. Row two draws two pixels, moves two to the right and then asks for
// a run of nine from column 4, which goes past the right edge. The literal run of three fills two
// whole bytes, so it needs no pad byte.
static const char RLE4[] = {3, 0x11, 0, 3, 0x23, 0x20, 0, 0, 2, 0x33, 0, 2, 2, 0, 9, 0x12, 0, 0, 1, 0x33, 0, 1};
// Runs carry three-byte colours here: two pixels of one colour, then three literal ones, fill the
// 5-pixel row. Nine literal bytes are odd, so a pad byte follows. '\xff' is used because 0xff
// would be a narrowing error where char is signed.
static const char RLE24[] = {2, 0, 0, '\xff', 0, 3, 0, '\xff', 0, '\xff', 0, 0, '\xff', '\xff', '\xff', 0, 0, 1};

// Shared by the "bmp" and "picture" targets, so both readers start from the same bytes. Each pixel
// string must suit the size and depth given beside it; nothing here checks that.
static void seed_bmp_forms(const char* target) {
  const std::pair<const char*, std::string> forms[] = {
      {"os2_v1_bits8", bmp_form(12, 5, 3, 8, 0, {}, 256, rows(5, 3, 8))},
      {"os2_v1_short_palette", bmp_form(12, 4, 1, 8, 0, {}, 2, std::string("\0\1\2\3", 4))},
      {"os2_v2_16_bits4", bmp_form(16, 5, 3, 4, 0, {}, 16, rows(5, 3, 4))},
      {"os2_v2_rle24", bmp_form(64, 5, 1, 24, 4, {}, 0, std::string(RLE24, sizeof RLE24))},
      {"rle8", bmp_form(40, 6, 4, 8, 1, {}, 4, std::string(RLE8, sizeof RLE8))},
      {"rle4", bmp_form(40, 6, 4, 4, 2, {}, 4, std::string(RLE4, sizeof RLE4))},
      {"bits2", bmp_form(40, 7, 2, 2, 0, {}, 4, rows(7, 2, 2))},
      {"short_palette", bmp_form(40, 4, 1, 8, 0, {}, 2, std::string("\0\1\2\3", 4))},
      {"masks_565", bmp_form(40, 3, 2, 16, 3, {0xf800, 0x7e0, 0x1f}, 0, rows(3, 2, 16))},
      {"masks_alpha_after_header", bmp_form(40, 3, 2, 32, 6, {0xff0000, 0xff00, 0xff, 0xff000000u}, 0, rows(3, 2, 32))},
      {"v2_52", bmp_form(52, 3, 2, 32, 3, {0xff, 0xff00, 0xff0000}, 0, rows(3, 2, 32))},
      {"v3_56_argb4444", bmp_form(56, 3, 2, 16, 3, {0xf00, 0xf0, 0xf, 0xf000}, 0, rows(3, 2, 16))},
      {"v4_108", bmp_form(108, 3, 2, 24, 0, {}, 0, rows(3, 2, 24))},
      {"v5_124_rgba1010102", bmp_form(124, 3, 2, 32, 3, {0x3ff00000, 0xffc00, 0x3ff, 0xc0000000u}, 0, rows(3, 2, 32))},
  };
  for (const auto& [name, bytes] : forms) seed(target, std::string("bmp_") + name, bytes);
}

// A paletted PNG of one row of 2-bit indices 0 .. 3 and a palette of two entries: the indices
// past it must show black.
static void put_chunk(std::string* out, const char* type, const std::string& data) {
  // PNG numbers are big-endian, so the bytes are shifted out highest first instead of using put.
  // The length counts the data alone, without the type or checksum.
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<char>(data.size() >> shift));
  std::string body = std::string(type, 4) + data;
  *out += body;
  // The checksum covers the type as well as the data, but not the length, which is why the two are
  // joined in `body` first.
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<char>(crc >> shift));
}
static std::string short_palette_png() {
  std::string out = "\x89PNG\r\n\x1a\n";
  // The explicit length of 13 is needed because the literal contains zero bytes. It declares a 4 x
  // 1 picture, 2 bits per pixel, with a palette.
  put_chunk(&out, "IHDR", std::string("\0\0\0\4\0\0\0\1\2\3\0\0\0", 13));
  put_chunk(&out, "PLTE", std::string("\xff\0\0\0\xff\0", 6));
  // One alpha value for two palette entries: the first is half transparent and the second stays
  // opaque.
  put_chunk(&out, "tRNS", std::string("\x80", 1));
  // A zero filter byte, then the row: 0x1b is 00 01 10 11 in binary, the indices 0, 1, 2 and 3, of
  // which the last two lie past the palette.
  const Bytef row[] = {0, 0x1b};
  Bytef packed[64];
  // Goes in as the room in `packed` and comes back from compress as the bytes used, which sets the
  // chunk's length.
  uLongf n = sizeof packed;
  compress(packed, &n, row, sizeof row);
  put_chunk(&out, "IDAT", std::string(reinterpret_cast<char*>(packed), n));
  put_chunk(&out, "IEND", "");
  return out;
}

// A DDS with the DX10 header after the legacy one, of DXGI format `format`.
static std::string dx10_dds(int w, int h, uint32_t format, size_t body) {
  std::string out = "DDS ";
  put<uint32_t>(&out, 124);
  put<uint32_t>(&out, 0x1007);
  put<uint32_t>(&out, h);
  put<uint32_t>(&out, w);
  // Zeros for the unused fields up to the pixel format, which must start at byte 76: 20 bytes so
  // far and 14 * 4 here.
  for (int i = 0; i < 14; i++) put<uint32_t>(&out, 0);
  put<uint32_t>(&out, 32);
  put<uint32_t>(&out, 0x4);
  out += "DX10";
  for (int i = 0; i < 5; i++) put<uint32_t>(&out, 0);
  put<uint32_t>(&out, 0x1000);
  for (int i = 0; i < 4; i++) put<uint32_t>(&out, 0);
  // The five words of the extra header follow the 128-byte legacy part, so the pixels start at
  // byte 148.
  for (uint32_t v : {format, 3u, 0u, 1u, 0u}) put<uint32_t>(&out, v);
  // `body` comes from the caller and must fit the format: 8 x 4 in BC1 is two blocks of 8 bytes,
  // so 16; 3 x 2 in RGBA8 is 6 * 4 = 24.
  for (size_t i = 0; i < body; i++) out.push_back(static_cast<char>(i * 53 + 7));
  return out;
}

// Describes either a block-compressed picture, by `four_cc`, or, when that is null, plain pixels
// of `bits` bits with the four masks. `levels` counts the full-size picture too, so 1 means no
// smaller ones.
static std::string dds(int w, int h, const char* four_cc, int bits, uint32_t r, uint32_t g,
                       uint32_t b, uint32_t a, int levels) {
  std::string out = "DDS ";
  put<uint32_t>(&out, 124);
  put<uint32_t>(&out, 0x1007 | (levels > 1 ? 0x20000 : 0));  // caps, height, width, format, mips
  put<uint32_t>(&out, h);
  put<uint32_t>(&out, w);
  put<uint32_t>(&out, 0);
  put<uint32_t>(&out, 0);
  put<uint32_t>(&out, levels);
  for (int i = 0; i < 11; i++) put<uint32_t>(&out, 0);
  put<uint32_t>(&out, 32);
  // The alpha flag is set only with a nonzero alpha mask, so rgb565 gets 0x40 and argb1555 gets
  // 0x41.
  put<uint32_t>(&out, four_cc ? 0x4 : (0x40 | (a ? 0x1 : 0)));
  // Four zero bytes stand in for a missing code, so that the bit count and masks after it keep
  // their places.
  out.append(four_cc ? four_cc : "\0\0\0\0", 4);
  put<uint32_t>(&out, bits);
  for (uint32_t m : {r, g, b, a}) put<uint32_t>(&out, m);
  put<uint32_t>(&out, 0x1000 | (levels > 1 ? 0x400008 : 0));
  for (int i = 0; i < 4; i++) put<uint32_t>(&out, 0);
  size_t body = 0;
  // Adds up all levels, halving each side but not below 1. Blocks round up to 4 x 4, so DXT1 at 8
  // x 8 with four levels takes 32 + 8 + 8 + 8 = 56 bytes, and 32-bit pixels at 4 x 4 with three
  // take 64 + 16 + 4 = 84.
  for (int l = 0, lw = w, lh = h; l < levels; l++, lw = std::max(1, lw / 2), lh = std::max(1, lh / 2))
    body += four_cc ? ((lw + 3) / 4) * ((lh + 3) / 4) * (four_cc[3] == '1' ? 8 : 16)
                    : static_cast<size_t>(lw) * lh * bits / 8;
  for (size_t i = 0; i < body; i++) out.push_back(static_cast<char>(i * 53 + 7));
  return out;
}

// --- .x meshes ------------------------------------------------------------------------------------

struct BinX {
  // Collects the file as its tokens are added, so calls must come in file order. The opening text
  // is exactly 16 bytes, the part compress_x leaves uncompressed.
  std::string out = "xof 0302bin 0032";
  void code(uint16_t c) { put<uint16_t>(&out, c); }
  // A name token carries its length and then its characters, with no closing zero.
  void name(const std::string& s) {
    code(1);
    put<uint32_t>(&out, static_cast<uint32_t>(s.size()));
    out += s;
  }
  // One token holds a whole list behind its count, so neighbouring integers of different meaning,
  // such as a face count and its indices, can share one call.
  void ints(const std::vector<uint32_t>& v) {
    code(6);
    put<uint32_t>(&out, static_cast<uint32_t>(v.size()));
    for (uint32_t x : v) put<uint32_t>(&out, x);
  }
  void floats(const std::vector<float>& v) {
    code(7);
    put<uint32_t>(&out, static_cast<uint32_t>(v.size()));
    for (float x : v) put<float>(&out, x);
  }
  // Each open needs its own close; nothing here tracks the nesting.
  void open() { code(10); }
  void close() { code(11); }
};

// A frame holding a two-material box side: four corners, a quad and a triangle.
static std::string binary_mesh() {
  BinX x;
  x.name("Frame");
  x.name("root");
  x.open();
  x.name("FrameTransformMatrix");
  x.open();
  // Sixteen numbers, an identity matrix except for a shift of 0.5 along x in the last four.
  x.floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1});
  x.close();
  x.name("Mesh");
  x.open();
  // The vertex count must match the coordinates after it: 5 vertices, 15 numbers. The texture
  // coordinates below need the same count, with two numbers each.
  x.ints({5});
  x.floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0.5f, 2, 0});
  // Two faces, each led by its corner count: 4 corners 0, 1, 2, 3, then 3 corners 3, 2, 4. Every
  // index must stay below 5.
  x.ints({2, 4, 0, 1, 2, 3, 3, 3, 2, 4});
  x.name("MeshTextureCoords");
  x.open();
  x.ints({5});
  x.floats({0, 0, 1, 0, 1, 1, 0, 1, 0.5f, 0.5f});
  x.close();
  x.name("MeshMaterialList");
  x.open();
  // Two materials for two faces, then one material index per face: the quad uses 0 and the
  // triangle 1. The loop below must write as many materials as the first number says.
  x.ints({2, 2, 0, 1});
  for (int m = 0; m < 2; m++) {
    x.name("Material");
    x.open();
    x.floats({1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0});
    x.close();
  }
  // These three calls end the material list, the mesh and the frame, in that order.
  x.close();
  x.close();
  x.close();
  return x.out;
}

// The compressed form of a text or binary file: the header with "tzip"/"bzip", the plain size,
// then deflate blocks of at most 32 KB.
static std::string compress_x(const std::string& plain) {
  std::string out = plain.substr(0, 16);
  // Both words are four characters long, as are "bin " and "txt ", so the header remains 16 bytes.
  // The test reads `plain`, which is unchanged.
  out.replace(8, 4, plain.compare(8, 3, "bin") == 0 ? "bzip" : "tzip");
  // The plain size includes the 16 header bytes, although those are copied and not compressed.
  put<uint32_t>(&out, static_cast<uint32_t>(plain.size()));
  // Starts behind the header. A plain file of 40000 bytes leaves 39984, giving blocks of 32768 and
  // 7216.
  for (size_t at = 16; at < plain.size(); at += 32768) {
    size_t n = std::min<size_t>(32768, plain.size() - at);
    z_stream z = {};
    // Negative window bits ask for raw deflate data without the zlib header and checksum. Each
    // block gets a fresh stream, so none refers back to the one before.
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The bound is asked for after the stream is set up because it depends on its settings. With
    // that much room, one deflate call with Z_FINISH completes the block.
    std::vector<uint8_t> packed(deflateBound(&z, n));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data() + at));
    z.avail_in = static_cast<uInt>(n);
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    deflate(&z, Z_FINISH);
    size_t used = packed.size() - z.avail_out;
    deflateEnd(&z);
    put<uint16_t>(&out, static_cast<uint16_t>(n));
    // The packed size counts the two letters "CK" as well: 100 bytes of deflate data are recorded
    // as 102. The plain size before it is at most 32768 and so fits in 16 bits.
    put<uint16_t>(&out, static_cast<uint16_t>(used + 2));
    out += "CK";
    out.append(reinterpret_cast<const char*>(packed.data()), used);
  }
  return out;
}

// Exporter output: templates declared open and restricted before a mesh of forty materials.
static std::string templated_mesh() {
  std::string x =
      "xof 0302txt 0064\n"
      "template Mesh {\n <3D82AB44-62DA-11cf-AB39-0020AF71E433>\n DWORD nVertices;\n"
      " array Vector vertices[nVertices];\n [...]\n}\n"
      "template MeshMaterialList {\n <F6F23F42-7686-11cf-8F52-0040333594A3>\n"
      " [Material <3D82AB4D-62DA-11cf-AB39-0020AF71E433>]\n}\n"
      "Mesh box {\n 4; -.5;0;0;, .5;0;0;, .5;1;0;, -.5;1;0;;\n 40;\n";
  // Quads and triangles alternate over the same four vertices. Each face but the last ends with a
  // comma, and the last with a semicolon that closes the list.
  for (int f = 0; f < 40; f++) {
    x += f % 2 ? " 3;0,1,2;" : " 4;0,1,2,3;";
    x += f < 39 ? ",\n" : ";\n";
  }
  x += " MeshMaterialList { 40; 40;";
  // Materials are assigned in reverse, face 0 to material 39 and face 39 to 0, so file order and
  // material order differ for every face.
  for (int f = 0; f < 40; f++) x += " " + std::to_string(39 - f) + (f < 39 ? "," : ";;");
  for (int m = 0; m < 40; m++) x += " Material { 1;1;1;1;; 5; 0;0;0;; 0;0;0;; }";
  return x + " }\n}\n";
}

// Tells only whether the reader takes the mesh, without the reason. main uses it to warn about a
// hand-made mesh that would exercise nothing but the refusal path.
static bool accepted(const std::string& x) {
  XMesh mesh;
  return parse_xmesh(reinterpret_cast<const uint8_t*>(x.data()), x.size(), &mesh);
}

// --- sounds ---------------------------------------------------------------------------------------

static std::string wav(int format, int channels, int rate, int bits, int frames) {
  // Bytes per frame over all channels: 16-bit stereo gives 4, 24-bit mono 3.
  int align = channels * bits / 8;
  std::string out = "RIFF";
  // Counts everything after this field: 36 header bytes plus the samples, so 40 frames of 8-bit
  // mono give 76.
  put<uint32_t>(&out, 36 + frames * align);
  out += "WAVEfmt ";
  put<uint32_t>(&out, 16);
  put<uint16_t>(&out, static_cast<uint16_t>(format));
  put<uint16_t>(&out, static_cast<uint16_t>(channels));
  put<uint32_t>(&out, rate);
  put<uint32_t>(&out, rate * align);
  put<uint16_t>(&out, static_cast<uint16_t>(align));
  put<uint16_t>(&out, static_cast<uint16_t>(bits));
  out += "data";
  put<uint32_t>(&out, frames * align);
  for (int i = 0; i < frames * align; i++) out.push_back(static_cast<char>((i * 29) & 0xff));
  return out;
}

// --- the map folder -------------------------------------------------------------------------------

static std::string point_record(float x, float y, float z, int kind, int p1, int p2, int tag) {
  // Twenty bytes: four floats, the last fixed at zero, then four single bytes. Each integer is cut
  // to one byte, so callers should keep to 0 .. 255.
  std::string out;
  for (float v : {x, y, z, 0.0f}) put<float>(&out, v);
  for (int v : {kind, p1, p2, tag}) out.push_back(static_cast<char>(v));
  return out;
}

static const char* const MIF_PATHS =
    "addon\\map\\temp.bd1\naddon\\map\\fuzz.pd1\n";

// The fields are told apart by line, so their order matters and "!" fills the line of an absent
// path. `text` comes last because it may run over several lines.
static std::string mif(const std::string& title, int sky, int flags, bool prop,
                       const std::string& text) {
  return "Fuzz mission\n" + title + "\n" + MIF_PATHS + std::to_string(sky) + "\n" +
         std::to_string(flags) + "\n" + (prop ? "addon\\prop.txt" : "!") +
         "\naddon\\brief1.bmp\n!\n" + text;
}

// The paths come in the order model, picture, sound, the same order in which the "prop_file" seeds
// append those parts.
static const char* const PROP_FILE = "addon\\prop.x\naddon\\prop.bmp\n40\n20\naddon\\prop.wav\n5\n";

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s GAME_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  fs::path game = argv[1];
  out_root = argv[2];
  fs::path data = game / "data";

  // Settings: the pack's file, the defaults, a short file and every byte at its top.
  if (fs::exists(game / "config.dat")) seed("settings", "config.dat", read_all(game / "config.dat"));
  ConfigData defaults;
  default_settings(defaults);
  seed("settings", "defaults", std::string(reinterpret_cast<const char*>(&defaults), 47));
  // Ten bytes end among the 18 that the settings target passes to bound_key, so this seed covers a
  // record cut off within the key bindings.
  seed("settings", "short", std::string(reinterpret_cast<const char*>(&defaults), 10));
  seed("settings", "high", std::string(47, '\xff'));
  // Options: comments, every kind of line, a line of each type, Windows line ends.
  seed("options", "mixed",
       "# notes\nsound_volume = 30 # quiet\ncount=7\nscale = auto\nfilter=nearest\n"
       "zone = 0.5\nkey = SPACE\non = off\nunknown = 1\nno equals sign\n\n");
  seed("options", "windows", "sound_volume=80\r\ncount = 20\r\nscale = 4\r\n");
  // A word for a number, a line with no name before the sign, and `count` given three times, the
  // last without a line end.
  seed("options", "bad", "count = lots\nzone = 2\nkey = VK_A\n= 3\ncount = 1\ncount = 2");

  // Pad mappings: lines of the community's form, for this system and another, a comment, a
  // mapping with an element past 255, Windows line ends.
  seed("pad_mappings", "mixed",
       "# Game controller mappings\n"
       "030000005e0400008e02000014010000,X360 Controller,a:b0,b:b1,back:b6,dpdown:h0.4,"
       "dpleft:h0.8,dpright:h0.2,dpup:h0.1,guide:b8,leftshoulder:b4,leftstick:b9,lefttrigger:a2,"
       "leftx:a0,lefty:a1,rightshoulder:b5,rightstick:b10,righttrigger:a5,rightx:a3,righty:a4,"
       "start:b7,x:b2,y:b3,platform:Linux,\n"
       "03000000de2800000112000001000000,Half axes,+leftx:+a0,-leftx:-a0,righttrigger:a5~,"
       "crc:1a2b,platform:Linux,\r\n"
       "03000000de2800000112000002000000,Windows pad,a:b1,platform:Windows,\n"
       "03000000de2800000112000003000000,Past the end,a:b4294967295,platform:Linux,\n");
  std::vector<fs::path> blocks = files_of(data, ".bd1", 64, 1 << 20);
  // Kept in a list because the load_mission seeds below go through the same files again, smallest
  // first.
  std::vector<fs::path> points = files_of(data, ".pd1", 400, 1 << 20);
  std::vector<fs::path> messages = files_of(data, ".msg", 400, 1 << 20);
  for (const fs::path& p : blocks) seed("block_file", seed_name(game, p), read_all(p));
  seed("block_file", "floor", floor_block_file());
  for (const fs::path& p : points) seed("point_file", seed_name(game, p), read_all(p));
  for (const fs::path& p : messages) seed("message_file", seed_name(game, p), read_all(p));
  // One line of 200 characters followed by twenty empty lines.
  seed("message_file", "long_lines", std::string(200, 'x') + "\n" + std::string(20, '\n'));
  // Only files directly in a folder whose name starts with "map" are taken as briefings. The limit
  // of 400 applies before that test, so other text files count towards it.
  for (const fs::path& p : files_of(data, ".txt", 400, 1 << 16))
    if (p.parent_path().filename().string().rfind("map", 0) == 0)
      seed("briefing", seed_name(game, p), read_all(p));
  seed("briefing", "bare_line_feeds", "yard\n!\n3\nText with bare line feeds.\n");

  // Pictures: the smallest of the pack and one of each form the pack lacks.
  for (const fs::path& p : files_of(data, ".bmp", 6, 1 << 16)) seed("bmp", seed_name(game, p), read_all(p));
  // Most of these widths leave padding at the row's end: 3 pixels of 24 bits use 9 of 12 bytes,
  // and 9 pixels of 1 bit use 2 of 4.
  seed("bmp", "bits24", bmp(3, 2, 24, false));
  seed("bmp", "bits32_top_down", bmp(4, 3, 32, true));
  seed("bmp", "bits8", bmp(5, 3, 8, false));
  seed("bmp", "bits4", bmp(7, 2, 4, false));
  seed("bmp", "bits1", bmp(9, 2, 1, false));
  seed_bmp_forms("bmp");
  for (const fs::path& p : files_of(data, ".dds", 3, 1 << 15)) seed("dds", seed_name(game, p), read_all(p));
  // Four levels take 8 x 8 all the way down to 1 x 1, while the three of dxt5 stop at 1 x 2.
  seed("dds", "dxt1", dds(8, 8, "DXT1", 0, 0, 0, 0, 0, 4));
  seed("dds", "dxt3", dds(8, 4, "DXT3", 0, 0, 0, 0, 0, 1));
  seed("dds", "dxt5", dds(4, 8, "DXT5", 0, 0, 0, 0, 0, 3));
  seed("dds", "argb32", dds(4, 4, nullptr, 32, 0xff0000, 0xff00, 0xff, 0xff000000u, 3));
  seed("dds", "rgb24", dds(3, 5, nullptr, 24, 0xff0000, 0xff00, 0xff, 0, 1));
  seed("dds", "rgb565", dds(6, 2, nullptr, 16, 0xf800, 0x7e0, 0x1f, 0, 1));
  seed("dds", "argb1555", dds(2, 2, nullptr, 16, 0x7c00, 0x3e0, 0x1f, 0x8000, 2));
  seed("dds", "dx10_bc1", dx10_dds(8, 4, 71, 16));
  seed("dds", "dx10_bc3", dx10_dds(4, 4, 77, 16));
  seed("dds", "dx10_rgba8", dx10_dds(3, 2, 28, 24));
  seed("dds", "dx10_bgrx8", dx10_dds(2, 3, 88, 24));
  seed("dds", "dx10_b4g4r4a4", dx10_dds(4, 1, 115, 8));

  // Any picture: one of each form the decoder tells apart by its first bytes.
  seed("picture", "bmp_bits24", bmp(3, 2, 24, false));
  seed("picture", "dds_dxt1", dds(8, 8, "DXT1", 0, 0, 0, 0, 0, 4));
  seed("picture", "jpeg_colour", encoded(17, 9, 3, 90));
  seed("picture", "jpeg_grey", encoded(8, 8, 1, 50));
  seed("picture", "png_rgba", encoded(5, 3, 4, 0));
  seed("picture", "png_grey_alpha", encoded(4, 4, 2, 0));
  seed("picture", "png_short_palette", short_palette_png());
  seed("picture", "dds_dx10_bc1", dx10_dds(8, 4, 71, 16));
  seed_bmp_forms("picture");
  // The tests' own pictures (a progressive JPEG, one cut after its first scan).
  for (const fs::path& p : files_of(fs::path(VELTRANE_SOURCE_DIR) / "tests", ".jpg", 8, 1 << 16))
    seed("picture", "test_" + p.filename().string(), read_all(p));
  // Files that once broke the decoder: every run tries them first. A PNG whose third chunk claims
  // 1.2 GB, which the decoder made room for before reading (the fuzzer's memory limit sees that),
  // and a JPEG after fill bytes whose Huffman table counts 270 symbols.
  static const uint8_t png_claiming_too_much[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
      0x52, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x03, 0x08, 0x06, 0x00, 0x00, 0x00, 0x5b,
      0x32, 0xc5, 0xf8, 0x00, 0x00, 0x00, 0x29, 0x49, 0x44, 0x41, 0x54, 0xff, 0xd0, 0x63, 0x66,
      0x50, 0xf5, 0xca, 0x9f, 0xb2, 0x00, 0x29, 0x49, 0x44, 0x41, 0x54, 0x78, 0x0d, 0x0a, 0x1a,
      0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00,
      0x00, 0x03, 0x08, 0x06, 0x00, 0x00, 0x7a, 0x5b, 0x36, 0xf8, 0x4a, 0x46, 0x49, 0x46, 0x00,
      0x49, 0x44, 0x41, 0x54, 0x78, 0x5e, 0x63, 0xff, 0xc0, 0xf5, 0xca, 0x9f, 0xb2, 0x00, 0x29,
      0x49, 0x44, 0x41, 0x54, 0x78, 0x5e, 0x63, 0x27, 0xef, 0x03, 0xb3, 0xe8, 0xa2, 0xad, 0x68,
      0x82};
  static const uint8_t jpeg_overfull_table[] = {
      0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xd8, 0xff,
      0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xc4, 0xff, 0x0f, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x5c, 0x74, 0x65, 0x6d, 0x50, 0x2e, 0x62, 0x64, 0x31, 0x00, 0x00};
  // The length is passed from sizeof because the array holds zero bytes, at which a plain string
  // conversion would stop.
  seed("picture", "regression_png_chunk_claims_too_much",
       std::string(reinterpret_cast<const char*>(png_claiming_too_much), sizeof png_claiming_too_much));
  seed("picture", "regression_jpeg_overfull_table",
       std::string(reinterpret_cast<const char*>(jpeg_overfull_table), sizeof jpeg_overfull_table));

  // Meshes: the smallest text models of the pack, the hand-made binary one and compressed forms.
  std::vector<fs::path> models = files_of(data, ".x", 5, 1 << 16);
  for (const fs::path& p : models) seed("xmesh", seed_name(game, p), read_all(p));
  std::string bin = binary_mesh();
  // Only a warning: the seed is still written and the exit code does not change.
  if (!accepted(bin)) std::fprintf(stderr, "warning: the binary seed mesh is refused\n");
  seed("xmesh", "binary", bin);
  seed("xmesh", "binary_zip", compress_x(bin));
  // The list is sorted by size, so this packs the smallest model. Without any model the seed is
  // left out.
  if (!models.empty()) seed("xmesh", "text_zip", compress_x(read_all(models[0])));
  std::string templated = templated_mesh();
  if (!accepted(templated)) std::fprintf(stderr, "warning: the templated seed mesh is refused\n");
  seed("xmesh", "templates_and_forty_materials", templated);

  // Sounds: short headers of the sample formats a WAV may hold.
  seed("wav", "pcm8_mono", wav(1, 1, 11025, 8, 40));
  seed("wav", "pcm16_stereo", wav(1, 2, 22050, 16, 30));
  seed("wav", "pcm24", wav(1, 1, 44100, 24, 20));
  seed("wav", "float32", wav(3, 2, 44100, 32, 16));
  seed("wav", "mulaw", wav(7, 1, 8000, 8, 50));
  for (const fs::path& p : files_of(data, ".wav", 1, 1 << 15)) seed("wav", seed_name(game, p), read_all(p));

  // Add-on pieces.
  std::string small_model = models.empty() ? bin : read_all(models[0]);
  // The parts follow the order of the paths in PROP_FILE: the listing, the model, the picture, the
  // sound.
  seed("prop_file", "full", fuzz_join({PROP_FILE, small_model, bmp(4, 4, 24, false), wav(1, 1, 11025, 8, 40)}));
  seed("prop_file", "binary_model", fuzz_join({PROP_FILE, bin, bmp(2, 2, 8, false), wav(1, 2, 22050, 16, 10)}));
  seed("prop_file", "cut_short", "addon\\prop.x\naddon\\prop.bmp\n300\n");

  // A two-byte count of 3, low byte first, and then exactly three records, 62 bytes in all. The
  // count must change with the number of records.
  std::string players = std::string("\x03\x00", 2) + point_record(0, 0, 0, 1, 9, 0, 0) +
                        point_record(0, 0, 0, 0, 1, 0, 9) + point_record(30, 0, 30, 5, 12, 1, 4);
  std::string floor = floor_block_file();
  seed("mif", "plain", mif("A fuzzed add-on", 1, 0, true, "Briefing text.\nSecond line.\n"));
  // Written out by hand because mif names just one picture; here both picture lines are filled and
  // the prop line is "!".
  seed("mif", "flags_and_pictures", "Two pictures\nTitle\n" + std::string(MIF_PATHS) +
                                        "0\n3\n!\naddon\\brief1.bmp\naddon\\brief2.bmp\ntext\n");
  seed("mif", "cut_short", "Only a name\nand a title\n");
  int mission = 0;
  for (const fs::path& pd : points) {
    // Counts missions written, not files looked at, so a point file without a block file beside it
    // does not use up one of the twelve places.
    if (mission >= 12) break;
    fs::path bd = pd.parent_path() / "temp.bd1";
    if (!fs::exists(bd)) continue;
    fs::path msg = pd;
    // Replaces the ending in a copy, so tr.pd1 leads to tr.msg in the same folder and `pd` still
    // names the point file.
    msg.replace_extension(".msg");
    // A missing message file becomes an empty part, so the parts after it keep their positions.
    std::string parts_msg = fs::exists(msg) ? read_all(msg) : "";
    // The remainders vary the header from mission to mission: 6 and 4 repeat together only after
    // 12, so each of the twelve gets its own pair. The prop parts are appended even when an odd
    // mission's header has "!" for the prop.
    seed("load_mission", seed_name(game, pd),
         fuzz_join({mif("From the pack", mission % 6, mission % 4, mission % 2 == 0, "Go.\n"),
                    read_all(bd), read_all(pd), parts_msg, PROP_FILE, small_model}));
    mission++;
  }
  // Built from hand-made parts alone, so this target has a seed even if the pack holds no usable
  // mission.
  seed("load_mission", "small", fuzz_join({mif("Small", 0, 1, true, "x\n"), floor, players,
                                            "one\ntwo\n", PROP_FILE, bin}));
  std::printf("%d seed files in %s\n", written, out_root.c_str());
  return 0;
}
