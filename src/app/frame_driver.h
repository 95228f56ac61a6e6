// The frame driver: one frame of the whole game, called by the message loop. The keys are read,
// the current state updated (flow/game_states.h), the messages aged, the upkeep done, the picture
// drawn when it is due, and the frame paced to 30 ms.
#pragma once

// One frame: keys, the update of the current state, messages, upkeep, drawing, pacing.
void run_frame();
// Draws the frame with render_frame, except every third frame with frame skipping on.
void draw_if_due();
