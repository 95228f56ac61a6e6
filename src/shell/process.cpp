/*
 * Holds the run flag and turns printf-style arguments into the finished string that the platform's
 * error box takes.
 */
#include "shell/process.h"

#include <cstdarg>
#include <cstdio>

#include "platform/dialog.h"

int running = 0;

void show_error(const char* caption, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  platform_error_box(caption, text);
}
