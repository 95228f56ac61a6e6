/*
 * Runs start-up with the sound library missing and then with no settings file, and checks the
 * error text captured from stderr, where the dialogs are redirected first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "app/start_up.h"
#include "platform/audio.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "shell/settings.h"

namespace {

// Without the sound library the program does not start, whatever the settings say about sound.
TEST(StartUp, MissingSoundLibraryFailsEvenWithSoundOff) {
  dialog_use_stderr_only(true);
  audio_set_library_missing(true);
  for (int sound_on : {0, 1}) {
    config.sound_on = (uint8_t)sound_on;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(start_up()) << sound_on;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: dll load failed\n") << sound_on;
  }
  // The flag outlives this test, so it is cleared for whatever runs next in the process.
  audio_set_library_missing(false);
}

TEST(StartUp, NoSettingsFileEndsBeforeAnyWindow) {
  dialog_use_stderr_only(true);
  char old_dir[4096];
  ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
  // The process id keeps parallel runs from sharing the directory.
  std::string empty = testing::TempDir() + "no_settings_" + std::to_string(getpid());
  mkdir(empty.c_str(), 0700);
  ASSERT_EQ(chdir(empty.c_str()), 0);
  testing::internal::CaptureStderr();
  int code = game_main();
  std::string err = testing::internal::GetCapturedStderr();
  // Going back comes before rmdir, so later tests don't run in a deleted directory.
  EXPECT_EQ(chdir(old_dir), 0);
  rmdir(empty.c_str());
  EXPECT_EQ(code, 0);
  EXPECT_EQ(err, "error: config data open failed\n");
  EXPECT_FALSE(window_exists());
}

}  // namespace
