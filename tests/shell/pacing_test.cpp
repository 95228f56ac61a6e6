#include "shell/pacing.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

struct PaceCase {
  const char* what;
  uint32_t last_end;
  uint32_t now;
  int32_t balance;
  int32_t balance_after;
  int sleeps;
  uint32_t slept_ms;
  bool waits_out_period;  // the frame ends no earlier than last_end + 30
};

const PaceCase pace_cases[] = {
    // what                              last   now    bal  after sleeps ms  waits
    {"5 ms early, balance 0",            1000, 1025,   0,   5,   0,   0,  false},
    {"12 ms early, balance 20",          1000, 1018,  20,  20,   1,  10,  true},
    {"8 ms early, balance 25: poll only", 1000, 1022, 25,  25,   0,   0,  true},
    {"on time at balance 0",             1000, 1030,   0,   0,   0,   0,  false},
    {"3 ms late",                        1000, 1033,   0,  -3,   0,   0,  false},
    {"10 ms late at -25 stops at -30",   1000, 1040, -25, -30,   0,   0,  false},
    {"long stall",                       1000, 9000,   0, -30,   0,   0,  false},
    {"first frame is never late",           0, 90000,  0,   0,   0,   0,  false},
};

TEST(Pacing, OneFrame) {
  for (const PaceCase& c : pace_cases) {
    clock_use_fake(true, c.now, 1);
    last_frame_end = c.last_end;
    pace_balance = c.balance;
    pace_frame();
    EXPECT_EQ(pace_balance, c.balance_after) << c.what;
    EXPECT_EQ(fake_clock_sleeps.count, c.sleeps) << c.what;
    EXPECT_EQ(fake_clock_sleeps.total_ms, c.slept_ms) << c.what;
    if (c.waits_out_period) {
      EXPECT_GE(last_frame_end, c.last_end + 30) << c.what;
    } else {
      EXPECT_LE(last_frame_end, c.now + 1) << c.what;  // no wait at all
    }
  }
  clock_use_fake(false);
}

// After a stall the quick frames that follow start at once until the lateness is made up.
TEST(Pacing, StallIsMadeUpByQuickFrames) {
  clock_use_fake(true, 100000, 1);
  last_frame_end = 50000;
  pace_balance = 0;
  pace_frame();
  ASSERT_EQ(pace_balance, -30);
  int unpaced = 0;
  for (int frame = 0; frame < 6; ++frame) {
    fake_clock_advance(19);  // with the 1 ms each clock read costs: 10 ms early
    int sleeps_before = fake_clock_sleeps.count;
    pace_frame();
    if (fake_clock_sleeps.count == sleeps_before) unpaced++;
  }
  // -30 -> -20 -> -10 -> 0 -> 10 -> 20 without waiting, then the balance is full and it waits.
  EXPECT_EQ(unpaced, 5);
  EXPECT_EQ(pace_balance, 20);
  clock_use_fake(false);
}

TEST(FrameCounting, FirstFrameAndSteadyRate) {
  clock_use_fake(true, 250000, 1);
  last_frame_end = 0;
  pace_balance = 0;
  frames_this_second = frames_last_second = 0;
  second_start = 0;
  pace_frame();
  count_frames();
  EXPECT_EQ(frames_last_second, 1);  // the counting window started at time 0
  for (int frame = 0; frame < 200; ++frame) {
    fake_clock_advance(4);
    pace_frame();
    count_frames();
  }
  // Paced at 30 ms a frame: 33 or 34 frames fall in each second.
  EXPECT_GE(frames_last_second, 33);
  EXPECT_LE(frames_last_second, 34);
  clock_use_fake(false);
}

}  // namespace
