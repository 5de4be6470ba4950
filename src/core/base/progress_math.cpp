/*
 * Both results scale one shared fraction and drop the remainder; nothing is clamped, so a position
 * past the range exceeds 100 %.
 */
#include "core/base/progress_math.h"

namespace {
float fraction(int position, int range) { return range == 0 ? 0.0f : static_cast<float>(position) / range; }
}   // namespace

int progress_fill_width(int inner_width, int position, int range) {
    return static_cast<int>(inner_width * fraction(position, range));
}

int progress_percent(int position, int range) { return static_cast<int>(fraction(position, range) * 100); }
