// Where the briefing screen, the mission-select list and the mission captions put their text, in
// pixels of the 640 x 480 picture, and how much text that leaves room for. The screens draw from
// these numbers and the content tools measure briefings, captions and add-on list names against
// the same ones, so a text that passes the tools fits the screen.
#pragma once
#include "platform/gfx.h"

// Font 0, the briefing and caption face: a line is this tall and a half-width character half as
// wide (a full-width one as wide as the line is tall).
constexpr int TEXT_FONT_HEIGHT = 18;
constexpr int TEXT_HALF_WIDTH = TEXT_FONT_HEIGHT / 2;

// The dark panel behind the briefing and the result.
constexpr int SCREEN_PANEL_LEFT = 10, SCREEN_PANEL_TOP = 10;
constexpr int SCREEN_PANEL_RIGHT = 630, SCREEN_PANEL_BOTTOM = 470;

// The briefing text column, and "LEFT CLICK TO BEGIN" below it with its echo, which grows up and
// out of the words over ECHO_FRAMES frames: x, y, width and height change by these per frame.
constexpr int BRIEFING_TEXT_LEFT = 230;
constexpr int BRIEFING_TEXT_TOP = 180;
constexpr float BRIEFING_PROMPT_X = 250, BRIEFING_PROMPT_Y = 430;
constexpr float BRIEFING_PROMPT_W = 18, BRIEFING_PROMPT_H = 24;
constexpr int BRIEFING_ECHO_FRAMES = 30;
constexpr float BRIEFING_ECHO_DX = -1.71f, BRIEFING_ECHO_DY = -0.5f;
constexpr float BRIEFING_ECHO_DW = 0.18f, BRIEFING_ECHO_DH = 1.0f;

// The echo at its largest reaches this high.
constexpr float BRIEFING_ECHO_TOP = BRIEFING_PROMPT_Y + BRIEFING_ECHO_DY * (BRIEFING_ECHO_FRAMES - 1);
// Lines of briefing text above the echo (13), and half-width characters across the panel (44).
constexpr int BRIEFING_LINES =
    static_cast<int>((BRIEFING_ECHO_TOP - BRIEFING_TEXT_TOP) / TEXT_FONT_HEIGHT);
constexpr int BRIEFING_COLUMNS = (SCREEN_PANEL_RIGHT - BRIEFING_TEXT_LEFT) / TEXT_HALF_WIDTH;

// The mission-select list: rows of glyph-sheet text with a shadow one pixel to the right, left of
// the scroll bar.
constexpr int LIST_TEXT_X = 280, LIST_SHADOW_DX = 1;
constexpr int LIST_ROW_TOP = 170, LIST_ROW_STEP = 30;
constexpr int LIST_CELL_W = 20, LIST_CELL_H = 25;
constexpr int LIST_SCROLL_BAR_LEFT = 620;
// Characters of a list name shown whole before the scroll bar (16).
constexpr int LIST_NAME_CHARS = (LIST_SCROLL_BAR_LEFT - LIST_TEXT_X - LIST_SHADOW_DX) / LIST_CELL_W;

// A mission caption is centred across the whole picture, this high.
constexpr int CAPTION_TOP = 340;
constexpr int CAPTION_COLUMNS = PICTURE_WIDTH / TEXT_HALF_WIDTH;  // 71 half-width characters
