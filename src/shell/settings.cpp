#include "shell/settings.h"

#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "shell/main_loop.h"

ConfigData config;

// Windows virtual-key codes, by key index. Index 75 is 0, which no key produces.
const uint8_t key_index_table[KEY_INDEX_COUNT] = {
    38, 40, 37, 39,                                          // 0 .. 3: arrows up, down, left, right
    96, 97, 98, 99, 100, 101, 102, 103, 104, 105,            // 4 .. 13: numeric keypad 0 .. 9
    8, 13, 9, 32, 1, 2, 16, 17,                              // 14 .. 21: back, return, tab, space,
                                                             //   left button, right button, shift, ctrl
    48, 49, 50, 51, 52, 53, 54, 55, 56, 57,                  // 22 .. 31: digits 0 .. 9
    65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77,      // 32 .. 57: letters A .. Z
    78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90,
    191, 186, 187, 189, 192, 219, 221, 226, 220, 188, 190, 222,  // 58 .. 69: punctuation keys
    106, 111, 107, 109, 110,                                 // 70 .. 74: keypad * / + - .
    0,                                                       // 75: no key
};

int bound_key(uint8_t key_index) {
  return key_index < KEY_INDEX_COUNT ? key_index_table[key_index] : 0;
}

bool read_settings(const char* path) {
  std::memset(&config, 0, sizeof config);
  FILE* f = open_game_file(path, "rb");
  if (!f) {
    show_error("error", "config data open failed");
    return false;
  }
  size_t got = std::fread(&config, 1, sizeof config, f);
  (void)got;  // a short file leaves the fields it does not reach at 0
  std::fclose(f);
  return true;
}
