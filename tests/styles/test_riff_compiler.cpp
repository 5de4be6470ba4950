/*
 * Feeds small hand-made riffs to the riff compiler and checks the compiled fields it writes into
 * each event. Most tests build a riff with the fixture's helpers, run compile(), which stores the
 * setup in the riff and replaces its events on success, then look at the events or at body().
 * Tests that need the compiler's own error text, or a work list they control, call
 * compile_event_list directly. Two pieces of state outlive a single compile: the static
 * third_toggle and the global g_error_text.
 */
#include "core/styles/CRiffCompiler.h"

#include "core/base/message_boxes.h"
#include "common/test_support.h"
#include "core/platform/platform_rand.h"
#include "core/styles/riff_stats.h"
#include "test_riff_compiler_fixture.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

using namespace rc;

namespace {

// Compiles through a compiler object the test keeps, to read its error text.
int compile_direct(RIFF& r, COMPILER_SETUP& s, CRiffCompiler& compiler, std::vector<EVENT32>& out) {
    // body() stops before End Of Track, so the work list goes in without a terminator.
    CEventList work;
    for (const EVENT32& e : body(r)) work.append(e);
    const int result = compiler.compile_event_list(r, s, work);
    out.clear();
    // The count bound ends the copy even if a refused compile left the list with no End Of Track.
    for (uint32_t i = 0; i < work.count() && work[i].status != EV_END_OF_TRACK; ++i) out.push_back(work[i]);
    return result;
}

// The compiled half of an event. `absolute` stands for EVF_NOFF_ABS and gives `noff` its unit:
// semitones when set, scale steps when clear.
struct CompiledNote {
    uint8_t ctype, cval, octoff;
    int8_t noff;
    bool absolute;
};

void expect_note(const EVENT32& e, const CompiledNote& want, const std::string& what) {
    EXPECT_EQ(e.ctype, want.ctype) << what;
    EXPECT_EQ(e.cval, want.cval) << what;
    EXPECT_EQ(e.octoff, want.octoff) << what;
    EXPECT_EQ(e.noff, want.noff) << what;
    EXPECT_EQ((e.flags & EVF_NOFF_ABS) != 0, want.absolute) << what;
}

}  // namespace

TEST(RiffCompiler, EveryCompileKindGivesItsNoteType) {
    // One C4 over C major: a chord tone and the riff's only voice.
    struct Row {
        // What cval and octoff hold depends on the type. Kinds 1 and 2 put the MIDI note 60 in
        // cval; kinds 3 to 10 give voice 0 with a voice count of 1 in octoff; kinds 12 to 14 give
        // a degree with the octave base 60. Kinds 20 to 23 share type 0xD1 and differ just in
        // cval, 0 to 3.
        uint8_t kind;
        CompiledNote want;
    } rows[] = {
        {0, {0xF0, 0, 0, 0, false}},   {1, {0x40, 60, 0, 0, false}},  {2, {0x41, 60, 0, 0, false}},
        {18, {0x42, 0, 0, 0, false}},  {3, {0x50, 0, 1, 0, false}},   {4, {0x51, 0, 1, 0, false}},
        {5, {0x52, 0, 1, 0, false}},   {6, {0x53, 0, 1, 0, false}},   {7, {0x60, 0, 1, 0, false}},
        {8, {0x61, 0, 1, 0, false}},   {9, {0x62, 0, 1, 0, false}},   {10, {0x63, 0, 1, 0, false}},
        {11, {0xF1, 0, 0, 0, false}},  {12, {0x70, 0, 60, 0, false}}, {13, {0x71, 0, 60, 0, false}},
        {14, {0x90, 0, 60, 0, false}}, {19, {0xB0, 0, 0, 0, false}},  {15, {0xB1, 0, 0, 0, false}},
        {16, {0xB2, 0, 0, 0, false}},  {17, {0xB3, 0, 0, 0, false}},  {20, {0xD1, 0, 0, 0, false}},
        {21, {0xD1, 1, 0, 0, false}},  {22, {0xD1, 2, 0, 0, false}},  {23, {0xD1, 3, 0, 0, false}},
        {99, {0x70, 0, 60, 0, false}},  // unknown codes compile as fixup notes
    };
    for (const Row& row : rows) {
        RIFF r = riff({note(0, 60, 120)});
        // A failed compile ends the test here, because the events read below would not be compiled
        // ones.
        ASSERT_EQ(compile(r, setup(row.kind)), 0) << int(row.kind);
        expect_note(r.events[0], row.want, "kind " + std::to_string(row.kind));
        EXPECT_TRUE(r.flags1 & RIFF_F1_COMPILED);
        expect_list_invariants(r);
    }
}

