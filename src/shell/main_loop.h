// The process itself: entry, the message loop, frame pacing, the key snapshot and the error box.
#pragma once
#include <cstdint>

extern int running;  // 1 while the message loop runs; cleared to end the program

// Keyboard and mouse-button state of this frame and the previous one, indexed by Windows
// virtual-key codes; a key is down when bit 0x80 is set.
extern uint8_t key_state[256];
extern uint8_t prev_key_state[256];

bool key_down(int vk);
bool key_pressed(int vk);   // down now, up in the previous frame
bool key_released(int vk);  // up now, down in the previous frame

// Formats the text into a 256-byte buffer (at most 255 characters) and shows the error box.
void show_error(const char* caption, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
