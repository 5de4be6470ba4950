#pragma once
// Where a splitter's bar goes: centred, or at a released pointer kept between the
// left minimum and the right minimum (the pointer's confinement while dragging).
int splitter_centre(int client_width, int bar_width);
int splitter_release_position(int x, int client_width, int left_min, int right_min);