TEST(RiffCompiler, FixupNotesAreScaleDegreesOfTheReferenceChord) {
    struct Row {
        // octoff is the distance from the root rounded down to a multiple of 12: 61 over D is 59
        // semitones up, so 48. A note between degrees is written as the degree above it minus one
        // semitone, which can carry it into the next octave: 68 over A is 59 up, yet it is stored
        // as the tonic at 60 with -1, since 9 + 60 - 1 = 68.
        uint8_t root, chord, extra_flags, number;
        CompiledNote want;
    } rows[] = {
        {0, 0, 0, 64, {0x92, 2, 60, 0, false}},    // E over C: the third
        {0, 0, 0, 62, {0x70, 1, 60, 0, false}},    // D: degree 1
        {0, 0, 0, 63, {0x70, 2, 60, -1, true}},    // D#: a semitone below the third
        {0, 0, 0, 71, {0x70, 6, 60, 0, false}},    // B: degree 6
        {0, 0, 0, 72, {0x70, 0, 72, 0, false}},    // C5: tonic an octave up
        {0, 0, 0, 70, {0x70, 6, 60, -1, true}},    // A#: below the seventh degree
        {2, 0, 0, 61, {0x70, 6, 48, 0, false}},    // C# over D: octave counted from the root
        {2, 0, 0, 1, {0x70, 6, 0, 0, false}},      // below the root: octave 0
        {9, 1, 0, 72, {0x92, 2, 60, 0, false}},    // C over A minor: the minor third
        {9, 1, 0, 68, {0x70, 0, 60, -1, true}},    // G# over A minor: below the next tonic
        {0, 0, CSF_MINOR_7_FOR_6, 69, {0x72, 0, 60, 0, false}},
        {0, CHORD_M13, CSF_MINOR_7_FOR_6, 69, {0x70, 5, 60, 0, false}},  // minor chords keep the sixth
        {0, 0, CSF_MINOR_MAJOR_6, 69, {0x71, 9, 60, 0, false}},
        {11, CHORD_M13, 0, 127, {0x70, 5, 108, -1, true}},  // top of the range, last chord type
        {11, CHORD_M13, 0, 0, {0x70, 1, 0, -1, true}},
    };
    for (const Row& row : rows) {
        RIFF r = riff({note(0, row.number, 120)}, row.root, row.chord);
        COMPILER_SETUP s = setup(COMPILE_KIND_FIXUP);
        // Added to the flags setup() already sets; replacing them would switch note compilation
        // off.
        s.compile_flags |= row.extra_flags;
        ASSERT_EQ(compile(r, s), 0);
        expect_note(r.events[0], row.want,
                    "note " + std::to_string(row.number) + " root " + std::to_string(row.root));
    }
}

TEST(RiffCompiler, AbsoluteNotesAreIntervalsFromTheRoot) {
    // The distance from the root splits into octave and interval: 66 - 2 = 64 gives 60 and 4,
    // while 61 - 2 = 59 gives 48 and 11.
    RIFF r = riff({note(0, 66, 60), note(120, 61, 60)}, 2);
    ASSERT_EQ(compile(r, setup(13)), 0);
    expect_note(r.events[0], {0x71, 4, 60, 0, false}, "F# over D");
    expect_note(r.events[1], {0x71, 11, 48, 0, false}, "C# over D");
}

