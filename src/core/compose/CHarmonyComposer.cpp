/*
 * Builds harmony parts by walking from each source note to nearby scale or chord tones. compose()
 * goes through the band styles in the range, harmonise_section() repeats passes until no further
 * track can be composed, harmonise_musician() feeds the source's events through, and
 * harmonise_note() writes each voice's notes, split at chord changes where needed. Results gather
 * in one list per destination track and reach the song's tracks after the last section, so a
 * nesting error leaves those tracks as they were. m_composed_tracks makes later musicians read a
 * source's new list instead of its old events.
 */
#include "core/compose/CHarmonyComposer.h"

#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/model/CChordEventList.h"
#include "core/model/CCompEventList.h"
#include "core/model/CKeySigEventList.h"
#include "core/model/CTempoEventList.h"
#include "core/model/event_search.h"
#include "core/platform/platform_rand.h"
#include "core/song/CSong.h"

#include <algorithm>
#include <cstdio>

namespace {

// The position is the interval kind, and harmony_interval_step() derives direction and size from
// the same order: from kind 3 on, odd kinds go up and even kinds go down.
const char* const interval_names[HARMONY_INTERVAL_KINDS] = {
    "Unison", "Unison Up 1 Octave", "Unison Down 1 Octave",
    "2nd Scale Tone Up", "2nd Scale Tone Down", "3rd Scale Tone Up", "3rd Scale Tone Down",
    "4th Scale Tone Up", "4th Scale Tone Down", "5th Scale Tone Up", "5th Scale Tone Down",
    "6th Scale Tone Up", "6th Scale Tone Down", "7th Scale Tone Up", "7th Scale Tone Down",
    "8th Scale Tone Up", "8th Scale Tone Down", "9th Scale Tone Up", "9th Scale Tone Down",
    "10th Scale Tone Up", "10th Scale Tone Down", "11th Scale Tone Up", "11th Scale Tone Down",
    "12th Scale Tone Up", "12th Scale Tone Down", "13th Scale Tone Up", "13th Scale Tone Down",
    "1 Chord Tone Up", "1 Chord Tone Down", "2 Chord Tones Up", "2 Chord Tones Down",
    "3 Chord Tones Up", "3 Chord Tones Down", "4 Chord Tones Up", "4 Chord Tones Down",
    "5 Chord Tones Up", "5 Chord Tones Down",
};

int clamp_kind(int kind) { return kind < 0 ? 0 : std::min(kind, HARMONY_INTERVAL_KINDS - 1); }

// The mask is relative to the root, with entry 0 for the root itself. The second modulo keeps the
// index from going negative: n 2 over root 7 gives -5, then 7.
bool in_mask(int n, int root, const uint8_t mask[12]) { return mask[((n - root % 12) % 12 + 12) % 12] != 0; }

// Moving by whole octaves keeps the pitch class: 130 becomes 118 and -3 becomes 9.
int fold_into_midi(int n) {
    while (n > 127) n -= 12;
    while (n < 0) n += 12;
    return n;
}

// A walk that finds nothing within this many semitones (an empty mask) keeps the note.
constexpr int MAX_WALK = 12 * 12;

// The draw r mod shift with a shift of 0 meaning "no humanizing".
int humanize_draw(int shift) { return shift > 0 ? shift / 2 - plat::rand() % shift : 0; }

}  // namespace

const char* harmony_interval_name(int kind) { return interval_names[clamp_kind(kind)]; }

int harmony_interval_step(int kind) {
    kind = clamp_kind(kind);
    if (kind == HARMONY_UNISON) return 0;
    if (kind == HARMONY_OCTAVE_UP) return 12;
    if (kind == HARMONY_OCTAVE_DOWN) return -12;
    if (kind < HARMONY_FIRST_CHORD_TONE_KIND) {
        // Interval names count the starting note, steps do not: kind 5, a 3rd up, gives 2, and
        // kind 6, a 3rd down, gives -2.
        const int n = (kind - 1) / 2;
        return (kind & 1) ? n : -n;
    }
    // Chord tone names count the steps themselves: kind 29 gives 2 and kind 30 gives -2.
    const int k = (kind - HARMONY_FIRST_CHORD_TONE_KIND) / 2 + 1;
    return ((kind - HARMONY_FIRST_CHORD_TONE_KIND) & 1) ? -k : k;
}

CHarmonyComposer::CHarmonyComposer() = default;

CHarmonyComposer::~CHarmonyComposer() = default;

