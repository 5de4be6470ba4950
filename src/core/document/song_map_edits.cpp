/*
 * Rewrites the song's event maps (signatures, tempos, chords and the lists beside them) for the
 * edit dialogs, working directly on the lists the song owns. An edit typically stops playback,
 * records an undo item while the old state is still there, changes the lists, puts them back in
 * order and tells the views through the document hooks. Inserting measures is the widest edit: it
 * shifts the maps, then the chosen tracks, then the punch and loop ranges. Clocks are 32 bits wide
 * with 480 to a 4/4 measure, so sums that could pass that width are made in 64 bits first.
 */
#include "core/document/song_map_edits.h"

#include "core/document/CUndoManager.h"
#include "core/document/document_hints.h"
#include "core/model/event32.h"
#include "core/song/CSong.h"
#include "core/song/song_document_hooks.h"

#include <algorithm>

namespace {

constexpr std::uint64_t LAST_CLOCK = 0xFFFFFFFFu;

// Quiet for a song without a document or when no hook is set, so the edits also run on a bare
// song.
void tell_views(CSong& song, int hint) {
    if (song.m_document && g_song_document_hooks.update_all_views)
        g_song_document_hooks.update_all_views(song.m_document, nullptr, hint, nullptr);
}

void mark_modified(CSong& song) {
    if (song.m_document && g_song_document_hooks.set_modified) g_song_document_hooks.set_modified(song.m_document, true);
}

// Must run before the first change to the lists, since the item is made from the song as it stands
// at the call. A song without an undo manager is edited without one.
void record_undo(CSong& song, int type, const char* name) {
    if (song.m_undo_manager) song.m_undo_manager->add_song_item(type, name, &song);
}

// A whole note is 480 clocks: 3/4 gives 3 * 480 / 4 = 360, and so does 6/8. A denominator of 0 or
// less counts as a 4/4 measure.
std::uint32_t measure_length(int numerator, int denominator) {
    return denominator > 0 ? static_cast<std::uint32_t>(numerator) * 480u / static_cast<std::uint32_t>(denominator)
                           : 480u;
}

// The duration field carries the clocks of one beat, 480 / 8 = 60 for an eighth. The measure
// number is not set here; the list has to fill it in.
EVENT32 time_sig_event(std::uint32_t clock, int numerator, int denominator) {
    EVENT32 ev{};
    ev.clocks = clock;
    ev.status = EV_TIME_SIG;
    ev.data1 = static_cast<std::uint8_t>(numerator);
    ev.data2 = static_cast<std::uint8_t>(denominator);
    ev.dur = static_cast<std::uint16_t>(denominator > 0 ? 480 / denominator : 120);
    return ev;
}

// The double remainder brings a negative root into 0 to 11: -1 becomes 11.
EVENT32 key_sig_event(std::uint32_t clock, int root, int mode, bool flats) {
    EVENT32 ev{};
    ev.clocks = clock;
    ev.status = EV_KEY_SIG;
    ev.data1 = static_cast<std::uint8_t>(((root % 12) + 12) % 12);
    ev.data2 = static_cast<std::uint8_t>(valid_key_mode(mode));
    ev.flags = flats ? KEY_SIG_FLATS : 0;
    return ev;
}

bool has_event_at(CEventList& list, std::uint32_t clock, std::uint8_t status) {
    for (std::uint32_t i = 0; i < list.count(); ++i)
        if (list[i].clocks == clock && list[i].status == status) return true;
    return false;
}

// Moves the song-level lists together, so that chords, styles, fills, texts and signatures keep
// their places relative to one another. A new song-level list has to be added here, or its events
// stay behind when measures are inserted. Track events are shifted separately by insert_measures.
void shift_song_lists(CSong& song, std::int32_t length, std::uint32_t at) {
    for (CEventList* list : std::initializer_list<CEventList*>{
             &song.m_tempo_list, &song.m_chord_list, &song.m_measure_line_breaks_list,
             &song.m_measures_per_line_list, &song.m_band_style_list, &song.m_drum_fill_list, &song.m_key_sig_list,
             &song.m_time_sig_list})
        list->shift_from(length, at);
    song.m_comments_list.shift_from(length, at);
    song.m_part_name_list.shift_from(length, at);
    song.m_progression_style_list.shift_from(length, at);
}

// A range in .. end (exclusive) after inserting `length` at `at`.
void move_range(std::uint32_t& in, std::uint64_t& end, std::uint32_t at, std::uint64_t length) {
    // An insertion at or before the start moves the range whole; one inside it makes it longer;
    // one at or after its end leaves it alone. With a range of 480 to 1920 and 480 clocks put in
    // at 960, the start stays and the end becomes 2400.
    if (in >= at) {
        in = static_cast<std::uint32_t>(in + length);
        end += length;
    } else if (at < end) {
        end += length;
    }
}

// Opens the gap in the maps and gives it its own signatures, then restores the old ones behind it.
// Two measures of 3/4 put into a 4/4 song at 1920 take 720 clocks: 3/4 lands at 1920 and 4/4
// returns at 2640.
void insert_into_measures(CSong& song, const INSERT_MEASURES_START& s, std::uint32_t length) {
    const std::uint32_t at = s.at_clocks;
    CTimeSigEventList& times = song.m_time_sig_list;
    CKeySigEventList& keys = song.m_key_sig_list;
    times.ensure_start_time_sig();
    keys.ensure_start_key_sig();
    // The signatures in force are copied by value before the shift, because the lists they point
    // into are about to change.
    const EVENT32* old_time = times.time_sig_at(at);
    const EVENT32 old_time_sig = old_time ? *old_time : time_sig_event(0, 4, 4);
    const EVENT32* old_key = keys.key_sig_at(at);
    const EVENT32 old_key_sig = old_key ? *old_key : key_sig_event(0, 0, 0, false);
    shift_song_lists(song, static_cast<std::int32_t>(length), at);

    times.insert_time_sig(time_sig_event(at, s.numerator, s.denominator));
    // A signature already standing at the end of the gap governs the music there and must not be
    // replaced by the old one.
    if (!has_event_at(times, at + length, EV_TIME_SIG)) {
        EVENT32 again = old_time_sig;
        again.clocks = at + length;
        times.insert_time_sig(again);
    }
    keys.insert_key_sig(key_sig_event(at, s.key_root, s.key_mode, s.key_flats));
    if (!has_event_at(keys, at + length, EV_KEY_SIG)) {
        EVENT32 again = old_key_sig;
        again.clocks = at + length;
        keys.insert_key_sig(again);
    }
    song.realign_event_lists();
}

// Choice 0 takes every track, 1 the current one, 2 the selected ones; another value gives an empty
// list, so no track is shifted.
std::vector<std::uint32_t> insert_tracks(CSong& song, int choice) {
    std::vector<std::uint32_t> indexes;
    for (int i = 0; i < song.m_tracks.get_size(); ++i) {
        const bool chosen = choice == 0 || (choice == 1 && i == song.get_current_track_index()) ||
                            (choice == 2 && song.m_tracks.get_at(i)->m_selected);
        if (chosen) indexes.push_back(static_cast<std::uint32_t>(i));
    }
    return indexes;
}

// 288 is 24 octaves, added so that the remainder is not negative for downward steps: 2 down 5 is
// (2 - 5 + 288) % 12 = 9.
int transposed(int pitch_class, int half_steps) { return (pitch_class + half_steps + 288) % 12; }

}  // namespace

