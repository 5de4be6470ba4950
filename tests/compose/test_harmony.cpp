// The harmony composer: voices over chord scales and chord tones, chord changes under
// a note, humanizing, nesting of harmony tracks and the circular nesting warning.
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "core/compose/CHarmonyComposer.h"
#include "model/event_list_checks.h"
#include "core/platform/platform_rand.h"
#include "core/song/CSong.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

// The part of a note-on event the tests compare. Velocity is left out, so an expected list states
// clock, key and duration alone.
struct Note {
    uint32_t clock;
    uint8_t key;
    uint16_t dur;
    bool operator==(const Note&) const = default;
};

// Lets a failed comparison print readable notes. The key is cast to int because a uint8_t would be
// streamed as a character.
std::ostream& operator<<(std::ostream& os, const Note& n) {
    return os << "{" << n.clock << ", " << int(n.key) << ", " << n.dur << "}";
}

// A song with one band style of three musicians: a melody on SOURCE, a harmony on HARMONY that
// follows it, and a third left without a harmony role until a test passes it to make_harmony. A
// test adjusts the harmony settings, adds source notes, calls compose and reads the result with
// notes.
class HarmonyTest : public ::testing::Test {
protected:
    // Positions in the song's track list, not track ids. Musicians refer to tracks by m_id, so go
    // through track() to convert.
    enum { SOURCE = 0, HARMONY = 1, HARMONY_2 = 2 };

    void SetUp() override {
        // The settings are global to the process, so each test starts from the defaults here and
        // TearDown puts them back for whatever runs next.
        g_settings_values = SETTINGS_VALUES{};
        // No humanizing unless a test asks for it: exact clocks and velocities.
        g_settings_values.harmony_composer_humanize_max_clocks_shift = 0;
        g_settings_values.harmony_composer_humanize_max_velocity_shift = 0;
        plat::srand(3);
        song = std::make_unique<CSong>();
        for (int i : {SOURCE, HARMONY, HARMONY_2}) {
            CSongTrack& t = track(i);
            t.m_kind = TRACK_KIND_STYLE;
            t.m_event_list.free_events();
        }
        song->add_band_styles(1);
        band = &song->m_isr_song->band_styles[0];
        std::strcpy(band->name, "Trio");
        // All three musicians are added before a pointer to one of them is taken, since the
        // pointers refer to elements held by the band and adding more could move those.
        song->add_musicians(band, 3, 0, -1);
        melody = &band->musicians[0];
        melody->composer_type = COMPOSER_MELODY;
        melody->track_id = track(SOURCE).m_id;
        melody->track_mode = TRACK_MODE_COMPOSE;
        first = make_harmony(band->musicians[1], HARMONY, track(SOURCE).m_id);
        second = &band->musicians[2];
        // The band style and the chord both begin at clock 0, so there is one of each in force
        // from the first clock of the default range.
        song->m_band_style_list.append_band_style(0, band->id);
        song->m_chord_list.append_event(0, EV_CHORD, 0, 0, 0);  // C major
        // The tracks handed to the composer. A test that composes the second harmony as well must
        // replace this list.
        chosen = {&track(HARMONY)};
    }
    void TearDown() override { g_settings_values = SETTINGS_VALUES{}; }

    CSongTrack& track(int i) { return *song->m_tracks.get_at(i); }

    // Makes m a harmony musician that writes to track dst and follows the given track. One voice
    // is on and the key range is the full 0 to 127, so range folding stays out of the way until a
    // test narrows it.
    MUSICIAN_STYLE* make_harmony(MUSICIAN_STYLE& m, int dst, uint32_t source_track_id) {
        m.composer_type = COMPOSER_HARMONY;
        m.track_id = track(dst).m_id;
        m.track_mode = TRACK_MODE_COMPOSE;
        m.harmony = new_harmony_settings();
        m.harmony.source_track_id = source_track_id;
        m.harmony.voice_on[0] = 1;
        m.harmony.chord_notes_weight = 100;
        m.harmony.low_note = 0;
        m.harmony.high_note = 127;
        return &m;
    }

    // Gives one scale weight 100 and the others 0, so a weighted choice has a single possible
    // outcome and the expected key is exact. A scale_mode outside 0 to 2 would leave all three at
    // zero.
    void set_interval(MUSICIAN_STYLE& m, uint8_t kind, int scale_mode) {
        m.harmony.row_intervals[0] = kind;
        m.harmony.chord_notes_weight = scale_mode == 0 ? 100 : 0;
        m.harmony.pentatonic_weight = scale_mode == 1 ? 100 : 0;
        m.harmony.major_scale_weight = scale_mode == 2 ? 100 : 0;
    }

