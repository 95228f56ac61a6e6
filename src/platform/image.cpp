#include "platform/image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <zlib.h>

#include "platform/files.h"
#include "platform/refusal.h"

#define STBI_NO_STDIO
#include <stb/stb_image.h>  // compiled in image_stb.cpp

namespace {

void clear_image(DecodedImage* out) {
  out->width = out->height = out->levels = 0;
  for (auto& level : out->level_pixels) level.clear();
}

// RGBA bytes to the B, G, R, A order textures are made from.
void rgba_to_bgra(std::vector<uint8_t>& pixels) {
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) std::swap(pixels[i], pixels[i + 2]);
}

uint32_t read_u32_big_endian(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// stb makes room for a PNG chunk of image data as long as the chunk says before it reads it, so a
// hundred bytes claiming 2 GB would have it allocate 2 GB. Every chunk before the end chunk must
// lie inside the file; a file cut short otherwise is left to stb, which refuses it.
bool png_chunks_inside(const uint8_t* data, size_t size, Refusal* why) {
  size_t pos = sizeof PNG_SIGNATURE;
  while (pos < size && size - pos >= 8) {
    const uint32_t length = read_u32_big_endian(data + pos);
    if (memcmp(data + pos + 4, "IEND", 4) == 0) return true;
    if (length > size - pos - 8)
      return refuse(why, "PNG chunk of %u bytes at offset %zu runs past the end of the file", length,
                    pos);
    pos += 12 + static_cast<size_t>(length);
  }
  return true;
}

void put_u32_big_endian(std::vector<uint8_t>* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

// stb expands a paletted PNG through a palette array it never clears, so an index past the
// file's palette would show whatever memory held. Such a file is handed to stb with each palette
// made full length, the added entries black (and opaque: stb gives entries past the transparency
// chunk full alpha). `copy` receives the mended file; false when no palette needed mending.
bool png_palette_completed(const uint8_t* data, size_t size, std::vector<uint8_t>* copy) {
  const size_t ihdr = sizeof PNG_SIGNATURE;
  if (size < ihdr + 8 + 13 || memcmp(data + ihdr + 4, "IHDR", 4) != 0 || data[ihdr + 17] != 3)
    return false;  // not paletted (or broken, which stb says)
  const int depth = data[ihdr + 16];
  if (depth < 1 || depth > 8) return false;
  const uint32_t full = 3u << depth;
  bool mended = false;
  copy->assign(data, data + ihdr);
  size_t pos = ihdr;
  while (size - pos >= 12) {
    const uint32_t length = read_u32_big_endian(data + pos);
    if (length > size - pos - 12) break;
    if (memcmp(data + pos + 4, "PLTE", 4) == 0 && length % 3 == 0 && length < full) {
      put_u32_big_endian(copy, full);
      const size_t type_at = copy->size();
      copy->insert(copy->end(), data + pos + 4, data + pos + 8 + length);
      copy->insert(copy->end(), full - length, 0);
      put_u32_big_endian(copy, static_cast<uint32_t>(crc32(0, copy->data() + type_at, full + 4)));
      mended = true;
    } else {
      copy->insert(copy->end(), data + pos, data + pos + 12 + length);
    }
    pos += 12 + static_cast<size_t>(length);
  }
  copy->insert(copy->end(), data + pos, data + size);
  return mended;
}

// The JPEG reader of this stb builds each Huffman table from the sixteen code counts of a DHT
// segment without checking that they add up to at most 256 symbols, and writes past the table
// when they do not. So before stb sees a JPEG, its markers are walked the way stb walks them (the
// header, every scan, what stands between scans) and a file with such a table is refused. Where
// the walk meets anything stb would refuse itself, it stops and leaves the verdict to stb.
// stb also decodes with whatever lies in the memory of a table the file never defined, so a scan
// that needs a Huffman table not defined before it is refused too, and so is a component whose
// quantisation table is never defined (before its scan, or for a progressive file before the end,
// when the coefficients are dequantised).
class JpegWalk {
 public:
  JpegWalk(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool tables_sound(Refusal* why) {
    why_ = why;
    if (marker() != 0xD8) return true;  // not a JPEG to stb
    int m = marker();
    while (!is_frame(m)) {
      Step step = segment(m);
      if (step != Step::next) return step != Step::bad;
      m = marker();
      while (m == NONE) {  // stb passes over padding between segments
        if (pos_ >= size_) return true;
        m = marker();
      }
    }
    progressive_ = m == 0xC2;
    frame();
    for (m = marker(); m != 0xD9 && pos_ < size_; m = marker()) {
      if (m == 0xDA) {
        if (!scan_tables_defined()) return false;
        m = entropy_data_end();
        if (m == 0xD9 || m == NONE) break;
        pos_ -= 2;  // read the marker again at the top
      } else if (m == 0xDC) {
        skip(4);
      } else {
        Step step = segment(m);
        if (step == Step::bad) return false;
        if (step == Step::stop) return true;
      }
    }
    return !progressive_ || quantisation_defined(component_count_, components_);
  }

 private:
  enum class Step { next, stop, bad };
  static constexpr int NONE = 0xFF;

  struct Component {
    int id, table;
  };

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
    if (m == 0xDB) return quantisation_tables(length() - 2);
    if (m == 0xDD || (m >= 0xE0 && m <= 0xEF) || m == 0xFE) {
      int n = length();
      if (n < 2) return Step::stop;
      skip(n - 2);
      return Step::next;
    }
    return Step::stop;
  }

  // The frame header: each component's id and quantisation table.
  void frame() {
    const int segment_length = length();
    const size_t end = pos_ + static_cast<size_t>(std::max(segment_length - 2, 0));
    skip(5);  // precision, height, width
    component_count_ = std::min(byte(), 4);
    for (int i = 0; i < component_count_; ++i) {
      components_[i].id = byte();
      byte();  // sampling
      components_[i].table = byte();
    }
    pos_ = std::min(end, size_);
  }

  bool quantisation_defined(int count, const Component* list) {
    for (int i = 0; i < count; ++i) {
      const int t = list[i].table;
      if (t <= 3 && !quantisation_[t])
        return refuse(why_, "JPEG component %d uses quantisation table %d, which the file never "
                      "defines", list[i].id, t);
    }
    return true;
  }

  // A scan header, read up to its end: false when the scan needs a table not yet defined (a
  // progressive scan needs the DC table in a first DC pass and the AC table in an AC pass, any
  // other scan both).
  bool scan_tables_defined() {
    const int segment_length = length();
    const size_t end = pos_ + static_cast<size_t>(std::max(segment_length - 2, 0));
    const int count = byte();
    if (count < 1 || count > 4 || pos_ + count * 2 + 3 > size_) {
      pos_ = std::min(end, size_);
      return true;  // stb refuses the scan itself
    }
    int selectors[4];
    Component used[4] = {};
    int used_count = 0;
    for (int i = 0; i < count; ++i) {
      const int id = byte();
      selectors[i] = byte();
      // A selector names one component: the first of its id (a frame may give two one id).
      for (int c = 0; c < component_count_; ++c)
        if (components_[c].id == id) {
          used[used_count++] = components_[c];
          break;
        }
    }
    const int first = byte();
    byte();  // last coefficient
    const int refining = byte() >> 4;
    pos_ = std::min(end, size_);
    const bool dc = !progressive_ || (first == 0 && refining == 0);
    const bool ac = !progressive_ || first != 0;
    for (int i = 0; i < count; ++i) {
      const int dc_table = selectors[i] >> 4, ac_table = selectors[i] & 15;
      if (dc_table > 3 || ac_table > 3) return true;  // stb refuses the scan itself
      if ((dc && !huffman_[0][dc_table]) || (ac && !huffman_[1][ac_table]))
        return refuse(why_, "JPEG scan uses a Huffman table the file never defines");
    }
    return progressive_ || quantisation_defined(used_count, used);
  }

  Step huffman_tables(int left) {
    while (left > 0) {
      int kind = byte();
      if ((kind >> 4) > 1 || (kind & 15) > 3) return Step::stop;
      huffman_[kind >> 4][kind & 15] = true;
      int symbols = 0;
      for (int i = 0; i < 16; ++i) symbols += byte();
      if (symbols > 256) {
        refuse(why_, "JPEG Huffman table of %d symbols (at most 256)", symbols);
        return Step::bad;
      }
      skip(symbols);
      left -= 17 + symbols;
    }
    return left == 0 ? Step::next : Step::stop;
  }

  Step quantisation_tables(int left) {
    while (left > 0) {
      const int kind = byte();
      if ((kind >> 4) > 1 || (kind & 15) > 3) return Step::stop;
      quantisation_[kind & 15] = true;
      const int bytes = (kind >> 4) ? 128 : 64;
      skip(bytes);
      left -= 1 + bytes;
    }
    return left == 0 ? Step::next : Step::stop;
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  Refusal* why_ = nullptr;
  bool progressive_ = false;
  bool huffman_[2][4] = {};  // [DC, AC][table]
  bool quantisation_[4] = {};
  Component components_[4] = {};
  int component_count_ = 0;
};

}  // namespace

bool decode_image(const uint8_t* data, size_t size, DecodedImage* out, Refusal* why) {
  if (data && size >= 4 && memcmp(data, "DDS ", 4) == 0) return decode_dds(data, size, out, why);
  if (data && size >= 2 && data[0] == 'B' && data[1] == 'M') return decode_bmp(data, size, out, why);
  clear_image(out);
  if (!data || size == 0) return refuse(why, "empty file");
  if (size > 0x7fffffff) return refuse(why, "file larger than 2 GB");
  const bool png = size >= sizeof PNG_SIGNATURE && memcmp(data, PNG_SIGNATURE, 8) == 0;
  const bool jpeg = data[0] == 0xFF;  // stb passes over fill bytes before the start marker
  // TGA is not read: it has no signature, so any file named as a texture (a map's own block
  // file, say) would be taken for a picture of some size.
  if (!png && !jpeg) {
    if (size >= 4 && memcmp(data, "GIF8", 4) == 0) return refuse(why, "GIF pictures are not read");
    return refuse(why, "not a picture: no BMP, DDS, PNG or JPEG signature");
  }
  if (jpeg && !JpegWalk(data, size).tables_sound(why)) return false;
  std::vector<uint8_t> mended;
  if (png) {
    if (!png_chunks_inside(data, size, why)) return false;
    if (png_palette_completed(data, size, &mended)) data = mended.data(), size = mended.size();
  }
  const char* form = png ? "PNG" : "JPEG";
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels))
    return refuse(why, "broken %s: %s", form, stbi_failure_reason());
  if (w < 1 || h < 1 || w > IMAGE_MAX_SIDE || h > IMAGE_MAX_SIDE)
    return refuse(why, "%s of %d x %d pixels: at most %d a side", form, w, h, IMAGE_MAX_SIDE);
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!pixels) return refuse(why, "broken %s: %s", form, stbi_failure_reason());
  out->level_pixels[0].assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  rgba_to_bgra(out->level_pixels[0]);
  out->width = w;
  out->height = h;
  out->levels = 1;
  return true;
}

uint8_t masked_channel(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!(mask & (1u << shift))) ++shift;
  const uint64_t max = mask >> shift;
  const uint64_t v = (pixel & mask) >> shift;
  return static_cast<uint8_t>((v * 255 + max / 2) / max);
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

bool read_game_file(const char* path, std::vector<uint8_t>* out, size_t max_bytes, Refusal* why) {
  out->clear();
  if (!path) return false;
  FILE* f = open_game_file(path, "rb");
  if (!f) return false;
  uint8_t chunk[16384];
  size_t n;
  bool ok = true;
  while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) {
    if (out->size() + n > max_bytes) {
      ok = refuse(why, "file larger than %zu MB", max_bytes >> 20);
      break;
    }
    out->insert(out->end(), chunk, chunk + n);
  }
  if (ok && ferror(f)) ok = refuse(why, "the file cannot be read");
  fclose(f);
  if (!ok) out->clear();
  return ok;
}
