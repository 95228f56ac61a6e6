// What the settings tools share: which files they work on, veltrane.ini rewritten with only its
// changed values, writes through a temporary file, and the README's table of options.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "settings_files.h"

namespace {

// The table below reaches these fields by byte offset, so the struct has to stay plain for
// offsetof. The word and switch options are held as ints, just like the number.
struct TestValues {
  int count;
  int filter;
  int pad;
};
const OptionSpec TEST_ROWS[] = {
    {"count", OPTION_INTEGER, 0, 20, 1, "", "3", offsetof(TestValues, count), "A", "a number"},
    {"filter", OPTION_WORD, 0, 0, 0, "linear|nearest", "linear", offsetof(TestValues, filter), "A",
     "a filter"},
    {"pad", OPTION_SWITCH, 0, 0, 0, "", "on", offsetof(TestValues, pad), "B", "a switch"},
};
// The 3 is the length of TEST_ROWS, kept by hand: a new row stays unseen until it goes up, and a
// higher number would read past the array.
const OptionTable TEST_TABLE = {TEST_ROWS, 3};

// The text after setting `changes` ("name=value" words) on what `text` reads as.
std::string rewritten(const std::string& text, const std::string& changes) {
  // Nothing is set here, so the reader must give fields the text doesn't mention their fallbacks.
  // With an empty text and "count=5", only then do filter and pad equal their defaults and stay
  // out of the result.
  TestValues v;
  read_options_text(TEST_TABLE, &v, text.data(), (long)text.size(), "", nullptr, nullptr, nullptr);
  std::istringstream in(changes);
  std::string change;
  while (in >> change) {
    // Each word needs its '='. Without one, find gives npos, eq + 1 wraps to 0, and the whole word
    // would be taken as both name and value.
    size_t eq = change.find('=');
    const OptionSpec* row = find_option(TEST_TABLE, change.substr(0, eq).c_str());
    // The && keeps a null row from being dereferenced when a case misspells a name. EXPECT is used
    // because ASSERT can't return from a function that gives back a string.
    EXPECT_TRUE(row && parse_option_value(*row, change.substr(eq + 1).c_str(), &v)) << change;
  }
  // The old text goes in beside the new values so that a line is replaced only when its meaning
  // changes: "count = 03" already reads as 3, so setting 3 leaves its spelling alone.
  return rewrite_options_text(text, TEST_TABLE, &v);
}

// Expected only where a file starts out empty and gets a value; an empty text with nothing but
// defaults stays empty.
const std::string HEADER = "# Veltrane options; veltrane-config options lists them all.\n";

TEST(OptionsRewrite, OnlyChangedValuesChange) {
  const struct {
    const char* what;
    std::string text, changes, expected;
  } cases[] = {
      {"nothing changes", "# mine\ncount = 03\nfilter=linear\n", "count=3 pad=on",
       "# mine\ncount = 03\nfilter=linear\n"},
      {"a value in place, spacing and comment kept", "# mine\n  count =  3   # three\n",
       "count=9", "# mine\n  count =  9   # three\n"},
      {"a new file", "", "count=5", HEADER + "count = 5\n"},
      {"a default is not written", "", "count=3 filter=linear", ""},
      {"a line added at the end", "# mine\ncount = 1\n", "pad=off",
       "# mine\ncount = 1\npad = off\n"},
      {"no line feed at the end", "# mine", "filter=nearest", "# mine\nfilter = nearest\n"},
      {"Windows line ends", "# mine\r\ncount=1\r\n", "count=2 pad=off",
       "# mine\r\ncount=2\r\npad = off\r\n"},
      {"the last of two lines is the one that counts", "count = 1\ncount = 2\n", "count=7",
       "count = 1\ncount = 7\n"},
      {"a bad value replaced", "count = lots # oops\n", "count=4", "count = 4 # oops\n"},
      {"a bad value of another option kept", "count = lots\nfilter = cubic\n", "filter=nearest",
       "count = lots\nfilter = nearest\n"},
      {"unknown and broken lines kept", "colour = red\nnonsense\n\ncount = 1\n", "count=2",
       "colour = red\nnonsense\n\ncount = 2\n"},
      {"an empty value filled", "count =\n", "count=8", "count =8\n"},
      {"several at once, in their lines", "pad = on\nfilter = linear\ncount = 1\n",
       "count=12 pad=off filter=nearest", "pad = off\nfilter = nearest\ncount = 12\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(rewritten(c.text, c.changes), c.expected) << c.what;
}

// The process id keeps test processes that run side by side out of each other's files; within one
// process, each caller needs its own name.
std::string scratch(const std::string& name) {
  return testing::TempDir() + std::to_string(getpid()) + "_" + name;
}

// Binary mode keeps line ends as they are on disk. A file that can't be opened gives an empty
// string rather than a failure, so callers notice it by the missing content.
std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs in `folder` with XDG_CONFIG_HOME set, as a tool started there would; puts both back after.
struct InFolder {
  std::string before, xdg_before;
  // Decides between setenv and unsetenv in the destructor, as xdg_before alone can't tell whether
  // the variable existed.
  bool had_xdg;
  InFolder(const std::string& folder, const std::string& xdg) {
    char cwd[4096];
    before = getcwd(cwd, sizeof cwd) ? cwd : ".";
    const char* x = getenv("XDG_CONFIG_HOME");
    had_xdg = x != nullptr;
    // Copied before setenv below, which may invalidate the pointer getenv returned.
    xdg_before = x ? x : "";
    setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    EXPECT_EQ(chdir(folder.c_str()), 0) << folder;
  }
  // The working directory and environment belong to the whole process, so they are put back at the
  // end of each loop pass, before the next case enters its folder.
  ~InFolder() {
    EXPECT_EQ(chdir(before.c_str()), 0);
    if (had_xdg) setenv("XDG_CONFIG_HOME", xdg_before.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
  }
};

namespace fs = std::filesystem;

void make_file(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "x";
}

// A FILE given is the file; without one, a game folder's own config.dat (even a broken one, which
// the tool then reports), and outside a game folder the player's, where the installed game keeps it.
TEST(SettingsFiles, WhichFiles) {
  std::string root = scratch("which"), xdg = root + "/xdg";
  fs::remove_all(root);
  fs::create_directories(root + "/elsewhere");
  // Has no config.dat: the data folder alone must mark this as a game folder.
  fs::create_directories(root + "/data-only/data");
  make_file(root + "/game/config.dat");
  fs::create_directories(root + "/broken");
  // The link's target doesn't exist, so a check that follows links would see no file. The "broken"
  // case passes only if the link itself counts.
  fs::create_symlink("nowhere", root + "/broken/config.dat");
  // This folder is never created, so the player's paths must be answered without the files being
  // there.
  const std::string mine = xdg + "/veltrane/";
  // The options file follows the folder of config: "my.dat" has none and gives a bare
  // "veltrane.ini", while "/config.dat" keeps the root slash. A path that is given leaves player
  // false, even one that looks like a player's own folder.
  const struct {
    const char* folder;
    const char* given;
    std::string config, options;
    bool player;
  } cases[] = {
      {"elsewhere", nullptr, mine + "config.dat", mine + "veltrane.ini", true},
      {"elsewhere", "", mine + "config.dat", mine + "veltrane.ini", true},
      {"game", nullptr, "config.dat", "veltrane.ini", false},
      {"data-only", nullptr, "config.dat", "veltrane.ini", false},
      {"broken", nullptr, "config.dat", "veltrane.ini", false},
      {"elsewhere", "my.dat", "my.dat", "veltrane.ini", false},
      {"elsewhere", "game/config.dat", "game/config.dat", "game/veltrane.ini", false},
      {"game", "/home/p/.config/veltrane/config.dat", "/home/p/.config/veltrane/config.dat",
       "/home/p/.config/veltrane/veltrane.ini", false},
      {"elsewhere", "/config.dat", "/config.dat", "/veltrane.ini", false},
  };
  for (const auto& c : cases) {
    InFolder here(root + "/" + c.folder, xdg);
    SettingsPaths p = settings_paths(c.given);
    std::string what = std::string(c.folder) + ", " + (c.given ? c.given : "(none)");
    EXPECT_EQ(p.config, c.config) << what;
    EXPECT_EQ(p.options, c.options) << what;
    EXPECT_EQ(p.player, c.player) << what;
  }
  fs::remove_all(root);
}

// The setup program draws with the first data/ it finds: the current folder's, the one beside
// config.dat, the build's game folder beside the program, then the installation's.
TEST(SettingsFiles, GameFolderForTheSetupWindow) {
  std::string root = scratch("data");
  fs::remove_all(root);
  fs::create_directories(root + "/empty");
  fs::create_directories(root + "/config");
  make_file(root + "/here/data/char.dds");
  make_file(root + "/beside/data/char.dds");
  make_file(root + "/build/game/data/char.dds");
  // The expected "build/bin/../game" passes through bin, so bin has to exist for the path to
  // resolve.
  fs::create_directories(root + "/build/bin");
  make_file(root + "/usr/share/veltrane/data/char.dds");
  // The first case has data in the current folder, beside config.dat and in the build, so "."
  // shows which wins. The second takes away the current folder's while the build's could still
  // match, which puts config.dat's folder ahead of it.
  const struct {
    const char* folder;
    std::string config, program, found;
  } cases[] = {
      {"here", root + "/beside/config.dat", root + "/build/bin/veltrane-setup", "."},
      {"empty", root + "/beside/config.dat", root + "/build/bin/veltrane-setup", root + "/beside"},
      {"empty", root + "/config/config.dat", root + "/build/bin/veltrane-setup",
       root + "/build/bin/../game"},
      {"empty", root + "/config/config.dat", root + "/usr/bin/veltrane-setup",
       root + "/usr/share/veltrane"},
      {"empty", root + "/config/config.dat", root + "/config/veltrane-setup", ""},
      {"empty", root + "/config/config.dat", "", ""},
  };
  for (const auto& c : cases) {
    InFolder here(root + "/" + c.folder, root + "/xdg");
    SettingsPaths p;
    // No config.dat is made in these folders; only the folder part of the path matters to the
    // search.
    p.config = c.config;
    EXPECT_EQ(find_game_folder(p, c.program.c_str()), c.found) << c.folder << ", " << c.program;
  }
  fs::remove_all(root);
}

// A settings file kept elsewhere and linked into the game folder stays a link: what it points at
// gets the new bytes.
TEST(SettingsFiles, WritesGoThroughALinkAndLeaveNoTemporaryFile) {
  std::string target = scratch("kept.ini"), link = scratch("linked.ini");
  std::ofstream(target) << "old\n";
  // symlink fails if the name is taken. This removes a leftover link itself, not its target.
  std::remove(link.c_str());
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  std::string error;
  ASSERT_TRUE(write_file_atomically(link, "new\n", 4, &error)) << error;
  struct stat st;
  // lstat looks at the link; stat would follow it and report the target's type.
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // Read through the target, since reading the link would also succeed if it had been replaced by
  // an ordinary file.
  EXPECT_EQ(file_text(target), "new\n");
  // The temporary name is built from the target's path, not the link's, with the process id at its
  // end.
  EXPECT_NE(access((target + ".tmp" + std::to_string(getpid())).c_str(), F_OK), 0);

  EXPECT_FALSE(write_file_atomically("/nonexistent/folder/config.dat", "x", 1, &error));
  // The message must name the temporary file, the first thing that can't be created in a missing
  // folder. The process id after ".tmp" is left out of the match.
  EXPECT_NE(error.find("/nonexistent/folder/config.dat.tmp"), std::string::npos) << error;
}

// One name, one setting: veltrane-config takes both files' names in one command line.
TEST(SettingsFiles, NoOptionIsNamedLikeAConfigField) {
  for (int i = 0; i < option_table.count; ++i) {
    EXPECT_EQ(find_config_field(option_table.rows[i].name), nullptr) << option_table.rows[i].name;
    EXPECT_STRNE(option_table.rows[i].name, "reserved");
  }
}

// The README's table of options is the option table, row for row.
TEST(OptionsReadme, TableMatchesTheOptionTable) {
  std::string expected =
      "| option | takes | default | what it does |\n|---|---|---|---|\n";
  const char* heading = "";
  for (int i = 0; i < option_table.count; ++i) {
    const OptionSpec& row = option_table.rows[i];
    // Compares the text, not the pointers. Rows under one heading must stand together in the
    // table, or the heading is written again.
    if (std::string(heading) != row.heading) expected += std::string("| **") + row.heading + "** | | | |\n";
    heading = row.heading;
    char accepted[256];
    describe_option_values(row, accepted, sizeof accepted);
    // A long list of words that the row above has too is written out once.
    bool same_words = i > 0 && row.type == option_table.rows[i - 1].type &&
                      std::string(row.words) == option_table.rows[i - 1].words;
    // Applies only above four words, so shorter repeated lists are written in full. Each row is
    // compared with the one just before it, so a run of three equal long lists reads "as above"
    // twice.
    if (same_words && option_word_count(row) > 4) std::snprintf(accepted, sizeof accepted, "as above");
    expected += std::string("| `") + row.name + "` | " + accepted + " | `" + row.fallback + "` | " +
                row.help + " |\n";
  }
  std::string readme = file_text(std::string(VELTRANE_SOURCE_DIR) + "/README.md");
  const std::string begin = "<!-- options table: begin -->\n", end = "<!-- options table: end -->";
  // The first match of each marker counts, and the end marker must come after the begin marker for
  // the length below to make sense. The begin marker includes its line feed, so a trailing space
  // or carriage return in the README hides it.
  size_t from = readme.find(begin), to = readme.find(end);
  // An unreadable README also stops here, since it was read as empty text.
  ASSERT_NE(from, std::string::npos) << "README.md has no \"" << begin << "\"";
  ASSERT_NE(to, std::string::npos);
  EXPECT_EQ(readme.substr(from + begin.size(), to - from - begin.size()), expected)
      << "README.md's table of options should read:\n" << expected;
}

}  // namespace