// Asking for a list is enough to register the track: compose() clears the range of a track whose
// list is still empty at the end. The returned pointer stays valid while further lists are added,
// since the vector holds owning pointers and not the lists themselves.
CEventList* CHarmonyComposer::output_for(CSongTrack* track) {
    auto it = m_outputs.find(track);
    if (it != m_outputs.end()) return it->second;
    m_output_lists.push_back(std::make_unique<CEventList>(true, EVENT_ALLOC_ARRAY));
    CEventList* list = m_output_lists.back().get();
    m_outputs[track] = list;
    return list;
}

bool CHarmonyComposer::is_composed_track(const CSongTrack* track) const {
    if (!m_tracks || !track) return false;
    return std::find(m_tracks->begin(), m_tracks->end(), track) != m_tracks->end();
}

uint8_t CHarmonyComposer::choose_row_interval(int voice, const HARMONY_COMPOSER_SETTINGS& s) {
    const int row = choose_weighted_index(s.row_weights[voice], HARMONY_ROWS);
    return harmony_row_interval(s, row);
}

int CHarmonyComposer::step_tones(int note, int steps, const uint8_t mask[12], int root, bool chord_mode) {
    return steps > 0 ? step_tones_up(note, steps, mask, root, chord_mode)
                     : step_tones_down(note, -steps, mask, root, chord_mode);
}

// Walks up a semitone at a time and counts the tones found in the mask. If the walk runs out
// before enough are counted, the original note comes back, folded into the MIDI range.
int CHarmonyComposer::step_tones_up(int note, int steps, const uint8_t mask[12], int root, bool chord_mode) {
    int prev = note, counted = 0;
    for (int n = note + 1; n <= note + MAX_WALK; ++n) {
        if (!in_mask(n, root, mask)) continue;
        // Chord mode wants at least a minor third between tones. One step up from 62 over C major
        // passes 64, only 2 away, and lands on 67.
        if (chord_mode && n - prev < 3) continue;
        prev = n;
        // From 63 in a C major scale, two steps count 64, pass 65 because it is still within 2
        // semitones of the start, and end on 67.
        ++counted;
        // A tone right next to the note does not make the second step.
        if (!(counted == 2 && n - note < 3)) --steps;
        if (steps <= 0) return fold_into_midi(n);
    }
    return fold_into_midi(note);
}

// Mirrors step_tones_up() with the same gap and second-tone rules, and also receives the calls
// with zero steps.
int CHarmonyComposer::step_tones_down(int note, int steps, const uint8_t mask[12], int root, bool chord_mode) {
    int prev = note, counted = 0;
    // With no steps the walk starts at the note itself.
    for (int n = steps == 0 ? note : note - 1; n >= note - MAX_WALK; --n) {
        if (!in_mask(n, root, mask)) continue;
        if (chord_mode && prev - n < 3) continue;
        if (steps == 0) return fold_into_midi(n);
        prev = n;
        ++counted;
        if (!(counted == 2 && note - n < 3)) --steps;
        if (steps <= 0) return fold_into_midi(n);
    }
    return fold_into_midi(note);
}

