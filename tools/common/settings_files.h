// The two files the settings tools edit, and where they are. config.dat is the game's 47 raw
// bytes, read as the game reads them; veltrane.ini is the options text, rewritten so that only the
// values that change do: the player's comments, blank lines, unknown lines and every untouched
// value stay byte for byte. Both are written through a temporary file and a rename, so the game
// (or a crash half-way) never sees half a file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/options.h"
#include "shell/settings.h"

constexpr int CONFIG_FILE_SIZE = (int)sizeof(ConfigData);
constexpr int NO_KEY_INDEX = KEY_INDEX_COUNT - 1;  // the key table's entry that binds nothing

// --- which files -------------------------------------------------------------------------------

struct SettingsPaths {
  std::string config;   // config.dat
  std::string options;  // veltrane.ini, beside it
  bool player = false;  // the player's own files, those the installed game runs with
};
// The files a tool works on: the config.dat it was given; without one, config.dat of the current
// folder when that is a game folder (it has a config.dat or a data/), else the player's own in
// $XDG_CONFIG_HOME/veltrane (~/.config/veltrane), which the installed game runs with; and
// veltrane.ini in the same folder as that config.dat. The one place that decides.
SettingsPaths settings_paths(const char* given_config);

// Before a tool works on the player's own files: their folder made, and the installed default
// settings copied in when the player has none, as the game's first start would (a file of theirs
// is never replaced). Nothing to do for other files. False, with `error` set, when the folder or
// a file cannot be made.
bool make_player_settings(const SettingsPaths& paths, std::string* error);

// The folder whose data/ the setup program draws with (the glyph sheet, the title picture): the
// current folder when it holds the game's data, else the folder of config.dat, else the build's
// playable folder beside the program (bin/../game), else the data of the installation the program
// belongs to. Empty when none has it.
std::string find_game_folder(const SettingsPaths& paths, const char* program_path);

// --- config.dat -------------------------------------------------------------------------------

enum ConfigFieldKind { FIELD_KEY, FIELD_NUMBER };
struct ConfigField {
  const char* name;
  size_t offset;
  ConfigFieldKind kind;
  int max;  // numbers: 0 .. max
};
// Every field by name, in file order; the reserved bytes are not among them.
extern const ConfigField config_fields[];
extern const int CONFIG_FIELD_COUNT;
const ConfigField* find_config_field(const char* name);
uint8_t& config_byte(ConfigData& c, const ConfigField& f);
uint8_t config_byte(const ConfigData& c, const ConfigField& f);

// A key field's value as the tools show it: the key's name, or "#N" for an index past the table.
std::string key_index_text(uint8_t index);

enum ConfigRead { CONFIG_READ, CONFIG_MISSING, CONFIG_UNREADABLE };
// Reads up to 47 bytes, as the game does (the rest stay 0); `size` gets the file's length.
ConfigRead read_config_file(const std::string& path, ConfigData& out, long* size);

// --- veltrane.ini ------------------------------------------------------------------------------

// The file's text; `exists` is false (and the text empty) when there is none. False, with
// `error` set, when it is there but cannot be read.
bool read_options_file(const std::string& path, std::string& text, bool* exists,
                       std::string* error);

// Reads `text` into `values` and returns the problems a read reports, one line each.
std::vector<std::string> read_options_string(const OptionTable& table, void* values,
                                             const std::string& text, const std::string& name);

// The text with `values`: every option whose value differs from what `text` gives it has the value
// of its last line replaced (name, spacing and comment kept) or, when no line names it, gets a
// line "name = value" at the end. Every other byte stays as it was.
std::string rewrite_options_text(const std::string& text, const OptionTable& table,
                                 const void* values);

// Bytes a record of the table's values needs (the end of its last field).
size_t option_record_size(const OptionTable& table);

// --- writing ------------------------------------------------------------------------------------

// Writes a temporary file beside `path` (beside what it links to, when it is a link, so a linked
// settings file is changed, not replaced), then renames it over the target.
bool write_file_atomically(const std::string& path, const void* data, size_t size,
                           std::string* error);
