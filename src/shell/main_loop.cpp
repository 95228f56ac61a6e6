#include "shell/main_loop.h"

#include <cstdarg>
#include <cstdio>

#include "platform/dialog.h"

int running = 0;
uint8_t key_state[256];
uint8_t prev_key_state[256];

static bool in_range(int vk) { return vk >= 0 && vk < 256; }

bool key_down(int vk) { return in_range(vk) && (key_state[vk] & 0x80) != 0; }

bool key_pressed(int vk) {
  return in_range(vk) && (key_state[vk] & 0x80) && !(prev_key_state[vk] & 0x80);
}

bool key_released(int vk) {
  return in_range(vk) && !(key_state[vk] & 0x80) && (prev_key_state[vk] & 0x80);
}

void show_error(const char* caption, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  platform_error_box(caption, text);
}
