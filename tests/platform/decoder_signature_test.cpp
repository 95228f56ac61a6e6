#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/image.h"

// A file with no picture signature is no picture, whatever its bytes would mean in a headerless
// format: block texture names can name any file of a map folder.
TEST(ImageSignature, BytesWithoutASignatureAreRefused) {
  // An 18-byte header of a headerless format (uncompressed 24-bit, 4 x 4) and its pixels.
  std::vector<uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 0, 24, 0};
  bytes.resize(bytes.size() + 4 * 4 * 3, 0x80);
  DecodedImage image;
  EXPECT_FALSE(decode_image(bytes.data(), bytes.size(), &image));
  EXPECT_EQ(image.width, 0);
}
