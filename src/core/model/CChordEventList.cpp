/*
 * Searches backwards first, then forwards, through the base list's searches.
 */
#include "core/model/CChordEventList.h"

EVENT32* CChordEventList::chord_at(uint32_t clock) {
    if (EVENT32* ev = find_prev_of_kind(clock, EV_CHORD)) return ev;
    return find_next_of_kind(clock, EV_CHORD);
}
