// What a decoded picture must satisfy whatever file it came from, and the mipmap chain built on it.
#pragma once
#include <cstdlib>

#include "platform/image.h"

inline void check_decoded(DecodedImage* image) {
  if (image->width < 1 || image->height < 1 || image->width > IMAGE_MAX_SIDE ||
      image->height > IMAGE_MAX_SIDE || image->levels < 1)
    std::abort();
  if (image->level_pixels[0].size() != static_cast<size_t>(image->width) * image->height * 4)
    std::abort();
  build_mip_chain(image, 0);
  if (image->levels != full_mip_count(image->width, image->height)) std::abort();
}
