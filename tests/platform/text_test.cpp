#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"

namespace {

TEST(Text, Cp932ToUtf8) {
  const struct {
    const char* cp932;
    int room;
    const char* utf8;
  } cases[] = {
      {"config data open failed", 256, "config data open failed"},
      {"\x83\x65\x83\x58\x83\x67", 256, "\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88"},  // katakana "tesuto"
      {"\xb1\xb2", 256, "\xef\xbd\xb1\xef\xbd\xb2"},                          // half-width kana
      {"a\x81\x7f" "b", 256, "a?\x7f" "b"},  // not a character: its lead byte is marked, then on
      {"ab\x83", 256, "ab?"},                 // cut in the middle of a character
      {"\x83\x65\x83\x58", 5, "\xe3\x83\x86"},  // no room for the second: cut between characters
      {"", 256, ""},
  };
  for (const auto& c : cases) {
    char out[256];
    EXPECT_TRUE(cp932_to_utf8(c.cp932, out, c.room)) << c.cp932;
    EXPECT_STREQ(out, c.utf8) << c.cp932;
  }
}

TEST(Text, Utf8ToCp932AndBack) {
  const char* texts[] = {"\xe7\x9b\xae\xe6\xa8\x99\xe9\x81\x94\xe6\x88\x90", "MISSION 01", ""};
  for (const char* utf8 : texts) {
    char cp932[64], back[64];
    ASSERT_TRUE(utf8_to_cp932(utf8, cp932, sizeof cp932));
    ASSERT_TRUE(cp932_to_utf8(cp932, back, sizeof back));
    EXPECT_STREQ(back, utf8);
  }
  char out[4];
  EXPECT_FALSE(cp932_to_utf8(nullptr, out, sizeof out));
  EXPECT_STREQ(out, "");
  EXPECT_FALSE(cp932_to_utf8("x", out, 0));
}

TEST(Text, Utf8Next) {
  const struct {
    const char* s;
    int bytes;
    uint32_t code_point;
  } cases[] = {
      {"A", 1, 'A'},
      {"\xc3\xa9", 2, 0xe9},
      {"\xe5\x88\x9d", 3, 0x521d},
      {"\xf0\x9f\x98\x80", 4, 0x1f600},
      {"", 0, 0},
      {"\xe5\x88", 1, 0},  // cut off by the end of the text
      {"\xe5" "A", 1, 0},   // a lead byte without its continuation
      {"\x88" "A", 1, 0},   // a continuation byte alone
      {"\xff", 1, 0},
  };
  for (const auto& c : cases) {
    uint32_t code_point = 123;
    EXPECT_EQ(utf8_next(c.s, &code_point), c.bytes) << c.s;
    EXPECT_EQ(code_point, c.code_point) << c.s;
  }
}

}  // namespace
