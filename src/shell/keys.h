// The key snapshot: keyboard and mouse-button state of this frame and the previous one, indexed by
// Windows virtual-key codes, taken once at the start of every frame. Everything that reads keys
// during a frame reads this snapshot, so a frame sees one consistent set of keys and a recorded
// game plays back from the snapshots alone.
#pragma once
#include <cstdint>

// A key is down when bit 0x80 is set.
extern uint8_t key_state[256];
extern uint8_t prev_key_state[256];

bool key_down(int vk);
bool key_pressed(int vk);   // down now, up in the previous frame
bool key_released(int vk);  // up now, down in the previous frame

// The first thing of every frame: keeps the previous snapshot and takes a new one.
void read_keyboard();
