/*
 * Alternates window events and game frames: each pass polls once, and a frame needs an empty queue
 * and the window in front.
 */
#include "app/main_loop.h"

#include "app/frame_driver.h"
#include "platform/window.h"
#include "shell/process.h"

void (*before_frame_hook)() = nullptr;
void (*after_frame_hook)() = nullptr;

void run_message_loop() {
  // A stop requested before this call is overwritten.
  running = 1;
  while (running) {
    WindowEvent event = window_poll_event();
    if (event == WINDOW_DESTROYED) {
      running = 0;
    } else if (event == WINDOW_NO_EVENT && window_in_foreground()) {
      if (before_frame_hook) before_frame_hook();
      run_frame();
      if (after_frame_hook) after_frame_hook();
    }
  }
}
