// The game allocates nothing on the heap while a mission plays: every table is fixed and every
// resource is made at load time. Counted over 1,000 whole frames (keys, update, drawing on the
// real OpenGL device, pacing) after the first one, which may still make things lazily.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../../bench/game_setup.h"
#include "alloc_counter.h"
#include "app/frame_driver.h"
#include "characters/human.h"

namespace {

std::string describe_sites() {
  AllocSite sites[MAX_ALLOC_SITES];
  int n = alloc_sites(sites, MAX_ALLOC_SITES);
  std::string text;
  for (int i = 0; i < n; ++i) {
    Dl_info info{};
    char line[512];
    if (dladdr(sites[i].caller, &info) && info.dli_fname)
      std::snprintf(line, sizeof line, "  %s %p in %s (%s+%#lx)\n", sites[i].in_game ? "GAME" : "lib ",
                    sites[i].caller, info.dli_fname, info.dli_sname ? info.dli_sname : "?",
                    (unsigned long)((char*)sites[i].caller - (char*)info.dli_fbase));
    else
      std::snprintf(line, sizeof line, "  %s %p\n", sites[i].in_game ? "GAME" : "lib ", sites[i].caller);
    text += line;
    if (!sites[i].in_game) continue;
    for (void* outer : sites[i].outer)
      if (outer && dladdr(outer, &info) && info.dli_fname) {
        std::snprintf(line, sizeof line, "       from %s+%#lx\n", info.dli_fname,
                      (unsigned long)((char*)outer - (char*)info.dli_fbase));
        text += line;
      }
  }
  return text;
}

struct DeviceCase {
  const char* name;
  bool draw;          // the real OpenGL device (llvmpipe offscreen) or the null one
  bool driver_counts; // whether the driver's own allocations count too
};

// On the real device the OpenGL driver may still allocate on its own account (llvmpipe compiles
// a shader variant the first time a combination of states is drawn); the game's code may not. On
// the null device every draw call of the game still runs, and nothing at all may allocate.
const DeviceCase device_cases[] = {
    {"opengl", true, false},
    {"null", false, true},
};

TEST(NoAllocationDuringPlay, ThousandDrawnFramesOfALongFight) {
  if (!alloc_counter_available()) GTEST_SKIP() << "the sanitizer owns the allocator in this build";
  for (const DeviceCase& c : device_cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(open_game(c.draw)) << "needs the content pack in " << bench_game_dir();
    ASSERT_EQ(gfx_null_backend(), !c.draw);
    ASSERT_TRUE(start_row(LONG_FIGHT_ROW));
    run_frame();
    alloc_reset();
    alloc_counting(true);
    int mission_frames_seen = 0;
    for (int f = 0; f < 1000; ++f) {
      // The player holds out, so the fight goes on for all 1,000 frames.
      if (player >= 0 && humans[player].hit_points < 100) humans[player].hit_points = 100;
      run_frame();
      mission_frames_seen += game_state == GAME_MISSION;
    }
    alloc_counting(false);
    EXPECT_EQ(mission_frames_seen, 1000);
    EXPECT_EQ(alloc_count_in_game(), 0) << "callers:\n" << describe_sites();
    if (c.driver_counts) {
      EXPECT_EQ(alloc_count(), 0) << "callers:\n" << describe_sites();
    }
    std::printf("[ %s ] %ld allocations in 1000 frames, %ld by the game\n", c.name, alloc_count(),
                alloc_count_in_game());
  }
}

}  // namespace
