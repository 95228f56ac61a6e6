// The content pack as forge writes it: every file the game's tables name is there and decodes
// with the game's own readers, the models are the right way out and the right size, the poses
// can be blended, the glyph sheet has ink exactly where glyphs are, and forge repeats itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "characters/tables.h"
#include "objects/articles.h"
#include "platform/audio.h"
#include "platform/image.h"
#include "platform/xmesh.h"
#include "resources/device_slots.h"
#include "shell/settings.h"
#include "sound/sound.h"

namespace fs = std::filesystem;

namespace {

std::string run_forge(const std::string& name) {
  std::string out = testing::TempDir() + "forge_" + std::to_string(getpid()) + "_" + name;
  fs::remove_all(out);
  std::string cmd = std::string(VELTRANE_BIN_DIR) + "/forge --content " VELTRANE_SOURCE_DIR
                    "/content --out " + out + " > /dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return out;
}

// One forge run shared by the tests of this process, removed when the process ends (a pack is
// some 30 MB and every test runs in a process of its own).
struct PackDir {
  std::string path;
  ~PackDir() { fs::remove_all(path); }
};
const std::string& pack() {
  static const PackDir dir{run_forge("a")};
  return dir.path;
}

std::vector<uint8_t> read_bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

std::vector<uint8_t> pack_file(const char* game_path) {
  std::string rel = game_path;
  if (rel.rfind("./", 0) == 0) rel = rel.substr(2);
  return read_bytes(fs::path(pack()) / rel);
}

XMesh load_mesh(const char* game_path) {
  std::vector<uint8_t> bytes = pack_file(game_path);
  XMesh m;
  EXPECT_TRUE(parse_xmesh(bytes.data(), bytes.size(), &m)) << game_path;
  return m;
}

// Enclosed volume with the game's winding (clockwise seen from outside, left-handed): positive
// when every face is visible from outside, negative when the mesh is turned inside out.
double signed_volume(const XMesh& m) {
  double v = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const XMeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                      &c = m.vertices[m.indices[i + 2]];
    v += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
          a.z * (b.x * c.y - b.y * c.x)) / 6.0;
  }
  return v;
}

struct Bounds {
  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
};
Bounds bounds_of(const XMesh& m) {
  Bounds b;
  for (const XMeshVertex& v : m.vertices) {
    const float p[3] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i) {
      b.lo[i] = std::fmin(b.lo[i], p[i]);
      b.hi[i] = std::fmax(b.hi[i], p[i]);
    }
  }
  return b;
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

TEST(ContentPack, EveryTablePictureDecodes) {
  std::vector<const char*> paths;
  for (const char* p : FIXED_TEXTURE_PATHS)
    if (p) paths.push_back(p);
  for (int i = 0; i < SKIN_COUNT; ++i) paths.push_back(skin_texture_path(i));
  paths.push_back("./data/char.dds");
  for (const char* p : {"./data/sky/sky1.bmp", "./data/sky/sky2.bmp", "./data/sky/sky3.bmp",
                        "./data/sky/sky4.bmp", "./data/sky/sky5.bmp"})
    paths.push_back(p);
  for (const char* p : paths) {
    std::vector<uint8_t> bytes = pack_file(p);
    DecodedImage img;
    ASSERT_TRUE(decode_image(bytes.data(), bytes.size(), &img)) << p;
    EXPECT_GE(img.width, 32) << p;
    EXPECT_GE(img.height, 32) << p;
    // Mipmapping halves the picture down to one pixel: sides must be powers of two.
    EXPECT_EQ(img.width & (img.width - 1), 0) << p;
    EXPECT_EQ(img.height & (img.height - 1), 0) << p;
  }
}

