// The search mode: alarmed but with no enemy in sight, a character turns toward where a wound
// came from or looks about at random, keeps its weapon ready and probes widely, and goes back to
// its route after a while.
#pragma once

// One frame of the search mode of character i.
void search(int i);
