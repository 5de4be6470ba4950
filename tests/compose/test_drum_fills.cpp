// The drum-fill pass: where fills go, what part of the composed fill is taken, crash
// cymbals at the edges, silencing the other drummers, and the items passed over.
#include "compose_fixture.h"

#include "core/platform/platform_rand.h"

#include <algorithm>
#include <ctime>

using namespace ctest;

namespace {

// Runs the fill pass alone, with a musician whose settings leave nothing to chance unless a test
// asks for it.
class DrumFills : public ComposeFixture {
protected:
    void SetUp() override {
        ComposeFixture::SetUp();
        // With both crash percentages at 0 the fill track holds just the composed notes, so tests
        // can count them. When a test raises a percentage to 100, the weights make every crash
        // note 49.
        filler->drum_fill.disabled = 0;
        filler->drum_fill.start_crash_pct = 0;
        filler->drum_fill.end_crash_pct = 0;
        filler->drum_fill.crash1_note = 49;
        filler->drum_fill.crash2_note = 57;
        filler->drum_fill.splash_note = 55;
        filler->drum_fill.china_note = 52;
        filler->drum_fill.crash1_weight = 100;
        filler->drum_fill.crash2_weight = 0;
        filler->drum_fill.splash_weight = 0;
        filler->drum_fill.china_weight = 0;
        filler->drum_fill.crash_velocity = 90;
        plat::srand(1);
    }
    // The default range is eight 4/4 measures, and serves as both compose and punch range.
    void compose_fills(uint32_t from = 0, uint32_t thru = 3839) {
        song->compose(COMPOSE_DRUM_FILLS, from, thru, from, thru, "Compose Drum Fills");
    }
    // False looks for the track without making one, so the result can be null; passing true makes
    // it if needed.
    CSongTrack* fills() { return song->m_tracks.find_drum_fill_track(false); }
    // Keeps the order of the list, so a test can see which of two notes on one clock comes first.
    static std::vector<std::pair<uint32_t, int>> notes(const CEventList& list) {
        std::vector<std::pair<uint32_t, int>> out;
        for (uint32_t i = 0; i < list.count(); ++i)
            if (is_note_on_status(list[i].status)) out.emplace_back(list[i].clocks, list[i].data1);
        return out;
    }
};

TEST_F(DrumFills, FillLengthWindowAndPlace) {
    struct Case {
        const char* name;
        uint8_t numerator;
        uint8_t kind;
        uint32_t length;
        int riff_clock;
        uint32_t composed_length;  // thru + 1 of the composer's range
        uint32_t first_clock;      // first pasted note and its key (30 + source clock / 60)
        int first_key;
        size_t count;
    };
    // The item sits on measure 1 (clock 480 in 4/4, 720 in 6/4).
    const std::vector<Case> cases = {
        {"half measure", 4, DRUM_FILL_HALF_MEASURE, 0, -1, 1440, 720, 30, 4},
        {"full measure", 4, DRUM_FILL_FULL_MEASURE, 0, -1, 1440, 480, 30, 8},
        {"clocks clamped to the measure", 4, DRUM_FILL_CLOCKS, 960, -1, 1440, 480, 30, 8},
        {"clocks in 6/4", 6, DRUM_FILL_CLOCKS, 960, -1, 1440, 720, 30, 12},
        {"before the last riff", 4, DRUM_FILL_HALF_MEASURE, 0, 960, 1440, 720, 42, 4},
        {"riff at 0", 4, DRUM_FILL_HALF_MEASURE, 0, 0, 1440, 720, 30, 4},
        {"riff earlier than the fill length", 4, DRUM_FILL_HALF_MEASURE, 0, 120, 1440, 840, 30, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        EVENT32 ts{};
        ts.status = EV_TIME_SIG;
        ts.data1 = c.numerator;
        ts.data2 = 4;
        song->m_time_sig_list.append(ts);
        // A quarter note is 120 clocks, so the item stands on 480 in 4/4 and on 720 in 6/4, where
        // a length of 960 is cut to 720.
        const uint32_t measure = c.numerator * 120u;
        song->set_drum_fill(measure, c.kind, c.length);
        fake_riff_clock = c.riff_clock;

        compose_fills();

        ASSERT_EQ(g_rec.calls.size(), 1u);
        const ComposerCall& call = g_rec.calls[0];
        EXPECT_EQ(call.from, 0u);
        // The composer is given whole measures from 0, more than the fill needs: three of 480 or
        // two of 720 both make 1440.
        EXPECT_EQ(call.thru + 1, c.composed_length);
        EXPECT_EQ(call.riffs, 1);
        EXPECT_EQ(call.transitions, 0);
        EXPECT_EQ(call.musician_ids, std::vector<uint32_t>{filler->id});
        ASSERT_NE(fills(), nullptr);
        const auto got = notes(fills()->m_event_list);
        ASSERT_EQ(got.size(), c.count);
        EXPECT_EQ(got.front(), (std::pair<uint32_t, int>{c.first_clock, c.first_key}));
        EXPECT_LT(got.back().first, 2 * measure);  // never past the measure's end
        EXPECT_TRUE(evtest::well_formed(fills()->m_event_list, false));
        EXPECT_EQ(filler->groove_note_low, 48);
        EXPECT_EQ(filler->voicing_note_high, 72);
    }
}

TEST_F(DrumFills, CrashesAtTheEdgesUnlessOneIsNear) {
    filler->drum_fill.start_crash_pct = 100;
    filler->drum_fill.end_crash_pct = 100;
    song->set_drum_fill(480, DRUM_FILL_HALF_MEASURE, 0);  // fill 720 .. 959
    add_notes(track(TRACK_A), {960});                     // the band plays on after it
    // The two distances lie on either side of the limit of 119 clocks: a cymbal at 620 suppresses
    // the starting crash, one at 600 does not.
    for (uint32_t distance : {100u, 120u}) {
        SCOPED_TRACE(distance);
        // The track is made before composing, because the earlier cymbal has to stand on the fill
        // track itself.
        CSongTrack* t = song->m_tracks.find_drum_fill_track(true);
        ASSERT_NE(t, nullptr);
        t->m_event_list.free_events();
        // Key 57 has a weight of 0, so it is not chosen for a crash, yet it still counts as a
        // cymbal when looking for one nearby.
        t->m_event_list.append(evtest::note(720 - distance, 57));
        compose_fills();
        const auto got = notes(t->m_event_list);
        // Entry 0 is the cymbal placed above. Entry 1 is either the crash or, without one, the
        // fill's own note on the same clock, key 30.
        const bool start_crash = got[1] == std::pair<uint32_t, int>{720, 49};
        EXPECT_EQ(start_crash, distance > 119u);
        EXPECT_EQ(got.back(), (std::pair<uint32_t, int>{959, 49}));
        // The starting crash stands before the fill's own note on 720, the ending one after the notes on 959.
        const EVENT32* last = t->m_event_list.last_event(false);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->data1, 49);
        EXPECT_EQ(last->data2, 90);
        EXPECT_EQ(uint16_t{last->dur}, 30);
    }
}

// The crash that ends a fill opens what follows: none where the band has stopped, none
// where the drummer strikes a cymbal of the fill musician's just after the fill (the two
// would flam), one where the drummer's cymbal is farther or another.
TEST_F(DrumFills, TheEndingCrashOpensWhatFollows) {
    struct Case {
        const char* name;
        bool band_plays_on;
        int drummer_note;          // on the drums' track, 0 none
        uint32_t drummer_clock;
        bool crash;
    };
    // The vicinity is measured from the fill's last clock, 959: 1078 is 119 away and still near,
    // 1079 is 120 away and not. Key 51 is none of the musician's four cymbals, so the ride does
    // not count, and a crash at 900 comes before the fill ends.
    const std::vector<Case> cases = {
        {"the band has stopped", false, 0, 0, false},
        {"the band plays on", true, 0, 0, true},
        {"the drummer crashes on the downbeat", true, 57, 960, false},
        {"the drummer splashes within the vicinity", true, 55, 1078, false},
        {"the drummer crashes beyond the vicinity", true, 49, 1079, true},
        {"the drummer rides on the downbeat", true, 51, 960, true},
        {"the drummer's crash before the fill's end", true, 49, 900, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        filler->drum_fill.end_crash_pct = 100;
        song->set_drum_fill(480, DRUM_FILL_HALF_MEASURE, 0);  // fill 720 .. 959
        CSongTrack& piano_track = track(TRACK_A);
        CSongTrack& drum_track = track(TRACK_B);
        add_notes(piano_track, {0, 480});
        // The earlier piano notes end at 480, so this one, after the fill, is what makes the band
        // play on.
        if (c.band_plays_on) add_notes(piano_track, {1200});
        if (c.drummer_note) add_notes(drum_track, {c.drummer_clock}, static_cast<uint8_t>(c.drummer_note), 9);
        compose_fills();
        ASSERT_NE(fills(), nullptr);
        const auto got = notes(fills()->m_event_list);
        // Counts on the fill track alone, so the drummer's own crashes, on another track, cannot
        // be mistaken for the ending one.
        EXPECT_EQ(std::count(got.begin(), got.end(), std::pair<uint32_t, int>{959, 49}), c.crash ? 1 : 0);
    }
}

TEST_F(DrumFills, OtherDrummersFallSilentUnlessOnKeep) {
    // Of the four notes written below, 720 and 800 fall inside the fill; 660 and 960 stand just
    // outside and must stay in every case.
    song->set_drum_fill(480, DRUM_FILL_HALF_MEASURE, 0);  // fill 720 .. 959
    // The musician's own switch for this; the modes tested below then decide whether it takes
    // effect.
    drums->remove_from_drum_fills = 1;
    // Composing may re-sort the tracks: hold the records, not their rows.
    CSongTrack& drummer = track(TRACK_B);
    CSongTrack& voice = make_style_track(TRACK_C, "Drums Voice 2", "Standard Drum Kit", 9);
    drummer.m_linked_track_ids[1] = voice.m_id;
    for (uint8_t mode : {TRACK_MODE_KEEP, TRACK_MODE_ERASE, TRACK_MODE_COMPOSE}) {
        for (uint8_t voice_mode : {TRACK_MODE_KEEP, TRACK_MODE_ERASE}) {
            SCOPED_TRACE(std::to_string(mode) + "/" + std::to_string(voice_mode));
            drums->track_mode = mode;
            voice.m_compose_mode = voice_mode;
            // Both tracks are filled again for each pair of modes, since a silenced note would
            // otherwise be missing from the next round.
            for (CSongTrack* t : {&drummer, &voice}) {
                t->m_event_list.free_events();
                add_notes(*t, {660, 720, 800, 960}, 40, 9);
            }
            compose_fills();
            const std::vector<uint32_t> all{660, 720, 800, 960}, silenced{660, 960};
            EXPECT_EQ(note_clocks(drummer.m_event_list), mode == TRACK_MODE_KEEP ? all : silenced);
            // Either Keep protects the voice: the musician's covers all its tracks, the voice
            // track's own covers just that one.
            const bool voice_silenced = mode != TRACK_MODE_KEEP && voice_mode != TRACK_MODE_KEEP;
            EXPECT_EQ(note_clocks(voice.m_event_list), voice_silenced ? silenced : all);
        }
    }
}

TEST_F(DrumFills, OnlyItemsOfThePunchRangeAreComposed) {
    song->set_drum_fill(0, DRUM_FILL_HALF_MEASURE, 0);
    song->set_drum_fill(960, DRUM_FILL_HALF_MEASURE, 0);
    song->set_drum_fill(1440, DRUM_FILL_HALF_MEASURE, 0);
    // The measure counts, not the item's clock: 240 is past the item at 0 but inside its measure,
    // so it is composed. The item at 960 sits on the last clock and is composed too, its fill
    // running on past the range.
    compose_fills(240, 960);  // 240 lies inside measure 0; 1440 lies past the end
    ASSERT_EQ(g_rec.calls.size(), 2u);
    std::vector<uint32_t> starts;
    // Key 30 is the first note of the composed source, so it appears once per fill and marks where
    // the fill starts: 240 for the first item, 960 + 240 = 1200 for the second.
    for (const auto& [clock, key] : notes(fills()->m_event_list))
        if (key == 30) starts.push_back(clock);
    EXPECT_EQ(starts, (std::vector<uint32_t>{240, 1200}));
}

TEST_F(DrumFills, ItemsPassedOverSilently) {
    struct Case {
        const char* name;
        uint8_t disabled, mode, kind;
    };
    const std::vector<Case> cases = {
        {"disabled musician", 1, TRACK_MODE_COMPOSE, DRUM_FILL_HALF_MEASURE},
        {"musician on Erase", 0, TRACK_MODE_ERASE, DRUM_FILL_HALF_MEASURE},
        {"musician on Keep", 0, TRACK_MODE_KEEP, DRUM_FILL_HALF_MEASURE},
        {"no fill length", 0, TRACK_MODE_COMPOSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        filler->drum_fill.disabled = c.disabled;
        filler->track_mode = c.mode;
        song->set_drum_fill(480, c.kind, 0);
        test::BoxRecorder boxes;
        compose_fills();
        EXPECT_TRUE(g_rec.calls.empty());
        EXPECT_TRUE(boxes.boxes.empty());
        // The fill track exists although no item was composed, so the pass provides it before it
        // looks at the items.
        EXPECT_TRUE(notes(fills()->m_event_list).empty());
    }
}

TEST_F(DrumFills, ComposerFailureEndsThePass) {
    song->set_drum_fill(0, DRUM_FILL_HALF_MEASURE, 0);
    song->set_drum_fill(960, DRUM_FILL_HALF_MEASURE, 0);
    fake_fails = true;
    test::BoxRecorder boxes;
    compose_fills();
    // Two items but one call: the second is not tried after the first fails, so the user sees one
    // message and not one per item.
    EXPECT_EQ(g_rec.calls.size(), 1u);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "The composer stopped:\nboom");
    EXPECT_EQ(g_rec.hints, std::vector<int>{HINT_SONG_CHANGED});
}

TEST_F(DrumFills, OnlyANewFillTrackReordersTheTracks) {
    song->set_drum_fill(480, DRUM_FILL_HALF_MEASURE, 0);
    compose_fills();
    EXPECT_EQ(g_rec.hints, std::vector<int>{HINT_TRACKS_CHANGED});

    g_rec.hints.clear();
    // Puts the creation time an hour back, so the track from the first compose no longer counts as
    // new. The second compose then reports changed events, and the tracks keep their order.
    song->m_tracks.m_drum_fills_created = std::time(nullptr) - 3600;
    compose_fills();
    EXPECT_EQ(g_rec.hints, std::vector<int>{HINT_TRACK_EVENTS_CHANGED});
    EXPECT_EQ(song->m_style_tracks_added, 0u);
}

}  // namespace