TEST(ContentPack, EveryTableModelLoadsAndFacesOutward) {
  for (int slot = 0; slot < MODEL_SLOTS; ++slot) {
    const char* p = FIXED_MODEL_PATHS[slot];
    if (!p) continue;
    XMesh m = load_mesh(p);
    ASSERT_GT(m.indices.size(), 0u) << p;
    EXPECT_EQ(m.subset_count, 1) << p;
    for (const XMeshVertex& v : m.vertices) {
      ASSERT_TRUE(v.u >= 0 && v.u <= 1 && v.v >= 0 && v.v <= 1) << p;
    }
    // The sky is seen from inside, and drawn 20 times its size round the camera it must stay
    // inside the far plane (80); everything else is seen from outside.
    if (std::strstr(p, "sky.x")) {
      EXPECT_LT(signed_volume(m), 0.0) << p;
      for (const XMeshVertex& v : m.vertices)
        EXPECT_LT(20.0f * std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 79.0f);
    } else
      EXPECT_GT(signed_volume(m), 0.0) << p;
  }
}

TEST(ContentPack, SoundsAreShortNormalisedPcm) {
  for (const char* p : sound_files) {
    std::vector<uint8_t> b = pack_file(p);
    ASSERT_GE(b.size(), 44u + 2000u) << p;
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0) << p;
    EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0) << p;
    EXPECT_EQ(le16(b, 20), 1) << p;  // PCM
    EXPECT_EQ(le16(b, 22), 1) << p;  // mono
    EXPECT_TRUE(le32(b, 24) == 22050 || le32(b, 24) == 44100) << p;
    EXPECT_EQ(le16(b, 34), 16) << p;
    ASSERT_EQ(le32(b, 40), b.size() - 44) << p;
    int peak = 0;
    for (size_t i = 44; i + 1 < b.size(); i += 2) peak = std::max(peak, std::abs(int(int16_t(le16(b, i)))));
    EXPECT_GT(peak, 26000) << p;
    EXPECT_LT(b.size() - 44, size_t(2 * 22050 * 2)) << p;  // under two seconds
  }
}

// The sound backend takes every file: loaded through the library calls the game uses, each slot
// then holds a sound and plays (with SDL's dummy driver the mixing goes nowhere).
TEST(ContentPack, SoundsLoadAndPlayThroughTheBackend) {
  void* lib = audio_open_library(AUDIO_LIBRARY_NAME);
  ASSERT_NE(lib, nullptr);
  auto init = reinterpret_cast<unsigned char (*)(void*)>(audio_find_export(lib, "DSinit"));
  auto load = reinterpret_cast<void (*)(const char*, int)>(audio_find_export(lib, "DSload"));
  auto play = reinterpret_cast<void (*)(int, int, int)>(audio_find_export(lib, "DSplay"));
  auto end = reinterpret_cast<void (*)()>(audio_find_export(lib, "DSend"));
  ASSERT_TRUE(init && load && play && end);
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // a machine without sound still mixes into nothing
  if (!init(nullptr)) GTEST_SKIP() << "no audio device, not even SDL's dummy one";
  const int started = audio_sounds_started();
  for (int slot = 0; slot < SOUND_FIXED_SLOTS; ++slot) {
    std::string path = pack() + "/" + (sound_files[slot] + 2);
    load(path.c_str(), slot);
    EXPECT_TRUE(audio_slot_loaded(slot)) << sound_files[slot];
    play(slot, 50, 0);
  }
  EXPECT_EQ(audio_sounds_started() - started, SOUND_FIXED_SLOTS);
  end();
  audio_close_library(lib);
}

// The sounds must be told apart: no two files are the same length and the same bytes.
TEST(ContentPack, SoundsDiffer) {
  for (int a = 0; a < SOUND_FIXED_SLOTS; ++a)
    for (int b = a + 1; b < SOUND_FIXED_SLOTS; ++b)
      EXPECT_NE(pack_file(sound_files[a]), pack_file(sound_files[b]))
          << sound_files[a] << " " << sound_files[b];
}

