#pragma once
// The song's chord progression: root, chord type and bass in force at each clock.
#include "core/model/CEventList.h"

class CChordEventList : public CEventList {
public:
    CChordEventList() : CEventList(true, EVENT_ALLOC_ARRAY) {}
    // The last chord at or before the clock, else the first chord after it; null when empty.
    EVENT32* chord_at(uint32_t clock);
};
