#include "platform/image.h"

#include <squish.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/files.h"

#define STBI_NO_STDIO
#include <stb/stb_image.h>  // compiled in image_stb.cpp

namespace {

uint16_t read_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t read_u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool side_ok(int64_t w, int64_t h) {
  return w >= 1 && h >= 1 && w <= IMAGE_MAX_SIDE && h <= IMAGE_MAX_SIDE;
}

void clear_image(DecodedImage* out) {
  out->width = out->height = out->levels = 0;
  for (auto& level : out->level_pixels) level.clear();
}

// RGBA bytes to the B, G, R, A order textures are made from.
void rgba_to_bgra(std::vector<uint8_t>& pixels) {
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    uint8_t r = pixels[i];
    pixels[i] = pixels[i + 2];
    pixels[i + 2] = r;
  }
}

// Uncompressed BMP rows must all be in the file: stb_image would read zeros past its end.
bool bmp_header_fits(const uint8_t* data, size_t size) {
  if (size < 26 || data[0] != 'B' || data[1] != 'M') return false;
  uint32_t pixel_offset = read_u32(data + 10);
  uint32_t header_size = read_u32(data + 14);
  int64_t width, height;
  int bits;
  uint32_t compression = 0;
  if (header_size == 12) {  // the old OS/2 header
    width = read_u16(data + 18);
    height = static_cast<int16_t>(read_u16(data + 20));
    bits = read_u16(data + 24);
  } else {
    if (size < 34 || header_size < 40) return false;
    width = static_cast<int32_t>(read_u32(data + 18));
    height = static_cast<int32_t>(read_u32(data + 22));
    bits = read_u16(data + 28);
    compression = read_u32(data + 30);
  }
  if (height < 0) height = -height;  // top-down rows
  if (!side_ok(width, height)) return false;
  if (compression != 0 && compression != 3 && compression != 6) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  int64_t row_bytes = ((width * bits + 31) / 32) * 4;
  return static_cast<int64_t>(pixel_offset) + row_bytes * height <= static_cast<int64_t>(size);
}

// --- DDS ----------------------------------------------------------------------------------------

constexpr uint32_t DDPF_ALPHAPIXELS = 0x1, DDPF_FOURCC = 0x4, DDPF_RGB = 0x40;
constexpr uint32_t DDPF_LUMINANCE = 0x20000, DDPF_ALPHA = 0x2;
constexpr uint32_t DDSD_PITCH = 0x8;

uint32_t fourcc(const char* s) {
  return static_cast<uint32_t>(s[0]) | static_cast<uint32_t>(s[1]) << 8 |
         static_cast<uint32_t>(s[2]) << 16 | static_cast<uint32_t>(s[3]) << 24;
}

// The value of one channel under `mask`, scaled to 0 .. 255.
uint8_t channel(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!(mask & (1u << shift))) ++shift;
  uint32_t max = mask >> shift;
  uint32_t v = (pixel & mask) >> shift;
  return static_cast<uint8_t>((v * 255 + max / 2) / max);
}

bool decode_dds_uncompressed(const uint8_t* pf, const uint8_t* pixels, size_t available, int w,
                             int h, size_t pitch, DecodedImage* out) {
  uint32_t flags = read_u32(pf + 4);
  uint32_t bits = read_u32(pf + 12);
  uint32_t rmask = read_u32(pf + 16), gmask = read_u32(pf + 20), bmask = read_u32(pf + 24);
  uint32_t amask = (flags & (DDPF_ALPHAPIXELS | DDPF_ALPHA)) ? read_u32(pf + 28) : 0;
  if (!(flags & (DDPF_RGB | DDPF_LUMINANCE | DDPF_ALPHA))) return false;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  size_t bytes = bits / 8;
  // Rows may be padded (the header's pitch says so); a pitch shorter than a row is ignored.
  size_t row = static_cast<size_t>(w) * bytes;
  if (pitch < row) pitch = row;
  if (pitch * (h - 1) + row > available) return false;
  std::vector<uint8_t>& dst = out->level_pixels[0];
  dst.resize(static_cast<size_t>(w) * h * 4);
  bool luminance = (flags & DDPF_LUMINANCE) != 0;
  bool alpha_only = (flags & DDPF_ALPHA) && !(flags & DDPF_RGB) && !luminance;
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
    const uint8_t* s = pixels + (i / w) * pitch + (i % w) * bytes;
    uint32_t p = 0;
    for (size_t k = 0; k < bytes; ++k) p |= static_cast<uint32_t>(s[k]) << (8 * k);
    uint8_t* d = &dst[i * 4];
    if (alpha_only) {
      d[0] = d[1] = d[2] = 0;
    } else if (luminance) {
      d[0] = d[1] = d[2] = channel(p, rmask);
    } else {
      d[0] = channel(p, bmask);
      d[1] = channel(p, gmask);
      d[2] = channel(p, rmask);
    }
    d[3] = amask ? channel(p, amask) : 255;
  }
  return true;
}

