/*
 * Turns note and pedal events into a list of chord candidates. Each event updates counts per key,
 * from which the sounding notes are gathered lowest first; the list is rebuilt only when their
 * number grows. One note is named from the key, two notes or a single pitch class from an interval
 * table, and larger sets by matching chord kinds over the bass and then over every root. Matches
 * travel as packed 16-bit values, sorted by priority, until they are unpacked into candidates. The
 * kind masks are shared by all recognizers and must be built before matching.
 */
#include "core/compose/CChordRecognizer.h"

#include "core/base/settings_values.h"

#include <mutex>
#include <utility>

namespace {

uint8_t g_kind_masks[CHORD_KIND_COUNT][12];
struct KIND_BITS {
    unsigned allowed;   // bit p: pitch class p above the root may sound
    unsigned required;  // bit p: pitch class p above the root must sound
};
KIND_BITS g_kind_bits[CHORD_KIND_COUNT];
std::once_flag g_kind_masks_built;

// The chord type offered first for a single note, by its degree above the parent major tonic.
const uint8_t single_note_types[12] = {0, 11, 1, 0, 1, 0, 11, 45, 0, 1, 0, 11};

// Alternatives added for a single note, in this order.
const uint8_t single_note_levels[12] = {2, 3, 4, 5, 10, 11, 12, 13, 6, 7, 8, 9};

// Chord types offered for two notes (or one pitch class), by the interval above the lowest.
struct INTERVAL_TYPES {
    uint8_t count;
    uint8_t types[6];
};
const INTERVAL_TYPES interval_types[12] = {
    {3, {0, 1, 45}},
    {2, {53, 75}},
    {6, {13, 31, 42, 32, 78, 56}},
    {3, {1, 72, 11}},
    {3, {0, 45, 39}},
    {3, {19, 20, 46}},
    {4, {11, 73, 47, 41}},
    {5, {2, 3, 0, 1, 45}},
    {5, {4, 5, 40, 74, 50}},
    {3, {25, 26, 66}},
    {2, {72, 45}},
    {2, {39, 77}},
};

// The remainder of a negative number is negative in C++, hence the second step: -3 becomes 9.
int pitch_class(int n) { return ((n % 12) + 12) % 12; }

}  // namespace

void CChordRecognizer::build_kind_masks() {
    // Recognizers created on several threads share one build; later calls return without touching
    // the masks.
    std::call_once(g_kind_masks_built, [] {
        for (int k = 0; k < CHORD_KIND_COUNT; ++k) {
            const CHORD_KIND& kind = CHORD_KIND_TABLE[k];
            for (int i = 0; i < kind.allowed_count; ++i) {
                g_kind_masks[k][kind.allowed[i] % 12] = 1;
                g_kind_bits[k].allowed |= 1u << (kind.allowed[i] % 12);
            }
            for (int i = 0; i < kind.required_count; ++i) g_kind_bits[k].required |= 1u << (kind.required[i] % 12);
        }
    });
}

const uint8_t (&CChordRecognizer::kind_masks())[CHORD_KIND_COUNT][12] {
    build_kind_masks();
    return g_kind_masks;
}

CChordRecognizer::CChordRecognizer() { build_kind_masks(); }

void CChordRecognizer::feed_event(const EVENT32& ev) {
    // Dropping the channel nibble makes notes from every channel share the same counts.
    const uint8_t kind = ev.status >= 0x80 ? static_cast<uint8_t>(ev.status & 0xF0) : ev.status;
    const uint8_t note = ev.data1 & 0x7F;
    // A note-on with velocity 0 is a release and falls through to the next branch.
    if (kind == EV_NOTE_ON && ev.data2 > 0) {
        if (m_held[note] < 255) ++m_held[note];
    } else if (kind == EV_NOTE_OFF || kind == EV_NOTE_ON) {
        // While the pedal is down a release is only counted, so the key goes on sounding for the
        // recognizer.
        if (m_pedal_down) {
            if (m_sustained[note] < 255) ++m_sustained[note];
        } else if (m_held[note] > 0) {
            --m_held[note];
        }
    } else if (kind == EV_CONTROLLER) {
        if (ev.data1 == 64) {
            if (ev.data2 > 0) {
                m_pedal_down = 1;
            } else {
                m_pedal_down = 0;
                for (int n = 0; n < 128; ++n) {
                    const uint8_t s = m_sustained[n];
                    if (s == 0) continue;
                    // Lifting the pedal applies the postponed releases at once. A key pressed
                    // three times and released twice under the pedal keeps a count of 1.
                    m_held[n] = s < m_held[n] ? static_cast<uint8_t>(m_held[n] - s) : 0;
                    m_sustained[n] = 0;
                }
            }
        }
    } else {
        return;
    }
    identify_chord();
}

