// Every test binary runs headless: SDL draws offscreen and plays into a dummy audio device unless
// the caller asked for something else. Set before main, so it holds however CTest starts the test.
//
// Scratch files go to a folder of this process's own, removed when it ends, so runs leave nothing
// behind in /tmp and parallel test processes never share a file name. A caller that names the
// folder (TEST_TMPDIR) keeps it.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {
struct HeadlessDefaults {
  HeadlessDefaults() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
} headless_defaults;

struct ScratchFolder {
  std::string path;
  pid_t owner = 0;

  ScratchFolder() {
    const char* given = std::getenv("TEST_TMPDIR");
    if (given && given[0]) return;
    char name[] = "/tmp/veltrane-test-XXXXXX";
    if (!mkdtemp(name)) return;
    path = name;
    owner = getpid();
    setenv("TEST_TMPDIR", name, 1);
  }

  // A forked child runs this too when it exits normally; only the process that made the folder
  // may take it away.
  ~ScratchFolder() {
    if (path.empty() || getpid() != owner) return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
} scratch_folder;
}  // namespace
