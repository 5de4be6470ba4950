/*
 * Builds a song in memory and points a composer at one musician of it. The BandSong constructor
 * fills the song's store with two band styles, whose musicians set_up_musician gives settings,
 * grooves and transitions, and then lays chords, styles, tempos and keys along the measures. After
 * that, compose() runs a composer over one slot. The slot number, 0 to 7, ties it all together: it
 * picks the musician type, the riffs, the settings and the musician list. A setup step that
 * reports an error throws through check, so a half-built band is not composed.
 */
#pragma once
// A whole band over a long song, for composing every musician type end to end: two band
// styles of eight musicians (drummer, percussionist, bass, piano, arpeggio keys, strings,
// a guitar with a bender and expression profile, and a melody part), each with a groove of
// compiled riffs carrying controllers and pitch bends and a transition of fills and
// wildcard notes. The band styles alternate every 16 measures over a chord progression
// with half-measure changes, slash chords, tempo and key changes. Shared by the compose
// tests and the compose benchmarks; no test framework inside.
#include "core/compose/CMainComposer.h"
#include "core/compose/chord_scales.h"
#include "core/model/CChordEventList.h"
#include "core/model/CCompEventList.h"
#include "core/model/CKeySigEventList.h"
#include "core/model/CTempoEventList.h"
#include "core/model/CTimeSigEventList.h"
#include "core/platform/platform_rand.h"
#include "core/song/CSong.h"
#include "core/styles/CRiffCompiler.h"
#include "core/styles/default_voicings.h"
#include "core/styles/voicing_tables.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace band {

// The tables of musician types and composer types, the cases of load_groove and the lists in
// BandSong are all indexed by slot, so a new musician or another order has to be carried through
// each of them.
inline constexpr int SLOTS = 8;
inline constexpr int MUSICIAN_TYPES[SLOTS] = {MUSICIAN_DRUMMER,  MUSICIAN_PERCUSSIONIST, MUSICIAN_BASS,
                                              MUSICIAN_RHYTHM_1, MUSICIAN_RHYTHM_2,      MUSICIAN_RHYTHM_3,
                                              MUSICIAN_RHYTHM_4, MUSICIAN_MELODY};
// The five musicians of a typical band: drums, bass, piano, guitar, strings.
inline constexpr int FIVE_PIECE[5] = {0, 2, 3, 6, 5};

// Throws instead of asserting, so that a benchmark without a test framework can use the fixture
// too.
inline void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

inline EVENT32 note(uint32_t clocks, uint8_t number, uint16_t dur, uint8_t velocity = 100) {
    EVENT32 e{};
    make_note_on(e, 0, clocks, number, velocity, 1);
    e.dur = dur;
    return e;
}
inline EVENT32 cc(uint32_t clocks, uint8_t number, uint8_t value) {
    EVENT32 e{};
    make_controller(e, 0, clocks, number, value);
    return e;
}
// 8192 is the centre of a MIDI pitch bend; each run of bends in the riffs below starts and ends
// there.
inline EVENT32 bend(uint32_t clocks, uint16_t value) {
    EVENT32 e{};
    make_pitch_bend(e, 0, clocks, value);
    return e;
}

