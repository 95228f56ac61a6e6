/*
 * Checks the on-screen message entries and the caption, which both age by one tick per frame. They
 * live in shared globals, so the tests that queue messages call clear_messages first, and the
 * caption tests assign caption_line or caption_timer before they look.
 */
#include "shell/messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>


// An age of -1 marks a free entry.
static int used_entries() {
  int n = 0;
  for (const ScreenMessage& m : screen_messages) n += m.age != -1;
  return n;
}

TEST(Messages, SixthMessageOfAFrameIsDropped) {
  clear_messages();
  // The texts differ, so the check below proves that the first five stay in order and the sixth
  // overwrites none of them.
  for (int i = 0; i < 6; i++) show_message(10, 20 + i, 8, 8, std::to_string(i).c_str(), 1, 2, 3);
  ASSERT_EQ(used_entries(), 5);
  for (int i = 0; i < 5; i++) EXPECT_STREQ(screen_messages[i].text, std::to_string(i).c_str());
}

TEST(Messages, EntryQueuedInFrameFIsFreeAgainInFrameFPlus126) {
  clear_messages();
  for (int i = 0; i < 5; i++) show_message(0, 0, 8, 8, "full", 255, 255, 255);
  tick_messages();  // end of frame F: drawn with age 1
  // After the tick of frame F+n the age is n + 1, so the entries are still held when frame F+126
  // tries to queue.
  for (int frame = 1; frame <= 126; frame++) {
    show_message(0, 0, 8, 8, "late", 0, 0, 0);
    ASSERT_EQ(used_entries(), 5) << "frame F+" << frame;
    EXPECT_STRNE(screen_messages[0].text, "late");
    tick_messages();
  }
  EXPECT_EQ(used_entries(), 0);  // the tick of frame F+126 (age 127) freed them
  show_message(0, 0, 8, 8, "late", 0, 0, 0);
  EXPECT_STREQ(screen_messages[0].text, "late");
}

TEST(Messages, ClearRemovesAMessageFadingIn) {
  clear_messages();
  show_message(0, 0, 8, 8, "x", 0, 0, 0);
  tick_messages();
  clear_messages();
  EXPECT_EQ(used_entries(), 0);
}

TEST(Messages, LongTextIsCutAt63) {
  clear_messages();
  std::string text(100, 'q');
  show_message(0, 0, 8, 8, text.c_str(), 0, 0, 0);
  EXPECT_EQ(std::strlen(screen_messages[0].text), 63u);
}

TEST(Messages, FadeAlpha) {
  // Fading in adds 8 per frame: age 31 gives 248, and 32 is capped at 255. Past age 96 it loses 8
  // per frame, so 126 gives 255 - 30 * 8 = 15.
  struct { int age, alpha; } cases[] = {{1, 8}, {31, 248}, {32, 255}, {95, 255}, {96, 255},
                                        {97, 247}, {126, 15}};
  for (auto c : cases) EXPECT_EQ(message_alpha(c.age), c.alpha) << "age " << c.age;
}

TEST(Caption, LivesFor167FramesAndANewOneRestartsIt) {
  std::strcpy(message_lines[2], "first");
  std::strcpy(message_lines[3], "second");
  caption_line = 2;
  caption_timer = 0;
  for (int i = 0; i < 100; i++) tick_caption();
  EXPECT_STREQ(caption_text(), "first");
  caption_line = 3;  // what a message step of a script does
  caption_timer = 0;
  // Had the timer kept the 100 ticks from before, the caption would be gone at the 67th of these.
  for (int i = 0; i < 166; i++) tick_caption();
  EXPECT_STREQ(caption_text(), "second");
  tick_caption();
  EXPECT_EQ(caption_line, -1);
  EXPECT_EQ(caption_text(), nullptr);
}

TEST(Caption, LineOutsideTheMessageTableShowsNothing) {
  for (int line : {-5, 16, 127}) {
    caption_line = line;
    EXPECT_EQ(caption_text(), nullptr) << line;
  }
}

TEST(Caption, DimmedAtBothEnds) {
  // The cases sit on both sides of each switch: 3 to 4 brightens, 162 to 163 dims again.
  struct { int timer, text, shadow; } cases[] = {{0, 130, 100}, {3, 130, 100}, {4, 255, 200},
                                                 {162, 255, 200}, {163, 130, 100}};
  for (auto c : cases) {
    caption_timer = c.timer;
    EXPECT_EQ(caption_text_alpha(), c.text) << c.timer;
    EXPECT_EQ(caption_shadow_alpha(), c.shadow) << c.timer;
  }
}