// Unit 1 is a count of ticks and unit 0 a count of measures; another unit gives a flat 480.
// Negative counts become 0. The product is made in 64 bits so that insert_measures can compare a
// huge count with its limits before narrowing it.
std::uint64_t insert_measures_length(const INSERT_MEASURES_START& s) {
    if (s.unit == 1) return static_cast<std::uint64_t>(std::max(s.count_ticks, 0));
    if (s.unit != 0) return 480;
    return std::uint64_t{measure_length(s.numerator, s.denominator)} *
           static_cast<std::uint64_t>(std::max(s.count_measures, 0));
}

bool insert_measures(CSong& song, const INSERT_MEASURES_START& s) {
    const std::uint64_t length = insert_measures_length(s);
    // An insertion point past the song's end counts as the end, so the limit also holds there.
    const std::uint64_t end = std::max<std::uint64_t>(song.get_end_clocks(true), s.at_clocks);
    // The shift takes a signed 32-bit length, hence the first limit; the second keeps the moved
    // end below the last clock. Both are tested before playback stops or an undo item is made.
    if (length > INT32_MAX || end + length >= LAST_CLOCK) return false;
    const auto l = static_cast<std::uint32_t>(length);
    song.stop_if_playing();
    record_undo(song, UNDO_SONG, "Insert Measures");
    // The maps move only for whole measures. A length in ticks need not fill a measure, so it can
    // move track events but leaves signatures, punch and loop as they are.
    const bool measures = s.blank_measures && s.unit == 0;
    if (measures) insert_into_measures(song, s, l);
    if (s.blank_tracks)
        for (std::uint32_t i : insert_tracks(song, s.tracks_choice))
            song.m_tracks.get_at(static_cast<int>(i))->m_event_list.shift_from(static_cast<std::int32_t>(l), s.at_clocks);
    // The stored punch-out is the last clock inside the range, so it is raised by one for
    // move_range and lowered again after: 1919 goes in as 1920. The loop end below is treated the
    // same way.
    if (measures && s.adjust_punch) {
        std::uint32_t in = song.m_punch_in;
        std::uint64_t out_end = std::uint64_t{song.m_punch_out} + 1;
        move_range(in, out_end, s.at_clocks, l);
        song.set_punch_range(in, static_cast<std::uint32_t>(out_end - 1), true);
    }
    if (measures && s.adjust_loop) {
        std::uint32_t from = song.m_loop_from;
        std::uint64_t to_end = std::uint64_t{song.m_loop_to} + 1;
        move_range(from, to_end, s.at_clocks, l);
        song.set_loop_range(from, static_cast<std::uint32_t>(to_end - 1), false, true);
    }
    song.clear_selection(true, nullptr, true, false);
    tell_views(song, HINT_SONG_CHANGED);
    return true;
}

