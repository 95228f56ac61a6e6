/*
 * Finds key presses and releases by comparing bit 0x80 in two snapshots, and answers false for
 * codes outside 0 to 255.
 */
#include "shell/keys.h"

#include "platform/input.h"

uint8_t key_state[256];
uint8_t prev_key_state[256];

static bool in_range(int vk) { return vk >= 0 && vk < 256; }

bool key_down(int vk) { return in_range(vk) && (key_state[vk] & 0x80) != 0; }

bool key_pressed(int vk) {
  return in_range(vk) && (key_state[vk] & 0x80) && !(prev_key_state[vk] & 0x80);
}

bool key_released(int vk) {
  return in_range(vk) && !(key_state[vk] & 0x80) && (prev_key_state[vk] & 0x80);
}

void read_keyboard() {
  // Copied before the new read overwrites key_state.
  for (int i = 0; i < 256; ++i) prev_key_state[i] = key_state[i];
  input_read_keys(key_state);
}
