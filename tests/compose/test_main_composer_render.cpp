/*
 * Checks how chord voicings are fitted and how single riff notes, drum rolls, expression sweeps
 * and re-entry clocks come out of the composer. The voicing tests call fit_voicing on a musician
 * and play state built by hand, with Bank supplying the table. The rendering tests build a
 * Rendering, pass it events made by compiled() and compare the note-ons gathered in its output
 * list. The last top voice, the current voicing and the held notes carry over between calls, so
 * the table-driven cases start from fresh objects.
 */
#include "main_composer_fixture.h"

#include "core/compose/voicing_fit.h"
#include "core/model/random_pool.h"
#include "core/platform/platform_rand.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using mc::SmallSong;

namespace {

// A composer positioned at clock 0 of the small song, with its first riff current.
struct Rendering {
    // Declared before the composer so that it is destroyed after it: c.m_riff points into this
    // song's first groove.
    SmallSong song;
    CMainComposer c;
    CEventList out{true, EVENT_ALLOC_HEAP};

    explicit Rendering(int musician_type = MUSICIAN_BASS) : song(musician_type) {
        song.fill(c);
        plat::srand(11);
        EXPECT_EQ(c.prepare(), 1);
        c.m_channel_count = 1;
        c.reset_play_state();
        c.reset_channels();
        c.m_clock = 0;
        EXPECT_EQ(c.start_lookups(), 1);
        c.m_riff = &song.musician->grooves[0].riffs[0];
        // Plain assignment drops whatever else flags1 held, so the compiled mark is the only flag
        // left in it.
        c.m_riff->flags1 = RIFF_F1_COMPILED;
        // With no transposition, expected pitches follow directly from the chord and the event.
        c.m_musician->transpose = 0;
        c.m_musician->level_offset_2 = 0;
    }

    std::vector<int> notes() const {
        std::vector<int> n;
        for (uint32_t i = 0; i < out.count(); ++i)
            if (is_note_on_status(out[i].status)) n.push_back(out[i].data1);
        return n;
    }

    // Installs a finished voicing in place of a fitted one. Voices are offsets above base, so
    // voice 7 over base 60 is expected to sound as 67. Setting has_voicing and clearing revoice
    // keeps this voicing in force when a note is rendered.
    void set_voicing(std::initializer_list<int> voices, int base) {
        MAIN_PLAY_STATE& ps = c.m_play_state;
        ps.voice_count = 0;
        for (int v : voices) ps.voices[ps.voice_count++] = static_cast<uint8_t>(v);
        ps.voicing_base = static_cast<uint8_t>(base);
        ps.has_voicing = 1;
        ps.revoice = 0;
    }
};

// Pitch 60 shows up only for a type that plays data1 as it stands, such as 0xF0. For the 0x70
// types octoff carries the base note, for example 36; for the voicing types 0x50 to 0x63 the same
// field carries the size of the riff's chord.
EVENT32 compiled(uint8_t ctype, uint8_t cval, uint8_t octoff, int8_t noff = 0, uint8_t flags = 0) {
    EVENT32 e{};
    e.status = EV_NOTE_ON;
    e.data1 = 60;
    e.data2 = 100;
    e.dur = 100;
    e.ctype = ctype;
    e.cval = cval;
    e.octoff = octoff;
    e.noff = noff;
    e.flags = flags;
    return e;
}

// A one-bank voicing table whose voicings have the given patterns, expanded.
struct Bank {
    VOICING_TABLE table{};
    // The bank must outlive each fit that uses it, because the musician receives a pointer into
    // table rather than a copy.
    explicit Bank(const std::vector<std::vector<uint8_t>>& patterns, int type = CHORD_MAJOR) {
        VOICING_BANK& bank = table.banks[type];
        std::memset(bank.chord_specific, 255, sizeof bank.chord_specific);
        // The entries must exist before the loop indexes them. An empty pattern list has to
        // succeed too, since the default voicing test builds a bank with no voicings.
        EXPECT_EQ(bank.voicings.append(patterns.size(), 1), 0);
        for (std::size_t i = 0; i < patterns.size(); ++i) {
            VOICING& v = bank.voicings[i];
            v.pattern_length = static_cast<uint8_t>(patterns[i].size());
            for (std::size_t k = 0; k < patterns[i].size(); ++k) v.pattern[k] = patterns[i][k];
            // Expansion repeats the pattern an octave higher, so {0, 4, 7} supplies 12 as its
            // fourth voice. It has to run after the loop has written the patterns.
            v.octave_step = 12;
        }
        expand_voicing_table(table);
    }
};

std::vector<int> pitches(const MAIN_PLAY_STATE& ps) {
    std::vector<int> p;
    for (int i = 0; i < ps.voice_count; ++i) p.push_back(ps.voices[i] + ps.voicing_base);
    return p;
}

}  // namespace

