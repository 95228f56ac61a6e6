// veltrane.ini: any bytes as the file, read as the game reads it (through the game folder), and
// read and rewritten as the tools do with a table holding every type of option. What a rewrite
// keeps must read back as what was asked: the values it was given, every other line unchanged.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_common.h"
#include "settings_files.h"
#include "shell/options.h"

namespace {

struct Values {
  int on, count, scale, filter;
  float zone;
  int key;
};
const OptionSpec ROWS[] = {
    {"on", OPTION_SWITCH, 0, 0, 0, "", "on", offsetof(Values, on), "A", "a"},
    {"count", OPTION_INTEGER, -5, 20, 1, "", "3", offsetof(Values, count), "A", "b"},
    {"scale", OPTION_INTEGER_OR_WORD, 1, 4, 1, "native|auto", "1", offsetof(Values, scale), "B", "c"},
    {"filter", OPTION_WORD, 0, 0, 0, "linear|nearest|integer", "linear", offsetof(Values, filter), "B", "d"},
    {"zone", OPTION_DECIMAL, 0, 0.9, 0.05, "", "0.25", offsetof(Values, zone), "C", "e"},
    {"key", OPTION_KEY, 0, 0, 0, "", "F9", offsetof(Values, key), "C", "f"},
};
const OptionTable TABLE = {ROWS, 6};

// Other values than the defaults, one of each type.
const char* const OTHER[] = {"off", "-5", "auto", "integer", "0.9", "SPACE"};

std::string shown(const OptionSpec& row, const Values& v) {
  char text[OPTION_TEXT_MAX];
  format_option_value(row, &v, text, sizeof text);
  return text;
}

void read(const std::string& text, Values& v) {
  std::memset(&v, 0, sizeof v);
  read_options_string(TABLE, &v, text, "fuzz.ini");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  fuzz_write("veltrane.ini", data, size);
  read_options("veltrane.ini");
  if (game_options.sound_volume < 0 || game_options.sound_volume > 100) std::abort();

  std::string text(reinterpret_cast<const char*>(data), size);
  Values v;
  read(text, v);
  // Nothing asked, nothing changed.
  if (rewrite_options_text(text, TABLE, &v) != text) std::abort();
  // Every option asked another value: the new text gives exactly those.
  Values want = v;
  for (int i = 0; i < TABLE.count; ++i)
    if (!parse_option_value(ROWS[i], OTHER[i], &want)) std::abort();
  std::string changed = rewrite_options_text(text, TABLE, &want);
  Values got;
  read(changed, got);
  for (int i = 0; i < TABLE.count; ++i)
    if (shown(ROWS[i], got) != shown(ROWS[i], want)) std::abort();
  return 0;
}
