// What any part of the game may do to the process as a whole: show the error box, and end the
// program after the current frame by clearing `running` (a file that must exist and is missing
// does both).
#pragma once

extern int running;  // 1 while the message loop runs; cleared to end the program

// Formats the text into a 256-byte buffer (at most 255 characters) and shows the error box.
void show_error(const char* caption, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
