// Sound output: the sound library's six calls, the fourteen sound slots and positional playback.
// The library is bound by export name at start-up; every call goes through the pointers below,
// and only while `config.sound_on` says the library initialised.
#pragma once
#include <cstdint>

constexpr int SOUND_SLOTS = 15;      // 0 .. 13 fixed files, 14 the add-on prop's sound
constexpr int SOUND_FIXED_SLOTS = 14;
constexpr int SOUND_ADDON_SLOT = 14;

// The fixed sound files, by slot.
extern const char* const sound_files[SOUND_FIXED_SLOTS];

struct SoundLibrary {
  void* handle;
  uint8_t (*init)(void* window);                  // DSinit
  void (*load)(const char* path, int slot);       // DSload
  void (*release)(int slot);                      // DSrelease
  void (*play)(int slot, int volume, int flags);  // DSplay
  void (*end)();                                  // DSend
  int (*version)();                               // DSver: bound, never called
};
extern SoundLibrary sound_library;

// Loads the library and looks up its six calls. False (nothing left bound) when the library or
// any call is missing; start-up then fails with "dll load failed".
bool bind_sound_library();
// Start-up: when `config.sound_on` is set, replaces it with the library's initialisation result
// and, when that is non-zero, loads the fourteen fixed sounds into slots 0 .. 13.
void start_sound(void* window);
// Shut-down: when `config.sound_on` is set, ends the library and unloads it.
void stop_sound();

// Loads a WAV file into a slot / empties a slot (the add-on prop's sound uses slot 14).
void load_sound(const char* path, int slot);
void release_sound(int slot);

// Plays `slot` at a volume that falls with the distance from the camera: nothing at all from 33.4
// units on, and `volume_percent` (a signed 8-bit figure) scales what is left, and the player's
// sound_volume option that again.
void play_sound_at(float x, float y, float z, int slot, int volume_percent);
// The volume play_sound_at gives the library for a sound at distance `distance`, or -1 when the
// sound is too far away to play.
int sound_volume_at(float distance, int volume_percent);
