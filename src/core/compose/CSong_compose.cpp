// CSong::compose: the one entry into the composition engine. It runs the passes of a
// compose mode in a fixed order (progression, style tracks, harmony, drum fills,
// clean-up), records one undo item first and tells the views once at the end.
#include "core/compose/compose_driver.h"

#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/base/user_temp_folder.h"
#include "core/midi/style_patch_lookups.h"
#include "core/model/CStopwatch.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"
#include "core/song/song_undo_hook.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Returns ids rather than pointers, so a set taken before the run can still be compared after
// tracks have been added, removed or sorted.
std::unordered_set<uint32_t> style_track_ids(CSong& song) {
    std::unordered_set<uint32_t> ids;
    for (int i = 0; i < song.m_tracks.get_size(); ++i)
        if (const CSongTrack* t = song.m_tracks.get_at(i); t->is_style_track()) ids.insert(t->m_id);
    return ids;
}

// A style track that was none before the run is still there.
bool style_track_kept(CSong& song, const std::unordered_set<uint32_t>& before) {
    // Takes a fresh set of ids and looks for one missing from the earlier set. A track added and
    // removed again during the run is in neither set, so it does not count.
    for (uint32_t id : style_track_ids(song))
        if (!before.count(id)) return true;
    return false;
}

inline constexpr int UNDO_TYPE_SONG_AND_STYLES = 6;

// Measures first, then prints. The buffer has one byte more than the text because snprintf also
// writes a terminating zero, which the last resize drops: "%i" with 42 gives n = 2, a 3-byte
// buffer and a 2-character result. An empty or failed format returns an empty string.
std::string format(const char* fmt, auto... args) {
    const int n = std::snprintf(nullptr, 0, fmt, args...);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), fmt, args...);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// The optional compose log: a private file in the per-user temporary folder, stamped
// line by line with the stopwatch.
class ComposeLog {
public:
    ComposeLog() {
        if (!g_settings_values.composer_write_log_file_when_composing) return;
        m_file = open_user_temp_file(COMPOSE_LOG_FILE_NAME, "w");
        if (!m_file) return;  // composing does not depend on the log
        m_watch.disabled = 0;
        m_watch.start("compose");
    }
    // Closing here covers every way out of compose(). close() sets m_file to null, so the explicit
    // call at the end of compose() and this one do not close the file twice.
    ~ComposeLog() { close(); }
    ComposeLog(const ComposeLog&) = delete;
    ComposeLog& operator=(const ComposeLog&) = delete;

    bool open() const { return m_file != nullptr; }
    // line(make()), the text made only when the log is open.
    template <class Make>
    void line_of(Make make) {
        if (m_file) line(make());
    }
    void line(const std::string& text) {
        if (!m_file) return;
        std::ostringstream out;
        m_watch.write_line(out, text);
        raw(out.str());
    }
    // Writes the text as it is, without the stopwatch's stamp; line() stamps its text and then
    // ends up here.
    void raw(const std::string& text) {
        if (m_file) std::fwrite(text.data(), 1, text.size(), m_file);
    }
    void close() {
        if (m_file) std::fclose(m_file);
        m_file = nullptr;
    }

private:
    std::FILE* m_file = nullptr;
    CStopwatch m_watch;
};

void update_transport(CSong& song) {
    if (g_song_playback_hooks.update_transport_buttons) g_song_playback_hooks.update_transport_buttons(song);
}

// Clears the busy mark however compose is left, so that a failure never leaves the
// song unplayable.
class BusyGuard {
public:
    // The mark is set before the buttons are updated, so the hook already sees the new state; the
    // destructor keeps the same order when it clears the mark.
    explicit BusyGuard(CSong& song) : m_song(song) {
        m_song.m_busy = 1;
        update_transport(m_song);
    }
    ~BusyGuard() {
        m_song.m_busy = 0;
        update_transport(m_song);
    }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    CSong& m_song;
};

// passes_of_mode fills these flags by position, so a change in the order of the fields must be
// made in each of its rows too.
struct PASSES {
    bool progression, tracks, harmony, drum_fills, clean_orphans;
};

