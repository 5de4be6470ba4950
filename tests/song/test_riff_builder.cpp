// Riffs built from clock ranges of a recorded track: the copy, the drum lengths,
// the compiler setup file and the failure paths.
#include "core/song/CRiffBuilder.h"

#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "core/styles/compiler_setup.h"
#include "styles/test_riff_compiler_fixture.h"

#include <gtest/gtest.h>

namespace {

// One 4/4 measure at 480 clocks per quarter note: 4 x 480 = 1920.
constexpr uint32_t MEASURE = 1920;

// Two measures of notes in 4/4; the note at 3600 reaches into the third measure.
void fill_track(CEventList& track) {
    track.append(rc::note(0, 60, 400));
    track.append(rc::note(480, 64, 200));
    track.append(rc::controller(900, 7, 100));
    track.append(rc::note(MEASURE + 0, 36, 100));
    // Starts at 1920 + 1680 = 3600 and lasts 600 clocks, so it would end at 4200, past the measure
    // line at 3840. The range tests rely on this overlap.
    track.append(rc::note(MEASURE + 1680, 67, 600));
    track.append(rc::note(2 * MEASURE + 10, 72, 100));
    track.fix_end_of_track();
}

std::vector<EVENT32> real_events(const CEventList& list) {
    std::vector<EVENT32> out;
    for (uint32_t i = 0; i < list.count(); ++i)
        if (list[i].status != EV_END_OF_TRACK) out.push_back(list[i]);
    return out;
}

// Gives each test a fresh source track and a temporary folder. A test calls prepare, may then
// change single inputs, and starts one of the two Create methods, which leave their result in
// m_events and m_riff.
class RiffBuilderTest : public ::testing::Test {
protected:
    void SetUp() override { fill_track(track); }
    void prepare(CRiffBuilder& b, uint32_t from, uint32_t thru, const std::string& setup_file) {
        // The builder is handed the address of the fixture's track. A test can point it at another
        // list after prepare, as the one without an end of track does.
        b.m_source_events = &track;
        b.m_from = from;
        b.m_thru = thru;
        b.m_compiler_setup_path = (dir / setup_file).string();
        // The target's root and chord type are not zero, so a test can tell values carried over to
        // the built riff from untouched fields.
        b.m_target_riff.ref_root = 7;
        b.m_target_riff.ref_chord_type = 1;
    }
    CEventList track{true, EVENT_ALLOC_ARRAY};
    test::TempDir dir;
};

}  // namespace

TEST_F(RiffBuilderTest, StartsWithTheDefaultsOfANewRiff) {
    CRiffBuilder b;
    EXPECT_EQ(b.m_source_events, nullptr);
    EXPECT_TRUE(b.m_events.is_empty());
    EXPECT_STREQ(b.m_riff.name, "New Riff");
    EXPECT_EQ(b.m_riff.events.count(), 0u);
    // Inputs and output are all made dirty first; otherwise the checks after reset would pass even
    // if it did nothing.
    b.m_from = 5;
    b.m_compiler_setup_path = "x";
    b.m_events.append(rc::note(0, 60, 10));
    b.reset();
    EXPECT_EQ(b.m_from, 0u);
    EXPECT_TRUE(b.m_compiler_setup_path.empty());
    EXPECT_TRUE(b.m_events.is_empty());
}

// The copied, prepared events; without a setup file the program's default setup
// compiles them and the riff gets the range's length.
TEST_F(RiffBuilderTest, CopiesTheRangeToClockZero) {
    // Expected clocks count from the start of the range. For the range 1920 to 3840 the note at
    // 3600 lands at 3600 - 1920 = 1680, and its 600 clocks are cut to 3840 - 3600 = 240. The note
    // at 3850 lies outside every range here. Drum notes get 20 clocks even where the source note
    // is longer.
    struct Case {
        bool drum;
        uint32_t from, thru;
        std::vector<std::pair<uint32_t, uint16_t>> notes;   // clock, duration
    } cases[] = {
        // An instrument keeps durations; the note crossing the range end is cut there.
        {false, MEASURE, 2 * MEASURE, {{0, 100}, {1680, 240}}},
        {false, 0, MEASURE, {{0, 400}, {480, 200}}},
        // Drum notes all get the drum note length, long or not.
        {true, MEASURE, 2 * MEASURE, {{0, 20}, {1680, 20}}},
        {true, 0, 2 * MEASURE, {{0, 20}, {480, 20}, {1920, 20}, {3600, 20}}},
    };
    // The default setup is a global, so it is saved here and put back after the loop. The tests in
    // between compile with a known kind, which the riff must then report.
    const COMPILER_SETUP saved_default = g_default_compiler_setup;
    g_default_compiler_setup = rc::setup(COMPILE_KIND_FIXUP);
    for (const Case& c : cases) {
        CRiffBuilder b;
        // No file of this name is written to the temporary folder, which is what sends the builder
        // to the default setup.
        prepare(b, c.from, c.thru, "missing.csp");
        c.drum ? b.CreateDrumRiff() : b.CreateInstrumentRiff();
        std::vector<std::pair<uint32_t, uint16_t>> notes;
        // Ranges that begin at 0 also take in the controller at 900, so only note-on events are
        // compared with the expected pairs.
        for (const EVENT32& e : real_events(b.m_events))
            if ((e.status & 0xF0) == EV_NOTE_ON) notes.emplace_back(e.clocks, uint16_t{e.dur});
        EXPECT_EQ(notes, c.notes) << c.drum << " " << c.from;
        EXPECT_TRUE(b.m_used_default_setup);
        EXPECT_EQ(b.m_riff.start, 0u);
        EXPECT_EQ(b.m_riff.end, c.thru - c.from);
        EXPECT_EQ(b.m_riff.compiler_setup.compile_kind, COMPILE_KIND_FIXUP);
        EXPECT_NE(b.m_riff.flags1 & RIFF_F1_COMPILED, 0);
    }
    g_default_compiler_setup = saved_default;
}

