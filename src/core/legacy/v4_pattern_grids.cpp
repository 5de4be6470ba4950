/*
 * Turns the text grids of old composers into note events, one character per step of 10 clocks. A
 * builder walks the NUL-terminated grid, takes pitch and kind from a 256-entry byte table or its
 * own character rules, and gets velocities from the composer's bytes or, for fills, from the
 * global settings. The convert functions run a builder on an empty local list and pass it to
 * store_grid_events, which appends it to the riff. Certain whole-grid keywords bypass the steps
 * and yield a single note, also setting the riff's end and flags.
 */
#include "core/legacy/v4_pattern_grids.h"

#include "core/base/ini_text.h"
#include "core/base/settings_values.h"
#include "core/midi/style_patches.h"
#include "core/model/event32.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Values for EVENT32::ctype. In the melodic builder the fixup types carry a scale degree from 0 to
// 6 in cval, and the absolute types a semitone from 0 to 11.
constexpr uint8_t CT_DRUM_NOTE = 0x40;
constexpr uint8_t CT_FILL_WILDCARD = 0x42;
constexpr uint8_t CT_CHORD_FIXUP = 0x70;
constexpr uint8_t CT_CHORD_ABSOLUTE = 0x71;
constexpr uint8_t CT_MAJ6_OR_MIN7 = 0x72;
constexpr uint8_t CT_KEY_FIXUP = 0xA0;
constexpr uint8_t CT_KEY_ABSOLUTE = 0xA1;
constexpr uint8_t CT_WILDCARD_POOL = 0xB0;
constexpr uint8_t CT_WILDCARD_CHORD_SCALE = 0xB1;
constexpr uint8_t CT_WILDCARD_1_OR_5 = 0xB4;
constexpr uint8_t CT_ARP_CHORD_SCALE = 0xD1;
constexpr uint8_t CT_AUTO_CHORD = 0xF1;
constexpr uint8_t CT_OFFSET_FROM_LAST = 0xF2;
constexpr uint8_t CT_SCALE_OFFSET = 0xF3;

using Table = std::array<V4_GRID_NOTE, 256>;

// x is the normal byte, y its accented twin.
void pair(Table& t, uint8_t x, uint8_t y, uint32_t kind, int offset, bool fixup, bool bend) {
    // '#' and '*' are stored as the accent because grid_velocity understands them as the normal
    // and the accented velocity.
    t[x] = {kind, static_cast<int8_t>(offset), '#', fixup ? 1u : 0u, bend ? 1u : 0u};
    t[y] = {kind, static_cast<int8_t>(offset), '*', fixup ? 1u : 0u, bend ? 1u : 0u};
}