// A null bank pointer and a bank without voicings both fall back to the offsets 0, 7, 12, 19 and
// 24 above 36 plus the root. Root 2 therefore starts at 38, and the requested count of 3 still
// yields five voices.
TEST(VoicingFit, DefaultVoicingWithoutATableOrVoicings) {
    MUSICIAN_STYLE m{};
    m.voicing_note_low = 48;
    m.voicing_note_high = 72;
    RIFF r{};
    MAIN_PLAY_STATE ps{};
    fit_voicing(ps, m, r, CHORD_SPEC{CHORD_MAJOR, 0, 0}, 0);
    EXPECT_EQ(pitches(ps), (std::vector<int>{36, 43, 48, 55, 60}));
    Bank empty({}, CHORD_MINOR);
    m.lpvoicing_banks = empty.table.banks;
    fit_voicing(ps, m, r, CHORD_SPEC{CHORD_MAJOR, 2, 2}, 3);
    EXPECT_EQ(pitches(ps), (std::vector<int>{38, 45, 50, 57, 62}));
}

TEST(VoicingFit, PlacementAndRatingCases) {
    struct Case {
        std::vector<uint8_t> pattern;
        uint8_t root;
        int high, drift_abs, drift_rel, last_top;
        // Zero leaves the pattern at its own length. A request for 4 also affects placement: the
        // top offset becomes 12, so an octave higher would reach 84, over the limit of 79, and the
        // voicing stays on 60.
        int requested;
        std::vector<int> expect;
        bool good;
    } cases[] = {
        // The highest octave whose top fits under high.
        {{0, 4, 7}, 0, 72, 12, 12, 67, 0, {60, 64, 67}, true},
        {{4, 7, 12}, 0, 72, 0, 0, 72, 0, {64, 67, 72}, true},
        // Absolute drift 0: only a top on high is good; anything else is a poor fit, still played.
        {{0, 4, 7}, 0, 72, 0, 12, 67, 0, {60, 64, 67}, false},
        // Relative drift: a top too far from the last one is a near miss.
        {{0, 4, 7}, 0, 67, 0, 2, 55, 0, {60, 64, 67}, false},
        // Over D: the root raises the placement.
        {{0, 4, 7}, 2, 72, 12, 12, 69, 0, {62, 66, 69}, true},
        // A shorter voicing supplies more voices from its expansion.
        {{0, 4, 7}, 0, 79, 12, 24, 76, 4, {60, 64, 67, 72}, true},
    };
    for (const Case& k : cases) {
        Bank bank({k.pattern});
        MUSICIAN_STYLE m{};
        m.lpvoicing_banks = bank.table.banks;
        m.voicing_note_low = 48;
        m.voicing_note_high = static_cast<uint8_t>(k.high);
        m.voicing_drift_absolute = static_cast<uint8_t>(k.drift_abs);
        m.voicing_drift_relative = static_cast<uint8_t>(k.drift_rel);
        m.last_voicing_top = static_cast<uint8_t>(k.last_top);
        RIFF r{};
        MAIN_PLAY_STATE ps{};
        fit_voicing(ps, m, r, CHORD_SPEC{CHORD_MAJOR, k.root, k.root}, k.requested);
        EXPECT_EQ(pitches(ps), k.expect) << "pattern of " << k.pattern.size() << " over " << int(k.root);
        // The context describes the latest fit, so it is read before another one runs.
        EXPECT_EQ(voicing_fit_context().good_count > 0, k.good);
        // The top is stored as a sounding pitch, not an offset, and also after a poor fit. The
        // next fit measures its relative drift from it.
        EXPECT_EQ(m.last_voicing_top, k.expect.back());
    }
}

