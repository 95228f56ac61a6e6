#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "platform/refusal.h"

namespace {

bool library_missing = false;
bool device_open = false;
Mix_Chunk* chunks[AUDIO_SLOTS];
int sounds_started = 0;
int library_handle_storage;  // any non-null address will do as the handle

bool valid_slot(int slot) { return slot >= 0 && slot < AUDIO_SLOTS; }

void free_slot(int slot) {
  if (chunks[slot]) {
    Mix_FreeChunk(chunks[slot]);
    chunks[slot] = nullptr;
  }
}

// A free channel, or the one that has played longest when all are busy.
int take_channel() {
  int channel = Mix_GroupAvailable(-1);
  if (channel >= 0) return channel;
  channel = Mix_GroupOldest(-1);
  if (channel >= 0) Mix_HaltChannel(channel);
  return channel;
}

constexpr long MAX_WAV_BYTES = 16 * 1024 * 1024;

uint32_t read_u32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// Loads a sound from a WAV file and nothing else: add-on sounds come from outside, so the whole
// file is read (up to 16 MB) and checked before the mixer sees it, and no other decoder of the
// mixer is ever reached.
Mix_Chunk* load_wav(const char* path, Refusal* why) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return nullptr;
  std::vector<uint8_t> bytes;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(f) : -1;
  if (size > MAX_WAV_BYTES) {
    refuse(why, "file larger than %ld MB", MAX_WAV_BYTES >> 20);
    ok = false;
  } else if (size > 0 && std::fseek(f, 0, SEEK_SET) == 0) {
    bytes.resize((size_t)size);
    ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (!ok) refuse(why, "the file cannot be read");
  } else {
    ok = refuse(why, "empty file");
  }
  std::fclose(f);
  if (!ok || !wav_chunks_inside(bytes.data(), bytes.size(), why)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), (int)bytes.size());
  if (!rw) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);  // the chunk keeps its own copy of the samples
  if (!chunk) refuse(why, "unsupported WAV: %s", Mix_GetError());
  return chunk;
}

// libasound's error reporter, as its header declares it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);

void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card libasound prints a dozen "ALSA lib ..." lines to standard
// error while SDL looks for a device, before the game goes on silent, as it may. Those lines are
// the library's, not the game's: its reporter is swapped for one that drops them. The library is
// opened by name rather than linked, so that the game still starts where it is not installed; it
// is kept open, or the handler would go with it should SDL close its own reference.
void quiet_alsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  using SetHandler = int (*)(AlsaErrorHandler);
  auto set_handler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set_handler) set_handler(&ignore_alsa_error);
}

}  // namespace

// The mixer trusts the sizes it reads, so a file that claims more than it holds is refused here.
bool wav_chunks_inside(const uint8_t* bytes, size_t size, Refusal* why) {
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return refuse(why, "not a WAV file: no RIFF WAVE header");
  bool format_seen = false;
  size_t pos = 12;
  while (pos + 8 <= size) {
    uint32_t length = read_u32(bytes + pos + 4);
    if (length > size - pos - 8)
      return refuse(why, "WAV chunk '%.4s' of %u bytes runs past the end of the file",
                    reinterpret_cast<const char*>(bytes + pos), length);
    if (std::memcmp(bytes + pos, "fmt ", 4) == 0) format_seen = true;
    if (std::memcmp(bytes + pos, "data", 4) == 0)
      return format_seen || refuse(why, "WAV samples come before their format");
    pos += 8 + (size_t)length + (length & 1);
  }
  return refuse(why, "WAV file without samples (no \"data\" chunk)");
}

extern "C" {

unsigned char DSinit(void* window) {
  (void)window;  // SDL mixes for the process, not for a window
  if (device_open) return 1;
  quiet_alsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  Mix_AllocateChannels(AUDIO_CHANNELS);
  device_open = true;
  sounds_started = 0;
  return 1;
}

void DSload(const char* path, int slot) {
  if (!device_open || !valid_slot(slot) || !path) return;
  free_slot(slot);
  char resolved[1024];
  if (!resolve_game_path(path, resolved, sizeof resolved)) return;  // the slot stays silent
  Refusal why;
  chunks[slot] = load_wav(resolved, &why);
  if (!chunks[slot]) report_refusal(path, why);
}

void DSrelease(int slot) {
  if (!device_open || !valid_slot(slot)) return;
  free_slot(slot);
}

void DSplay(int slot, int volume, int flags) {
  (void)flags;
  if (!device_open || !valid_slot(slot) || !chunks[slot]) return;
  if (volume < 0) volume = 0;
  if (volume > 100) volume = 100;
  int channel = take_channel();
  if (channel < 0) return;
  Mix_Volume(channel, volume * MIX_MAX_VOLUME / 100);
  if (Mix_PlayChannel(channel, chunks[slot], 0) >= 0) sounds_started++;
}

void DSend() {
  if (!device_open) return;
  Mix_HaltChannel(-1);
  for (int slot = 0; slot < AUDIO_SLOTS; ++slot) free_slot(slot);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_open = false;
}

int DSver() { return 100; }

}  // extern "C"

namespace {

struct Export {
  const char* name;
  void* address;
};

const Export exports[] = {
    {"DSinit", (void*)&DSinit},   {"DSload", (void*)&DSload}, {"DSrelease", (void*)&DSrelease},
    {"DSplay", (void*)&DSplay},   {"DSend", (void*)&DSend},   {"DSver", (void*)&DSver},
};

}  // namespace

void* audio_open_library(const char* name) {
  if (library_missing || !name || std::strcmp(name, AUDIO_LIBRARY_NAME) != 0) return nullptr;
  return &library_handle_storage;
}

void* audio_find_export(void* library, const char* name) {
  if (library != &library_handle_storage || !name) return nullptr;
  for (const Export& e : exports)
    if (std::strcmp(e.name, name) == 0) return e.address;
  return nullptr;
}

void audio_close_library(void* library) { (void)library; }

void audio_set_library_missing(bool missing) { library_missing = missing; }

bool audio_slot_loaded(int slot) { return valid_slot(slot) && chunks[slot] != nullptr; }

bool audio_check_wav(const char* path, Refusal* why) {
  char resolved[1024];
  if (!path || !resolve_game_path(path, resolved, sizeof resolved)) return false;
  // The mixer decodes only for an open device: without the game's, one is opened for the test
  // and closed again (the checking tools ask SDL for its silent dummy device).
  bool opened_here = !device_open && DSinit(nullptr);
  if (!device_open) {
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(resolved, "rb");
    if (!f) return refuse(why, "the file cannot be read");
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && bytes.size() <= (size_t)MAX_WAV_BYTES)
      bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    if (bytes.size() > (size_t)MAX_WAV_BYTES)
      return refuse(why, "file larger than %ld MB", MAX_WAV_BYTES >> 20);
    return wav_chunks_inside(bytes.data(), bytes.size(), why);
  }
  Mix_Chunk* chunk = load_wav(resolved, why);
  bool ok = chunk != nullptr;
  if (chunk) Mix_FreeChunk(chunk);
  if (opened_here) DSend();
  return ok;
}

int audio_sounds_started() { return sounds_started; }
