// veltrane-config: reads and writes the settings by name, so players can rebind keys and change
// options without a hex editor: config.dat's 47 bytes and the options of veltrane.ini beside it.
// The game itself only ever reads both.
//
//   veltrane-config show [FILE]                     every setting, in a form `set` takes back
//   veltrane-config set [--force] [FILE] NAME=VALUE ...
//   veltrane-config default [FILE]                  writes the default settings
//   veltrane-config keys                            the key names that can be bound
//   veltrane-config options                         the options of veltrane.ini, with their help
//
// Without FILE, config.dat of the current folder, or outside a game folder the player's own, as
// the installed game keeps it (settings_paths).
//
// In veltrane.ini, lines the tool does not know (comments, unknown names, bad values of options
// that are not being set) are kept as they are; show reports them as the game does.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "settings_files.h"

namespace {

constexpr const char* RESERVED_NAME = "reserved";

// What `set` and `default` work on: both files as read, changed in memory, then written.
struct Files {
  SettingsPaths paths;
  ConfigData config;
  long config_size = 0;
  GameOptions values;
  std::string options_text;
  bool options_exist = false;
  std::vector<std::string> problems;  // what a read of veltrane.ini reports
};

void report_problems(const std::vector<std::string>& problems) {
  for (const std::string& p : problems) std::fprintf(stderr, "note: %s\n", p.c_str());
}

// Which files, made first when they are the player's own and not there yet.
bool find_files(Files& f, const char* given) {
  f.paths = settings_paths(given);
  std::string error;
  if (make_player_settings(f.paths, &error)) return true;
  std::fprintf(stderr, "veltrane-config: %s\n", error.c_str());
  return false;
}

// Reads both files; false, with the reason on standard error, when a tool cannot go on.
bool read_files(Files& f, const char* given, bool report) {
  if (!find_files(f, given)) return false;
  ConfigRead read = read_config_file(f.paths.config, f.config, &f.config_size);
  if (read != CONFIG_READ) {
    std::fprintf(stderr, "veltrane-config: cannot read %s%s\n", f.paths.config.c_str(),
                 read == CONFIG_MISSING ? " (veltrane-config default makes one)" : "");
    return false;
  }
  std::string error;
  if (!read_options_file(f.paths.options, f.options_text, &f.options_exist, &error)) {
    std::fprintf(stderr, "veltrane-config: cannot read %s\n", error.c_str());
    return false;
  }
  f.problems = read_options_string(option_table, &f.values, f.options_text, f.paths.options);
  if (report) report_problems(f.problems);
  return true;
}

bool parse_decimal(const std::string& s, int max, int* out) {
  if (s.empty() || s.size() > 3) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > max) return false;
  *out = v;
  return true;
}

// Parses a value for config.dat field `f`; on failure returns false with `error` saying why.
bool parse_field(const ConfigField& f, const std::string& value, uint8_t* out, std::string& error) {
  int v = 0;
  if (f.kind == FIELD_NUMBER) {
    if (!parse_decimal(value, f.max, &v)) {
      error = std::string(f.name) + " must be a number from 0 to " + std::to_string(f.max) +
              ", not \"" + value + "\"";
      return false;
    }
    *out = (uint8_t)v;
    return true;
  }
  if (value.size() > 1 && value[0] == '#' && parse_decimal(value.substr(1), 255, &v)) {
    *out = (uint8_t)v;  // a raw index, as show writes an index the table does not hold
    return true;
  }
  int code = key_code_by_name(value.c_str());
  int index = code < 0 ? -1 : key_index_of(code);
  if (index < 0) {
    error = "unknown key name \"" + value + "\" for " + f.name + " (veltrane-config keys lists them)";
    return false;
  }
  *out = (uint8_t)index;
  return true;
}

bool parse_reserved(const std::string& value, uint8_t* out, std::string& error) {
  if (value.size() != sizeof(ConfigData::reserved) * 2) {
    error = "reserved must be " + std::to_string(sizeof(ConfigData::reserved) * 2) + " hex digits";
    return false;
  }
  for (size_t i = 0; i < sizeof(ConfigData::reserved); ++i) {
    char pair[3] = {value[2 * i], value[2 * i + 1], 0};
    char* end = nullptr;
    long v = std::strtol(pair, &end, 16);
    if (*end || !std::isxdigit((unsigned char)pair[0])) {
      error = "reserved must be hex digits, not \"" + value + "\"";
      return false;
    }
    out[i] = (uint8_t)v;
  }
  return true;
}

