// Frame pacing and counting: every frame of game logic is 30 ms of game time, and the end of each
// frame waits so that frames follow each other at that period on average (a late frame is made up
// by the quick ones after it), then counts the frames of the last whole second.
#pragma once
#include <cstdint>

constexpr int FRAME_PERIOD_MS = 30;
extern uint32_t last_frame_end;   // clock at the end of the previous frame's pacing; 0 at first
extern int32_t pace_balance;      // ms of lateness still to be made up, -30 .. 29
extern int frames_this_second;
extern int frames_last_second;
extern uint32_t second_start;

// The end of every frame: holds the average frame period at 30 ms.
void pace_frame();
// After pace_frame: keeps frames_last_second, the frames of the last whole second.
void count_frames();
