// The picture of the error box the game draws itself: every line fits inside the box, long texts
// wrap, and the characters drawn are the text's own.
#include <gtest/gtest.h>

#include <string>

#include "platform/error_window.h"

namespace {

bool ink(uint32_t pixel) { return (pixel & 0xff) < 0x80; }

// Inked pixels in the rectangle [x0, x1) x [y0, y1).
int ink_in(const ErrorBoxPicture& p, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += ink(p.pixels[static_cast<size_t>(y) * p.width + x]);
  return n;
}

std::string repeat(const std::string& s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

TEST(ErrorBox, LinesWrapInsideTheBox) {
  const std::string kana = "\xe3\x81\xae";  // a full-width character, as wide as the face is tall
  const struct {
    std::string text;
    int lines;
  } cases[] = {
      {"config data open failed", 1},
      {"first line\nsecond line", 2},
      {"first line\r\nsecond line\n", 3},  // the carriage return is not a break; the last feed is
      {repeat("abcdefghi ", 10), 2},      // breaks at a space: 59 characters, then the rest
      {repeat("x", 100), 2},               // one word too long for a line is cut where it must be
      {repeat(kana, 100), 4},              // Japanese has no spaces: 30 characters a line
      {repeat("x\n", 40), ERROR_BOX_MAX_LINES},
      {"", 1},
  };
  int line_height = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ErrorBoxPicture p;
    ASSERT_TRUE(error_box_draw(c.text.c_str(), &p));
    EXPECT_EQ(p.lines, c.lines);
    EXPECT_GE(p.width, ERROR_BOX_MIN_WIDTH);
    EXPECT_LE(p.width, ERROR_BOX_TEXT_WIDTH + 2 * ERROR_BOX_MARGIN);
    ASSERT_EQ(p.pixels.size(), static_cast<size_t>(p.width) * p.height);
    // Every line the same height, the button below the last of them and inside the box.
    int text_height = p.button_y - 2 * ERROR_BOX_MARGIN;
    if (line_height == 0) line_height = text_height / c.lines;
    EXPECT_EQ(text_height, c.lines * line_height);
    EXPECT_EQ(p.height, p.button_y + ERROR_BOX_BUTTON_H + ERROR_BOX_MARGIN);
    EXPECT_EQ(p.button_x, (p.width - ERROR_BOX_BUTTON_W) / 2);
    // No letter strays into the outer half of the margins, where a line that did not wrap would
    // run; the text has ink where it has letters, and the button has its label.
    int edge = ERROR_BOX_MARGIN / 2;
    EXPECT_EQ(ink_in(p, 0, 0, edge, p.height), 0);
    EXPECT_EQ(ink_in(p, p.width - edge, 0, p.width, p.height), 0);
    EXPECT_EQ(ink_in(p, 0, 0, p.width, edge), 0);
    int text_ink = ink_in(p, 0, 0, p.width, p.button_y);
    if (c.text.empty()) EXPECT_EQ(text_ink, 0);
    else EXPECT_GT(text_ink, 0);
    EXPECT_GT(ink_in(p, p.button_x + 2, p.button_y + 2, p.button_x + ERROR_BOX_BUTTON_W - 2,
                     p.button_y + ERROR_BOX_BUTTON_H - 2), 0);
  }
}

// The text is read as characters of the face's own: a Japanese character takes a full-width cell
// (two of a letter's), a byte that is no character still shows a mark.
TEST(ErrorBox, DrawsTheTextsCharacters) {
  const int half = ERROR_BOX_TEXT_PIXELS / 2;
  const struct {
    const char* text;
    int half_cells;
  } cases[] = {
      {"\xe5\x88\x9d\xe6\x9c\x9f\xe5\x8c\x96", 6},       // three kanji
      {"\xe5\x88\x9d\xe6\x9c\x9f\xe5\x8c\x96 ok", 9},
      {"init", 4},
      {"\xff", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ErrorBoxPicture p;
    ASSERT_TRUE(error_box_draw(c.text, &p));
    int right = -1;  // the rightmost column with ink above the button
    for (int x = 0; x < p.width; ++x)
      if (ink_in(p, x, 0, x + 1, p.button_y) > 0) right = x;
    ASSERT_GE(right, ERROR_BOX_MARGIN);
    if (c.half_cells == 0) continue;
    EXPECT_GT(right + 1, ERROR_BOX_MARGIN + (c.half_cells - 1) * half);
    EXPECT_LE(right + 1, ERROR_BOX_MARGIN + c.half_cells * half);
  }
}

}  // namespace
