// WAV sounds through the sound backend: any bytes loaded into the add-on prop's slot by the game's
// own load call, played, and the slot emptied again.
#include <cstdlib>

#include "fuzz_common.h"
#include "platform/audio.h"
#include "shell/settings.h"
#include "sound/sound.h"
#include "state/camera.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  static bool started = false;
  if (!started) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!bind_sound_library()) std::abort();
    config.sound_on = 1;
    start_sound(nullptr);
    if (!config.sound_on) std::abort();  // no dummy audio device: nothing would be decoded
    started = true;
  }
  fuzz_write("addon/fuzz.wav", data, size);
  load_sound("addon\\fuzz.wav", SOUND_ADDON_SLOT);
  camera_x = camera_y = camera_z = 0;
  play_sound_at(1, 0, 1, SOUND_ADDON_SLOT, 100);
  release_sound(SOUND_ADDON_SLOT);
  if (audio_slot_loaded(SOUND_ADDON_SLOT)) std::abort();
  return 0;
}
