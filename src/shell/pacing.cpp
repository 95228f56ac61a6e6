#include "shell/pacing.h"

#include "platform/clock.h"

uint32_t last_frame_end = 0;
int32_t pace_balance = 0;
int frames_this_second = 0;
int frames_last_second = 0;
uint32_t second_start = 0;

void pace_frame() {
  uint32_t now = clock_ms();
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
    if (pace_balance < -FRAME_PERIOD_MS) pace_balance = -FRAME_PERIOD_MS;
  }
  last_frame_end = clock_ms();
}

void count_frames() {
  frames_this_second++;
  if (clock_ms() >= second_start + 1000) {
    frames_last_second = frames_this_second;
    frames_this_second = 0;
    second_start = clock_ms();
  }
}