int CHarmonyComposer::compose() {
    if (!prepare()) return 0;
    if (!m_tracks || m_tracks->empty()) return 0;
    // m_outputs points into m_output_lists, so both must be emptied together.
    m_output_lists.clear();
    m_outputs.clear();
    m_composed_tracks.clear();

    CCompEventList* styles = m_band_style_list ? m_band_style_list : &m_song->m_band_style_list;
    // Lists set by the caller take precedence. The song's lists fill in for missing ones and stay
    // set after the run.
    if (!m_chord_list) m_chord_list = &m_song->m_chord_list;
    if (!m_tempo_list) m_tempo_list = &m_song->m_tempo_list;
    if (!m_key_sig_list) m_key_sig_list = &m_song->m_key_sig_list;

    // The first section may have begun before the range; its start is then raised to m_from, so a
    // style at clock 0 with a range from 1920 is composed from 1920.
    if (EVENT32* current = styles->find_current(m_from, EV_BAND_STYLE)) {
        for (uint32_t i = styles->index_of(current); i < styles->count(); ++i) {
            const EVENT32 ev = (*styles)[i];
            if (ev.status == EV_END_OF_TRACK || ev.clocks > m_thru) break;
            if (ev.status != EV_BAND_STYLE) continue;
            BAND_STYLE* band_style = m_song->find_band_style(event_id(ev));
            if (!band_style) continue;
            // The section runs to the next band style event, even one whose style cannot be found.
            // Without a later event it stays open and harmonise_section() cuts it to the range.
            uint32_t end = COMPOSER_NO_CLOCK;
            for (uint32_t j = i + 1; j < styles->count(); ++j) {
                if ((*styles)[j].status == EV_BAND_STYLE) {
                    end = (*styles)[j].clocks;
                    break;
                }
            }
            if (harmonise_section(band_style, std::max(uint32_t{ev.clocks}, m_from), end) == HARMONY_CIRCULAR_NESTING) {
                char name[sizeof band_style->name + 1] = {};
                std::snprintf(name, sizeof name, "%s", band_style->name);
                std::string text =
                    "There was a circular nesting error when composing harmony in band style: ";
                text += name;
                text +=
                    "\n\nThis usually happens when you have a harmony composer with an invalid source track or when "
                    "two or more harmony musicians are pointing to each other. For example, if you have track 2 set "
                    "to follow track 5 and track 5 set to follow track 2 this error will occur.";
                warning_box(text);
                return 0;
            }
        }
    }

    // Reached when no section failed. A list with events is pasted over the range; an empty one
    // means that the range is to be cleared.
    for (auto& [track, list] : m_outputs) {
        if (!list->is_empty())
            track->m_event_list.paste(list->events(), m_from, m_thru, m_from, 1, true);
        else
            track->m_event_list.remove_range(m_from, m_thru, true);
    }
    return 1;
}

int CHarmonyComposer::harmonise_section(BAND_STYLE* b, uint32_t start, uint32_t end) {
    // m_thru is the last clock included while end is exclusive, hence the 1: a range through 1919
    // ends at 1920. An open range has no last clock to add to.
    if (m_thru != COMPOSER_NO_CLOCK) end = std::min(end, m_thru + 1);
    uint8_t done[256];
    // Tracks count as done unless a harmony musician still has to compose them, so an ordinary
    // source track is ready from the first pass. Tracks at index 256 and above have no flag and
    // take no part in composing.
    std::fill(std::begin(done), std::end(done), uint8_t{1});
    CTrackList& tracks = m_song->m_tracks;
    auto index_of = [&](const CSongTrack* t) { return tracks.index_of(t); };
    auto flag = [&](const CSongTrack* t) -> uint8_t* {
        const int i = index_of(t);
        return (i >= 0 && i < 256) ? &done[i] : nullptr;
    };

    const uint16_t count = b->musician_count();
    for (uint16_t k = 0; k < count; ++k) {
        const MUSICIAN_STYLE& m = b->lpmusicians()[k];
        if (m.composer_type != COMPOSER_HARMONY) continue;
        CSongTrack* t = m_song->find_track_by_id(m.track_id);
        if (t && m.track_mode == TRACK_MODE_COMPOSE && t->is_style_track() && is_composed_track(t))
            if (uint8_t* f = flag(t)) *f = 0;
    }

    // A musician waits until its source is done. If track 3 follows 2, track 2 follows 1, and the
    // musician of track 3 comes first, pass one composes track 2 and pass two track 3. A pass
    // without progress ends the loop early; a chain needing more passes than the setting allows
    // ends as a nesting error too.
    const int passes = g_settings_values.harmony_composer_max_iterations;
    for (int pass = 0; pass < passes; ++pass) {
        bool progress = false;
        for (uint16_t k = 0; k < b->musician_count(); ++k) {
            MUSICIAN_STYLE* m = &b->lpmusicians()[k];
            if (m->composer_type != COMPOSER_HARMONY) continue;
            CSongTrack* source = nullptr;
            // The musician id wins over the track id. If that musician is not found, the track id
            // is not tried, the musician is skipped, and a track waiting to be composed stays not
            // done.
            if (m->harmony.source_musician_id != 0) {
                if (MUSICIAN_STYLE* sm = CSong::find_musician(b, m->harmony.source_musician_id))
                    source = m_song->find_track_by_id(sm->track_id);
            } else if (m->harmony.source_track_id != 0) {
                source = m_song->find_track_by_id(m->harmony.source_track_id);
            }
            CSongTrack* destination = m_song->find_track_by_id(m->track_id);
            if (!source || !destination) continue;
            // The track's present events are copied to its output because compose() later rewrites
            // the whole range from there. The test keeps end - 1 from falling below start.
            if (m->track_mode == TRACK_MODE_KEEP) {
                if (end > start)
                    output_for(destination)->paste(destination->m_event_list.events(), start, end - 1, start, 1, true);
            } else if (m->track_mode == TRACK_MODE_ERASE) {
                // Creating the list without filling it is what erases: compose() removes the range
                // when the list remains empty.
                output_for(destination);
            } else if (m->track_mode == TRACK_MODE_COMPOSE && destination->is_style_track() &&
                       is_composed_track(destination)) {
                // The destination must still be open, so once one musician has composed a track, a
                // second one for the same track in this section is passed over.
                uint8_t* src_done = flag(source);
                uint8_t* dst_done = flag(destination);
                if (src_done && dst_done && *src_done == 1 && *dst_done == 0) {
                    harmonise_musician(m, b, start, end, destination, source);
                    *dst_done = 1;
                    progress = true;
                }
            }
        }
        if (!progress) break;
    }
    // A flag still at 0 means a circle, a source that could not be found, or too few passes.
    for (uint8_t d : done)
        if (d == 0) return HARMONY_CIRCULAR_NESTING;
    return 0;
}

