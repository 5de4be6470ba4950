/*
 * Works out a window's rectangle by limiting its size to the work area first, then centring and
 * clamping each axis on its own.
 */
#include "core/base/window_place.h"

#include <algorithm>

namespace {

bool overlaps(const PLACE_RECT& a, const PLACE_RECT& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The start of a length centred over [around, around + span), kept within [from, from + room).
int centred(int length, int around, int span, int from, int room) {
    // A length of 300 over around 100 and span 800 starts at 100 + 250 = 350. Below, the inner max
    // keeps the upper bound from falling under the lower, which std::clamp requires.
    const int start = around + (span - length) / 2;
    return std::clamp(start, from, std::max(from, from + room - length));
}

}  // namespace

PLACE_RECT place_over_owner(int width, int height, const PLACE_RECT* owner, const PLACE_RECT& work) {
    const PLACE_RECT& around = owner && owner->width > 0 && owner->height > 0 && overlaps(*owner, work) ? *owner : work;
    PLACE_RECT place;
    place.width = std::clamp(width, 1, std::max(work.width, 1));
    place.height = std::clamp(height, 1, std::max(work.height, 1));
    place.x = centred(place.width, around.x, around.width, work.x, work.width);
    place.y = centred(place.height, around.y, around.height, work.y, work.height);
    return place;
}
