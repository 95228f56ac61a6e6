// forge addon SOURCE --out GAME on the worked example of docs/addons.md: it builds exactly the files
// the content pack holds, and a source with an error, at forge's reading or at the check, leaves
// the add-on built before it installed, byte for byte, with the error on its source line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "pack_fixture.h"
#include "support/run_command.h"

namespace fs = std::filesystem;

namespace {

const fs::path example = fs::path(VELTRANE_SOURCE_DIR) / "content/addons/yard";

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file of the add-on in a game folder, by its path under addon/.
std::map<std::string, std::string> installed(const fs::path& game) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(game / "addon"))
    if (e.is_regular_file()) files[fs::relative(e.path(), game / "addon").string()] = read(e.path());
  return files;
}

// A game folder with the pack's data and an empty addon folder, and a copy of the example's
// source to spoil.
struct Scratch {
  fs::path dir = fs::path(testing::TempDir()) / ("forge_addon_" + std::to_string(getpid()));
  fs::path game = dir / "game", src = dir / "yard";
  Scratch() {
    fs::remove_all(dir);
    fs::create_directories(game / "addon");
    fs::create_directory_symlink(fs::absolute(missions_test::pack()) / "data", game / "data");
    fs::copy(example, src);
  }
  ~Scratch() { fs::remove_all(dir); }
  int forge(std::string& out) const {
    return run_command(std::string(VELTRANE_BIN_DIR) + "/forge addon " + src.string() + " --out " +
                           game.string() + " 2>&1",
                       out);
  }
  void edit(const std::string& from, const std::string& to) const {
    std::string text = read(src / "mission.mission");
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(src / "mission.mission", std::ios::binary) << text;
  }
};

// The line of the source text that holds `what`, counted from 1.
int line_of(const fs::path& file, const std::string& what) {
  std::istringstream in(read(file));
  std::string line;
  for (int n = 1; std::getline(in, line); ++n)
    if (line.find(what) != std::string::npos) return n;
  return 0;
}

}  // namespace

TEST(ForgeAddon, TheWorkedExampleBuildsAsThePackHasIt) {
  Scratch s;
  std::string out;
  ASSERT_EQ(s.forge(out), 0) << out;
  EXPECT_EQ(out.find("warning"), std::string::npos) << out;
  std::map<std::string, std::string> pack;
  for (const auto& [name, bytes] : installed(missions_test::pack()))
    if (name == "yard.mif" || name.rfind("yard/", 0) == 0) pack[name] = bytes;
  std::map<std::string, std::string> built = installed(s.game);
  ASSERT_FALSE(pack.empty());
  EXPECT_EQ(built.size(), pack.size());
  for (const auto& [name, bytes] : pack) {
    ASSERT_TRUE(built.count(name)) << name << " is missing";
    EXPECT_TRUE(built[name] == bytes) << name << " differs from the pack's";
  }
  // The add-on's own files go in as they are.
  for (const char* own : {"crate.x", "crate.png", "knock.wav", "sign.png", "crates.png"})
    EXPECT_TRUE(built[std::string("yard/") + own] == read(example / own)) << own;
}

TEST(ForgeAddon, AnErrorLeavesTheLastGoodBuildInstalled) {
  Scratch s;
  std::string out;
  ASSERT_EQ(s.forge(out), 0) << out;
  const std::map<std::string, std::string> good = installed(s.game);
  const std::string mission = (s.src / "mission.mission").string();

  // Found by the check: a guard put inside a container, told on the source line of the guard.
  s.edit("human @g4 150 1 40 0", "human @g4 110 1 50 0");
  int line = line_of(s.src / "mission.mission", "human @g4");
  EXPECT_EQ(s.forge(out), 1);
  EXPECT_NE(out.find(mission + ":" + std::to_string(line) + ": error: point "), std::string::npos)
      << out;
  EXPECT_NE(out.find("stands inside block"), std::string::npos) << out;
  EXPECT_NE(out.find("the block at line " + std::to_string(line_of(s.src / "blocks.txt",
                                                                     "box 100 0 20"))),
            std::string::npos)
      << out;
  EXPECT_TRUE(installed(s.game) == good);

  // Refused while forge reads the source: nothing is built, the good build stays.
  s.edit("human @g4 110 1 50 0", "humn @g4 150 1 40 0");
  EXPECT_EQ(s.forge(out), 1);
  EXPECT_NE(out.find("not built"), std::string::npos) << out;
  EXPECT_TRUE(installed(s.game) == good);
  EXPECT_FALSE(fs::exists(s.game / "addon/.forge-yard"));
}