void change_key_sig(CSong& song, const KEY_SIG_START& key) {
    song.stop_if_playing();
    record_undo(song, UNDO_KEY_SIGS, "Change Key Signature");
    CKeySigEventList& keys = song.m_key_sig_list;
    // From is pulled back to its measure's start: in 4/4 a From of 2000 gives 1920. Key signatures
    // from there through Thru go, and a later one still takes over where it stands.
    const std::uint32_t start = song.m_time_sig_list.measure_start_at(key.range.from);
    keys.remove_range(start, std::max(start, key.range.thru), true);
    keys.insert_key_sig(key_sig_event(start, key.root, key.mode, key.flats));
    keys.ensure_start_key_sig();
    keys.realign_key_sigs(song.m_time_sig_list);
    tell_views(song, HINT_KEY_SIGS_CHANGED);
}

// Sets the signature at one measure and moves the later ones by the difference in measure length.
// From 4/4 to 3/4 that is 360 - 480 = -120, so a later signature at 3840 goes to 3720 before the
// lists are realigned.
void change_time_sig(CSong& song, const TIME_SIG_START& sig) {
    song.stop_if_playing();
    record_undo(song, UNDO_SONG, "Change Time Signature");
    CTimeSigEventList& times = song.m_time_sig_list;
    times.strip_redundant();
    times.ensure_start_time_sig();
    const std::uint32_t at = times.measure_to_clocks(std::max(sig.measure, 0));
    EVENT32* old = times.time_sig_at(at);
    // Worked out before the signature is written, because the branch below may overwrite the very
    // event that gives the old length.
    const std::int64_t difference = std::int64_t{measure_length(sig.numerator, sig.denominator)} -
                                    (old ? std::int64_t{CTimeSigEventList::measure_length(*old)} : 480);
    std::uint32_t changed = 0;
    // A signature that starts exactly at this measure is edited in place; one that began earlier
    // must keep its own measures, so a new event is added instead.
    if (old && old->clocks == at) {
        old->data1 = static_cast<std::uint8_t>(sig.numerator);
        old->data2 = static_cast<std::uint8_t>(sig.denominator);
        old->dur = static_cast<std::uint16_t>(480 / std::max(sig.denominator, 1));
        changed = times.index_of(old);
    } else if (EVENT32* added = times.insert(time_sig_event(at, sig.numerator, sig.denominator), false)) {
        // Renumbered only after the later signatures moved: renumbering first would snap
        // them to the new measures as well.
        changed = times.index_of(added);
    }
    for (std::uint32_t i = changed + 1; i < times.count(); ++i) {
        EVENT32& ev = times[i];
        if (ev.status != EV_TIME_SIG) continue;
        // The sum is signed and 64 bits wide, so a shorter measure cannot wrap it below zero. The
        // clamp keeps a signature from landing before the changed one or on the last clock.
        ev.clocks = static_cast<std::uint32_t>(std::clamp<std::int64_t>(ev.clocks + difference, at, LAST_CLOCK - 1));
    }
    times.update_measure_numbers();
    song.realign_event_lists();
    tell_views(song, HINT_TIME_SIGS_CHANGED);
}

