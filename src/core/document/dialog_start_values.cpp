/*
 * Derives the starting values of the song-level edit dialogs from the time selection, or from the
 * song position when nothing is selected, and from the time and key signature maps. When a map has
 * no entry at that clock, the defaults of the returned struct stand. time_sig_start can also alter
 * the song's time signature map. The kept structs carry values from one run of a dialog to the
 * next, so the caller must pass the same struct each time.
 */
#include "core/document/dialog_start_values.h"

#include "core/song/CSong.h"

#include <algorithm>

CLOCK_RANGE selection_or_position(const CSong& song) {
    if (song.has_selection()) {
        const std::uint32_t to = song.get_select_to();
        // The selection end is exclusive, so 0 to 1920 becomes 0 to 1919. An end of 0 stays 0,
        // because the unsigned subtraction would wrap to a huge clock.
        return {song.get_select_from(), to == 0 ? 0 : to - 1};
    }
    return {song.get_current_clocks(), song.get_current_clocks()};
}

KEY_SIG_START key_sig_start(CSong& song) {
    KEY_SIG_START start;
    if (song.has_selection()) {
        start.range = selection_or_position(song);
    } else {
        const std::uint32_t measure = song.m_time_sig_list.measure_start_at(song.get_current_clocks());
        start.range = {measure, measure};
    }
    if (const EVENT32* key = song.m_key_sig_list.key_sig_at(start.range.from)) {
        start.root = key->data1 % 12;
        start.mode = key->data2 % 7;
        start.flats = (key->flags & KEY_SIG_FLATS) != 0;
    }
    return start;
}

TIME_SIG_START time_sig_start(CSong& song) {
    CTimeSigEventList& list = song.m_time_sig_list;
    // Adds 4/4 at clock 0 or moves the first signature there; a held map or one being
    // repaired is left as it is.
    list.ensure_start_time_sig();
    TIME_SIG_START start;
    const std::uint32_t at = song.has_selection() ? song.get_select_from() : song.get_current_clocks();
    start.measure = list.measure_at(at);
    if (const EVENT32* ts = list.time_sig_at(list.measure_to_clocks(start.measure))) {
        start.numerator = ts->data1;
        start.denominator = ts->data2;
    }
    return start;
}

void prepare_tempo_changes_kept(TEMPO_CHANGES_KEPT& kept) {
    // A nonzero start tempo means the values were filled before, so all three stay untouched.
    if (kept.start_tempo != 0) return;
    kept.start_tempo = 120;
    kept.end_tempo = 120;
    kept.step = 1;
}

INSERT_MEASURES_START insert_measures_start(CSong& song, const INSERT_MEASURES_KEPT& kept) {
    INSERT_MEASURES_START start;
    CTimeSigEventList& times = song.m_time_sig_list;
    const bool selection = song.has_selection();
    start.at_clocks = times.measure_start_at(selection ? song.get_select_from() : song.get_current_clocks());
    if (const EVENT32* ts = times.time_sig_at(start.at_clocks)) {
        start.numerator = ts->data1;
        start.denominator = ts->data2;
    }
    if (const EVENT32* key = song.m_key_sig_list.key_sig_at(start.at_clocks)) {
        start.key_root = key->data1 % 12;
        start.key_mode = key->data2 % 7;
        start.key_flats = (key->flags & KEY_SIG_FLATS) != 0;
    }
    if (selection) {
        const int first = times.measure_at(start.at_clocks);
        // Looks at the last clock inside the exclusive end: in 4/4, 480 to 1440 spans measures 1
        // and 2, a count of 2.
        const int last = times.measure_at(song.get_select_to() - 1);
        start.count_measures = std::max(1, last - first + 1);
        // A 4/4 measure is 480 clocks, so 3/4 gives 3 * 480 / 4 = 360. The signature at the first
        // measure serves for the whole count, even if it changes within the selection.
        const int length = start.denominator > 0 ? start.numerator * 480 / start.denominator : 480;
        start.count_ticks = start.count_measures * length;
        start.from_selection = true;
    } else {
        start.count_measures = kept.count_measures;
        start.count_ticks = kept.count_ticks;
    }
    start.tracks_choice = song.count_selected_tracks() > 0 ? 2 : 0;
    return start;
}

void keep_insert_measures_counts(INSERT_MEASURES_KEPT& kept, const INSERT_MEASURES_START& after_ok) {
    if (!after_ok.from_selection) return;
    kept.count_measures = after_ok.count_measures;
    kept.count_ticks = after_ok.count_ticks;
}
