// Any picture a texture name can lead to: any bytes through the decoder that tells the forms
// apart by their first bytes (DDS, BMP, PNG, JPEG), then the full mipmap chain built from it.
#include "platform/image.h"
#include "fuzz_image_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodedImage image;
  Refusal why;
  if (decode_image(data, size, &image, &why)) check_decoded(&image);
  else check_refused(image, why);
  return 0;
}
