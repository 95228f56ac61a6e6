/*
 * Turns "name = value" text into the fields of a plain record, guided by a table whose rows give a
 * name, a type, the accepted range or words, a default and a field offset. read_options loads the
 * file's bytes and passes them to read_options_text, which sets the defaults, cuts the text into
 * lines and sends assignments through find_option to parse_option_value. Default texts go through
 * that same parser, so a row's fallback must be text its own type accepts. Problems leave as
 * one-line messages through a callback, and reading goes on with the next line.
 * format_option_value and describe_option_values work the other way, from a row back to text.
 */
#include "shell/options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "platform/files.h"
#include "shell/settings.h"

namespace {

// A pad button option: which control does the action, by its word.
constexpr OptionSpec pad_button(const char* name, size_t field, const char* fallback,
                                const char* help) {
  // The three zeros are low, high and step, which the parser ignores for OPTION_WORD; the word
  // list alone limits the value.
  return {name, OPTION_WORD, 0, 0, 0, PAD_BUTTON_WORDS, fallback, field, "Gamepad buttons", help};
}

// name, type, low, high, step, words, default, field, heading, help
const OptionSpec OPTION_ROWS[] = {
    {"sound_volume", OPTION_INTEGER, 0, 100, 1, "", "100", offsetof(GameOptions, sound_volume),
     "Sound", "Loudness of every sound, in percent of its own"},
    {"window_scale", OPTION_INTEGER_OR_WORD, 1, 8, 1, "auto", "1",
     offsetof(GameOptions, window_scale), "Display",
     "Window size, times 640 x 480 (auto: the largest that fits)"},
    {"scale_filter", OPTION_WORD, 0, 0, 0, "linear|nearest|integer", "linear",
     offsetof(GameOptions, scale_filter), "Display",
     "Smooth, sharp pixels, or sharp whole multiples with black around"},
    {"render_scale", OPTION_INTEGER_OR_WORD, 1, 4, 1, "native", "1",
     offsetof(GameOptions, render_scale), "Display",
     "Drawn at this multiple of 640 x 480 (native: the screen's size)"},
    {"pad", OPTION_SWITCH, 0, 0, 0, "", "on", offsetof(GameOptions, pad), "Gamepad",
     "Read game controllers (off: the keyboard and the mouse only)"},
    {"pad_swap_sticks", OPTION_SWITCH, 0, 0, 0, "", "off", offsetof(GameOptions, pad_swap_sticks),
     "Gamepad", "Move with the right stick and look with the left one"},
    {"pad_move_dead_zone", OPTION_INTEGER, 0, 90, 1, "", "20",
     offsetof(GameOptions, pad_move_dead_zone), "Gamepad",
     "Percent of the move stick's travel that does nothing"},
    {"pad_look_dead_zone", OPTION_INTEGER, 0, 90, 1, "", "15",
     offsetof(GameOptions, pad_look_dead_zone), "Gamepad",
     "Percent of the look stick's travel that does nothing"},
    {"pad_walk_below", OPTION_INTEGER, 0, 100, 1, "", "65", offsetof(GameOptions, pad_walk_below),
     "Gamepad", "The move stick pushed less than this percent walks (0: never)"},
    {"pad_look_speed", OPTION_INTEGER, 1, 100, 1, "", "16", offsetof(GameOptions, pad_look_speed),
     "Gamepad", "Turning, look stick all the way: as mouse pixels a frame"},
    {"pad_look_curve", OPTION_DECIMAL, 1, 4, 0.1, "", "2", offsetof(GameOptions, pad_look_curve),
     "Gamepad", "1: speed grows with the push; higher: finer aim near the middle"},
    {"pad_pointer_speed", OPTION_INTEGER, 1, 60, 1, "", "12",
     offsetof(GameOptions, pad_pointer_speed), "Gamepad",
     "Menus: pointer pixels a frame, the move stick all the way"},
    pad_button("pad_look_up", offsetof(GameOptions, pad_look_up), "dpad_up",
               "Look up"),
    pad_button("pad_look_down", offsetof(GameOptions, pad_look_down), "dpad_down", "Look down"),
    pad_button("pad_turn_left", offsetof(GameOptions, pad_turn_left), "dpad_left", "Turn left"),
    pad_button("pad_turn_right", offsetof(GameOptions, pad_turn_right), "dpad_right", "Turn right"),
    pad_button("pad_walk", offsetof(GameOptions, pad_walk), "none",
               "Walk while held (the move stick walks when pushed part way)"),
    pad_button("pad_jump", offsetof(GameOptions, pad_jump), "a", "Jump"),
    pad_button("pad_reload", offsetof(GameOptions, pad_reload), "x", "Reload"),
    pad_button("pad_drop", offsetof(GameOptions, pad_drop), "b", "Drop the weapon"),
    pad_button("pad_zoom", offsetof(GameOptions, pad_zoom), "left_trigger", "Zoom"),
    pad_button("pad_fire_mode", offsetof(GameOptions, pad_fire_mode), "right_stick",
               "Change the fire mode"),
    pad_button("pad_switch_weapon", offsetof(GameOptions, pad_switch_weapon), "y",
               "Switch weapons"),
    pad_button("pad_weapon_slot0", offsetof(GameOptions, pad_weapon_slot0), "left_shoulder",
               "Weapon slot 1"),
    pad_button("pad_weapon_slot1", offsetof(GameOptions, pad_weapon_slot1), "right_shoulder",
               "Weapon slot 2"),
    pad_button("pad_fire", offsetof(GameOptions, pad_fire), "right_trigger", "Fire"),
    pad_button("pad_restart", offsetof(GameOptions, pad_restart), "back",
               "Start the mission again (F12)"),
    pad_button("pad_leave", offsetof(GameOptions, pad_leave), "start",
               "Leave, as Escape does, in a mission and in the menus"),
    pad_button("pad_menu_click", offsetof(GameOptions, pad_menu_click), "a",
               "Menus: click where the pointer is"),
    pad_button("pad_menu_back", offsetof(GameOptions, pad_menu_back), "b",
               "Menus: back, as Escape does"),
};

// The record starts uninitialised and is filled through the rows alone, so a field added to
// GameOptions without a row would hold garbage here.
GameOptions default_options() {
  GameOptions o;
  set_option_defaults({OPTION_ROWS, (int)(sizeof OPTION_ROWS / sizeof OPTION_ROWS[0])}, &o);
  return o;
}

// The row's offset counts bytes, hence the step through char*. The caller must check the type
// first: a decimal row's field is a float and has to go through float_field.
int& int_field(const OptionSpec& row, void* values) {
  return *reinterpret_cast<int*>(static_cast<char*>(values) + row.field);
}
int int_field(const OptionSpec& row, const void* values) {
  return *reinterpret_cast<const int*>(static_cast<const char*>(values) + row.field);
}
float& float_field(const OptionSpec& row, void* values) {
  return *reinterpret_cast<float*>(static_cast<char*>(values) + row.field);
}
float float_field(const OptionSpec& row, const void* values) {
  return *reinterpret_cast<const float*>(static_cast<const char*>(values) + row.field);
}

// Counting '\r' as space lets a file with CR LF line ends parse like one with LF, because the
// stray '\r' is trimmed off the value. The line feed is absent since lines are already cut there.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A whole number, optionally signed: digits only, so "12abc", "1.5" and " 3" are refused.
bool parse_whole(const char* s, long* out) {
  const char* p = s + (*s == '-' || *s == '+');
  // Nine digits at most, so the result is no larger than 999999999 and fits a 32-bit long and an
  // int without overflow. Leading zeros count too: a ten-digit "0000000001" is refused, as is a
  // lone sign.
  if (!*p || std::strlen(p) > 9) return false;
  for (const char* q = p; *q; ++q)
    if (*q < '0' || *q > '9') return false;
  *out = std::strtol(s, nullptr, 10);
  return true;
}

// A plain decimal: optional sign, digits, at most one point, at least one digit. No exponents,
// "inf" or "nan", which strtod would take.
bool parse_plain_decimal(const char* s, double* out) {
  const char* p = s + (*s == '-' || *s == '+');
  int digits = 0, points = 0;
  // The first point continues the loop; a second one fails the ++points == 1 test and lands in the
  // final else, so "1.2.3" is refused.
  for (const char* q = p; *q; ++q) {
    if (*q >= '0' && *q <= '9') ++digits;
    else if (*q == '.' && ++points == 1) continue;
    else return false;
  }
  // No digits means "", "-" or "."; the cap of 15 keeps the number within what a double holds
  // faithfully.
  if (digits == 0 || digits > 15) return false;
  *out = std::strtod(s, nullptr);
  return true;
}

// Shortest plain form of a decimal: 0.25, 1, -0.5 (never an exponent).
void format_decimal(double v, char* out, int size) {
  // Six decimals hide the rounding of a float field: 0.1f prints as "0.100000", and cutting the
  // zeros gives "0.1". "2.000000" is cut back to "2." and then loses its point below.
  std::snprintf(out, size, "%.6f", v);
  char* point = std::strchr(out, '.');
  if (!point) return;
  char* end = out + std::strlen(out);
  while (end > point + 1 && end[-1] == '0') *--end = 0;
  if (end == point + 1) *point = 0;
  // A tiny negative such as -0.0000001 rounds to "-0.000000" and is trimmed to "-0".
  if (std::strcmp(out, "-0") == 0) std::strcpy(out, "0");
}

const char* const SWITCH_ON[] = {"on", "yes", "true", "1"};
const char* const SWITCH_OFF[] = {"off", "no", "false", "0"};

// Letter case is ignored, and -1 means the text is neither kind of word, which parse_option_value
// turns into a refusal.
int switch_value(const char* text) {
  for (const char* w : SWITCH_ON)
    if (strcasecmp(text, w) == 0) return 1;
  for (const char* w : SWITCH_OFF)
    if (strcasecmp(text, w) == 0) return 0;
  return -1;
}

// Appends `text` to the buffer, as far as it goes.
void append(char* out, int size, const char* text) {
  // The buffer must already hold a terminated string, so callers empty it before the first append.
  // A text that does not fit is cut and the result stays terminated.
  size_t used = std::strlen(out);
  if ((int)used + 1 < size) std::snprintf(out + used, size - used, "%s", text);
}

// The words as a list a person reads: "a", "a or b", "a, b or c".
void append_word_list(const OptionSpec& row, char* out, int size) {
  int n = option_word_count(row);
  for (int i = 0; i < n; ++i) {
    char word[OPTION_TEXT_MAX];
    option_word(row, i, word, sizeof word);
    if (i > 0) append(out, size, i == n - 1 ? " or " : ", ");
    append(out, size, word);
  }
}

// A text from the file, quoted in a message: at most 40 bytes, control bytes shown as '?', so a
// broken file cannot fill or garble the terminal.
void quote(const char* text, long length, char* out, int size) {
  // The n + 4 < size test keeps room for three dots and the terminator. The cast to unsigned char
  // matters where char is signed: without it, bytes from 128 up, as in UTF-8 letters, would be
  // negative and turn into '?'.
  int n = 0;
  for (long i = 0; i < length && n < 40 && n + 4 < size; ++i)
    out[n++] = (unsigned char)text[i] < 32 || text[i] == 127 ? '?' : text[i];
  if (length > 40 && n + 4 < size) out[n++] = '.', out[n++] = '.', out[n++] = '.';
  out[n] = 0;
}

// The ranges are half-open, so a name or value is empty when its begin equals its end.
struct LineParts {
  bool blank, has_equals;
  long name_begin, name_end, value_begin, value_end;  // offsets into the text
};

// Splits one line (without its line feed) into name and value, trimmed, before any comment.
LineParts split_line(const char* text, long begin, long end) {
  // The comment is cut off first, so an '=' after '#' does not count and a value cannot contain
  // '#'. In "pad = off # x" the '#' is at 10 and the '=' at 4, which gives the name bytes 0 to 3
  // and the value bytes 6 to 9, ends excluded. Later '=' signs stay in the value.
  LineParts p = {};
  long stop = begin;
  while (stop < end && text[stop] != '#') ++stop;
  long eq = begin;
  while (eq < stop && text[eq] != '=') ++eq;
  p.has_equals = eq < stop;
  p.name_begin = begin;
  p.name_end = p.has_equals ? eq : stop;
  while (p.name_begin < p.name_end && is_space(text[p.name_begin])) ++p.name_begin;
  while (p.name_end > p.name_begin && is_space(text[p.name_end - 1])) --p.name_end;
  p.value_begin = p.has_equals ? eq + 1 : stop;
  p.value_end = stop;
  while (p.value_begin < p.value_end && is_space(text[p.value_begin])) ++p.value_begin;
  while (p.value_end > p.value_begin && is_space(text[p.value_end - 1])) --p.value_end;
  // A line holding just "=" is not blank, so the caller reports it instead of skipping it.
  p.blank = !p.has_equals && p.name_begin == p.name_end;
  return p;
}

// What stays the same during one pass over a text, bundled for the message helpers. It borrows its
// pointers and the table, so it must not outlive the read_options_text call that builds it.
struct Reading {
  const OptionTable& table;
  const char* text;
  const char* file_name;
  OptionReport report;
  void* context;
};

// The format may hold up to four %s and no other conversions; printf ignores arguments left over.
// Without a callback the problem is dropped silently.
void tell(const Reading& r, int line, const char* format, const char* a, const char* b = "",
          const char* c = "", const char* d = "") {
  if (!r.report) return;
  char message[1024];
  int n = std::snprintf(message, sizeof message, "%s:%d: ", r.file_name, line);
  std::snprintf(message + n, sizeof message - n, format, a, b, c, d);
  r.report(message, r.context);
}

// Lists the names from the table being read, not from the game's own, so another table passed to
// read_options_text gets fitting messages.
void tell_unknown(const Reading& r, int line, const char* name) {
  char known[640] = "";
  for (int i = 0; i < r.table.count; ++i) {
    if (i > 0) append(known, sizeof known, ", ");
    append(known, sizeof known, r.table.rows[i].name);
  }
  tell(r, line, "unknown option \"%s\" (the options are %s); the line is ignored", name, known);
}

// One line that has a name and a value: parses it into `values`, or tells why not.
void read_assignment(const Reading& r, int line, const LineParts& p, void* values,
                     OptionSource* sources) {
  // A name of 48 bytes or more does not fit here and counts as unknown, so option names in a table
  // must be shorter. The quoted copy is made first because it serves the message in that case too.
  char name[48], shown[64];
  quote(r.text + p.name_begin, p.name_end - p.name_begin, shown, sizeof shown);
  long name_length = p.name_end - p.name_begin;
  const OptionSpec* row = nullptr;
  // A name holding a zero byte would match the part before it: it is no name at all.
  if (name_length < (long)sizeof name && !std::memchr(r.text + p.name_begin, 0, name_length)) {
    std::memcpy(name, r.text + p.name_begin, name_length);
    name[name_length] = 0;
    row = find_option(r.table, name);
  }
  if (!row) {
    tell_unknown(r, line, shown);
    return;
  }
  // The sources array runs parallel to the table's rows, so the row's distance from the first one
  // is its index. This needs find_option to return a pointer into the table itself, not a copy.
  OptionSource& source = sources[row - r.table.rows];
  // Line numbers start at 1, so 0 means no earlier line has named this option.
  if (source.line > 0) {
    char first[16];
    std::snprintf(first, sizeof first, "%d", source.line);
    tell(r, line, "%s is set again (first on line %s); this line counts", row->name, first);
  }
  // Recorded before the value is checked, so the source also points at a value that is then
  // refused.
  source = {line, p.value_begin, p.value_end};
  char value[OPTION_TEXT_MAX];
  long value_length = p.value_end - p.value_begin;
  bool fits = value_length < (long)sizeof value;
  if (fits) {
    std::memcpy(value, r.text + p.value_begin, value_length);
    value[value_length] = 0;
  }
  // The last line naming an option decides it: a bad one leaves the default, as no line would.
  set_option_defaults({row, 1}, values);
  // The fits test must come first, as value is uninitialised when the text was too long. A zero
  // byte inside would end the string early and let "5\0junk" pass as 5. With "pad_look_speed = 20"
  // followed by "pad_look_speed = 500", the field was just reset, so it ends at the default 16 and
  // not at 20.
  if (fits && std::memchr(value, 0, value_length) == nullptr && parse_option_value(*row, value, values))
    return;
  // The longest list in the game's table, the 23 pad words, takes 211 characters, so it fits with
  // room to spare.
  char accepted[256];
  describe_option_values(*row, accepted, sizeof accepted);
  quote(r.text + p.value_begin, value_length, shown, sizeof shown);
  tell(r, line, "%s must be %s, not \"%s\"; it keeps its default, %s", row->name, accepted, shown,
       row->fallback);
}

void report_to_stderr(const char* message, void*) { std::fprintf(stderr, "%s\n", message); }

}  // namespace

