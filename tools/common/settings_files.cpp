/*
 * Picks, reads and writes the settings files for the tools, and turns their contents into values
 * reached by name. settings_paths decides which files are meant, and its result feeds
 * make_player_settings, find_game_folder and the paths given to the read and write functions. Raw
 * bytes are reached through the names and offsets in config_fields, the options text through the
 * OptionTable the caller passes. The caller holds all values: rewrite_options_text only returns
 * new text, and write_file_atomically puts data on disk.
 */
#include "settings_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "player_folders.h"

namespace {

std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// An empty folder is refused first, since joined to the rest it would test /data/char.dds at the
// root of the file system.
bool has_game_data(const std::string& folder) {
  struct stat st;
  return !folder.empty() && stat((folder + "/data/char.dds").c_str(), &st) == 0 &&
         S_ISREG(st.st_mode);
}

bool present(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::string error_text(const std::string& path) { return path + ": " + std::strerror(errno); }

// The file a write must replace: the target of a link (followed to its end), else the path.
std::string write_target(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

void collect(const char* message, void* context) {
  static_cast<std::vector<std::string>*>(context)->push_back(message);
}

}  // namespace

// The spelling of the ConfigData field is the name players type, so renaming a field renames its
// setting. NUMBER(crosshair, 2) becomes "crosshair", its offset, FIELD_NUMBER and 2.
#define KEY(f) {#f, offsetof(ConfigData, f), FIELD_KEY, 0}
#define NUMBER(f, max) {#f, offsetof(ConfigData, f), FIELD_NUMBER, max}

// name, offset, kind, highest value; in file order.
const ConfigField config_fields[] = {
    KEY(key_look_up),         KEY(key_look_down),      KEY(key_turn_left),
    KEY(key_turn_right),      KEY(key_forward),        KEY(key_backward),
    KEY(key_strafe_left),     KEY(key_strafe_right),   KEY(key_walk),
    KEY(key_jump),            KEY(key_reload),         KEY(key_drop),
    KEY(key_zoom),            KEY(key_fire_mode),      KEY(key_switch_weapon),
    KEY(key_weapon_slot0),    KEY(key_weapon_slot1),   KEY(key_fire),
    NUMBER(mouse_sensitivity, 255),
    NUMBER(fullscreen, 1),
    NUMBER(sound_on, 1),
    NUMBER(blood_effects, 1),
    NUMBER(brightness, 51),
    NUMBER(invert_mouse_y, 1),
    NUMBER(frame_skip, 1),
    NUMBER(crosshair, 2),     // 2: no crosshair
};

#undef KEY
#undef NUMBER

const int CONFIG_FIELD_COUNT = (int)(sizeof config_fields / sizeof config_fields[0]);

SettingsPaths settings_paths(const char* given_config) {
  SettingsPaths p;
  p.config = given_config && given_config[0] ? given_config : "config.dat";
  PlayerFolders player;
  std::string error;
  // Outside a game folder the player means the files the installed game runs with. Without a
  // home folder there are none: the tool then reports the current folder's file as missing.
  if (!(given_config && given_config[0]) && !present("config.dat") && !present("data") &&
      find_own_folders(&player, &error)) {
    p.config = player.config + "/config.dat";
    p.player = true;
  }
  size_t slash = p.config.rfind('/');
  p.options = (slash == std::string::npos ? "" : p.config.substr(0, slash + 1)) + "veltrane.ini";
  return p;
}

bool make_player_settings(const SettingsPaths& paths, std::string* error) {
  if (!paths.player) return true;
  PlayerFolders folders;
  InstallPaths install;
  // A program that is not installed has no defaults to copy; its folder is made all the same.
  if (!find_own_folders(&folders, error)) return false;
  if (!find_install(&install, error)) install = {};
  return copy_default_settings(install, folders, error);
}

std::string find_game_folder(const SettingsPaths& paths, const char* program_path) {
  // Without a program path the last two candidates stay empty and has_game_data passes over them;
  // with "bin/setup" the third is "bin/../game".
  std::string program_folder = program_path && program_path[0] ? folder_of(program_path) : "";
  std::string installed = program_folder.empty() ? "" : install_beside(program_path).share;
  const std::string candidates[] = {".", folder_of(paths.config),
                                    program_folder.empty() ? "" : program_folder + "/../game",
                                    installed};
  for (const std::string& c : candidates)
    if (has_game_data(c)) return c;
  return "";
}

const ConfigField* find_config_field(const char* name) {
  for (int i = 0; i < CONFIG_FIELD_COUNT; ++i)
    if (std::strcmp(config_fields[i].name, name) == 0) return &config_fields[i];
  return nullptr;
}

// Treats the field as a single byte at its offset. The reference lets a caller have a parsed value
// written straight into the record.
uint8_t& config_byte(ConfigData& c, const ConfigField& f) {
  return reinterpret_cast<uint8_t*>(&c)[f.offset];
}
uint8_t config_byte(const ConfigData& c, const ConfigField& f) {
  return reinterpret_cast<const uint8_t*>(&c)[f.offset];
}

std::string key_index_text(uint8_t index) {
  // The check keeps the lookup inside the table. The "#N" form is one that veltrane-config's set
  // takes back.
  if (index >= KEY_INDEX_COUNT) return "#" + std::to_string(index);
  return key_name(key_index_table[index]);
}

ConfigRead read_config_file(const std::string& path, ConfigData& c, long* size) {
  // Clearing first makes a short file read as zeros past its end: with 40 of 47 bytes, the last 7
  // stay 0.
  std::memset(&c, 0, sizeof c);
  *size = 0;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return errno == ENOENT ? CONFIG_MISSING : CONFIG_UNREADABLE;
  if (!S_ISREG(st.st_mode)) return CONFIG_UNREADABLE;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return CONFIG_UNREADABLE;
  size_t got = std::fread(&c, 1, sizeof c, f);
  // The length comes from the end of the file, not from the bytes read: a 60-byte file gives 60
  // though only 47 were taken. If ftell fails with -1, the count read is used.
  std::fseek(f, 0, SEEK_END);
  long end = std::ftell(f);
  std::fclose(f);
  *size = end < (long)got ? (long)got : end;
  return CONFIG_READ;
}

bool read_options_file(const std::string& path, std::string& text, bool* exists,
                       std::string* error) {
  text.clear();
  *exists = false;
  struct stat st;
  if (stat(path.c_str(), &st) != 0 && errno == ENOENT) return true;
  *exists = true;
  FILE* f = S_ISDIR(st.st_mode) ? nullptr : std::fopen(path.c_str(), "rb");
  if (!f) {
    *error = S_ISDIR(st.st_mode) ? path + " is a folder" : error_text(path);
    return false;
  }
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
  bool ok = !std::ferror(f);
  if (!ok) *error = error_text(path);
  std::fclose(f);
  return ok;
}

std::vector<std::string> read_options_string(const OptionTable& table, void* values,
                                             const std::string& text, const std::string& name) {
  std::vector<std::string> problems;
  read_options_text(table, values, text.data(), (long)text.size(), name.c_str(), collect,
                    &problems, nullptr);
  return problems;
}

size_t option_record_size(const OptionTable& table) {
  size_t end = 0;
  // Rows may come in any order, so the largest end counts: fields at 0, 8 and 4 give 12 with a
  // 4-byte int.
  for (int i = 0; i < table.count; ++i) end = std::max(end, table.rows[i].field + sizeof(int));
  return end;
}

std::string rewrite_options_text(const std::string& text, const OptionTable& table,
                                 const void* values) {
  std::vector<unsigned char> now(option_record_size(table));  // what the text gives now
  // One entry per row: a line above 0 means the text names the option, and value_begin and
  // value_end are byte positions in that text.
  std::vector<OptionSource> sources(table.count);
  read_options_text(table, now.data(), text.data(), (long)text.size(), "", nullptr, nullptr,
                    sources.data());
  struct Change {
    long begin, end;
    std::string value;
  };
  std::vector<Change> changes;
  std::string added;
  const char* newline = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  for (int i = 0; i < table.count; ++i) {
    char want[OPTION_TEXT_MAX], have[OPTION_TEXT_MAX];
    // Values are compared as formatted text, so one that comes out the same is skipped and its
    // line keeps the player's own spelling.
    format_option_value(table.rows[i], values, want, sizeof want);
    format_option_value(table.rows[i], now.data(), have, sizeof have);
    if (std::strcmp(want, have) == 0) continue;
    if (sources[i].line > 0)
      changes.push_back({sources[i].value_begin, sources[i].value_end, want});
    else
      added += std::string(table.rows[i].name) + " = " + want + newline;
  }
  std::string out = text;
  // Replacing from the last change to the first keeps the remaining positions valid. With changes
  // at 10..11 and 40..42, making the first one two bytes longer before the other is done would
  // push that to 42..44.
  std::sort(changes.begin(), changes.end(),
            [](const Change& a, const Change& b) { return a.begin > b.begin; });
  for (const Change& c : changes) out.replace(c.begin, c.end - c.begin, c.value);
  if (added.empty()) return out;
  // Only an empty text gets the heading; otherwise a last line without a newline is ended first,
  // or the added option would run into it.
  if (out.empty()) out = std::string("# Veltrane options; veltrane-config options lists them all.") + newline;
  else if (out.back() != '\n') out += newline;
  return out + added;
}

bool write_file_atomically(const std::string& path, const void* data, size_t size,
                           std::string* error) {
  std::string target = write_target(path);
  // It lies in the target's folder because rename works only within one file system; the process
  // number keeps two tools running at once apart.
  std::string tmp = target + ".tmp" + std::to_string(getpid());
  // "x": never through a file or link that is already there under the temporary name.
  FILE* f = std::fopen(tmp.c_str(), "wbx");
  if (!f) {
    *error = error_text(tmp);
    return false;
  }
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  // ok is tested last in these lines so that each call runs even after a failure; the file must be
  // closed either way.
  ok = std::fflush(f) == 0 && ok;
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), target.c_str()) != 0) {
    *error = error_text(target);
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}