TEST_F(RiffBuilderTest, SourceWithoutEndOfTrackIsReadOnlyUpToItsLastEvent) {
    // This list has no end-of-track event, unlike the fixture's track. The range runs to 1920 but
    // the last event is at 300, so the copy has to stop at the event count and not wait for an end
    // marker.
    CEventList bare{true, EVENT_ALLOC_ARRAY};
    bare.append(rc::note(100, 60, 50));
    bare.append(rc::note(300, 62, 50));
    CRiffBuilder b;
    prepare(b, 0, MEASURE, "missing.csp");
    b.m_source_events = &bare;
    b.CreateInstrumentRiff();
    const std::vector<EVENT32> copied = real_events(b.m_events);
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[1].clocks, 300u);
}

TEST_F(RiffBuilderTest, DrumNoteLengthComesFromTheSetting) {
    const int saved = g_settings_values.midi_to_style_dlg_drum_note_duration;
    g_settings_values.midi_to_style_dlg_drum_note_duration = 55;
    CRiffBuilder b;
    prepare(b, 0, MEASURE, "missing.csp");
    b.CreateDrumRiff();
    // The setting is global and is put back as soon as the riff is built, before any check runs.
    g_settings_values.midi_to_style_dlg_drum_note_duration = saved;
    for (const EVENT32& e : real_events(b.m_events)) {
        if ((e.status & 0xF0) == EV_NOTE_ON) {
            EXPECT_EQ(uint16_t{e.dur}, 55);
        }
    }
}

TEST_F(RiffBuilderTest, CompilesWithTheSetupFileForTheTargetsChord) {
    COMPILER_SETUP setup = rc::setup(COMPILE_KIND_FIXUP);
    // Saving returns 0 on success. The assertion stops the test here, since without the file the
    // builder would use the default setup and the checks on the compile kind could pass for the
    // wrong reason.
    ASSERT_EQ(save_compiler_setup_file((dir / "Bass part.csp").string(), setup, "Bass part"), 0);
    // Records message boxes while it is in scope; an empty record shows that the build reported no
    // error.
    test::BoxRecorder boxes;
    CRiffBuilder b;
    prepare(b, MEASURE, 2 * MEASURE, "Bass part.csp");
    b.CreateInstrumentRiff();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(b.m_riff.start, 0u);
    EXPECT_EQ(b.m_riff.end, MEASURE);
    EXPECT_EQ(b.m_riff.ref_root, 7);
    EXPECT_EQ(b.m_riff.ref_chord_type, 1);
    EXPECT_EQ(b.m_riff.compiler_setup.compile_kind, COMPILE_KIND_FIXUP);
    EXPECT_NE(b.m_riff.flags1 & RIFF_F1_COMPILED, 0);
    EXPECT_EQ(b.m_riff.events.count(), 0u);   // the scratch array is gone
    const std::vector<EVENT32> compiled = real_events(b.m_events);
    // The range holds two notes, from 1920 and 3600. After compiling they are read from m_events,
    // not from the riff, and the second is at 3600 - 1920 = 1680.
    ASSERT_EQ(compiled.size(), 2u);
    EXPECT_EQ(compiled[1].clocks, 1680u);
}

TEST_F(RiffBuilderTest, FailuresAreShownAndLeaveTheRiffUncompiled) {
    // Three bytes that the builder rejects as a setup. The file exists, so this does not take the
    // path to the default setup.
    test::write_file(dir / "short.csp", "abc");
    // The range 7680 to 9600 lies behind the last event at 3850. The range from 1920 to 1920 is
    // empty although a note starts at 1920, because the end is exclusive. These cases also name
    // the bad setup file, yet expect only the range message, so the builder must stop before it
    // reports the file.
    struct Case {
        uint32_t from, thru;
        bool drum;
        const char* file;
        const char* box;   // start of the one message
    } cases[] = {
        {4 * MEASURE, 5 * MEASURE, true, "short.csp", "No events in range in CreateDrumRiff()"},
        {4 * MEASURE, 5 * MEASURE, false, "short.csp", "No events in range in CreateInstrumentRiff()"},
        {MEASURE, MEASURE, false, "short.csp", "No events in range in CreateInstrumentRiff()"},
        {0, MEASURE, false, "short.csp", "Invalid compiler setup file."},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so that the count of one message belongs to this build
        // alone.
        test::BoxRecorder boxes;
        CRiffBuilder b;
        prepare(b, c.from, c.thru, c.file);
        c.drum ? b.CreateDrumRiff() : b.CreateInstrumentRiff();
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.box;
        // rfind with position 0 can only match at the start, which makes this a test for the
        // beginning of the text.
        EXPECT_EQ(boxes.boxes[0].text.rfind(c.box, 0), 0u) << boxes.boxes[0].text;
        EXPECT_EQ(b.m_riff.flags1 & RIFF_F1_COMPILED, 0);
        EXPECT_EQ(b.m_riff.events.count(), 0u);
    }
}
