// The launcher's folders: where they are, what the first and later starts make of them, and what
// it refuses to touch. Every case runs under a scratch root whose name has a space, quotes and a
// line break, as a player's home folder may.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "player_folders.h"

namespace fs = std::filesystem;

namespace {

// Makes the parent folders first, since a stream cannot, and replaces an existing file. The
// temporary stream closes at the end of the statement, so the text is on disk when this returns.
void write_text(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A file that cannot be opened reads as "", the same as an empty one. Links are followed, so
// reading under run() gives the text of the target.
std::string read_text(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Name -> link target of every entry of a folder ("" for an entry that is no link).
std::map<std::string, std::string> links_in(const fs::path& dir) {
  std::map<std::string, std::string> out;
  // Keys keep the exact spelling, so two names that differ only in case count as two entries. The
  // target is read as stored and need not exist.
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    out[e.path().filename().string()] = e.is_symlink() ? fs::read_symlink(e.path()).string() : "";
  return out;
}

// Every path of a tree with what it links to, or its size and time, to see that nothing changed.
std::set<std::string> tree_state(const fs::path& root) {
  std::set<std::string> out;
  // Iterating over a missing folder throws, so an absent root gives an empty set instead.
  if (!fs::exists(fs::symlink_status(root))) return out;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    std::string entry = e.path().string();
    // The link test has to come first: is_regular_file follows links and would record the size and
    // time of the target. A plain folder is recorded by its path alone.
    if (e.is_symlink())
      entry += " -> " + fs::read_symlink(e.path()).string();
    else if (e.is_regular_file())
      entry += " " + std::to_string(e.file_size()) + " " +
               std::to_string(e.last_write_time().time_since_epoch().count());
    out.insert(entry);
  }
  return out;
}

// Builds a small complete installation and works out the player's folders under a home beside it.
// A test then arranges what an earlier start or the player left there, calls prepare and looks at
// the links.
class PlayerFoldersTest : public ::testing::Test {
 protected:
  fs::path root, share;
  InstallPaths install;
  PlayerFolders folders;

  void SetUp() override {
    const char* tmp = std::getenv("TEST_TMPDIR");
    root = fs::path(tmp ? tmp : "/tmp") /
           ("odd 'name'\n" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an earlier run left. It also lets a test call SetUp again to get a whole
    // installation back.
    fs::remove_all(root);
    share = root / "usr/share/veltrane";
    write_text(share / "config.dat", "installed defaults");
    write_text(share / "data/title.dds", "picture");
    write_text(share / "addon/harbour.mif", "HARBOUR\n");
    write_text(share / "addon/harbour/temp.bd1", "blocks");
    write_text(share / "addon/rooftops.mif", "ROOFTOPS\n");
    // A UTF-8 name outside ASCII, for the tests of how far ignoring case goes.
    write_text(share / "addon/\xc3\xa4.mif", "A WITH DOTS\n");
    write_text(root / "usr/libexec/veltrane/veltrane", "#!/bin/sh\n");
    // A newly written file has no execute permission, and check_install refuses a program that
    // cannot run.
    fs::permissions(root / "usr/libexec/veltrane/veltrane", fs::perms::owner_all);
    install = {share.string(), (root / "usr/libexec/veltrane/veltrane").string()};
    std::string error;
    // With both XDG values null, every folder falls under root / "home", so removing that one
    // folder resets the player's side.
    ASSERT_TRUE(find_player_folders(nullptr, nullptr, (root / "home").c_str(), &folders, &error));
  }

  fs::path config() const { return folders.config; }
  fs::path run() const { return folders.run; }
  // The player's own add-ons. They are kept apart from run() / "addon", where links to these and
  // to the installed ones are brought together.
  fs::path mine() const { return folders.addons; }

  void prepare() {
    std::string error;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(prepare_run_folder(install, folders, &error)) << error;
  }
};

TEST(PlayerFolderPaths, FollowTheXdgVariablesAndFallBackOnTheHomeFolder) {
  struct Case {
    const char *config_home, *data_home, *home;
    const char *config, *run;  // nullptr: refused
  };
  // Home is needed only when one of the XDG paths cannot be used. The last case is refused
  // although its settings path is good, because the data folder would have to come from a relative
  // home.
  const Case cases[] = {
      {"/x/cfg", "/x/data", "/home/p", "/x/cfg/veltrane", "/x/data/veltrane/game"},
      {nullptr, nullptr, "/home/p", "/home/p/.config/veltrane", "/home/p/.local/share/veltrane/game"},
      // Relative or empty XDG paths do not count.
      {"cfg", "", "/home/p/", "/home/p/.config/veltrane", "/home/p/.local/share/veltrane/game"},
      {"/x/cfg", "/x/data", nullptr, "/x/cfg/veltrane", "/x/data/veltrane/game"},
      {nullptr, "/x/data", nullptr, nullptr, nullptr},
      {"/x/cfg", nullptr, "relative/home", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    PlayerFolders f;
    std::string error;
    bool ok = find_player_folders(c.config_home, c.data_home, c.home, &f, &error);
    // A null config in the table doubles as the mark of a refusal.
    ASSERT_EQ(ok, c.config != nullptr) << (c.home ? c.home : "(no home)");
    if (!ok) {
      EXPECT_NE(error.find("HOME"), std::string::npos) << error;
      continue;
    }
    EXPECT_EQ(f.config, c.config);
    EXPECT_EQ(f.run, c.run);
    // Repeats the rule that only an absolute data path counts. The fallback is written out, so an
    // accepted case that relies on home must use /home/p.
    EXPECT_EQ(f.addons, std::string(c.data_home && c.data_home[0] == '/' ? c.data_home : "/home/p/.local/share") +
                            "/veltrane/addon");
  }
}

TEST_F(PlayerFoldersTest, FirstStartMakesTheFoldersAndLinksAndLeavesTheInstallationAlone) {
  std::set<std::string> before = tree_state(root / "usr");
  // Writing and removing the file leaves run() in place, which create_symlink needs for the link
  // below.
  write_text(run() / "veltrane.ini", "");  // a stale options link is dropped, a file reported
  fs::remove(run() / "veltrane.ini");
  fs::create_symlink(config() / "veltrane.ini", run() / "veltrane.ini");
  prepare();
  EXPECT_EQ(read_text(config() / "config.dat"), "installed defaults");
  EXPECT_EQ(fs::read_symlink(run() / "config.dat"), config() / "config.dat");
  EXPECT_EQ(fs::read_symlink(run() / "data"), share / "data");
  // symlink_status looks at the link itself. A plain exists would follow it to the missing target
  // and report false even if the stale link were still there.
  EXPECT_FALSE(fs::exists(fs::symlink_status(run() / "veltrane.ini")));
  EXPECT_TRUE(fs::is_directory(mine()));
  EXPECT_TRUE(fs::is_empty(mine()));
  // An add-on may have a folder beside its .mif file, and each of the two gets its own link.
  std::map<std::string, std::string> expected = {
      {"harbour.mif", (share / "addon/harbour.mif").string()},
      {"harbour", (share / "addon/harbour").string()},
      {"rooftops.mif", (share / "addon/rooftops.mif").string()},
      {"\xc3\xa4.mif", (share / "addon/\xc3\xa4.mif").string()},
  };
  EXPECT_EQ(links_in(run() / "addon"), expected);
  EXPECT_EQ(read_text(run() / "addon/harbour/temp.bd1"), "blocks");
  // The recorded times make even a rewrite with the same text show up.
  EXPECT_EQ(tree_state(root / "usr"), before);
}

TEST_F(PlayerFoldersTest, SettingsAreCopiedOnceAndNeverReplaced) {
  // SetUp installs no veltrane.ini, so this test adds one to see it copied and linked like
  // config.dat.
  write_text(share / "veltrane.ini", "# installed options\n");
  prepare();
  EXPECT_EQ(read_text(config() / "veltrane.ini"), "# installed options\n");
  EXPECT_EQ(fs::read_symlink(run() / "veltrane.ini"), config() / "veltrane.ini");
  write_text(config() / "config.dat", "the player's keys");
  write_text(config() / "veltrane.ini", "scale = 2\n");
  // The second start finds settings that differ from the installed ones and must keep them; the
  // reads through run() show that the game sees them too.
  prepare();
  EXPECT_EQ(read_text(config() / "config.dat"), "the player's keys");
  EXPECT_EQ(read_text(run() / "config.dat"), "the player's keys");
  EXPECT_EQ(read_text(run() / "veltrane.ini"), "scale = 2\n");
  // Mappings for the player's own pads, kept beside the settings, reach the game as well.
  EXPECT_FALSE(fs::exists(fs::symlink_status(run() / "gamecontrollerdb.txt")));
  write_text(config() / "gamecontrollerdb.txt", "# my pads\n");
  prepare();
  EXPECT_EQ(fs::read_symlink(run() / "gamecontrollerdb.txt"), config() / "gamecontrollerdb.txt");
  // Searching backwards from position 0 matches only at the start of a name, so npos means that
  // the name does not begin with ".veltrane".
  for (const fs::directory_entry& e : fs::directory_iterator(config()))
    EXPECT_EQ(e.path().filename().string().rfind(".veltrane", 0), std::string::npos)
        << "left behind: " << e.path();
}

TEST_F(PlayerFoldersTest, PlayersAddonsShadowInstalledOnesOfTheSameNameIgnoringCase) {
  // Differs from the installed harbour.mif only in case and must hide it. The folder below does
  // the same for the installed harbour folder.
  write_text(mine() / "HARBOUR.MIF", "MY HARBOUR\n");
  write_text(mine() / "Harbour/temp.bd1", "my blocks");
  write_text(mine() / "mine.mif", "MINE\n");
  // The game folds only A .. Z, so this is another add-on than the installed one.
  write_text(mine() / "\xc3\x84.mif", "CAPITAL A WITH DOTS\n");
  prepare();
  // Of the installed entries only rooftops.mif and the small a with dots remain; both harbour
  // entries give way to the player's.
  std::map<std::string, std::string> expected = {
      {"HARBOUR.MIF", (mine() / "HARBOUR.MIF").string()},
      {"Harbour", (mine() / "Harbour").string()},
      {"mine.mif", (mine() / "mine.mif").string()},
      {"\xc3\x84.mif", (mine() / "\xc3\x84.mif").string()},
      {"rooftops.mif", (share / "addon/rooftops.mif").string()},
      {"\xc3\xa4.mif", (share / "addon/\xc3\xa4.mif").string()},
  };
  EXPECT_EQ(links_in(run() / "addon"), expected);
  // The player takes theirs away: the installed one comes back, and theirs are left as they were.
  fs::remove(mine() / "HARBOUR.MIF");
  fs::remove_all(mine() / "Harbour");
  prepare();
  auto links = links_in(run() / "addon");
  // Counted before the lookups below, because operator[] adds an empty entry for a name that is
  // missing.
  EXPECT_EQ(links.count("HARBOUR.MIF") + links.count("Harbour"), 0u);
  EXPECT_EQ(links["harbour.mif"], (share / "addon/harbour.mif").string());
  EXPECT_EQ(links["harbour"], (share / "addon/harbour").string());
  EXPECT_EQ(read_text(mine() / "mine.mif"), "MINE\n");
}

TEST_F(PlayerFoldersTest, LinksLeftByAnEarlierInstallationAreReplaced) {
  fs::create_directories(run() / "addon");
  // None of these old targets exists, so the links dangle. They still have to be recognised as
  // links and replaced, or dropped when the installation has no such add-on, as with gone.mif.
  fs::create_symlink(root / "old/share/veltrane/data", run() / "data");
  fs::create_symlink(root / "old/share/veltrane/addon/gone.mif", run() / "addon/gone.mif");
  fs::create_symlink(root / "old/share/veltrane/addon/rooftops.mif", run() / "addon/rooftops.mif");
  prepare();
  EXPECT_EQ(fs::read_symlink(run() / "data"), share / "data");
  auto links = links_in(run() / "addon");
  EXPECT_EQ(links.count("gone.mif"), 0u);
  EXPECT_EQ(links["rooftops.mif"], (share / "addon/rooftops.mif").string());
}

TEST_F(PlayerFoldersTest, RefusesToStartOverWhatIsNotItsOwn) {
  struct Case {
    const char* what;
    // Run inside the loop, after the home folder is emptied, and not while the table is built.
    std::function<void()> set_up;
    fs::path kept;        // still there afterwards, as it was
    const char* message;  // a part of the report, which also names `kept`
  };
  // Never created, so that a link to it dangles.
  fs::path nowhere = root / "nowhere";
  const Case cases[] = {
      {"a file for the settings folder", [&] { write_text(config(), "x"); }, config(),
       "is not a folder"},
      {"a link to nothing for the add-on folder",
       [&] { fs::create_directories(mine().parent_path()); fs::create_symlink(nowhere, mine()); },
       mine(), "which does not exist"},
      {"an add-on copied into the run folder", [&] { write_text(run() / "addon/real.mif", "R\n"); },
       run() / "addon/real.mif", "move it there"},
      {"settings written into the run folder", [&] { write_text(run() / "config.dat", "keys"); },
       run() / "config.dat", "is in the way"},
      {"options written into the run folder", [&] { write_text(run() / "veltrane.ini", "a = 1\n"); },
       run() / "veltrane.ini", "not one of the game's links"},
      {"a folder for the settings file", [&] { fs::create_directories(config() / "config.dat"); },
       config() / "config.dat", "is not a file"},
      {"a data folder of its own in the run folder", [&] { write_text(run() / "data/x", "x"); },
       run() / "data", "is in the way"},
  };
  for (const Case& c : cases) {
    // Only the player's side is reset. The installation stays complete, so the refusal must come
    // from what set_up leaves.
    fs::remove_all(root / "home");
    c.set_up();
    std::set<std::string> before = tree_state(root / "home");
    std::string error;
    EXPECT_FALSE(prepare_run_folder(install, folders, &error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    // The path holds quotes and a line break, so this also requires the report to give it
    // unaltered.
    EXPECT_NE(error.find(c.kept.string()), std::string::npos) << c.what << ": " << error;
    // Nothing that was there is gone or changed (folders may have been made beside it).
    std::set<std::string> after = tree_state(root / "home");
    // Looks for each old entry instead of comparing the sets, which allows additions. A rewritten
    // file has a new size or time in its entry and so counts as missing.
    for (const std::string& entry : before) EXPECT_EQ(after.count(entry), 1u) << c.what << ": " << entry;
  }
}

TEST_F(PlayerFoldersTest, AnIncompleteInstallationIsNamed) {
  struct Case {
    const char* what;
    std::function<void()> break_it;
    const char* message;
  };
  const Case cases[] = {
      {"no data", [&] { fs::remove_all(share / "data"); }, "data folder"},
      {"data is a file", [&] { fs::remove_all(share / "data"); write_text(share / "data", ""); },
       "data folder"},
      {"no defaults", [&] { fs::remove(share / "config.dat"); }, "default settings"},
      {"a program that does not run",
       [&] { fs::permissions(install.game, fs::perms::owner_read | fs::perms::owner_write); },
       "program"},
  };
  std::string error;
  // The untouched installation has to pass first, or the refusals below would prove nothing.
  EXPECT_TRUE(check_install(install, &error)) << error;
  for (const Case& c : cases) {
    // Rebuilds the installation, so that each case breaks just one thing and the damage of the
    // case before is gone.
    SetUp();
    c.break_it();
    EXPECT_FALSE(check_install(install, &error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find("install the game again"), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
