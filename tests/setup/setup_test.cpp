// The setup program without its window: the session it edits, the mouse and keyboard through
// scripted input (the same key snapshot and pointer the real window feeds), and its pictures,
// drawn offscreen with the shipped content and read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "interaction.h"
#include "pages.h"
#include "platform/font.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "resources/device_slots.h"
#include "shell/keys.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Windows virtual-key numbers. Letters need no constant, because a letter's code is its upper-case
// character, as in press('F').
constexpr int VK_LBUTTON = 1, VK_RBUTTON = 2, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16;
constexpr int VK_ESCAPE = 27, VK_LEFT = 37, VK_RIGHT = 39, VK_DELETE = 46, VK_F5 = 116;

// The process id keeps test programs running at once apart. A folder left from an earlier call is
// used again, since a failing mkdir is ignored, so both files are removed first: every SetupInput
// test reuses the name "input" and must not see the last one's save.
std::string scratch_folder(const char* name) {
  std::string dir = testing::TempDir() + std::to_string(getpid()) + "_" + name;
  mkdir(dir.c_str(), 0700);
  std::remove((dir + "/config.dat").c_str());
  std::remove((dir + "/veltrane.ini").c_str());
  return dir;
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// are there for the next read.
void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A missing file reads as an empty string here; exists() tells the two apart.
std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The struct's memory is taken as the file's bytes, so a test can compare config.dat with it
// directly or index a field by its offset.
std::string default_bytes() {
  ConfigData d;
  default_settings(d);
  return std::string(reinterpret_cast<const char*>(&d), sizeof d);
}

// A folder holding config.dat (when `config` is not null) and veltrane.ini (when given).
SettingsPaths folder_with(const char* name, const std::string* config, const char* ini = nullptr) {
  // With both contents null the folder stays empty, yet the paths still name the two files, which
  // is how a first start is tried.
  std::string dir = scratch_folder(name);
  if (config) write_file(dir + "/config.dat", *config);
  if (ini) write_file(dir + "/veltrane.ini", ini);
  return settings_paths((dir + "/config.dat").c_str());
}

uint8_t index_of_key(int vk) { return (uint8_t)key_index_of(vk); }

// --- the session --------------------------------------------------------------------------------

TEST(SetupSession, WhatSaveWrites) {
  std::string bytes = default_bytes();
  bytes[30] = 77;  // a reserved byte: kept
  SettingsPaths p = folder_with("save", &bytes, "# mine\nsound_volume = 80\n");
  SetupSession s;
  std::string error;
  ASSERT_TRUE(open_session(s, p, option_table, &error)) << error;
  // Opening alone must not count as an edit, and the options text must come back as it was read,
  // comment line included.
  EXPECT_FALSE(config_changes(s));
  EXPECT_EQ(options_text_to_save(s), "# mine\nsound_volume = 80\n");
  // A file that is replaced by a new one gets another inode number, so the number is noted before
  // the save and compared after it.
  struct stat before;
  stat(p.options.c_str(), &before);
  s.config.key_fire = index_of_key('F');
  ASSERT_TRUE(save_session(s, &error)) << error;
  std::string want = bytes;
  // Byte 17 is where key_fire lies. It alone may differ from the file that was read, so the 77 in
  // byte 30 has to survive the save.
  want[17] = (char)index_of_key('F');
  EXPECT_EQ(file_text(p.config), want);
  struct stat after;
  stat(p.options.c_str(), &after);
  EXPECT_EQ(before.st_ino, after.st_ino) << "veltrane.ini was written without a change";

  // Option 0 of the table is sound_volume. Its new value goes into the line already there, and the
  // comment above it stays.
  set_setting_number(s, {SETTING_OPTION, 0}, 55);
  ASSERT_TRUE(save_session(s, &error)) << error;
  EXPECT_EQ(file_text(p.options), "# mine\nsound_volume = 55\n");
}

TEST(SetupSession, MissingFilesStartFromTheDefaults) {
  SettingsPaths p = folder_with("missing", nullptr);
  SetupSession s;
  std::string error;
  ASSERT_TRUE(open_session(s, p, option_table, &error)) << error;
  // A size of -1 marks a file that was not there. It is told apart from a wrong size, so saving
  // goes ahead and writes the defaults.
  EXPECT_EQ(s.config_size, -1);
  EXPECT_FALSE(config_size_wrong(s));
  ASSERT_TRUE(save_session(s, &error)) << error;
  EXPECT_EQ(file_text(p.config), default_bytes());
  EXPECT_FALSE(exists(p.options)) << "a veltrane.ini of defaults alone is no use";

  write_file(p.options, "");
  // A directory now stands where the config file should be. Something is at the path but cannot be
  // read as a file, so opening has to fail and not fall back to the defaults.
  mkdir((p.config + ".d").c_str(), 0700);
  EXPECT_FALSE(open_session(s, settings_paths((p.config + ".d").c_str()), option_table, &error));
}

TEST(SetupSession, WrongSizedConfigIsShownAsRead) {
  // One size below and one above the 47 bytes of a proper file. Each byte is 7, so a field reads 7
  // when the file reaches it and 0 when it does not: sound_on lies past byte 20 and is 0 in the
  // short file.
  for (int size : {20, 60}) {
    std::string bytes(size, '\x07');
    SettingsPaths p = folder_with("sizes", &bytes);
    SetupSession s;
    std::string error;
    ASSERT_TRUE(open_session(s, p, option_table, &error));
    EXPECT_TRUE(config_size_wrong(s));
    EXPECT_EQ(s.config.fullscreen, 7);
    EXPECT_EQ(s.config.sound_on, size > 20 ? 7 : 0);
    // This holds before any edit.
    EXPECT_TRUE(config_changes(s));
  }
}

TEST(SetupSession, KeysChoicesAndDefaults) {
  std::string bytes = default_bytes();
  SettingsPaths p = folder_with("keys", &bytes);
  SetupSession s;
  std::string error;
  ASSERT_TRUE(open_session(s, p, option_table, &error));
  Setting fire = config_setting("key_fire"), jump = config_setting("key_jump");
  EXPECT_FALSE(set_setting_key(s, fire, VK_F5));  // not in the game's key table
  // The refused key leaves the old binding in place.
  EXPECT_EQ(setting_key(s, fire), VK_LBUTTON);
  // Zoom has the right button by default, so this makes a pair. Both actions then count as shared,
  // while fire, alone on the left button, does not.
  EXPECT_TRUE(set_setting_key(s, jump, VK_RBUTTON));
  EXPECT_TRUE(key_shared(s, jump.index));
  EXPECT_TRUE(key_shared(s, config_setting("key_zoom").index));
  EXPECT_FALSE(key_shared(s, fire.index));
  // Key 0 stands for no key and is stored as the last index of the key table.
  EXPECT_TRUE(set_setting_key(s, jump, 0));
  EXPECT_EQ(s.config.key_jump, KEY_INDEX_COUNT - 1);
  EXPECT_EQ(setting_text(s, jump), "NONE");

  Setting crosshair = config_setting("crosshair");
  s.config.crosshair = 7;  // as a file may hold it: draws none
  // A value outside the list has no place, shown as -1. Setting place -1 writes 2, the style that
  // draws none, so the stray 7 becomes a proper value with the same effect.
  EXPECT_EQ(choice_place(s, crosshair), -1);
  set_choice_place(s, crosshair, -1);
  EXPECT_EQ(s.config.crosshair, 2);
  set_setting_number(s, config_setting("brightness"), 80);  // kept inside 0 .. 51
  EXPECT_EQ(s.config.brightness, 51);

  default_game(s);
  EXPECT_EQ(s.config.crosshair, 0);
  EXPECT_EQ(s.config.brightness, 0);
  EXPECT_EQ(s.config.key_jump, KEY_INDEX_COUNT - 1);  // the controls are another page's
  // Each reset covers its own page. After both, the jump key, crosshair and brightness changed
  // above are back, and the whole struct equals the default bytes again.
  default_controls(s);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&s.config), sizeof s.config), bytes);
}

