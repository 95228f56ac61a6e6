/*
 * Checks fixed rows of the mission table, then the helpers behind the add-on list: name
 * comparison, newline stripping, line reading, the folder search and the loader of an add-on prop.
 * The list lives in globals that outlast a test (addon_count, addon_names, addon_paths), so a test
 * first sets the count to 0 or leaves that to find_addons. Adding and sorting are separate steps:
 * names stand in discovery order until sort_addons runs.
 */
#include "flow/missions.h"

#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "platform/files.h"
#include "objects/articles.h"

TEST(MissionTable, RowsThatTheOtherPartsRelyOn) {
  struct { int row; const char* dir; const char* base; const char* probes; const char* dark;
           const char* list; const char* title; } cases[] = {
      {0, "./data/map0/", "tr", "0", "0", "TRAINING YARD", "TRAINING YARD training"},
      {11, "./data/map5/", "ext2", "0", "0", "UNDERGROUND_EXT2", "UNDERGROUND extermination2"},
      {33, "./data/map10/", "ext", "0", "1", "ALLEY_EXT", "ALLEY extermination"},
      {57, "./data/map11/", "de", "1", "0", "SCHOOL_DE", "SCHOOL destroy"},
      {58, "./data/map2/", "demo", "0", "0", "DEMO1", "SNOW BASE demo"},
      {64, "./data/map10/", "op", "0", "0", "OPENING", "ALLEY opening"},
  };
  for (auto c : cases) {
    const MissionEntry& m = missions[c.row];
    EXPECT_STREQ(m.dir, c.dir) << c.row;
    EXPECT_STREQ(m.point_base, c.base) << c.row;
    EXPECT_STREQ(m.flag_probes, c.probes) << c.row;
    EXPECT_STREQ(m.flag_dark, c.dark) << c.row;
    EXPECT_STREQ(m.list_name, c.list) << c.row;
    EXPECT_STREQ(m.title, c.title) << c.row;
  }
  // Totals over the whole table catch a wrong flag in a row not listed above. The two tests
  // differ: probes counts any first character but '0', dark only '1'.
  int probes = 0, dark = 0;
  for (const MissionEntry& m : missions) {
    probes += m.flag_probes[0] != '0';
    dark += m.flag_dark[0] == '1';
    // File names are appended straight to dir, so without the slash "./data/map0" and "tr" would
    // run together. back() needs a non-empty string.
    EXPECT_EQ(std::string(m.dir).back(), '/');
  }
  EXPECT_EQ(probes, 3);
  EXPECT_EQ(dark, 4);
}

TEST(AddonNames, CompareFoldsOnlyAsciiCapitals) {
  // result is 0 for equal names, 1 when a sorts first and 2 when b does; unlike strcmp there is no
  // negative value.
  struct { const char* a; const char* b; int result; } cases[] = {
      {"alpha", "alpha", 0}, {"Alpha", "alpha", 0}, {"alpha", "beta", 1}, {"Beta", "alpha", 2},
      {"ab", "abc", 1},      {"abc", "ab", 2},      {"_x", "Ax", 1},  // folded first: "_" 95 < "a" 97 (unfolded "A" is 65)
      {"\xE0", "a", 1},  // bytes above 127 compare as negative
  };
  for (auto c : cases) EXPECT_EQ(compare_names(c.a, c.b), c.result) << c.a << " / " << c.b;
}

TEST(AddonNames, StripNewlineRemovesOneLineFeed) {
  // Writable arrays, because the newline is cut in place. The empty one has no last character to
  // look at.
  char a[] = "x\n", b[] = "x\n\n", c[] = "", d[] = "x\r\n";
  strip_newline(a), strip_newline(b), strip_newline(c), strip_newline(d);
  EXPECT_STREQ(a, "x");
  EXPECT_STREQ(b, "x\n");
  EXPECT_STREQ(c, "");
  EXPECT_STREQ(d, "x\r");
}

TEST(TextLines, CarriageReturnBeforeLineFeedIsNoPartOfTheLine) {
  // size includes the terminating zero, as with fgets: 4 leaves room for three characters, so
  // "abcdef" arrives as "abc" and "def".
  struct { const char* file; int size; std::vector<std::string> lines; } cases[] = {
      {"ab\r\ncd\n", 16, {"ab\n", "cd\n"}},
      {"ab\rcd\r", 16, {"ab\rcd\r"}},      // a lone carriage return stays
      {"abc\r\n", 4, {"abc", "\n"}},        // the limit counts the line feed only
      {"abcdef", 4, {"abc", "def"}},
      {"", 4, {}},
  };
  for (auto c : cases) {
    FILE* f = tmpfile();
    std::fputs(c.file, f);
    // C requires a repositioning between writing and reading the same stream.
    std::rewind(f);
    // Must hold the largest size in the cases, now 16.
    char buf[16];
    std::vector<std::string> got;
    while (read_text_line(buf, c.size, f)) got.push_back(buf);
    std::fclose(f);
    EXPECT_EQ(got, c.lines) << c.file;
  }
}

