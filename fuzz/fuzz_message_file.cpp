// The message file: any bytes as a mission's .msg, read into the sixteen caption lines, then every
// line shown as the caption, as the objective scripts show them, and drawn in the font.
#include <cstdlib>
#include <cstring>

#include "flow/mission_load.h"
#include "fuzz_common.h"
#include "platform/font.h"
#include "shell/messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  fuzz_setup_font();
  fuzz_write("data/map0/tr.msg", data, size);
  read_message_file("./data/map0/tr.msg");
  for (const char* line : message_lines)
    if (std::memchr(line, 0, MESSAGE_LINE_SIZE) == nullptr) std::abort();  // always terminated
  for (int line = -2; line <= MESSAGE_LINE_COUNT; line++) {
    caption_line = line;
    caption_timer = 0;
    const char* text = caption_text();
    if (text && std::strlen(text) >= MESSAGE_LINE_SIZE) std::abort();
    if (text) font_draw_text(0, text, 20, 620, 400, 0xffffffffu, line & 1);
    caption_text_alpha();
    caption_shadow_alpha();
    tick_caption();
  }
  return 0;
}