Table build_table() {
    Table t{};
    // Each byte starts as a plain wildcard, so a byte given no meaning below still sounds a note
    // in a melodic grid.
    for (auto& e : t) e = {v4_DNOTE_WILDCARD, 0, '#', 0, 0};
    t['*'].accent = '*';
    t['+'].accent = '+';
    t[0x80].bend = 1;
    t[0x8A].bend = 1;
    pair(t, 0x94, 0x95, v4_DNOTE_WILDCARD, 0, false, true);

    // Short names for the two flags of the rows below: F or A for fixup or absolute, B or N for
    // bending into the note or not. Offsets of chord and key notes are semitones above the base
    // note.
    constexpr bool F = true, A = false, B = true, N = false;
    // Chord notes.
    pair(t, '1', '!', v4_DNOTE_CHORD, 0, F, N);
    pair(t, '2', '@', v4_DNOTE_CHORD, 2, F, N);
    pair(t, '3', '[', v4_DNOTE_CHORD, 4, F, N);
    pair(t, '4', '$', v4_DNOTE_CHORD, 5, F, N);
    pair(t, '5', '%', v4_DNOTE_CHORD, 7, F, N);
    pair(t, '6', '^', v4_DNOTE_CHORD, 9, F, N);
    pair(t, '7', '&', v4_DNOTE_CHORD, 11, F, N);
    pair(t, '8', ']', v4_DNOTE_CHORD, 12, F, N);
    pair(t, '9', '(', v4_DNOTE_CHORD, 16, F, B);
    pair(t, '0', ')', v4_DNOTE_CHORD, 17, F, B);
    pair(t, '{', '}', v4_DNOTE_CHORD, 12, F, B);
    pair(t, '=', 0x7F, v4_DNOTE_CHORD, 4, F, B);
    pair(t, '"', '\'', v4_DNOTE_CHORD, 11, A, N);
    pair(t, ':', ';', v4_DNOTE_CHORD, 10, A, N);
    struct Letter { char c; int offset; bool fixup; bool bend; };
    // O and P are absent because they are not chord notes; they get their own rows further down.
    static constexpr Letter letters[] = {
        {'A', 1, A, N},  {'B', 17, A, N}, {'C', 15, A, N}, {'D', 3, A, N},  {'E', 16, F, N},
        {'F', 4, A, N},  {'G', 5, A, N},  {'H', 6, A, N},  {'I', 24, F, N}, {'J', 7, A, N},
        {'K', 8, A, N},  {'L', 9, A, N},  {'M', 19, A, N}, {'N', 18, A, N}, {'Q', 16, F, B},
        {'R', 17, F, N}, {'S', 2, A, N},  {'T', 19, F, N}, {'U', 23, F, N}, {'V', 16, A, N},
        {'W', 14, F, N}, {'X', 14, A, N}, {'Y', 21, F, N}, {'Z', 13, A, N}};
    for (const Letter& l : letters)
        pair(t, static_cast<uint8_t>(l.c), static_cast<uint8_t>(l.c - 'A' + 'a'), v4_DNOTE_CHORD, l.offset,
             l.fixup, l.bend);
    // Semitones of the major scale. Byte 0x85 is the third step, 4 semitones up, and 0x8F is its
    // accented twin.
    static constexpr int chord_steps[7] = {0, 2, 4, 5, 7, 9, 11};
    for (int i = 0; i < 7; ++i) pair(t, 0x83 + i, 0x8D + i, v4_DNOTE_CHORD, chord_steps[i], F, B);

    // Key notes.
    pair(t, ',', '<', v4_DNOTE_KEY, 3, F, B);
    pair(t, '.', '>', v4_DNOTE_KEY, 15, A, B);
    pair(t, '`', '~', v4_DNOTE_KEY, 11, A, N);
    pair(t, 0xB3, 0xB4, v4_DNOTE_KEY, 4, F, B);
    pair(t, 0xBD, 0xBE, v4_DNOTE_KEY, 7, F, B);
    pair(t, 0xC7, 0xD1, v4_DNOTE_KEY, 1, F, N);
    pair(t, 0xC8, 0xD2, v4_DNOTE_KEY, 2, F, N);
    pair(t, 0xC9, 0xD3, v4_DNOTE_KEY, 3, F, N);
    pair(t, 0xDB, 0xFD, v4_DNOTE_KEY, 4, F, N);
    pair(t, 0xDC, 0xFE, v4_DNOTE_KEY, 5, F, N);
    pair(t, 0xDD, 0xFF, v4_DNOTE_KEY, 6, F, N);
    struct Key { int offset; bool fixup; bool bend; };
    static constexpr Key keys[12] = {{0, F, N},  {3, A, N}, {10, F, B}, {10, F, N}, {6, A, N},  {8, F, N},
                                     {10, A, N}, {7, F, N}, {15, A, N}, {9, F, N},  {18, A, N}, {11, F, N}};
    // Fills 0xE5-0xF0 with the normal and 0xF1-0xFC with the accented forms.
    for (int i = 0; i < 12; ++i) pair(t, 0xE5 + i, 0xF1 + i, v4_DNOTE_KEY, keys[i].offset, keys[i].fixup, keys[i].bend);

    pair(t, 0x9F, 0xA0, v4_DNOTE_SEMITONE_UP, 0, A, N);
    pair(t, 0xA9, 0xAA, v4_DNOTE_SEMITONE_DOWN, 0, A, N);
    // Here the offset counts scale steps, not semitones: 0x99 is three steps up and 0xAD three
    // steps down.
    for (int i = 0; i < 8; ++i) {
        pair(t, 0x97 + i, 0xA1 + i, v4_DNOTE_SCALE_STEP, i + 1, A, N);
        pair(t, 0xAB + i, 0xB5 + i, v4_DNOTE_SCALE_STEP, -(i + 1), A, N);
    }
    pair(t, 0x81, 0x8B, v4_DNOTE_REPEAT, 0, A, N);
    pair(t, 0x82, 0x8C, v4_DNOTE_REPEAT, 0, A, N);
    for (int i = 0; i < 7; ++i) {
        pair(t, 0xC0 + i, 0xCA + i, v4_DNOTE_MAJOR_SCALE_INTERVAL, i + 1, A, N);
        pair(t, 0xD4 + i, 0xDE + i, v4_DNOTE_MAJOR_SCALE_INTERVAL, -(i + 1), A, N);
    }
    pair(t, 0x96, 0xBF, v4_DNOTE_BLUE_THIRD, 0, A, N);
    pair(t, 'O', 'o', v4_DNOTE_ONE_OR_FIVE, 0, A, N);
    pair(t, 'P', 'p', v4_DNOTE_WILDCARD_HOLD_SCALE, 0, A, B);
    pair(t, '|', '\\', v4_DNOTE_SIXTH_OR_MINOR_SEVENTH, 9, A, N);
    pair(t, '/', '?', v4_DNOTE_DOMINANT_SEVENTH, 0, A, N);
    return t;
}

