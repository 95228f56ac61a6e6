// The game's one random generator. It behaves like the classic C library rand of the platform the
// game was first made for (a 32-bit linear congruential generator giving 0 .. 32767), so a seeded
// run draws the same numbers on every machine: replays and seeded tests rely on that.
#pragma once

constexpr int GAME_RAND_MAX = 32767;

void game_srand(unsigned seed);
int game_rand();