    // The velocity is fixed at 100, which the limits in the humanizing test are built around.
    void add_source_note(uint32_t clock, uint8_t key, uint16_t dur, int t = SOURCE) {
        EVENT32 ev{};
        make_note_on(ev, 0, clock, key, 100, 0);
        ev.dur = dur;
        track(t).m_event_list.insert(ev, true);
    }

    // Runs a fresh composer over the range, whose end is inclusive: 0 to 4799 is 4800 clocks, or
    // 40 quarter notes of 120. The error code is copied to a member because the composer is gone
    // when this returns.
    int compose(uint32_t from = 0, uint32_t thru = 4799) {
        CHarmonyComposer h;
        h.m_song = song.get();
        h.m_from = from;
        h.m_thru = thru;
        h.m_band_style_list = &song->m_band_style_list;
        h.m_tempo_list = &song->m_tempo_list;
        h.m_time_sig_list = &song->m_time_sig_list;
        h.m_key_sig_list = &song->m_key_sig_list;
        h.m_chord_list = &song->m_chord_list;
        h.m_tracks = &chosen;
        const int r = h.compose();
        error = h.error_code();
        return r;
    }

    // Collects the note-ons of a track in list order, dropping other events such as the style
    // level offset.
    std::vector<Note> notes(int t) {
        std::vector<Note> out;
        const CEventList& l = track(t).m_event_list;
        // The last event is the terminator and is skipped. Writing i + 1 < count() rather than i <
        // count() - 1 keeps an empty list from wrapping the unsigned count.
        for (uint32_t i = 0; i + 1 < l.count(); ++i)
            if (is_note_on_status(l[i].status)) out.push_back({l[i].clocks, l[i].data1, l[i].dur});
        return out;
    }

    std::unique_ptr<CSong> song;
    BAND_STYLE* band = nullptr;
    MUSICIAN_STYLE* melody = nullptr;
    MUSICIAN_STYLE* first = nullptr;
    MUSICIAN_STYLE* second = nullptr;
    std::vector<CSongTrack*> chosen;
    int error = 0;
};

// Kinds: 1/2 octave, 3 "2nd Scale Tone Up", 5 "3rd Scale Tone Up", 6 "3rd Scale Tone
// Down", 27 "1 Chord Tone Up", 28 "1 Chord Tone Down", 29 "2 Chord Tones Up".
TEST_F(HarmonyTest, IntervalsOverACMajorChord) {
    struct Case {
        uint8_t kind;
        int mode;       // 0 chord notes, 1 pentatonic, 2 major scale
        uint16_t dur;   // 120 clocks = 500 ms, 480 = 2 s at 120 bpm
        uint8_t source, expected;
    };
    // Steps count scale tones, not semitones: two steps up from B (59) pass C (60) and land on D
    // (62), while two up from D (62) pass E and land on F (65). The last row shows that kind 0
    // keeps even a note outside the chord, 61.
    const std::vector<Case> cases = {
        {5, 2, 120, 60, 64}, {5, 2, 120, 62, 65}, {5, 2, 120, 59, 62},  // 3rd up in C D E F G A B
        {6, 2, 120, 64, 60}, {6, 2, 120, 65, 62},                       // 3rd down
        {3, 0, 120, 62, 67},                                            // chord mode skips E, close to D
        {27, 0, 120, 60, 64}, {28, 0, 120, 60, 55}, {29, 0, 120, 60, 67},
        {5, 2, 480, 60, 64},  // a long note takes chord tones and half the steps
        {3, 2, 480, 60, 55},  // half of one step is none: the chord tone at least 3 below
        {1, 2, 120, 60, 72}, {2, 0, 120, 60, 48}, {0, 0, 120, 61, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " mode " << c.mode << " dur " << c.dur
                                        << " from " << int(c.source));
        // SetUp runs once for the whole table, so both tracks are emptied by hand; otherwise the
        // source notes of earlier rows would be harmonized again.
        track(SOURCE).m_event_list.free_events();
        track(HARMONY).m_event_list.free_events();
        add_source_note(0, c.source, c.dur);
        set_interval(*first, c.kind, c.mode);
        ASSERT_EQ(compose(), 1);
        ASSERT_EQ(notes(HARMONY), (std::vector<Note>{{0, c.expected, c.dur}}));
    }
}