// A riff of the given events (sorted here) compiled by the riff compiler.
inline void load_riff(RIFF& r, std::vector<EVENT32> events, uint32_t length, uint8_t kind, bool bends = false) {
    // The sort lets the lists below name their notes first and controllers after. It is stable, so
    // events on one clock keep the order they were listed in: the drummer's notes at clock 0 stay
    // ahead of the controller at clock 0.
    std::stable_sort(events.begin(), events.end(), [](const EVENT32& a, const EVENT32& b) { return a.clocks < b.clocks; });
    r.events.clear();
    // One record more than the events, for the end of track: seven events take eight records, and
    // the end marker sits at index 7. set_up_musician relies on it being the last one.
    check(r.events.append(events.size() + 1, 1) == 0, "riff events");
    for (std::size_t i = 0; i < events.size(); ++i) r.events[i] = events[i];
    make_end_of_track(r.events[events.size()], length);
    // These fields are set anew on each load, flags1 among them, so whatever a caller wants to
    // differ must be set after load_riff. The reference chord is major on root 0, which the notes
    // in the lists are written against.
    r.start = 0;
    r.end = length;
    r.leadin_start = 0;
    r.leadin_length = 0;
    r.ref_root = 0;
    r.ref_chord_type = CHORD_MAJOR;
    r.bender_range = 12;
    r.flags1 = 0;
    r.compiler_setup = COMPILER_SETUP{};
    r.compiler_setup.compile_kind = kind;
    // Bends are compiled only when the caller passes bends as true; a list with bend events needs
    // that argument as well.
    r.compiler_setup.compile_flags = static_cast<uint8_t>(CSF_COMPILE_NOTES | (bends ? CSF_COMPILE_PITCH_BENDS : 0));
    r.compiler_setup.pitch_holding_clocks = 60;
    r.compiler_setup.pitch_in_motion_clocks = 10;
    r.compiler_setup.bend_slope_threshold = 100;
    // Compiling comes last, once the events, the bounds and the setup it is given are complete.
    check(CRiffCompiler::compile_riff(r) == 0, "riff compile");
}

// Riffs of each slot: two groove riffs and one transition riff.
inline void load_groove(int slot, RIFF& a, RIFF& b) {
    // The lengths are 480 or 960 clocks, one or two measures of the song, at 120 clocks a beat.
    // Slot 7 has no case of its own and falls to the default.
    switch (slot) {
    case 0:   // drummer: kick, snare, hats; a busier second riff with a crash and volume ride
        load_riff(a, {note(0, 36, 30), note(240, 38, 30), note(0, 42, 20), note(120, 42, 20), note(240, 42, 20),
                      note(360, 42, 20), note(420, 36, 30)},
                  480, 1);
        // The controllers stand out of clock order here; after the sort the one at 240 follows the
        // snare at 240 and comes before the note at 360.
        load_riff(b, {note(0, 49, 60), note(0, 36, 30), note(180, 36, 30), note(240, 38, 30), note(360, 38, 30),
                      note(420, 38, 30, 70), cc(0, 7, 110), cc(240, 7, 120), note(480, 36, 30), note(720, 38, 30),
                      note(840, 46, 20)},
                  960, 1);
        break;
    case 1:   // percussion: shaker and congas
        load_riff(a, {note(0, 70, 20), note(60, 70, 20, 60), note(120, 70, 20), note(180, 70, 20, 60), note(240, 63, 40),
                      note(360, 64, 40), cc(0, 10, 30)},
                  480, 2);
        load_riff(b, {note(0, 54, 30), note(240, 54, 30), note(300, 62, 30), note(420, 63, 30), cc(0, 10, 90)}, 480, 2);
        break;
    case 2:   // bass: walking line, then root-fifth with a slide bend
        load_riff(a, {note(0, 36, 100), note(120, 40, 100), note(240, 43, 100), note(360, 45, 100)}, 480,
                  COMPILE_KIND_FIXUP);
        // The bend leaves the centre after clock 200 and is back at 235, five clocks before the
        // second note, which so starts unbent.
        load_riff(b, {note(0, 36, 220), note(240, 43, 200), bend(200, 8192), bend(220, 9000), bend(235, 8192)}, 480,
                  COMPILE_KIND_FIXUP, true);
        break;
    case 3:   // piano: chords on one and three; an arpeggio up the voicing with sustain
        load_riff(a, {note(0, 60, 200), note(0, 64, 200), note(0, 67, 200), note(0, 72, 200), note(240, 60, 200),
                      note(240, 64, 200), note(240, 67, 200), note(240, 72, 200), cc(0, 91, 40)},
                  480, 7);
        // Each note is held to clock 470 (0 + 470, 120 + 350, 240 + 230, 360 + 110), where the
        // pedal, controller 64, is released too.
        load_riff(b, {note(0, 60, 470), note(120, 64, 350), note(240, 67, 230), note(360, 72, 110), cc(0, 64, 127),
                      cc(470, 64, 0)},
                  480, 3);
        break;
    case 4:   // keys: split arpeggio and split chords
        load_riff(a, {note(0, 48, 110), note(60, 60, 50), note(120, 64, 50), note(180, 67, 50), note(240, 52, 110),
                      note(300, 64, 50), note(360, 67, 50), note(420, 72, 50)},
                  480, 4);
        load_riff(b, {note(0, 48, 400), note(0, 64, 400), note(0, 67, 400), note(0, 72, 400), cc(0, 1, 20), cc(240, 1, 60)},
                  480, 8);
        break;
    case 5:   // strings: long upper chords with an expression swell in the riff
        load_riff(a, {note(0, 60, 940), note(0, 64, 940), note(0, 67, 940), note(0, 72, 940), cc(0, 11, 60), cc(120, 11, 80),
                      cc(240, 11, 100), cc(480, 11, 90)},
                  960, 10);
        load_riff(b, {note(0, 64, 460), note(0, 67, 460), note(0, 72, 460), note(240, 76, 200), cc(0, 11, 100)}, 480, 9);
        break;
    case 6:   // guitar: fixup notes with bends between them, and a strummed chord riff
        // The first note is bent up to 10900 at clock 160 and the bend is back at the centre at
        // 230, where that note ends. The second bend, from 380 to 400, falls inside the last note,
        // which starts at 360.
        load_riff(a, {note(0, 64, 230), note(240, 67, 110), note(360, 69, 110), bend(0, 8192), bend(120, 8192),
                      bend(140, 9500), bend(160, 10900), bend(230, 8192), bend(380, 8800), bend(400, 8192)},
                  480, COMPILE_KIND_FIXUP, true);
        // The strum starts its notes 10 clocks apart and shortens each by as much, so both chords
        // end together at 460: 0 + 460, 10 + 450, 20 + 440, then 240 + 220 and 250 + 210.
        load_riff(b, {note(0, 64, 460), note(10, 67, 450), note(20, 72, 440), note(240, 60, 220), note(250, 64, 210)}, 480, 12);
        break;
    default:   // melody: wildcard groove notes over the chord scale, and a wildcard arpeggio
        load_riff(a, {note(0, 72, 110), note(120, 74, 110), note(240, 76, 230), note(480, 79, 350), note(840, 77, 110)}, 960,
                  15);
        load_riff(b, {note(0, 72, 60), note(60, 74, 60), note(120, 76, 60), note(180, 79, 60), note(240, 72, 220)}, 480, 20);
        break;
    }
}