TEST(RiffCompiler, ShiftingNotesDependOnTheDegreesTheRiffUses) {
    struct Row {
        // The same E over C gets a different type depending on which other degrees occur anywhere
        // in the riff, later notes included. In the second row the C at the start is already 0x70
        // rather than 0x90 because of the B and A that follow it.
        uint8_t root, chord;
        std::vector<uint8_t> notes;  // one after another
        std::vector<CompiledNote> want;
    } rows[] = {
        {0, 0, {60, 64, 67, 64},
         {{0x90, 0, 60, 0, false}, {0x93, 0, 60, 0, false}, {0x96, 0, 60, 0, false}, {0x95, 0, 60, 0, false}}},
        {0, 0, {60, 64, 71, 69},  // seventh and sixth present
         {{0x70, 0, 60, 0, false}, {0x93, 0, 60, 0, false}, {0x70, 6, 60, 0, false}, {0x70, 5, 60, 0, false}}},
        {0, 0, {64, 62}, {{0x92, 0, 60, 0, false}, {0x70, 1, 60, 0, false}}},  // ninth, no fourth
        {0, 0, {64, 65}, {{0x94, 0, 60, 0, false}, {0x70, 3, 60, 0, false}}},  // fourth, no ninth
        {0, 0, {64, 62, 65}, {{0x70, 2, 60, 0, false}, {0x70, 1, 60, 0, false}, {0x70, 3, 60, 0, false}}},
        {0, 0, {61, 63}, {{0x70, 1, 60, -1, true}, {0x93, 0, 60, -1, true}}},
        {9, 1, {68}, {{0x70, 0, 60, -1, true}}},  // above every degree: below the next tonic
    };
    for (const Row& row : rows) {
        std::vector<EVENT32> events;
        for (std::size_t i = 0; i < row.notes.size(); ++i) events.push_back(note(uint32_t(i * 120), row.notes[i], 60));
        RIFF r = riff(events, row.root, row.chord);
        // This flag is static and alternates thirds between two types: the first row's two Es
        // become 0x93 and then 0x95. Without the reset, a row's result would depend on how many
        // thirds earlier compiles had met.
        CRiffCompiler::third_toggle = false;
        ASSERT_EQ(compile(r, setup(14)), 0);
        for (std::size_t i = 0; i < row.want.size(); ++i)
            expect_note(r.events[i], row.want[i], "note " + std::to_string(row.notes[i]));
    }
}

TEST(RiffCompiler, VoicingNotesFollowTheVoicesOfTheirGroup) {
    // C4-E4-G4 held, passing D4, F#4 and B4, then a lone C3 in a group of its own.
    const std::vector<EVENT32> events = {note(0, 60, 480), note(0, 64, 480), note(0, 67, 480), note(120, 62, 60),
                                         note(240, 66, 60), note(300, 71, 60), note(960, 48, 100)};
    // For this kind cval is the voice index and octoff the number of voices in the group, here C4,
    // E4 and G4, so 3. Passing notes are measured from a voice. D4 is two semitones from both C4
    // and E4 and is attached to the upper one, while B4, above the top voice, counts up from G4
    // through A to B.
    RIFF r = riff(events);
    ASSERT_EQ(compile(r, setup(4)), 0);
    expect_note(r.events[0], {0x51, 0, 3, 0, false}, "C4");
    expect_note(r.events[1], {0x51, 1, 3, 0, false}, "E4");
    expect_note(r.events[2], {0x51, 2, 3, 0, false}, "G4");
    expect_note(r.events[3], {0x51, 1, 3, -1, false}, "D4: a scale step below E4");
    expect_note(r.events[4], {0x51, 2, 3, -1, true}, "F#4: a semitone below G4");
    expect_note(r.events[5], {0x51, 2, 3, 2, false}, "B4: two scale steps above G4");
    expect_note(r.events[6], {0x51, 0, 1, 0, false}, "C3 alone");

    RIFF one = riff(events);
    COMPILER_SETUP s = setup(4);
    // With one voicing, both groups are pooled: C3, C4, E4 and G4 make four voices, so C3 is voice
    // 0 of 4 and C4 moves up from voice 0 to voice 1.
    s.voicing_flags = CSV_ONE_VOICING_PER_RIFF;
    ASSERT_EQ(compile(one, s), 0);
    expect_note(one.events[0], {0x51, 1, 4, 0, false}, "C4 in one voicing");
    expect_note(one.events[6], {0x51, 0, 4, 0, false}, "C3 in one voicing");

    RIFF absolute = riff(events);
    // The chosen voice stays the same; just the unit of the offset changes, from one scale step to
    // the two semitones between D4 and E4.
    s = setup(4, CSF_COMPILE_NOTES | CSF_ABSOLUTE_OFFSETS);
    ASSERT_EQ(compile(absolute, s), 0);
    expect_note(absolute.events[3], {0x51, 1, 3, -2, true}, "D4 with absolute offsets");
}

