// Picture decoders for textures: BMP (every header, depth, bit-mask and run-length form a paint
// program writes; our own reader), PNG and JPEG (through stb_image, with the checks that make it
// safe on any file) and DDS (DXT1 with and without 1-bit alpha, DXT3, DXT5, uncompressed 8- to
// 32-bit with any channel masks inside the pixel, and the DX10 header around those formats). Every
// decoder checks the sizes its header claims against the bytes there are: a truncated or lying
// file is refused, never read past, and every refusal says why (platform/refusal.h). No decoder
// ever shows memory it did not write: a palette index past its palette is black.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct Refusal;

constexpr int IMAGE_MAX_SIDE = 4096;
constexpr int IMAGE_MAX_LEVELS = 16;

// A decoded picture and its mipmap chain, 32-bit pixels in memory order B, G, R, A (A8R8G8B8),
// top row first.
struct DecodedImage {
  int width = 0;
  int height = 0;
  int levels = 0;
  std::vector<uint8_t> level_pixels[IMAGE_MAX_LEVELS];
};

// Decodes level 0 of a file held in memory; false (and `out` empty, the reason in `why` when
// given) when it is not a picture we read or when its header does not fit its size.
bool decode_image(const uint8_t* data, size_t size, DecodedImage* out, Refusal* why = nullptr);
bool decode_bmp(const uint8_t* data, size_t size, DecodedImage* out, Refusal* why = nullptr);
bool decode_dds(const uint8_t* data, size_t size, DecodedImage* out, Refusal* why = nullptr);

// The value under a channel's bit mask inside a pixel, scaled with rounding to 0 .. 255 (a 5-bit
// 31 is 255, not 248); a channel without a mask is 0. BMP and DDS masks follow one rule.
uint8_t masked_channel(uint32_t pixel, uint32_t mask);

// Number of levels a full chain of a w x h picture has (down to 1 x 1).
int full_mip_count(int width, int height);
// Builds levels 1 .. levels - 1 from level 0 by averaging 2 x 2 texels (a linear filter);
// `levels` 0 means the full chain; more than the full chain is cut to it.
void build_mip_chain(DecodedImage* image, int levels);

// Reads a whole file through open_game_file, at most `max_bytes`; false when it cannot be read.
// A missing file leaves `why` empty (optional files may be missing); one too large says so.
bool read_game_file(const char* path, std::vector<uint8_t>* out, size_t max_bytes,
                    Refusal* why = nullptr);

