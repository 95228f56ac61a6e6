// The counting allocator of this test binary (see alloc_counter.h). Every replaced function hands
// the work to glibc's own entry points (__libc_malloc and friends), so the heap itself is the
// normal one; only the count and, for each allocation made while counting, the first caller outside
// the runtime libraries are recorded.
#include "alloc_counter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VELTRANE_ALLOC_COUNTER 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define VELTRANE_ALLOC_COUNTER 0
#endif
#endif
#ifndef VELTRANE_ALLOC_COUNTER
#define VELTRANE_ALLOC_COUNTER 1
#endif

namespace {

std::atomic<bool> counting{false};
std::atomic<long> total{0};
std::atomic<long> in_game{0};

AllocSite sites[MAX_ALLOC_SITES];
std::atomic<int> site_count{0};

}  // namespace

#if VELTRANE_ALLOC_COUNTER

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

// The linker's marks around this executable's code: the game is linked into it statically.
extern "C" char __executable_start;
extern "C" char etext;

namespace {

thread_local bool inside_hook = false;

bool in_executable(void* p) {
  return (char*)p >= &__executable_start && (char*)p < &etext;
}

// The C and C++ runtimes allocate on behalf of whoever called them (strdup, std::string), so
// the caller that counts is the first frame outside them.
bool in_runtime_library(void* p) {
  Dl_info info;
  if (!dladdr(p, &info) || !info.dli_fname) return false;
  const char* name = std::strrchr(info.dli_fname, '/');
  name = name ? name + 1 : info.dli_fname;
  return !std::strncmp(name, "libc.so", 7) || !std::strncmp(name, "libstdc++", 9) ||
         !std::strncmp(name, "libgcc_s", 8) || !std::strncmp(name, "libm.so", 7);
}

void remember_site(void* const* frames, int n, int first, bool game) {
  void* caller = first < n ? frames[first] : nullptr;
  int count = site_count.load();
  for (int i = 0; i < count && i < MAX_ALLOC_SITES; ++i)
    if (sites[i].caller == caller) return;
  int slot = site_count.fetch_add(1);
  if (slot >= MAX_ALLOC_SITES) return;
  AllocSite& site = sites[slot];
  site = AllocSite{caller, game, {}};
  for (int k = 0; k < 6 && first + 1 + k < n; ++k) site.outer[k] = frames[first + 1 + k];
}

// Frames 0 and 1 are this function and the replaced allocator entry point.
__attribute__((noinline)) void count_allocation() {
  if (!counting.load(std::memory_order_relaxed) || inside_hook) return;
  inside_hook = true;
  total.fetch_add(1);
  void* frames[24];
  int n = backtrace(frames, 24);
  int first = 2;
  while (first < n && in_runtime_library(frames[first])) ++first;
  // A library anywhere on the way out (the OpenGL driver and its shader compiler, SDL) made
  // it, even when it went through a template copy that lives in this executable.
  bool game = first < n;
  for (int i = first; i < n && game; ++i)
    if (!in_executable(frames[i]) && !in_runtime_library(frames[i])) game = false;
  if (game) in_game.fetch_add(1);
  remember_site(frames, n, first, game);
  inside_hook = false;
}

}  // namespace

extern "C" {
__attribute__((noinline)) void* malloc(size_t n) {
  count_allocation();
  return __libc_malloc(n);
}
__attribute__((noinline)) void* calloc(size_t n, size_t size) {
  count_allocation();
  return __libc_calloc(n, size);
}
__attribute__((noinline)) void* realloc(void* p, size_t n) {
  count_allocation();
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
__attribute__((noinline)) void* memalign(size_t alignment, size_t n) {
  count_allocation();
  return __libc_memalign(alignment, n);
}
__attribute__((noinline)) void* aligned_alloc(size_t alignment, size_t n) {
  count_allocation();
  return __libc_memalign(alignment, n);
}
__attribute__((noinline)) int posix_memalign(void** out, size_t alignment, size_t n) {
  count_allocation();
  void* p = __libc_memalign(alignment, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}

namespace {
void* new_block(size_t n) {
  void* p = __libc_malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
void* new_aligned(size_t n, std::align_val_t a) {
  void* p = __libc_memalign((size_t)a, n ? n : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

__attribute__((noinline)) void* operator new(size_t n) {
  count_allocation();
  return new_block(n);
}
__attribute__((noinline)) void* operator new[](size_t n) {
  count_allocation();
  return new_block(n);
}
__attribute__((noinline)) void* operator new(size_t n, const std::nothrow_t&) noexcept {
  count_allocation();
  return __libc_malloc(n ? n : 1);
}
__attribute__((noinline)) void* operator new[](size_t n, const std::nothrow_t&) noexcept {
  count_allocation();
  return __libc_malloc(n ? n : 1);
}
__attribute__((noinline)) void* operator new(size_t n, std::align_val_t a) {
  count_allocation();
  return new_aligned(n, a);
}
__attribute__((noinline)) void* operator new[](size_t n, std::align_val_t a) {
  count_allocation();
  return new_aligned(n, a);
}
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { __libc_free(p); }

bool alloc_counter_available() { return true; }

#else

bool alloc_counter_available() { return false; }

#endif

void alloc_counting(bool on) {
#if VELTRANE_ALLOC_COUNTER
  if (on) {  // the unwinder loads itself on first use; let that happen before counting starts
    void* frames[4];
    backtrace(frames, 4);
  }
#endif
  counting.store(on);
}

long alloc_count() { return total.load(); }
long alloc_count_in_game() { return in_game.load(); }

void alloc_reset() {
  total.store(0);
  in_game.store(0);
  site_count.store(0);
}

int alloc_sites(AllocSite* out, int max) {
  int n = site_count.load();
  if (n > MAX_ALLOC_SITES) n = MAX_ALLOC_SITES;
  if (n > max) n = max;
  for (int i = 0; i < n; ++i) out[i] = sites[i];
  return n;
}