bool parse_option(const OptionSpec& row, const std::string& value, GameOptions& values,
                  std::string& error) {
  if (parse_option_value(row, value.c_str(), &values)) return true;
  char accepted[256];
  describe_option_values(row, accepted, sizeof accepted);
  error = std::string(row.name) + " must be " + accepted + ", not \"" + value + "\"";
  return false;
}

bool write_config(const Files& f) {
  std::string error;
  if (write_file_atomically(f.paths.config, &f.config, sizeof f.config, &error)) return true;
  std::fprintf(stderr, "veltrane-config: cannot write %s\n", error.c_str());
  return false;
}

// Writes veltrane.ini only when the values change its text; a file that is not there is made only
// for a value other than the default.
bool write_options(const Files& f) {
  std::string text = rewrite_options_text(f.options_text, option_table, &f.values);
  if (text == f.options_text) return true;
  std::string error;
  if (write_file_atomically(f.paths.options, text.data(), text.size(), &error)) return true;
  std::fprintf(stderr, "veltrane-config: cannot write %s\n", error.c_str());
  return false;
}

void note_size(const std::string& path, long size) {
  if (size < CONFIG_FILE_SIZE)
    std::fprintf(stderr, "note: %s has %ld bytes; the %ld missing read as 0\n", path.c_str(), size,
                 CONFIG_FILE_SIZE - size);
  else if (size > CONFIG_FILE_SIZE)
    std::fprintf(stderr, "note: %s has %ld bytes; the game reads only the first %d\n",
                 path.c_str(), size, CONFIG_FILE_SIZE);
}

bool is_key(const ConfigField& f) { return f.kind == FIELD_KEY; }

// Two actions on one key are allowed, but seldom meant: one note per key that has several.
void note_shared_keys(const ConfigData& c) {
  const ConfigField* end = config_fields + CONFIG_FIELD_COUNT;
  for (const ConfigField* a = config_fields; a < end; ++a) {
    if (!is_key(*a) || config_byte(c, *a) >= NO_KEY_INDEX) continue;
    bool first_on_key = true, shared = false;
    for (const ConfigField* b = config_fields; b < end; ++b) {
      if (!is_key(*b) || config_byte(c, *b) != config_byte(c, *a) || b == a) continue;
      if (b < a) first_on_key = false;
      shared = true;
    }
    if (!first_on_key || !shared) continue;
    std::string names;
    for (const ConfigField* b = config_fields; b < end; ++b)
      if (is_key(*b) && config_byte(c, *b) == config_byte(c, *a))
        names += (names.empty() ? "" : ", ") + std::string(b->name);
    std::fprintf(stderr, "note: %s is bound to %s\n", key_index_text(config_byte(c, *a)).c_str(),
                 names.c_str());
  }
}

void note_out_of_range(const ConfigData& c) {
  for (int i = 0; i < CONFIG_FIELD_COUNT; ++i) {
    const ConfigField& f = config_fields[i];
    if (f.kind == FIELD_NUMBER && config_byte(c, f) > f.max)
      std::fprintf(stderr, "note: %s is %d, outside 0 .. %d; set will not take it back\n", f.name,
                   config_byte(c, f), f.max);
  }
}

int show(const char* given) {
  Files f;
  if (!read_files(f, given, false)) return 1;
  for (int i = 0; i < CONFIG_FIELD_COUNT; ++i) {
    const ConfigField& field = config_fields[i];
    if (is_key(field))
      std::printf("%s=%s\n", field.name, key_index_text(config_byte(f.config, field)).c_str());
    else
      std::printf("%s=%d\n", field.name, config_byte(f.config, field));
  }
  std::printf("%s=", RESERVED_NAME);
  for (uint8_t b : f.config.reserved) std::printf("%02x", b);
  std::printf("\n");
  for (int i = 0; i < option_table.count; ++i) {
    char value[OPTION_TEXT_MAX];
    format_option_value(option_table.rows[i], &f.values, value, sizeof value);
    std::printf("%s=%s\n", option_table.rows[i].name, value);
  }
  note_size(f.paths.config, f.config_size);
  note_shared_keys(f.config);
  note_out_of_range(f.config);
  report_problems(f.problems);
  return 0;
}

