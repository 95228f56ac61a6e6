// Cost of one drawn frame (render_frame: the 3D pass, the 2D pass and the present) at 640 x 480
// on the real OpenGL device, offscreen; on a machine without a GPU that is Mesa's llvmpipe
// (LIBGL_ALWAYS_SOFTWARE=1 forces it). Each frame is read back (gfx_read_picture), so the time
// includes the driver finishing the picture, not only handing the commands over; the finished:0
// variants leave that out and show the throughput the game itself sees. LP_NUM_THREADS=0 makes
// llvmpipe draw on the calling thread, which gives the whole drawing work as CPU time.
//   - BM_DrawBusiestMission: the built-in view with the dearest frame, after 60 frames of play;
//   - BM_DrawBusiestMissionScaled: the same view drawn at render scale 1, 2 and 3 (3 is
//     1920 x 1440, what "native" draws in a window three times 640 x 480);
//   - BM_DrawEachRow: every built-in row after 60 frames of play, to show which view is dearest;
//   - BM_DrawMissionSelect: the list over its demonstration scene;
//   - BM_DrawOpening: the opening's credits over its live scene;
//   - BM_DrawHudFullQueue: the heads-up display of mission 44 with all five messages up
//     (63 characters each) and a caption.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game_setup.h"
#include "render/frame.h"
#include "render/world_render.h"

namespace {

// Mission 32 (URBAN capture): the dearest view of the per-row scan on one llvmpipe thread.
constexpr int BUSIEST_VIEW_ROW = 32;

uint8_t picture[PICTURE_WIDTH * PICTURE_HEIGHT * 3];

// The picture drawn at a render scale for as long as it lives (one frame is drawn first, so the
// picture and the text are sized before timing starts), read back whole.
struct ScaledPicture {
  std::vector<uint8_t> rgb;
  explicit ScaledPicture(int scale) {
    gfx_set_scaling(GFX_FILTER_LINEAR, scale);
    render_frame();
    int w, h;
    gfx_picture_size(&w, &h);
    rgb.resize(static_cast<size_t>(w) * h * 3);
  }
  ~ScaledPicture() {
    gfx_set_scaling(GFX_FILTER_LINEAR, 1);
    render_frame();
  }
  void read() { gfx_read_picture(rgb.data(), rgb.size()); }
};

void draw_finished() {
  render_frame();
  gfx_read_picture(picture, sizeof picture);
}

bool play_row(int row, int frames) {
  if (!start_row(row)) return false;
  for (int f = 0; f < frames && game_state == GAME_MISSION; ++f) {
    mission_frame_without_drawing();
    render_frame();
  }
  return true;
}

void draw_loop(benchmark::State& state, bool finish) {
  long calls = 0;
  for (auto _ : state) {
    if (finish)
      draw_finished();
    else
      render_frame();
    calls += gfx_draw_calls();  // still the frame's count after the present
  }
  gfx_read_picture(picture, sizeof picture);
  state.counters["draw_calls"] = (double)calls / (double)state.iterations();
}

void BM_DrawBusiestMission(benchmark::State& state) {
  if (!open_game(true) || !play_row(BUSIEST_VIEW_ROW, 60)) {
    state.SkipWithError("cannot start the mission");
    return;
  }
  draw_loop(state, state.range(0) != 0);
}
BENCHMARK(BM_DrawBusiestMission)->ArgName("finished")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Where the busiest view's time goes: 0 the clear alone, 1 and the sky, 2 and the whole 3D pass,
// 3 and the heads-up display (the whole frame); at render scale 1 and 2.
void BM_DrawBusiestMissionParts(benchmark::State& state) {
  if (!open_game(true) || !play_row(BUSIEST_VIEW_ROW, 60)) {
    state.SkipWithError("cannot start the mission");
    return;
  }
  int parts = (int)state.range(0);
  ScaledPicture scaled((int)state.range(1));
  for (auto _ : state) {
    begin_frame_scene();
    if (parts == 1) draw_sky();
    if (parts >= 2) draw_scene_3d();
    gfx_set_fog_enabled(false);
    if (parts >= 3) draw_scene_2d();
    gfx_present();
    scaled.read();
  }
}
BENCHMARK(BM_DrawBusiestMissionParts)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 2}})
    ->ArgNames({"parts", "scale"})
    ->Unit(benchmark::kMillisecond);

void BM_DrawBusiestMissionScaled(benchmark::State& state) {
  if (!open_game(true) || !play_row(BUSIEST_VIEW_ROW, 60)) {
    state.SkipWithError("cannot start the mission");
    return;
  }
  ScaledPicture scaled((int)state.range(0));
  bool finish = state.range(1) != 0;
  for (auto _ : state) {
    render_frame();
    if (finish) scaled.read();
  }
  scaled.read();
}
BENCHMARK(BM_DrawBusiestMissionScaled)
    ->ArgsProduct({{1, 2, 3}, {1, 0}})
    ->ArgNames({"scale", "finished"})
    ->Unit(benchmark::kMillisecond);

void BM_DrawEachRow(benchmark::State& state) {
  if (!open_game(true) || !play_row((int)state.range(0), 60)) {
    state.SkipWithError("cannot start the mission");
    return;
  }
  draw_loop(state, true);
}
BENCHMARK(BM_DrawEachRow)->DenseRange(0, 57)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_DrawMissionSelect(benchmark::State& state) {
  if (!open_game(true)) {
    state.SkipWithError("cannot start the game");
    return;
  }
  game_srand(1);
  enter_mission_select();
  for (int f = 0; f < 60; ++f) {  // the fade-in done, the demonstration under way
    mission_frame_without_drawing();
    render_frame();
  }
  draw_loop(state, state.range(0) != 0);
}
BENCHMARK(BM_DrawMissionSelect)->ArgName("finished")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_DrawOpening(benchmark::State& state) {
  if (!open_game(true)) {
    state.SkipWithError("cannot start the game");
    return;
  }
  game_srand(1);
  begin_opening();
  for (int f = 0; f < 60; ++f) {
    mission_frame_without_drawing();
    render_frame();
  }
  draw_loop(state, state.range(0) != 0);
}
BENCHMARK(BM_DrawOpening)->ArgName("finished")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_DrawHudFullQueue(benchmark::State& state) {
  if (!open_game(true) || !play_row(LONG_FIGHT_ROW, 60)) {
    state.SkipWithError("cannot start the mission");
    return;
  }
  clear_messages();
  for (int m = 0; m < MAX_SCREEN_MESSAGES; ++m)
    show_message(20, 40 + 24.0f * m, 9, 18,
                 "OBJECTIVE COMPLETE  0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghi", 255, 255, 255);
  for (ScreenMessage& m : screen_messages) m.age = 60;  // fully faded in
  caption_line = 0;
  caption_timer = 60;
  draw_loop(state, state.range(0) != 0);
}
BENCHMARK(BM_DrawHudFullQueue)->ArgName("finished")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
