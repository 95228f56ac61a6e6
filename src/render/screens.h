// The four screens outside the mission: the opening, the mission select, the briefing and the
// result. Each is the 2D pass of its state, drawn from what the flow logic leaves in its variables.
#pragma once

void draw_opening_screen();
void draw_mission_select_screen();
void draw_briefing_screen();
void draw_result_screen();
// The white layer of the brightness setting, the last thing drawn on every screen.
void draw_brightness_layer();