// Skins are how factions are told apart: no two may look alike. A copied row or a skin painted
// over by the wrong style leaves two pictures with few clearly different pixels.
TEST(ContentPack, SkinsCanBeToldApart) {
  std::vector<DecodedImage> skins(SKIN_COUNT);
  for (int i = 0; i < SKIN_COUNT; ++i) {
    std::vector<uint8_t> bytes = pack_file(skin_texture_path(i));
    ASSERT_TRUE(decode_image(bytes.data(), bytes.size(), &skins[i])) << skin_texture_path(i);
  }
  for (int a = 0; a < SKIN_COUNT; ++a)
    for (int b = a + 1; b < SKIN_COUNT; ++b) {
      const std::vector<uint8_t>&pa = skins[a].level_pixels[0], &pb = skins[b].level_pixels[0];
      ASSERT_EQ(pa.size(), pb.size());
      size_t differ = 0;
      for (size_t i = 0; i + 3 < pa.size(); i += 4)
        for (int c = 0; c < 3; ++c)
          if (std::abs(int(pa[i + c]) - int(pb[i + c])) > 40) {
            ++differ;
            break;
          }
      EXPECT_GT(differ, pa.size() / 4 / 10) << skin_texture_path(a) << " vs " << skin_texture_path(b);
    }
}

// The in-between meshes blend poses vertex by vertex: every run pose must share one vertex count
// and texture mapping, likewise every walk pose, and consecutive poses must really move.
TEST(ContentPack, LegPosesBlendIntoCycles) {
  struct Cycle {
    int first_slot, count;
  };
  for (Cycle c : {Cycle{2, 6}, Cycle{17, 4}}) {
    std::vector<XMesh> poses;
    for (int i = 0; i < c.count; ++i) poses.push_back(load_mesh(FIXED_MODEL_PATHS[c.first_slot + i]));
    for (int i = 0; i < c.count; ++i) {
      const XMesh &a = poses[i], &b = poses[(i + 1) % c.count];
      ASSERT_EQ(a.vertices.size(), b.vertices.size()) << "slot " << c.first_slot + i;
      ASSERT_EQ(a.indices, b.indices) << "slot " << c.first_slot + i;
      float moved = 0;
      for (size_t v = 0; v < a.vertices.size(); ++v) {
        EXPECT_EQ(a.vertices[v].u, b.vertices[v].u);
        moved = std::fmax(moved, std::fabs(a.vertices[v].z - b.vertices[v].z));
      }
      EXPECT_GT(moved, 0.1f) << "slot " << c.first_slot + i << " hardly differs from the next";
      // Standing on the ground: the lowest foot touches y 0.
      EXPECT_NEAR(bounds_of(a).lo[1], 0.0f, 0.02f) << "slot " << c.first_slot + i;
    }
  }
}

// Characters are about 2.2 tall in the file, feet at 0; the arms hang from the pivot 1.78 up.
TEST(ContentPack, CharacterPiecesFitTogether) {
  for (int slot : {0, 31, 33, 35, 36, 38}) {
    Bounds b = bounds_of(load_mesh(FIXED_MODEL_PATHS[slot]));
    EXPECT_NEAR(b.hi[1], 2.2f, 0.08f) << FIXED_MODEL_PATHS[slot];
    EXPECT_GT(b.lo[1], 0.9f) << FIXED_MODEL_PATHS[slot];
  }
  Bounds legs = bounds_of(load_mesh(FIXED_MODEL_PATHS[1]));
  EXPECT_NEAR(legs.lo[1], 0.0f, 0.02f);
  EXPECT_GT(legs.hi[1], 1.1f);  // reaches up into the torso
  for (int slot : {8, 9, 27}) {
    Bounds b = bounds_of(load_mesh(FIXED_MODEL_PATHS[slot]));
    EXPECT_LT(b.lo[2], -0.2f) << "hands reach forward (-z): " << FIXED_MODEL_PATHS[slot];
    EXPECT_NEAR(b.hi[1], 0.08f, 0.1f) << "shoulders at the pivot: " << FIXED_MODEL_PATHS[slot];
  }
}

