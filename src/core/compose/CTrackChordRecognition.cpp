/*
 * Replays recorded note events and turns them into a chord list in two stages. create_chords
 * resets the walk's state, then replay visits the clocks where something starts or ends and keeps
 * the table of sounding notes up to date, while note_on adds a candidate when enough notes sound
 * and the recognizer names them. write_chords then merges close candidates, snaps them to the
 * grid, drops repeats and fills m_chords. The source events must be in clock order, since the walk
 * and the look-ahead searches stop at the first event that is too late.
 */
#include "core/compose/CTrackChordRecognition.h"

#include "core/base/settings_values.h"
#include "core/model/CTempoEventList.h"
#include "core/model/CTimeSigEventList.h"

#include <algorithm>

namespace {
constexpr uint32_t NO_CLOCK = 0xFFFFFFFFu;
constexpr uint32_t EIGHTH = PPQ / 2;

// A note's nominal end, held at the last clock rather than wrapping round.
uint32_t end_of(uint32_t clock, uint32_t length) { return clock > NO_CLOCK - length ? NO_CLOCK : clock + length; }

bool is_pedal(const EVENT32& ev) { return is_controller_status(ev.status) && ev.data1 == 64; }
}  // namespace

CTrackChordRecognition::CTrackChordRecognition() : m_recognizer(new CChordRecognizer) {}

CTrackChordRecognition::~CTrackChordRecognition() { delete m_recognizer; }

// The tempo found at `at` is used for the whole span, even when the tempo changes inside it. A
// span of zero or less gives 0 ms.
uint32_t CTrackChordRecognition::ms_at(int64_t clocks, uint32_t at) const {
    if (clocks <= 0) return 0;
    const int bpm = m_tempo_map ? m_tempo_map->tempo_at(at) : CTempoEventList::DEFAULT_TEMPO;
    const uint64_t c = static_cast<uint64_t>(clocks);
    return clocks_to_ms(c > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(c), static_cast<uint32_t>(bpm), PPQ);
}

// Leaves out a closing end-of-track event. sustained_end still reads that event's clock through
// count() to find where the track ends.
uint32_t CTrackChordRecognition::source_count() const {
    const uint32_t n = m_chord_notes.count();
    if (n > 0 && m_chord_notes[n - 1].status == EV_END_OF_TRACK) return n - 1;
    return n;
}

// The first loop brings the pedal state up to the note's end, the second looks for the first
// release from there. With an end at 480, pedal down at 400 and up at 600, the note lasts to 600;
// a pedal pressed at 480 itself comes too late to hold it.
uint32_t CTrackChordRecognition::sustained_end(uint32_t next, uint32_t end, bool pedal_down) const {
    const uint32_t n = source_count();
    uint32_t i = next;
    for (; i < n && m_chord_notes[i].clocks < end; ++i)
        if (is_pedal(m_chord_notes[i])) pedal_down = m_chord_notes[i].data2 > 0;
    if (!pedal_down) return end;
    for (; i < n; ++i)
        if (is_pedal(m_chord_notes[i]) && m_chord_notes[i].data2 == 0) return m_chord_notes[i].clocks;
    // The pedal stays down: the note lasts to the end of the track.
    const uint32_t count = m_chord_notes.count();
    const uint32_t last = count > 0 ? m_chord_notes[count - 1].clocks : end;
    return std::max(last, end);
}

bool CTrackChordRecognition::find_flam_partner(uint32_t next, uint8_t note, uint32_t clock, bool pedal_down,
                                               uint32_t& partner_start, uint32_t& partner_end) const {
    const uint32_t n = source_count();
    const int32_t window = g_settings_values.chord_recognition_max_flammed_note_ms;
    for (uint32_t i = next; i < n; ++i) {
        const EVENT32& ev = m_chord_notes[i];
        // Events are in clock order, so the first one beyond the window ends the search.
        if (ms_at(static_cast<int64_t>(ev.clocks) - clock, clock) > static_cast<uint32_t>(std::max(window, 0))) break;
        if (is_pedal(ev)) {
            pedal_down = ev.data2 > 0;
            continue;
        }
        if (!is_note_on_status(ev.status)) continue;
        const int distance = std::abs(static_cast<int>(ev.data1 & 0x7F) - static_cast<int>(note & 0x7F));
        if (distance == 1 || distance == 2) {
            partner_start = ev.clocks;
            partner_end = sustained_end(i + 1, end_of(ev.clocks, ev.dur), pedal_down);
            return true;
        }
    }
    return false;
}