TEST(VoicingFit, AtMostEightCandidatesAndTheAvoidedVoicingComesBackWhenAlone) {
    std::vector<std::vector<uint8_t>> ten(10, {0, 4, 7});
    Bank bank(ten);
    MUSICIAN_STYLE m{};
    m.lpvoicing_banks = bank.table.banks;
    m.voicing_note_low = 48;
    m.voicing_note_high = 72;
    m.voicing_drift_absolute = 12;
    m.voicing_drift_relative = 24;
    // This equals the top that {0, 4, 7} reaches below 72, so the relative drift is 0 in each
    // round and all ten voicings would qualify.
    m.last_voicing_top = 67;
    RIFF r{};
    fill_random_pool();
    std::set<int> chosen;
    for (int i = 0; i < 200; ++i) {
        MAIN_PLAY_STATE ps{};
        fit_voicing(ps, m, r, CHORD_SPEC{CHORD_MAJOR, 0, 0}, 0);
        EXPECT_EQ(voicing_fit_context().good_count, 8);
        chosen.insert(ps.voicing_index);
    }
    // The set is ordered, so rbegin gives the highest index chosen. With eight equal candidates,
    // 200 draws miss index 7 with a chance of about (7/8)^200, which is negligible.
    EXPECT_EQ(*chosen.rbegin(), 7);

    Bank one({{0, 4, 7}});
    m.lpvoicing_banks = one.table.banks;
    MAIN_PLAY_STATE ps{};
    fit_voicing(ps, m, r, CHORD_SPEC{CHORD_MAJOR, 0, 0}, 0);
    // The first fit made voicing 0 current, so avoiding it leaves no candidate and it has to be
    // let back in. The request is used up by that fit, and the mark made in the shared table must
    // be gone afterwards or later fits would skip the voicing.
    ps.avoid_current = 1;
    fit_voicing(ps, m, r, CHORD_SPEC{CHORD_MAJOR, 0, 0}, 0);
    EXPECT_EQ(ps.voicing_index, 0);
    EXPECT_EQ(ps.avoid_current, 0);
    EXPECT_EQ(one.table.banks[CHORD_MAJOR].voicings[0].voicing_byte0, 0);  // exclusion removed
}

TEST(VoicingFit, SlashBassBecomesTheLowestVoice) {
    Bank bank({{0, 4, 7}, {0, 7, 16}});
    MUSICIAN_STYLE m{};
    m.lpvoicing_banks = bank.table.banks;
    m.voicing_note_low = 48;
    m.voicing_note_high = 72;
    m.voicing_drift_absolute = 24;
    m.voicing_drift_relative = 24;
    RIFF r{};
    r.flags3 = RIFF_F3_SLASH_BASS;
    MAIN_PLAY_STATE ps{};
    fit_voicing(ps, m, r, CHORD_SPEC{CHORD_MAJOR, 0, 4}, 0);  // C/E
    ASSERT_GE(ps.voice_count, 3);
    // Either of the two voicings may be picked, so the checks cover pitch classes and order rather
    // than exact pitches.
    const std::vector<int> p = pitches(ps);
    EXPECT_EQ(p[0] % 12, 4);
    for (std::size_t i = 1; i < p.size(); ++i) {
        EXPECT_GT(p[i], p[0]);
        EXPECT_TRUE(p[i] % 12 == 0 || p[i] % 12 == 4 || p[i] % 12 == 7) << p[i];
    }
    // The verdict depends on both the interval and the pitch: 3 semitones pass at 50 but not at
    // 46, while 2 semitones are still muddy at 59.
    EXPECT_FALSE(is_muddy_interval(3, 50));
    EXPECT_TRUE(is_muddy_interval(3, 46));
    EXPECT_TRUE(is_muddy_interval(2, 59));
    EXPECT_TRUE(is_muddy_interval(8, 41));
}