// --- the mouse and the keyboard -----------------------------------------------------------------

class SetupInput : public testing::Test {
 protected:
  // The key snapshots are global, so a key left down by an earlier test would carry over if they
  // were not cleared. The session must be open before start_ui, which works from it.
  void SetUp() override {
    input_use_script(true);
    std::memset(key_state, 0, 256);
    std::memset(prev_key_state, 0, 256);
    bytes = default_bytes();
    paths = folder_with("input", &bytes, "# mine\n");
    std::string error;
    ASSERT_TRUE(open_session(s, paths, option_table, &error)) << error;
    start_ui(s, ui);
  }
  void TearDown() override { input_use_script(false); }

  // One turn of the program's loop: the script becomes the key snapshot, setup_frame applies it to
  // the session and the page, and the controls are rebuilt last so that find() sees the result.
  void frame() {
    read_keyboard();
    setup_frame(s, ui);
    build_controls(s, ui, list);
  }
  // Down and up each get a frame of their own. Without the second one, pressing the same key again
  // would look like holding it. A key scripted outside, such as shift, stays down throughout.
  void press(int vk) {
    input_script_key(vk, true);
    frame();
    input_script_key(vk, false);
    frame();
  }
  void point(int x, int y) {
    input_script_pointer(x, y);
    frame();
  }
  // The pointer moves without a frame between, so the move and the button arrive together.
  void click_at(int x, int y, int button = VK_LBUTTON) {
    input_script_pointer(x, y);
    press(button);
  }
  // The middle of the control with this label (the first one, on the page shown).
  void click(const char* label) {
    // Rebuilt first, because a test may have changed the session or the page directly since the
    // last frame.
    build_controls(s, ui, list);
    int i = find(label);
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_GE(i, 0) << label;
    const Control& c = list.items[i];
    click_at((c.left + c.right) / 2, (c.top + c.bottom) / 2);
  }
  // Searches the list as last built and returns -1 when the label is not on the page. The index
  // also serves as a value for ui.focus.
  int find(const char* label) {
    for (int i = 0; i < list.count; ++i)
      if (std::strcmp(list.items[i].label, label) == 0) return i;
    return -1;
  }

