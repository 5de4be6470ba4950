#pragma once
// The song's tempo map, with the derived tempo-time table that maps each tempo change
// to milliseconds from the song start (handed to the engine with the map).
#include "core/model/CEventList.h"

#include <vector>

// TEMPO_TIME (kind 0x70, or 0xFC on the End Of Track record; clocks; ms from the
// song start) crosses the engine boundary: one definition, the engine's.
#include "core/Sequencer32/engine_records.h"

class CTempoEventList : public CEventList {
public:
    static constexpr int MIN_TEMPO = 20;
    static constexpr int MAX_TEMPO = 300;
    static constexpr int DEFAULT_TEMPO = 120;
    static int clamp_tempo(int bpm) { return bpm < MIN_TEMPO ? MIN_TEMPO : (bpm > MAX_TEMPO ? MAX_TEMPO : bpm); }

    CTempoEventList();
    ~CTempoEventList() override;

    void free_events() override;
    // Stops playback, re-terminates, clamps every tempo to 20-300, moves the first
    // tempo to clock 0 (unless held) and rebuilds the tempo times.
    void fix_end_of_track() override;

    void set_hold(bool hold) { m_hold = hold ? 1 : 0; }
    bool hold() const { return m_hold != 0; }

    void move_first_to_zero();
    EVENT32* ensure_default_tempo();
    EVENT32* set_tempo_at(uint32_t clock, int bpm);
    int tempo_at(uint32_t clock);
    EVENT32* tempo_event_at(uint32_t clock);
    void set_start_tempo(int bpm);
    void ramp(uint32_t from, uint32_t thru, int start_bpm, int end_bpm, uint32_t step);
    int build_tempo_times();
    uint32_t clocks_to_song_ms(uint32_t clock);
    // The clock reached after ms milliseconds from the song start (the inverse of
    // clocks_to_song_ms, as the engine uses the table when it follows time code).
    uint32_t song_ms_to_clocks(uint32_t ms);
    const TEMPO_TIME* tempo_times() const { return m_tempo_times; }
    uint32_t tempo_count() const { return m_count; }
    void strip_redundant();

protected:
    int32_t m_hold = 0;
    TEMPO_TIME* m_tempo_times = nullptr;
    // Unrounded milliseconds of each record, so that truncation never accumulates
    // over many tempo changes.
    std::vector<double> m_exact_ms;

private:
    void delete_tempo_times();
};
