// Every test binary runs headless: SDL draws offscreen and plays into a dummy audio device unless
// the caller asked for something else. Set before main, so it holds however CTest starts the test.
#include <cstdlib>

namespace {
struct HeadlessDefaults {
  HeadlessDefaults() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
} headless_defaults;
}  // namespace