  std::string bytes;
  SettingsPaths paths;
  SetupSession s;
  SetupUi ui;
  ControlList list;
};

TEST_F(SetupInput, ClickAnActionThenPressItsKey) {
  click("FIRE");
  // capture is -1 when no action waits for a key. click() has already released the button, so that
  // release did not count as the key.
  EXPECT_GE(ui.capture, 0);
  press('F');
  EXPECT_EQ(ui.capture, -1);
  EXPECT_EQ(s.config.key_fire, index_of_key('F'));
  click("JUMP");
  press(VK_RBUTTON);
  EXPECT_EQ(s.config.key_jump, index_of_key(VK_RBUTTON));
  // A left click binds the left button, and its release clicks nothing: FIRE lies under it.
  click("WALK");
  click("FIRE");
  EXPECT_EQ(s.config.key_walk, index_of_key(VK_LBUTTON));
  // Had the release counted as a click on FIRE, a new wait would have started here.
  EXPECT_EQ(ui.capture, -1);
  EXPECT_EQ(s.config.key_fire, index_of_key('F'));
  EXPECT_EQ(ui.end, SETUP_RUNNING);
}

TEST_F(SetupInput, WaitingForAKey) {
  click("FIRE");
  press(VK_ESCAPE);  // keeps the key, and the program goes on
  EXPECT_EQ(ui.capture, -1);
  EXPECT_EQ(ui.end, SETUP_RUNNING);
  EXPECT_EQ(s.config.key_fire, index_of_key(VK_LBUTTON));

  click("FIRE");
  press(VK_F5);  // a key the game cannot bind: it says so and waits on
  EXPECT_GE(ui.capture, 0);
  EXPECT_NE(ui.note.find("F5 cannot be bound"), std::string::npos) << ui.note;
  // Delete ends the wait by unbinding the action, where Escape above kept the old key.
  press(VK_DELETE);
  EXPECT_EQ(s.config.key_fire, KEY_INDEX_COUNT - 1);

  click("RELOAD");
  // While an action waits, a left click on FIRE would bind the left button, but a click on this
  // button clears the key instead.
  click("NO KEY");
  EXPECT_EQ(s.config.key_reload, KEY_INDEX_COUNT - 1);
  EXPECT_EQ(ui.capture, -1);
}