// An unknown mode turns on the first four passes, but choose_tracks picks nothing for it, so the
// track loop has nothing to do and harmony is skipped; progression and drum fills can still run.
PASSES passes_of_mode(int mode) {
    switch (mode) {
        case COMPOSE_SELECTED_TRACKS:
        case COMPOSE_CURRENT_TRACK: return {false, true, true, false, false};
        case COMPOSE_INSTRUMENT_TRACKS: return {true, true, true, true, false};
        case COMPOSE_DRUM_TRACKS: return {false, true, true, true, false};
        case COMPOSE_DRUM_FILLS: return {false, false, false, true, false};
        case COMPOSE_HARMONY: return {false, false, true, false, false};
        case COMPOSE_PROGRESSION: return {true, false, false, false, false};
        case COMPOSE_ALL_TRACKS: return {true, true, true, true, true};
        default: return {true, true, true, true, false};
    }
}

// Picks the style tracks for the track and harmony passes, in song order. Modes without a case of
// their own, such as drum fills or progression alone, get an empty list.
std::vector<CSongTrack*> choose_tracks(CSong& song, int mode) {
    std::vector<CSongTrack*> out;
    CTrackList& tracks = song.m_tracks;
    auto current = [&] {
        CSongTrack* t = song.get_current_track();
        if (t && t->is_style_track()) out.push_back(t);
    };
    // Selected tracks falls back to the current track when nothing is selected. If tracks are
    // selected but none of them is a style track, the result is empty and there is no fallback.
    if (mode == COMPOSE_CURRENT_TRACK || (mode == COMPOSE_SELECTED_TRACKS && tracks.count_selected() == 0)) {
        current();
        return out;
    }
    for (int i = 0; i < tracks.get_size(); ++i) {
        CSongTrack* t = tracks.get_at(i);
        // Linked tracks are the voice tracks of another style track. The splice writes them along
        // with their owner, so choosing them here would handle them a second time.
        if (!t->is_style_track() || tracks.is_linked_id(t->m_id)) continue;
        switch (mode) {
            case COMPOSE_ALL_TRACKS:
            case COMPOSE_HARMONY: out.push_back(t); break;
            case COMPOSE_SELECTED_TRACKS:
                if (t->m_selected) out.push_back(t);
                break;
            case COMPOSE_INSTRUMENT_TRACKS:
                if (t->is_instrument_track()) out.push_back(t);
                break;
            case COMPOSE_DRUM_TRACKS:
                if (t->is_drum_track()) out.push_back(t);
                break;
            default: break;
        }
    }
    return out;
}

// The mode goes into the item's first data byte, where splice_composed_events reads it. An item
// holds until the next one, and the splice does nothing if no item lies at or before its start.
void append_mode_item(CEventList& modes, uint32_t clock, uint8_t mode) {
    // The first item always opens the list at clock 0.
    modes.append_event(modes.is_empty() ? 0 : clock, MODE_ITEM_STATUS, mode, 0, 0);
}

// Builds the track's mode list and musician list from the band style changes of
// from .. thru.
void build_track_lists(CSong& song, CSongTrack& track, uint32_t from, uint32_t thru, CEventList& modes,
                       CCompEventList& musicians, ComposeLog& log) {
    CCompEventList& changes = song.m_band_style_list;
    EVENT32* ev = changes.find_current(from, EV_BAND_STYLE);
    CSongTrack* fill_track = song.m_tracks.find_drum_fill_track(false);
    bool first = true;
    for (; ev && ev->status != EV_END_OF_TRACK && ev->clocks <= thru;
         ev = changes.find_next_from(ev + 1, EV_BAND_STYLE)) {
        // A change whose band style cannot be found adds no item, so the modes and the musician of
        // the change before it run on through its stretch.
        BAND_STYLE* band = song.find_band_style(event_id(*ev));
        if (!band) continue;
        const uint32_t clock = ev->clocks;
        // What happens where no musician plays the track: its old events are erased, unless the
        // track itself is set to Keep.
        const uint8_t own_mode = track.m_compose_mode == TRACK_MODE_KEEP ? TRACK_MODE_KEEP : TRACK_MODE_ERASE;
        // Covers the time before the first change. With the first change at clock 1920, the list
        // starts with own_mode at 0, followed by the musician's mode at 1920.
        if (first && clock != 0) append_mode_item(modes, 0, own_mode);
        first = false;

        const MUSICIAN_STYLE* fill_musician = CSong::find_drum_fill_musician(band);
        bool played = false;
        for (MUSICIAN_STYLE& m : band->musicians) {
            // A band's drum-fill musician also counts as playing on the song's drum-fill track,
            // even when its own track_id names a different one.
            const bool plays = m.track_id == track.m_id || (&m == fill_musician && fill_track == &track);
            // Harmony musicians are left to the harmony pass. A track with no other musician
            // counts as not played here, so the splice erases its old events first unless it is
            // set to Keep.
            if (!plays || m.composer_type == COMPOSER_HARMONY || m.composer_type > COMPOSER_DRUM_FILL) continue;
            played = true;
            // Several musicians of one band may add items at the same clock. The splice drops
            // stretches of zero length, so the last one counts: Erase and then Compose, both at
            // 1920, composes from 1920.
            append_mode_item(modes, clock, m.track_mode);
            // The first composing musician ends the search, so a change adds at most one musician
            // to the list. A drum-fill musician leaves just its mode item and the search goes on.
            if (m.track_mode == TRACK_MODE_COMPOSE && m.composer_type != COMPOSER_DRUM_FILL) {
                musicians.append_musician_style(clock, m.id);
                log.line_of([&] {
                    return format("%s Adding [%s] - name:[%s] stypatch:[%s]\n",
                                  song.m_time_sig_list.clocks_to_text(clock).c_str(), band->name, m.name,
                                  m.style_patch);
                });
                break;
            }
        }
        if (!played) append_mode_item(modes, clock, track.is_style_track() ? own_mode : static_cast<uint8_t>(TRACK_MODE_KEEP));
    }
}