// The cursor only moves forward, and m_bass keeps the last note passed even after that note has
// ended. This relies on calls with clocks that never go back, which replay provides.
void CTrackChordRecognition::advance_bass(uint32_t clock, uint32_t& cursor) {
    const uint32_t n = m_bass_notes.count();
    // Summed in 64 bits so that a clock near the maximum does not wrap. For clock 960 the limit is
    // 990: a bass note at 989 already counts, one at 990 does not.
    const uint64_t limit = static_cast<uint64_t>(clock) + BASS_LOOKAHEAD_CLOCKS;
    while (cursor < n) {
        const EVENT32& ev = m_bass_notes[cursor];
        if (ev.status == EV_END_OF_TRACK || ev.clocks >= limit) break;
        if (is_note_on_status(ev.status)) m_bass = ev.data1 & 0x7F;
        ++cursor;
    }
}

uint16_t CTrackChordRecognition::identify_sounding_chord() {
    if (m_sounding_count < 2) return NO_CHORD_MATCH;
    uint8_t notes[257];
    uint32_t n = 0;
    if (m_root_method == ROOT_FROM_BASS_TRACK && m_bass != 255) notes[n++] = m_bass;
    // Only the chord notes are sorted, so a bass track note stays first even when it is higher
    // than they are. Without one, the lowest sounding note comes first.
    uint8_t* sorted = notes + n;
    for (uint32_t i = 0; i < m_sounding_count; ++i) notes[n++] = m_sounding[i].note;
    std::sort(sorted, notes + n);
    m_recognizer->m_accept_sevenths = m_accept_sevenths;
    uint16_t matches[12];
    uint32_t count = 0;
    if (m_root_method == ROOT_GUESSED) {
        m_recognizer->match_all_roots(notes, n, matches, count);
        return count > 0 ? matches[0] : NO_CHORD_MATCH;
    }
    m_recognizer->match_over_bass(notes, n, matches, count);
    if (count >= 2) return matches[1];
    return count == 1 ? matches[0] : NO_CHORD_MATCH;
}

uint32_t CTrackChordRecognition::earliest_end() const {
    uint32_t earliest = NO_CLOCK;
    for (uint32_t i = 0; i < m_sounding_count; ++i) earliest = std::min(earliest, m_sounding[i].end);
    return earliest;
}

// The last entry fills the gap, so the table's order changes, and a loop that removes at an index
// must look at that index again before moving on.
void CTrackChordRecognition::remove_sounding(uint32_t index) {
    m_sounding[index] = m_sounding[m_sounding_count - 1];
    --m_sounding_count;
}

