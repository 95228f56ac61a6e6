// Our sound backend on SDL2_mixer. The game reaches it the way it would reach a sound library
// loaded at run time: it opens the library by name and looks each call up by its export name, so
// a backend that is missing or incomplete shows up at start-up exactly as a missing library would.
//
// The calls, all plain C:
//   unsigned char DSinit(void* window)        opens the audio device; 0 when there is none
//   void DSload(const char* path, int slot)   loads a WAV file into a slot (0 .. AUDIO_SLOTS-1)
//   void DSrelease(int slot)                  empties a slot; harmless on an empty one
//   void DSplay(int slot, int volume, int)    starts the slot's sound at volume 0 .. 100
//   void DSend()                              releases everything and closes the device
//   int DSver()                               the backend's version number
#pragma once
#include <cstddef>
#include <cstdint>

struct Refusal;

constexpr const char* AUDIO_LIBRARY_NAME = "veltrane-mixer";
constexpr int AUDIO_SLOTS = 32;
constexpr int AUDIO_CHANNELS = 16;  // sounds that can play at once; the oldest gives way

// Returns a handle for the library of that name, or nullptr when it cannot be loaded.
void* audio_open_library(const char* name);
// Returns the address of an export, or nullptr when the library has no such call.
void* audio_find_export(void* library, const char* name);
void audio_close_library(void* library);

// For tests: makes the library impossible to load, as on a machine where it is missing.
void audio_set_library_missing(bool missing);
// For tests: whether slot `slot` holds a loaded sound, and how many sounds have been started.
bool audio_slot_loaded(int slot);
int audio_sounds_started();

// Whether the bytes are a RIFF WAVE file whose chunks, up to and including the sample data, all
// lie inside the file, with the format before the data; the reason in `why` when not. DSload
// hands a file to the mixer only when this holds, and reports the reason of a refusal.
bool wav_chunks_inside(const uint8_t* bytes, size_t size, Refusal* why = nullptr);
// Whether the sound file at `path` (a game path) would play: read, checked and decoded by the
// mixer exactly as DSload does, and let go again. False with the reason in `why` when it would
// not; a missing file leaves `why` empty. Opens the audio device for the test when the game has
// not; without any device only the checks before the mixer are made.
bool audio_check_wav(const char* path, Refusal* why);