// Turns an inclusive last clock into the first clock after it. The highest clock stays as it is,
// since adding one would wrap to 0 and make the range empty.
uint32_t plus_one(uint32_t clock) { return clock == 0xFFFFFFFFu ? clock : clock + 1; }

// A riff left not compiled (edited in its piano roll, or read in from a MIDI file) is
// compiled as Quick Compile Riff does, so the band plays what its roll shows; one that
// fails stays out of the composers' choice, as before.
void compile_riffs_left_uncompiled(CSong& song, ComposeLog& log) {
    // Goes through references down to each riff, because compile_riff has to work on the song's
    // own riff and not on a copy.
    for (BAND_STYLE& band : song.m_isr_song->band_styles)
        for (MUSICIAN_STYLE& musician : band.musicians)
            for (auto* groups : {&musician.grooves, &musician.transitions})
                for (VORBIN_STYLE& group : *groups)
                    for (RIFF& riff : group.riffs) {
                        if ((riff.flags1 & RIFF_F1_COMPILED) || riff.events.empty()) continue;
                        // A nonzero code means failure. It is logged and the loop goes on, so one
                        // bad riff does not stop the run.
                        const int code = song.compile_riff(&riff);
                        log.line_of([&] {
                            return format("riff [%s] of [%s] %s\n", riff.name, musician.name,
                                          code ? "does not compile" : "compiled");
                        });
                    }
}

}  // namespace

const char* compose_mode_log_text(int mode) {
    switch (mode) {
        case COMPOSE_ALL_TRACKS: return "Composing all tracks";
        case COMPOSE_SELECTED_TRACKS: return "Composing selected tracks";
        case COMPOSE_CURRENT_TRACK: return "Composing current track";
        case COMPOSE_INSTRUMENT_TRACKS: return "Composing instrument tracks";
        case COMPOSE_DRUM_TRACKS: return "Composing drum tracks";
        case COMPOSE_DRUM_FILLS: return "Composing only drum fills";
        case COMPOSE_HARMONY: return "Composing only harmony";
        case COMPOSE_PROGRESSION: return "Composing only progression";
        default: return "Unknown compose mode....\n";
    }
}