TEST(RiffCompiler, ChordTonesBeyondTwentyVoicesAreNoVoices) {
    std::vector<EVENT32> events;
    // Every octave supplies three tones of C major, so 21 notes run from 0 to 79. That is one more
    // than the voice limit and still below the 32-note polyphony limit, which would make the
    // compile fail instead.
    for (int n = 0, count = 0; count < 21; ++n)
        if (n % 12 == 0 || n % 12 == 4 || n % 12 == 7) events.push_back(note(0, uint8_t(n), 100)), ++count;
    RIFF r = riff(events);
    COMPILER_SETUP s = setup(4);
    CRiffCompiler compiler;
    std::vector<EVENT32> out;
    ASSERT_EQ(compile_direct(r, s, compiler, out), 0);
    // The text acts as a warning here: it is set although the compile returned 0, so a filled
    // error_text alone does not mean failure.
    EXPECT_EQ(compiler.error_text,
              "Maximum number of chord voices exceeded, extra voices will be treated as non-chord tones");
    ASSERT_EQ(out.size(), 21u);
    // The statistics pass then holds voice numbers and counts to 0-18 of 19.
    expect_note(out[19], {0x51, 18, 19, 0, false}, "E6, the twentieth voice");
    // Note 79 is no longer a voice, so it is described from the last one, note 76: two scale
    // steps, E to F to G. Both notes therefore share index 18 and count 19 and differ in noff.
    expect_note(out[20], {0x51, 18, 19, 2, false}, "G6: two scale steps above the last voice");
}

TEST(RiffCompiler, SustainPedalStretchesNotesAndIsRemoved) {
    // The first note would end at 100, but the pedal is down from 50 to 300. The second would end
    // at 450, after the pedal went down at 420 with no release to follow.
    RIFF r = riff({note(0, 60, 100), controller(50, 64, 127), controller(300, 64, 0), note(400, 62, 50),
                   controller(420, 64, 100), note(500, 64, 50, 1)});
    ASSERT_EQ(compile(r, setup(0)), 0);
    const std::vector<EVENT32> out = body(r);
    // Six events went in; the three pedal events are gone once their effect is in the durations.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(int(out[0].dur), 300);   // to the pedal's release
    // The riff ends at 1920 and the note starts at 400, leaving 1520.
    EXPECT_EQ(int(out[1].dur), 1520);  // pedal held to the end: to the riff's end
    EXPECT_EQ(int(out[2].dur), 50);    // another channel's pedal is up

    // Both notes have the same pitch and channel, so the first, due to end at 200, must stop at
    // 100 where the second begins.
    RIFF same = riff({note(0, 60, 200), note(100, 60, 50)});
    ASSERT_EQ(compile(same, setup(0)), 0);
    EXPECT_EQ(int(same.events[0].dur), 100);  // cut where the same note starts again
    EXPECT_EQ(int(same.events[1].dur), 50);
}

TEST(RiffCompiler, TooManySimultaneousNotesFail) {
    std::vector<EVENT32> events;
    for (int i = 0; i < 33; ++i) events.push_back(note(0, uint8_t(40 + i), 100));
    RIFF r = riff(events);
    // Set beforehand so that the check below proves the failing compile clears the bit, rather
    // than finding it clear from the start.
    r.flags1 = RIFF_F1_COMPILED;
    const std::vector<EVENT32> before = body(r);
    EXPECT_EQ(compile(r, setup(12)), ERR_USE_ERROR_STRING);
    EXPECT_STREQ(g_error_text, "Event list exceeds the maximum polyphony of 32 simultaneous voices.");
    EXPECT_FALSE(r.flags1 & RIFF_F1_COMPILED);
    const std::vector<EVENT32> after = body(r);
    ASSERT_EQ(after.size(), before.size());  // the riff keeps its old events
    // Comparing whole events byte for byte also covers the compiled fields, so a partly compiled
    // list would show up.
    EXPECT_EQ(std::memcmp(after.data(), before.data(), after.size() * sizeof(EVENT32)), 0);

    events.pop_back();  // 32 are fine
    RIFF fits = riff(events);
    EXPECT_EQ(compile(fits, setup(12)), 0);
}