const Table& table() {
    // Built on first use; C++ makes the initialisation of a local static run once even with
    // several threads.
    static const Table t = build_table();
    return t;
}

uint8_t composer_kind(const uint8_t* composer) { return composer[V4C_COMPOSER_KIND]; }

// A fixed-size name field as text, never reading past the field.
std::string field_text(const uint8_t* composer, std::size_t offset, std::size_t size) {
    const char* p = reinterpret_cast<const char*>(composer + offset);
    return std::string(p, strnlen(p, size));
}

// Both limits are multiples of 12, so a clamped base stays on an octave start. The upper one
// leaves room for the largest table offset: 96 + 24 = 120, still a MIDI note.
uint8_t clamp_base(int base) { return static_cast<uint8_t>(std::clamp(base, 24, 96)); }

// The start of the note's octave: 67 gives 60.
uint8_t octave_of(uint8_t note) { return static_cast<uint8_t>(note / 12 * 12); }

// The stop and simple-man keyword riffs: one note at clock 0.
void keyword_riff(CEventList& out, RIFF* riff, EVENT32& ev, uint32_t bpm, uint32_t stop_ms, bool simple_man) {
    // The simple-man note gets the longest duration the 16-bit field holds. A stop lasts a set
    // number of milliseconds, converted at the band's tempo; a tempo outside 60-300, including the
    // 0 of a job without a band record, gives 60 clocks instead.
    if (simple_man) ev.dur = 65535;
    else if (bpm >= 60 && bpm <= 300) ev.dur = static_cast<uint16_t>(std::min<uint32_t>(ms_to_clocks(stop_ms, bpm, PPQ), 65535));
    else ev.dur = 60;
    out.append(ev);
    // A caller that wants just the events may pass a null riff.
    if (riff) {
        const SETTINGS_VALUES& s = g_settings_values;
        riff->end = riff->start + static_cast<uint32_t>(s.v4_simple_man_and_stop_riff_stop_clocks);
        riff->flags1 |= RIFF_F1_ALIGN_TO_CHORD_CHANGES;
        riff->revoice_max_notes = static_cast<uint8_t>(s.v4_max_notes_to_revoice);
        riff->flags1 &= static_cast<uint8_t>(~RIFF_F1_FULL_VOICING);
    }
}

// Little-endian, or 0 without a band record, which keyword_riff treats as an unusable tempo.
uint16_t band_tempo(const V4_GRID_JOB& job) {
    if (!job.band_record) return 0;
    return static_cast<uint16_t>(job.band_record[V4B_TEMPO] | job.band_record[V4B_TEMPO + 1] << 8);
}

// Control characters, blanks, '-' and '_' start no note; a '-' lengthens the note before it, which
// grid_step_duration counts.
bool is_silent(uint8_t c) { return c < 0x21 || c == '-' || c == '_'; }

}  // namespace

// The table has an entry for each value of a byte, so no range check is needed.
const V4_GRID_NOTE& v4_grid_note(uint8_t byte) { return table()[byte]; }