// One NAME=VALUE into the files in memory; `config_changed` is set for a config.dat setting.
bool assign(Files& f, const std::string& a, bool* config_changed, std::string& error) {
  size_t eq = a.find('=');
  std::string name = a.substr(0, eq), value = a.substr(eq + 1);
  if (name == RESERVED_NAME) {
    *config_changed = true;
    return parse_reserved(value, f.config.reserved, error);
  }
  if (const ConfigField* field = find_config_field(name.c_str())) {
    *config_changed = true;
    return parse_field(*field, value, &config_byte(f.config, *field), error);
  }
  if (const OptionSpec* row = find_option(option_table, name.c_str()))
    return parse_option(*row, value, f.values, error);
  error = "unknown setting \"" + name + "\"";
  return false;
}

int set(const char* given, const std::vector<std::string>& assignments, bool force) {
  Files f;
  if (!read_files(f, given, true)) return 1;
  bool config_changed = false;
  for (const std::string& a : assignments) {
    std::string error;
    if (!assign(f, a, &config_changed, error)) {
      std::fprintf(stderr, "veltrane-config: %s; nothing was written\n", error.c_str());
      return 1;
    }
  }
  if (config_changed && f.config_size != CONFIG_FILE_SIZE && !force) {
    std::fprintf(stderr,
                 "veltrane-config: %s has %ld bytes, not %d; use --force to write it anyway\n",
                 f.paths.config.c_str(), f.config_size, CONFIG_FILE_SIZE);
    return 1;
  }
  if (!write_options(f)) return 1;
  if (config_changed && !write_config(f)) return 1;
  note_shared_keys(f.config);
  return 0;
}

// config.dat gets the default settings; an existing veltrane.ini gets every option back at its
// default, its comments and unknown lines kept.
int write_defaults(const char* given) {
  Files f;
  if (!find_files(f, given)) return 1;
  std::string error;
  if (!read_options_file(f.paths.options, f.options_text, &f.options_exist, &error)) {
    std::fprintf(stderr, "veltrane-config: cannot read %s\n", error.c_str());
    return 1;
  }
  default_settings(f.config);
  set_option_defaults(option_table, &f.values);
  return write_options(f) && write_config(f) ? 0 : 1;
}

int list_keys() {
  for (int i = 0; i < KEY_INDEX_COUNT; ++i) std::printf("%s\n", key_name(key_index_table[i]));
  return 0;
}

int list_options() {
  for (int i = 0; i < option_table.count; ++i) {
    const OptionSpec& row = option_table.rows[i];
    char accepted[256];
    describe_option_values(row, accepted, sizeof accepted);
    std::printf("%s = %s\n    %s: %s; default %s\n", row.name, row.fallback, row.help, accepted,
                row.fallback);
  }
  return 0;
}

int usage() {
  std::fprintf(stderr,
               "usage: veltrane-config show [FILE]\n"
               "       veltrane-config set [--force] [FILE] NAME=VALUE ...\n"
               "       veltrane-config default [FILE]\n"
               "       veltrane-config keys\n"
               "       veltrane-config options\n"
               "FILE is config.dat in the current folder unless given, or outside a game folder\n"
               "the player's own in $XDG_CONFIG_HOME/veltrane; veltrane.ini is the one beside it.\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string command = argv[1];
  const char* path = nullptr;
  bool force = false;
  bool takes_file = command != "keys" && command != "options";
  std::vector<std::string> assignments;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    if (command == "set" && arg == "--force") {
      force = true;
    } else if (command == "set" && arg.find('=') != std::string::npos) {
      assignments.push_back(arg);
    } else if (!path && takes_file) {
      path = argv[i];
    } else {
      return usage();
    }
  }
  if (command == "show") return show(path);
  if (command == "set") return assignments.empty() ? usage() : set(path, assignments, force);
  if (command == "default") return write_defaults(path);
  if (command == "keys") return list_keys();
  if (command == "options") return list_options();
  return usage();
}