int CHarmonyComposer::harmonise_musician(MUSICIAN_STYLE* m, BAND_STYLE* b, uint32_t start, uint32_t end,
                                         CSongTrack* dst, CSongTrack* src) {
    const HARMONY_COMPOSER_SETTINGS& s = m->harmony;
    CEventList* out = output_for(dst);
    // A source composed earlier in this run is read from its new list, since the song's track
    // still holds the old events.
    CEventList* source = m_composed_tracks.count(src->m_id) ? output_for(src) : &src->m_event_list;
    if (source == out || source->is_empty() || end <= start) return 0;
    // Work on a copy: a musician may follow the track it writes.
    uint32_t n = 0;
    std::unique_ptr<EVENT32[]> events(source->copy_events(n));
    // With no source event in the section nothing is written, not even the level offset, and the
    // track is not added to m_composed_tracks. The caller marks it done all the same.
    bool any = false;
    for (uint32_t i = 0; i < n && events[i].status != EV_END_OF_TRACK; ++i)
        if (events[i].clocks >= start && events[i].clocks < end) {
            any = true;
            break;
        }
    if (!any) return 0;

    // Finds the level offset in force at the section start from what earlier sections wrote, so a
    // new event is added only when the level changes or the range begins. The signed value travels
    // in the unsigned duration: -5 is stored as 65531 and reads back as -5.
    int16_t h = 0;
    for (uint32_t i = 0; i < out->count(); ++i) {
        const EVENT32& ev = (*out)[i];
        if (ev.status == EV_END_OF_TRACK || ev.clocks > start) break;
        if (ev.status == EV_STYLE_LEVEL_OFFSET) h = static_cast<int16_t>(ev.dur);
    }
    const int16_t l = m->style_level_offset;
    if (h != l || start == m_from) {
        EVENT32 ev{};
        ev.clocks = start;
        ev.status = EV_STYLE_LEVEL_OFFSET;
        ev.dur = static_cast<uint16_t>(l);
        out->append(ev);
    }

    // Forgetting the last chord forces a fresh scale draw at this musician's first note.
    m_have_previous_chord = false;
    m_scale_mode = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const EVENT32 ev = events[i];
        if (ev.status == EV_END_OF_TRACK || ev.clocks >= end) break;
        if (ev.clocks < start) continue;
        // The source's level offsets are left out even when all events are copied, because this
        // musician has its own.
        if (is_note_on_status(ev.status))
            harmonise_note(ev, s, *b, *out);
        else if (s.copy_all_events && ev.status != EV_STYLE_LEVEL_OFFSET)
            out->append(ev);
    }
    // Time shifts, humanizing and splits at chord changes can append notes out of order, while the
    // level search above and musicians that follow this track read by clock.
    out->sort_by_clocks();
    m_composed_tracks.insert(dst->m_id);
    return 0;
}

