/*
 * Writes small briefing files into a temporary folder, opens them with open_briefing and checks
 * the globals it leaves behind: pictures, sky number, flags, title and text. Built-in rows take
 * their flags from the mission table, while add-ons read theirs from the mif file. The two helpers
 * set addon_mode and selected_mission before the call, because open_briefing takes no arguments
 * and picks its file from them. Those globals outlive each test, so a case has to set the ones it
 * depends on.
 */
#include "flow/briefing.h"

#include <gtest/gtest.h>

#include <string>

#include "characters/movement.h"
#include "fixture.h"
#include "flow/game_states.h"
#include "flow/missions.h"
#include "shell/process.h"

static void open_builtin(int row) {
  addon_mode = 0;
  selected_mission = row;
  open_briefing();
}

TEST(BuiltinBriefing, PicturesSkyTextAndFlags) {
  GameFolder folder;
  struct {
    const char* bytes;
    const char* first;
    const char* second;  // "" for one picture
    int sky;
    const char* text;
  } cases[] = {
      {"yard\r\n!\r\n3\r\nGo.\r\nNow.", "./data/briefing/yard.bmp", "", 3, "Go.\r\nNow."},
      {"yard\r\nmap\r\n0\r\nx", "./data/briefing/yard.bmp", "./data/briefing/map.bmp", 0, "x"},
      // Saved with bare line feeds: the last letter of each name goes, and the two bytes after
      // the digit are dropped as if they were a line end.
      {"yardA\nmapB\n2\nText", "./data/briefing/yard.bmp", "./data/briefing/map.bmp", 2, "ext"},
      // Cut short: what was read is used, a missing digit means no sky.
      {"yard\r\n!\r\n", "./data/briefing/yard.bmp", "", 0, ""},
      {"yard\r\nma", "./data/briefing/yard.bmp", "./data/briefing/ma.bmp", 0, ""},
      {"yar", "./data/briefing/yar.bmp", "", 0, ""},
      {"", "./data/briefing/.bmp", "", 0, ""},
  };
  for (auto c : cases) {
    folder.write("data/map0/tr.txt", c.bytes);
    // 99 is in none of the files, so a case that expects 0 proves the number was written and not
    // just left over.
    sky_number = 99;
    open_builtin(0);
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(game_state, GAME_BRIEFING);
    EXPECT_STREQ(briefing_pictures[0], c.first);
    EXPECT_STREQ(briefing_pictures[1], c.second);
    EXPECT_EQ(briefing_two_images, c.second[0] ? 1 : 0);
    EXPECT_EQ(sky_number, c.sky);
    EXPECT_STREQ(briefing_text, c.text);
    EXPECT_EQ(running, 1);
  }
}

// Both files hold the same bytes, so the differing flags can only come from the rows. Opening row
// 33 second also shows that extra_probes is cleared again.
TEST(BuiltinBriefing, FlagsComeFromTheRow) {
  GameFolder folder;
  folder.write("data/map11/de.txt", "a\r\n!\r\n1\r\n");
  folder.write("data/map10/ext.txt", "a\r\n!\r\n1\r\n");
  open_builtin(57);
  EXPECT_EQ(extra_probes, 1);
  EXPECT_EQ(dark_mission, 0);
  EXPECT_STREQ(briefing_title(), "SCHOOL destroy");
  open_builtin(33);
  EXPECT_EQ(extra_probes, 0);
  EXPECT_EQ(dark_mission, 1);
}

TEST(BuiltinBriefing, LongTextIsCutAt799AndTheListPlaceIsSaved) {
  GameFolder folder;
  folder.write("data/map0/tr.txt", "a\r\n!\r\n1\r\n" + std::string(900, 'w'));
  list_top = 17;
  open_builtin(0);
  EXPECT_EQ(std::string(briefing_text), std::string(799, 'w'));
  EXPECT_EQ(saved_list_top, 17);
}

TEST(BuiltinBriefing, MissingFileEndsTheProgram) {
  GameFolder folder;
  testing::internal::CaptureStderr();
  // The folder holds no file for row 5. GameFolder set running to 1, so the 0 below comes from
  // this call.
  open_builtin(5);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(running, 0);
  EXPECT_NE(err.find("briefing data open failed"), std::string::npos);
}

static void open_addon(const GameFolder& folder, const std::string& mif) {
  folder.write("addon/m.mif", mif);
  // Emptying the list first makes m.mif entry 0, the one selected_mission picks below.
  addon_count = 0;
  add_addon_file("m.mif");
  addon_mode = 1;
  selected_mission = 0;
  open_briefing();
}

