// BMP files as paint programs and exporters write them, read by our own bounded decoder: every
// header the format has had (OS/2 1.x with its 12 bytes, OS/2 2.x with 16 to 64, Windows with
// 40, 52, 56, 108 and 124), 1, 2, 4, 8, 16, 24 and 32 bits, bit masks of any width inside the
// pixel, run-length coding of 4, 8 (and OS/2's 24) bits with its escapes, rows bottom-up or
// top-down. Every value of the header is checked against the file before a byte is read.
#include <algorithm>
#include <cstring>

#include "platform/image.h"
#include "platform/refusal.h"

namespace {

uint16_t u16_at(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t u32_at(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

constexpr size_t FILE_HEADER = 14;

enum BmpCoding { CODING_RAW, CODING_RLE8, CODING_RLE4, CODING_RLE24 };

// What the headers say, once checked.
struct BmpLayout {
  int width = 0, height = 0;
  bool top_down = false;
  int bits = 0;
  BmpCoding coding = CODING_RAW;
  uint32_t masks[4] = {};  // red, green, blue, alpha; for 16, 24 and 32 bits
  size_t palette_at = 0;   // where the palette starts
  int palette_entry = 4;   // bytes per palette entry: 3 in OS/2 1.x files
  int palette_count = 0;   // entries actually in the file
  size_t pixels_at = 0;
};

// Windows knows these header sizes; OS/2 2.x headers run from 16 to 64 bytes in steps of 4, and
// share their first fields with Windows' 40-byte one.
bool windows_header(uint32_t size) {
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}
bool os2_v2_header(uint32_t size) {
  return size >= 16 && size <= 64 && size % 4 == 0 && !windows_header(size);
}

const char* compression_name(uint32_t compression, bool os2) {
  switch (compression) {
    case 3: return os2 ? " (Huffman)" : " (bit masks)";
    case 4: return os2 ? " (RLE24)" : " (a JPEG inside)";
    case 5: return " (a PNG inside)";
    default: return "";
  }
}

// The channel masks: the defaults of 16, 24 and 32 bits, or those the file gives (after a 40-byte
// header, inside the longer ones), each of which must lie inside the pixel. Alpha comes only with
// a mask that says so: the fourth byte of a plain 32-bit pixel is unused.
bool read_masks(const uint8_t* data, size_t size, uint32_t header_size, uint32_t compression,
                BmpLayout* l, size_t* after_header, Refusal* why) {
  const bool wide = l->bits != 16;
  l->masks[0] = wide ? 0xff0000 : 0x7c00;
  l->masks[1] = wide ? 0x00ff00 : 0x03e0;
  l->masks[2] = wide ? 0x0000ff : 0x001f;
  l->masks[3] = 0;
  if (compression != 3 && compression != 6) return true;
  if (l->bits != 16 && l->bits != 32)
    return refuse(why, "BMP bit masks need 16 or 32 bits, not %d", l->bits);
  // After a 40-byte header as many masks as the compression names; inside the longer headers as
  // many as they hold (three in 52 bytes, four from 56 on).
  const int count = header_size == 40 ? (compression == 6 ? 4 : 3) : (header_size >= 56 ? 4 : 3);
  if (header_size == 40) {
    *after_header += 4 * count;
    if (*after_header > size) return refuse(why, "BMP bit masks cut short");
  }
  for (int i = 0; i < count; ++i) l->masks[i] = u32_at(data + FILE_HEADER + 40 + 4 * i);
  for (uint32_t m : l->masks)
    if (l->bits < 32 && (m >> l->bits) != 0)
      return refuse(why, "BMP channel mask 0x%08X lies outside its %d bits", m, l->bits);
  return true;
}

bool read_layout(const uint8_t* data, size_t size, BmpLayout* l, Refusal* why) {
  if (size < FILE_HEADER + 12) return refuse(why, "file too short for a BMP header");
  const uint32_t header_size = u32_at(data + 14);
  const bool os2_v1 = header_size == 12, os2 = os2_v1 || os2_v2_header(header_size);
  if (!os2 && !windows_header(header_size))
    return refuse(why, "unknown BMP header size %u", header_size);
  if (FILE_HEADER + header_size > size) return refuse(why, "BMP header cut short");
  const uint8_t* h = data + FILE_HEADER;
  int64_t width, height;
  int planes;
  uint32_t compression = 0, colours_used = 0;
  if (os2_v1) {
    width = u16_at(h + 4), height = u16_at(h + 6), planes = u16_at(h + 8), l->bits = u16_at(h + 10);
  } else {
    width = static_cast<int32_t>(u32_at(h + 4));
    height = static_cast<int32_t>(u32_at(h + 8));
    planes = u16_at(h + 12), l->bits = u16_at(h + 14);
    if (header_size >= 20) compression = u32_at(h + 16);
    if (header_size >= 36) colours_used = u32_at(h + 32);
  }
  if (planes != 1) return refuse(why, "BMP with %d planes", planes);
  l->top_down = height < 0;
  if (height < 0) height = -height;
  if (width < 1 || height < 1 || width > IMAGE_MAX_SIDE || height > IMAGE_MAX_SIDE)
    return refuse(why, "BMP of %lld x %lld pixels: at most %d a side", static_cast<long long>(width),
                  static_cast<long long>(height), IMAGE_MAX_SIDE);
  l->width = static_cast<int>(width), l->height = static_cast<int>(height);
  const int b = l->bits;
  if (b != 1 && b != 2 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32)
    return refuse(why, "unsupported BMP depth of %d bits", b);

  // The coding, from the compression and the header that names it (OS/2 2.x numbers differ).
  bool coding_ok = compression == 0 || (!os2 && (compression == 3 || compression == 6));
  if (compression == 1 && b == 8) l->coding = CODING_RLE8, coding_ok = true;
  if (compression == 2 && b == 4) l->coding = CODING_RLE4, coding_ok = true;
  if (compression == 4 && os2 && b == 24) l->coding = CODING_RLE24, coding_ok = true;
  if (!coding_ok)
    return refuse(why, "unsupported BMP compression %u%s with %u-byte header and %d bits",
                  compression, compression_name(compression, os2), header_size, b);
  if (l->coding != CODING_RAW && l->top_down)
    return refuse(why, "a run-length coded BMP cannot be stored top-down");

  size_t after_header = FILE_HEADER + header_size;
  const bool masked_coding = compression == 3 || compression == 6;
  if ((b >= 16 || masked_coding) &&
      !read_masks(data, size, header_size, compression, l, &after_header, why))
    return false;

  // A palette holds what the header says (all 2^bits when it says 0), but never more than the
  // depth can index, and only the entries that stand before the pixels and inside the file.
  const uint32_t pixel_offset = u32_at(data + 10);
  if (pixel_offset < after_header || pixel_offset >= size)
    return refuse(why, "BMP pixels at offset %u, outside %zu..%zu", pixel_offset, after_header,
                  size - 1);
  l->pixels_at = pixel_offset;
  if (b <= 8) {
    l->palette_at = after_header;
    l->palette_entry = os2_v1 ? 3 : 4;
    uint32_t count = colours_used == 0 || colours_used > (1u << b) ? 1u << b : colours_used;
    const size_t room = (pixel_offset - after_header) / l->palette_entry;
    l->palette_count = static_cast<int>(count < room ? count : room);
  }
  return true;
}

// --- pixels -------------------------------------------------------------------------------------

struct Palette {
  uint8_t bgra[256][4];
};

// Entries past the file's palette are opaque black: a file that indexes past its palette shows
// black there, never whatever memory held.
void read_palette(const uint8_t* data, const BmpLayout& l, Palette* p) {
  for (auto& e : p->bgra) e[0] = e[1] = e[2] = 0, e[3] = 255;
  for (int i = 0; i < l.palette_count; ++i) {
    const uint8_t* s = data + l.palette_at + static_cast<size_t>(i) * l.palette_entry;
    p->bgra[i][0] = s[0], p->bgra[i][1] = s[1], p->bgra[i][2] = s[2];
  }
}

void put_masked(const BmpLayout& l, uint32_t pixel, uint8_t* d) {
  d[0] = masked_channel(pixel, l.masks[2]);
  d[1] = masked_channel(pixel, l.masks[1]);
  d[2] = masked_channel(pixel, l.masks[0]);
  d[3] = l.masks[3] ? masked_channel(pixel, l.masks[3]) : 255;
}

// One uncompressed row of the file into one row of B, G, R, A pixels.
void decode_row(const uint8_t* s, const BmpLayout& l, const Palette& palette, uint8_t* d) {
  const int b = l.bits;
  for (int x = 0; x < l.width; ++x, d += 4) {
    if (b <= 8) {
      const size_t bit = static_cast<size_t>(x) * b;
      const int index = (s[bit / 8] >> (8 - b - bit % 8)) & ((1 << b) - 1);
      memcpy(d, palette.bgra[index], 4);
    } else {
      const uint8_t* p = s + static_cast<size_t>(x) * (b / 8);
      uint32_t v = 0;
      for (int k = 0; k < b / 8; ++k) v |= static_cast<uint32_t>(p[k]) << (8 * k);
      put_masked(l, v, d);
    }
  }
}

size_t out_row_of(const BmpLayout& l, int file_row) {
  const int y = l.top_down ? file_row : l.height - 1 - file_row;
  return static_cast<size_t>(y) * l.width * 4;
}

bool decode_raw(const uint8_t* data, size_t size, const BmpLayout& l, const Palette& palette,
                std::vector<uint8_t>* out, Refusal* why) {
  const size_t row = (static_cast<size_t>(l.width) * l.bits + 31) / 32 * 4;
  const size_t need = row * l.height;
  if (size - l.pixels_at < need)
    return refuse(why, "BMP pixels cut short: %zu bytes of %zu", size - l.pixels_at, need);
  for (int r = 0; r < l.height; ++r)
    decode_row(data + l.pixels_at + row * r, l, palette, out->data() + out_row_of(l, r));
  return true;
}

// Run-length coded pixels: (count, value) runs and the escapes 0 0 (end of row), 0 1 (end of the
// picture), 0 2 dx dy (move on) and 0 n (n literal pixels, padded to an even byte count).
// Pixels a file skips (moves, rows ended early) keep palette entry 0, or black for 24 bits, as
// in a bitmap cleared before it is drawn. Runs past the end of a row are cut there.
class RleReader {
 public:
  RleReader(const uint8_t* data, size_t size, const BmpLayout& l, const Palette& p,
            std::vector<uint8_t>* out)
      : s_(data + l.pixels_at), n_(size - l.pixels_at), l_(l), palette_(p), out_(out) {}

  bool decode(Refusal* why) {
    uint8_t skipped[4] = {0, 0, 0, 255};  // what a pixel the file skips shows
    if (l_.coding != CODING_RLE24) memcpy(skipped, palette_.bgra[0], 4);
    for (size_t i = 0; i < out_->size(); i += 4) memcpy(&(*out_)[i], skipped, 4);
    while (y_ < l_.height) {
      if (n_ - at_ < 2) return ended_rows(why);
      const int count = s_[at_], value = s_[at_ + 1];
      at_ += 2;
      if (count > 0) {
        if (!run(count, value)) return ended_rows(why);
      } else if (value == 0) {
        x_ = 0, ++y_;
      } else if (value == 1) {
        return true;
      } else if (value == 2) {
        if (n_ - at_ < 2) return ended_rows(why);
        move(s_[at_], s_[at_ + 1]);
        at_ += 2;
      } else if (!literal(value)) {
        return ended_rows(why);
      }
    }
    return true;
  }

 private:
  // A file may end without its end-of-picture code once every row is ended.
  bool ended_rows(Refusal* why) {
    if (y_ >= l_.height) return true;
    return refuse(why, "BMP run-length data ends in row %d of %d", y_ + 1, l_.height);
  }

  bool run(int count, int value) {
    uint8_t bgr[3] = {static_cast<uint8_t>(value), 0, 0};
    if (l_.coding == CODING_RLE24) {  // the run's colour is three bytes, `value` the first
      if (n_ - at_ < 2) return false;
      bgr[1] = s_[at_], bgr[2] = s_[at_ + 1];
      at_ += 2;
    }
    for (int i = 0; i < count && x_ < l_.width; ++i) {
      const int index = l_.coding == CODING_RLE4 ? (i % 2 ? value & 15 : value >> 4) : value;
      put(x_++, y_, index, l_.coding == CODING_RLE24 ? bgr : nullptr);
    }
    return true;
  }

  bool literal(int count) {
    const size_t bytes = l_.coding == CODING_RLE4    ? (static_cast<size_t>(count) + 1) / 2
                         : l_.coding == CODING_RLE24 ? static_cast<size_t>(count) * 3
                                                     : static_cast<size_t>(count);
    if (n_ - at_ < bytes) return false;
    const uint8_t* p = s_ + at_;
    for (int i = 0; i < count && x_ < l_.width; ++i) {
      const int index = l_.coding == CODING_RLE4 ? (i % 2 ? p[i / 2] & 15 : p[i / 2] >> 4) : p[i];
      put(x_++, y_, index, l_.coding == CODING_RLE24 ? p + 3 * i : nullptr);
    }
    at_ = std::min(n_, at_ + bytes + (bytes & 1));
    return true;
  }

  void move(int dx, int dy) {
    x_ = std::min(x_ + dx, l_.width);
    y_ = std::min(y_ + dy, l_.height);
  }

  // Pixel (x, file row r) from a palette index, or from B, G, R bytes when `bgr` is given.
  void put(int x, int r, int index, const uint8_t* bgr) {
    if (x < 0 || x >= l_.width || r < 0 || r >= l_.height) return;
    uint8_t* d = out_->data() + out_row_of(l_, r) + static_cast<size_t>(x) * 4;
    if (bgr) {
      d[0] = bgr[0], d[1] = bgr[1], d[2] = bgr[2], d[3] = 255;
    } else {
      memcpy(d, palette_.bgra[index], 4);
    }
  }

  const uint8_t* s_;
  size_t n_;
  size_t at_ = 0;
  const BmpLayout& l_;
  const Palette& palette_;
  std::vector<uint8_t>* out_;
  int x_ = 0, y_ = 0;
};

}  // namespace

bool decode_bmp(const uint8_t* data, size_t size, DecodedImage* out, Refusal* why) {
  for (auto& level : out->level_pixels) level.clear();
  out->width = out->height = out->levels = 0;
  if (!data || size < 2 || data[0] != 'B' || data[1] != 'M') return refuse(why, "not a BMP file");
  BmpLayout l;
  if (!read_layout(data, size, &l, why)) return false;
  Palette palette;
  read_palette(data, l, &palette);
  std::vector<uint8_t>& pixels = out->level_pixels[0];
  pixels.assign(static_cast<size_t>(l.width) * l.height * 4, 0);
  const bool ok = l.coding == CODING_RAW ? decode_raw(data, size, l, palette, &pixels, why)
                                         : RleReader(data, size, l, palette, &pixels).decode(why);
  if (!ok) {
    pixels.clear();
    return false;
  }
  out->width = l.width;
  out->height = l.height;
  out->levels = 1;
  return true;
}
