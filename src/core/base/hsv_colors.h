#pragma once
// RGB and HSV on a 0..255 scale: hue in steps of 42.5 per sector (0 red, 42.5 yellow,
// 85 green, 127.5 cyan, 170 blue, 212.5 magenta), saturation and value. Results are
// truncated towards zero.

// In: red, green, blue. Out: hue, saturation, value.
void rgb_to_hsv(int& r_h, int& g_s, int& b_v);
// In: hue (as rgb_to_hsv gives it, at most 254), saturation, value. Out: red, green, blue.
void hsv_to_rgb(int& h_r, int& s_g, int& v_b);
