// DDS pictures: any bytes through the container reader and block decoders, then the full mipmap
// chain built from what it gave.
#include <cstdlib>

#include "platform/image.h"
#include "fuzz_image_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodedImage image;
  Refusal why;
  if (decode_dds(data, size, &image, &why)) check_decoded(&image);
  else check_refused(image, why);
  return 0;
}