TEST(AddonBriefing, ReadsEveryLine) {
  GameFolder folder;
  // The lines are the list name, title, block path, point path, sky number, flags, a line not
  // checked here, two pictures and then the text. Flags 3 sets both extra_probes and dark_mission;
  // 2 sets dark_mission alone.
  open_addon(folder, "A name of forty characters for the list\nThe Title\nmaps\\one\\temp.bd1\nmaps\\one\\p.pd1\n4\n3\n!\n"
                     "pics\\a.bmp\npics\\b.bmp\nline one\nline two\n");
  EXPECT_STREQ(addon_title, "The Title");
  EXPECT_STREQ(briefing_title(), "The Title");
  EXPECT_STREQ(addon_block_path, "maps\\one\\temp.bd1");
  EXPECT_STREQ(addon_point_path, "maps\\one\\p.pd1");
  EXPECT_EQ(sky_number, 4);
  EXPECT_EQ(extra_probes, 1);
  EXPECT_EQ(dark_mission, 1);
  EXPECT_STREQ(briefing_pictures[0], "pics\\a.bmp");
  EXPECT_STREQ(briefing_pictures[1], "pics\\b.bmp");
  EXPECT_EQ(briefing_two_images, 1);
  EXPECT_STREQ(briefing_text, "line one\nline two\n");
}

TEST(AddonBriefing, SavedOnWindows) {
  GameFolder folder;
  open_addon(folder, "N\r\nT\r\nb\\b.bd1\r\np\\p.pd1\r\n1\r\n2\r\n!\r\na.bmp\r\n!\r\nOne\r\nTwo\r\n");
  EXPECT_STREQ(addon_title, "T");
  EXPECT_STREQ(addon_point_path, "p\\p.pd1");
  EXPECT_EQ(dark_mission, 1);
  EXPECT_STREQ(briefing_pictures[0], "a.bmp");
  EXPECT_EQ(briefing_two_images, 0);
  // Add-on text loses its carriage returns, whereas built-in text keeps them.
  EXPECT_STREQ(briefing_text, "One\nTwo\n");
}

TEST(AddonBriefing, FlagsTwoAndOnePicture) {
  GameFolder folder;
  // The second exclamation mark stands where the second picture name would be and means there is
  // none.
  open_addon(folder, "N\nT\nb\\b.bd1\np\\p.pd1\n0\n2\n!\na.bmp\n!\ntext");
  EXPECT_EQ(extra_probes, 0);
  EXPECT_EQ(dark_mission, 1);
  EXPECT_EQ(briefing_two_images, 0);
  EXPECT_STREQ(briefing_pictures[1], "");
}

TEST(AddonBriefing, TextIsCutAt799) {
  GameFolder folder;
  std::string line = std::string(99, 'x') + "\n";
  std::string mif = "N\nT\nb\\b.bd1\np\\p.pd1\n0\n0\n!\na.bmp\n!\n";
  // Ten lines of 100 characters make 1000, well past the limit of 799.
  for (int i = 0; i < 10; i++) mif += line;
  open_addon(folder, mif);
  EXPECT_EQ(std::string(briefing_text).size(), 799u);
}

TEST(AddonBriefing, FileCutShortLeavesTheRestEmpty) {
  GameFolder folder;
  open_addon(folder, "N\nT\nb\\b.bd1\n");
  // A mif that ends early is no failure: missing numbers become 0, missing strings become empty
  // and the program keeps running.
  EXPECT_EQ(running, 1);
  EXPECT_STREQ(addon_block_path, "b\\b.bd1");
  EXPECT_STREQ(addon_point_path, "");
  EXPECT_EQ(sky_number, 0);
  EXPECT_EQ(briefing_two_images, 0);
  EXPECT_STREQ(briefing_text, "");
}

TEST(AddonBriefing, MissingMifEndsTheProgram) {
  GameFolder folder;
  folder.write("addon/m.mif", "N\n");
  addon_count = 0;
  add_addon_file("m.mif");
  // The file has to exist while it is being listed; removing it afterwards moves the failure into
  // open_briefing.
  std::filesystem::remove(folder.dir / "addon/m.mif");
  addon_mode = 1;
  selected_mission = 0;
  testing::internal::CaptureStderr();
  open_briefing();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("briefing data open failed"),
            std::string::npos);
  EXPECT_EQ(running, 0);
  addon_mode = 0;
}