TEST(RiffCompiler, ShortNotesStayUncompiled) {
    // The limit is inclusive: with 10 glitch clocks, a note of 10 stays at ctype 0 and one of 11
    // is compiled.
    RIFF r = riff({note(0, 60, 10), note(120, 60, 11)});
    COMPILER_SETUP s = setup(12);
    s.note_glitch_clocks = 10;
    ASSERT_EQ(compile(r, s), 0);
    EXPECT_EQ(r.events[0].ctype, 0);
    EXPECT_EQ(r.events[1].ctype, 0x70);
}

TEST(RiffCompiler, RecompilingWithoutCompileChecksKeepsHandEdits) {
    RIFF r = riff({note(0, 60, 100), note(120, 64, 100)});
    ASSERT_EQ(compile(r, setup(12)), 0);
    // Degree 3 is a legal value for type 0x70, so this edit has to survive. The 9 given to the
    // second note is not, and should come back as 0 with a message.
    r.events[0].cval = 3;  // hand edits of the compiled values
    r.events[1].ctype = 0x70;
    r.events[1].cval = 9;  // no such degree
    r.events[1].cchn = 7;

    // No compile flags at all: the existing compiled values are checked and kept instead of being
    // worked out again from the notes. Channel assignment still runs, which is why the 7 in cchn
    // is lost.
    COMPILER_SETUP s = setup(12, 0);
    CRiffCompiler compiler;
    std::vector<EVENT32> out;
    ASSERT_EQ(compile_direct(r, s, compiler, out), 0);
    EXPECT_EQ(out[0].ctype, 0x70);
    EXPECT_EQ(out[0].cval, 3);
    EXPECT_EQ(out[1].cval, 0);
    EXPECT_EQ(compiler.error_text, "Invalid chord based fixup note");
    EXPECT_EQ(out[1].cchn, 0);  // channels are assigned again

    RIFF drums = riff({note(0, 36, 60), note(120, 38, 60)});
    ASSERT_EQ(compile(drums, setup(1)), 0);
    // The second pass has note compilation off. Type 0x40 holds the MIDI note itself in cval, so
    // 38 must pass the check although it would be far too large for a degree.
    ASSERT_EQ(compile(drums, setup(1, 0)), 0);
    EXPECT_EQ(drums.events[0].ctype, 0x40);
    EXPECT_EQ(drums.events[1].cval, 38);
}

TEST(RiffCompiler, BendingChannelsGetCompiledChannelsOfTheirOwn) {
    // Channel 5 bends only before the leadin: it shares channel 0 with the plain channel 0.
    RIFF r = riff({bend(100, 9000, 5), note(240, 60, 480), note(240, 64, 480, 2), bend(300, 9000, 2)});
    // Moves the leadin behind the bend at 100 but not past the one at 300, so channel 2 alone
    // counts as bending.
    r.start = r.leadin_start = 240;
    ASSERT_EQ(compile(r, setup(0)), 0);
    const std::vector<EVENT32> out = body(r);
    ASSERT_EQ(out.size(), 4u);
    // The mask keeps the channel number in the low four bits and leaves the upper bits of cchn out
    // of the comparison.
    EXPECT_EQ(out[0].cchn & 0x0F, 0);  // channel 5
    EXPECT_EQ(out[1].cchn & 0x0F, 0);  // channel 0
    EXPECT_EQ(out[2].cchn & 0x0F, 1);  // channel 2
    EXPECT_EQ(out[3].cchn & 0x0F, 1);
    EXPECT_EQ(r.channel_count, 2);

    RIFF all_bend = riff({note(0, 60, 480, 3), note(0, 64, 480, 7), bend(100, 9000, 7), bend(120, 9000, 3)});
    ASSERT_EQ(compile(all_bend, setup(0)), 0);
    // With no plain channel to share, number 0 is not held back. Channel 7 bends first, yet
    // channel 3 gets 0, so the order of the bends does not decide the numbering.
    EXPECT_EQ(all_bend.events[0].cchn & 0x0F, 0);
    EXPECT_EQ(all_bend.events[1].cchn & 0x0F, 1);
    EXPECT_EQ(all_bend.channel_count, 2);
}

