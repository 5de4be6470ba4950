#pragma once
// The composition events of the song's band-style list: band style, musician style,
// riff and leadin start events, each with a 32-bit id or value in bytes 5-8.
#include "core/model/CEventList.h"

class CTimeSigEventList;

class CCompEventList : public CEventList {
public:
    CCompEventList() : CEventList(true, EVENT_ALLOC_ARRAY) {}

    EVENT32* find_next(uint32_t clock, uint8_t kind) { return find_next_of_kind(clock, kind); }
    // The event of the kind in force: the last at or before the clock, else the first after it.
    EVENT32* find_current(uint32_t clock, uint8_t kind);
    EVENT32* find_next_from(EVENT32* from, uint8_t kind) { return ::find_event(from, kind, 16, 128); }

    EVENT32* append_band_style(uint32_t clock, uint32_t id) { return append_id(clock, EV_BAND_STYLE, id); }
    EVENT32* append_musician_style(uint32_t clock, uint32_t id) { return append_id(clock, EV_MUSICIAN_STYLE, id); }
    EVENT32* append_riff(uint32_t clock, uint32_t id) { return append_id(clock, EV_RIFF, id); }
    EVENT32* append_leadin_start(uint32_t clock, uint32_t value) { return append_id(clock, EV_LEADIN_START, value); }
    EVENT32* insert_kind_at(uint32_t clock, uint8_t status, bool after);

    void snap_to_measures(CTimeSigEventList& time_sig_list);

private:
    EVENT32* append_id(uint32_t clock, uint8_t status, uint32_t id);
};