bool decode_dds_compressed(uint32_t code, const uint8_t* blocks, size_t available, int w, int h,
                           DecodedImage* out) {
  int flags;
  // DXT2 and DXT4 are the premultiplied forms; their blocks decode as DXT3 and DXT5.
  if (code == fourcc("DXT1")) flags = squish::kDxt1;
  else if (code == fourcc("DXT2") || code == fourcc("DXT3")) flags = squish::kDxt3;
  else if (code == fourcc("DXT4") || code == fourcc("DXT5")) flags = squish::kDxt5;
  else return false;
  size_t need = static_cast<size_t>(squish::GetStorageRequirements(w, h, flags));
  if (need > available) return false;
  std::vector<uint8_t>& dst = out->level_pixels[0];
  dst.resize(static_cast<size_t>(w) * h * 4);
  squish::DecompressImage(dst.data(), w, h, blocks, flags);
  rgba_to_bgra(dst);
  return true;
}

uint32_t read_u32_big_endian(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// stb makes room for a PNG chunk of image data as long as the chunk says before it reads it, so a
// hundred bytes claiming 2 GB would have it allocate 2 GB. Every chunk before the end chunk must
// lie inside the file; a file cut short otherwise is left to stb, which refuses it.
bool png_chunks_inside(const uint8_t* data, size_t size) {
  size_t pos = sizeof PNG_SIGNATURE;
  while (pos < size && size - pos >= 8) {
    uint32_t length = read_u32_big_endian(data + pos);
    if (memcmp(data + pos + 4, "IEND", 4) == 0) return true;
    if (length > size - pos - 8) return false;
    pos += 12 + static_cast<size_t>(length);
  }
  return true;
}

// The JPEG reader of this stb builds each Huffman table from the sixteen code counts of a DHT
// segment without checking that they add up to at most 256 symbols, and writes past the table
// when they do not. So before stb sees a JPEG, its markers are walked the way stb walks them (the
// header, every scan, what stands between scans) and a file with such a table is refused. Where
// the walk meets anything stb would refuse itself, it stops and leaves the verdict to stb.
// stb also decodes a scan with whatever lies in the memory of a table the file never defined, so
// a scan that needs a table not defined before it is refused too.
class JpegWalk {
 public:
  JpegWalk(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool tables_sound() {
    if (marker() != 0xD8) return true;  // not a JPEG to stb
    int m = marker();
    while (!is_frame(m)) {
      Step step = segment(m);
      if (step != Step::next) return step != Step::bad_table;
      m = marker();
      while (m == NONE) {  // stb passes over padding between segments
        if (pos_ >= size_) return true;
        m = marker();
      }
    }
    const bool progressive = m == 0xC2;
    skip(length() - 2);
    for (m = marker(); m != 0xD9 && pos_ < size_; m = marker()) {
      if (m == 0xDA) {
        if (!scan_tables_defined(progressive)) return false;
        m = entropy_data_end();
        if (m == 0xD9 || m == NONE) return true;
        pos_ -= 2;  // read the marker again at the top
      } else if (m == 0xDC) {
        skip(4);
      } else {
        Step step = segment(m);
        if (step != Step::next) return step != Step::bad_table;
      }
    }
    return true;
  }

 private:
  enum class Step { next, stop, bad_table };
  static constexpr int NONE = 0xFF;

  int byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  int length() {
    int hi = byte();
    return hi << 8 | byte();
  }
  void skip(long n) { pos_ = n <= 0 ? pos_ : std::min(size_, pos_ + static_cast<size_t>(n)); }
  static bool is_frame(int m) { return m == 0xC0 || m == 0xC1 || m == 0xC2; }

  // A marker where stb expects one: 0xFF, any fill bytes, then the code; NONE when the byte there
  // is not 0xFF.
  int marker() {
    int x = byte();
    if (x != 0xFF) return NONE;
    while (x == 0xFF && pos_ < size_) x = byte();
    return x;
  }

  // After a scan header: the first marker in the coded data that is neither a stuffed zero nor a
  // restart, with the position just past it.
  int entropy_data_end() {
    while (pos_ < size_) {
      if (byte() != 0xFF) continue;
      int c = byte();
      while (c == 0xFF && pos_ < size_) c = byte();
      if (c != 0 && (c < 0xD0 || c > 0xD7)) return c;
    }
    return NONE;
  }

  Step segment(int m) {
    if (m == 0xC4) return huffman_tables(length() - 2);
    if (m == 0xDB || m == 0xDD || (m >= 0xE0 && m <= 0xEF) || m == 0xFE) {
      int n = length();
      if (n < 2) return Step::stop;
      skip(n - 2);
      return Step::next;
    }
    return Step::stop;
  }

  // A scan header, read up to its end: false when the scan needs a table not yet defined (a
  // progressive scan needs the DC table in a first DC pass and the AC table in an AC pass, any
  // other scan both).
  bool scan_tables_defined(bool progressive) {
    const size_t end = pos_ + static_cast<size_t>(std::max(length() - 2, 0));
    const int count = byte();
    if (count < 1 || count > 4 || pos_ + count * 2 + 3 > size_) {
      pos_ = std::min(end, size_);
      return true;  // stb refuses the scan itself
    }
    int selectors[4];
    for (int i = 0; i < count; ++i) {
      byte();  // component id
      selectors[i] = byte();
    }
    const int first = byte();
    byte();  // last coefficient
    const int refining = byte() >> 4;
    pos_ = std::min(end, size_);
    const bool dc = !progressive || (first == 0 && refining == 0);
    const bool ac = !progressive || first != 0;
    for (int i = 0; i < count; ++i) {
      const int dc_table = selectors[i] >> 4, ac_table = selectors[i] & 15;
      if (dc_table > 3 || ac_table > 3) return true;  // stb refuses the scan itself
      if ((dc && !defined_[0][dc_table]) || (ac && !defined_[1][ac_table])) return false;
    }
    return true;
  }

  Step huffman_tables(int left) {
    while (left > 0) {
      int kind = byte();
      if ((kind >> 4) > 1 || (kind & 15) > 3) return Step::stop;
      defined_[kind >> 4][kind & 15] = true;
      int symbols = 0;
      for (int i = 0; i < 16; ++i) symbols += byte();
      if (symbols > 256) return Step::bad_table;
      skip(symbols);
      left -= 17 + symbols;
    }
    return left == 0 ? Step::next : Step::stop;
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool defined_[2][4] = {};  // [DC, AC][table]
};

}  // namespace

bool decode_bmp(const uint8_t* data, size_t size, DecodedImage* out) {
  clear_image(out);
  if (!data || !bmp_header_fits(data, size) || size > 0x7fffffff) return false;
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!pixels) return false;
  if (!side_ok(w, h)) {
    stbi_image_free(pixels);
    return false;
  }
  out->level_pixels[0].assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  rgba_to_bgra(out->level_pixels[0]);
  // In an uncompressed 32-bit BMP the fourth byte is unused, not alpha: whatever a paint program
  // left there must not punch holes in the texture. Alpha comes only with an explicit mask.
  if (read_u32(data + 14) >= 40 && read_u16(data + 28) == 32 && read_u32(data + 30) == 0)
    for (size_t i = 3; i < out->level_pixels[0].size(); i += 4) out->level_pixels[0][i] = 255;
  out->width = w;
  out->height = h;
  out->levels = 1;
  return true;
}

bool decode_dds(const uint8_t* data, size_t size, DecodedImage* out) {
  clear_image(out);
  if (!data || size < 128 || memcmp(data, "DDS ", 4) != 0 || read_u32(data + 4) != 124)
    return false;
  int64_t h = read_u32(data + 12), w = read_u32(data + 16);
  if (!side_ok(w, h)) return false;
  const uint8_t* pf = data + 76;
  uint32_t pf_flags = read_u32(pf + 4);
  const uint8_t* pixels = data + 128;
  size_t available = size - 128;
  bool ok;
  if (pf_flags & DDPF_FOURCC)
    ok = decode_dds_compressed(read_u32(pf + 8), pixels, available, static_cast<int>(w),
                               static_cast<int>(h), out);
  else
    ok = decode_dds_uncompressed(pf, pixels, available, static_cast<int>(w), static_cast<int>(h),
                                 (read_u32(data + 8) & DDSD_PITCH) ? read_u32(data + 20) : 0, out);
  if (!ok) {
    clear_image(out);
    return false;
  }
  // Only the top level is read; the chain is rebuilt as the caller asks.
  out->width = static_cast<int>(w);
  out->height = static_cast<int>(h);
  out->levels = 1;
  return true;
}

bool decode_image(const uint8_t* data, size_t size, DecodedImage* out) {
  if (data && size >= 4 && memcmp(data, "DDS ", 4) == 0) return decode_dds(data, size, out);
  if (data && size >= 2 && data[0] == 'B' && data[1] == 'M') return decode_bmp(data, size, out);
  clear_image(out);
  if (!data || size == 0 || size > 0x7fffffff) return false;
  // PNG and JPEG are bounded by stb itself. TGA is not read: it has no signature, so any file
  // named as a texture (a map's own block file, say) would be taken for a picture of some size.
  if (data[0] == 0xFF && !JpegWalk(data, size).tables_sound()) return false;
  if (size >= sizeof PNG_SIGNATURE && memcmp(data, PNG_SIGNATURE, sizeof PNG_SIGNATURE) == 0 &&
      !png_chunks_inside(data, size))
    return false;
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels) || !side_ok(w, h))
    return false;
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!pixels) return false;
  out->level_pixels[0].assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  rgba_to_bgra(out->level_pixels[0]);
  out->width = w;
  out->height = h;
  out->levels = 1;
  return true;
}

