// File access for everything the game reads. Data names use "/" and add-on paths "\"; both come
// through here, so this is the one place that turns "\" into "/". Add-ons written on Windows also
// rely on names being case-insensitive: a name that does not exist is looked up again, one path
// component at a time, ignoring letter case.
#pragma once
#include <cstdio>

// Opens `path` like fopen(path, mode), after the separator and letter-case rules above.
// Returns nullptr when no matching file exists.
FILE* open_game_file(const char* path, const char* mode);

// Writes into `out` (of `out_size` bytes) the path that open_game_file would open, or returns false
// when no such file exists. The result is always NUL-terminated.
bool resolve_game_path(const char* path, char* out, int out_size);