TEST(NoteRendering, VoicingNotesMapRiffVoicesOntoTheFittedVoicing) {
    struct Case {
        uint8_t ctype;
        std::initializer_list<int> voicing;
        // k is the number of notes in the riff's chord and i the place of this note in it, counted
        // from the bottom; n is the size of the fitted voicing. With n = 5, k = 3 and i = 1, type
        // 0x50 counts from the top and takes voice 5 - 3 + 1 = 3, pitch 72, while 0x52 counts from
        // the bottom and takes voice 1, pitch 64.
        uint8_t k, i;
        std::vector<int> expect;
    } cases[] = {
        {0x50, {0, 4, 7}, 4, 3, {64}},             // n < k: the extra voice alternates on the top two
        {0x50, {0, 4, 7}, 4, 2, {67}},
        {0x50, {0, 4, 7, 12, 16}, 3, 0, {60}},     // n > k: lowest voice from the bottom
        {0x50, {0, 4, 7, 12, 16}, 3, 1, {72}},     // the others from the top
        {0x52, {0, 4, 7, 12, 16}, 3, 1, {64}},
        {0x60, {0, 4, 7, 12, 16}, 3, 2, {76, 67, 72}},  // the top riff note strikes the extra voices
        {0x60, {0, 4, 7, 12, 16}, 3, 1, {64}},
        {0x62, {0, 4, 7}, 4, 3, {}},               // surplus riff notes are dropped
        {0x63, {0, 4, 7}, 4, 0, {}},
        {0x63, {0, 4, 7}, 4, 3, {67}},
    };
    for (const Case& k : cases) {
        Rendering r(MUSICIAN_RHYTHM_1);
        r.set_voicing(k.voicing, 60);
        // The order is swapped here: i travels in cval and k in octoff.
        EVENT32 e = compiled(k.ctype, k.i, k.k);
        r.c.render_note(r.out, e, COMPOSER_NO_CLOCK);
        EXPECT_EQ(r.notes(), k.expect) << std::hex << int(k.ctype) << std::dec << " k " << int(k.k) << " i "
                                       << int(k.i);
    }
}

TEST(NoteRendering, ChordBasedAndOtherNotes) {
    struct Case {
        const char* what;
        // The offset noff counts scale steps unless EVF_NOFF_ABS is set. One step up from the
        // third goes from 40 to 41, while an absolute 3 over the root gives 36 + 3 = 39.
        EVENT32 e;
        // Matters to the types that build on the previous note. For 0xF3, two scale steps above 40
        // pass 41 and end on 43; for 0xF2, 120 + 12 = 132 is cut to 127.
        uint8_t last_note;
        std::vector<int> expect;
    } cases[] = {
        {"fixup root", compiled(0x70, 0, 36), 40, {36}},
        {"fixup fifth", compiled(0x70, 4, 36), 40, {43}},
        {"fixup third one scale step up", compiled(0x70, 2, 36, 1), 40, {41}},
        {"seventh below the scale's own avoid tone", compiled(0x70, 0, 36, -1), 40, {33}},
        {"absolute offset", compiled(0x70, 0, 36, 3, EVF_NOFF_ABS), 40, {39}},
        {"major 6 over a major chord", compiled(0x72, 0, 36), 40, {45}},
        {"offset from last note clamps", compiled(0xF2, 0, 0, 12), 120, {127}},
        {"scale tone offset", compiled(0xF3, 0, 0, 2), 40, {43}},
        {"raw note", compiled(0xF0, 0, 0), 40, {60}},
    };
    for (const Case& k : cases) {
        Rendering r;
        r.c.m_play_state.last_note = k.last_note;
        EVENT32 e = k.e;
        r.c.render_note(r.out, e, COMPOSER_NO_CLOCK);
        EXPECT_EQ(r.notes(), k.expect) << k.what;
    }
}

