/*
 * Loads the player's settings into one global record and translates between three ways of naming a
 * key: the one-byte index stored in that record, the Windows virtual-key code and a text name.
 * bound_key goes from index to code and key_index_of goes back through the same table, while
 * key_name and key_code_by_name turn codes into text and back. default_settings fills whichever
 * record the caller passes, so the global one changes only if it is the one given.
 */
#include "shell/settings.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "platform/files.h"
#include "shell/process.h"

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

// The parameter is unsigned, so one comparison covers the whole range: index 36 gives 69, the
// letter E, and index 200 gives 0.
int bound_key(uint8_t key_index) {
  return key_index < KEY_INDEX_COUNT ? key_index_table[key_index] : 0;
}

bool read_settings(const char* path) {
  // Clearing comes before the open, so a file that cannot be opened leaves every field at 0, not
  // at the values of default_settings. A zeroed key field is index 0, which is arrow up, not "no
  // key".
  std::memset(&config, 0, sizeof config);
  FILE* f = open_game_file(path, "rb");
  if (!f) {
    show_error("error", "config data open failed");
    return false;
  }
  // The record is made of single bytes, so the file's bytes land in the fields in order with no
  // padding or byte order to handle.
  size_t got = std::fread(&config, 1, sizeof config, f);
  (void)got;  // a short file leaves the fields it does not reach at 0
  std::fclose(f);
  return true;
}

uint8_t brightness_alpha(uint8_t brightness) { return (uint8_t)(brightness * 5); }

// Scans in table order. Looking up 0 finds index 75, the "no key" entry, so it does not give -1.
int key_index_of(int vk) {
  for (int i = 0; i < KEY_INDEX_COUNT; ++i)
    if (key_index_table[i] == vk) return i;
  return -1;
}

namespace {

// Both directions scan the same table, so a code or a name entered twice would break the round
// trip: the first entry wins.
struct KeyName {
  uint8_t vk;
  const char* name;
};

// Virtual keys with names, in code order. Digits and letters are named by their character and
// handled apart.
const KeyName named_keys[] = {
    {0, "NONE"},        {1, "LBUTTON"},     {2, "RBUTTON"},     {4, "MBUTTON"},
    {8, "BACK"},        {9, "TAB"},         {13, "RETURN"},     {16, "SHIFT"},
    {17, "CONTROL"},    {18, "MENU"},       {19, "PAUSE"},      {20, "CAPITAL"},
    {27, "ESCAPE"},     {32, "SPACE"},      {33, "PRIOR"},      {34, "NEXT"},
    {35, "END"},        {36, "HOME"},       {37, "LEFT"},       {38, "UP"},
    {39, "RIGHT"},      {40, "DOWN"},       {45, "INSERT"},     {46, "DELETE"},
    {96, "NUMPAD0"},    {97, "NUMPAD1"},    {98, "NUMPAD2"},    {99, "NUMPAD3"},
    {100, "NUMPAD4"},   {101, "NUMPAD5"},   {102, "NUMPAD6"},   {103, "NUMPAD7"},
    {104, "NUMPAD8"},   {105, "NUMPAD9"},   {106, "MULTIPLY"},  {107, "ADD"},
    {109, "SUBTRACT"},  {110, "DECIMAL"},   {111, "DIVIDE"},    {112, "F1"},
    {113, "F2"},        {114, "F3"},        {115, "F4"},        {116, "F5"},
    {117, "F6"},        {118, "F7"},        {119, "F8"},        {120, "F9"},
    {121, "F10"},       {122, "F11"},       {123, "F12"},       {144, "NUMLOCK"},
    {160, "LSHIFT"},    {161, "RSHIFT"},    {162, "LCONTROL"},  {163, "RCONTROL"},
    {164, "LMENU"},     {165, "RMENU"},     {186, "OEM_1"},     {187, "OEM_PLUS"},
    {188, "OEM_COMMA"}, {189, "OEM_MINUS"}, {190, "OEM_PERIOD"}, {191, "OEM_2"},
    {192, "OEM_3"},     {219, "OEM_4"},     {220, "OEM_5"},     {221, "OEM_6"},
    {222, "OEM_7"},     {226, "OEM_102"},
};

// "0" .. "9" and "A" .. "Z" name themselves.
const char* const character_names[] = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F", "G", "H",
    "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
};

}  // namespace

const char* key_name(int vk) {
  // Digit and letter codes equal their ASCII characters, so they index character_names directly:
  // 'C' is 67, and 10 + 67 - 65 = 12 is the entry "C".
  if (vk >= '0' && vk <= '9') return character_names[vk - '0'];
  if (vk >= 'A' && vk <= 'Z') return character_names[10 + vk - 'A'];
  for (const KeyName& k : named_keys)
    if (k.vk == vk) return k.name;
  return nullptr;
}

int key_code_by_name(const char* name) {
  if (!name || !name[0]) return -1;
  // One-character names are settled here because named_keys holds no digits or letters. Any other
  // single character falls through to the scan, matches nothing and gives -1.
  if (!name[1]) {
    char c = name[0];
    if (c >= '0' && c <= '9') return c;
    // Letter codes are the upper-case characters, so "w" must become 87. An unfolded 'a' is 97,
    // which as a virtual key is NUMPAD1.
    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return c;
  }
  for (const KeyName& k : named_keys)
    if (strcasecmp(k.name, name) == 0) return k.vk;
  return -1;
}

void default_settings(ConfigData& out) {
  // Also clears the reserved bytes, which no line below sets.
  std::memset(&out, 0, sizeof out);
  // Key fields hold table indices, so each code goes through key_index_of first: 'W' is code 87
  // and is stored as 54. A code missing from the table would give -1, which the cast stores as 255
  // and bound_key reads as no key.
  out.key_look_up = (uint8_t)key_index_of(38);       // arrow up
  out.key_look_down = (uint8_t)key_index_of(40);     // arrow down
  out.key_turn_left = (uint8_t)key_index_of(37);     // arrow left
  out.key_turn_right = (uint8_t)key_index_of(39);    // arrow right
  out.key_forward = (uint8_t)key_index_of('W');
  out.key_backward = (uint8_t)key_index_of('S');
  out.key_strafe_left = (uint8_t)key_index_of('A');
  out.key_strafe_right = (uint8_t)key_index_of('D');
  out.key_walk = (uint8_t)key_index_of(16);          // shift
  out.key_jump = (uint8_t)key_index_of(32);          // space
  out.key_reload = (uint8_t)key_index_of('R');
  out.key_drop = (uint8_t)key_index_of('G');
  out.key_zoom = (uint8_t)key_index_of(2);           // right mouse button
  out.key_fire_mode = (uint8_t)key_index_of('X');
  out.key_switch_weapon = (uint8_t)key_index_of('Q');
  out.key_weapon_slot0 = (uint8_t)key_index_of('1');
  out.key_weapon_slot1 = (uint8_t)key_index_of('2');
  out.key_fire = (uint8_t)key_index_of(1);           // left mouse button
  out.mouse_sensitivity = 50;
  out.fullscreen = 0;
  out.sound_on = 1;
  out.blood_effects = 1;
  out.brightness = 0;
  out.invert_mouse_y = 0;
  out.frame_skip = 0;
  out.crosshair = 0;
}