// Weapons point along -z from the grip, and drawn at their model_scale they reach toward the
// muzzle the weapon table fires from: the short ones all the way, the long ones, drawn shorter so
// they turn inside the heads-up panel, at least 40% of the way; none past it.
TEST(ContentPack, WeaponsReachTheirMuzzles) {
  for (int w = 1; w < WEAPON_COUNT; ++w) {
    const WeaponSpec& s = weapon_spec(w);
    if (w == WEAPON_CASE_BOMB || w == WEAPON_CASE) continue;
    ASSERT_NE(FIXED_MODEL_PATHS[s.model], nullptr) << "weapon " << w;
    ASSERT_NE(FIXED_TEXTURE_PATHS[s.texture], nullptr) << "weapon " << w;
    Bounds b = bounds_of(load_mesh(FIXED_MODEL_PATHS[s.model]));
    const float scale = s.model_scale * 0.01f;
    const float muzzle = (s.muzzle_offset[2] - s.hold_offset[2]) * 0.01f;
    EXPECT_LE(-b.lo[2] * scale, muzzle + 0.06f) << weapon_name(w);
    EXPECT_GE(-b.lo[2] * scale, muzzle * 0.4f) << weapon_name(w);
  }
}

// Props are drawn at half size with their origin lifted by their kind's height above the floor:
// each must rest on the floor, neither sunk into it nor floating, and use a texture of the pack.
TEST(ContentPack, PropsRestOnTheFloor) {
  for (int k = 0; k < ARTICLE_KIND_COUNT - 1; ++k) {  // the last kind is the add-on's own
    const ArticleKind& kind = article_kinds[k];
    ASSERT_NE(FIXED_MODEL_PATHS[kind.model], nullptr) << "kind " << k;
    ASSERT_NE(FIXED_TEXTURE_PATHS[kind.texture], nullptr) << "kind " << k;
    Bounds b = bounds_of(load_mesh(FIXED_MODEL_PATHS[kind.model]));
    EXPECT_NEAR(b.lo[1] * 0.5f, -kind.height * 0.01f, 0.03f) << FIXED_MODEL_PATHS[kind.model];
  }
}

// Cells of the glyph sheet hold ink exactly for the printable characters and the pieces, icons
// and marks the heads-up display draws; every other cell is clear.
TEST(ContentPack, GlyphSheetHasInkOnlyWhereGlyphsAre) {
  std::vector<uint8_t> bytes = pack_file("./data/char.dds");
  DecodedImage img;
  ASSERT_TRUE(decode_image(bytes.data(), bytes.size(), &img));
  ASSERT_EQ(img.width, img.height);
  const int cell = img.width / 16;
  auto inked = [](int c) {
    if (c >= 0x21 && c <= 0x7E) return true;
    if (c >= 0xB0 && c <= 0xB9) return true;
    if (c >= 0xC0 && c <= 0xC9) return true;
    return c == 0xBA || c == 0xBB || c == 0xBD || c == 0xBE || (c >= 0xD0 && c <= 0xD2);
  };
  for (int c = 0; c < 256; ++c) {
    int ink = 0;
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) {
        int px = (c % 16) * cell + x, py = (c / 16) * cell + y;
        if (img.level_pixels[0][(size_t(py) * img.width + px) * 4 + 3] > 1) ++ink;
      }
    if (inked(c))
      EXPECT_GT(ink, cell / 2) << "cell 0x" << std::hex << c << " is empty";
    else
      EXPECT_EQ(ink, 0) << "cell 0x" << std::hex << c << " has ink";
  }
}

TEST(ContentPack, SettingsFileHoldsTheDefaults) {
  ConfigData want;
  default_settings(want);
  std::vector<uint8_t> got = read_bytes(fs::path(pack()) / "config.dat");
  ASSERT_EQ(got.size(), sizeof want);
  EXPECT_EQ(std::memcmp(got.data(), &want, sizeof want), 0);
}

TEST(ContentPack, TwoRunsWriteIdenticalFiles) {
  const std::string other = run_forge("b");
  size_t files = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(pack())) {
    if (!e.is_regular_file()) continue;
    fs::path rel = fs::relative(e.path(), pack());
    ASSERT_TRUE(fs::exists(fs::path(other) / rel)) << rel;
    EXPECT_EQ(read_bytes(e.path()), read_bytes(fs::path(other) / rel)) << rel;
    ++files;
  }
  size_t other_files = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(other))
    other_files += e.is_regular_file();
  EXPECT_EQ(files, other_files);
  fs::remove_all(other);
}

}  // namespace