TEST(RiffCompiler, PitchBendsAreScaledToTwelveSemitones) {
    // The distance from the centre 8192 is multiplied by range / 12 and rounded. For range 2, raw
    // 0 gives 8192 - 8192 * 2 / 12 = 6827 and raw 16383 gives 8192 + 8191 * 2 / 12 = 9557. Range
    // 12 changes nothing, and range 24 would leave the 14-bit span, so it is held at 0 and 16383.
    struct Row {
        uint8_t range;
        int raw, want;
    } rows[] = {{2, 0, 6827}, {2, 16383, 9557}, {2, 8192, 8192}, {12, 1000, 1000}, {24, 0, 0}, {24, 16383, 16383}};
    for (const Row& row : rows) {
        RIFF r = riff({note(0, 60, 960), bend(100, row.raw)});
        r.bender_range = row.range;
        ASSERT_EQ(compile(r, setup(0)), 0);
        EXPECT_EQ(r.events[1].ctype, 2);
        EXPECT_EQ(CRiffCompiler::bend_value(r.events[1]), row.want) << int(row.range) << " " << row.raw;
    }
}

TEST(RiffCompiler, BendRunsInSilenceAndGlitchesAreThinned) {
    struct Row {
        const char* what;
        uint16_t amplitude, glitch;
        std::vector<EVENT32> events;
        // A thinned bend is not removed from the list; it stays in place with ctype 0, which lets
        // the expected types line up with the events by index. Surviving bends get 2 and notes
        // 0xF0. The spike in the second row rises 808 for 5 clocks, against an amplitude of 200
        // and a glitch length of 20; the dip in the third falls 500 for 5 clocks, against 1000 and
        // 20.
        std::vector<uint8_t> types;  // expected ctype of each event in order
    } rows[] = {
        {"only the last bend before a note stays", 0, 0,
         {bend(0, 9000), bend(10, 9100), bend(20, 9200), note(100, 60, 200), bend(150, 8192)},
         {0, 0, 2, 0xF0, 2}},
        {"a short spike is dropped", 200, 20,
         {note(0, 60, 960), bend(0, 8192), bend(100, 9000), bend(105, 8192), bend(400, 8192)},
         {0xF0, 2, 0, 2, 2}},
        {"a dip right after a peak is dropped", 1000, 20,
         {note(0, 60, 960), bend(0, 8192), bend(100, 9000), bend(105, 8500), bend(110, 9500)},
         {0xF0, 2, 2, 0, 2}},
    };
    for (const Row& row : rows) {
        RIFF r = riff(row.events);
        COMPILER_SETUP s = setup(0);
        s.bend_spike_amplitude = row.amplitude;
        s.bend_glitch_clocks = row.glitch;
        ASSERT_EQ(compile(r, s), 0) << row.what;
        const std::vector<EVENT32> out = body(r);
        ASSERT_EQ(out.size(), row.types.size()) << row.what;
        for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].ctype, row.types[i]) << row.what << " #" << i;
    }
}

TEST(RiffCompiler, BendJustAfterANoteMovesOntoIt) {
    // The bend comes 3 clocks after the note starts. It is pulled back to clock 100 and placed
    // ahead of the note, so the pitch is already set when the note sounds.
    RIFF r = riff({bend(0, 8192), note(100, 60, 200), bend(103, 9000)});
    ASSERT_EQ(compile(r, setup(0)), 0);
    const std::vector<EVENT32> out = body(r);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(is_pitch_bend(&out[1]));
    EXPECT_EQ(out[1].clocks, 100u);
    EXPECT_EQ(CRiffCompiler::bend_value(out[1]), 9000);
    EXPECT_TRUE(is_note_on(&out[2]));
    expect_list_invariants(r);
}

TEST(RiffCompiler, SlashBassNotesAreMarked) {
    RIFF r = riff({note(0, 48, 100), note(120, 60, 100), note(240, 64, 100)});
    ASSERT_EQ(compile(r, setup(12, CSF_COMPILE_NOTES | CSF_SLASH_BASS_NOTES)), 0);
    // The mark depends on the riff's lowest note: 48 carries it, while 60 and 64 do not.
    EXPECT_EQ(r.lowest_note, 48);
    EXPECT_TRUE(r.events[0].flags & EVF_PLAY_SLASH);
    EXPECT_FALSE(r.events[1].flags & EVF_PLAY_SLASH);
    EXPECT_FALSE(r.events[2].flags & EVF_PLAY_SLASH);
}

