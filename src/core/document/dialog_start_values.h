#pragma once
// The values the song-level edit dialogs start from, as the document's commands take
// them from the time selection, the song position and the song's maps.
#include "core/model/clock_range.h"

#include <cstdint>

class CSong;

// The time selection (thru its end minus 1, or 0 when the end is 0), else the song
// position for both.
CLOCK_RANGE selection_or_position(const CSong& song);

struct KEY_SIG_START {
    CLOCK_RANGE range;
    int root = 0;    // 0-11
    int mode = 0;    // 0-6
    bool flats = false;
};
// As selection_or_position, but without a selection both ends are the start of the
// measure holding the song position; the key in force at From (C Ionian when none).
KEY_SIG_START key_sig_start(CSong& song);

struct TIME_SIG_START {
    int measure = 0;   // 0-based
    int numerator = 4;
    int denominator = 4;
};
// Makes the time signature map start at clock 0, then the measure of the selection
// start or the song position and the signature in force at its start (4/4 when none).
TIME_SIG_START time_sig_start(CSong& song);

struct INSERT_MEASURES_KEPT {
    int count_measures = 8;
    int count_ticks = 480;
};
// What the Insert Measures dialog starts from.
struct INSERT_MEASURES_START {
    std::uint32_t at_clocks = 0;   // start of the measure of the selection start, else of the position
    int numerator = 4;
    int denominator = 4;
    int key_root = 0;
    int key_mode = 0;
    bool key_flats = false;
    int count_measures = 8;
    int count_ticks = 480;
    bool from_selection = false;   // the counts came from the time selection
    int unit = 0;                  // measures
    int tracks_choice = 0;         // 2 when any track is selected
    bool blank_tracks = true;
    bool blank_measures = true;
    bool adjust_loop = true;
    bool adjust_punch = true;
};
INSERT_MEASURES_START insert_measures_start(CSong& song, const INSERT_MEASURES_KEPT& kept);
// After an OK: the counts are kept only when the run started from a time selection.
void keep_insert_measures_counts(INSERT_MEASURES_KEPT& kept, const INSERT_MEASURES_START& after_ok);

// Values the dialogs keep for the run of the program (not saved).
struct TRANSPOSE_CHORDS_KEPT {
    int half_steps = 0;
    bool chords = true;
    bool key_sigs = true;
};
struct TEMPO_CHANGES_KEPT {
    int start_tempo = 0;   // 0: first use, becomes 120, 120, 1
    int end_tempo = 0;
    int step = 0;
};
// Fills first-use values of the Insert Tempo Changes dialog.
void prepare_tempo_changes_kept(TEMPO_CHANGES_KEPT& kept);
