// Text over the picture for a fixed number of frames: the queue of five fading messages (opening
// credits, the mission outcome) and the timed caption that shows one line of the mission's
// message file at the bottom of the screen.
#pragma once
#include <cstdint>

struct ScreenMessage {
  float x, y;            // top-left corner of the text, screen pixels
  float char_w, char_h;  // one character cell, pixels
  char text[64];         // up to 63 characters, zero-terminated
  uint8_t r, g, b;
  int16_t age;           // frames since it was queued; -1 marks a free entry
};

constexpr int MAX_SCREEN_MESSAGES = 5;
constexpr int MESSAGE_LIFETIME = 127;  // an entry whose age reaches this is free again
constexpr int CAPTION_LIFETIME = 167;  // mission frames a caption stays up

extern ScreenMessage screen_messages[MAX_SCREEN_MESSAGES];

// The mission's message file, read at mission load: up to 16 lines of up to 72 characters, the
// texts the captions show.
constexpr int MESSAGE_LINE_COUNT = 16;
constexpr int MESSAGE_LINE_SIZE = 73;
extern char message_lines[MESSAGE_LINE_COUNT][MESSAGE_LINE_SIZE];

// Index into message_lines of the caption shown, -1 when none; frames it has been shown.
extern int caption_line;
extern int caption_timer;

// Queues a message in the lowest free entry with age 0; dropped silently when all five are busy.
// A text longer than 63 characters is cut.
void show_message(float x, float y, float char_w, float char_h, const char* text, int r, int g,
                  int b);
void clear_messages();
// Once per frame in every state, after the state update: ages every entry, freeing it at 127.
void tick_messages();
// Once per frame in the mission state only.
void tick_caption();

// Alpha a message is drawn with at `age`: fade in over 32 frames, hold, fade out from 96.
int message_alpha(int age);
// The caption's text, or nullptr when no caption is up or its line is outside the message table.
const char* caption_text();
// Alpha of the caption text and of its shadow: dimmer in the first and last few frames.
int caption_text_alpha();
int caption_shadow_alpha();