// One step plus one for each '-' directly after it: "#--" gives 30 clocks. p must point at a
// character before the NUL, since reading starts at p + 1.
uint16_t grid_step_duration(const char* p) {
    uint32_t d = 10;
    for (const char* q = p + 1; *q == '-'; ++q) d += 10;
    return static_cast<uint16_t>(std::min<uint32_t>(d, 65535));
}

// The time from p to the end of the grid: at step 4 of a 16-step grid, 12 * 10 = 120 clocks.
uint16_t grid_rest_duration(const char* p) {
    return static_cast<uint16_t>(std::min<std::size_t>(10 * std::strlen(p), 65535));
}

// b is either a raw grid character or the accent mark of a table entry, and its meaning depends on
// the composer's kind.
uint8_t grid_velocity(const uint8_t* composer, uint8_t b) {
    const uint8_t normal = composer[V4C_NORMAL_VELOCITY];
    const uint8_t accent = composer[V4C_ACCENT_VELOCITY];
    const uint8_t soft = composer[V4C_SOFT_VELOCITY];
    switch (composer_kind(composer)) {
    case V4_KICK:
    case V4_SNARE:
    case V4_PERCUSSION:
        // 'a' is the accented form of the alternate sound; 'A' falls through to the normal
        // velocity.
        if (b == '*' || b == 'a') return accent;
        if (b == '+') return soft;
        if (b == 'G' || b == 'g') return composer[V4C_GHOST_VELOCITY];
        return normal;
    case V4_BASS:
    case V4_MELODY:
        if (b == '*') return accent;
        if (b == '+') return soft;
        return normal;
    case V4_RHYTHM: {
        if (b == '*') return accent;
        if (b == '+') return soft;
        const int u = (b >= 'a' && b <= 'z') ? b - 'a' + 'A' : b;
        // The letters are grouped by keyboard row, the upper one loud and the middle one soft. The
        // test of u is needed because strchr finds the terminating NUL when asked for 0.
        if (u && std::strchr("EIOQRTUWY", u)) return accent;
        if (u && std::strchr("ADFGHJKLS", u)) return soft;
        return normal;
    }
    default:
        return 110;
    }
}

int grid_base_note(const uint8_t* composer) {
    const uint8_t k = composer_kind(composer);
    if (k == V4_BASS || k == V4_RHYTHM || k == V4_MELODY) {
        const int l = composer[V4C_LOW_NOTE];
        // The next multiple of 12 strictly above the low note: 40 gives 48, while 48 itself gives
        // 60. The result can pass the MIDI range for a high byte, so the builders clamp it.
        return l + (12 - l % 12);
    }
    return 48;
}

uint8_t grid_drum_note(uint8_t kind, const char* name) {
    if (kind != V4_KICK && kind != V4_SNARE && kind != V4_PERCUSSION && kind != V4_DRUM_FILL) return 36;
    const uint8_t note = get_drum_piece_note(name ? name : "");
    // A result above 127 is not a MIDI note and becomes 36, the same note that non-drum kinds get.
    return note <= 127 ? note : 36;
}