// Slots 0 and 1, the drums and percussion, share a fill of drum keys. The other slots share one
// four-note line, compiled with a kind of its own for the melody in slot 7.
inline void load_transition(int slot, RIFF& t) {
    if (slot <= 1) {
        load_riff(t, {note(0, 38, 30), note(60, 38, 30), note(120, 45, 30), note(180, 45, 30), note(240, 48, 30),
                      note(300, 48, 30), note(360, 49, 60), note(420, 38, 30)},
                  480, 1);
        return;
    }
    load_riff(t, {note(0, 60, 100), note(120, 62, 100), note(240, 64, 100), note(360, 65, 110)}, 480,
              slot == 7 ? 17 : COMPILE_KIND_FIXUP);
    // Set after load_riff, which replaces all the events and would lose it. The list above is in
    // clock order already, so index 1 is the note given at clock 120.
    t.events[1].ctype = 0xB1;   // a wildcard note among chord-based ones
    if (slot == 6) t.events[2].ctype = 0xB3;
}

inline void ensure_default_voicings() {
    // The table is global and its name doubles as the mark that it is filled: a second BandSong,
    // or a program that loaded a table before, keeps what is there.
    if (g_default_voicing_table.name[0]) return;
    std::strcpy(g_default_voicing_table.name, "Default");
    g_default_voicing_table.low_note = 40;
    g_default_voicing_table.high_note = 64;
    check(build_default_voicings(g_default_voicing_table) == 0, "default voicings");
    // Expanding works on the voicings just built, so it has to follow the build, and the build in
    // turn needs the note range set above.
    expand_voicing_table(g_default_voicing_table);
}