TEST_F(SetupInput, SliderFollowsThePointerAndTheArrows) {
  build_controls(s, ui, list);
  // A copy, because each frame() rebuilds the list.
  const Control track = list.items[find("MOUSE SENSITIVITY")];
  // The thumb is 8 pixels wide, so its middle is 4 pixels in and value 0 lies at left + 4.
  input_script_pointer(track.left + 4 + 80, track.top + 8);  // 80 of 252 steps along
  input_script_key(VK_LBUTTON, true);
  frame();
  input_script_pointer(track.right + 50, track.top + 8);  // dragged past the end
  frame();
  EXPECT_EQ(s.config.mouse_sensitivity, 255);
  // 126 of 252 steps is half of 255, 127.5, which becomes 128. Only the horizontal position counts
  // once the drag has begun.
  input_script_pointer(track.left + 4 + 126, track.top + 30);  // off the track, still held
  frame();
  input_script_key(VK_LBUTTON, false);
  frame();
  EXPECT_EQ(s.config.mouse_sensitivity, 128);
  // The slider has the focus now: the arrows move it by one, with shift by ten.
  press(VK_RIGHT);
  press(VK_RIGHT);
  EXPECT_EQ(s.config.mouse_sensitivity, 130);
  input_script_key(VK_SHIFT, true);
  press(VK_LEFT);
  input_script_key(VK_SHIFT, false);
  EXPECT_EQ(s.config.mouse_sensitivity, 120);
}

TEST_F(SetupInput, KeyboardAlone) {
  // Tab goes round every control; Enter works the focused one.
  int tabs = 0;
  // Focus is below zero until a control has it, so that is tested before it is used as an index.
  // The limit of 60 turns a Tab that never arrives into a failure, not an endless loop.
  while (tabs < 60 && (ui.focus < 0 || std::strcmp(list.items[ui.focus].label, "INVERT MOUSE") != 0)) {
    press(VK_TAB);
    ++tabs;
  }
  ASSERT_LT(tabs, 60);
  press(VK_RETURN);
  EXPECT_EQ(s.config.invert_mouse_y, 1);
  press(VK_LEFT);
  EXPECT_EQ(s.config.invert_mouse_y, 0);
  input_script_key(VK_SHIFT, true);
  press(VK_TAB);  // back to the slider
  input_script_key(VK_SHIFT, false);
  EXPECT_STREQ(list.items[ui.focus].label, "MOUSE SENSITIVITY");
  // With no action waiting and no dialog open, Escape ends the program without saving.
  press(VK_ESCAPE);
  EXPECT_EQ(ui.end, SETUP_CANCELLED);
  EXPECT_EQ(file_text(paths.config), bytes);
}

TEST_F(SetupInput, PagesDefaultsAndSave) {
  click("GAME");
  EXPECT_EQ(ui.page, PAGE_GAME);
  click("FULL SCREEN");
  EXPECT_EQ(s.config.fullscreen, 1);
  build_controls(s, ui, list);
  const Control choice = list.items[find("CROSSHAIR")];
  // The clicks take the style from 0 to 1, to 2 and back to 1.
  click_at(choice.right - 4, choice.top + 8);  // its right arrow: the next style
  EXPECT_EQ(s.config.crosshair, 1);
  click_at(choice.right - 60, choice.top + 8);  // the right half: the next again
  EXPECT_EQ(s.config.crosshair, 2);
  click_at(choice.left + 4, choice.top + 8);  // the left arrow
  EXPECT_EQ(s.config.crosshair, 1);
  click("DEFAULTS");
  EXPECT_EQ(s.config.fullscreen, 0);
  EXPECT_EQ(s.config.crosshair, 0);
  click("OPTIONS");
  build_controls(s, ui, list);
  ASSERT_GE(find("sound_volume"), 0);
  // Focus is set directly, which spares the Tab presses; each arrow then takes one off the volume,
  // from 100 to 98.
  ui.focus = find("sound_volume");
  press(VK_LEFT);
  press(VK_LEFT);
  EXPECT_EQ(game_options.sound_volume, 100) << "the game's own values are not the setup's";
  click("SAVE");
  EXPECT_EQ(ui.end, SETUP_SAVED);
  // The file held only the comment, so the changed option is added below it, and options still at
  // their defaults are not written.
  EXPECT_EQ(file_text(paths.options), "# mine\nsound_volume = 98\n");
  EXPECT_EQ(file_text(paths.config), bytes);
}