// The order is part of the meaning, because the stored value is a word's place. "none" has to stay
// last, at place 22, to equal PAD_NO_BUTTON; a word inserted before it shifts the ones behind.
const char PAD_BUTTON_WORDS[] =
    "a|b|x|y|back|start|left_stick|right_stick|left_shoulder|right_shoulder|dpad_up|dpad_down|"
    "dpad_left|dpad_right|misc|paddle1|paddle2|paddle3|paddle4|touchpad|left_trigger|"
    "right_trigger|none";

const OptionTable option_table = {OPTION_ROWS, (int)(sizeof OPTION_ROWS / sizeof OPTION_ROWS[0])};
GameOptions game_options = default_options();

// Also used with a table of one row, to reset a single option without touching the others.
void set_option_defaults(const OptionTable& table, void* values) {
  for (int i = 0; i < table.count; ++i) {
    const OptionSpec& row = table.rows[i];
    // The parser leaves a field alone when it refuses a text, so zeroing first gives a bad
    // fallback a defined value.
    if (row.type == OPTION_DECIMAL) float_field(row, values) = 0;
    else int_field(row, values) = 0;
    parse_option_value(row, row.fallback, values);
  }
}

// Letter case matters for names, unlike for words and switches. Of two rows with the same name,
// the first wins.
const OptionSpec* find_option(const OptionTable& table, const char* name) {
  for (int i = 0; i < table.count; ++i)
    if (std::strcmp(table.rows[i].name, name) == 0) return &table.rows[i];
  return nullptr;
}

