// The program's entry sequence and its start-up and shut-down orders: everything comes up in the
// order it depends on, from the settings and the window to the opening scene, and goes down in the
// reverse direction.
#pragma once

extern void* main_window;  // the game window, for the libraries that want it

// The program: reads the settings, makes the window, starts up, loops, shuts down. Returns 0 when
// the settings file or start-up fails and 1 after a normal end.
int game_main();
// Makes the game window from the settings; its result is not needed by the entry sequence.
bool create_main_window();
bool start_up();
void shut_down();

// For runners: a seed to use instead of the time.
extern bool fixed_seed_set;
extern unsigned fixed_seed;