TEST_F(SetupInput, WrongSizeAsksBeforeSaving) {
  // SetUp has already opened a proper file, so the short one is written over it and both the
  // session and the page are started again; start_ui puts the size in the note.
  std::string shorter(20, '\x07');
  write_file(paths.config, shorter);
  std::string error;
  ASSERT_TRUE(open_session(s, paths, option_table, &error));
  start_ui(s, ui);
  EXPECT_NE(ui.note.find("has 20 bytes"), std::string::npos) << ui.note;
  click("SAVE");
  EXPECT_EQ(ui.dialog, DIALOG_WRONG_SIZE);
  click("BACK");
  EXPECT_EQ(ui.dialog, DIALOG_NONE);
  click("SAVE");
  press(VK_ESCAPE);  // Escape answers no as well
  EXPECT_EQ(ui.dialog, DIALOG_NONE);
  EXPECT_EQ(ui.end, SETUP_RUNNING);
  // Neither refusal has touched the file.
  EXPECT_EQ(file_text(paths.config), shorter);
  click("SAVE");
  click("SAVE AT 47 BYTES");
  EXPECT_EQ(ui.end, SETUP_SAVED);
  std::string saved = file_text(paths.config);
  // 20 bytes kept and 27 added make 47. The missing tail is filled with zeros, not with the
  // defaults.
  EXPECT_EQ(saved, shorter + std::string(27, '\0'));
}

// --- the pictures -------------------------------------------------------------------------------

struct Rgb {
  int r, g, b;
};

// The device, font and preview pictures are made once for the whole suite, while each test gets
// its own session and page. Tests draw, then read the shared pixel buffer through at() and
// count().
class SetupPictures : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    char cwd[4096];
    // The content is loaded by relative path, so the suite runs inside the game folder. The
    // starting folder is kept for the screenshots and for going back at the end.
    start_dir = getcwd(cwd, sizeof cwd) ? cwd : ".";
    // Leaving early keeps opened false, and SetUp then fails each test with a message before
    // anything is drawn.
    if (chdir(VELTRANE_GAME_DIR) != 0) return;
    // The real backend is chosen before the device is made, since these tests need pixels to read
    // back.
    gfx_use_null_backend(false);
    opened = create_device();
    create_font(0, 18);
    load_preview_pictures();
  }
  static void TearDownTestSuite() {
    release_font(0);
    release_device();
    if (chdir(start_dir.c_str()) != 0) perror("chdir");
  }
  void SetUp() override {
    ASSERT_TRUE(opened) << "no device, or no content in " << VELTRANE_GAME_DIR;
    bytes = default_bytes();
    std::string error;
    ASSERT_TRUE(open_session(s, folder_with("pictures", &bytes), option_table, &error));
    start_ui(s, ui);
  }

  void draw(const char* shot = nullptr) {
    // The list must match the session before draw_setup uses it, so a test can set a field and
    // call draw() straight away.
    build_controls(s, ui, list);
    gfx_begin_frame();
    gfx_clear(true, 0xff000000u, true, 1.0f);
    gfx_set_fog_enabled(false);
    draw_setup(s, ui, list, 0, 0);
    gfx_present();
    // The buffer holds this picture until the next draw(), so a pixel to be compared later has to
    // be copied out first.
    ASSERT_TRUE(gfx_read_picture(rgb, sizeof rgb));
    if (shot) {
      EXPECT_TRUE(gfx_write_picture_png((start_dir + "/" + shot).c_str()));
    }
  }
  Rgb at(int x, int y) const {
    const uint8_t* p = rgb + (y * PICTURE_WIDTH + x) * 3;
    return {p[0], p[1], p[2]};
  }
  // The right and bottom edges are left out, so a control's own left, top, right and bottom can be
  // passed as they are.
  int count(int l, int t, int r, int b, bool (*test)(Rgb)) const {
    int n = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) n += test(at(x, y));
    return n;
  }
  const Control& control(const char* label) {
    for (int i = 0; i < list.count; ++i)
      if (std::strcmp(list.items[i].label, label) == 0) return list.items[i];
    // The failure is recorded and the first control returned, so the caller still has a valid
    // reference to go on with.
    ADD_FAILURE() << "no control " << label;
    return list.items[0];
  }

  static inline bool opened = false;
  static inline std::string start_dir;
  static inline uint8_t rgb[PICTURE_WIDTH * PICTURE_HEIGHT * 3];
  std::string bytes;
  SetupSession s;
  SetupUi ui;
  ControlList list;
};