void CChordRecognizer::identify_chord() {
    const uint32_t previous = m_note_count;
    uint32_t count = 0;
    // Scanning upwards leaves the lowest note in m_notes[0], which the matching takes as the bass.
    // Past MAX_NOTES_NAMED the highest notes are left out.
    for (int n = 0; n < 128 && count < MAX_NOTES_NAMED; ++n)
        if (m_held[n] > 0) m_notes[count++] = static_cast<uint8_t>(n);
    // Stored even when the candidates stay, so after going from three notes down to one, a press
    // that makes two counts as growth.
    m_note_count = count;
    // Releasing keys never changes the candidates.
    if (count == 0 || count <= previous) return;

    bool one_pitch_class = true;
    for (uint32_t i = 1; i < count; ++i)
        if (m_notes[i] % 12 != m_notes[0] % 12) one_pitch_class = false;

    m_candidates.remove_all();
    if (count == 1) {
        name_single_note(m_notes[0] % 12);
    } else if (count == 2 || one_pitch_class) {
        // At least two notes are present here. Octaves of one pitch class have an interval that
        // folds to row 0.
        name_interval(m_notes[0], m_notes[1]);
    } else {
        // Readings over the bass come first, at most two of them; add_candidate then drops
        // whatever the search over all roots finds again.
        match_over_bass(m_notes, count, m_matches, m_match_count);
        if (m_match_count >= 1) add_match(m_matches[0]);
        if (m_match_count >= 2) add_match(m_matches[1]);
        match_all_roots(m_notes, count, m_matches, m_match_count);
        const int32_t setting = g_settings_values.measures_view_max_recognized_chords;
        // The setting counts the matches beyond the first: 3 allows four, and a negative value
        // still allows one.
        const uint32_t limit = setting < 0 ? 1u : static_cast<uint32_t>(setting) + 1;
        for (uint32_t i = 0; i < m_match_count && i < limit; ++i) add_match(m_matches[i]);
    }
    order_candidates();
    if (m_message != 0) plat::post_message(m_owner, m_message, 0, 0);
}

void CChordRecognizer::name_single_note(uint8_t pc) {
    const int parent = m_key + mode_parent_offset[valid_key_mode(m_mode)];
    // The degree is counted from the parent tonic, which may exceed 11 before folding. With parent
    // 14 and pitch class 2, the difference of -12 folds to degree 0.
    const CHORD_SPEC base = {single_note_types[pitch_class(pc - parent)], pc, pc};
    add_candidate(base.type, base.root, base.bass);
    const CHORD_KEY key = {static_cast<uint8_t>(m_key % 12), valid_key_mode(m_mode)};
    for (uint8_t level : single_note_levels) {
        // Each variation starts from a fresh copy of the base, so the levels do not pile up.
        CHORD_SPEC varied = base;
        vary_chord_type(varied, level, &key);
        add_candidate(varied.type, varied.root, varied.bass);
    }
    add_candidate(CHORD_MAJOR, pc, pc);
    add_candidate(CHORD_MINOR, pc, pc);
    add_candidate(CHORD_7, pc, pc);
}

