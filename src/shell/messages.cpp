/*
 * Keeps the queue of timed screen messages and the single caption, and works out their opacity.
 * The tick functions age both by one per call, and an age or line of -1 means nothing is shown.
 */
#include "shell/messages.h"

#include <cstring>

// Free until the first show_message, even before start-up clears the queue.
#define FREE_MESSAGE {0, 0, 0, 0, {}, 0, 0, 0, -1}
ScreenMessage screen_messages[MAX_SCREEN_MESSAGES] = {FREE_MESSAGE, FREE_MESSAGE, FREE_MESSAGE,
                                                      FREE_MESSAGE, FREE_MESSAGE};
#undef FREE_MESSAGE
char message_lines[MESSAGE_LINE_COUNT][MESSAGE_LINE_SIZE];
int caption_line = -1;
int caption_timer = 0;

void show_message(float x, float y, float char_w, float char_h, const char* text, int r, int g,
                  int b) {
  // Takes the first free entry; when none is free, the message is dropped.
  for (ScreenMessage& m : screen_messages) {
    if (m.age != -1) continue;
    m.x = x;
    m.y = y;
    m.char_w = char_w;
    m.char_h = char_h;
    std::strncpy(m.text, text ? text : "", sizeof m.text - 1);
    m.text[sizeof m.text - 1] = 0;
    m.r = static_cast<uint8_t>(r);
    m.g = static_cast<uint8_t>(g);
    m.b = static_cast<uint8_t>(b);
    m.age = 0;
    return;
  }
}

void clear_messages() {
  for (ScreenMessage& m : screen_messages) m.age = -1;
}

void tick_messages() {
  for (ScreenMessage& m : screen_messages) {
    if (m.age == -1) continue;
    m.age += 1;
    if (m.age >= MESSAGE_LIFETIME) m.age = -1;
  }
}

void tick_caption() {
  if (caption_line == -1) return;
  caption_timer += 1;
  // The timer keeps its value here, so whoever starts a caption must zero it.
  if (caption_timer >= CAPTION_LIFETIME) caption_line = -1;
}

// Rises from 0 to 248 over ages 0 to 31, holds 255, then falls from 255 at 96 to 7 at 127; age 128
// would give -1.
int message_alpha(int age) {
  if (age < 32) return 8 * age;
  if (age < 96) return 255;
  return 255 - 8 * (age - 96);
}

const char* caption_text() {
  // Scripts pass the line index as written in the point file; only the 16 lines exist.
  if (caption_line < 0 || caption_line >= MESSAGE_LINE_COUNT) return nullptr;
  return message_lines[caption_line];
}

// True for ticks 0 to 3 and from 163 on.
static bool caption_dimmed() { return caption_timer < 4 || caption_timer > 162; }

int caption_text_alpha() { return caption_dimmed() ? 130 : 255; }
int caption_shadow_alpha() { return caption_dimmed() ? 100 : 200; }
