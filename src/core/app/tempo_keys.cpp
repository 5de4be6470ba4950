/*
 * Moves the tempo event in effect at a clock by a signed step, reports which event changed and
 * rebuilds the tempo times afterwards.
 */
#include "core/app/tempo_keys.h"

#include "core/model/CTempoEventList.h"

#include <algorithm>

bool step_tempo(CTempoEventList& tempos, uint32_t clock, int delta, TEMPO_STEP& step) {
    EVENT32* ev = tempos.tempo_event_at(clock);
    if (!ev || delta == 0) return false;
    const int tempo = ev->dur;
    int stepped;
    if (delta > 0) {
        if (tempo >= CTempoEventList::MAX_TEMPO) return false;
        // A step across the limit is shortened, not refused: 295 with +10 gives 300.
        stepped = std::min(tempo + delta, CTempoEventList::MAX_TEMPO);
    } else {
        if (tempo <= CTempoEventList::MIN_TEMPO) return false;
        stepped = std::max(tempo + delta, CTempoEventList::MIN_TEMPO);
    }
    ev->dur = static_cast<uint16_t>(stepped);
    step.index = tempos.index_of(ev);
    step.tempo = stepped;
    tempos.build_tempo_times();
    return true;
}
