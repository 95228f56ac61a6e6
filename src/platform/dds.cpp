// DDS textures: the 124-byte header with its pixel format, and the 20-byte DX10 header that newer
// tools write after it. DXT1 (BC1), DXT3 (BC2) and DXT5 (BC3) blocks go through libsquish; the
// uncompressed formats are read through their channel masks, which must lie inside the pixel.
// Only the top level is read (the caller rebuilds the chain), and only the first picture of an
// array or a cube.
#include <squish.h>

#include <cstring>

#include "platform/image.h"
#include "platform/refusal.h"

namespace {

uint32_t u32_at(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

constexpr uint32_t DDPF_ALPHAPIXELS = 0x1, DDPF_ALPHA = 0x2, DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_PALETTEINDEXED8 = 0x20, DDPF_RGB = 0x40, DDPF_LUMINANCE = 0x20000;
constexpr uint32_t DDSD_PITCH = 0x8;
constexpr size_t DDS_HEADER = 128, DX10_HEADER = 20;

uint32_t fourcc(const char* s) {
  return static_cast<uint32_t>(s[0]) | static_cast<uint32_t>(s[1]) << 8 |
         static_cast<uint32_t>(s[2]) << 16 | static_cast<uint32_t>(s[3]) << 24;
}

// How the pixels of one format are laid out: compressed blocks (squish flags), or an
// uncompressed pixel of `bits` with its masks.
struct PixelFormat {
  int squish_flags = 0;  // 0: uncompressed
  uint32_t bits = 0;
  uint32_t masks[4] = {};  // red, green, blue, alpha
  bool luminance = false, alpha_only = false;
};

// DXGI formats of the DX10 header that we read: format numbers (typeless, plain and sRGB forms
// alike: the game does not convert colour spaces), and what they are.
struct DxgiFormat {
  uint32_t first, last;
  PixelFormat format;
};
const DxgiFormat DXGI_FORMATS[] = {
    {27, 29, {0, 32, {0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000}}},  // R8G8B8A8
    {70, 72, {squish::kDxt1, 0, {}}},                                     // BC1
    {73, 75, {squish::kDxt3, 0, {}}},                                     // BC2
    {76, 78, {squish::kDxt5, 0, {}}},                                     // BC3
    {85, 85, {0, 16, {0xf800, 0x07e0, 0x001f, 0}}},                       // B5G6R5
    {86, 86, {0, 16, {0x7c00, 0x03e0, 0x001f, 0x8000}}},                  // B5G5R5A1
    {87, 87, {0, 32, {0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000}}},  // B8G8R8A8
    {88, 88, {0, 32, {0x00ff0000, 0x0000ff00, 0x000000ff, 0}}},           // B8G8R8X8
    {90, 91, {0, 32, {0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000}}},  // B8G8R8A8
    {92, 93, {0, 32, {0x00ff0000, 0x0000ff00, 0x000000ff, 0}}},           // B8G8R8X8
    {115, 115, {0, 16, {0x0f00, 0x00f0, 0x000f, 0xf000}}},                // B4G4R4A4
};

// Names of formats we do not read, for the reason a refusal gives.
const char* dxgi_name(uint32_t f) {
  if (f >= 79 && f <= 81) return " (BC4)";
  if (f >= 82 && f <= 84) return " (BC5)";
  if (f >= 94 && f <= 96) return " (BC6H)";
  if (f >= 97 && f <= 99) return " (BC7)";
  if (f >= 1 && f <= 22) return " (32- or 16-bit channels)";
  return "";
}

bool dx10_format(const uint8_t* ext, size_t available, PixelFormat* out, Refusal* why) {
  if (available < DX10_HEADER) return refuse(why, "DDS DX10 header cut short");
  const uint32_t dxgi = u32_at(ext), dimension = u32_at(ext + 4);
  // 1D, 2D and 3D textures all begin with their first picture; some tools leave the dimension 0.
  if (dimension == 1) return refuse(why, "DDS DX10 buffer is not a texture");
  for (const DxgiFormat& f : DXGI_FORMATS)
    if (dxgi >= f.first && dxgi <= f.last) {
      *out = f.format;
      return true;
    }
  return refuse(why, "unsupported DDS format: DXGI format %u%s", dxgi, dxgi_name(dxgi));
}

bool fourcc_format(uint32_t code, PixelFormat* out, Refusal* why) {
  // DXT2 and DXT4 are the premultiplied forms; their blocks decode as DXT3 and DXT5.
  if (code == fourcc("DXT1")) out->squish_flags = squish::kDxt1;
  else if (code == fourcc("DXT2") || code == fourcc("DXT3")) out->squish_flags = squish::kDxt3;
  else if (code == fourcc("DXT4") || code == fourcc("DXT5")) out->squish_flags = squish::kDxt5;
  else if (code < 256)
    return refuse(why, "unsupported DDS format: Direct3D format %u%s", code,
                  code >= 111 && code <= 116 ? " (floating-point channels)"
                  : code == 36 || code == 110 ? " (16-bit channels)" : "");
  else {
    char text[5];
    for (int i = 0; i < 4; ++i) {
      const char c = static_cast<char>(code >> (8 * i));
      text[i] = c >= 0x20 && c < 0x7f ? c : '?';
    }
    text[4] = 0;
    return refuse(why, "unsupported DDS format: four-character code '%s'", text);
  }
  return true;
}

// The pixel format of the 124-byte header when it names no four-character code.
bool mask_format(const uint8_t* pf, PixelFormat* out, Refusal* why) {
  const uint32_t flags = u32_at(pf + 4);
  out->bits = u32_at(pf + 12);
  for (int i = 0; i < 3; ++i) out->masks[i] = u32_at(pf + 16 + 4 * i);
  out->masks[3] = (flags & (DDPF_ALPHAPIXELS | DDPF_ALPHA)) ? u32_at(pf + 28) : 0;
  out->luminance = (flags & DDPF_LUMINANCE) != 0;
  out->alpha_only = (flags & DDPF_ALPHA) && !(flags & DDPF_RGB) && !out->luminance;
  if (flags & DDPF_PALETTEINDEXED8) return refuse(why, "paletted DDS is not read");
  if (!(flags & (DDPF_RGB | DDPF_LUMINANCE | DDPF_ALPHA)))
    return refuse(why, "unsupported DDS pixel format flags 0x%X", flags);
  return true;
}

bool check_masks(const PixelFormat& f, Refusal* why) {
  if (f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
    return refuse(why, "unsupported DDS depth of %u bits", f.bits);
  // The masks the format uses: luminance takes the red one, an alpha-only format none of them.
  const int colour_masks = f.alpha_only ? 0 : f.luminance ? 1 : 3;
  for (int i = 0; i < 4; ++i)
    if ((i < colour_masks || i == 3) && f.bits < 32 && (f.masks[i] >> f.bits) != 0)
      return refuse(why, "DDS channel mask 0x%08X lies outside its %u bits", f.masks[i], f.bits);
  if (!f.alpha_only && f.masks[0] == 0 && f.masks[1] == 0 && f.masks[2] == 0)
    return refuse(why, "DDS pixel format without colour masks");
  return true;
}

bool decode_uncompressed(const PixelFormat& f, const uint8_t* pixels, size_t available, int w,
                         int h, size_t pitch, std::vector<uint8_t>* dst, Refusal* why) {
  if (!check_masks(f, why)) return false;
  const size_t bytes = f.bits / 8;
  // Rows may be padded (the header's pitch says so); a pitch shorter than a row is ignored.
  const size_t row = static_cast<size_t>(w) * bytes;
  if (pitch < row) pitch = row;
  if (pitch * (h - 1) + row > available)
    return refuse(why, "DDS pixels cut short: %zu bytes of %zu", available, pitch * (h - 1) + row);
  dst->resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
    const uint8_t* s = pixels + (i / w) * pitch + (i % w) * bytes;
    uint32_t p = 0;
    for (size_t k = 0; k < bytes; ++k) p |= static_cast<uint32_t>(s[k]) << (8 * k);
    uint8_t* d = &(*dst)[i * 4];
    if (f.alpha_only) {
      d[0] = d[1] = d[2] = 0;
    } else if (f.luminance) {
      d[0] = d[1] = d[2] = masked_channel(p, f.masks[0]);
    } else {
      d[0] = masked_channel(p, f.masks[2]);
      d[1] = masked_channel(p, f.masks[1]);
      d[2] = masked_channel(p, f.masks[0]);
    }
    d[3] = f.masks[3] ? masked_channel(p, f.masks[3]) : 255;
  }
  return true;
}

bool decode_blocks(int flags, const uint8_t* blocks, size_t available, int w, int h,
                   std::vector<uint8_t>* dst, Refusal* why) {
  const size_t need = static_cast<size_t>(squish::GetStorageRequirements(w, h, flags));
  if (need > available) return refuse(why, "DDS blocks cut short: %zu bytes of %zu", available, need);
  dst->resize(static_cast<size_t>(w) * h * 4);
  squish::DecompressImage(dst->data(), w, h, blocks, flags);
  for (size_t i = 0; i < dst->size(); i += 4) std::swap((*dst)[i], (*dst)[i + 2]);  // RGBA to BGRA
  return true;
}

}  // namespace

bool decode_dds(const uint8_t* data, size_t size, DecodedImage* out, Refusal* why) {
  for (auto& level : out->level_pixels) level.clear();
  out->width = out->height = out->levels = 0;
  if (!data || size < 4 || memcmp(data, "DDS ", 4) != 0) return refuse(why, "not a DDS file");
  if (size < DDS_HEADER) return refuse(why, "file too short for a DDS header");
  if (u32_at(data + 4) != 124) return refuse(why, "DDS header size %u, not 124", u32_at(data + 4));
  const int64_t h = u32_at(data + 12), w = u32_at(data + 16);
  if (w < 1 || h < 1 || w > IMAGE_MAX_SIDE || h > IMAGE_MAX_SIDE)
    return refuse(why, "DDS of %lld x %lld pixels: at most %d a side", static_cast<long long>(w),
                  static_cast<long long>(h), IMAGE_MAX_SIDE);
  const uint8_t* pf = data + 76;
  size_t at = DDS_HEADER;
  PixelFormat f;
  if (u32_at(pf + 4) & DDPF_FOURCC) {
    const uint32_t code = u32_at(pf + 8);
    if (code == fourcc("DX10")) {
      if (!dx10_format(data + at, size - at, &f, why)) return false;
      at += DX10_HEADER;
    } else if (!fourcc_format(code, &f, why)) {
      return false;
    }
  } else if (!mask_format(pf, &f, why)) {
    return false;
  }
  const size_t pitch = (u32_at(data + 8) & DDSD_PITCH) ? u32_at(data + 20) : 0;
  std::vector<uint8_t>& dst = out->level_pixels[0];
  const bool ok =
      f.squish_flags
          ? decode_blocks(f.squish_flags, data + at, size - at, static_cast<int>(w),
                          static_cast<int>(h), &dst, why)
          : decode_uncompressed(f, data + at, size - at, static_cast<int>(w), static_cast<int>(h),
                                pitch, &dst, why);
  if (!ok) {
    dst.clear();
    return false;
  }
  out->width = static_cast<int>(w);
  out->height = static_cast<int>(h);
  out->levels = 1;
  return true;
}