// The mask has one entry per semitone above the root, and the argument after it is that root. With
// root 2, two steps from D (62) go over E to F sharp (66). With the last argument true, zero steps
// still move 60 down to the chord tone at 55.
TEST_F(HarmonyTest, StepTonesWalksTheMaskAndFoldsIntoTheMidiRange) {
    const uint8_t major[12] = {1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1};
    const uint8_t triad[12] = {1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0};
    const uint8_t none[12] = {};
    EXPECT_EQ(CHarmonyComposer::step_tones(60, 2, major, 0, false), 64);
    EXPECT_EQ(CHarmonyComposer::step_tones(64, -2, major, 0, false), 60);
    EXPECT_EQ(CHarmonyComposer::step_tones(62, 2, major, 2, false), 66);  // the mask follows the root
    EXPECT_EQ(CHarmonyComposer::step_tones(60, 0, major, 0, false), 60);
    EXPECT_EQ(CHarmonyComposer::step_tones(60, 0, triad, 0, true), 55);
    // The three chord tones above 124 are 127, 132 and 136. The last is beyond 127, so it drops
    // twelve semitones to 124.
    EXPECT_EQ(CHarmonyComposer::step_tones(124, 3, triad, 0, true), 124);  // 136 folds down by an octave
    EXPECT_EQ(CHarmonyComposer::step_tones(60, 3, none, 0, false), 60);     // an empty mask keeps the note
    EXPECT_EQ(harmony_interval_step(26), -12);
    EXPECT_EQ(harmony_interval_step(36), -5);
    EXPECT_STREQ(harmony_interval_name(5), "3rd Scale Tone Up");
    // A kind far past the named ones still gets a name, the one that matches the step of kind 36.
    EXPECT_STREQ(harmony_interval_name(200), "5 Chord Tones Down");
}

// Shows the order of the steps: the octave gives 72, the transposition 74, and as that is above
// the high note of 70 it folds down an octave to 62. Half of the 100 clocks leaves a duration of
// 50.
TEST_F(HarmonyTest, TransposeRangeAndCutDuration) {
    set_interval(*first, 1, 0);  // an octave up: 72
    first->harmony.transpose[0] = 2;
    first->harmony.high_note = 70;
    first->harmony.cut_duration_pct[0] = 50;
    add_source_note(0, 60, 100);
    ASSERT_EQ(compose(), 1);
    EXPECT_EQ(notes(HARMONY), (std::vector<Note>{{0, 62, 50}}));
}

TEST_F(HarmonyTest, ANoteAcrossAChordChangeIsSplitAtTheChange) {
    // The chord changes halfway through the 480 clock note. Kind 0 keeps the key at 60 on both
    // sides, so what the test sees is the split itself.
    song->m_chord_list.append_event(240, EV_CHORD, 5, 0, 5);  // F major 1 s in
    set_interval(*first, 0, 0);
    add_source_note(0, 60, 480);
    ASSERT_EQ(compose(), 1);
    EXPECT_EQ(notes(HARMONY), (std::vector<Note>{{0, 60, 240}, {240, 60, 240}}));
}

TEST_F(HarmonyTest, DefaultHumanizingStaysWithinItsWindow) {
    // Undoes the zero shifts from SetUp, so the default humanizing limits apply.
    g_settings_values = SETTINGS_VALUES{};
    set_interval(*first, 0, 0);
    add_source_note(0, 60, 120);
    add_source_note(480, 62, 120);
    std::set<uint32_t> seen;
    plat::srand(5);
    for (int run = 0; run < 40; ++run) {
        track(HARMONY).m_event_list.free_events();
        ASSERT_EQ(compose(), 1);
        const CEventList& l = track(HARMONY).m_event_list;
        for (uint32_t i = 0; i + 1 < l.count(); ++i) {
            if (!is_note_on_status(l[i].status)) continue;
            // Kind 0 leaves the keys alone, so the key tells which source note an event came from
            // even after its clock has moved.
            const uint32_t base = l[i].data1 == 60 ? 0 : 480;
            // The 3 is added on the left because base - 3 would wrap around for the note at clock
            // 0.
            EXPECT_GE(l[i].clocks + 3, base + 0u);
            EXPECT_LE(l[i].clocks, base + 3);
            if (base == 480) {
                EXPECT_GE(l[i].clocks, 477u);
            }
            EXPECT_GE(l[i].data2, 94);
            EXPECT_LE(l[i].data2, 106);
            if (base == 0) seen.insert(l[i].clocks);
        }
    }
    // A shift that would put the first note before clock 0 ends at 0, so the early half of the
    // window never shows up as a clock of its own. Forty runs from a fixed seed are enough to meet
    // all four values.
    EXPECT_EQ(seen, (std::set<uint32_t>{0, 1, 2, 3}));  // clamped at the song start
}

TEST_F(HarmonyTest, SkippedOrSilentVoicesLeaveOnlyTheStyleLevelOffset) {
    first->style_level_offset = -7;
    first->harmony.voice_on[0] = 0;
    add_source_note(0, 60, 120);
    add_source_note(240, 62, 120);
    track(HARMONY).m_event_list.insert(evtest::note(100, 40), true);  // cleared by the compose
    ASSERT_EQ(compose(), 1);
    const CEventList& l = track(HARMONY).m_event_list;
    // The two events are the level offset and the terminator. The old note at clock 100 is gone
    // although no new note replaced it.
    ASSERT_EQ(l.count(), 2u);
    EXPECT_EQ(l[0].status, EV_STYLE_LEVEL_OFFSET);
    EXPECT_EQ(l[0].clocks, 0u);
    // The offset travels in the unsigned 16 bit duration field, where -7 is stored as 65529, so it
    // has to be cast back to signed.
    EXPECT_EQ(static_cast<int16_t>(l[0].dur), -7);
}