int option_word_count(const OptionSpec& row) {
  // Both a null list and an empty one mean no words; otherwise "linear|nearest|integer" has two
  // bars and so three words.
  if (!row.words || !row.words[0]) return 0;
  int n = 1;
  for (const char* p = row.words; *p; ++p) n += *p == '|';
  return n;
}

void option_word(const OptionSpec& row, int place, char* out, int size) {
  out[0] = 0;
  if (place < 0 || place >= option_word_count(row)) return;
  const char* p = row.words;
  // The range check above guarantees that enough bars exist, so strchr does not return null here.
  // Place 2 of "linear|nearest|integer" skips two bars, finds no further one and takes the rest,
  // "integer".
  for (int i = 0; i < place; ++i) p = std::strchr(p, '|') + 1;
  const char* end = std::strchr(p, '|');
  int length = end ? (int)(end - p) : (int)std::strlen(p);
  std::snprintf(out, size, "%.*s", length, p);
}

int option_word_place(const OptionSpec& row, const char* word) {
  int n = option_word_count(row);
  for (int i = 0; i < n; ++i) {
    char w[OPTION_TEXT_MAX];
    option_word(row, i, w, sizeof w);
    if (strcasecmp(w, word) == 0) return i;
  }
  return -1;
}

bool parse_option_value(const OptionSpec& row, const char* text, void* values) {
  long whole = 0;
  double decimal = 0;
  // Looked up for all types; a row without words gives -1. The field is written after the checks
  // of its case, which is what keeps it unchanged on failure.
  int place = option_word_place(row, text);
  switch (row.type) {
    case OPTION_SWITCH: {
      int v = switch_value(text);
      if (v < 0) return false;
      int_field(row, values) = v;
      return true;
    }
    case OPTION_INTEGER_OR_WORD:
      // Words are tried before numbers. For window_scale, "auto" is place 0 and is stored as -1,
      // while "3" matches no word and falls through to the range check.
      if (place >= 0) {
        int_field(row, values) = option_word_value(place);
        return true;
      }
      [[fallthrough]];
    case OPTION_INTEGER:
      if (!parse_whole(text, &whole) || whole < row.low || whole > row.high) return false;
      int_field(row, values) = (int)whole;
      return true;
    case OPTION_WORD:
      if (place < 0) return false;
      int_field(row, values) = place;
      return true;
    case OPTION_DECIMAL:
      // The range is checked on the double, before rounding to float could move a value across a
      // limit.
      if (!parse_plain_decimal(text, &decimal) || decimal < row.low || decimal > row.high)
        return false;
      float_field(row, values) = (float)decimal;
      return true;
    case OPTION_KEY: {
      int vk = key_code_by_name(text);
      // Zero is accepted, being the code for NONE; negative codes alone mean an unknown name.
      if (vk < 0) return false;
      int_field(row, values) = vk;
      return true;
    }
  }
  return false;
}

