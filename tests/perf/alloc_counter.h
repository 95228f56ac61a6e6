// Counts heap allocations made while counting is on: this test binary replaces the global operator
// new and delete and the C allocator (malloc, calloc, realloc, the aligned forms) with versions
// that count and then hand over to the C library's own. Not available under AddressSanitizer,
// which owns the allocator itself.
#pragma once
#include <cstddef>

bool alloc_counter_available();
void alloc_counting(bool on);
long alloc_count();  // allocations since the last alloc_reset
void alloc_reset();

// Where the allocations came from: the first caller outside the allocator and the C and C++
// runtime libraries, and whether the game's own code (this executable) made it or a library
// (the OpenGL driver, SDL) did: any such library on the call chain counts as the maker.
struct AllocSite {
  void* caller;
  bool in_game;
  void* outer[6];  // the callers further out, for the report
};
constexpr int MAX_ALLOC_SITES = 64;
int alloc_sites(AllocSite* out, int max);  // distinct sites recorded while counting
long alloc_count_in_game();