// Both ends of the range are included. The undo type matches the lists that will change, so chords
// and keys transposed together come back in one step.
TransposeChordsResult transpose_chords(CSong& song, const CLOCK_RANGE& range, const TRANSPOSE_CHORDS_KEPT& how) {
    if (!how.chords && !how.key_sigs) return TransposeChordsResult::nothing_chosen;
    mark_modified(song);
    const bool chords = how.chords, keys = how.key_sigs;
    if (chords && keys) record_undo(song, UNDO_CHORDS_AND_KEY_SIGS, "Transpose Chords and Key Sigs");
    else if (chords) record_undo(song, UNDO_CHORDS, "Transpose Chords");
    else record_undo(song, UNDO_KEY_SIGS, "Transpose Key Sigs");
    if (chords) {
        CEventList& list = song.m_chord_list;
        for (std::uint32_t i = 0; i < list.count(); ++i) {
            EVENT32& ev = list[i];
            if (ev.status != EV_CHORD || ev.clocks < range.from || ev.clocks > range.thru) continue;
            ev.data1 = static_cast<std::uint8_t>(transposed(ev.data1, how.half_steps));
            // The low byte of the duration field is a second pitch class and moves with data1,
            // while the high byte is kept: 0x0307 up 7 becomes 0x0302.
            ev.dur = static_cast<std::uint16_t>((ev.dur & 0xFF00) | transposed(ev.dur & 0xFF, how.half_steps));
        }
        tell_views(song, HINT_CHORDS_CHANGED);
    }
    if (keys) {
        CKeySigEventList& list = song.m_key_sig_list;
        // Makes sure there is a key at the start, so a song without one still has a key to
        // transpose.
        list.ensure_start_key_sig();
        for (std::uint32_t i = 0; i < list.count(); ++i) {
            EVENT32& ev = list[i];
            if (ev.status != EV_KEY_SIG || ev.clocks < range.from || ev.clocks > range.thru) continue;
            ev.data1 = static_cast<std::uint8_t>(transposed(ev.data1, how.half_steps));
        }
        tell_views(song, HINT_KEY_SIGS_CHANGED);
    }
    return TransposeChordsResult::done;
}

void respell_chords(CSong& song, const CLOCK_RANGE& range, int spelling) {
    song.stop_if_playing();
    record_undo(song, UNDO_CHORDS, "Chord Enharmonics");
    // The four flags are cleared before the chosen pair is set, so sharp and flat are never both
    // left on. With SPELL_BY_KEY nothing is set again and no spelling is forced. Pitches stay
    // untouched.
    constexpr std::uint8_t all = CHORD_ROOT_SHARP | CHORD_ROOT_FLAT | CHORD_BASS_SHARP | CHORD_BASS_FLAT;
    const std::uint8_t set = spelling == SPELL_SHARPS ? (CHORD_ROOT_SHARP | CHORD_BASS_SHARP)
                             : spelling == SPELL_FLATS ? (CHORD_ROOT_FLAT | CHORD_BASS_FLAT)
                                                       : 0;
    CEventList& list = song.m_chord_list;
    for (std::uint32_t i = 0; i < list.count(); ++i) {
        EVENT32& ev = list[i];
        if (ev.status != EV_CHORD || ev.clocks < range.from || ev.clocks > range.thru) continue;
        ev.flags = static_cast<std::uint8_t>((ev.flags & ~all) | set);
    }
    tell_views(song, HINT_CHORDS_CHANGED);
}

namespace {

// Closes a tempo edit; stripping comes before the views are told, so they see the finished list.
void finish_tempo_edit(CSong& song) {
    song.m_tempo_list.strip_redundant();
    tell_views(song, HINT_TEMPO_CHANGED);
}

void start_tempo_edit(CSong& song, const char* name) {
    song.stop_if_playing();
    mark_modified(song);
    record_undo(song, UNDO_TEMPOS, name);
}

}  // namespace

void insert_tempo_changes(CSong& song, const CLOCK_RANGE& range, const TEMPO_CHANGES_KEPT& ramp) {
    start_tempo_edit(song, "Insert Tempo Changes");
    // The values are clamped here because the ramp takes them as given; a step of 0 or less
    // becomes 1.
    song.m_tempo_list.ramp(range.from, range.thru, CTempoEventList::clamp_tempo(ramp.start_tempo),
                           CTempoEventList::clamp_tempo(ramp.end_tempo),
                           static_cast<std::uint32_t>(std::clamp(ramp.step, 1, 65535)));
    finish_tempo_edit(song);
}

void delete_tempo_changes(CSong& song, const CLOCK_RANGE& range) {
    start_tempo_edit(song, "Delete Tempo Changes");
    // Starting at clock 1 keeps the song's opening tempo out of reach of the removal. A range of 0
    // to 960 therefore removes from 1 to 960, and a reversed range removes nothing.
    const std::uint32_t from = std::max<std::uint32_t>(range.from, 1);
    const std::uint32_t thru = std::max<std::uint32_t>(range.thru, 1);
    if (from <= thru) song.m_tempo_list.remove_range(from, thru, true);
    finish_tempo_edit(song);
}