int full_mip_count(int width, int height) {
  int n = 1;
  while ((width > 1 || height > 1) && n < IMAGE_MAX_LEVELS) {
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
    ++n;
  }
  return n;
}

void build_mip_chain(DecodedImage* image, int levels) {
  if (image->levels < 1) return;
  int full = full_mip_count(image->width, image->height);
  if (levels <= 0 || levels > full) levels = full;
  int w = image->width, h = image->height;
  for (int level = 1; level < levels; ++level) {
    int nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
    const std::vector<uint8_t>& src = image->level_pixels[level - 1];
    std::vector<uint8_t>& dst = image->level_pixels[level];
    dst.assign(static_cast<size_t>(nw) * nh * 4, 0);
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x)
        for (int c = 0; c < 4; ++c) {
          // A side of 1 keeps its single row or column.
          int x0 = w > 1 ? 2 * x : x, y0 = h > 1 ? 2 * y : y;
          int x1 = w > 1 ? x0 + 1 : x0, y1 = h > 1 ? y0 + 1 : y0;
          int sum = src[(static_cast<size_t>(y0) * w + x0) * 4 + c] +
                    src[(static_cast<size_t>(y0) * w + x1) * 4 + c] +
                    src[(static_cast<size_t>(y1) * w + x0) * 4 + c] +
                    src[(static_cast<size_t>(y1) * w + x1) * 4 + c];
          dst[(static_cast<size_t>(y) * nw + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
        }
    w = nw;
    h = nh;
  }
  for (int level = levels; level < IMAGE_MAX_LEVELS; ++level) image->level_pixels[level].clear();
  image->levels = levels;
}

bool read_game_file(const char* path, std::vector<uint8_t>* out, size_t max_bytes) {
  out->clear();
  if (!path) return false;
  FILE* f = open_game_file(path, "rb");
  if (!f) return false;
  uint8_t chunk[16384];
  size_t n;
  bool ok = true;
  while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) {
    if (out->size() + n > max_bytes) {
      ok = false;
      break;
    }
    out->insert(out->end(), chunk, chunk + n);
  }
  fclose(f);
  if (!ok) out->clear();
  return ok;
}
