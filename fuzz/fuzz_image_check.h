// What a decoded picture must satisfy whatever file it came from, and the mipmap chain built on it;
// and what a refusal must: no picture, and a reason to show (every way a reader can refuse a file
// names its cause, for the player and for the add-on checker).
#pragma once
#include <cstdlib>

#include "platform/image.h"
#include "platform/refusal.h"

inline void check_refused(const DecodedImage& image, const Refusal& why) {
  if (image.levels != 0 || image.width != 0 || !image.level_pixels[0].empty()) std::abort();
  if (why.text[0] == 0) std::abort();
}

inline void check_decoded(DecodedImage* image) {
  if (image->width < 1 || image->height < 1 || image->width > IMAGE_MAX_SIDE ||
      image->height > IMAGE_MAX_SIDE || image->levels < 1)
    std::abort();
  if (image->level_pixels[0].size() != static_cast<size_t>(image->width) * image->height * 4)
    std::abort();
  build_mip_chain(image, 0);
  if (image->levels != full_mip_count(image->width, image->height)) std::abort();
}
