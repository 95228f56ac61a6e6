// The add-on prop's sound is a stranger's WAV file. The fuzzers found two that hurt the game
// through the mixer: a file shorter than a RIFF header (the mixer leaked its reader) and a data
// chunk claiming gigabytes in a file of a hundred bytes (the mixer allocated what it claimed).
// Such a file must leave the prop's sound slot empty, as a missing one does; a sound file that is
// whole still loads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "addon_folder.h"
#include "flow/missions.h"
#include "platform/audio.h"
#include "shell/settings.h"
#include "sound/sound.h"

namespace {

std::string wav(uint32_t data_claimed, int data_bytes) {
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string fmt = u16(1) + u16(1) + u32(11025) + u32(11025) + u16(1) + u16(8);
  std::string body = "WAVEfmt " + u32(16) + fmt + "data" + u32(data_claimed) +
                     std::string(static_cast<size_t>(data_bytes), '\x80');
  return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

}  // namespace

TEST(PropSound, LoadsOnlyWhenItsChunksLieInsideTheFile) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(bind_sound_library());
  config.sound_on = 1;
  start_sound(nullptr);
  ASSERT_EQ(config.sound_on, 1) << "no dummy audio device";
  struct Case {
    const char* name;
    std::string bytes;
    bool loads;
  };
  const Case cases[] = {
      {"whole", wav(64, 64), true},
      {"shorter than a RIFF header", std::string("\x52\xbd\xda\xf7\x14\xf7", 6), false},
      {"data claims 0x82828282 bytes", wav(0x82828282u, 80), false},
      {"data cut short", wav(64, 10), false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddonFolder folder;
    folder.files["addon/prop.wav"] = c.bytes;
    folder.write_all();
    load_addon_article("addon\\prop.txt");
    EXPECT_EQ(audio_slot_loaded(SOUND_ADDON_SLOT), c.loads);
  }
  release_sound(SOUND_ADDON_SLOT);
  stop_sound();
  config.sound_on = 0;
}