// Gives one musician its settings and its riffs. The variant is the index of the band style, 0 or
// 1, and shifts percentages, levels and flags so that the two styles don't compose alike. The
// store must already hold the musician, as its grooves and transitions are added to it here.
inline void set_up_musician(CSong& s, MUSICIAN_STYLE& m, int slot, int variant) {
    static const uint8_t composer_types[SLOTS] = {COMPOSER_DRUMS,  COMPOSER_DRUMS,  COMPOSER_BASS,   COMPOSER_RHYTHM,
                                                  COMPOSER_RHYTHM, COMPOSER_RHYTHM, COMPOSER_MELODY, COMPOSER_MELODY};
    // The guitar in slot 6 has a rhythm musician type but is composed by the melody composer, like
    // slot 7.
    m.composer_type = composer_types[slot];
    m.chord_change_notes_pct = variant ? 60 : 100;
    m.scale_weights[SCALE_CHORD_TONES] = 10;
    m.scale_weights[SCALE_PENTATONIC] = static_cast<uint8_t>(variant ? 15 : 5);
    m.random_jump_pct = 10;
    m.strum_chords_pct = slot == 6 ? 60 : 0;
    m.strum_spacing = 8;
    m.power_chords_pct = slot == 6 && variant ? 30 : 0;
    m.wildcard_tonic_pct = slot == 7 ? 20 : 0;
    // Or-ed in, so options the musician already has are kept.
    if (slot == 5 && variant) m.options |= MUSICIAN_ALIGN_TO_CHORD_CHANGES;
    m.trans_into_chords_pct = 40;
    m.trans_into_riff_pct = 30;
    m.trans_into_notes_pct = static_cast<uint8_t>(slot >= 2 ? 25 : 0);
    m.trans_max_length = 480;
    m.trans_alignment_clocks = 120;
    m.trans_hold_pct = static_cast<uint8_t>(variant ? 50 : 0);
    m.trans_cascade_pct = 30;
    BENDER_PROFILE& b = m.bender;
    // Only the bass and the guitar bend; the other slots get an empty profile, which clears
    // whatever the musician held before.
    if (slot == 6 || slot == 2) {
        b.min_held_duration = 220;
        b.slide_rate_pct = 100;
        b.last_note_different_pct = 50;
        b.next_note_different_pct = 30;
        b.next_2_notes_same_direction_pct = 20;
        b.slide_into_held_pct = 25;
        b.bend_into_held_pct = 35;
        b.linear_bend_weight = 10;
        b.sine_bend_weight = 20;
        b.medium_taper_bend_weight = 10;
        b.long_taper_bend_weight = 5;
        b.inverted_taper_bend_weight = 5;
        b.held_note_vibrato_pct = 60;
        b.slide_into_transition_pct = 30;
        b.bend_into_transition_pct = 30;
        b.slide_between_transition_pct = 40;
        b.hammer_on_pull_off_pct = 40;
        b.transition_note_vibrato_pct = 20;
        b.trailing_slide_pct = 20;
        b.trailing_bend_pct = 20;
        b.vibrato_period_ms = 160;
        b.vibrato_depth = 700;
        b.vibrato_depth_after_bend = 400;
    } else {
        b = BENDER_PROFILE{};
    }
    EXPRESSION_PROFILE& x = m.expression;
    // Cleared for each slot first, so the musicians other than strings and guitar are left with an
    // empty expression profile.
    x = EXPRESSION_PROFILE{};
    if (slot == 5 || slot == 6) {
        x.swell_pct = 50;
        x.min_duration = 200;
        x.attack_ms = 60;
        x.rise_ms = 250;
        x.settle_ms = 400;
        x.start_level = 50;
        x.attack_level = 90;
        x.peak_level = 120;
        x.settle_level = 100;
    }

    check(s.add_grooves(&m, 1) == 0, "groove");
    // Two riffs, as load_groove fills exactly two. The groove has to be added first, because the
    // riffs are added to it.
    check(s.add_riffs(&m.grooves[0], 2) == 0, "riffs");
    load_groove(slot, m.grooves[0].riffs[0], m.grooves[0].riffs[1]);
    // This loop has to run after load_groove: load_riff sets flags1 to 0, so flags added earlier
    // would be lost. The transition riff, loaded further down, doesn't get these values.
    for (RIFF& r : m.grooves[0].riffs) {
        r.revoice_max_notes = 4;
        r.added_velocity = 90;
        r.added_duration = 300;
        r.groove_suspension = static_cast<uint16_t>(slot == 3 || slot == 5 ? 120 : 0);
        r.groove_reentry_boundary = 120;
        r.start_expression = 50;
        r.end_expression = 110;
        r.expression_sweep = static_cast<uint16_t>(slot == 5 ? 240 : 0);
        r.level_offset = static_cast<int16_t>(variant ? -6 : 0);
        r.flags1 |= RIFF_F1_BEST_FIT_VOICINGS | (slot == 5 ? RIFF_F1_RINGING_NOTES : 0);
    }
    if (slot == 3) {   // a lead-in on the piano's chord riff
        // The riff proper moves to clocks 120 to 600, still 480 long, and the 120 clocks before it
        // become the lead-in. The chord written at clock 0 thus falls in the lead-in, and the one
        // at 240 in the riff.
        RIFF& r = m.grooves[0].riffs[0];
        r.start = 120;
        r.leadin_start = 0;
        r.leadin_length = 120;
        r.end = 600;
        r.flags3 = variant ? RIFF_F3_LEADIN_ONCE : 0;
        // load_riff put the end of track at 480; it moves along with the new end, or it would
        // stand inside the riff.
        r.events[r.events.count() - 1].clocks = 600;
    }
    check(s.add_transitions(&m, 1) == 0, "transition");
    check(s.add_riffs(&m.transitions[0], 1) == 0, "transition riff");
    load_transition(slot, m.transitions[0].riffs[0]);
}

