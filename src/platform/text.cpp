#include "platform/text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

static bool convert(const char* to, const char* from, const char* in, char* out, int out_size) {
  if (!out || out_size <= 0) return false;
  out[0] = 0;
  if (!in) return false;
  iconv_t cd = iconv_open(to, from);
  if (cd == (iconv_t)-1) return false;
  char* src = const_cast<char*>(in);
  size_t src_left = std::strlen(in);
  char* dst = out;
  size_t dst_left = (size_t)out_size - 1;  // room for the terminator
  while (src_left > 0) {
    if (iconv(cd, &src, &src_left, &dst, &dst_left) != (size_t)-1) break;
    if (errno == E2BIG) break;  // cut: iconv stops on a character boundary
    // An unconvertible or cut-off sequence: skip one byte and mark the gap.
    ++src;
    --src_left;
    if (dst_left == 0) break;
    *dst++ = '?';
    --dst_left;
  }
  *dst = 0;
  iconv_close(cd);
  return true;
}

bool cp932_to_utf8(const char* in, char* out, int out_size) {
  return convert("UTF-8", "CP932", in, out, out_size);
}

bool utf8_to_cp932(const char* in, char* out, int out_size) {
  return convert("CP932", "UTF-8", in, out, out_size);
}

int utf8_next(const char* s, uint32_t* code_point) {
  const unsigned char* u = reinterpret_cast<const unsigned char*>(s);
  *code_point = 0;
  if (!u[0]) return 0;
  // The lead byte tells the length; every byte after it must be a continuation byte.
  int length = u[0] < 0x80 ? 1 : (u[0] & 0xe0) == 0xc0 ? 2 : (u[0] & 0xf0) == 0xe0 ? 3
             : (u[0] & 0xf8) == 0xf0 ? 4 : 0;
  if (length == 0) return 1;
  static const unsigned char LEAD_MASK[5] = {0, 0x7f, 0x1f, 0x0f, 0x07};
  uint32_t value = u[0] & LEAD_MASK[length];
  for (int i = 1; i < length; ++i) {
    if ((u[i] & 0xc0) != 0x80) return 1;
    value = value << 6 | (u[i] & 0x3f);
  }
  *code_point = value;
  return length;
}