int chord_degree_of_note(int note) {
    static constexpr int degree[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
    // The second modulo makes negative notes work: -1 becomes 11 and so degree 6. A minor and a
    // major third (3 and 4) share degree 2.
    return degree[((note % 12) + 12) % 12];
}

int key_degree_of_note(int note) { return chord_degree_of_note(note); }

void build_melodic_grid_events(CEventList& out, RIFF* riff, V4_GRID_JOB& job, const char* grid) {
    const uint8_t* composer = job.composer;
    const uint8_t b = clamp_base(grid_base_note(composer));
    // Keywords are compared before the steps are read, because their letters are valid note codes
    // and would otherwise play as a melody.
    const bool bass_stop = std::strcmp(grid, "BassStop") == 0;
    if (bass_stop || std::strcmp(grid, "BassSuperSimpleMan") == 0) {
        EVENT32 ev{};
        ev.status = EV_NOTE_ON;
        ev.data1 = b;
        ev.data2 = grid_velocity(composer, '#');
        ev.ctype = CT_CHORD_FIXUP;
        ev.octoff = octave_of(b);
        keyword_riff(out, riff, ev, band_tempo(job), static_cast<uint32_t>(g_settings_values.v4_bass_stop_duration_ms),
                     !bass_stop);
        return;
    }
    uint32_t clock = 0;
    // The clock moves on for silent characters too, so a note's position depends just on its index
    // in the grid.
    for (const char* p = grid; *p; ++p, clock += 10) {
        const uint8_t c = static_cast<uint8_t>(*p);
        if (is_silent(c)) continue;
        const V4_GRID_NOTE& e = v4_grid_note(c);
        EVENT32 ev{};
        ev.clocks = clock;
        ev.status = EV_NOTE_ON;
        ev.data2 = grid_velocity(composer, e.accent);
        // One clock is taken off so that a note ends before the next step begins: "#--" lasts 29
        // clocks.
        ev.dur = static_cast<uint16_t>(grid_step_duration(p) - 1);
        switch (e.kind) {
        case v4_DNOTE_CHORD:
        case v4_DNOTE_KEY: {
            ev.data1 = static_cast<uint8_t>(b + e.offset);
            // The octave comes from the finished note, not the base: '9' on base 48 gives note 64,
            // octave 60 and degree 2.
            ev.octoff = octave_of(ev.data1);
            const bool chord = e.kind == v4_DNOTE_CHORD;
            if (e.fixup) {
                ev.ctype = chord ? CT_CHORD_FIXUP : CT_KEY_FIXUP;
                ev.cval = static_cast<uint8_t>(chord ? chord_degree_of_note(ev.data1) : key_degree_of_note(ev.data1));
            } else {
                ev.ctype = chord ? CT_CHORD_ABSOLUTE : CT_KEY_ABSOLUTE;
                // The base is a multiple of 12, so this is the table offset modulo 12: '"' on base
                // 48 gives note 59 and value 11.
                ev.cval = static_cast<uint8_t>(ev.data1 % 12);
            }
            if (e.bend) ev.flags |= EVF_BEND_INTO;
            break;
        }
        case v4_DNOTE_SEMITONE_UP:
        case v4_DNOTE_SEMITONE_DOWN:
        case v4_DNOTE_REPEAT:
            // The note holds just the base; the movement relative to the previous note is carried
            // by noff as 1, -1 or 0.
            ev.data1 = b;
            ev.ctype = CT_OFFSET_FROM_LAST;
            ev.noff = e.kind == v4_DNOTE_SEMITONE_UP ? 1 : e.kind == v4_DNOTE_SEMITONE_DOWN ? -1 : 0;
            break;
        case v4_DNOTE_SCALE_STEP:
            ev.data1 = b;
            ev.ctype = CT_SCALE_OFFSET;
            // Signed count of scale steps, taken unchanged from the table.
            ev.noff = e.offset;
            break;
        case v4_DNOTE_BLUE_THIRD:
            // Written as the third lowered by one: on base 48 it is note 52, degree 2, with noff
            // -1. The flag marks that offset as absolute.
            ev.data1 = static_cast<uint8_t>(b + 4);
            ev.octoff = octave_of(ev.data1);
            ev.ctype = CT_CHORD_FIXUP;
            ev.cval = static_cast<uint8_t>(chord_degree_of_note(ev.data1));
            ev.noff = -1;
            ev.flags |= EVF_NOFF_ABS;
            break;
        case v4_DNOTE_ONE_OR_FIVE:
            ev.data1 = b;
            ev.ctype = CT_WILDCARD_1_OR_5;
            break;
        case v4_DNOTE_SIXTH_OR_MINOR_SEVENTH:
            ev.data1 = static_cast<uint8_t>(b + e.offset);
            ev.octoff = octave_of(ev.data1);
            ev.ctype = CT_MAJ6_OR_MIN7;
            break;
        case v4_DNOTE_DOMINANT_SEVENTH:
            // The table offset is 0 for this kind, so the 11 is added here; on base 48 that is
            // note 59, degree 6. The job flag tells the caller that such a note occurred, and it
            // stays set for the rest of the job.
            ev.data1 = static_cast<uint8_t>(b + 11);
            ev.octoff = octave_of(ev.data1);
            ev.ctype = CT_CHORD_FIXUP;
            ev.cval = static_cast<uint8_t>(chord_degree_of_note(ev.data1));
            job.convert_major_to_dominant = true;
            break;
        default:  // wildcards, major scale intervals and held-scale wildcards
            ev.data1 = b;
            ev.ctype = CT_WILDCARD_POOL;
            if (e.bend) ev.flags |= EVF_BEND_INTO;
            break;
        }
        out.append(ev);
    }
}

void build_rhythm_grid_events(CEventList& out, RIFF* riff, V4_GRID_JOB& job, const char* grid) {
    const uint8_t* composer = job.composer;
    const uint8_t b = clamp_base(grid_base_note(composer));
    // Shared by all steps, so a field set in one step lasts into the next. That is why cval is
    // cleared per step, while type and duration are set on each path.
    EVENT32 ev{};
    const bool rhythm_stop = std::strcmp(grid, "RhythmStop") == 0;
    if (rhythm_stop || std::strcmp(grid, "RhythmSuperSimpleMan") == 0) {
        ev.status = EV_NOTE_ON;
        ev.data1 = b;
        // The keyword chord takes the accented velocity, where the bass keyword takes the normal
        // one.
        ev.data2 = grid_velocity(composer, '*');
        ev.ctype = CT_AUTO_CHORD;
        ev.octoff = octave_of(b);
        keyword_riff(out, riff, ev, band_tempo(job),
                     static_cast<uint32_t>(g_settings_values.v4_rhythm_stop_duration_ms), !rhythm_stop);
        return;
    }
    // Root, third and fifth of a major chord over three octaves, in semitones. The top voice on
    // the highest base gives 96 + 31 = 127, the last MIDI note.
    static constexpr uint8_t voice_offsets[9] = {0, 4, 7, 12, 16, 19, 24, 28, 31};
    static constexpr uint8_t hit_offsets[3] = {0, 4, 7};
    bool voice_used[10] = {};
    // Position in hit_offsets of the last undesignated picking hit; -1 means the next one starts
    // at the root.
    int i = -1;
    const bool picking = job.rhythm_mode == V4_RHYTHM_PICKING;
    uint32_t clock = 0;
    for (const char* p = grid; *p; ++p, clock += 10) {
        uint8_t c = static_cast<uint8_t>(*p);
        if (c == '-' || c == '_' || c == ' ') continue;
        ev.clocks = clock;
        ev.status = EV_NOTE_ON;
        ev.data1 = b;
        // Read from the character as written, before it may be replaced by '#', so a letter keeps
        // its loud or soft row outside picking mode.
        ev.data2 = grid_velocity(composer, c);
        ev.cval = 0;
        if (!picking && c != '#' && c != '*' && c != '+') c = '#';
        int voice = -1;
        if (picking) {
            // Digits 1-9 name a voice directly. Letters of the upper and middle keyboard rows name
            // it by column, so 'Q', 'a' and '1' are all voice 0, differing in velocity.
            const int u = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
            if (u >= '1' && u <= '9') voice = u - '1';
            else if (u == 'A' || u == 'Q') voice = 0;
            else if (u == 'S' || u == 'W') voice = 1;
            else if (u == 'D' || u == 'E') voice = 2;
            else if (u == 'F' || u == 'R') voice = 3;
            else if (u == 'G' || u == 'T') voice = 4;
            else if (u == 'H' || u == 'Y') voice = 5;
            else if (u == 'J' || u == 'U') voice = 6;
            else if (u == 'I' || u == 'K') voice = 7;
            else if (u == 'L' || u == 'O') voice = 8;
        }
        int data1 = b;
        if (voice >= 0) {
            ev.ctype = static_cast<uint8_t>(g_settings_values.v4_rhythm_designated_picking_note_compiled_type);
            ev.cval = static_cast<uint8_t>(voice);
            data1 += voice_offsets[voice];
            // A picked note rings to the end of the grid rather than to the next step: at step 0
            // of 16 it lasts 159 clocks.
            ev.dur = static_cast<uint16_t>(grid_rest_duration(p) - 1);
            voice_used[voice] = true;
        } else {
            if (picking) {
                // Hits without a voice of their own cycle through offsets 0, 4 and 7. Designated
                // voices in between do not advance the cycle.
                ++i;
                data1 += hit_offsets[i];
                ev.dur = static_cast<uint16_t>(grid_rest_duration(p) - 1);
                ev.ctype = CT_WILDCARD_CHORD_SCALE;
            } else if (job.rhythm_mode == V4_RHYTHM_ARPEGGIO) {
                ev.dur = static_cast<uint16_t>(grid_step_duration(p) - 1);
                ev.ctype = CT_ARP_CHORD_SCALE;
                // An arpeggio kind above 3 is taken as 0.
                ev.cval = static_cast<uint8_t>(job.arpeggio_kind > 3 ? 0 : job.arpeggio_kind);
            } else {
                ev.dur = static_cast<uint16_t>(grid_step_duration(p) - 1);
                ev.ctype = CT_AUTO_CHORD;
            }
            if (i > 1) i = -1;
        }
        ev.data1 = static_cast<uint8_t>(std::min(data1, 127));
        out.append(ev);
    }
    // Counts distinct voices, not notes: "1353" uses three. The events can be given the number
    // only now, since it is not known until the whole grid has been read.
    const auto used = static_cast<uint8_t>(std::count(std::begin(voice_used), std::end(voice_used), true));
    if (picking && !out.is_empty()) {
        for (uint32_t k = 0; k < out.count(); ++k)
            if (out[k].ctype >= 0x50 && out[k].ctype <= 0x63) out[k].octoff = used;
    }
}

void build_drum_kit_grid_events(CEventList& out, const V4_GRID_JOB& job, const char* grid) {
    const uint8_t* composer = job.composer;
    const uint8_t kind = composer_kind(composer);
    const uint8_t main_note = grid_drum_note(kind, field_text(composer, V4C_DRUM_SOUND_NAME, 65).c_str());
    std::string alt = field_text(composer, V4C_ALT_DRUM_SOUND_NAME, 65);
    // While a song loads, the alternate sound can come from another track's patch name. The track
    // number counts from 1, so 0 or a number past the list keeps the composer's own name, as does
    // a blank entry.
    if (job.loading_song && job.old_style_patch_names) {
        const std::size_t t = composer[V4C_ALT_SOUND_TRACK];
        if (t >= 1 && t <= job.old_style_patch_names->size()) {
            const std::string name = ini_text::trimmed((*job.old_style_patch_names)[t - 1]);
            if (!name.empty()) alt = name;
        }
    }
    const uint8_t alt_note = grid_drum_note(kind, alt.c_str());
    EVENT32 ev{};
    uint32_t clock = 0;
    for (const char* p = grid; *p; ++p, clock += 10) {
        const char c = *p;
        uint8_t note;
        // A ghost note plays the main drum; grid_velocity makes it quieter or louder through its
        // own velocity byte.
        if (c == '#' || c == '*' || c == '+' || c == 'G' || c == 'g') note = main_note;
        else if (c == 'A' || c == 'a') note = alt_note;
        else continue;
        ev.clocks = clock;
        ev.status = EV_NOTE_ON;
        ev.data1 = note;
        ev.data2 = grid_velocity(composer, static_cast<uint8_t>(c));
        ev.dur = static_cast<uint16_t>(g_settings_values.v4_default_drum_duration);
        ev.ctype = CT_DRUM_NOTE;
        ev.cval = note;
        out.append(ev);
    }
}

void build_drum_fill_grid_events(CEventList& out, const char* grid) {
    const SETTINGS_VALUES& s = g_settings_values;
    const auto heavy = static_cast<uint8_t>(s.v4_fill_heavy_velocity);
    const auto medium = static_cast<uint8_t>(s.v4_fill_medium_velocity);
    const auto light = static_cast<uint8_t>(s.v4_fill_light_velocity);
    const auto ghost = static_cast<uint8_t>(s.v4_fill_ghost_velocity);
    // Passing the fill kind gets past the kind test in grid_drum_note, which would otherwise
    // return 36 for each name.
    auto note_of = [](const char* name) { return grid_drum_note(V4_DRUM_FILL, name); };
    EVENT32 ev{};
    ev.status = EV_NOTE_ON;
    uint32_t clock = 0;
    for (const char* p = grid; *p; ++p, clock += 10) {
        const char c = *p;
        ev.clocks = clock;
        ev.dur = static_cast<uint16_t>(s.v4_default_drum_duration);
        const bool upper = c >= 'A' && c <= 'Z';
        // For most drum letters the case chooses the strength: 'S' is a heavy snare and 's' a
        // medium one. Ghost notes ignore it.
        const uint8_t by_case = upper ? heavy : medium;
        uint8_t note = 0, velocity = 0, ctype = CT_DRUM_NOTE;
        switch (c) {
        case '#': case '*': case '+':
            // The wildcard's note number comes from the settings, and its mark selects the
            // strength: '#' heavy, '*' medium, '+' light.
            note = static_cast<uint8_t>(s.composer_drum_fill_wild_card_note_number);
            velocity = c == '#' ? heavy : c == '*' ? medium : light;
            ctype = CT_FILL_WILDCARD;
            break;
        case 'B': case 'b':
            // A crash under the previous step's hit; a first-step crash stays at 0.
            ev.clocks = clock >= 10 ? clock - 10 : 0;
            note = note_of("Hi Crash Cymbal"); velocity = by_case; break;
        case 'C': case 'c': note = note_of("Hi Crash Cymbal"); velocity = by_case; break;
        case 'H': case 'h': note = note_of("Closed Hi Hat"); velocity = by_case; break;
        case 'K': case 'k': note = note_of("Loose Kick"); velocity = by_case; break;
        case 'S': case 's': note = note_of("Tight Snare"); velocity = by_case; break;
        case 'T': case 't': note = note_of("8\" Tom"); velocity = by_case; break;
        case 'U': case 'u': note = note_of("10\" Tom"); velocity = by_case; break;
        case 'V': case 'v': note = note_of("12\" Tom"); velocity = by_case; break;
        case 'W': case 'w': note = note_of("14\" Tom"); velocity = by_case; break;
        case 'G': case 'g': note = note_of("Tight Snare"); velocity = ghost; break;
        case '~': note = note_of("Tight Snare"); velocity = light; break;
        // This continues the for loop, not the switch, so the clock still advances over an unknown
        // character.
        default: continue;
        }
        ev.data1 = note;
        ev.data2 = velocity;
        ev.ctype = ctype;
        // A wildcard carries no drum of its own: the composer picks it, so its value
        // must not depend on whichever drum note happened to come before it.
        ev.cval = ctype == CT_DRUM_NOTE ? note : 0;
        // The crash lands before the step's own clock; keep the list sorted.
        if (ev.clocks < clock) out.insert(ev, true);
        else out.append(ev);
    }
}

// Appends the events behind those the riff already has. An empty list counts as success and leaves
// the riff untouched; false means that room for the events could not be added.
bool store_grid_events(CSong& song, RIFF& riff, const CEventList& events) {
    const uint32_t n = events.count();
    if (n == 0) return true;
    if (song.add_riff_events(&riff, n) != 0) return false;
    // Taken after the riff has grown, because growing may move its events and the count now
    // includes the n new places. With 5 old and 3 new events this points at index 5.
    EVENT32* dst = riff.events.data() + (riff.events.count() - n);
    for (uint32_t k = 0; k < n; ++k) dst[k] = events[k];
    return true;
}

// The builder also gets the riff itself, because a keyword grid changes its end and flags before
// the note is stored.
void convert_melodic_grid(CSong& song, RIFF& riff, V4_GRID_JOB& job, const char* grid) {
    CEventList list;
    build_melodic_grid_events(list, &riff, job, grid);
    store_grid_events(song, riff, list);
}

void convert_rhythm_grid(CSong& song, RIFF& riff, V4_GRID_JOB& job, const char* grid) {
    CEventList list;
    build_rhythm_grid_events(list, &riff, job, grid);
    store_grid_events(song, riff, list);
}

// No riff goes to the builder here: drum grids have no keywords, so they leave its end and flags
// alone.
void convert_drum_kit_grid(CSong& song, RIFF& riff, const V4_GRID_JOB& job, const char* grid) {
    CEventList list;
    build_drum_kit_grid_events(list, job, grid);
    store_grid_events(song, riff, list);
}

// Needs no job, since a fill takes its drums from fixed names and its velocities from the
// settings, not from a composer record.
void convert_drum_fill_grid(CSong& song, RIFF& riff, const char* grid) {
    CEventList list;
    build_drum_fill_grid_events(list, grid);
    store_grid_events(song, riff, list);
}
