// veltrane.ini: its lines, every type of value, what is reported, and the game's own table.
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "shell/options.h"
#include "shell/settings.h"

namespace {

// A table with a row of every type, as the options to come will use them.
struct TestValues {
  int pad;
  int count;
  int scale;
  int filter;
  float dead_zone;
  int key;
};
// The order of the rows matters to the tests: OptionSource arrays are indexed by row (1 is count,
// 5 is key), and the "unknown option" message lists the names in this order. The offsetof of a row
// tells the parser which field of TestValues to write.
const OptionSpec TEST_ROWS[] = {
    {"pad", OPTION_SWITCH, 0, 0, 0, "", "on", offsetof(TestValues, pad), "Pad", "on or off"},
    {"count", OPTION_INTEGER, -5, 20, 1, "", "3", offsetof(TestValues, count), "Pad", "a number"},
    {"scale", OPTION_INTEGER_OR_WORD, 1, 4, 1, "native|auto", "1", offsetof(TestValues, scale),
     "Picture", "a scale"},
    {"filter", OPTION_WORD, 0, 0, 0, "linear|nearest|integer", "linear",
     offsetof(TestValues, filter), "Picture", "a filter"},
    {"dead_zone", OPTION_DECIMAL, 0, 0.9, 0.05, "", "0.25", offsetof(TestValues, dead_zone),
     "Pad", "a share"},
    {"key", OPTION_KEY, 0, 0, 0, "", "F9", offsetof(TestValues, key), "Keys", "a key"},
};
const OptionTable TEST_TABLE = {TEST_ROWS, (int)(sizeof TEST_ROWS / sizeof TEST_ROWS[0])};

// What one reading of a text produced: the values after defaults and lines were applied, and the
// reported problems in the order they came.
struct Read {
  TestValues values;
  std::vector<std::string> messages;
};

// Message callback for read_options_text. The context must be the vector of strings that read_text
// passes along with it, since the cast is unchecked.
void collect(const char* message, void* context) {
  static_cast<std::vector<std::string>*>(context)->push_back(message);
}

// Reads a text as if it were the file test.ini. When sources is given, it needs room for one entry
// per row of TEST_TABLE.
Read read_text(const std::string& text, OptionSource* sources = nullptr) {
  Read r;
  std::memset(&r.values, 0x55, sizeof r.values);  // a reader that skips a field shows
  read_options_text(TEST_TABLE, &r.values, text.data(), (long)text.size(), "test.ini", collect,
                    &r.messages, sources);
  return r;
}

// Gives a value in its written form, so the tests compare words and key names instead of stored
// numbers. The name must be in TEST_TABLE, because the result of find_option is dereferenced at
// once.
std::string value_of(const Read& r, const char* name) {
  char out[OPTION_TEXT_MAX];
  format_option_value(*find_option(TEST_TABLE, name), &r.values, out, sizeof out);
  return out;
}

TEST(OptionValues, EveryTypeTakesWhatItShouldAndNothingElse) {
  const struct {
    const char* name;
    const char* text;
    const char* shown;  // nullptr: refused
  } cases[] = {
      {"pad", "on", "on"},          {"pad", "OFF", "off"},        {"pad", "yes", "on"},
      {"pad", "false", "off"},      {"pad", "1", "on"},           {"pad", "maybe", nullptr},
      {"pad", "", nullptr},
      {"count", "20", "20"},        {"count", "-5", "-5"},        {"count", "+7", "7"},
      {"count", "21", nullptr},     {"count", "-6", nullptr},     {"count", "3.0", nullptr},
      {"count", "1e1", nullptr},    {"count", "12abc", nullptr},  {"count", "-", nullptr},
      {"count", "99999999999", nullptr},
      {"scale", "4", "4"},          {"scale", "native", "native"}, {"scale", "AUTO", "auto"},
      {"scale", "0", nullptr},      {"scale", "5", nullptr},      {"scale", "nat", nullptr},
      {"filter", "nearest", "nearest"}, {"filter", "Integer", "integer"},
      {"filter", "cubic", nullptr}, {"filter", "linear|nearest", nullptr},
      {"dead_zone", "0.9", "0.9"},  {"dead_zone", "0", "0"},      {"dead_zone", ".5", "0.5"},
      {"dead_zone", "0.123", "0.123"}, {"dead_zone", "0.95", nullptr},
      {"dead_zone", "-0.1", nullptr}, {"dead_zone", "nan", nullptr}, {"dead_zone", "inf", nullptr},
      {"dead_zone", "1e-1", nullptr}, {"dead_zone", "0.1.2", nullptr}, {"dead_zone", ".", nullptr},
      {"key", "space", "SPACE"},    {"key", "LBUTTON", "LBUTTON"}, {"key", "NONE", "NONE"},
      {"key", "f12", "F12"},        {"key", "VK_SPACE", nullptr}, {"key", "#5", nullptr},
  };
  for (const auto& c : cases) {
    TestValues v;
    set_option_defaults(TEST_TABLE, &v);
    // The copy serves both outcomes: a refused text must leave v identical to it, and an accepted
    // one is parsed a second time on top of it.
    TestValues before = v;
    const OptionSpec& row = *find_option(TEST_TABLE, c.name);
    bool ok = parse_option_value(row, c.text, &v);
    EXPECT_EQ(ok, c.shown != nullptr) << c.name << " = " << c.text;
    char shown[OPTION_TEXT_MAX];
    format_option_value(row, &v, shown, sizeof shown);
    if (c.shown) {
      EXPECT_STREQ(shown, c.shown) << c.name << " = " << c.text;
      // What is shown is what the file gets back: it must read as the same value.
      TestValues again = before;
      // The shown form can differ from the typed one, as "+7" is shown as "7" and ".5" as "0.5",
      // so it is the shown form that gets parsed again.
      ASSERT_TRUE(parse_option_value(row, shown, &again)) << shown;
      // Comparing the whole struct also catches a parse that wrote to a neighbouring field.
      EXPECT_EQ(std::memcmp(&again, &v, sizeof v), 0) << shown;
    } else {
      EXPECT_EQ(std::memcmp(&before, &v, sizeof v), 0) << "a refused value changed " << c.name;
    }
  }
}

TEST(OptionValues, WordsOfAnIntegerOptionLieBelowItsNumbers) {
  TestValues v;
  const OptionSpec& scale = *find_option(TEST_TABLE, "scale");
  ASSERT_TRUE(parse_option_value(scale, "native", &v));
  // One int field holds either a number or a word. Words are numbered by their place in
  // "native|auto", and their values must stay under the row's lowest number, 1, or a word could be
  // mistaken for a scale.
  EXPECT_EQ(v.scale, option_word_value(0));
  ASSERT_TRUE(parse_option_value(scale, "auto", &v));
  EXPECT_EQ(v.scale, option_word_value(1));
  EXPECT_LT(option_word_value(0), (int)scale.low);
}

TEST(OptionValues, DescriptionsNameWhatIsAccepted) {
  const struct {
    const char* name;
    const char* description;
  } cases[] = {
      {"pad", "on or off"},
      {"count", "a whole number from -5 to 20"},
      {"scale", "a whole number from 1 to 4, or native or auto"},
      {"filter", "linear, nearest or integer"},
      {"dead_zone", "a number from 0 to 0.9"},
      {"key", "a key or mouse button name such as SPACE, F5, LBUTTON or NONE"},
  };
  for (const auto& c : cases) {
    char out[256];
    // The limits and words in these sentences come from the row itself, so changing a row of
    // TEST_ROWS means changing its sentence here and in the expected messages further down.
    describe_option_values(*find_option(TEST_TABLE, c.name), out, sizeof out);
    EXPECT_STREQ(out, c.description);
  }
}

TEST(OptionFile, NoFileAndEmptyFileGiveTheDefaults) {
  for (const char* text : {"", "\n\n", "# only a comment\n", "   \t  \r\n"}) {
    Read r = read_text(text);
    EXPECT_TRUE(r.messages.empty()) << text;
    TestValues defaults;
    // The same filler as in read_text, so a byte that neither side writes cannot make the
    // comparison fail.
    std::memset(&defaults, 0x55, sizeof defaults);
    set_option_defaults(TEST_TABLE, &defaults);
    EXPECT_EQ(std::memcmp(&r.values, &defaults, sizeof defaults), 0) << text;
    // The comparison alone would also pass if both sides left a field unset; these two lines check
    // against the fallback texts of the rows.
    EXPECT_EQ(value_of(r, "dead_zone"), "0.25");
    EXPECT_EQ(value_of(r, "key"), "F9");
  }
}

TEST(OptionFile, LinesCommentsAndSpacing) {
  Read r = read_text(
      "# the player's own notes\n"
      "pad=off\n"
      "  count   =   -2   # a comment after the value\n"
      "\tscale = auto\r\n"  // written on Windows
      "filter = nearest#no space before the comment\n"
      "dead_zone = 0.5");   // no line feed at the end
  // The streamed messages[0] is evaluated only when the check fails, which is when there is at
  // least one message to show.
  EXPECT_TRUE(r.messages.empty()) << r.messages[0];
  EXPECT_EQ(value_of(r, "pad"), "off");
  EXPECT_EQ(value_of(r, "count"), "-2");
  EXPECT_EQ(value_of(r, "scale"), "auto");
  EXPECT_EQ(value_of(r, "filter"), "nearest");
  EXPECT_EQ(value_of(r, "dead_zone"), "0.5");
  EXPECT_EQ(value_of(r, "key"), "F9");  // not named: the default
}

// Each problem is one line naming the file, the line and what would have been accepted; the
// option keeps its default and the lines after it are still read.
TEST(OptionFile, EachBadLineIsReportedWithItsNumber) {
  Read r = read_text(
      "count = 7\n"
      "colour = red\n"
      "count = lots\n"
      "\n"
      "filter nearest\n"
      "= 4\n"
      "Pad = on\n"
      "scale = 3\n");
  const std::vector<std::string> expected = {
      "test.ini:2: unknown option \"colour\" (the options are pad, count, scale, filter, "
      "dead_zone, key); the line is ignored",
      "test.ini:3: count is set again (first on line 1); this line counts",
      "test.ini:3: count must be a whole number from -5 to 20, not \"lots\"; it keeps its "
      "default, 3",
      "test.ini:5: not a \"name = value\" line: \"filter nearest\"; it is ignored",
      "test.ini:6: not a \"name = value\" line: \"= 4\"; it is ignored",
      "test.ini:7: unknown option \"Pad\" (the options are pad, count, scale, filter, dead_zone, "
      "key); the line is ignored",
  };
  EXPECT_EQ(r.messages, expected);
  EXPECT_EQ(value_of(r, "count"), "3");  // the last line decides, and it was bad
  EXPECT_EQ(value_of(r, "scale"), "3");
}

TEST(OptionFile, LastLineCountsAndSourcesPointAtIt) {
  std::string text = "count = 1\nkey = SPACE\ncount = 12 # later\n";
  OptionSource sources[6];
  Read r = read_text(text, sources);
  EXPECT_EQ(value_of(r, "count"), "12");
  const OptionSource& count = sources[1];
  EXPECT_EQ(count.line, 3);
  // Offsets count from the start of the whole text and the end is exclusive. The first two lines
  // take 10 and 12 bytes and "count = " takes 8, so the value spans 30 to 32, without the space
  // and comment after it.
  EXPECT_EQ(text.substr(count.value_begin, count.value_end - count.value_begin), "12");
  EXPECT_EQ(sources[5].line, 2);
  EXPECT_EQ(sources[0].line, 0);  // pad: no line
  EXPECT_EQ(sources[0].value_begin, -1);
}

// Whatever bytes a file holds, a message quotes at most a short, printable piece of them.
TEST(OptionFile, BrokenBytesAreQuotedSafely) {
  // Starts with an escape byte, which could change a terminal's colours if a message printed it
  // raw. The message must show "?" in its place.
  std::string text = "count = \x1b[31m";
  text += std::string(300, 'x') + "\n";
  // The explicit length keeps the zero byte inside the string; without it the text would end at
  // "A". The same holds for "count" below.
  text += std::string("key = A\0B", 9) + "\n";
  text += std::string(5000, 'n') + " = 1\n";
  text += std::string("count\0x = 4", 11) + "\n";
  Read r = read_text(text);
  // One message per line of the text, so the indexes below match the lines: messages[3] belongs to
  // the name with the zero byte.
  ASSERT_EQ(r.messages.size(), 4u);
  for (const std::string& m : r.messages) {
    EXPECT_LT(m.size(), 700u);
    for (char c : m) EXPECT_TRUE(std::isprint((unsigned char)c)) << m;
  }
  EXPECT_NE(r.messages[0].find("\"?[31mxxx"), std::string::npos) << r.messages[0];
  EXPECT_NE(r.messages[1].find("key must be"), std::string::npos) << r.messages[1];
  EXPECT_EQ(value_of(r, "key"), "F9");
  EXPECT_NE(r.messages[3].find("unknown option \"count?x\""), std::string::npos) << r.messages[3];
  // A reader that stopped at the zero byte would have taken the name for count and stored 4.
  EXPECT_EQ(value_of(r, "count"), "3");
}

// --- the game's own table and file ----------------------------------------------------------

bool is_name(const char* s) {
  // Without this an empty name would pass, since the loop has nothing to refuse.
  if (!*s) return false;
  for (; *s; ++s)
    if (!std::islower((unsigned char)*s) && !std::isdigit((unsigned char)*s) && *s != '_') return false;
  return true;
}

TEST(GameOptions, EveryRowIsWhole) {
  std::set<std::string> names;
  for (int i = 0; i < option_table.count; ++i) {
    const OptionSpec& row = option_table.rows[i];
    EXPECT_TRUE(is_name(row.name)) << row.name;
    // insert returns false in second when the name is already in the set.
    EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
    EXPECT_TRUE(row.heading && row.heading[0]) << row.name;
    // One line of the setup window.
    EXPECT_TRUE(row.help && row.help[0] && std::strlen(row.help) <= 64) << row.name;
    // The field has to lie wholly inside GameOptions, or storing the option would write past the
    // struct.
    EXPECT_LE(row.field + sizeof(int), sizeof(GameOptions)) << row.name;
    // The default is a value the row accepts, written as the tools write it.
    GameOptions v;
    // v may start unset because this parse fills the one field that is formatted afterwards.
    ASSERT_TRUE(parse_option_value(row, row.fallback, &v)) << row.name;
    char shown[OPTION_TEXT_MAX];
    format_option_value(row, &v, shown, sizeof shown);
    EXPECT_STREQ(shown, row.fallback) << row.name;
  }
}

std::string write_file(const std::string& name, const std::string& text) {
  // The process id in the name keeps test processes that run at the same time from sharing a file.
  std::string path = testing::TempDir() + std::to_string(getpid()) + "_" + name;
  // Binary mode writes the bytes as given, with no change to line ends.
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return path;
}

TEST(GameOptions, TheGameReadsTheFileAndReportsOnStandardError) {
  // A value other than the default, so the check after the read shows that a missing file resets
  // the option instead of leaving it alone.
  game_options.sound_volume = 3;
  read_options("/nonexistent/veltrane.ini");
  EXPECT_EQ(game_options.sound_volume, 100);  // no file: the defaults

  // The display options default to the game's own 640 x 480 window and picture.
  EXPECT_EQ(game_options.window_scale, 1);
  EXPECT_EQ(game_options.scale_filter, 0);
  EXPECT_EQ(game_options.render_scale, 1);

  std::string path = write_file("game.ini", "sound_volume = 40\nvolume = 2\nwindow_scale = auto\n"
                                            "scale_filter = integer\nrender_scale = native\n");
  testing::internal::CaptureStderr();
  read_options(path.c_str());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(game_options.sound_volume, 40);
  // window_scale also takes numbers, so its word is stored through option_word_value, while
  // scale_filter stores 2 for integer.
  EXPECT_EQ(game_options.window_scale, option_word_value(0));
  EXPECT_EQ(game_options.scale_filter, 2);
  EXPECT_EQ(game_options.render_scale, option_word_value(0));
  std::string names;
  // Built from the table itself, so adding an option does not break the exact comparison with the
  // error output.
  for (int i = 0; i < option_table.count; ++i)
    names += std::string(i ? ", " : "") + option_table.rows[i].name;
  EXPECT_EQ(err, path + ":2: unknown option \"volume\" (the options are " + names +
                     "); the line is ignored\n");

  // A folder exists but cannot be read as a file, a different case from the missing path above: it
  // must be reported, and sound_volume must go from 40 back to 100.
  std::string folder = testing::TempDir() + std::to_string(getpid()) + "_folder.ini";
  mkdir(folder.c_str(), 0700);
  testing::internal::CaptureStderr();
  read_options(folder.c_str());
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot be read"), std::string::npos) << err;
  EXPECT_EQ(game_options.sound_volume, 100);
  // game_options is global; reading a missing file puts the defaults back for tests that run
  // later.
  read_options("/nonexistent/veltrane.ini");
}

}  // namespace
