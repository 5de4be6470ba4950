/*
 * Converts one colour in place, the three reference arguments serving as input and output, so a
 * caller that still needs the old values must copy them first.
 */
#include "core/base/hsv_colors.h"

#include <algorithm>

void rgb_to_hsv(int& r_h, int& g_s, int& b_v) {
    const double r = r_h, g = g_s, b = b_v;
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    const double saturation = max == 0 ? 0.0 : (max - min) * 255.0 / max;
    double hue = 0.0;
    // Greys and black skip this block, where the difference would be a zero divisor, and keep a
    // hue of 0.
    if (saturation != 0.0) {
        const double d = max - min;
        if (r == max) hue = (g - b) / d;
        else if (g == max) hue = 2.0 + (b - r) / d;
        else hue = 4.0 + (r - g) / d;
        // For 255, 0, 128 the hue is -128/255, which scales to about -21.3; adding 255 gives
        // 233.7, stored as 233.
        hue *= 42.5;
        if (hue < 0) hue += 255.0;
        if (hue > 255) hue -= 255.0;
    }
    r_h = static_cast<int>(hue);
    g_s = static_cast<int>(saturation);
    b_v = static_cast<int>(max);
}

void hsv_to_rgb(int& h_r, int& s_g, int& v_b) {
    if (s_g == 0) {
        h_r = s_g = v_b;
        return;
    }
    const double hh = h_r * 6.0 / 255.0, ss = s_g / 255.0, vv = v_b / 255.0;
    const int sector = std::clamp(static_cast<int>(hh), 0, 5);   // a hue of 255 stays in the last sector
    // For 85, 255, 255 the scaled hue is 2, so the sector is 2 and the fraction 0. Then p and t
    // are 0, and the result is 0, 255, 0.
    const double f = hh - sector;
    const double p = vv * (1 - ss), q = vv * (1 - ss * f), t = vv * (1 - ss * (1 - f));
    double r = vv, g = t, b = p;
    switch (sector) {
    case 1: r = q; g = vv; b = p; break;
    case 2: r = p; g = vv; b = t; break;
    case 3: r = p; g = q; b = vv; break;
    case 4: r = t; g = p; b = vv; break;
    case 5: r = vv; g = p; b = q; break;
    default: break;
    }
    h_r = static_cast<int>(r * 255);
    s_g = static_cast<int>(g * 255);
    v_b = static_cast<int>(b * 255);
}
