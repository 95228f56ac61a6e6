// The message loop: window events first, then, while the window is in front, one frame.
#pragma once

// Runs frames until `running` is cleared: waiting events are handled first, one at a time, and a
// frame runs only while the window is in front.
void run_message_loop();

// For runners: calls made around every frame of the loop.
extern void (*before_frame_hook)();
extern void (*after_frame_hook)();
