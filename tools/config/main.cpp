// veltrane-config: reads and writes config.dat by setting name, so players can rebind keys and
// change options without a hex editor. The game itself only ever reads the file.
//
//   veltrane-config show [FILE]                     every setting, in a form `set` takes back
//   veltrane-config set [--force] [FILE] NAME=VALUE ...
//   veltrane-config default [FILE]                  writes the default settings
//   veltrane-config keys                            the key names that can be bound
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/settings.h"

namespace {

constexpr int FILE_SIZE = (int)sizeof(ConfigData);
constexpr int NO_KEY_INDEX = KEY_INDEX_COUNT - 1;  // the table's entry that binds nothing

enum FieldKind { FIELD_KEY, FIELD_NUMBER };

struct Field {
  const char* name;
  size_t offset;
  FieldKind kind;
  int max;  // numbers: 0 .. max
};

#define KEY(f) {#f, offsetof(ConfigData, f), FIELD_KEY, 0}
#define NUMBER(f, max) {#f, offsetof(ConfigData, f), FIELD_NUMBER, max}

// name, offset, kind, highest value; in file order.
const Field fields[] = {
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
constexpr const char* RESERVED_NAME = "reserved";

#undef KEY
#undef NUMBER

uint8_t& byte_of(ConfigData& c, const Field& f) { return reinterpret_cast<uint8_t*>(&c)[f.offset]; }
uint8_t byte_of(const ConfigData& c, const Field& f) {
  return reinterpret_cast<const uint8_t*>(&c)[f.offset];
}

const Field* find_field(const std::string& name) {
  for (const Field& f : fields)
    if (name == f.name) return &f;
  return nullptr;
}

// A key field's value: the key's name, or "#N" for an index past the table (binds nothing).
std::string key_value(uint8_t index) {
  if (index >= KEY_INDEX_COUNT) return "#" + std::to_string(index);
  return key_name(key_index_table[index]);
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

// Parses a value for field `f`; on failure returns false with `error` saying why.
bool parse_value(const Field& f, const std::string& value, uint8_t* out, std::string& error) {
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

// Reads up to 47 bytes, as the game does; `size` gets the file's whole length.
bool read_file(const char* path, ConfigData& c, long* size) {
  std::memset(&c, 0, sizeof c);
  struct stat st;
  if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  size_t got = std::fread(&c, 1, sizeof c, f);
  std::fseek(f, 0, SEEK_END);
  long end = std::ftell(f);
  std::fclose(f);
  *size = end < (long)got ? (long)got : end;
  return true;
}

// Writes a temporary file beside the target, then renames it over the target, so a reader never
// sees half a file.
bool write_file_atomically(const char* path, const ConfigData& c) {
  // A file reached through a link (the installed game's run folder links the player's own
  // settings) is replaced where the link points, so that the link stays.
  char target[PATH_MAX];
  if (realpath(path, target)) path = target;
  std::string tmp = std::string(path) + ".tmp" + std::to_string(getpid());
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "veltrane-config: cannot write %s\n", tmp.c_str());
    return false;
  }
  bool ok = std::fwrite(&c, 1, sizeof c, f) == sizeof c;
  ok = std::fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), path) != 0) {
    std::remove(tmp.c_str());
    std::fprintf(stderr, "veltrane-config: cannot write %s\n", path);
    return false;
  }
  return true;
}

void note_size(const char* path, long size) {
  if (size < FILE_SIZE)
    std::fprintf(stderr, "note: %s has %ld bytes; the %ld missing read as 0\n", path, size,
                 FILE_SIZE - size);
  else if (size > FILE_SIZE)
    std::fprintf(stderr, "note: %s has %ld bytes; the game reads only the first %d\n", path, size,
                 FILE_SIZE);
}