// Root and bass count semitones from C. A plain chord repeats its root as the bass; {7, CHORD_7,
// 11} is a slash chord, G7 over B.
struct CHORD_ROW {
    uint8_t root, type, bass;
};

// Chords are appended, not inserted by clock, so callers add them in rising clock order, as the
// BandSong constructor does.
inline void add_chord(CChordEventList& chords, uint32_t clock, const CHORD_ROW& c) {
    EVENT32 ev{};
    ev.clocks = clock;
    ev.status = EV_CHORD;
    ev.data1 = c.root;
    ev.data2 = c.type;
    set_chord_bass(ev, c.bass);
    chords.append(ev);
}

// Owns the song and the musician lists that a composer reads, so it has to live as long as a
// composer filled from it is in use.
struct BandSong {
    std::unique_ptr<CSong> song = std::make_unique<CSong>();
    CCompEventList musicians[SLOTS];   // the musicians of each style track over the song
    uint32_t measures;

    // The store is filled first, because the style and musician lists laid along the measures
    // refer to its records by id. measure_count has to be at least 1, since fill() takes one clock
    // off the length.
    explicit BandSong(uint32_t measure_count) : measures(measure_count) {
        ensure_default_voicings();
        CSong& s = *song;
        check(s.add_band_styles(2) == 0, "band styles");
        for (int v = 0; v < 2; ++v) {
            BAND_STYLE* bs = &s.m_isr_song->band_styles[v];
            bs->flags = v ? BAND_FIT_TO_KEY_SIG : 0;
            // Musicians are added in slot order, which is what lets musicians[slot] find the right
            // one in the next loop and in the song's lists.
            for (int slot = 0; slot < SLOTS; ++slot) check(s.add_musicians(bs, 1, MUSICIAN_TYPES[slot], -1) == 0, "musician");
            for (int slot = 0; slot < SLOTS; ++slot) set_up_musician(s, bs->musicians[slot], slot, v);
        }
        s.m_isr_song->realign_measures = 8;
        s.m_isr_song->realign_on_time_sigs = 1;
        s.m_isr_song->realign_on_chords = 0;

        // The start values go in before the loop, whose first tempo change comes only at measure
        // 8, clock 3840, and whose first key change comes at measure 24.
        s.m_tempo_list.ensure_default_tempo();
        s.m_time_sig_list.ensure_start_time_sig();
        s.m_key_sig_list.ensure_start_key_sig();
        static const CHORD_ROW progression[16] = {
            {0, CHORD_MAJOR, 0}, {9, CHORD_MINOR, 9}, {5, CHORD_MAJOR, 5}, {7, CHORD_7, 7},
            {0, CHORD_MAJOR, 4}, {2, CHORD_M7, 2},     {7, CHORD_7, 7},    {0, CHORD_MAJOR, 0},
            {4, CHORD_M7, 4},    {9, CHORD_7, 9},      {2, CHORD_MINOR, 2}, {7, CHORD_7, 11},
            {5, CHORD_MAJOR, 5}, {5, CHORD_MINOR, 5},  {0, CHORD_MAJOR, 7}, {7, CHORD_7, 7},
        };
        for (uint32_t m = 0; m < measures; ++m) {
            const uint32_t at = m * 480;
            add_chord(at, progression[m % 16]);
            // Measure 3 gets row 3 at clock 1440 and, half a measure later at 1680, row (3 + 5) %
            // 16 = 8, the minor seventh on E.
            if (m % 4 == 3) add_chord(at + 240, progression[(m + 5) % 16]);   // a change in mid-measure
            if (m % 16 == 0) {
                // Measures 0 to 15 use style 0, 16 to 31 style 1, and 32 starts style 0 again. The
                // musician lists change on the same clock as the band style, so that each slot
                // plays a musician of the current style.
                const int v = static_cast<int>(m / 16 % 2);
                s.m_band_style_list.append_band_style(at, s.m_isr_song->band_styles[v].id);
                for (int slot = 0; slot < SLOTS; ++slot)
                    musicians[slot].append_musician_style(at, s.m_isr_song->band_styles[v].musicians[slot].id);
            }
            // Measure 8 sets 96, measure 40 sets 132, measure 72 sets 96 again, and so on.
            if (m % 32 == 8) s.m_tempo_list.set_tempo_at(at, m % 64 == 8 ? 96 : 132);
            if (m % 48 == 24) {
                EVENT32 key{};
                key.clocks = at;
                key.status = EV_KEY_SIG;
                // The key value is 7 from measure 24, 0 from measure 72 and 7 again from measure
                // 120.
                key.data1 = static_cast<uint8_t>(m % 96 == 24 ? 7 : 0);
                s.m_key_sig_list.insert_key_sig(key);
            }
        }
    }