TEST(NoteRendering, BassTakesTheChordBassJustAfterAChordChange) {
    Rendering r;
    // The lookups are advanced one clock at a time, and the call after the loop handles clock 481
    // itself, one clock past the chord change.
    for (r.c.m_clock = 1; r.c.m_clock < 481; ++r.c.m_clock) ASSERT_EQ(r.c.advance_lookups(), 1);
    ASSERT_EQ(r.c.advance_lookups(), 1);
    EXPECT_EQ(r.c.m_chord.root, 9);  // A minor from 480
    EVENT32 fifth = compiled(0x71, 7, 36);
    // compiled() leaves clocks at 0, so the event has to be moved to the composer's position.
    fifth.clocks = 481;
    r.c.render_note(r.out, fifth, COMPOSER_NO_CLOCK);
    EXPECT_EQ(r.notes(), (std::vector<int>{33}));  // A at the bottom of 28..48
    // The substituted bass note holds the groove back for its whole length, here until 481 + 100 =
    // 581.
    EXPECT_EQ(r.c.m_play_state.suspended_until, 481u + fifth.dur);
    // A plain root, or a note that asks for no override, plays as written.
    Rendering q;
    q.c.m_clock = 200;
    // Clock 200 is only 10 clocks after this chord change, so the flag is what keeps the fifth, 36
    // + 7 = 43.
    q.c.m_chord_clock = 190;
    EVENT32 keep = compiled(0x70, 4, 36, 0, EVF_NO_TONIC_OVERRIDE);
    q.c.render_note(q.out, keep, COMPOSER_NO_CLOCK);
    EXPECT_EQ(q.notes(), (std::vector<int>{43}));
}

TEST(NoteRendering, PowerChordsAndFullHeldLists) {
    struct Case {
        CHORD_SPEC chord;
        // A fifth of 6 is not placed directly above the bass: the root's octave comes first and
        // the tritone on top, giving 48, 60, 66.
        int fifth;
        std::vector<int> expect;
    } cases[] = {
        {{CHORD_MAJOR, 0, 0}, 7, {48, 55, 60}},
        {{CHORD_MAJOR, 0, 0}, 6, {48, 60, 66}},
        {{CHORD_MAJOR, 4, 0}, 7, {48, 59, 64}},   // C bass under E: below by 4
        {{CHORD_MAJOR, 9, 0}, 7, {48, 57, 64}},   // below by 9
        {{CHORD_MAJOR, 0, 4}, 7, {52, 60, 67}},   // E bass over C: above by 4
        {{CHORD_MAJOR, 0, 7}, 7, {55, 67, 72}},   // above by 7
    };
    for (const Case& k : cases) {
        uint8_t out[3];
        // Writes exactly three pitches, lowest first, starting at 48 plus the chord's bass. For C
        // over E that is 52, then the root 60 and its fifth 67.
        CMainComposer::power_chord(out, k.chord, k.fifth, 48);
        EXPECT_EQ((std::vector<int>{out[0], out[1], out[2]}), k.expect) << int(k.chord.root) << "/" << int(k.chord.bass);
    }

    Rendering r;
    // With the held list full, neither a rendered note nor a queued one may reach the output, yet
    // the pending queue must still be emptied.
    r.c.m_play_state.held_count = MAX_HELD_NOTES;
    EVENT32 e = compiled(0x70, 0, 36);
    r.c.render_note(r.out, e, COMPOSER_NO_CLOCK);
    r.c.queue_pending_note(0, 60, 100, 0, 10);
    r.c.emit_pending_notes(r.out);
    EXPECT_TRUE(r.notes().empty());
    EXPECT_EQ(r.c.m_play_state.pending_count, 0);
}

TEST(GroovePass, ExpressionSweepWritesEveryStep) {
    Rendering r;
    RIFF& riff = *r.c.m_riff;
    riff.start_expression = 40;
    riff.end_expression = 100;
    riff.expression_sweep = 960;
    r.c.start_added_notes(r.out);
    // Going from 40 to 100 takes 60 steps over 960 clocks, one every 16, which makes 61 values
    // with the first. Running on to 2000 shows that nothing is written after the end value.
    for (; r.c.m_clock < 2000; ++r.c.m_clock) r.c.run_expression_sweep(r.out);
    std::vector<int> values;
    std::vector<uint32_t> clocks;
    for (uint32_t i = 0; i < r.out.count(); ++i) {
        // Controller 11 is expression in the MIDI standard.
        if (is_controller_status(r.out[i].status) && r.out[i].data1 == 11) {
            values.push_back(r.out[i].data2);
            clocks.push_back(r.out[i].clocks);
        }
    }
    ASSERT_EQ(values.size(), 61u);
    for (int i = 0; i < 61; ++i) EXPECT_EQ(values[i], 40 + i);
    EXPECT_EQ(clocks.front(), 0u);
    EXPECT_EQ(clocks.back(), 960u);
}