void CChordRecognizer::name_interval(uint8_t first, uint8_t second) {
    // Notes 60 and 67 are 7 apart and use row 7, with the lower note as both root and bass.
    const INTERVAL_TYPES& row = interval_types[pitch_class(second - first)];
    const uint8_t pc = first % 12;
    for (int i = 0; i < row.count; ++i) add_candidate(row.types[i], pc, pc);
}

void CChordRecognizer::add_candidate(uint8_t type, uint8_t root, uint8_t bass) {
    // A repeated chord keeps its earlier, higher place in the list.
    if (m_candidates.contains(type, root, bass)) return;
    m_candidates.add(new CHORD_SPEC{type, root, bass});
}

void CChordRecognizer::add_match(uint16_t match) {
    if (!is_chord_match(match)) return;
    add_candidate(match_chord_type(match), static_cast<uint8_t>(match_root(match)),
                  static_cast<uint8_t>(match_bass(match)));
}

// Tests the required tones only; tones the kind does not allow are not looked at.
bool CChordRecognizer::has_required_tones(const uint8_t* notes, uint32_t n, int kind, int root) {
    const CHORD_KIND& row = CHORD_KIND_TABLE[kind];
    for (int r = 0; r < row.required_count; ++r) {
        bool sounds = false;
        for (uint32_t i = 0; i < n && !sounds; ++i) sounds = pitch_class(notes[i] - root) == row.required[r] % 12;
        if (!sounds) return false;
    }
    return true;
}

// Keeps the matches in falling priority, with equal ones in order of arrival because the
// comparison is strict. In a full array the last entry gives way to the new match.
void CChordRecognizer::insert_match(uint16_t match, uint16_t* matches, uint32_t& count) {
    uint32_t pos;
    if (count < MAX_MATCHES) {
        pos = count++;
    } else {
        count = MAX_MATCHES;
        pos = MAX_MATCHES - 1;
    }
    matches[pos] = match;
    const uint8_t priority = CHORD_KIND_TABLE[match_kind(match)].priority;
    while (pos > 0 && CHORD_KIND_TABLE[match_kind(matches[pos - 1])].priority < priority) {
        matches[pos] = matches[pos - 1];
        matches[--pos] = match;
    }
}

void CChordRecognizer::match_at_root(const uint8_t* notes, uint32_t n, int root, uint16_t* matches,
                                     uint32_t& count, bool append) const {
    if (!append) count = 0;
    root = pitch_class(root);
    // Pitch classes above the root as bits: a kind matches when it allows every one of
    // them and all of its required ones are among them.
    unsigned sounding = 0;
    // Notes 60, 64 and 67 over root 0 set bits 0, 4 and 7, which makes 145. Octave doublings fall
    // on the same bit.
    for (uint32_t i = 0; i < n; ++i) sounding |= 1u << pitch_class(notes[i] - root);
    build_kind_masks();
    for (int k = 0; k < CHORD_KIND_COUNT; ++k) {
        if ((sounding & ~g_kind_bits[k].allowed) != 0 || (g_kind_bits[k].required & ~sounding) != 0) continue;
        insert_match(pack_chord_match(static_cast<unsigned>(k), static_cast<unsigned>(root), static_cast<unsigned>(root)),
                     matches, count);
    }
}

void CChordRecognizer::match_all_roots(const uint8_t* notes, uint32_t n, uint16_t* matches, uint32_t& count) const {
    uint8_t distinct[12];
    uint32_t k = 0;
    bool seen[12] = {};
    // One note per pitch class is enough for the masks, and it bounds distinct at 12 entries.
    for (uint32_t i = 0; i < n; ++i) {
        const int pc = notes[i] % 12;
        if (seen[pc]) continue;
        seen[pc] = true;
        distinct[k++] = notes[i];
    }
    count = 0;
    // Appending lets matches from all twelve roots compete in a single priority order.
    for (int root = 0; root < 12; ++root) match_at_root(distinct, k, root, matches, count, true);
}

bool CChordRecognizer::is_final_kind(unsigned kind) const {
    if (kind == 0 || kind == 1) return true;
    return m_accept_sevenths && (kind == 17 || kind == 20 || kind == 21);
}

