#include "platform/clock.h"

#include <SDL.h>
#include <time.h>

FakeClockSleeps fake_clock_sleeps;

static bool fake = false;
static uint32_t fake_now = 0;
static uint32_t fake_step = 1;

uint32_t clock_ms() {
  if (!fake) {
    // Milliseconds since the machine started, like the system timer the pacing was tuned on:
    // the counting of whole seconds relies on the clock being well past 1000 at the first frame.
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint32_t)((uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u);
  }
  uint32_t now = fake_now;
  fake_now += fake_step;
  return now;
}

void clock_sleep(uint32_t ms) {
  if (!fake) {
    SDL_Delay(ms);
    return;
  }
  fake_now += ms;
  fake_clock_sleeps.count++;
  fake_clock_sleeps.last_ms = ms;
  fake_clock_sleeps.total_ms += ms;
}

void clock_use_fake(bool on, uint32_t start_ms, uint32_t step_per_read) {
  fake = on;
  fake_now = start_ms;
  fake_step = step_per_read;
  fake_clock_sleeps = {};
}

bool clock_is_fake() { return fake; }
void fake_clock_set(uint32_t ms) { fake_now = ms; }
void fake_clock_advance(uint32_t ms) { fake_now += ms; }
