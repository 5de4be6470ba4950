// The Style Builder's MIDI pages without windows: the riff measures from the song's
// selection, the tracks that count as sources, the reference chord and the selection
// handed to MIDI To Style.
#include "core/stylebuilder/CWizardStyleData.h"
#include "core/stylebuilder/midi_to_style.h"
#include "core/stylebuilder/style_builder_midi.h"

#include "core/model/chord_types.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "styles/test_riff_compiler_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

constexpr uint32_t MEASURE = 480;   // 4/4

class StyleBuilderMidi : public ::testing::Test {
protected:
    void SetUp() override {
        song.m_time_sig_list.ensure_start_time_sig();
        song.m_key_sig_list.ensure_start_key_sig();
        // 0: notes in measures 2-3; 1: only a controller in measure 2; 2: notes in measure 6;
        // 3 and up: blank.
        CSongTrack& notes = track(0);
        for (uint32_t c = MEASURE; c < 3 * MEASURE; c += 240) notes.m_event_list.append(rc::note(c, 60, 100));
        track(1).m_event_list.append(rc::controller(MEASURE + 10, 7, 90));
        track(2).m_event_list.append(rc::note(5 * MEASURE, 62, 100));
        for (int i = 0; i < 3; ++i) track(i).m_event_list.fix_end_of_track();
    }
    CSongTrack& track(int index) {
        CSongTrack& t = *song.m_tracks.get_at(index);
        t.m_kind = TRACK_KIND_MIDI;
        return t;
    }
    std::vector<int> ticked() const {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(data.m_track_flags.size()); ++i)
            if (data.m_track_flags[static_cast<std::size_t>(i)]) out.push_back(i);
        return out;
    }
    void add_chord(uint32_t clock, const char* name) {
        EVENT32 ev{};
        ASSERT_EQ(parse_chord_name(name, &ev), 1);
        ev.clocks = clock;
        ev.status = EV_CHORD;
        song.m_chord_list.insert(ev, true);
    }
    void set_key(uint8_t tonic, uint8_t mode) {
        song.m_key_sig_list.free_events();
        EVENT32 ev{};
        ev.status = EV_KEY_SIG;
        ev.data1 = tonic;
        ev.data2 = mode;
        song.m_key_sig_list.insert_key_sig(ev);
    }

    CSong song;
    CWizardStyleData data;
};

TEST_F(StyleBuilderMidi, RiffMeasuresComeFromTheTimeSelection) {
    struct Case {
        uint32_t from, to;
        int first, last;
    };
    for (const Case& c : {Case{0, 0, 0, 1},                              // none: measures 1 thru 2
                          Case{MEASURE, 3 * MEASURE, 1, 2},              // ends on a measure line
                          Case{MEASURE + 100, MEASURE + 101, 1, 1},      // inside one measure
                          Case{2 * MEASURE - 1, 4 * MEASURE + 1, 1, 4}}) {
        song.set_selection(c.from, c.to, false, nullptr);
        data.set_measures_from_selection(song);
        EXPECT_EQ(data.m_riff_from_measure, c.first) << c.from << ".." << c.to;
        EXPECT_EQ(data.m_riff_to_measure, c.last) << c.from << ".." << c.to;
    }
}

TEST_F(StyleBuilderMidi, TrackFlagsKeepTracksWithEventsInTheRiffMeasures) {
    struct Case {
        std::vector<int> selected;
        bool check_range, all_if_none;
        std::vector<int> expected;
    };
    data.m_riff_from_measure = 1;   // measures 2 thru 3
    data.m_riff_to_measure = 2;
    for (const Case& c : {
             Case{{}, true, true, {0, 1}},         // none selected: every track with events in range
             Case{{}, true, false, {}},            // ... unless all-if-none is off
             Case{{2}, true, true, {}},            // the selected track plays only later
             Case{{1, 2, 5}, true, true, {1}},     // a controller counts as an event
             Case{{}, false, true, {0, 1, 2}},     // without the range: blank tracks only go
         }) {
        song.clear_selection(false, nullptr, false, true);
        for (int i : c.selected) song.m_tracks.get_at(i)->m_selected = 1;
        data.m_track_flags.fill(1);   // nothing of an earlier collection stays
        data.collect_track_flags(song, c.check_range, c.all_if_none);
        EXPECT_EQ(ticked(), c.expected) << ::testing::PrintToString(c.selected) << " range " << c.check_range;
    }
}

TEST_F(StyleBuilderMidi, ReferenceChordFromTheKeyWithoutChords) {
    struct Case {
        uint8_t tonic, mode, root, type;
    };
    // Ionian, Lydian, Mixolydian: major; Dorian, Phrygian, Aeolian, Locrian: minor.
    for (const Case& c : {Case{2, 1, 2, 1}, Case{4, 4, 4, 0}, Case{9, 5, 9, 1}, Case{5, 3, 5, 0}, Case{11, 6, 11, 1},
                          Case{7, 0, 7, 0}, Case{4, 2, 4, 1}}) {
        set_key(c.tonic, c.mode);
        data.m_ref_root = 99;
        data.m_ref_chord_type = 99;
        take_reference_chord(song, data);
        EXPECT_EQ(data.m_ref_root, c.root) << int(c.tonic) << " mode " << int(c.mode);
        EXPECT_EQ(data.m_ref_chord_type, c.type) << int(c.tonic) << " mode " << int(c.mode);
    }
}