// Settles the chord and scale mode once for the note, then handles each voice on its own. A voice
// may be skipped at random; otherwise it draws one interval and keeps it for all the pieces its
// note is split into.
void CHarmonyComposer::harmonise_note(const EVENT32& note, const HARMONY_COMPOSER_SETTINGS& s,
                                      const BAND_STYLE& b, CEventList& out) {
    const SETTINGS_VALUES& cfg = g_settings_values;
    const uint32_t t = note.clocks;
    EVENT32 chord{};
    chord.status = EV_CHORD;  // C major at clock 0 when the song has no chords
    if (const EVENT32* c = m_chord_list->chord_at(t)) chord = *c;
    const uint8_t root0 = static_cast<uint8_t>(chord.data1 % 12);
    // Unknown chord types count as type 0, which keeps the table lookups below within bounds.
    const uint8_t type0 = chord.data2 < NUMBER_OF_CHORD_TYPES_DEFINED ? chord.data2 : 0;
    const bool redraw = !m_have_previous_chord || root0 != m_previous_root || type0 != m_previous_type;
    m_have_previous_chord = true;
    m_previous_root = root0;
    m_previous_type = type0;
    // All voices of the note share this mode. It is drawn anew at a chord change, and otherwise by
    // chance, so that a phrase over one chord tends to stay in one scale.
    if (redraw || plat::rand() % 100 < s.scale_change_pct) {
        const uint8_t weights[3] = {s.chord_notes_weight, s.pentatonic_weight, s.major_scale_weight};
        m_scale_mode = choose_weighted_index(weights, 3);
    }
    const uint32_t note_ms = clocks_to_ms(note.dur, static_cast<uint32_t>(m_tempo_list->tempo_at(t)), PPQ);

    for (int v = 0; v < HARMONY_VOICES; ++v) {
        if (!s.voice_on[v]) continue;
        // A skip of 30 percent lets the draws 0 to 69 play.
        if (!(plat::rand() % 100 < 100 - s.skip_pct[v])) continue;
        const uint8_t kind = choose_row_interval(v, s);
        int steps = harmony_interval_step(kind);
        uint32_t seg = t;
        uint32_t remaining = note.dur;
        uint8_t root = root0, type = type0;
        // Each round writes one piece of the note under one chord. A long enough remainder goes
        // round again from the chord change with the new root and type.
        for (;;) {
            uint8_t mask[12];
            bool chord_mode;
            if (kind < HARMONY_FIRST_CHORD_TONE_KIND && m_scale_mode != 0 &&
                note_ms < static_cast<uint32_t>(std::max(0, cfg.harmony_composer_long_note_needing_chord_note_harmony_ms))) {
                // The key signature shapes the scale only when both this draw and the band style's
                // flag allow it. Without a key signature, tonic and mode stay 0.
                const bool keyed = plat::rand() % 100 < s.fit_to_key_sig_pct;
                uint8_t tonic = 0, mode = 0;
                if (const EVENT32* ks = m_key_sig_list->key_sig_at(seg)) {
                    tonic = static_cast<uint8_t>(ks->data1 % 12);
                    mode = static_cast<uint8_t>(valid_key_mode(ks->data2));
                }
                uint8_t scale[7];
                const CHORD_SPEC spec{type, root, root};
                build_chord_scale(scale, spec, tonic, mode, keyed && (b.flags & BAND_FIT_TO_KEY_SIG),
                                  (b.flags & BAND_MAJOR_TO_DOMINANT) != 0, (b.flags & BAND_MINOR6_TO_MAJOR6) != 0);
                if (m_scale_mode == 1)
                    make_pentatonic_mask(mask, scale, chord_type_table[type].chord_tone);
                else
                    make_heptatonic_mask(mask, scale);
                chord_mode = false;
            } else {
                // Chord tones serve chord tone intervals, scale mode 0 and notes too long for a
                // passing scale tone. They lie about twice as far apart as scale tones, so in the
                // last case a scale step count is halved: a 5th up, 4 steps, becomes 2, which
                // takes 60 over C major to 67.
                std::copy(std::begin(chord_tone_mask_table[type]), std::end(chord_tone_mask_table[type]), mask);
                chord_mode = true;
                if (kind < HARMONY_FIRST_CHORD_TONE_KIND && m_scale_mode != 0) steps /= 2;
            }

            // The next chord that changes root or type.
            const EVENT32* next = nullptr;
            // At the highest clock, seg + 1 would wrap to 0 and search from the start, so the
            // search is set to begin at the end of the list.
            const uint32_t later = seg == 0xFFFFFFFFu ? m_chord_list->count()
                                                      : first_index_at_or_after(m_chord_list->events(),
                                                                                m_chord_list->count(), seg + 1);
            // A repeated chord is passed over, since it gives no reason to split the note.
            for (uint32_t i = later; i < m_chord_list->count(); ++i) {
                const EVENT32& c = (*m_chord_list)[i];
                if (c.status == EV_END_OF_TRACK) break;
                if (c.status != EV_CHORD || c.clocks <= seg) continue;
                const uint8_t ct = c.data2 < NUMBER_OF_CHORD_TYPES_DEFINED ? c.data2 : 0;
                if (ct != type || c.data1 % 12 != root) {
                    next = &c;
                    break;
                }
            }
            // The sum is 64 bits wide so that a note near the end of the clock range cannot wrap.
            // A piece from 0 with 960 clocks left and a chord change at 480 has an overlap of 480.
            const int64_t seg_end = int64_t{seg} + remaining;
            const uint32_t overlap = (next && seg_end > next->clocks) ? static_cast<uint32_t>(seg_end - next->clocks) : 0;
            const uint32_t ov_ms =
                next ? clocks_to_ms(overlap, static_cast<uint32_t>(m_tempo_list->tempo_at(next->clocks)), PPQ) : 0;

            // The humanized position is held at 0 or later before the voice's own shift is added,
            // so a negative shift can still put the note before the song.
            const int64_t clock =
                std::max<int64_t>(0, int64_t{seg} + humanize_draw(cfg.harmony_composer_humanize_max_clocks_shift)) +
                s.time_shift[v];
            const int velocity = std::clamp(
                note.data2 + s.velocity_offset[v] + humanize_draw(cfg.harmony_composer_humanize_max_velocity_shift), 1,
                127);
            // A short overlap is left sounding over the new chord and uses up the whole remainder,
            // which ends the loop. Otherwise this piece stops at the change: 960 clocks with 480
            // over leave 480 for this piece and 480 for the next.
            const uint32_t len = ov_ms < static_cast<uint32_t>(std::max(0, cfg.harmony_composer_trim_duration_overlap_ms))
                                     ? remaining
                                     : remaining - overlap;
            remaining -= len;
            // A cut of 25 percent turns 480 into 360. The minimum is applied next, and the 0xFFFF
            // limit last because the event's duration has 16 bits.
            const int64_t cut = int64_t{len} - int64_t{len} * s.cut_duration_pct[v] / 100;
            const int64_t duration =
                std::min<int64_t>(0xFFFF, std::max<int64_t>(cut, cfg.harmony_composer_min_allowed_duration));

            // Unison and octaves copy the source pitch whether or not it fits the chord; the other
            // kinds walk through the mask.
            int pitch;
            if (kind == HARMONY_UNISON) pitch = note.data1;
            else if (kind == HARMONY_OCTAVE_UP) pitch = note.data1 + 12;
            else if (kind == HARMONY_OCTAVE_DOWN) pitch = note.data1 - 12;
            else pitch = step_tones(note.data1, steps, mask, root, chord_mode);
            // Octave moves bring the pitch into the voice range, and the low limit has the last
            // word. With a range of 60 to 65, pitch 70 drops to 58 and is lifted back to 70.
            pitch += s.transpose[v];
            while (pitch > s.high_note && pitch >= 12) pitch -= 12;
            while (pitch < s.low_note && pitch <= 115) pitch += 12;
            pitch = fold_into_midi(pitch);  // a transposition past the MIDI range
            // A forced drum note replaces the harmony pitch altogether; 0 means none.
            if (s.force_drum_note) pitch = m_drum_note_map ? m_drum_note_map[s.force_drum_note & 0x7F] : s.force_drum_note & 0x7F;

            // A note shifted outside the clock range is dropped, but the loop goes on to its later
            // pieces.
            if (clock >= 0 && clock <= 0xFFFFFFFFll) {
                EVENT32 ev{};
                ev.clocks = static_cast<uint32_t>(clock);
                ev.status = note.status;
                ev.data1 = static_cast<uint8_t>(pitch);
                ev.data2 = static_cast<uint8_t>(velocity);
                ev.dur = static_cast<uint16_t>(duration);
                out.append(ev);
            }
            // An overlap long enough to trim but too short to revoice ends the note at the chord
            // change with nothing after it.
            if (!next || ov_ms < static_cast<uint32_t>(std::max(0, cfg.harmony_composer_revoicing_duration_overlap_ms)) ||
                remaining == 0)
                break;
            seg = next->clocks;
            root = static_cast<uint8_t>(next->data1 % 12);
            type = next->data2 < NUMBER_OF_CHORD_TYPES_DEFINED ? next->data2 : 0;
        }
    }
}
