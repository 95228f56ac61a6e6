/*
 * Each draw advances one shared 32-bit state; from seed 1 the first draw is 41.
 */
#include "shell/random.h"

static unsigned rand_state = 1;

void game_srand(unsigned seed) { rand_state = seed; }

int game_rand() {
  rand_state = rand_state * 214013u + 2531011u;
  return (int)((rand_state >> 16) & 0x7fff);
}
