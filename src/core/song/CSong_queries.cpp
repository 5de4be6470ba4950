// Finding, inserting and deleting tracks, audibility, the song end, the time selection
// and the whole-song edits.
#include "core/song/CSong.h"

#include "core/midi/style_patch_lookups.h"
#include "core/midi/style_patches.h"
#include "core/song/song_engine.h"

#include <algorithm>

// ---- tracks -----------------------------------------------------------------------

int CSong::get_current_track_index() const {
    // The song does not store the current track; the document's hook supplies it, and -1 stands
    // for none.
    if (!m_document || !g_song_document_hooks.current_track_index) return -1;
    return g_song_document_hooks.current_track_index(m_document);
}

CSongTrack* CSong::get_current_track() const {
    const int index = get_current_track_index();
    // The index comes from outside the song, so it is checked against the track list before use.
    return index >= 0 && index < m_tracks.get_size() ? m_tracks.get_at(index) : nullptr;
}

CSongTrack* CSong::find_track_by_id(uint32_t id) const {
    // Id 0 means no track, so a track that carries 0 cannot be found by id.
    if (!id) return nullptr;
    for (int i = 0; i < m_tracks.get_size(); ++i)
        if (m_tracks.get_at(i)->m_id == id) return m_tracks.get_at(i);
    return nullptr;
}

int CSong::index_of_track_id(uint32_t id) const {
    if (!id) return -1;
    for (int i = 0; i < m_tracks.get_size(); ++i)
        if (m_tracks.get_at(i)->m_id == id) return i;
    return -1;
}

CSongTrack* CSong::find_track_by_event_list(const CEventList* list) const {
    const int index = index_of_event_list_track(list);
    return index >= 0 ? m_tracks.get_at(index) : nullptr;
}

int CSong::index_of_event_list_track(const CEventList* list) const {
    if (!list) return -1;
    // The match is on the address of the track's own list, not its contents, so a copy of the list
    // finds nothing.
    for (int i = 0; i < m_tracks.get_size(); ++i)
        if (&m_tracks.get_at(i)->m_event_list == list) return i;
    return -1;
}

MUSICIAN_STYLE* CSong::find_band_style_musician_for_track(BAND_STYLE* band_style, const CSongTrack* track) const {
    if (!band_style || !track) return nullptr;
    // The first match wins, and the result points into the band style itself, so changes through
    // it alter the style.
    for (MUSICIAN_STYLE& m : band_style->musicians)
        if (m.track_id == track->m_id && m.composer_type < COMPOSER_DRUM_FILL) return &m;
    return nullptr;
}

// The outputs are written only on success. The channel is not reserved: until a track takes it,
// the same call can return it again.
bool CSong::find_open_channel_for_musician(const MUSICIAN_STYLE* musician, uint8_t& port, uint8_t& channel,
                                           uint16_t& bank, uint8_t& program) {
    if (!musician) return false;
    bool used[32][16] = {};
    for (int i = 0; i < m_tracks.get_size(); ++i) {
        CSongTrack* t = m_tracks.get_at(i);
        if (t->is_blank() || t->m_channel > 15) continue;
        // Ports are folded modulo 32 here and for the patch, so ports 1 and 33 share a row.
        used[t->m_port % 32][t->m_channel] = true;
    }
    // The length is bounded by the field size, so a name that fills the whole field without a
    // terminator is still read correctly.
    const std::string name(musician->style_patch, strnlen(musician->style_patch, sizeof musician->style_patch));
    const STYLE_PATCH* patch = name.empty() ? nullptr : find_style_patch(name, g_style_patch_table, 0);
    if (!patch) return false;
    const uint8_t patch_port = static_cast<uint8_t>(patch->port % 32);
    for (int b = 0; b < 16; ++b) {
        if (!patch->channels[b]) continue;
        // A drum patch takes its first permitted channel even when tracks use it. For others, with
        // channels 3 and 5 permitted and 3 in use, the answer is 5.
        if (patch->is_drum || !used[patch_port][b]) {
            port = patch_port;
            channel = static_cast<uint8_t>(b);
            bank = static_cast<uint16_t>(patch->bank);
            program = patch->program;
            return true;
        }
    }
    return false;
}

