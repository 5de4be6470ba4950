#pragma once
// What a progress bar shows: the filled width of its inner width and the percentage
// printed over it. A range of 0 shows an empty bar at 0 %.
int progress_fill_width(int inner_width, int position, int range);
int progress_percent(int position, int range);
