/*
 * Keeps the timing and key state that one frame hands to the next. read_keyboard moves the current
 * keys into the previous set, pace_frame spaces frames by FRAME_PERIOD_MS from last_frame_end, and
 * count_frames publishes a total about once a second.
 */
#include "shell/main_loop.h"

#include <cstdarg>
#include <cstdio>

#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/input.h"

int running = 0;
void* main_window = nullptr;
uint8_t key_state[256];
uint8_t prev_key_state[256];

uint32_t last_frame_end = 0;
int32_t pace_balance = 0;
int frames_this_second = 0;
int frames_last_second = 0;
uint32_t second_start = 0;

static bool in_range(int vk) { return vk >= 0 && vk < 256; }

bool key_down(int vk) { return in_range(vk) && (key_state[vk] & 0x80) != 0; }

bool key_pressed(int vk) {
  return in_range(vk) && (key_state[vk] & 0x80) && !(prev_key_state[vk] & 0x80);
}

bool key_released(int vk) {
  return in_range(vk) && !(key_state[vk] & 0x80) && (prev_key_state[vk] & 0x80);
}

void read_keyboard() {
  for (int i = 0; i < 256; ++i) prev_key_state[i] = key_state[i];
  input_read_keys(key_state);
}

void pace_frame() {
  uint32_t now = clock_ms();
  // Taken as a signed difference, so a late frame gives a negative number: 5 ms overdue is -5.
  int32_t remaining = (int32_t)(last_frame_end + FRAME_PERIOD_MS - now);
  if (remaining > 0) {
    if (pace_balance + remaining < FRAME_PERIOD_MS) {
      // Early, but there is lateness to make up: start the next frame at once.
      pace_balance += remaining;
    } else {
      // Sleep for all but the last 2 ms, then poll, so the sleep's coarseness never makes us late.
      if (remaining >= 10) clock_sleep((uint32_t)(remaining - 2));
      while (clock_ms() < last_frame_end + FRAME_PERIOD_MS) {
      }
    }
  } else if (last_frame_end != 0) {
    pace_balance += remaining;
    // Lateness is capped at one period, so a long stall is not followed by a run of hurried
    // frames.
    if (pace_balance < -FRAME_PERIOD_MS) pace_balance = -FRAME_PERIOD_MS;
  }
  last_frame_end = clock_ms();
}

void count_frames() {
  frames_this_second++;
  // The next second starts from the clock: with second_start at 5000, a call at 6010 publishes the
  // count and restarts from 6010.
  if (clock_ms() >= second_start + 1000) {
    frames_last_second = frames_this_second;
    frames_this_second = 0;
    second_start = clock_ms();
  }
}

void show_error(const char* caption, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  // Longer text is cut to 255 characters.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  platform_error_box(caption, text);
}
