// The millisecond clock and sleep the frame pacing runs on. A fake clock can stand in for the real
// one, so tests and deterministic runs see exact frame times and never really wait.
#pragma once
#include <cstdint>

// Milliseconds since the machine started, wrapping at 2^32 like a multimedia timer.
uint32_t clock_ms();
// Waits `ms` milliseconds (the fake clock just moves on by that much).
void clock_sleep(uint32_t ms);

// Switches between the real clock and the fake one. The fake clock starts at `start_ms`; every
// read of clock_ms() moves it on by `step_per_read` ms, so a loop that polls the clock ends.
void clock_use_fake(bool on, uint32_t start_ms = 0, uint32_t step_per_read = 1);
bool clock_is_fake();
void fake_clock_set(uint32_t ms);
void fake_clock_advance(uint32_t ms);

// What the fake clock was asked to sleep: the number of sleeps and the last and total amounts.
struct FakeClockSleeps {
  int count;
  uint32_t last_ms;
  uint32_t total_ms;
};
extern FakeClockSleeps fake_clock_sleeps;