// The controller at clock 60 falls inside the source note, and must come out after the note-on at
// clock 0 with its channel still 0.
TEST_F(HarmonyTest, CopyAllEventsCopiesTheSourcesOtherEvents) {
    set_interval(*first, 0, 0);
    first->harmony.copy_all_events = 1;
    add_source_note(0, 60, 120);
    EVENT32 cc{};
    make_controller(cc, 0, 60, 7, 90);
    track(SOURCE).m_event_list.insert(cc, true);
    ASSERT_EQ(compose(), 1);
    const CEventList& l = track(HARMONY).m_event_list;
    ASSERT_TRUE(evtest::well_formed(l));
    std::vector<uint8_t> statuses;
    for (uint32_t i = 0; i + 1 < l.count(); ++i) statuses.push_back(l[i].status);
    EXPECT_EQ(statuses, (std::vector<uint8_t>{EV_STYLE_LEVEL_OFFSET, 0x90, 0xB0}));
}

TEST_F(HarmonyTest, AHarmonyFollowingALaterHarmonyIsComposedInTheSecondPass) {
    // The first harmony musician follows the second, which follows the source.
    make_harmony(*second, HARMONY_2, track(SOURCE).m_id);
    // The source is named by musician here instead of by track, so the track id is cleared.
    first->harmony.source_track_id = 0;
    first->harmony.source_musician_id = second->id;
    set_interval(*first, 1, 0);
    set_interval(*second, 1, 0);
    chosen = {&track(HARMONY), &track(HARMONY_2)};
    add_source_note(0, 48, 120);
    ASSERT_EQ(compose(), 1);
    EXPECT_EQ(notes(HARMONY_2), (std::vector<Note>{{0, 60, 120}}));
    // Two octaves above 48 is proof of the order: the second harmony turned 48 into 60 first, and
    // the first harmony then read 60.
    EXPECT_EQ(notes(HARMONY), (std::vector<Note>{{0, 72, 120}}));
}

TEST_F(HarmonyTest, CircularNestingWarnsNamesTheBandStyleAndChangesNothing) {
    make_harmony(*second, HARMONY_2, track(HARMONY).m_id);
    // Together with the line above this closes the circle: each harmony track now waits for the
    // other.
    first->harmony.source_track_id = track(HARMONY_2).m_id;
    chosen = {&track(HARMONY), &track(HARMONY_2)};
    add_source_note(0, 60, 120);
    track(HARMONY).m_event_list.insert(evtest::note(10, 50), true);
    track(HARMONY_2).m_event_list.insert(evtest::note(20, 52), true);
    test::BoxRecorder boxes;
    EXPECT_EQ(compose(), 0);
    // The circle is reported by a message box and a zero result, while the error code stays 0. A
    // caller can't tell this failure from the code alone.
    EXPECT_EQ(error, 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests that the text begins with
    // these words.
    EXPECT_EQ(boxes.boxes[0].text.rfind("There was a circular nesting error when composing harmony in band style: Trio\n\n", 0), 0u);
    EXPECT_NE(boxes.boxes[0].text.find("track 2 set to follow track 5"), std::string::npos);
    EXPECT_EQ(notes(HARMONY), (std::vector<Note>{{10, 50, 10}}));
    EXPECT_EQ(notes(HARMONY_2), (std::vector<Note>{{20, 52, 10}}));
}

// In keep mode the old note survives, in erase mode the track ends up without notes, and both
// count as success.
TEST_F(HarmonyTest, KeepAndEraseModesAndCoreFailures) {
    add_source_note(0, 60, 120);
    track(HARMONY).m_event_list.insert(evtest::note(10, 50), true);
    first->track_mode = TRACK_MODE_KEEP;
    ASSERT_EQ(compose(), 1);
    EXPECT_EQ(notes(HARMONY), (std::vector<Note>{{10, 50, 10}}));
    first->track_mode = TRACK_MODE_ERASE;
    ASSERT_EQ(compose(), 1);
    EXPECT_TRUE(notes(HARMONY).empty());

    CHarmonyComposer h;  // no song
    h.m_tracks = &chosen;
    EXPECT_EQ(h.compose(), 0);
    EXPECT_EQ(h.error_code(), COMPOSER_ERR_NULL_SONG);
    std::vector<CSongTrack*> none;
    EXPECT_EQ(compose(), 1);
    // An empty choice of tracks makes compose fail rather than succeed with nothing to do.
    chosen = none;
    EXPECT_EQ(compose(), 0);
}

}  // namespace
