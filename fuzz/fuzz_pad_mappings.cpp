// gamecontrollerdb.txt: any bytes as the file in the game folder, read as start-up reads it, the
// lines SDL must not see taken out and the rest handed to SDL's own reader. What the filter keeps
// must be whole lines of the file, in their order.
#include <cstdlib>
#include <string>

#include "fuzz_common.h"
#include "platform/gamepad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  static bool started = false;
  if (!started) {
    PadLayout layouts[PAD_SCREEN_COUNT] = {};
    gamepad_devices(PAD_DEVICES_VIRTUAL);
    gamepad_start(layouts, PadSettings{false, 0.2f, 0.15f, 0.65f, 16, 2, 12});
    started = true;
  }
  fuzz_write("gamecontrollerdb.txt", data, size);
  gamepad_read_mappings("gamecontrollerdb.txt");

  std::string text(reinterpret_cast<const char*>(data), size), kept = text;
  kept.resize(filter_pad_mappings(kept.data(), (int)kept.size(), "fuzz", nullptr, nullptr));
  size_t from = 0;
  for (size_t begin = 0; begin < kept.size();) {
    size_t end = kept.find('\n', begin);
    end = end == std::string::npos ? kept.size() : end + 1;
    size_t at = text.find(kept.substr(begin, end - begin), from);
    if (at == std::string::npos) std::abort();
    from = at + (end - begin);
    begin = end;
  }
  return 0;
}
