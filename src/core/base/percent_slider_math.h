#pragma once
// Value arithmetic of the percent slider: reading its text, the filled length, the
// value under a click or a drag, the drag speed chosen by the modifier keys and the
// key steps. A range whose maximum equals its minimum is full and takes no change.
#include <string>

// The leading integer of the text (at most its first 16 characters), 0 when none.
int percent_slider_parse(const std::string& text);
int percent_slider_clamp(int value, int min, int max);

// The right edge of the filled part of a bar starting at left, width wide.
int percent_slider_fill_right(int left, int width, int value, int min, int max);

// A Shift-click: min + x * count / width (unclamped; width 0 gives min).
int percent_slider_click_value(int x, int width, int min, int max);

// Drag modes: 0 follows the position, 1 one per pixel, 3 and 4 slower.
int percent_slider_drag_mode(bool control, bool shift);
// The value while dragging dx pixels from the anchor; mode 0 uses x on the bar.
int percent_slider_drag_value(int mode, int anchor_value, int dx, int x, int bar_left, int bar_width, int min,
                              int max);

// The amount of one step key (+1, or the large step or its half by modifiers).
int percent_slider_step(bool shift, bool control, int large_step);