bool CSong::insert_blank_track(int index, bool hint) {
    const int count = m_tracks.get_size();
    if (index < 0 || index >= count) return false;
    CSongTrack* last = m_tracks.get_at(count - 1);
    // The blank track is taken from the end of the list, so the track count stays the same; if the
    // last track is in use, nothing is inserted.
    if (!last->is_blank()) return false;
    m_tracks.remove_at(count - 1);
    m_tracks.insert_track(index, last, m_next_track_id);
    if (hint) send_hint(nullptr, HINT_TRACKS_CHANGED, nullptr);
    return true;
}

// The track object is not destroyed but emptied and put back at the end, so the count holds and
// the tracks after index move down by one.
bool CSong::delete_track(int index, bool hint) {
    if (index < 0 || index >= m_tracks.get_size()) return false;
    CSongTrack* track = m_tracks.get_at(index);
    m_tracks.remove_at(index);
    track->reset();
    track->m_song = this;
    m_tracks.add_track(track, m_next_track_id);
    if (m_document) {
        // The event list address still identifies the reused track object. The vector is local, so
        // a receiver must not keep the pointer to it.
        std::vector<CEventList*> removed{&track->m_event_list};
        send_hint(nullptr, HINT_TRACKS_DELETED, &removed);
        if (hint) send_hint(nullptr, HINT_TRACKS_CHANGED, nullptr);
    }
    return true;
}

bool CSong::delete_selected_tracks(bool hint) {
    std::vector<CEventList*> removed;
    bool ok = true;
    // Going down matters because each deletion shifts the later tracks: deleting 2 before 3 would
    // move 3 to position 2 and an upward loop would skip it.
    for (int i = m_tracks.get_size() - 1; i >= 0; --i) {
        CSongTrack* t = m_tracks.get_at(i);
        if (!t->m_selected) continue;
        removed.push_back(&t->m_event_list);
        if (!delete_track(i, false)) {
            ok = false;
            break;
        }
    }
    // After a failure the hint carries null instead of a partial list. With no track selected it
    // carries an empty list and the result is true.
    send_hint(nullptr, HINT_TRACKS_DELETED, ok ? &removed : nullptr);
    if (hint) send_hint(nullptr, HINT_TRACKS_CHANGED, nullptr);
    return ok;
}

void CSong::collect_track_indices(int scope, std::vector<uint32_t>& out, int track_index) {
    out.clear();
    if (scope == SCOPE_GIVEN || scope == SCOPE_GIVEN_2) {
        // The given index goes in as it is, so the caller must pass one that exists. An unknown
        // scope leaves out empty.
        out.push_back(static_cast<uint32_t>(track_index));
        return;
    }
    for (int i = 0; i < m_tracks.get_size(); ++i) {
        CSongTrack* t = m_tracks.get_at(i);
        bool take = false;
        switch (scope) {
            case SCOPE_SELECTED: take = t->m_selected != 0; break;
            case SCOPE_ALL: take = true; break;
            case SCOPE_INSTRUMENT: take = t->is_instrument_track(); break;
            case SCOPE_DRUM: take = t->is_drum_track(); break;
            case SCOPE_STYLE: take = t->is_style_track(); break;
            case SCOPE_MIDI: take = t->is_midi_track(); break;
            default: break;
        }
        if (take) out.push_back(static_cast<uint32_t>(i));
    }
}

// ---- mute and solo ----------------------------------------------------------------

bool CSong::set_track_solo(const CEventList* list, uint8_t value) {
    CSongTrack* track = find_track_by_event_list(list);
    if (!track || !track->is_in_use()) return false;
    // Solo is exclusive: switching one on clears all the others first, while a value of 0 touches
    // just this track.
    if (value)
        for (int i = 0; i < m_tracks.get_size(); ++i) m_tracks.get_at(i)->m_solo = 0;
    track->m_solo = value;
    send_track_audibility();
    send_hint(nullptr, HINT_TRACK_SOLO_CHANGED, nullptr);
    return true;
}