TEST(RiffCompiler, ZeroSlopeLengthIsCorrectedWithAWarning) {
    // Must exist before the compile, as it captures the warning box that the compile raises.
    test::BoxRecorder boxes;
    RIFF r = riff({note(0, 60, 100)});
    COMPILER_SETUP s = setup(12);
    s.pitch_in_motion_clocks = 0;
    ASSERT_EQ(compile(r, s), 0);
    // The correction lands in the riff's own copy of the setup; compile() takes `s` as const, so
    // that one still holds 0.
    EXPECT_EQ(r.compiler_setup.pitch_in_motion_clocks, 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Pitch in motion clocks cannot be 0, a value of 1 will be used");
}

TEST(RiffCompiler, OddRiffsStayWithinTheirTables) {
    // No event array: refused, the compiled bit untouched.
    for (uint8_t bit : {uint8_t(0), RIFF_F1_COMPILED}) {
        RIFF empty{};
        empty.flags1 = bit;
        COMPILER_SETUP s = setup(12);
        CEventList work;
        CRiffCompiler compiler;
        EXPECT_EQ(compiler.compile_event_list(empty, s, work), ERR_USE_ERROR_STRING);
        EXPECT_EQ(compiler.error_text, "compile event list: lpriff->lpevent32 is null.");
        EXPECT_STREQ(g_error_text, "compile event list: lpriff->lpevent32 is null.");
        // This refusal comes before the riff is touched, unlike the polyphony and memory failures,
        // which clear the bit. Both starting values are tried to show it is neither set nor
        // cleared.
        EXPECT_EQ(empty.flags1, bit);
    }

    // Just a terminator, the smallest list that is accepted.
    RIFF only_end = riff({});
    ASSERT_EQ(compile(only_end, setup(12)), 0);
    EXPECT_EQ(only_end.events.count(), 1u);
    EXPECT_EQ(only_end.events[0].clocks, 1920u);  // the riff keeps its length
    expect_list_invariants(only_end);

    // Extreme notes, a data byte above 127, an unsorted list, a chord type and root
    // outside their ranges, every compile kind and one outside the table.
    EVENT32 wild = note(30, 200, 40);
    std::vector<uint8_t> kinds;
    for (int k = 0; k < 24; ++k) kinds.push_back(uint8_t(k));
    kinds.push_back(255);
    // 83 is the last chord type within range; 84 is the first beyond it and 255 the largest a byte
    // can hold. Together with 25 kinds this makes 100 riffs.
    for (uint8_t chord : {uint8_t(0), uint8_t(83), uint8_t(84), uint8_t(255)}) {
        for (uint8_t kind : kinds) {
            RIFF r = riff({note(200, 127, 50), note(0, 0, 500), wild, note(10, 127, 100), bend(20, 16383),
                           bend(40, 0), note(300, 1, 30, 15)},
                          30, chord);
            COMPILER_SETUP s = setup(kind, 0xFF);
            ASSERT_EQ(compile(r, s), 0) << int(kind);
            expect_list_invariants(r);
            EXPECT_EQ(r.events[r.events.count() - 1].clocks, 1920u);
            for (const EVENT32& e : body(r)) {
                EXPECT_LT(e.data1, 128);
                // Bends and notes left at ctype 0 carry no compiled note value to check.
                if (!is_note_on(&e) || e.ctype == 0) continue;
                EXPECT_TRUE(is_compiled_note_family(e.ctype) || (e.ctype >= 0x40 && e.ctype <= 0x42)) << int(kind);
                EXPECT_TRUE(validate_compiled_value(e.ctype, e.cval, nullptr)) << int(kind) << " " << int(e.ctype);
                EXPECT_LE(e.octoff, 127);
            }
        }
    }
}

TEST(RiffCompiler, RandomRiffsKeepTheListInvariants) {
    // Dense random riffs: notes, bends, pedal and other controllers on a few channels,
    // every kind and random flag sets.
    test::BoxRecorder boxes;
    // A fixed seed repeats the same sequence, so a failing round can be reproduced.
    plat::srand(11);
    for (int round = 0; round < 300; ++round) {
        std::vector<EVENT32> events;
        const int n = plat::rand() % 60;
        for (int i = 0; i < n; ++i) {
            // Clocks reach 1999, beyond the riff's end at 1920, so events past the end are
            // exercised too.
            const uint32_t clock = uint32_t(plat::rand() % 2000);
            const int channel = plat::rand() % 3;
            // Cases 2 and 3 both fall to the default, so about half of the events are notes.
            switch (plat::rand() % 4) {
                case 0: events.push_back(bend(clock, plat::rand() % 16384, channel)); break;
                case 1: events.push_back(controller(clock, plat::rand() % 2 ? 64 : 7, uint8_t(plat::rand() % 128), channel)); break;
                default: events.push_back(note(clock, uint8_t(plat::rand() % 128), uint16_t(plat::rand() % 300), channel));
            }
        }
        RIFF r = riff(events, uint8_t(plat::rand() % 12), uint8_t(plat::rand() % 84));
        r.bender_range = uint8_t(plat::rand() % 25);
        // `%` binds tighter than `|`, so both compile bits are on whatever the random flags are.
        // Kind 24 lies one past the known codes.
        COMPILER_SETUP s = setup(uint8_t(plat::rand() % 25), uint8_t(plat::rand() % 256 | CSF_COMPILE_NOTES | CSF_COMPILE_PITCH_BENDS));
        s.note_glitch_clocks = uint16_t(plat::rand() % 20);
        s.bend_glitch_clocks = uint16_t(plat::rand() % 50);
        s.bend_spike_amplitude = uint16_t(plat::rand() % 2000);
        s.pitch_holding_clocks = uint16_t(plat::rand() % 200);
        // The added 1 avoids the zero that would be corrected with a warning.
        s.pitch_in_motion_clocks = uint16_t(1 + plat::rand() % 50);
        s.bend_slope_threshold = uint16_t(plat::rand() % 500);
        const int result = compile(r, s);
        if (result != 0) {  // only the polyphony limit can refuse these riffs
            EXPECT_STREQ(g_error_text, "Event list exceeds the maximum polyphony of 32 simultaneous voices.");
            continue;
        }
        expect_list_invariants(r);
        for (const EVENT32& e : body(r)) {
            if (is_pitch_bend(&e) && e.ctype == 1) {
                EXPECT_LE(int(e.dur), 60000);
            }
            if (is_note_on(&e) && is_chord_based_compiled_type(e.ctype)) {
                EXPECT_TRUE(validate_compiled_value(e.ctype, e.cval, nullptr));
            }
        }
    }
}

namespace {

// A work list whose storage fails once, as an exhausted allocator would.
class FailingList : public CEventList {
public:
    // One-shot switch: free_events clears it before throwing, so a later call on the same list
    // frees its storage normally.
    bool fail = false;
    void free_events() override {
        if (fail) {
            fail = false;
            throw std::bad_alloc();
        }
        CEventList::free_events();
    }
};

}  // namespace

TEST(RiffCompiler, OutOfMemoryFailsTheCompile) {
    RIFF r = riff({note(0, 60, 100)});
    r.flags1 = RIFF_F1_COMPILED;
    COMPILER_SETUP s = setup(12);
    FailingList work;
    work.append(note(0, 60, 100));
    // Armed after the append, so the failure can strike just inside the compile, which has to turn
    // the exception into an error result rather than let it escape.
    work.fail = true;
    CRiffCompiler compiler;
    EXPECT_EQ(compiler.compile_event_list(r, s, work), ERR_USE_ERROR_STRING);
    EXPECT_EQ(compiler.error_text, "Insufficient memory to compile the riff");
    EXPECT_STREQ(g_error_text, "Insufficient memory to compile the riff");
    EXPECT_FALSE(r.flags1 & RIFF_F1_COMPILED);
}

TEST(RiffCompiler, NoteEndingPastTheLastClockIsCut) {
    RIFF r = riff({note(0xFFFFFFF0u, 60, 100)});
    ASSERT_EQ(compile(r, setup(0)), 0);
    // The last 32-bit clock is 0xFFFFFFFF, 15 after the start; adding the full 100 would wrap
    // round to a small clock. The terminator must also follow the note beyond 1920 for the list to
    // remain sorted.
    EXPECT_EQ(int(r.events[0].dur), 15);
    expect_list_invariants(r);
}
