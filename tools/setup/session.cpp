/*
 * Keeps an editable copy of each settings file beside the state last read or saved, and gives the
 * window one set of calls for single values in either. open_session has to succeed first: it sets
 * the option table and sizes the record that the accessors index without checks. A Setting's file
 * picks the route: a config field is one byte inside ConfigData, an option is an int or float at
 * its row's offset in the values record. Edits touch only config and values. save_session compares
 * them with config_read and options_text, then moves those baselines forward after each write.
 */
#include "session.h"

#include <cmath>
#include <cstring>

namespace {

// Indexed by the stored byte itself, so the order here is part of the file's meaning, and
// CROSSHAIR_CHOICES must equal the number of labels.
const char* const CROSSHAIR_LABELS[] = {"STYLE 0", "STYLE 1", "NONE"};
constexpr int CROSSHAIR_CHOICES = 3;
// The settings of the game page, which its defaults button puts back.
const char* const GAME_FIELDS[] = {"fullscreen", "sound_on",   "blood_effects",
                                   "frame_skip", "brightness", "crosshair"};

const ConfigField& field_of(Setting at) { return config_fields[at.index]; }
const OptionSpec& row_of(const SetupSession& s, Setting at) { return s.table->rows[at.index]; }

// The reference points into the values buffer, so it dies if the vector is resized. The row must
// be of a type stored as an int; a decimal row goes through option_float.
int& option_int(SetupSession& s, Setting at) {
  return *reinterpret_cast<int*>(s.values.data() + row_of(s, at).field);
}
int option_int(const SetupSession& s, Setting at) {
  return *reinterpret_cast<const int*>(s.values.data() + row_of(s, at).field);
}
float& option_float(SetupSession& s, Setting at) {
  return *reinterpret_cast<float*>(s.values.data() + row_of(s, at).field);
}
float option_float(const SetupSession& s, Setting at) {
  return *reinterpret_cast<const float*>(s.values.data() + row_of(s, at).field);
}

bool is_crosshair(Setting at) {
  return at.file == SETTING_CONFIG && std::strcmp(field_of(at).name, "crosshair") == 0;
}

// The numbers an integer-or-word option offers after its words.
int number_choices(const OptionSpec& row) { return (int)(row.high - row.low) + 1; }

// Copies bytes first up to but not including end, at the same offsets in both structs.
void set_config_fields(SetupSession& s, const ConfigData& from, size_t first, size_t end) {
  std::memcpy(reinterpret_cast<uint8_t*>(&s.config) + first,
              reinterpret_cast<const uint8_t*>(&from) + first, end - first);
}

std::string base_name(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The table is kept by pointer and must outlive the session. After false the session is only
// partly filled.
bool open_session(SetupSession& s, const SettingsPaths& paths, const OptionTable& table,
                  std::string* error) {
  s.paths = paths;
  s.config_name = base_name(paths.config);
  s.options_name = base_name(paths.options);
  s.table = &table;
  ConfigRead read = read_config_file(paths.config, s.config_read, &s.config_size);
  if (read == CONFIG_UNREADABLE) {
    *error = "cannot read " + paths.config;
    return false;
  }
  if (read == CONFIG_MISSING) {
    default_settings(s.config_read);
    // With -1, config_changes reports a change even if the player edits nothing, which is how
    // saving creates the file.
    s.config_size = -1;
  }
  s.config = s.config_read;
  bool exists = false;
  if (!read_options_file(paths.options, s.options_text, &exists, error)) {
    *error = "cannot read " + *error;
    return false;
  }
  // Sized before parsing, because read_options_string gets a bare pointer and cannot grow the
  // record.
  s.values.assign(option_record_size(table), 0);
  s.problems = read_options_string(table, s.values.data(), s.options_text, s.options_name);
  return true;
}

bool config_size_wrong(const SetupSession& s) {
  return s.config_size >= 0 && s.config_size != CONFIG_FILE_SIZE;
}

bool config_changes(const SetupSession& s) {
  // A missing or wrongly sized file counts as changed even when the bytes held in memory are
  // untouched.
  return s.config_size != CONFIG_FILE_SIZE ||
         std::memcmp(&s.config, &s.config_read, sizeof s.config) != 0;
}

std::string options_text_to_save(const SetupSession& s) {
  return rewrite_options_text(s.options_text, *s.table, s.values.data());
}

bool save_session(SetupSession& s, std::string* error) {
  std::string text = options_text_to_save(s);
  if (text != s.options_text) {
    if (!write_file_atomically(s.paths.options, text.data(), text.size(), error)) return false;
    // The baseline moves as soon as this write succeeds, so if the config write then fails, a
    // second save skips the options file.
    s.options_text = text;
  }
  if (config_changes(s)) {
    if (!write_file_atomically(s.paths.config, &s.config, sizeof s.config, error)) return false;
    s.config_read = s.config;
    s.config_size = CONFIG_FILE_SIZE;
  }
  return true;
}

Setting config_setting(const char* field_name) {
  const ConfigField* f = find_config_field(field_name);
  return {SETTING_CONFIG, f ? (int)(f - config_fields) : 0};
}

double setting_number(const SetupSession& s, Setting at) {
  if (at.file == SETTING_CONFIG) return config_byte(s.config, field_of(at));
  if (row_of(s, at).type == OPTION_DECIMAL) return option_float(s, at);
  return option_int(s, at);
}

double setting_low(const SetupSession& s, Setting at) {
  return at.file == SETTING_CONFIG ? 0 : row_of(s, at).low;
}

double setting_high(const SetupSession& s, Setting at) {
  return at.file == SETTING_CONFIG ? field_of(at).max : row_of(s, at).high;
}

double setting_step(const SetupSession& s, Setting at) {
  if (at.file == SETTING_CONFIG || row_of(s, at).type != OPTION_DECIMAL) return 1;
  // The fallback keeps the step above zero, since set_setting_number divides by it.
  return row_of(s, at).step > 0 ? row_of(s, at).step : 0.01;
}

void set_setting_number(SetupSession& s, Setting at, double v) {
  double low = setting_low(s, at), high = setting_high(s, at), step = setting_step(s, at);
  // Steps count from low, not from zero: with low 0.5 and step 0.25, 1.1 is 2.4 steps, rounds to 2
  // and gives 1.0. Clamping comes afterwards because rounding can overshoot: low 0, high 1.1, step
  // 0.4 turns 1.1 into 1.2, then back to 1.1.
  v = low + std::round((v - low) / step) * step;
  v = v < low ? low : (v > high ? high : v);
  if (at.file == SETTING_CONFIG) config_byte(s.config, field_of(at)) = (uint8_t)std::lround(v);
  else if (row_of(s, at).type == OPTION_DECIMAL) option_float(s, at) = (float)v;
  else option_int(s, at) = (int)std::lround(v);
}

std::string setting_text(const SetupSession& s, Setting at) {
  if (at.file == SETTING_CONFIG) {
    const ConfigField& f = field_of(at);
    if (f.kind == FIELD_KEY) return key_index_text(config_byte(s.config, f));
    // A byte outside the styles has place -1, which choice_label turns into its number, so 7 shows
    // as "7 (NONE)".
    if (is_crosshair(at)) return choice_label(s, at, choice_place(s, at));
    return std::to_string(config_byte(s.config, f));
  }
  char text[OPTION_TEXT_MAX];
  format_option_value(row_of(s, at), s.values.data(), text, sizeof text);
  return text;
}

bool setting_on(const SetupSession& s, Setting at) {
  // Any nonzero byte reads as on, but set_setting_on stores exactly 1.
  if (at.file == SETTING_CONFIG) return config_byte(s.config, field_of(at)) != 0;
  return option_int(s, at) != 0;
}

void set_setting_on(SetupSession& s, Setting at, bool on) {
  if (at.file == SETTING_CONFIG) config_byte(s.config, field_of(at)) = on ? 1 : 0;
  else option_int(s, at) = on ? 1 : 0;
}

int choice_count(const SetupSession& s, Setting at) {
  if (at.file == SETTING_CONFIG) return CROSSHAIR_CHOICES;
  const OptionSpec& row = row_of(s, at);
  int words = option_word_count(row);
  return row.type == OPTION_INTEGER_OR_WORD ? words + number_choices(row) : words;
}

int choice_place(const SetupSession& s, Setting at) {
  if (at.file == SETTING_CONFIG) {
    int v = config_byte(s.config, field_of(at));
    return v < CROSSHAIR_CHOICES ? v : -1;
  }
  const OptionSpec& row = row_of(s, at);
  int v = option_int(s, at);
  if (row.type == OPTION_WORD) return v;
  // Words are stored as negatives so they cannot collide with numbers: -1 is place 0, -2 is place
  // 1. Numbers follow the words: with two words and low 10, a stored 12 is place 2 + 12 - 10 = 4.
  if (v < 0) return -1 - v;  // a word
  return option_word_count(row) + v - (int)row.low;
}

void set_choice_place(SetupSession& s, Setting at, int place) {
  int n = choice_count(s, at);
  if (n <= 0) return;
  // Wraps at both ends. The remainder of a negative place is negative in C++, hence the added n:
  // of 3 choices, -1 becomes 2 and 3 becomes 0.
  place = ((place % n) + n) % n;
  if (at.file == SETTING_CONFIG) {
    config_byte(s.config, field_of(at)) = (uint8_t)place;
    return;
  }
  const OptionSpec& row = row_of(s, at);
  int words = option_word_count(row);
  // The reverse of choice_place: with two words and low 10, place 4 stores 10 + 4 - 2 = 12.
  if (row.type == OPTION_WORD) option_int(s, at) = place;
  else option_int(s, at) = place < words ? option_word_value(place) : (int)row.low + place - words;
}

std::string choice_label(const SetupSession& s, Setting at, int place) {
  if (at.file == SETTING_CONFIG) {
    if (place >= 0 && place < CROSSHAIR_CHOICES) return CROSSHAIR_LABELS[place];
    return std::to_string(config_byte(s.config, field_of(at))) + " (NONE)";
  }
  const OptionSpec& row = row_of(s, at);
  int words = option_word_count(row);
  if (place < words) {
    char word[OPTION_TEXT_MAX];
    option_word(row, place, word, sizeof word);
    return word;
  }
  return std::to_string((int)row.low + place - words);
}

int setting_key(const SetupSession& s, Setting at) {
  if (at.file == SETTING_CONFIG) return bound_key(config_byte(s.config, field_of(at)));
  return option_int(s, at);
}

// A refused key leaves the stored value as it was.
bool set_setting_key(SetupSession& s, Setting at, int vk) {
  if (at.file == SETTING_OPTION) {
    if (!key_name(vk)) return false;
    option_int(s, at) = vk;
    return true;
  }
  // Zero means no key and is mapped here rather than looked up; a negative index marks a key that
  // config.dat cannot hold.
  int index = vk == 0 ? NO_KEY_INDEX : key_index_of(vk);
  if (index < 0) return false;
  config_byte(s.config, field_of(at)) = (uint8_t)index;
  return true;
}

bool key_shared(const SetupSession& s, int field) {
  const ConfigField& f = config_fields[field];
  uint8_t index = config_byte(s.config, f);
  // NO_KEY_INDEX and anything above it count as unbound, so two unbound fields do not clash.
  if (f.kind != FIELD_KEY || index >= NO_KEY_INDEX) return false;
  for (int i = 0; i < CONFIG_FIELD_COUNT; ++i)
    if (i != field && config_fields[i].kind == FIELD_KEY && config_byte(s.config, config_fields[i]) == index)
      return true;
  return false;
}

void default_controls(SetupSession& s) {
  ConfigData d;
  default_settings(d);
  // Relies on the bindings lying together in ConfigData from key_look_up to key_fire; a key placed
  // outside that range would not be reset. The + 1 takes in key_fire's own byte, as the end is
  // exclusive.
  set_config_fields(s, d, offsetof(ConfigData, key_look_up), offsetof(ConfigData, key_fire) + 1);
  s.config.mouse_sensitivity = d.mouse_sensitivity;
  s.config.invert_mouse_y = d.invert_mouse_y;
}

void default_game(SetupSession& s) {
  ConfigData d;
  default_settings(d);
  for (const char* name : GAME_FIELDS) {
    // Each name in GAME_FIELDS must exist in config_fields, because the result is dereferenced
    // directly.
    const ConfigField& f = *find_config_field(name);
    config_byte(s.config, f) = config_byte(d, f);
  }
}

// Changes only the record; options_text stays, so saving still starts from the text that was read.
void default_options(SetupSession& s) { set_option_defaults(*s.table, s.values.data()); }
