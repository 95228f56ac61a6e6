// The game. It takes everything from the current directory: config.dat, data/ and addon/.
#include "app/start_up.h"

int main() { return game_main(); }