// from .. thru is the range handed to the composers, punch_from .. punch_thru the range of the
// song that is written; both include their last clock. The two may differ, so a pass must take
// care which one it uses. undo_name may be null.
void CSong::compose(int32_t mode, uint32_t from, uint32_t thru, uint32_t punch_from, uint32_t punch_thru,
                    const char* undo_name) {
    const SETTINGS_VALUES& s = g_settings_values;
    // 1. Refusal: nothing to compose from.
    if (!m_isr_song || m_isr_song->band_style_count() == 0 || !m_isr_song->lpband_styles()) {
        // Leaves before the undo item and the busy mark, so a refused call changes nothing in the
        // song.
        warning_box(NO_BAND_STYLES_TEXT);
        return;
    }

    // 2. Start.
    CWaitCursor wait;
    // make_voice_track sets this to 1 when the splice turns a blank track into a voice track; the
    // clean-up reads it to decide about sorting.
    m_style_tracks_added = 0;
    const std::unordered_set<uint32_t> style_tracks_before = style_track_ids(*this);
    ComposeLog log;
    BusyGuard busy(*this);
    log.line("*** Starting compose() ***\n");

    // 3. Undo: the whole song with its band styles, before any change.
    if (g_song_add_undo_item)
        g_song_add_undo_item(m_undo_manager, this, UNDO_TYPE_SONG_AND_STYLES, undo_name ? undo_name : "");

    // 3b. Riffs edited since their compile: compiled inside the undo step.
    compile_riffs_left_uncompiled(*this, log);

    // 4.
    if (s.composer_remove_orphan_band_style_changes) remove_orphan_band_style_changes(from, thru);

    // 5.
    const PASSES passes = passes_of_mode(mode);
    COMPOSE_STATE state;
    // The callback holds a reference to log, so log has to be declared before state and outlive
    // it.
    state.log = [&log](const std::string& line) { log.line(line); };

    // 6. Progression pass.
    log.line("=== prog composer\n");
    if (passes.progression && m_progression_composer_enabled) {
        CChordEventList chords;
        // Asked for chords alone, the song composes them also where it has no progression
        // style of its own, from its band styles' own; the other modes keep those chords.
        CProgressionEventList band_led;
        if (mode == COMPOSE_PROGRESSION) band_style_led_progressions(*this, band_led);
        const COMPOSER_STATUS st = compose_progression_chords(
            *this, from, plus_one(thru), s.progression_max_chords_per_measures, s.progression_max_measures_per_part,
            chords, mode == COMPOSE_PROGRESSION ? &band_led : nullptr);
        // A result of 0 leaves the song's chords untouched. A run that succeeds without producing
        // chords clears the punch range instead, so old chords do not stay behind.
        if (st.result) {
            state.progression_composed = true;
            if (chords.count() > 0)
                m_chord_list.paste(chords.events(), punch_from, punch_thru, punch_from, 1, true);
            else
                m_chord_list.remove_range(punch_from, punch_thru, true);
        }
    }

    // 7. Track list.
    log.line("=== set up list of tracks\n");
    // Links are validated and the id set rebuilt before choose_tracks, which relies on it to leave
    // out linked tracks.
    m_tracks.validate_links();
    m_tracks.rebuild_linked_id_set();
    std::vector<CSongTrack*> chosen = choose_tracks(*this, mode);

    // 8. Template composer parameters.
    log.line("=== setting up main composer\n");
    COMPOSE_PARAMETERS& params = state.params;
    params.song = this;
    params.from = from;
    params.thru = thru;
    params.alignment_clocks = m_alignment_clocks;
    params.time_sig_list = &m_time_sig_list;
    params.key_sig_list = &m_key_sig_list;
    params.tempo_list = &m_tempo_list;
    // Unlike the default chord below, this key signature is added to the song itself and stays
    // there after the run.
    if (m_key_sig_list.is_empty()) {
        EVENT32 key{};
        key.status = EV_KEY_SIG;
        m_key_sig_list.append(key);
        m_key_sig_list.ensure_start_key_sig();
    }
    // A song without chords composes over a C major chord that it does not gain.
    CChordEventList default_chords;
    // Tested after the progression pass, so chords just composed are used. default_chords is
    // declared outside this block because params keeps a pointer to it through the later passes.
    if (m_chord_list.is_empty()) {
        default_chords.append_event(0, EV_CHORD, 0, 0, 0);
        params.chord_list = &default_chords;
    } else {
        params.chord_list = &m_chord_list;
    }

    // 9. Track pass.
    if (passes.tracks) {
        log.line("=== starting track compose loop\n");
        log.line_of([&] {
            return format("COMPOSING %s to %s   PUNCHING %s to %s\n\n", m_time_sig_list.clocks_to_text(from).c_str(),
                          m_time_sig_list.clocks_to_text(plus_one(thru)).c_str(),
                          m_time_sig_list.clocks_to_text(punch_from).c_str(),
                          m_time_sig_list.clocks_to_text(plus_one(punch_thru)).c_str());
        });
        log.raw(compose_mode_log_text(mode));
        if (log.open()) log.raw(std::string(61, '-') + "\n\n");
        int position = 0;
        for (CSongTrack* track : chosen) {
            ++position;
            log.line_of([&] {
                return format("---> Processing track %i of %i:%s...\n", position, static_cast<int>(chosen.size()),
                              track->m_name.c_str());
            });
            CEventList modes(true, EVENT_ALLOC_ARRAY);
            CCompEventList musicians;
            build_track_lists(*this, *track, from, thru, modes, musicians, log);
            if (!musicians.is_empty())
                log.line_of([&] {
                    return format("musician list created %i items\n", static_cast<int>(musicians.count()) - 1);
                });

            // A copy for each track: the musician list it points to ends with this turn of the
            // loop, and the shared params must not keep that pointer for the harmony pass.
            COMPOSE_PARAMETERS p = params;
            p.band_style_list = &m_band_style_list;
            p.musician_list = &musicians;
            p.drum_note_map = get_style_patch_drum_map(track->m_style_patch_name);
            p.drop_riff_marks = s.composer_strip_riff_change_events != 0;

            CEventList composed(true, EVENT_ALLOC_HEAP);
            // With no musicians the composed list stays empty, and the splice below still runs to
            // erase or keep stretches as the mode list says.
            if (!s.composer_use_tracks_as_compose_source && !musicians.is_empty()) {
                const COMPOSER_STATUS st =
                    compose_track_with_main_composer(p, 1, s.composer_enable_transitions, composed);
                if (st.result == 0)
                    warning_box(composer_failure_text(st));
                else
                    log.line("\n- - - - - - COMPOSED SUCCESSFULLY - - - - - - \n");
            }
            if (s.composer_strip_riff_change_events) composed.remove_events_of_status(EV_RIFF, false);
            log.line_of([&] {
                return format("Composed %i events on track:%s, \n", static_cast<int>(composed.count()),
                              track->m_name.c_str()) +
                       std::string(66, '|') + "\n\n";
            });
            // Takes the first clock after the range, hence plus_one. Called even for an empty
            // composed list, because erasing is done there too.
            splice_composed_events(composed, modes, punch_from, plus_one(punch_thru), track);
        }
    }
    log.line("=== end track compose loop/start track splicing\n");

    // 10. Harmony pass.
    log.line("=== starting harmony\n");
    if (passes.harmony && !chosen.empty()) {
        // Harmony works on the punch range, not on from .. thru as the track pass does.
        COMPOSE_PARAMETERS p = params;
        p.from = punch_from;
        p.thru = punch_thru;
        p.band_style_list = &m_band_style_list;
        const COMPOSER_STATUS st = compose_harmony_tracks(p, chosen);
        if (st.result) {
            state.events_changed = true;
        } else {
            // A failure without an error code shows no message. Either way the run goes on to the
            // drum fills and the clean-up, and failed just changes which hint is sent at the end.
            if (st.error_code) report_error(st.error_code);
            state.failed = true;
        }
    }

    // 11. Drum-fill pass.
    log.line("=== starting drum fills\n");
    if (passes.drum_fills && m_drum_fills_enabled) run_drum_fill_pass(*this, state, punch_from, punch_thru);

    // 12. Clean-up.
    log.line("=== starting cleanup\n");
    if (mode == COMPOSE_ALL_TRACKS && s.composer_clean_orphaned_style_tracks) {
        if (clean_orphaned_style_tracks() > 0) state.tracks_changed = true;
    } else {
        // The passes may have linked new voice tracks since the first check, so the links are
        // validated once more when no orphan clean-up runs.
        m_tracks.validate_links();
    }
    // Only tracks the run added and kept are sorted in: a fills track made and removed
    // again, empty, leaves the order as it was.
    if (m_style_tracks_added && s.composer_sort_style_tracks_after_compose &&
        style_track_kept(*this, style_tracks_before)) {
        sort_style_tracks();
        state.tracks_changed = true;
    }
    // After a failure one hint for the whole song replaces the finer ones. Otherwise a change of
    // tracks takes the place of the events hint, while changed chords are announced separately.
    if (state.failed) {
        send_hint(nullptr, HINT_SONG_CHANGED, nullptr);
    } else {
        if (state.tracks_changed)
            send_hint(nullptr, HINT_TRACKS_CHANGED, nullptr);
        else if (state.events_changed)
            send_hint(nullptr, HINT_TRACK_EVENTS_CHANGED, nullptr);
        if (state.progression_composed) send_hint(nullptr, HINT_CHORDS_CHANGED, nullptr);
    }
    log.line("=== end of compose()\n\n");
    log.close();
}
