// Options beyond config.dat's 47 bytes live in the text file "veltrane.ini" beside it: one
// `name = value` a line, `#` starting a comment (a whole line or the end of one), blank lines
// allowed. The game reads it once at start-up, right after config.dat, and never writes it; the
// tools write it and keep the player's comments and every line they do not know. A missing file
// or a missing name leaves the option at its default, and the defaults are the game exactly as it
// plays without the file.
//
// Every option is one row of option_table: name, type, what it accepts, default, where its value
// is kept, the heading the setup program shows it under and a line of help. The game, both tools
// and the README's table are all made from that table, so an option is written down once.
//
// A table's values live in a plain record of its own (GameOptions for the game's table); each row
// names its field by offset: an int for every type but OPTION_DECIMAL, which keeps a float.
#pragma once
#include <cstddef>

enum OptionType {
  OPTION_SWITCH,           // on or off (also yes/no, true/false, 1/0), kept as 1 or 0
  OPTION_INTEGER,          // a whole number from low to high
  OPTION_INTEGER_OR_WORD,  // a whole number from low to high, or one of the words, which is kept
                           //   as option_word_value(its place in the list)
  OPTION_WORD,             // one of the words, kept as its place in the list (0, 1, ...)
  OPTION_DECIMAL,          // a number from low to high; the setup slider moves by `step`
  OPTION_KEY,              // a key or mouse button by name ("SPACE", "F5", "LBUTTON", "NONE"),
                           //   kept as its virtual-key code (0 for NONE)
};

struct OptionSpec {
  const char* name;
  OptionType type;
  double low, high, step;  // numbers: the range, and the slider's step for decimals
  const char* words;       // the words, separated by '|' ("" when there are none)
  const char* fallback;    // the default, written as it would be in the file
  size_t field;            // offset of the value in the table's record
  const char* heading;     // the group the setup program lists it under
  const char* help;        // one line for the player
};

struct OptionTable {
  const OptionSpec* rows;
  int count;
};

// A word of an OPTION_INTEGER_OR_WORD value is kept below every number the option can take.
constexpr int option_word_value(int place) { return -1 - place; }

// The game's options and their values for this run (the defaults until read_options runs).
struct GameOptions {
  int sound_volume;  // percent of every sound's own volume
  // How the picture reaches the screen; none of them changes what the game does.
  int window_scale;  // 1 .. 8, or option_word_value(0) for "auto"
  int scale_filter;  // 0 linear, 1 nearest, 2 integer
  int render_scale;  // 1 .. 4, or option_word_value(0) for "native"
  // Game controllers. A button option holds the place of its word in PAD_BUTTON_WORDS: a
  // PadControl, or PAD_NO_BUTTON for "none". Percentages are of a stick's travel.
  int pad;
  int pad_swap_sticks;
  int pad_move_dead_zone, pad_look_dead_zone, pad_walk_below;
  int pad_look_speed;      // pointer pixels a frame, the look stick all the way
  float pad_look_curve;
  int pad_pointer_speed;   // pixels a frame in the menus, the move stick all the way
  int pad_look_up, pad_look_down, pad_turn_left, pad_turn_right, pad_walk, pad_jump, pad_reload,
      pad_drop, pad_zoom, pad_fire_mode, pad_switch_weapon, pad_weapon_slot0, pad_weapon_slot1,
      pad_fire;
  int pad_restart, pad_leave, pad_menu_click, pad_menu_back;
};
// The words of a pad button option: the pad's controls in their own order, then "none".
extern const char PAD_BUTTON_WORDS[];
constexpr int PAD_NO_BUTTON = 22;
extern GameOptions game_options;
extern const OptionTable option_table;

// Reads `path` into `game_options`, every option first set to its default. A missing file is no
// error; an unreadable one, an unknown name, a bad value or a line that is not `name = value`
// gets one line on standard error naming the file and the line, and the default stands.
void read_options(const char* path);

// --- the parts the tools share with the game --------------------------------------------------

constexpr int OPTION_TEXT_MAX = 96;  // longest value or message part a tool needs to hold

void set_option_defaults(const OptionTable& table, void* values);
const OptionSpec* find_option(const OptionTable& table, const char* name);
// Parses `text` (the value alone, trimmed) into the row's field; false leaves the field as it was.
bool parse_option_value(const OptionSpec& row, const char* text, void* values);
// The value as the file writes it: "on", "37", "auto", "0.25", "SPACE".
void format_option_value(const OptionSpec& row, const void* values, char* out, int size);
// What the row accepts, for messages, the tools' help and the README: "a whole number from 0 to
// 100", "on or off", "linear, nearest or integer", "a whole number from 1 to 4, or native".
void describe_option_values(const OptionSpec& row, char* out, int size);
// The place of `word` in the row's list (letter case ignored), or -1.
int option_word_place(const OptionSpec& row, const char* word);
int option_word_count(const OptionSpec& row);
// Word `place` of the row's list, copied into `out`; empty when there is none.
void option_word(const OptionSpec& row, int place, char* out, int size);

// Where a line names an option: byte offsets into the text, -1 when no line does. The last line
// naming an option is the one that counts, and the one a tool rewrites.
struct OptionSource {
  int line;                      // 1-based line number
  long value_begin, value_end;   // the value's bytes (trimmed, before any comment)
};

// Reads a whole veltrane.ini text into `values` (first set to the defaults). Each problem is
// handed to `report` as one line without a newline ("veltrane.ini:4: ..."); `sources`, when
// given, gets one entry per table row.
typedef void (*OptionReport)(const char* message, void* context);
void read_options_text(const OptionTable& table, void* values, const char* text, long length,
                       const char* file_name, OptionReport report, void* context,
                       OptionSource* sources);