// Leaves at most two matches: the best one rooted on the bass, if there is one, then a chord with
// another root over that bass. A final kind on the bass ends the search early.
void CChordRecognizer::match_over_bass(const uint8_t* notes, uint32_t n, uint16_t* matches, uint32_t& count) const {
    count = 0;
    if (n < 2) return;
    const int b = notes[0] % 12;
    // A bass doubled at the octave loses its lower note, which leaves b unchanged. Kept, the
    // doubling would set bit 0 in intervals, and no shape below has that bit.
    if (n >= 4 && notes[1] == notes[0] + 12) {
        ++notes;
        --n;
    }
    match_at_root(notes, n, b, matches, count, false);
    if (count > 0) {
        count = 1;
        if (is_final_kind(match_kind(matches[0]))) return;
    }
    // The second reading goes after a match on the bass, or first when there was none.
    const uint32_t slot = count;

    unsigned intervals = 0;
    for (uint32_t i = 1; i < n; ++i) intervals |= 1u << pitch_class(notes[i] - b);
    struct SHAPE {
        unsigned mask;
        unsigned kind;
        int root_offset;
    };
    // Each mask holds the exact intervals above the bass. Notes 64, 67 and 72 give 3 and 8, so 8 +
    // 256 = 264, and the root lies 8 above the bass, at pitch class 0.
    static const SHAPE shapes[] = {
        {528, 1, 9}, {288, 1, 5}, {136, 1, 0}, {144, 0, 0}, {544, 0, 5}, {264, 0, 8},
    };
    for (const SHAPE& shape : shapes) {
        if (intervals != shape.mask) continue;
        matches[slot] = pack_chord_match(shape.kind, static_cast<unsigned>(pitch_class(b + shape.root_offset)),
                                         static_cast<unsigned>(b));
        count = slot + 1;
        return;
    }

    uint16_t above[12];
    uint32_t above_count = 0;
    // With no shape fitting, the bass is set aside and the notes above it are matched by
    // themselves.
    match_all_roots(notes + 1, n - 1, above, above_count);
    uint16_t taken = NO_CHORD_MATCH;
    uint16_t minor = NO_CHORD_MATCH;
    for (uint32_t i = 0; i < above_count; ++i) {
        const uint16_t m = above[i];
        if (static_cast<int>(match_root(m)) == b) continue;
        // Without a chord on the bass, the first match with another root is taken whatever its
        // kind. Otherwise kind 0 wins, and failing that the last kind 1 found.
        if (slot == 0) {
            taken = m;
            break;
        }
        if (match_kind(m) == 0) {
            taken = m;
            break;
        }
        if (match_kind(m) == 1) minor = m;
    }
    if (!is_chord_match(taken)) taken = minor;
    if (!is_chord_match(taken)) return;
    // match_at_root packs the root as the bass, so the match is packed again with the real one.
    matches[slot] = pack_chord_match(match_kind(taken), match_root(taken), static_cast<unsigned>(b));
    count = slot + 1;
}

// Looks only at the first two candidates and swaps their contents when the second is one of three
// readings over the first one's root. For example, type 21 on root 0 gives way to CHORD_MAJOR on
// root 5 over bass 0.
void CChordRecognizer::order_candidates() {
    if (m_candidates.get_size() < 2) return;
    CHORD_SPEC& a = *m_candidates.get_at(0);
    CHORD_SPEC& b = *m_candidates.get_at(1);
    auto same_pc = [](int x, int y) { return pitch_class(x) == pitch_class(y); };
    const bool root_over_bass_by = [&] {
        if (!same_pc(b.bass, a.root)) return false;
        if (a.type == 5 && b.type == CHORD_MAJOR) return same_pc(b.root, b.bass + 8);
        if (a.type == 21 && b.type == CHORD_MAJOR) return same_pc(b.root, b.bass + 5);
        if (a.type == 6 && b.type == CHORD_MINOR) return same_pc(b.root, b.bass + 5);
        return false;
    }();
    if (root_over_bass_by) std::swap(a, b);
}