void format_option_value(const OptionSpec& row, const void* values, char* out, int size) {
  // A decimal field holds a float's bits, so it is not read as an int; its case below reads it
  // afresh.
  int v = row.type == OPTION_DECIMAL ? 0 : int_field(row, values);
  switch (row.type) {
    case OPTION_SWITCH:
      std::snprintf(out, size, "%s", v ? "on" : "off");
      return;
    case OPTION_INTEGER_OR_WORD:
      // Undoes option_word_value: -1 gives place 0 and -2 gives place 1. Numbers of such a row
      // must therefore not be negative, or they would print as words.
      if (v < 0) return option_word(row, -1 - v, out, size);
      [[fallthrough]];
    case OPTION_INTEGER:
      std::snprintf(out, size, "%d", v);
      return;
    case OPTION_WORD:
      return option_word(row, v, out, size);
    case OPTION_DECIMAL:
      return format_decimal(float_field(row, values), out, size);
    case OPTION_KEY: {
      const char* name = key_name(v);
      std::snprintf(out, size, "%s", name ? name : "NONE");
      return;
    }
  }
}

void describe_option_values(const OptionSpec& row, char* out, int size) {
  char low[32], high[32];
  // Both limits go through format_decimal so that a whole one reads "100" and not "100.000000".
  format_decimal(row.low, low, sizeof low);
  format_decimal(row.high, high, sizeof high);
  out[0] = 0;
  switch (row.type) {
    case OPTION_SWITCH:
      std::snprintf(out, size, "on or off");
      return;
    case OPTION_INTEGER:
    case OPTION_INTEGER_OR_WORD:
      std::snprintf(out, size, "a whole number from %s to %s", low, high);
      if (row.type == OPTION_INTEGER) return;
      append(out, size, ", or ");
      return append_word_list(row, out, size);
    case OPTION_WORD:
      return append_word_list(row, out, size);
    case OPTION_DECIMAL:
      std::snprintf(out, size, "a number from %s to %s", low, high);
      return;
    case OPTION_KEY:
      std::snprintf(out, size, "a key or mouse button name such as SPACE, F5, LBUTTON or NONE");
      return;
  }
}