void CSong::send_track_audibility() {
    bool any_solo = false;
    for (int i = 0; i < m_tracks.get_size(); ++i) {
        CSongTrack* t = m_tracks.get_at(i);
        // Mute and solo are dropped from blank tracks first, since a solo left on an empty track
        // would silence all the others.
        if (t->is_blank()) {
            t->m_mute = 0;
            t->m_solo = 0;
        }
        any_solo = any_solo || t->m_solo;
    }
    m_track_audible.fill(0);
    const int n = std::min(m_tracks.get_size(), SONG_TRACK_COUNT);
    for (int i = 0; i < n; ++i) {
        const CSongTrack* t = m_tracks.get_at(i);
        // Once any track is soloed, mute no longer counts: a track with both flags is audible.
        // This needs the finished any_solo, hence the second loop.
        m_track_audible[static_cast<std::size_t>(i)] = any_solo ? (t->m_solo ? 1 : 0) : (t->m_mute ? 0 : 1);
    }
    song_engine_set_track_audibility(m_track_audible.data());
}

// ---- song end ---------------------------------------------------------------------

namespace {

uint32_t last_real_clock(const CEventList& list) {
    // The backward walk skips end markers and relies on the list being in clock order. An empty
    // list, or one with just markers, gives 0.
    for (uint32_t i = list.count(); i > 0; --i)
        if (list[i - 1].status != EV_END_OF_TRACK) return list[i - 1].clocks;
    return 0;
}

}  // namespace

uint32_t CSong::get_last_event_clock() {
    // These calls may add starting items to the lists, so asking for the last clock can change the
    // song and the method is not const.
    m_time_sig_list.ensure_start_time_sig();
    m_key_sig_list.ensure_start_key_sig();
    m_measures_per_line_list.ensure_start_item();
    uint32_t last = 0;
    for (const CEventList* list :
         {static_cast<const CEventList*>(&m_tempo_list), static_cast<const CEventList*>(&m_time_sig_list),
          static_cast<const CEventList*>(&m_key_sig_list), static_cast<const CEventList*>(&m_chord_list),
          static_cast<const CEventList*>(&m_comments_list.items()),
          static_cast<const CEventList*>(&m_part_name_list.items()),
          static_cast<const CEventList*>(&m_measure_line_breaks_list),
          static_cast<const CEventList*>(&m_measures_per_line_list),
          static_cast<const CEventList*>(&m_band_style_list)})
        last = std::max(last, last_real_clock(*list));
    for (int i = 0; i < m_tracks.get_size(); ++i) last = std::max(last, last_real_clock(m_tracks.get_at(i)->m_event_list));
    return last;
}

uint32_t CSong::get_end_clocks(bool next_measure) {
    const uint32_t last = get_last_event_clock();
    // The end is exclusive. With the last event at 4000 and 1920-clock measures it is 4001, or
    // 5760 when rounded to the next measure line; get_last_clock gives 4000 or 5759.
    if (!next_measure) return last + 1;
    uint32_t start = 0, next = 0;
    m_time_sig_list.measure_bounds(last, start, next);
    return next;
}

uint32_t CSong::get_last_clock(bool next_measure) {
    const uint32_t end = get_end_clocks(next_measure);
    return end ? end - 1 : 0;
}

// ---- time selection ---------------------------------------------------------------

void CSong::clear_selection(bool hint, void* sender, bool clear_marks, bool clear_tracks) {
    // The time range is cleared on every call; the flags decide only about event marks and track
    // selection.
    m_select_from = m_select_to = 0;
    for (int i = 0; i < m_tracks.get_size(); ++i) {
        CSongTrack* t = m_tracks.get_at(i);
        if (clear_marks) t->m_event_list.clear_selection();
        if (clear_tracks) t->m_selected = 0;
    }
    if (clear_marks) {
        m_tempo_list.clear_selection();
        m_time_sig_list.clear_selection();
        m_key_sig_list.clear_selection();
        m_chord_list.clear_selection();
        m_comments_list.items().clear_selection();
        m_part_name_list.items().clear_selection();
        m_measure_line_breaks_list.clear_selection();
        m_measures_per_line_list.clear_selection();
        m_band_style_list.clear_selection();
        m_progression_style_list.items().clear_selection();
        m_drum_fill_list.clear_selection();
    }
    if (hint) send_hint(sender, HINT_TIME_SELECTION_CHANGED, nullptr);
}

