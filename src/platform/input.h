// Keyboard, mouse buttons and the pointer, as the game reads them.
//
// The key snapshot is 256 bytes indexed by Windows virtual-key codes, bit 0x80 set while the key
// is down: letters and digits by their character, the mouse buttons as 1 (left), 2 (right) and
// 4 (middle), shift, control and alt both as either side (16, 17, 18) and as their left and
// right codes. Keys are taken by their position on the keyboard, so WASD stays under the left
// hand on every layout.
//
// The pointer is given in pixels of the 640 x 480 picture, and stays on it. While the system
// cursor is hidden and the game keeps putting the pointer back (mouse look), the mouse is held and
// the pointer moves by its motion alone, so recentring needs no warp of the system pointer (which
// also works where warping does not). When the game stops doing that for a couple of frames (the
// menus) the pointer is the desktop's own again.
//
// A runner can replace the whole device with scripted input.
#pragma once
#include <cstdint>

void input_read_keys(uint8_t out[256]);
// Called with every snapshot input_read_keys has just taken, the pointer already where the frame
// will read it (a recorder keeps both); none when null.
extern void (*input_snapshot_hook)(const uint8_t keys[256]);

void input_get_cursor(int* x, int* y);
void input_set_cursor(int x, int y);
void input_show_cursor(bool show);
bool input_cursor_shown();

// Scripted input: while on, the key snapshot and the pointer come only from the calls below and
// the real keyboard and mouse are ignored. Turning it on releases every key and puts the pointer
// at the centre of the picture.
void input_use_script(bool on);
bool input_script_active();
void input_script_key(int vk, bool down);
void input_script_pointer(int x, int y);
void input_script_move(int dx, int dy);
