/*
 * Binds the sound library's exports at run time and sends loading, playing and release through
 * that table of pointers. config.sound_on is the shared gate: start_sound overwrites it with the
 * library's own answer, and loading, playing and shut-down test it. bind_sound_library has to
 * succeed before start_sound, which otherwise finds no init pointer and switches sound off.
 */
#include "sound/sound.h"

#include <cmath>

#include "platform/audio.h"
#include "shell/options.h"
#include "shell/settings.h"
#include "state/camera.h"

SoundLibrary sound_library;

const char* const sound_files[SOUND_FIXED_SLOTS] = {
    "./data/sound/bang1.wav", "./data/sound/bang2.wav", "./data/sound/bang3.wav",
    "./data/sound/bang4.wav", "./data/sound/hit1.wav",  "./data/sound/hit2.wav",
    "./data/sound/hit3.wav",  "./data/sound/bang.wav",  "./data/sound/hyu.wav",
    "./data/sound/ka.wav",    "./data/sound/can.wav",   "./data/sound/cco.wav",
    "./data/sound/dan.wav",   "./data/sound/bang5.wav",
};

template <typename F>
static bool look_up(void* library, const char* name, F*& out) {
  out = reinterpret_cast<F*>(audio_find_export(library, name));
  return out != nullptr;
}

bool bind_sound_library() {
  sound_library = {};
  void* library = audio_open_library(AUDIO_LIBRARY_NAME);
  if (!library) return false;
  // Filled locally and copied to the global only once all six names resolve, so a failed bind
  // leaves no pointer into the closed library.
  SoundLibrary lib = {};
  lib.handle = library;
  bool ok = look_up(library, "DSinit", lib.init) && look_up(library, "DSend", lib.end) &&
            look_up(library, "DSload", lib.load) && look_up(library, "DSrelease", lib.release) &&
            look_up(library, "DSplay", lib.play) && look_up(library, "DSver", lib.version);
  if (!ok) {
    audio_close_library(library);
    return false;
  }
  sound_library = lib;
  return true;
}

void start_sound(void* window) {
  if (!config.sound_on) return;
  // Stored before the loop below, because load_sound tests this same field.
  config.sound_on = sound_library.init ? sound_library.init(window) : 0;
  if (!config.sound_on) return;  // no audio device: the game runs silent
  for (int slot = 0; slot < SOUND_FIXED_SLOTS; ++slot) load_sound(sound_files[slot], slot);
}

void stop_sound() {
  if (!config.sound_on) return;
  // The library's own end call needs its code still loaded, so it comes before the close.
  if (sound_library.end) sound_library.end();
  if (sound_library.handle) audio_close_library(sound_library.handle);
  sound_library = {};
}

void load_sound(const char* path, int slot) {
  if (config.sound_on && sound_library.load) sound_library.load(path, slot);
}

void release_sound(int slot) {
  // Safe on an empty slot and with sound off: the backend ignores what it does not hold.
  if (sound_library.release) sound_library.release(slot);
}

int sound_volume_at(float distance, int volume_percent) {
  float three_d = 3.0f * distance;
  if (!(three_d < 100.0f)) return -1;  // also refuses a distance that is not a number
  int8_t percent = (int8_t)volume_percent;
  // The cast drops the fraction: distance 10 at 85 percent gives 70 * 0.85 = 59.5, so 59.
  return (int)((100.0f - three_d) * percent * 0.01f);
}

void play_sound_at(float x, float y, float z, int slot, int volume_percent) {
  if (!config.sound_on || !sound_library.play) return;
  float dx = x - camera_x, dy = y - camera_y, dz = z - camera_z;
  int volume = sound_volume_at(std::sqrt(dx * dx + dy * dy + dz * dz), volume_percent);
  // Tested before scaling: at sound_volume 50, -1 * 50 / 100 would truncate to 0 and reach the
  // library.
  if (volume < 0) return;
  // The player's volume scales what the game asks for; at 100 it is exactly the game's own.
  sound_library.play(slot, volume * game_options.sound_volume / 100, 0);
}