// Two actions on one key are allowed, but seldom meant: one note per key that has several.
void note_shared_keys(const ConfigData& c) {
  for (const Field& a : fields) {
    if (a.kind != FIELD_KEY || byte_of(c, a) >= NO_KEY_INDEX) continue;
    bool first_on_key = true, shared = false;
    for (const Field* b = fields; b < std::end(fields); ++b) {
      if (b->kind != FIELD_KEY || byte_of(c, *b) != byte_of(c, a) || b == &a) continue;
      if (b < &a) first_on_key = false;
      shared = true;
    }
    if (!first_on_key || !shared) continue;
    std::string names;
    for (const Field& b : fields)
      if (b.kind == FIELD_KEY && byte_of(c, b) == byte_of(c, a))
        names += (names.empty() ? "" : ", ") + std::string(b.name);
    std::fprintf(stderr, "note: %s is bound to %s\n", key_value(byte_of(c, a)).c_str(),
                 names.c_str());
  }
}

void note_out_of_range(const ConfigData& c) {
  for (const Field& f : fields)
    if (f.kind == FIELD_NUMBER && byte_of(c, f) > f.max)
      std::fprintf(stderr, "note: %s is %d, outside 0 .. %d; set will not take it back\n", f.name,
                   byte_of(c, f), f.max);
}

int show(const char* path) {
  ConfigData c;
  long size = 0;
  if (!read_file(path, c, &size)) {
    std::fprintf(stderr, "veltrane-config: cannot read %s\n", path);
    return 1;
  }
  for (const Field& f : fields) {
    if (f.kind == FIELD_KEY)
      std::printf("%s=%s\n", f.name, key_value(byte_of(c, f)).c_str());
    else
      std::printf("%s=%d\n", f.name, byte_of(c, f));
  }
  std::printf("%s=", RESERVED_NAME);
  for (uint8_t b : c.reserved) std::printf("%02x", b);
  std::printf("\n");
  note_size(path, size);
  note_shared_keys(c);
  note_out_of_range(c);
  return 0;
}

int set(const char* path, const std::vector<std::string>& assignments, bool force) {
  ConfigData c;
  long size = 0;
  if (!read_file(path, c, &size)) {
    std::fprintf(stderr, "veltrane-config: cannot read %s (veltrane-config default makes one)\n",
                 path);
    return 1;
  }
  if (size != FILE_SIZE && !force) {
    std::fprintf(stderr,
                 "veltrane-config: %s has %ld bytes, not %d; use --force to write it anyway\n",
                 path, size, FILE_SIZE);
    return 1;
  }
  for (const std::string& a : assignments) {
    size_t eq = a.find('=');
    std::string name = a.substr(0, eq), value = a.substr(eq + 1);
    std::string error;
    bool ok;
    if (name == RESERVED_NAME) {
      ok = parse_reserved(value, c.reserved, error);
    } else if (const Field* f = find_field(name)) {
      ok = parse_value(*f, value, &byte_of(c, *f), error);
    } else {
      error = "unknown setting \"" + name + "\"";
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "veltrane-config: %s; %s is left as it was\n", error.c_str(), path);
      return 1;
    }
  }
  if (!write_file_atomically(path, c)) return 1;
  note_shared_keys(c);
  return 0;
}

int write_defaults(const char* path) {
  ConfigData c;
  default_settings(c);
  return write_file_atomically(path, c) ? 0 : 1;
}

int list_keys() {
  for (int i = 0; i < KEY_INDEX_COUNT; ++i) std::printf("%s\n", key_name(key_index_table[i]));
  return 0;
}

int usage() {
  std::fprintf(stderr,
               "usage: veltrane-config show [FILE]\n"
               "       veltrane-config set [--force] [FILE] NAME=VALUE ...\n"
               "       veltrane-config default [FILE]\n"
               "       veltrane-config keys\n"
               "FILE is config.dat in the current folder unless given.\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string command = argv[1];
  std::string path = "config.dat";
  bool path_given = false, force = false;
  std::vector<std::string> assignments;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    if (command == "set" && arg == "--force") {
      force = true;
    } else if (command == "set" && arg.find('=') != std::string::npos) {
      assignments.push_back(arg);
    } else if (!path_given && command != "keys") {
      path = arg;
      path_given = true;
    } else {
      return usage();
    }
  }
  if (command == "show") return show(path.c_str());
  if (command == "set") return assignments.empty() ? usage() : set(path.c_str(), assignments, force);
  if (command == "default") return write_defaults(path.c_str());
  if (command == "keys") return list_keys();
  return usage();
}
