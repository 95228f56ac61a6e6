// The process itself: entry, the message loop, frame pacing, the key snapshot and the error box.
#pragma once
#include <cstdint>

extern int running;  // 1 while the message loop runs; cleared to end the program
extern void* main_window;  // the game window, for the libraries that want it

// Keyboard and mouse-button state of this frame and the previous one, indexed by Windows
// virtual-key codes; a key is down when bit 0x80 is set.
extern uint8_t key_state[256];
extern uint8_t prev_key_state[256];

bool key_down(int vk);
bool key_pressed(int vk);   // down now, up in the previous frame
bool key_released(int vk);  // up now, down in the previous frame

// Frame pacing and counting.
constexpr int FRAME_PERIOD_MS = 30;
extern uint32_t last_frame_end;   // clock at the end of the previous frame's pacing; 0 at first
extern int32_t pace_balance;      // ms of lateness still to be made up, -30 .. 29
extern int frames_this_second;
extern int frames_last_second;
extern uint32_t second_start;

// The first thing of every frame: keeps the previous snapshot and takes a new one.
void read_keyboard();
// The end of every frame: holds the average frame period at 30 ms.
void pace_frame();
// After pace_frame: keeps frames_last_second, the frames of the last whole second.
void count_frames();

// Formats the text into a 256-byte buffer (at most 255 characters) and shows the error box.
void show_error(const char* caption, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The program: reads the settings, makes the window, starts up, loops, shuts down. Returns 0 when
// the settings file or start-up fails and 1 after a normal end.
int game_main();
// Makes the game window from the settings; its result is not needed by the entry sequence.
bool create_main_window();
bool start_up();
void shut_down();
// Runs frames until `running` is cleared: waiting events are handled first, one at a time, and a
// frame runs only while the window is in front.
void run_message_loop();

// For runners: a seed to use instead of the time, and calls made around every frame of the loop.
extern bool fixed_seed_set;
extern unsigned fixed_seed;
extern void (*before_frame_hook)();
extern void (*after_frame_hook)();
