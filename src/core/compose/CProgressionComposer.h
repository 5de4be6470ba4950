#pragma once
// Writes the chords of a song from its progression style list: each item's stretch is
// cut into parts of at most m_max_measures measures; every part gets a chord rhythm,
// a grid of eighth-note cells on which chords change, a pattern from the built-in
// tables and chord colours. The result is m_chords; the compose driver pastes it into
// the song's chord map. Randomness comes from plat::rand, not the random pool.
#include "core/compose/progression_patterns.h"
#include "core/model/CChordEventList.h"
#include "core/styles/progression_settings.h"

#include <cstdint>
#include <vector>

class CProgressionEventList;
class CKeySigEventList;
class CTimeSigEventList;

class CProgressionComposer {
public:
    static constexpr uint32_t NO_CLOCK = 0xFFFFFFFFu;
    static constexpr uint32_t CELL_CLOCKS = 60;  // one eighth note

    CProgressionComposer();
    virtual ~CProgressionComposer();
    CProgressionComposer(const CProgressionComposer&) = delete;
    CProgressionComposer& operator=(const CProgressionComposer&) = delete;

    // ---- inputs, set by the caller ----
    CProgressionEventList* m_styles = nullptr;
    CKeySigEventList* m_key_sigs = nullptr;
    CTimeSigEventList* m_time_sigs = nullptr;
    CChordEventList* m_song_chords = nullptr;  // chords of Keep items
    uint32_t m_from = NO_CLOCK;
    uint32_t m_end = NO_CLOCK;  // first clock after the range
    int32_t m_max_measures = 8;
    int32_t m_max_cells = 24;

    // ---- output ----
    CChordEventList m_chords;

    // 1 when it ran (chords in m_chords from m_from up to m_end), 0 when there was
    // nothing to compose (m_chords empty), including an unset or empty range.
    int compose();

    void compose_part(int measures);
    const PROGRESSION_PATTERN_CHORD* choose_pattern(int chords, bool first, bool last);
    void write_chords(int measures, int cells_per_measure, const PROGRESSION_PATTERN_CHORD* pattern);
    void syncopate_cells(uint8_t* grid, int measures, int cells_per_measure);
    static bool no_syncopation_meter(int numerator, int denominator);
    uint8_t choose_chord_type(const PROGRESSION_PATTERN_CHORD& entry, int mode);
    static int pick_weighted(std::initializer_list<uint8_t> weights);

    // Cells of a measure of the given meter: numerator x 480 / denominator / 60 (0 for a
    // zero numerator or denominator).
    static int cells_per_measure(int numerator, int denominator);

    // ---- working state ----
    const PROGRESSION_SETTINGS* m_style = nullptr;
    std::vector<uint8_t> m_cells;  // m_max_measures x m_max_cells, 1 = a chord starts here
    uint32_t m_clock = NO_CLOCK;
    uint8_t m_key = 0;
    uint8_t m_mode = 0;
    uint8_t m_ts_numerator = 4;
    uint8_t m_ts_denominator = 4;
    int m_cells_per_measure = 8;
    bool m_minor_tables = false;
    bool m_mono = false;
    bool m_start_on_tonic = false;
    int m_ending = 0;  // 0 tonic, 1 fifth, 2 other

private:
    void clear_grid();
    void mark(int cell);
    bool marked(int cell) const;
    void write_phrase(int chords, bool first, bool last, int measures);
    void write_keep_item(const EVENT32& item, const EVENT32& next);
    // The part pattern's remaining chords; cells beyond it write nothing.
    int m_pattern_left = 0;
};
