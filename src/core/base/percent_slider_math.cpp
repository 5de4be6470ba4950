/*
 * Turns slider text, clicks, drags and keys into values, and a value into a filled length. Click
 * and drag results are not clamped, so the caller passes them through percent_slider_clamp before
 * storing them.
 */
#include "core/base/percent_slider_math.h"

#include "core/base/settings_values.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// Sixteen characters cannot overflow a long long; the clamp then cuts to int, so "3000000000"
// gives 2147483647.
int percent_slider_parse(const std::string& text) {
    const std::string head = text.substr(0, 16);
    char* end = nullptr;
    const long long value = std::strtoll(head.c_str(), &end, 10);
    if (end == head.c_str()) return 0;
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Raising max to at least min keeps std::clamp defined; a reversed range gives min.
int percent_slider_clamp(int value, int min, int max) { return std::clamp(value, min, std::max(min, max)); }

int percent_slider_fill_right(int left, int width, int value, int min, int max) {
    if (max <= min) return left + width;
    const long long part = static_cast<long long>(percent_slider_clamp(value, min, max) - min) * width;
    return left + static_cast<int>(part / (static_cast<long long>(max) - min));
}

// The count includes both ends: for 0 to 100 on 202 pixels, x 101 gives 50, but x 202 gives 101,
// one past the maximum.
int percent_slider_click_value(int x, int width, int min, int max) {
    if (width <= 0) return min;
    const long long count = static_cast<long long>(std::max(min, max)) - min + 1;
    return static_cast<int>(min + static_cast<long long>(x) * count / width);
}

int percent_slider_drag_mode(bool control, bool shift) {
    if (control) return shift ? 4 : 3;
    return shift ? 0 : 1;
}

int percent_slider_drag_value(int mode, int anchor_value, int dx, int x, int bar_left, int bar_width, int min,
                              int max) {
    const auto& s = g_settings_values;
    switch (mode) {
    case 0: {
        const int on_bar = std::clamp(x, bar_left, bar_left + std::max(0, bar_width));
        return percent_slider_click_value(on_bar - bar_left, bar_width, min, max);
    }
    // Division drops the remainder toward zero, so drags shorter than the divisor change nothing
    // in either direction.
    case 2: return anchor_value + dx / std::max(1, s.edit_slider_slow_divisor);
    case 3: return anchor_value + dx / std::max(1, s.edit_slider_slower_divisor);
    case 4: return anchor_value + dx / std::max(1, s.edit_slider_slowest_divisor);
    case 5: return anchor_value + dx * s.edit_slider_fast_multiplier;
    case 6: return anchor_value + dx * s.edit_slider_faster_multiplier;
    case 7: return anchor_value + dx * s.edit_slider_fastest_multiplier;
    default: return anchor_value + dx;
    }
}

int percent_slider_step(bool shift, bool control, int large_step) {
    if (control && !shift) return large_step / 2;
    if (shift) return large_step;
    return 1;
}
