// What every fuzz target shares: a scratch game folder as the current directory, error boxes on
// standard error only, the null drawing backend, a fake clock and scripted input, so one input
// runs in microseconds and never waits or opens a window. Also small writers for the files a
// target keeps fixed while it varies another.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/box_blocks.h"

// Once per process: makes and enters the scratch folder (removed again at exit).
void fuzz_setup();

// Once per process, for targets whose texts reach the screen: creates font 0 as start-up does.
void fuzz_setup_font();

// Writes `size` bytes to `path` under the scratch folder, making its folders; removes a file.
void fuzz_write(const char* path, const uint8_t* data, size_t size);
void fuzz_write(const char* path, const std::string& bytes);
void fuzz_remove(const char* path);

// Splits a composite input at every FUZZ_SEPARATOR into at most `max_parts` parts (the last part
// keeps any further separators).
constexpr const char* FUZZ_SEPARATOR = "#####";
std::vector<std::string> fuzz_split(const uint8_t* data, size_t size, int max_parts);
std::string fuzz_join(const std::vector<std::string>& parts);

using box_blocks::floor_block_file;

// Runs `frames` whole frames of the frame driver (keys, state update, messages, drawing through
// the null backend, pacing on the fake clock) with the player's character driven by the
// behaviour pass, stopping early when the program was told to end.
void fuzz_run_frames(int frames);