TEST_F(StyleBuilderMidi, ReferenceChordIsTheChordAtTheFirstRiffMeasure) {
    set_key(2, 1);   // D Dorian: not used once the song has chords
    add_chord(2 * MEASURE, "F");
    add_chord(4 * MEASURE, "Am7");
    EVENT32 am7{};
    ASSERT_EQ(parse_chord_name("Am7", &am7), 1);
    struct Case {
        int first_measure;
        uint8_t root, type;
    };
    for (const Case& c : {Case{0, 5, 0},                   // every chord later: the first one
                          Case{2, 5, 0}, Case{3, 5, 0},      // F in force
                          Case{4, 9, am7.data2}, Case{40, 9, am7.data2}}) {
        data.m_riff_from_measure = c.first_measure;
        take_reference_chord(song, data);
        EXPECT_EQ(data.m_ref_root, c.root) << c.first_measure;
        EXPECT_EQ(data.m_ref_chord_type, c.type) << c.first_measure;
    }
    // Handed over as given, so C major is not taken for "none".
    data.m_ref_root = 0;
    data.m_ref_chord_type = 0;
    const MIDI_TO_STYLE_CHORD chord = reference_chord(data);
    EXPECT_TRUE(chord.root && *chord.root == 0 && chord.type && *chord.type == 0);
}

TEST_F(StyleBuilderMidi, MeasureEditsRaiseThruAndStayInsideTheClockRange) {
    const int limit = riff_measure_limit(song);
    struct Case {
        int first, thru, from, to;
    };
    for (const Case& c : {Case{3, 5, 2, 4}, Case{5, 2, 4, 4}, Case{0, -7, 0, 0},
                          Case{INT_MAX, INT_MAX, limit - 1, limit - 1}, Case{2, INT_MAX, 1, limit - 1}}) {
        set_riff_measures(data, c.first, c.thru, limit);
        EXPECT_EQ(data.m_riff_from_measure, c.from) << c.first << " thru " << c.thru;
        EXPECT_EQ(data.m_riff_to_measure, c.to) << c.first << " thru " << c.thru;
    }
    // The last measure offered still ends after it starts, below the clock limit.
    set_riff_measures(data, limit, limit, limit);
    EXPECT_LT(riff_range_from(song, data), riff_range_to(song, data));
    EXPECT_LT(riff_range_to(song, data), UINT32_MAX);
    EXPECT_EQ(riff_range_to(song, data) - riff_range_from(song, data), MEASURE);
}

TEST_F(StyleBuilderMidi, TickedTracksNeedSomeEventInTheRange) {
    data.m_riff_from_measure = 1;
    data.m_riff_to_measure = 2;
    EXPECT_FALSE(ticked_tracks_have_events(song, data));   // nothing ticked
    data.m_track_flags[2] = 1;                               // plays only in measure 6
    data.m_track_flags[7] = 1;                               // blank
    EXPECT_FALSE(ticked_tracks_have_events(song, data));
    data.m_track_flags[1] = 1;                               // a controller only
    EXPECT_TRUE(ticked_tracks_have_events(song, data));
}

TEST_F(StyleBuilderMidi, HandOverSelectsTheTickedTracksOverTheRiffMeasures) {
    song.set_selection(0, 9 * MEASURE, false, nullptr);
    song.m_tracks.get_at(0)->m_selected = 1;
    song.m_tracks.get_at(3)->m_selected = 1;
    data.m_riff_from_measure = 1;
    data.m_riff_to_measure = 1;
    data.m_track_flags[1] = 1;   // a controller only: passes the track page ...
    select_riff_source(song, data, nullptr);

    EXPECT_EQ(song.get_select_from(), MEASURE);
    EXPECT_EQ(song.get_select_to(), 2 * MEASURE);
    std::vector<int> selected;
    for (int i = 0; i < song.m_tracks.get_size(); ++i)
        if (song.m_tracks.get_at(i)->m_selected) selected.push_back(i);
    EXPECT_EQ(selected, std::vector<int>{1});

    // ... but makes no part: MIDI To Style reads note-ons only.
    CMidiToStylePartList parts;
    make_midi_to_style_parts(song, MIDI_TO_STYLE_MAPS{}, reference_chord(data), parts);
    EXPECT_EQ(parts.count(), 0);
    data.m_track_flags[0] = 1;
    select_riff_source(song, data, nullptr);
    make_midi_to_style_parts(song, MIDI_TO_STYLE_MAPS{}, reference_chord(data), parts);
    EXPECT_EQ(parts.count(), 1);
}

}  // namespace
