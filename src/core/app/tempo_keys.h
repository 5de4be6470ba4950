#pragma once
// The tempo keys (Ctrl with the numeric pad's plus and minus, with Shift for steps of
// ten): one step of the tempo in effect at the song position.
#include <cstdint>

class CTempoEventList;

struct TEMPO_STEP {
    uint32_t index = 0;   // of the changed tempo event in the list
    int tempo = 0;        // its new tempo
};

// Up (+1, +10) only below 300 and capped at 300; down (-1, -10) only above 20 and
// raised to 20. An empty list first gets the default tempo. False at the limit, when
// nothing changes.
bool step_tempo(CTempoEventList& tempos, uint32_t clock, int delta, TEMPO_STEP& step);
