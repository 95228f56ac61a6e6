/*
 * Runs the real veltrane-config program against scratch files and checks its exit code, its
 * output, its error text and the bytes it leaves in config.dat and veltrane.ini. A test writes its
 * starting files, calls tool(), then reads the files back and compares them with bytes built in
 * this process. Standard error goes to one file that the next tool() call overwrites, so
 * tool_errors() speaks only for the latest run and must be read before another. The later tests
 * give each case a folder of its own, because the tool looks for veltrane.ini beside the
 * config.dat it is given.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/options.h"
#include "shell/settings.h"
#include "support/run_command.h"

namespace {

// ctest runs the cases of this file side by side: every file name carries the process id.
std::string temp_file(const char* name) {
  return testing::TempDir() + std::to_string(getpid()) + "_" + name;
}

using Bytes = std::vector<uint8_t>;

struct ToolRun {
  int code;
  std::string out;
};

// Runs veltrane-config with `args`; standard error is kept apart in err.txt.
ToolRun tool(const std::string& args) {
  // The arguments reach the shell as they are: spaces separate them, and a caller must quote a
  // value that has to stay whole.
  std::string command = std::string(VELTRANE_BIN_DIR) + "/veltrane-config " + args + " 2>" + temp_file("err.txt");
  ToolRun r{-1, ""};
  r.code = run_command(command, r.out);
  return r;
}

std::string tool_errors() {
  std::string path = temp_file("err.txt");
  FILE* f = std::fopen(path.c_str(), "rb");
  std::string s;
  // A missing error file reads as no errors.
  if (!f) return s;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) s.append(buffer, got);
  std::fclose(f);
  return s;
}



void write_bytes(const std::string& path, const Bytes& b) {
  FILE* f = std::fopen(path.c_str(), "wb");
  // An empty vector may have no data pointer to hand over; the file is still created, with no
  // bytes in it.
  if (!b.empty()) std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
}

Bytes read_bytes(const std::string& path) {
  Bytes b;
  FILE* f = std::fopen(path.c_str(), "rb");
  // A file that cannot be opened gives the same result as an empty one, so comparing with
  // non-empty bytes also proves that the file exists.
  if (!f) return b;
  // Kept as an int so that a byte of 255, which the tests do write, is not mistaken for the end of
  // the file.
  int c;
  while ((c = std::fgetc(f)) != EOF) b.push_back((uint8_t)c);
  std::fclose(f);
  return b;
}

// The settings file is the plain memory image of ConfigData, 47 bytes long, so the tests may
// address a setting by its byte offset.
Bytes default_bytes() {
  ConfigData d;
  default_settings(d);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&d);
  return Bytes(p, p + sizeof d);
}

// Turns the output of show into arguments for set. Single quotes keep the shell from touching the
// text, so a line must not contain one itself.
std::string lines_as_arguments(const std::string& text) {
  std::istringstream in(text);
  std::string line, args;
  while (std::getline(in, line)) args += " '" + line + "'";
  return args;
}

TEST(ConfigTool, DefaultIsTheGameDefault) {
  std::string path = temp_file("default.dat");
  // With any old file gone, the bytes compared below can only come from this run.
  std::remove(path.c_str());
  ASSERT_EQ(tool("default " + path).code, 0);
  EXPECT_EQ(read_bytes(path), default_bytes());
}

// Every valid file reads back to itself: show, then set those lines on another file.
TEST(ConfigTool, ShowThenSetGivesTheSameBytes) {
  Bytes original = default_bytes();
  const uint8_t keys[] = {75, 0, 18, 19, 57, 74, 80, 255, 14, 22};
  // The first 18 bytes are the key bindings. The ten values repeat over them and include numbers
  // that have no key name, such as 80, which show prints as #80 and set must accept in that form.
  for (int i = 0; i < 18; ++i) original[i] = keys[i % 10];
  original[18] = 255;  // sensitivity
  original[22] = 51;   // brightness
  original[25] = 2;    // crosshair: none
  // Fills the 21 reserved bytes, which show prints as 42 hex digits. The product is cut to one
  // byte, so byte 26 gets 962 - 768 = 194; the varied values would reveal bytes that were lost or
  // swapped.
  for (int i = 26; i < 47; ++i) original[i] = (uint8_t)(i * 37);
  std::string a = temp_file("a.dat"), b = temp_file("b.dat");
  write_bytes(a, original);
  std::remove(b.c_str());
  // The second file starts from the defaults, so it can only match the first if set carries over
  // each byte that differs.
  ASSERT_EQ(tool("default " + b).code, 0);
  ToolRun shown = tool("show " + a);
  ASSERT_EQ(shown.code, 0);
  EXPECT_NE(shown.out.find("key_look_up=NONE\n"), std::string::npos);
  EXPECT_NE(shown.out.find("key_turn_left=LBUTTON\n"), std::string::npos);
  EXPECT_NE(shown.out.find("=#80\n"), std::string::npos);
  ASSERT_EQ(tool("set " + b + lines_as_arguments(shown.out)).code, 0) << tool_errors();
  EXPECT_EQ(read_bytes(b), original);
}

TEST(ConfigTool, ValidationLeavesTheFileAsItWas) {
  const struct {
    const char* args;
    const char* message;
  } cases[] = {
      {"colour=1", "unknown setting \"colour\""},
      {"key_fire=VK_W", "unknown key name \"VK_W\""},
      {"key_fire=F1", "unknown key name \"F1\""},  // a key, but not one the table can bind
      {"mouse_sensitivity=256", "mouse_sensitivity must be a number from 0 to 255"},
      {"mouse_sensitivity=-1", "mouse_sensitivity must be a number"},
      {"brightness=52", "brightness must be a number from 0 to 51"},
      {"crosshair=3", "crosshair must be a number from 0 to 2"},
      {"fullscreen=2", "fullscreen must be a number from 0 to 1"},
      {"frame_skip=yes", "frame_skip must be a number"},
      {"reserved=00", "reserved must be 42 hex digits"},
      {"key_fire=W crosshair=9", "crosshair must be"},  // nothing of the command is written
  };
  std::string path = temp_file("valid.dat");
  Bytes before = default_bytes();
  for (const auto& c : cases) {
    // Written afresh for each case, so one case that wrongly changes the file cannot upset the
    // next.
    write_bytes(path, before);
    // The arguments stay unquoted here so that the last case arrives as two assignments, one valid
    // and one not.
    ToolRun r = tool(std::string("set ") + path + " " + c.args);
    EXPECT_EQ(r.code, 1) << c.args;
    EXPECT_NE(tool_errors().find(c.message), std::string::npos) << c.args << ": " << tool_errors();
    EXPECT_EQ(read_bytes(path), before) << c.args;
  }
}

TEST(ConfigTool, WrongSizedFiles) {
  std::string path = temp_file("short.dat");
  // Twenty bytes of 7 leave 27 of the 47 missing. The value 7 tells stored bytes apart from the
  // zeros that stand in for the missing ones.
  Bytes shorter(20, 7);
  write_bytes(path, shorter);
  ToolRun shown = tool("show " + path);
  EXPECT_EQ(shown.code, 0);
  // Seven is more than set would accept for this setting; show prints what the file holds without
  // checking its range.
  EXPECT_NE(shown.out.find("fullscreen=7\n"), std::string::npos);
  EXPECT_NE(shown.out.find("sound_on=0\n"), std::string::npos);
  EXPECT_NE(tool_errors().find("the 27 missing read as 0"), std::string::npos) << tool_errors();

  // Without --force, set refuses a file of the wrong size and leaves it alone, since writing would
  // change its length.
  EXPECT_EQ(tool("set " + path + " crosshair=1").code, 1);
  EXPECT_NE(tool_errors().find("20 bytes, not 47"), std::string::npos);
  EXPECT_EQ(read_bytes(path), shorter);

  ASSERT_EQ(tool("set --force " + path + " crosshair=1").code, 0);
  Bytes forced = read_bytes(path);
  ASSERT_EQ(forced.size(), 47u);
  // Forcing keeps the bytes that were there (19), applies the new setting (25) and fills the rest
  // with zeros (30).
  EXPECT_EQ(forced[19], 7);
  EXPECT_EQ(forced[25], 1);
  EXPECT_EQ(forced[30], 0);

  EXPECT_EQ(tool("set " + temp_file("missing.dat") + " crosshair=1").code, 1);
  EXPECT_EQ(tool("show " + temp_file("missing.dat")).code, 1);
  EXPECT_EQ(tool("show " + testing::TempDir()).code, 1);  // a folder is no settings file
}

TEST(ConfigTool, SharedKeysArePointedOut) {
  std::string path = temp_file("shared.dat");
  write_bytes(path, default_bytes());
  // W is already the default for key_forward, so this one change makes it shared.
  ASSERT_EQ(tool("set " + path + " key_jump=W").code, 0);
  ToolRun shown = tool("show " + path);
  EXPECT_NE(tool_errors().find("note: W is bound to key_forward, key_jump\n"), std::string::npos)
      << tool_errors();
  // One note per key, however many actions share it.
  ASSERT_EQ(tool("set " + path + " key_drop=W key_reload=W").code, 0);
  tool("show " + path);
  // The names come in the order of the settings, not of the command, which gave key_drop before
  // key_reload.
  EXPECT_NE(tool_errors().find("note: W is bound to key_forward, key_jump, key_reload, key_drop\n"),
            std::string::npos)
      << tool_errors();
  // Searches again from just past the first note; finding nothing proves there is only one.
  EXPECT_EQ(tool_errors().find("note: W", tool_errors().find("note: W") + 1), std::string::npos);
  // Unbound keys are not shared keys.
  ASSERT_EQ(tool("set " + path + " key_jump=NONE key_drop=NONE key_reload=R").code, 0);
  tool("show " + path);
  EXPECT_EQ(tool_errors().find("is bound to"), std::string::npos) << tool_errors();
}

TEST(ConfigTool, KeysAreExactlyTheKeyIndexTable) {
  ToolRun r = tool("keys");
  ASSERT_EQ(r.code, 0);
  std::istringstream in(r.out);
  std::vector<std::string> names;
  std::string line;
  while (std::getline(in, line)) names.push_back(line);
  // Stops the test here if the count is wrong, because the loop below indexes names by table
  // position.
  ASSERT_EQ(names.size(), (size_t)KEY_INDEX_COUNT);
  for (int i = 0; i < KEY_INDEX_COUNT; ++i) {
    // Each printed name goes to its key code and back to its index. The line number must match the
    // table index, so a change of order fails as well as a wrong name.
    EXPECT_EQ(key_code_by_name(names[i].c_str()), key_index_table[i]) << names[i];
    EXPECT_EQ(key_index_of(key_code_by_name(names[i].c_str())), i) << names[i];
  }
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

// --- veltrane.ini beside config.dat -----------------------------------------------------------

// A game folder of its own, with config.dat and, when given, veltrane.ini.
std::string folder_with(const char* name, const Bytes& config, const char* ini = nullptr) {
  std::string dir = temp_file(name);
  // The result is not checked: a folder left from before is simply used again, and its files are
  // replaced or removed below.
  mkdir(dir.c_str(), 0700);
  write_bytes(dir + "/config.dat", config);
  // Without this, an old veltrane.ini would still be there for a test that asks for none.
  std::remove((dir + "/veltrane.ini").c_str());
  if (ini) write_bytes(dir + "/veltrane.ini", Bytes(ini, ini + std::strlen(ini)));
  return dir;
}

std::string text_of(const std::string& path) {
  Bytes b = read_bytes(path);
  return std::string(b.begin(), b.end());
}

// Holds the things a rewrite has to leave alone: a comment line, a comment after a value with its
// spacing, an unknown option and an empty line.
const char* const PLAYERS_INI =
    "# my settings\n"
    "sound_volume = 30   # late at night\n"
    "window_size = huge\n"   // an option this game does not know (yet)
    "\n";

TEST(ConfigToolOptions, ShowThenSetCarriesBothFiles) {
  Bytes original = default_bytes();
  original[17] = 40;  // key_fire: H
  original[30] = 9;   // a reserved byte
  std::string a = folder_with("carry_a", original, PLAYERS_INI);
  std::string b = folder_with("carry_b", default_bytes());
  ToolRun shown = tool("show " + a + "/config.dat");
  ASSERT_EQ(shown.code, 0);
  // The line break in front makes this match a whole line, not the tail of a longer name.
  EXPECT_NE(shown.out.find("\nsound_volume=30\n"), std::string::npos) << shown.out;
  EXPECT_EQ(text_of(a + "/veltrane.ini"), PLAYERS_INI);  // show writes nothing
  ASSERT_EQ(tool("set " + b + "/config.dat" + lines_as_arguments(shown.out)).code, 0) << tool_errors();
  EXPECT_EQ(read_bytes(b + "/config.dat"), original);
  // The second folder had no veltrane.ini, so set creates one with the heading line and the known
  // option. The comments and the unknown line stay behind, because show does not pass them on.
  EXPECT_EQ(text_of(b + "/veltrane.ini"),
            "# Veltrane options; veltrane-config options lists them all.\nsound_volume = 30\n");
}

TEST(ConfigToolOptions, SetKeepsCommentsAndUnknownLines) {
  std::string dir = folder_with("keep", default_bytes(), PLAYERS_INI);
  ASSERT_EQ(tool("set " + dir + "/config.dat sound_volume=75").code, 0) << tool_errors();
  // Only the digits of the value change; the spacing before the comment and the lines around it
  // stay byte for byte.
  EXPECT_EQ(text_of(dir + "/veltrane.ini"),
            "# my settings\nsound_volume = 75   # late at night\nwindow_size = huge\n\n");
  EXPECT_EQ(read_bytes(dir + "/config.dat"), default_bytes());
  // Back to the defaults: config.dat rewritten, the option put back in its line, the rest kept.
  write_bytes(dir + "/config.dat", Bytes(47, 0));
  // The 47 zero bytes written just before are a valid size but not the defaults, so the comparison
  // below proves that config.dat was really rewritten.
  ASSERT_EQ(tool("default " + dir + "/config.dat").code, 0) << tool_errors();
  EXPECT_EQ(read_bytes(dir + "/config.dat"), default_bytes());
  EXPECT_EQ(text_of(dir + "/veltrane.ini"),
            "# my settings\nsound_volume = 100   # late at night\nwindow_size = huge\n\n");
}

TEST(ConfigToolOptions, ShowReportsEachBadLineWithItsNumber) {
  std::string dir = folder_with("bad", default_bytes(),
                                "sound_volume = 30\n# fine\nloudness = 3\nsound_volume = max\n");
  ToolRun shown = tool("show " + dir + "/config.dat");
  ASSERT_EQ(shown.code, 0);
  // The last line for an option decides even when its value is bad: the result is the default of
  // 100, not the 30 from the first line.
  EXPECT_NE(shown.out.find("\nsound_volume=100\n"), std::string::npos);  // the bad last line
  std::string ini = dir + "/veltrane.ini";
  EXPECT_NE(tool_errors().find("note: " + ini + ":3: unknown option \"loudness\""), std::string::npos)
      << tool_errors();
  EXPECT_NE(tool_errors().find("note: " + ini + ":4: sound_volume must be a whole number from 0 "
                               "to 100, not \"max\""),
            std::string::npos)
      << tool_errors();
}

TEST(ConfigToolOptions, RefusedSetLeavesBothFiles) {
  std::string dir = folder_with("refused", default_bytes(), PLAYERS_INI);
  // The first two cases each pair a good assignment with a bad one: a valid key with a volume out
  // of range, then a valid volume with an unknown name. Neither file may receive the good half. An
  // empty value is refused like a word.
  for (const char* args : {"key_fire=W sound_volume=101", "sound_volume=50 volume=3",
                           "sound_volume=loud", "sound_volume="}) {
    ToolRun r = tool("set " + dir + "/config.dat " + args);
    EXPECT_EQ(r.code, 1) << args;
    EXPECT_NE(tool_errors().find("nothing was written"), std::string::npos) << tool_errors();
    EXPECT_EQ(read_bytes(dir + "/config.dat"), default_bytes()) << args;
    EXPECT_EQ(text_of(dir + "/veltrane.ini"), PLAYERS_INI) << args;
  }
}

// Setting an option alone does not write config.dat, so a file of the wrong size needs no --force.
TEST(ConfigToolOptions, AnOptionAloneLeavesConfigDat) {
  Bytes shorter(20, 7);
  std::string dir = folder_with("short", shorter);
  ASSERT_EQ(tool("set " + dir + "/config.dat sound_volume=10").code, 0) << tool_errors();
  EXPECT_EQ(read_bytes(dir + "/config.dat"), shorter);
  // The option follows the heading line of the newly created file, hence the line break in front
  // of it.
  EXPECT_NE(text_of(dir + "/veltrane.ini").find("\nsound_volume = 10\n"), std::string::npos);
}

TEST(ConfigToolOptions, OptionsListsEveryOption) {
  ToolRun r = tool("options");
  ASSERT_EQ(r.code, 0);
  // Walks the program's own option table, so a newly added option is checked here without a change
  // to this test. Each one must be listed with its default value.
  for (int i = 0; i < option_table.count; ++i)
    EXPECT_NE(r.out.find(std::string(option_table.rows[i].name) + " = " + option_table.rows[i].fallback + "\n"),
              std::string::npos)
        << r.out;
}

}  // namespace