// Takes the place of the folder search, so that a test decides the discovery order itself.
static void list_addons(const GameFolder& folder, const std::vector<std::string>& files) {
  addon_count = 0;
  for (const std::string& f : files) add_addon_file(f.c_str());
  sort_addons();
}

TEST(AddonList, EqualNamesKeepTheirDiscoveryOrder) {
  GameFolder folder;
  folder.write("addon/b.mif", "beta\n");
  folder.write("addon/big.mif", "Alpha\n");
  folder.write("addon/small.mif", "alpha\n");
  list_addons(folder, {"b.mif", "big.mif", "small.mif"});
  ASSERT_EQ(addon_count, 3);
  EXPECT_STREQ(addon_names[0], "Alpha");
  EXPECT_STREQ(addon_names[1], "alpha");
  EXPECT_STREQ(addon_names[2], "beta");
  EXPECT_STREQ(addon_paths[0], ".\\addon\\big.mif");
  EXPECT_STREQ(addon_paths[2], ".\\addon\\b.mif");
  // "Alpha" and "alpha" compare equal, so swapping their files must swap the result; the sort has
  // to be stable.
  list_addons(folder, {"small.mif", "b.mif", "big.mif"});
  EXPECT_STREQ(addon_names[0], "alpha");
  EXPECT_STREQ(addon_paths[0], ".\\addon\\small.mif");
  EXPECT_STREQ(addon_names[1], "Alpha");
}

TEST(AddonList, LongNameIsListedWith31CharactersAndUnreadableFilesAreLeftOut) {
  GameFolder folder;
  std::string name(40, 'n');
  folder.write("addon/long.mif", name + "\nT\n");
  folder.write("addon/empty.mif", "");
  // missing.mif adds no entry, which leaves two; the empty name sorts ahead of the row of n's.
  list_addons(folder, {"missing.mif", "long.mif", "empty.mif"});
  ASSERT_EQ(addon_count, 2);
  EXPECT_STREQ(addon_names[0], "");  // an empty file lists with an empty name
  EXPECT_EQ(std::string(addon_names[1]), name.substr(0, 31));
}

TEST(AddonList, FolderSearchTakesMifFilesOnly) {
  GameFolder folder;
  // A stale count shows that the search starts from zero even when it finds no folder.
  addon_count = 5;
  find_addons();
  EXPECT_EQ(addon_count, 0);  // no addon folder at all
  // The capitals in "Addon" and "TWO.MIF" must not hide anything, while folder.mif is a folder and
  // is neither listed nor entered.
  folder.write("Addon/one.mif", "One\n");
  folder.write("Addon/TWO.MIF", "Two\n");
  folder.write("Addon/notes.txt", "Notes\n");
  folder.write("Addon/folder.mif/inside.mif", "Inside\n");
  find_addons();
  sort_addons();
  ASSERT_EQ(addon_count, 2);
  EXPECT_STREQ(addon_names[0], "One");
  EXPECT_STREQ(addon_names[1], "Two");
  FILE* f = open_game_file(addon_paths[1], "r");  // the stored path opens it again
  ASSERT_NE(f, nullptr);
  std::fclose(f);
}

TEST(AddonList, StopsAt64) {
  GameFolder folder;
  folder.write("addon/a.mif", "a\n");
  addon_count = 0;
  // Repeats are accepted, so one file fills the list; the last 6 of the 70 calls must add nothing.
  for (int i = 0; i < 70; i++) add_addon_file("a.mif");
  EXPECT_EQ(addon_count, MAX_ADDONS);
}

TEST(AddonProp, FillsRow12AndAShortFileKeepsTheRest) {
  GameFolder folder;
  ArticleKind& row = article_kinds[ARTICLE_ADDON_KIND];
  folder.write("addon/prop.txt", "m.x\nt.bmp\n300\n-2\ns.wav\n7\n");
  load_addon_article(".\\addon\\prop.txt");
  EXPECT_EQ(row.height, 44);  // the low 8 bits of 300
  EXPECT_EQ(row.durability, -2);
  EXPECT_EQ(row.lift, 7);
  // Ends after the height, so the -2 and 7 expected below are left over from the first file; the
  // order of the loads matters.
  folder.write("addon/short.txt", "m.x\nt.bmp\n12\n");
  load_addon_article(".\\addon\\short.txt");
  EXPECT_EQ(row.height, 12);
  EXPECT_EQ(row.durability, -2);
  EXPECT_EQ(row.lift, 7);
  load_addon_article(".\\addon\\none.txt");  // no file: the row keeps its values
  EXPECT_EQ(row.height, 12);
  EXPECT_EQ(row.model, ADDON_MODEL_SLOT);
  EXPECT_EQ(row.texture, ADDON_TEXTURE_SLOT);
}
