#include "platform/dialog.h"

#include <cstdio>

void platform_error_box(const char* caption, const char* text_cp932) {
  std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text_cp932 ? text_cp932 : "");
}
