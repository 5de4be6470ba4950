/*
 * Picks the drag mode of a press by the first rule that matches, and widens or narrows a range to
 * a clock.
 */
#include "core/measures/measures_drag.h"

#include "core/measures/CMeasureTemplateItem.h"

int press_drag_mode(const MEASURES_PRESS& p) {
    using K = MEASURE_ITEM_KINDS;
    if (p.shift) return DRAG_SELECT;
    // Tested ahead of the cell item, so a press on a style name inside the selection drags
    // measures.
    if (p.has_selection && p.in_selection) return p.item_kind == K::CHORDS ? DRAG_CHORDS : DRAG_MEASURES;
    if (p.item_kind == K::STYLE_NAME) return p.band_style_in_cell ? DRAG_BAND_STYLE : DRAG_SELECT;
    if (p.item_kind == K::CHORDS && p.on_chord) return !p.has_selection && p.preview_active ? DRAG_PREVIEW : DRAG_CHORDS;
    return DRAG_SELECT;
}

void extend_drag_to(std::uint32_t& from, std::uint32_t& to, std::uint32_t clock) {
    // In the range 100 to 200, clock 140 moves the start and clock 150 the end.
    if (clock < from) from = clock;
    else if (clock > to) to = clock;
    else if (clock - from < to - clock) from = clock;
    else to = clock;
}