void CSong::set_selection(uint32_t from, uint32_t to, bool hint, void* sender) {
    // The hint is held back here so that listeners get one notice, after the new range is in
    // place. Track selection survives.
    clear_selection(false, nullptr, true, false);
    m_select_from = from;
    m_select_to = std::max(to, from);
    if (hint) send_hint(sender, HINT_TIME_SELECTION_CHANGED, nullptr);
}

bool CSong::is_in_selection(uint32_t clock) const {
    // An empty selection leaves early, which also keeps m_select_to - 1 from wrapping at 0. For
    // 100 to 200, clock 199 is inside and 200 is not.
    if (m_select_from >= m_select_to) return false;
    return clock >= m_select_from && clock <= m_select_to - 1;
}

bool CSong::is_event_selected(const EVENT32& ev, const CEventList& list) const {
    // A time selection takes precedence over event marks; the list is asked only when there is
    // none, with an empty range.
    if (has_selection()) return ev.clocks >= m_select_from && ev.clocks < m_select_to;
    return list.in_range_or_selected(ev, 0, 0);
}

// ---- whole-song edits -------------------------------------------------------------

void CSong::transpose(int n, bool tracks, bool chords, bool key_sigs) {
    if (tracks) {
        for (int i = 0; i < m_tracks.get_size(); ++i) {
            CSongTrack* t = m_tracks.get_at(i);
            // Drum tracks are left alone because their note numbers choose sounds rather than
            // pitches.
            if (t->is_blank() || t->is_drum_track() || t->m_event_list.count() == 0) continue;
            CEventList& list = t->m_event_list;
            for (uint32_t e = 0; e < list.count(); ++e) {
                const uint8_t kind = static_cast<uint8_t>(list[e].status & 0xF0);
                // Masking off the channel lets 0x93 count as a note on. Note offs must shift by
                // the same rule, or they would no longer match their notes.
                if (list[e].status >= 0xF0 || (kind != EV_NOTE_ON && kind != EV_NOTE_OFF)) continue;
                // Clamping loses information at the edges: 125 up 5 becomes 127, and down 5 again
                // gives 122.
                list[e].data1 = static_cast<uint8_t>(std::clamp(list[e].data1 + n, 0, 127));
            }
        }
    }
    if (chords) {
        for (uint32_t e = 0; e < m_chord_list.count(); ++e) {
            EVENT32& ev = m_chord_list[e];
            if (ev.status != EV_CHORD) continue;
            // Roots wrap within the octave instead of clamping. 240 is a multiple of 12 that keeps
            // the sum from going negative: 2 down 5 gives 237, and modulo 12 that is 9. This holds
            // for n down to -240.
            ev.data1 = static_cast<uint8_t>((ev.data1 + n + 240) % 12);
            set_chord_bass(ev, static_cast<uint8_t>((chord_bass(ev) + n + 240) % 12));
        }
    }
    if (key_sigs) {
        // The starting key signature must exist before the loop, so that the song's opening key is
        // shifted too.
        m_key_sig_list.ensure_start_key_sig();
        for (uint32_t e = 0; e < m_key_sig_list.count(); ++e) {
            EVENT32& ev = m_key_sig_list[e];
            if (ev.status == EV_KEY_SIG) ev.data1 = static_cast<uint8_t>((ev.data1 + n + 240) % 12);
        }
    }
}

void CSong::realign_event_lists() {
    // Time signatures come first because the key signatures and the snapping below take their
    // measure lines from this list.
    m_time_sig_list.strip_redundant();
    m_key_sig_list.realign_key_sigs(m_time_sig_list);
    m_tempo_list.strip_redundant();
    m_band_style_list.snap_to_measures(m_time_sig_list);
    m_progression_style_list.snap_to_measures(m_time_sig_list);
    m_measures_per_line_list.snap_to_measures(m_time_sig_list);
    m_drum_fill_list.snap_to_measures(m_time_sig_list);
}
