// The process itself: entry, start-up and shut-down, and the message loop.
#pragma once

extern void* main_window;  // the game window, for the libraries that want it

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
