// Cost of the 2D passes and the effects on the real OpenGL path (offscreen when there is no
// display). Each drawing case ends with a picture read-back, which waits for the drawing; the
// read-back alone is measured too, so it can be taken off.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "characters/human.h"
#include "characters/player_control.h"
#include "flow/briefing.h"
#include "flow/game_states.h"
#include "flow/missions.h"
#include "objects/particles.h"
#include "platform/font.h"
#include "platform/gfx.h"
#include "render/effects_render.h"
#include "render/frame.h"
#include "render/hud.h"
#include "render/screens.h"
#include "resources/device_slots.h"
#include "shell/messages.h"
#include "shell/pacing.h"
#include "shell/random.h"

namespace {

// Sized for a whole picture at three bytes a pixel and shared by the cases, so a read-back inside
// a timed loop allocates nothing here.
std::vector<uint8_t> picture(PICTURE_WIDTH * PICTURE_HEIGHT * 3);

// One mip level of 64 x 64 texels, four bytes each. Every byte is 200, alpha included, so the
// texture is partly see-through. The caller owns the handle and releases it once.
GfxTexture solid_texture() {
  std::vector<uint8_t> px(64 * 64 * 4, 200);
  const uint8_t* level = px.data();
  return gfx_create_texture(64, 64, 1, &level);
}

void finish() { gfx_read_picture(picture.data(), picture.size()); }

// Fills the pool up to MAX_PARTICLES from a fixed seed, so a run can be repeated. x spans -5 to
// 4.95, y 0 to 2.97 and z 2 to 21.9.
void fill_particles() {
  game_srand(5);
  for (int i = 0; i < MAX_PARTICLES; ++i)
    spawn_particle((game_rand() % 200 - 100) * 0.05f, (game_rand() % 100) * 0.03f,
                   2 + (game_rand() % 200) * 0.1f, 0.3f, 0.4f, 40, 160, 0, 0, 0, 0, 0, 0, 0, 0, 100,
                   12 + game_rand() % 4);
}

void BM_ReadBack(benchmark::State& state) {
  for (auto _ : state) finish();
}
BENCHMARK(BM_ReadBack)->Unit(benchmark::kMillisecond);

// The particles are spawned once and never moved, so each pass sorts the same positions.
void BM_SortParticles(benchmark::State& state) {
  fill_particles();
  for (auto _ : state) {
    sort_particles();
    benchmark::DoNotOptimize(particle_order[0]);
  }
  // The particle pool is global: without this the particles would remain for later cases.
  clear_particles();
}
BENCHMARK(BM_SortParticles)->Unit(benchmark::kMicrosecond);

void BM_DrawParticles(benchmark::State& state) {
  fill_particles();
  // Projection and view are set before the loop, so only clearing, drawing and the read-back are
  // timed.
  gfx_set_projection(gfx_perspective_fov_lh(1.134f, 1.3333334f, 0.1f, 80.0f));
  set_view();
  for (auto _ : state) {
    gfx_clear(true, 0xff000000u, true, 1.0f);
    draw_particles();
    finish();
  }
  clear_particles();
}
BENCHMARK(BM_DrawParticles)->Unit(benchmark::kMillisecond);

void BM_MissionSelectScreen(benchmark::State& state) {
  // Puts the menu's globals straight into a fixed state, with entry 12 selected, two below the top
  // entry 10.
  list_top = 10;
  selected_mission = 12;
  thumb_length = 40;
  menu_fade = 256;
  for (auto _ : state) {
    gfx_clear(true, 0xff000000u, true, 1.0f);
    draw_mission_select_screen();
    finish();
  }
}
BENCHMARK(BM_MissionSelectScreen)->Unit(benchmark::kMillisecond);

void BM_BriefingScreenJapanese(benchmark::State& state) {
  // Eight lines of twenty kanji.
  int n = 0;
  // Builds Shift-JIS pairs: lead bytes run from 0x88 to 0x97 and trail bytes from 0x9f to 0xf8,
  // both within the two-byte ranges. A line takes 40 bytes and its newline, so the terminator
  // lands at index 328.
  for (int line = 0; line < 8; ++line) {
    for (int k = 0; k < 20; ++k) {
      briefing_text[n++] = static_cast<char>(0x88 + (line + k) % 16);
      briefing_text[n++] = static_cast<char>(0x9f + (line * 20 + k) % 90);
    }
    briefing_text[n++] = '\n';
  }
  briefing_text[n] = 0;
  for (auto _ : state) {
    gfx_clear(true, 0xff000000u, true, 1.0f);
    draw_briefing_screen();
    finish();
  }
}
BENCHMARK(BM_BriefingScreenJapanese)->Unit(benchmark::kMillisecond);

void BM_Hud(benchmark::State& state) {
  reset_humans();
  Human& p = humans[0];
  // Starts from a blank record, so fields not set below keep their initial values whatever ran
  // before.
  p = Human{};
  p.state = STATE_RELOADING;
  p.hit_points = 60;
  p.weapon[0] = 1;
  p.weapon[1] = 4;
  p.hit_from = HIT_FROM_NONE;
  player = 0;
  first_person = 1;
  hud_mode = 0;
  frames_last_second = 20;
  mission_fade = 255;
  // Five messages at heights 40, 70, 100, 130 and 160. The next loop then gives every slot the
  // same age, used or not.
  for (int i = 0; i < 5; ++i) show_message(20, 40 + 30 * i, 18, 24, "OBJECTIVE COMPLETE", 255, 255, 0);
  for (ScreenMessage& m : screen_messages) m.age = 50;
  for (auto _ : state) {
    gfx_clear(true, 0xff000000u, true, 1.0f);
    draw_hud();
    finish();
  }
  clear_messages();
}
BENCHMARK(BM_Hud)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps a driver already named in the environment. It has to be set before gfx_open
  // for SDL to see it.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (!gfx_open()) return 1;
  // Begun once for the whole run: no case begins or ends a frame of its own.
  gfx_begin_frame();
  GfxTexture t = solid_texture();
  // One handle is shared by all these slots, so the cases need no picture files.
  for (int slot = 10; slot < 20; ++slot) textures[slot] = t;
  textures[GLYPH_SHEET] = textures[31] = textures[42] = t;
  create_font(0, 18);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  release_font(0);
  // The slots are emptied first because they share the handle, which is then released once, while
  // the device is still open.
  for (GfxTexture& slot : textures) slot = 0;
  gfx_release_texture(t);
  gfx_close();
  return 0;
}