// Ranges, not exact colours, because the edges of letters blend with the ground. Red parts white
// from blue (above 200, below 190) and green parts amber from orange (above 160, below 140). Amber
// and thumb can overlap: (210, 170, 70) passes both.
bool is_white(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool is_amber(Rgb c) { return c.r > 200 && c.g > 160 && c.b < 110; }
bool is_blue(Rgb c) { return c.b > 200 && c.r < 190 && c.r > 90; }
bool is_red(Rgb c) { return c.r > 150 && c.g < 80 && c.b < 80; }
bool is_thumb(Rgb c) { return c.r > 130 && c.g > 130 && c.b < 80; }
bool is_orange(Rgb c) { return c.r > 200 && c.g > 60 && c.g < 140 && c.b < 60; }

TEST_F(SetupPictures, SharedKeysStandOutInAnotherColour) {
  // Zoom keeps its default key and jump takes the same one, which makes the shared pair; fire is
  // the control for comparison.
  s.config.key_jump = s.config.key_zoom;
  draw("setup_controls.png");
  const Control& jump = control("JUMP");
  const Control& zoom = control("ZOOM");
  const Control& fire = control("FIRE");
  // The key names: amber where two actions share a key, white elsewhere; the labels blue.
  EXPECT_GT(count(200, jump.top, 320, jump.bottom, is_amber), 30);
  EXPECT_GT(count(200, zoom.top, 320, zoom.bottom, is_amber), 30);
  EXPECT_EQ(count(200, fire.top, 320, fire.bottom, is_amber), 0);
  EXPECT_GT(count(200, fire.top, 320, fire.bottom, is_white), 30);
  EXPECT_GT(count(30, fire.top, 190, fire.bottom, is_blue), 30);
  // The note beside the list names the key and both actions.
  EXPECT_GT(count(344, 296, 610, 350, is_amber), 100);
}

TEST_F(SetupPictures, SliderThumbSitsAtTheValue) {
  for (int value : {0, 128, 255}) {
    s.config.mouse_sensitivity = (uint8_t)value;
    draw();
    const Control& track = control("MOUSE SENSITIVITY");
    // The thumb's 8 pixels are taken off the track, which leaves 252 of travel: 0 gives 0, 128
    // gives 126 and 255 gives 252. At 255 the thumb covers 252 to 259, ending on the track's last
    // column.
    int expected = track.left + value * (track.right - track.left - 8) / 255;
    // Thumb-coloured columns along one row; the first and last are its two edges.
    std::vector<int> columns;
    for (int x = track.left; x < track.right; ++x)
      if (is_thumb(at(x, track.top + 2))) columns.push_back(x);
    ASSERT_FALSE(columns.empty()) << value;
    EXPECT_NEAR(columns.front(), expected, 1) << value;
    EXPECT_NEAR(columns.back(), expected + 7, 1) << value;
  }
}

TEST_F(SetupPictures, PreviewShowsTheCrosshairUnderTheBrightness) {
  ui.page = PAGE_GAME;
  const int box[4] = {440, 172, 520, 210};  // round the preview's centre, on the grey ground
  int red[3];
  for (int style = 0; style < 3; ++style) {
    // Styles 0 and 1 draw red lines and style 2 draws none, so the last count must be zero.
    s.config.crosshair = (uint8_t)style;
    draw(style == 1 ? "setup_game.png" : nullptr);
    red[style] = count(box[0], box[1], box[2], box[3], is_red);
  }
  EXPECT_GT(red[0], 15);
  EXPECT_GT(red[1], 15);
  EXPECT_EQ(red[2], 0);
  // Both pixels come from the last picture, with brightness 0 and no crosshair. They are the
  // reference for the brighter picture that follows.
  Rgb ground = at(380, 260), outside = at(330, 260);
  s.config.brightness = 51;
  s.config.crosshair = 2;
  draw();
  Rgb lit = at(380, 260);
  EXPECT_GT(lit.r + lit.g + lit.b, 3 * 250) << "brightness 51 lays white at alpha 255";
  EXPECT_LT(ground.r + ground.g + ground.b, 3 * 200);
  Rgb still = at(330, 260);
  EXPECT_EQ(still.r + still.g + still.b, outside.r + outside.g + outside.b)
      << "the layer covers the preview alone";
}

// Options of every type, as the options to come will bring them, each shown under its heading.
struct ManyValues {
  // The option rows reach these fields by offset, so each type has to suit its row: float for the
  // decimal, int for the switch, words and key.
  int pad, count, scale, filter;
  float zone;
  int key;
};
// Five options under three different headings, with the choices of a word separated by upright
// bars and each default given as text.
const OptionSpec MANY_ROWS[] = {
    {"pad_on", OPTION_SWITCH, 0, 0, 0, "", "on", offsetof(ManyValues, pad), "Gamepad", "a"},
    {"dead_zone", OPTION_DECIMAL, 0, 0.9, 0.05, "", "0.25", offsetof(ManyValues, zone),
     "Gamepad", "b"},
    {"render_scale", OPTION_INTEGER_OR_WORD, 1, 4, 1, "native", "1", offsetof(ManyValues, scale),
     "Picture", "c"},
    {"scale_filter", OPTION_WORD, 0, 0, 0, "linear|nearest|integer", "nearest",
     offsetof(ManyValues, filter), "Picture", "d"},
    {"shot_key", OPTION_KEY, 0, 0, 0, "", "F9", offsetof(ManyValues, key), "Keys", "e"},
};

TEST_F(SetupPictures, OptionsOfEveryTypeUnderTheirHeadings) {
  OptionTable many = {MANY_ROWS, 5};
  std::string error;
  // The session from SetUp is opened again with this table in place of the game's own.
  ASSERT_TRUE(open_session(s, folder_with("many", &bytes), many, &error));
  ui.page = PAGE_OPTIONS;
  draw("setup_options.png");
  ASSERT_EQ(option_page_rows(s), 8);  // three headings, five options
  int headings = 0;
  for (int i = 0; i < list.count; ++i) {
    const Control& c = list.items[i];
    if (c.kind == CONTROL_HEADING) {
      ++headings;
      EXPECT_GT(count(30, c.top, 200, c.bottom, is_orange), 30) << c.label;
      continue;
    }
    // Tabs and buttons are not option rows and have no name and value columns to look at.
    if (c.kind == CONTROL_TAB || c.kind == CONTROL_BUTTON) continue;
    EXPECT_GT(count(30, c.top, 320, c.bottom, is_blue), 30) << c.label;  // its name
    // A value shows either as white text or as a slider's thumb, so both colours count. The lambda
    // captures nothing, which lets it pass as the plain function pointer count() takes.
    EXPECT_GT(count(330, c.top, 610, c.bottom, [](Rgb p) { return is_white(p) || is_thumb(p); }), 20)
        << c.label << ": its value";
  }
  // Confirms that the loop really met the headings, since their colour check would pass unnoticed
  // if there were none.
  EXPECT_EQ(headings, 3);
}

}  // namespace
