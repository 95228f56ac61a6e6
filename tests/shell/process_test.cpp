/*
 * Checks what show_error prints on standard error for a text that is too long and for one that
 * fits.
 */
#include "shell/process.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dialog.h"

namespace {

TEST(ShowError, CutsTheTextAt255Characters) {
  dialog_use_stderr_only(true);
  std::string longer(300, 'x');
  testing::internal::CaptureStderr();
  // The text formats to 302 characters, so the cut drops the 42 as well.
  show_error("error", "%s%d", longer.c_str(), 42);
  std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "error: " + std::string(255, 'x') + "\n");
  testing::internal::CaptureStderr();
  show_error("error", "%s open failed", "data/x.pd1");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: data/x.pd1 open failed\n");
}

}  // namespace