void CTrackChordRecognition::note_on(uint32_t index, uint32_t t, bool& group_pending) {
    const EVENT32& ev = m_chord_notes[index];
    const uint8_t note = ev.data1 & 0x7F;
    const uint32_t d = ev.dur;
    if (m_sounding_count == 0) group_pending = true;
    const uint32_t e = sustained_end(index + 1, end_of(t, d), m_pedal);

    // A short note followed at once by a neighbour that outlasts it is a grace note.
    if (ms_at(d, t) < static_cast<uint32_t>(std::max(g_settings_values.chord_recognition_flam_note_duration_check_ms, 0))) {
        uint32_t partner_start = 0, partner_end = 0;
        // The partner must outlast the note by at least half the note's own length: for a note
        // from 0 to 40 it must end at 60 or later. The grace note is then left out of the table
        // altogether.
        if (find_flam_partner(index + 1, note, t, m_pedal, partner_start, partner_end) &&
            static_cast<uint64_t>(partner_end) >= static_cast<uint64_t>(e) + (e - t) / 2)
            return;
    }

    // Notes about to go off that the new note clearly outlasts are released now.
    const int64_t new_remaining = static_cast<int64_t>(e) - t;
    const uint32_t overlap_ms =
        static_cast<uint32_t>(std::max(g_settings_values.chord_recognition_overlap_note_going_off_ms, 0));
    for (uint32_t j = 0; j < m_sounding_count;) {
        const SOUNDING_NOTE& s = m_sounding[j];
        const int64_t remaining = static_cast<int64_t>(s.end) - t;
        // The new note must last at least three times as long as the old one has left, and the old
        // one must already have sounded for half of that rest. At t 480 an old note from 0 to 500
        // has 20 left, so the new one needs 60. A note ending exactly at t has 0 left and passes
        // every test, which keeps it out of the chord named below.
        if (new_remaining >= 3 * remaining && static_cast<int64_t>(t) >= static_cast<int64_t>(s.start) + remaining / 2 &&
            ms_at(remaining, s.start) <= overlap_ms) {
            remove_sounding(j);
            group_pending = true;
        } else {
            ++j;
        }
    }

    // The table's count is one byte: further notes beyond 255 sounding are not named.
    if (m_sounding_count < MAX_SOUNDING) {
        m_sounding[m_sounding_count++] = {note, t, e, std::min<uint32_t>(e - t, MAX_LENGTH)};
    }
    if (group_pending) {
        // The group is dated from its first note. If notes at 480, 484 and 488 make up a chord of
        // three, the match comes at 488 but its candidate gets clock 480.
        m_group_start = t;
        m_first_chord_pending = true;
        group_pending = false;
    }
    if (m_sounding_count >= m_notes_required) {
        if (m_root_method == ROOT_FROM_BASS_TRACK) advance_bass(t, m_bass_cursor);
        const uint16_t match = identify_sounding_chord();
        // Without a match m_first_chord_pending stays set, so a later match in the same group
        // still becomes its start.
        if (is_chord_match(match)) {
            CANDIDATE c{};
            c.group_start = m_first_chord_pending;
            c.clock = m_first_chord_pending ? m_group_start : t;
            c.root = static_cast<uint8_t>(match_root(match));
            c.type = match_chord_type(match);
            c.bass = static_cast<uint8_t>(match_bass(match));
            m_candidates.push_back(c);
            m_first_chord_pending = false;
        }
    }
}

// The walk ends with the last event, not the last note end, because only a note-on can add a
// candidate.
void CTrackChordRecognition::replay(uint32_t end) {
    const uint32_t n = source_count();
    bool group_pending = false;
    uint32_t earliest = NO_CLOCK;
    uint32_t i = 0;
    uint32_t t = 0;
    // Only clocks where an event starts or a note ends change anything, so the walk
    // jumps between them.
    while (i < n) {
        uint32_t next = m_chord_notes[i].clocks;
        if (m_sounding_count > 0 && earliest < next) next = earliest;
        t = std::max(t, next);
        if (t >= end) break;
        for (; i < n && m_chord_notes[i].clocks <= t; ++i) {
            const EVENT32& ev = m_chord_notes[i];
            if (is_note_on_status(ev.status)) {
                note_on(i, t, group_pending);
                earliest = earliest_end();
            } else if (is_pedal(ev)) {
                m_pedal = ev.data2 > 0;
            }
        }
        // Notes ending at t go only after the events of that clock have been read. A removal makes
        // the next note added open a new group, while held notes stay in the table.
        if (m_sounding_count > 0 && t >= earliest) {
            for (uint32_t j = 0; j < m_sounding_count;) {
                if (m_sounding[j].end <= t) {
                    remove_sounding(j);
                    group_pending = true;
                } else {
                    ++j;
                }
            }
            earliest = earliest_end();
        }
    }
}

bool CTrackChordRecognition::next_group_clock(std::size_t i, uint32_t& clock) const {
    for (std::size_t k = i + 1; k < m_candidates.size(); ++k) {
        if (m_candidates[k].group_start) {
            clock = m_candidates[k].clock;
            return true;
        }
    }
    return false;
}