    // The band:: is needed, as this member hides the free function of the same name inside the
    // struct.
    void add_chord(uint32_t clock, const CHORD_ROW& c) { band::add_chord(song->m_chord_list, clock, c); }

    void fill(CComposerCore& c, int slot) {
        CSong& s = *song;
        c.m_song = &s;
        c.m_from = 0;
        // The range includes its last clock: 64 measures end at 64 * 480 - 1 = 30719. With 0
        // measures the unsigned subtraction would wrap around.
        c.m_thru = measures * 480 - 1;
        c.m_band_style_list = &s.m_band_style_list;
        // The one list that depends on the slot; the others belong to the song and are shared by
        // all the slots.
        c.m_musician_list = &musicians[slot];
        c.m_tempo_list = &s.m_tempo_list;
        c.m_time_sig_list = &s.m_time_sig_list;
        c.m_key_sig_list = &s.m_key_sig_list;
        c.m_chord_list = &s.m_chord_list;
    }

    // Composes one style track with its seed, as the compose driver does (grooves,
    // transitions, articulations). Returns the composer's result.
    int compose(CMainComposer& c, int slot) {
        fill(c, slot);
        // Seeded anew for each call, with 1003 for slot 3, so a slot's random numbers don't depend
        // on which slots were composed before it.
        plat::srand(static_cast<unsigned>(1000 + slot));
        return c.compose(1, 1);
    }
};

}  // namespace band
