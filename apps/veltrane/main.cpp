// The game. It takes everything from the current directory: config.dat, data/ and addon/.
#include "shell/main_loop.h"

int main() { return game_main(); }