TEST(GroovePass, ReentryClockLandsOnTheRiffBoundaries) {
    struct Case {
        uint32_t clock, suspension, boundary;
        bool odd;
        uint32_t expect;
    } cases[] = {
        {100, 50, 0, false, 150},
        {100, 50, 120, false, 240},
        {100, 20, 120, false, 120},
        {100, 20, 120, true, 120},  // already on boundary 1
        {100, 50, 120, true, 360},  // raised to boundary 2, on to 3
        {200, 40, 120, true, 360},  // on boundary 2, on to 3
        {100, 20, 100, false, 200},
    };
    for (const Case& k : cases) {
        Rendering r;
        RIFF& riff = *r.c.m_riff;
        riff.groove_suspension = static_cast<uint16_t>(k.suspension);
        riff.groove_reentry_boundary = static_cast<uint16_t>(k.boundary);
        riff.flags2 = k.odd ? RIFF_F2_ODD_BOUNDARY : 0;
        // Boundaries are counted from the riff's origin. With it at 0 they are plain multiples:
        // 100 + 20 = 120 is raised to 200 for a boundary of 100, but stays put for one of 120.
        r.c.m_play_state.riff_origin_song = 0;
        r.c.m_clock = k.clock;
        EXPECT_EQ(r.c.reentry_clock(), k.expect) << k.clock << " +" << k.suspension << " /" << k.boundary;
    }
}

TEST(NoteRendering, DrumNotesAndRolls) {
    Rendering r(MUSICIAN_DRUMMER);
    MUSICIAN_STYLE& m = *r.c.m_musician;
    uint8_t map[128];
    for (int i = 0; i < 128; ++i) map[i] = static_cast<uint8_t>(i);
    map[38] = 40;
    // The composer reads this local array through a pointer, so the later change to entry 40 takes
    // effect without setting the map again.
    r.c.m_drum_note_map = map;
    EVENT32 snare = compiled(0x40, 38, 0);
    EVENT32 absolute = compiled(0x41, 38, 0);
    // Type 0x41 plays data1 rather than cval, hence 42, while type 0x40 looks 38 up in the map and
    // plays 40.
    absolute.data1 = 42;
    r.c.render_note(r.out, snare, COMPOSER_NO_CLOCK);
    r.c.render_note(r.out, absolute, COMPOSER_NO_CLOCK);
    EXPECT_EQ(r.notes(), (std::vector<int>{40, 42}));

    // A drum fill roll that always hangs on the snare plays the snare forever.
    m.composer_type = COMPOSER_DRUM_FILL;
    m.drum_fill.circular_rolls_weight = 100;
    m.drum_fill.interlaced_rolls_weight = 0;
    m.drum_fill.random_rolls_weight = 0;
    m.drum_fill.snare_hang_pct = 100;
    m.drum_fill.snare_note = 0x80;  // the map's entry of the General MIDI snare
    map[40] = 77;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r.c.choose_roll_note(), 77);
    // Without hanging, a circular roll walks snare, toms 1-4, snare.
    m.drum_fill.snare_hang_pct = 0;
    m.drum_fill.tom_hang_pct = 0;
    m.drum_fill.tom_notes[0] = 50;
    m.drum_fill.tom_notes[1] = 48;
    m.drum_fill.tom_notes[2] = 47;
    m.drum_fill.tom_notes[3] = 45;
    std::vector<int> walk;
    // The cycle has five positions, so the sixth call shows it wrapping round to the snare.
    for (int i = 0; i < 6; ++i) walk.push_back(r.c.choose_roll_note());
    EXPECT_EQ(walk, (std::vector<int>{77, 50, 48, 47, 45, 77}));
}
