/*
 * Checks sound from the volume sum to the mixed samples. The volume tests put record_play in the
 * library table, so calls from play_sound_at can be counted without a device. The backend tests
 * bind the library, start it, load slots and stop it again, on an SDL driver picked through
 * SDL_AUDIODRIVER, which must be set before start_sound. The library table, config, camera and
 * options are shared by the tests, so a value left behind by one reaches the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "shell/options.h"
#include "shell/settings.h"
#include "sound/sound.h"
#include "state/camera.h"

namespace {

// Holds the arguments of the last recorded call and the number of calls since it was cleared.
struct Played {
  int slot, volume, flags, calls;
} played;

void record_play(int slot, int volume, int flags) { played = {slot, volume, flags, played.calls + 1}; }

TEST(SoundVolume, FallsWithDistance) {
  // The volume is percent x (100 - 3 x distance) / 100 with the fraction dropped: 95 at 20 units
  // gives 95 x 0.4 = 38, and 100 at 33.3 units gives 0.1, so 0. From 3 x distance = 100 on, or
  // when the distance is not a number, the answer is -1, which is not the same as volume 0.
  const struct {
    float distance;
    int percent;
    int volume;  // -1: not played
  } cases[] = {
      {0.0f, 100, 100},  {10.0f, 100, 70},  {10.0f, 50, 35},   {20.0f, 95, 38},
      {33.0f, 100, 1},   {33.3f, 100, 0},   {33.34f, 100, -1}, {100.0f, 100, -1},
      {NAN, 100, -1},    {0.0f, 0, 0},
      {0.0f, 200, -56},  // the percent is a signed byte: 200 reads as -56
  };
  for (const auto& c : cases)
    EXPECT_EQ(sound_volume_at(c.distance, c.percent), c.volume) << c.distance << " " << c.percent;
}

TEST(SoundVolume, PlaySoundAtMeasuresFromTheCamera) {
  // Copies the whole table so that the real play call can be put back at the end.
  SoundLibrary saved = sound_library;
  sound_library.play = record_play;
  camera_x = 1, camera_y = 2, camera_z = 3;
  config.sound_on = 1;
  played = {};
  play_sound_at(1, 2, 13, 7, 100);  // 10 units away
  EXPECT_EQ(played.calls, 1);
  EXPECT_EQ(played.slot, 7);
  EXPECT_EQ(played.volume, 70);
  EXPECT_EQ(played.flags, 0);
  play_sound_at(1, 2 + 34, 3, 7, 100);  // too far: 3d >= 100
  EXPECT_EQ(played.calls, 1);
  config.sound_on = 0;
  play_sound_at(1, 2, 3, 7, 100);  // sound off: nothing
  EXPECT_EQ(played.calls, 1);
  sound_library = saved;
}

// The player's sound_volume scales what the game asks for; at its default nothing changes.
TEST(SoundVolume, PlayersVolumeScalesEverySound) {
  SoundLibrary saved = sound_library;
  sound_library.play = record_play;
  camera_x = camera_y = camera_z = 0;
  config.sound_on = 1;
  // The option scales the volume after distance has: at 10 units 70 x 33 / 100 = 23.1 becomes 23.
  // Option 0 still makes the call, with volume 0.
  const struct {
    int option;
    float distance;
    int volume;
  } cases[] = {{100, 10, 70}, {100, 0, 100}, {50, 10, 35}, {33, 10, 23}, {0, 0, 0}};
  for (const auto& c : cases) {
    game_options.sound_volume = c.option;
    played = {};
    play_sound_at(0, 0, c.distance, 3, 100);
    EXPECT_EQ(played.calls, 1);
    EXPECT_EQ(played.volume, c.volume) << "sound_volume " << c.option;
  }
  game_options.sound_volume = 100;
  sound_library = saved;
}

TEST(SoundBinding, ResolvesEveryCallOrNone) {
  ASSERT_TRUE(bind_sound_library());
  EXPECT_NE(sound_library.init, nullptr);
  EXPECT_NE(sound_library.load, nullptr);
  EXPECT_NE(sound_library.release, nullptr);
  EXPECT_NE(sound_library.play, nullptr);
  EXPECT_NE(sound_library.end, nullptr);
  EXPECT_NE(sound_library.version, nullptr);
  EXPECT_EQ(audio_find_export(sound_library.handle, "DSnothing"), nullptr);
  // A failed bind must also clear the pointers left by the successful one above, or callers would
  // keep a stale play.
  audio_set_library_missing(true);
  EXPECT_FALSE(bind_sound_library());
  EXPECT_EQ(sound_library.play, nullptr);
  audio_set_library_missing(false);
  EXPECT_EQ(audio_open_library("ezsound"), nullptr);
}

std::string read_file(const std::string& path) {
  std::string s;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return s;
  int c;
  while ((c = std::fgetc(f)) != EOF) s.push_back((char)c);
  std::fclose(f);
  return s;
}

// A sine wave as a 16-bit mono WAV file.
std::string write_tone(const char* name) {
  std::string path = testing::TempDir() + std::to_string(getpid()) + name;
  // A quarter of a second: 22050 / 4 gives 5512 samples.
  const int rate = 22050, samples = rate / 4;
  std::vector<int16_t> pcm(samples);
  for (int i = 0; i < samples; ++i) pcm[i] = (int16_t)(12000 * std::sin(i * 2 * M_PI * 440 / rate));
  FILE* f = std::fopen(path.c_str(), "wb");
  auto u32 = [f](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [f](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF length leaves out its own first 8 bytes: 36 more header bytes and 2 per sample, here
  // 36 + 11024 = 11060.
  u32(36 + samples * 2);
  std::fwrite("WAVEfmt ", 1, 8, f);
  // The format chunk in order: its length, PCM, one channel, samples per second, bytes per second,
  // bytes per frame, bits per sample.
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  std::fwrite("data", 1, 4, f);
  u32(samples * 2);
  std::fwrite(pcm.data(), 2, samples, f);
  std::fclose(f);
  return path;
}

// The loudest sample SDL's disk driver wrote while `play` ran.
int loudest_output(bool play, int volume) {
  std::string out = testing::TempDir() + std::to_string(getpid()) + "mixed.raw";
  // Without this, output from an earlier call could be taken for this one's.
  std::remove(out.c_str());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  config.sound_on = 1;
  EXPECT_TRUE(bind_sound_library());
  start_sound(nullptr);
  // start_sound turns sound_on off when no device opens, so this shows that the disk driver did.
  EXPECT_EQ(config.sound_on, 1);
  load_sound(write_tone("tone.wav").c_str(), 3);
  EXPECT_TRUE(audio_slot_loaded(3));
  if (play) sound_library.play(3, volume, 0);
  // Mixing goes on beside this thread, so it needs time to write the tone before the sound is
  // stopped.
  clock_sleep(300);
  stop_sound();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  FILE* f = std::fopen(out.c_str(), "rb");
  // -1 tells a missing output file from a silent one, which gives 0.
  if (!f) return -1;
  int loudest = 0;
  int16_t s;
  while (std::fread(&s, 2, 1, f) == 1) loudest = std::max(loudest, std::abs((int)s));
  std::fclose(f);
  return loudest;
}

TEST(SoundBackend, PlayReallyMixes) {
  // The silent run comes first, to show that the peaks below come from the play call alone.
  EXPECT_EQ(loudest_output(false, 100), 0);
  int full = loudest_output(true, 100);
  int half = loudest_output(true, 50);
  EXPECT_GT(full, 8000);
  // The bounds are loose, since only rough scaling matters: a full peak of 12000 lets half lie
  // between 4000 and 8000.
  EXPECT_GT(half, full / 3);
  EXPECT_LT(half, full * 2 / 3);
}

TEST(SoundBackend, NoDeviceMeansSilence) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  config.sound_on = 1;
  ASSERT_TRUE(bind_sound_library());
  start_sound(nullptr);
  EXPECT_EQ(config.sound_on, 0);
  EXPECT_FALSE(audio_slot_loaded(0));
  // start_sound has left sound_on at 0, so play_sound_at must stop before it reaches this
  // recorder.
  SoundLibrary saved = sound_library;
  sound_library.play = record_play;
  played = {};
  camera_x = camera_y = camera_z = 0;
  play_sound_at(0, 0, 0, 1, 100);
  EXPECT_EQ(played.calls, 0);
  sound_library = saved;
  stop_sound();  // sound is off: nothing to end
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(SoundBackend, BadSlotsAndFilesAreHarmless) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that always opens
  config.sound_on = 1;
  ASSERT_TRUE(bind_sound_library());
  start_sound(nullptr);  // the fixed files are not here: their slots stay empty
  ASSERT_EQ(config.sound_on, 1);
  EXPECT_FALSE(audio_slot_loaded(0));
  // One below the first slot, one past the last, and one far outside; load, play and release must
  // each ignore them.
  for (int slot : {-1, AUDIO_SLOTS, 1000}) {
    load_sound(write_tone("tone.wav").c_str(), slot);
    sound_library.play(slot, 100, 0);
    release_sound(slot);
  }
  load_sound("no/such/file.wav", 2);
  EXPECT_FALSE(audio_slot_loaded(2));
  // Only well-formed WAV files are taken: a short file, a file of another kind, or chunks that
  // claim more bytes than the file holds leave the slot empty.
  std::string good = read_file(write_tone("tone.wav"));
  std::string claims_too_much = good;
  // The length becomes 0x82828282, over two billion bytes, in a file of 11068.
  claims_too_much[40] = '\x82', claims_too_much[41] = '\x82', claims_too_much[42] = '\x82',
  claims_too_much[43] = '\x82';  // the data chunk's length
  // Keeps the 12-byte RIFF head and skips the 24-byte format chunk, so the samples come with no
  // format before them.
  std::string no_format = good.substr(0, 12) + good.substr(36);
  const std::string not_wav[] = {
      std::string("\x52\xbd\xda\xf7\x14\xf7", 6), "RIFF", "RIFF\x10\0\0\0WAVX....",
      std::string("OggS\0\x02\0\0\0\0\0\0\0\0", 14), claims_too_much, no_format,
      good.substr(0, 60),  // cut inside the samples
  };
  for (const std::string& bytes : not_wav) {
    std::string path = testing::TempDir() + std::to_string(getpid()) + "bad.wav";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    load_sound(path.c_str(), 2);
    EXPECT_FALSE(audio_slot_loaded(2)) << bytes.size();
  }
  // The refusals above must not spoil the slot: it still takes a good file.
  load_sound(write_tone("tone.wav").c_str(), 2);
  EXPECT_TRUE(audio_slot_loaded(2));
  release_sound(2);
  EXPECT_FALSE(audio_slot_loaded(2));
  sound_library.play(2, 100, 0);
  release_sound(2);  // empty slot
  // No play above, on a slot out of range or emptied, may count as started.
  EXPECT_EQ(audio_sounds_started(), 0);
  stop_sound();
}

}  // namespace