void read_options_text(const OptionTable& table, void* values, const char* text, long length,
                       const char* file_name, OptionReport report, void* context,
                       OptionSource* sources) {
  set_option_defaults(table, values);
  // Stands in when the caller wants no sources, since repeated options are detected through that
  // array. It is declared at function level so that its memory lasts for the whole loop.
  std::vector<OptionSource> own;
  if (!sources) {
    own.resize(table.count);
    sources = own.data();
  }
  for (int i = 0; i < table.count; ++i) sources[i] = {0, -1, -1};
  Reading r = {table, text, file_name, report, context};
  int line = 0;
  // An empty text does not enter the loop, so its pointer may be null. A final line feed adds no
  // extra line, because begin then equals length.
  for (long begin = 0; begin < length;) {
    ++line;
    // The search is bounded by the length, so the text needs no terminator and the last line needs
    // no line feed.
    const char* feed = static_cast<const char*>(std::memchr(text + begin, '\n', length - begin));
    long end = feed ? feed - text : length;
    LineParts p = split_line(text, begin, end);
    begin = end + 1;
    if (p.blank) continue;
    if (!p.has_equals || p.name_begin == p.name_end) {
      char shown[64];
      // With an '=' but no name, as in "= 5", the quote runs to the end of the value; otherwise it
      // covers the trimmed text before a comment.
      long shown_end = p.has_equals ? p.value_end : p.name_end;
      quote(text + p.name_begin, shown_end - p.name_begin, shown, sizeof shown);
      tell(r, line, "not a \"name = value\" line: \"%s\"; it is ignored", shown);
      continue;
    }
    read_assignment(r, line, p, values, sources);
  }
}

void read_options(const char* path) {
  // Set here as well as in read_options_text, because the two early returns below do not get that
  // far.
  set_option_defaults(option_table, &game_options);
  char resolved[1024];
  if (!resolve_game_path(path, resolved, sizeof resolved)) return;  // no file: every default
  FILE* f = std::fopen(resolved, "rb");
  std::vector<char> text;
  bool ok = f != nullptr;
  // Saved at once, and again before fclose, as later library calls may overwrite errno. It is used
  // when ok is false.
  int error = errno;
  if (f) {
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.insert(text.end(), buffer, buffer + got);
    // fread returns 0 at the end of the file and on an error alike, so ferror tells them apart.
    // After an error the bytes already read are dropped, not applied in part.
    ok = !std::ferror(f);
    error = errno;
    std::fclose(f);
  }
  if (!ok) {
    std::fprintf(stderr, "%s: cannot be read (%s); every option keeps its default\n", path,
                 std::strerror(error));
    return;
  }
  read_options_text(option_table, &game_options, text.data(), (long)text.size(), path, report_to_stderr,
                    nullptr, nullptr);
}
