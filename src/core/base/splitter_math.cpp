/*
 * Computes bar positions with plain integer arithmetic.
 */
#include "core/base/splitter_math.h"

#include <algorithm>

int splitter_centre(int client_width, int bar_width) { return client_width / 2 - bar_width / 2; }

int splitter_release_position(int x, int client_width, int left_min, int right_min) {
    // The left minimum wins when both don't fit: x 50, width 100, minimums 80 and 60 give 80.
    return std::max(left_min, std::min(x, client_width - right_min));
}