uint32_t CTrackChordRecognition::snap_to_eighth(uint32_t clock) const {
    const uint32_t start = m_time_sigs ? m_time_sigs->measure_start_at(clock) : 0;
    const uint32_t offset = clock >= start ? clock - start : 0;
    uint32_t snapped = start + offset / EIGHTH * EIGHTH;
    // An offset of exactly EIGHTH / 2 rounds down; one clock more rounds up.
    if (offset % EIGHTH > EIGHTH / 2) snapped += EIGHTH;
    return snapped;
}

void CTrackChordRecognition::write_chords(uint32_t from) {
    const uint32_t min_next_ms =
        static_cast<uint32_t>(std::max(g_settings_values.chord_recognition_min_next_new_chord_additive_distance_clocks, 0));
    const uint32_t max_added_ms =
        static_cast<uint32_t>(std::max(g_settings_values.chord_recognition_max_last_note_added_distance_ms, 0));
    std::vector<EVENT32> chords;
    uint32_t remembered = 0;
    for (std::size_t i = 0; i < m_candidates.size(); ++i) {
        const CANDIDATE& c = m_candidates[i];
        if (!c.group_start) {
            // The notes of one strike are read one at a time: a change that snaps to the
            // clock of the chord last written is that chord with all its notes, however
            // soon the next strike comes.
            const bool same_strike = !chords.empty() && snap_to_eighth(c.clock) == chords.back().clocks;
            uint32_t next_group = 0;
            // A change just before a new group is the new chord arriving early.
            if (!same_strike && next_group_clock(i, next_group) && next_group >= c.clock &&
                ms_at(static_cast<int64_t>(next_group) - c.clock, c.clock) <= min_next_ms)
                continue;
            // A change soon after the last one means the chord grew.
            if (!chords.empty() && c.clock >= remembered &&
                (same_strike || ms_at(static_cast<int64_t>(c.clock) - remembered, remembered) < max_added_ms)) {
                // The chord keeps its place on the grid and takes the newer name. As remembered
                // moves too, each change is measured from the one before: with a limit of 100 ms,
                // changes at 80 and 160 ms can both join a chord from 0.
                EVENT32& last = chords.back();
                last.data1 = c.root;
                last.data2 = c.type;
                set_chord_bass(last, c.bass);
                remembered = c.clock;
                continue;
            }
        }
        EVENT32 ev{};
        ev.clocks = snap_to_eighth(c.clock);
        ev.status = EV_CHORD;
        ev.data1 = c.root;
        ev.data2 = c.type;
        set_chord_bass(ev, c.bass);
        chords.push_back(ev);
        remembered = c.clock;
    }

    m_chords.free_events();
    std::vector<EVENT32> result;
    for (const EVENT32& ev : chords) {
        // Repeats are dropped before the range is applied, so a chord from before `from` that
        // comes again inside the range is not written there.
        if (!m_keep_repeated && !result.empty()) {
            const EVENT32& kept = result.back();
            if (kept.data1 == ev.data1 && kept.data2 == ev.data2 && chord_bass(kept) == chord_bass(ev)) continue;
        }
        result.push_back(ev);
    }
    for (const EVENT32& ev : result)
        if (from == 0 || ev.clocks >= from) m_chords.append(ev);
}

int CTrackChordRecognition::create_chords(uint32_t from, uint32_t end) {
    m_chords.free_events();
    m_candidates.clear();
    if (source_count() == 0) {
        m_error = TRACK_CHORDS_NO_CHORD_NOTES;
        return 0;
    }
    if (m_root_method == ROOT_FROM_BASS_TRACK && (m_bass_notes.count() == 0 ||
                                                   m_bass_notes[0].status == EV_END_OF_TRACK)) {
        m_error = TRACK_CHORDS_NO_BASS_NOTES;
        return 0;
    }
    m_sounding_count = 0;
    m_bass = 255;
    m_bass_cursor = 0;
    m_pedal = false;
    m_first_chord_pending = false;
    m_group_start = 0;
    // The replay starts at the first event whatever `from` is, so held notes, pedal and bass are
    // already known when the range begins.
    replay(end);
    write_chords(from);
    m_error = TRACK_CHORDS_OK;
    return 1;
}
