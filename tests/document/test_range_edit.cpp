// What every range-edit dialog shares without a window: the launch values, the track
// choice texts, "&All", and the OK step with its refusals, its undo item and its hint.
#include "core/document/CUndoManager.h"
#include "core/document/controller_names.h"
#include "core/document/range_edit.h"
#include "core/document/snap_values.h"
#include "core/song/CSong.h"
#include "core/song/song_document_hooks.h"
#include "song_undo.h"

#include <gtest/gtest.h>

namespace {

// Exercises the range-edit logic on a bare song with an undo manager and replaced document hooks.
// range_edit_launch and range_edit_all fill a head with clocks and a track choice;
// apply_range_edit then checks the head, runs an operation on the chosen tracks and leaves one
// undo item and one hint. The hooks write what they receive into static members, because their
// plain lambdas capture nothing, and SetUp empties these before each test. TearDown puts back the
// global hooks. The last two tests check snap commands and controller names without the fixture.
struct RangeEdit : ::testing::Test {
    CSong song;
    CUndoManager* undo = nullptr;
    // Copied while the fixture is constructed, before SetUp changes the global hooks, so TearDown
    // can restore the originals.
    SONG_DOCUMENT_HOOKS saved = g_song_document_hooks;
    static inline int current_track = -1;
    static inline std::vector<int> hints;
    static inline std::vector<const CEventList*> hinted_lists;

    void SetUp() override {
        undo = give_song_undo(song, false);
        song.m_document = reinterpret_cast<CVorbelDoc*>(this);   // only the hooks below see it
        g_song_document_hooks.current_track_index = [](CVorbelDoc*) { return current_track; };
        g_song_document_hooks.update_all_views = [](CVorbelDoc*, void*, int hint, void* object) {
            hints.push_back(hint);
            // The object is an untyped pointer; it is read as a vector of event lists for hint 1
            // and left alone for other hints.
            if (hint == 1 && object)
                for (CEventList* l : *static_cast<std::vector<CEventList*>*>(object)) hinted_lists.push_back(l);
        };
        g_song_document_hooks.set_modified = nullptr;
        current_track = -1;
        hints.clear();
        hinted_lists.clear();
        song.m_time_sig_list.set_hold(false);
        song.m_time_sig_list.ensure_start_time_sig();   // 4/4: 480 clocks a measure
    }
    void TearDown() override {
        // The song is destroyed after TearDown, so it must not keep a pointer to the deleted
        // manager.
        song.m_undo_manager = nullptr;
        delete undo;
        g_song_document_hooks = saved;
    }

    CSongTrack& track(int i, const char* name, int kind = TRACK_KIND_MIDI) {
        CSongTrack& t = *song.m_tracks.get_at(i);
        t.m_name = name;
        t.m_kind = static_cast<uint8_t>(kind);
        // Notes at 0, 240, 480 and 720: two in each of the first two measures.
        for (uint32_t c = 0; c < 4; ++c) t.m_event_list.append_event(c * 240, EV_NOTE_ON, uint8_t(60 + c), 100, 60);
        return t;
    }
};

}  // namespace

TEST_F(RangeEdit, LaunchTakesTheSelectionElseTheMeasureOfThePosition) {
    track(0, "Piano").m_selected = 1;
    // The selection's end is exclusive and the head's thru is inclusive, so 960 becomes 959.
    song.set_selection(480, 960, false, nullptr);
    RANGE_EDIT_HEAD head{1, 2, TRACK_CHOICE_ONE, 9};
    range_edit_launch(song, head, nullptr, false);
    EXPECT_EQ(head.from_clocks, 480u);
    EXPECT_EQ(head.thru_clocks, 959u);
    EXPECT_EQ(head.track_choice, TRACK_CHOICE_SELECTED);
    EXPECT_EQ(head.track, 9) << "the remembered track stays";
    EXPECT_EQ(song.m_time_sig_list.clocks_to_text(head.from_clocks), "2.1.000");
    // 959 is 479 clocks into measure 2; at 120 clocks a beat that is beat 4, tick 119.
    EXPECT_EQ(song.m_time_sig_list.clocks_to_text(head.thru_clocks), "2.4.119");

    // No selection: the measure of the position; no selected track: the current one,
    // and its selected events when it has some (never for Controller Fill).
    song.clear_selection(false, nullptr, false, true);
    // 1000 falls in the third measure, 960 to 1439.
    song.set_current_clocks_quiet(1000);
    current_track = 0;
    // This event is at 240, outside the measure taken, and still makes the choice selected events.
    song.m_tracks.get_at(0)->m_event_list[1].flags |= EVF_SELECTED;
    for (bool controller_fill : {false, true}) {
        range_edit_launch(song, head, nullptr, controller_fill);
        EXPECT_EQ(head.from_clocks, 960u);
        EXPECT_EQ(head.thru_clocks, 1439u);
        EXPECT_EQ(head.track, 0);
        EXPECT_EQ(head.track_choice, controller_fill ? TRACK_CHOICE_ONE : TRACK_CHOICE_SELECTED_EVENTS);
    }

    // From an event list editor or piano roll: that list's track.
    CSongTrack& shown = track(5, "Bass");
    // The view's list wins over current_track, which is still 0.
    range_edit_launch(song, head, &shown.m_event_list, false);
    EXPECT_EQ(head.track, 5);
    EXPECT_EQ(head.track_choice, TRACK_CHOICE_ONE);
    shown.m_event_list[0].flags |= EVF_SELECTED;
    range_edit_launch(song, head, &shown.m_event_list, false);
    EXPECT_EQ(head.track_choice, TRACK_CHOICE_SELECTED_EVENTS);
    CEventList foreign;
    range_edit_launch(song, head, &foreign, false);
    EXPECT_EQ(head.track, 0) << "a list of no track of the song is not a view track";
}

TEST_F(RangeEdit, TrackChoiceTextsCountTheSelectionAndOfferSelectedEventsOnlyForATrack) {
    CSongTrack& bass = track(2, "Bass");
    bass.m_event_list[0].flags |= EVF_SELECTED;
    bass.m_event_list[2].flags |= EVF_SELECTED;
    const std::vector<std::string> expected = {"0 selected tracks", "Only track 3: Bass", "All tracks",
                                               "Instrument tracks only", "Drum tracks only", "Style tracks only",
                                               "MIDI tracks only", "2 selected event(s) on track 3: Bass"};
    EXPECT_EQ(track_choice_texts(song, 2, true), expected);
    // The entry for selected events is the last of eight; it goes when not asked for or when there
    // is no track.
    EXPECT_EQ(track_choice_texts(song, 2, false).size(), 7u);
    EXPECT_EQ(track_choice_texts(song, -1, true).size(), 7u);
    // Texts count tracks from 1, so index 256 reads as 257, here with an empty name.
    EXPECT_EQ(track_choice_texts(song, 256, true)[1], "Only track 257: ");
    bass.m_selected = 1;
    EXPECT_EQ(track_choice_texts(song, 2, true)[0], "1 selected track");
    song.m_tracks.get_at(7)->m_selected = 1;
    EXPECT_EQ(track_choice_texts(song, 2, true)[0], "2 selected tracks");
}

TEST_F(RangeEdit, AllRunsToTheEndOfTheMeasureOfTheLastEvent) {
    RANGE_EDIT_HEAD head{500, 600, TRACK_CHOICE_ALL, 0};
    range_edit_all(song, head);
    EXPECT_EQ(head.from_clocks, 0u);
    EXPECT_EQ(head.thru_clocks, 479u) << "an empty song: its first measure";
    // The last note, at 720, lies in measure 2, which ends at 959.
    track(0, "Piano");   // notes up to 720
    range_edit_all(song, head);
    EXPECT_EQ(head.thru_clocks, 959u);
}

TEST_F(RangeEdit, OkRefusesBeforeRecordingAndEditsTheChosenTracksUnderOneUndoItem) {
    // Named Drums but of the style kind: the choices go by m_kind, so the drum choice below finds
    // nothing.
    track(1, "Drums", TRACK_KIND_STYLE);
    track(4, "Piano");
    track(9, "Strings");
    std::vector<std::tuple<int, uint32_t, uint32_t>> calls;
    auto op = [&](CEventList& events, uint32_t from, uint32_t to) {
        calls.emplace_back(song.index_of_event_list_track(&events), from, to);
        // Marks notes starting at from up to but not including to, so both the edit and its undo
        // can be seen in data2.
        for (uint32_t i = 0; i < events.count(); ++i)
            if (events[i].status == EV_NOTE_ON && events[i].clocks >= from && events[i].clocks < to) events[i].data2 = 1;
    };
    struct Refusal {
        RANGE_EDIT_HEAD head;
        RangeEditResult result;
    };
    for (const Refusal& r : {Refusal{{481, 480, TRACK_CHOICE_ALL, 0}, RangeEditResult::thru_before_from},
                             Refusal{{0, 0, TRACK_CHOICE_SELECTED, 0}, RangeEditResult::no_tracks},
                             Refusal{{0, 0, TRACK_CHOICE_DRUMS, 0}, RangeEditResult::no_tracks},
                             Refusal{{0, 0, TRACK_CHOICE_ONE, 300}, RangeEditResult::no_tracks}}) {
        EXPECT_EQ(apply_range_edit(song, r.head, "Quantize", op), r.result);
    }
    EXPECT_STREQ(range_edit_result_text(RangeEditResult::no_tracks), "No tracks of the type selected could be found.");
    EXPECT_STREQ(range_edit_result_text(RangeEditResult::thru_before_from),
                 "The thru time must be greater than the from time.");
    // The checks come before any recording: a refused edit leaves no undo item, no call and no
    // hint.
    EXPECT_EQ(undo->undo_count(), 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(hints.empty());

    // Equal From and Thru: one clock.
    ASSERT_EQ(apply_range_edit(song, {240, 240, TRACK_CHOICE_MIDI, 0}, "Velocity Scale", op), RangeEditResult::done);
    using Call = std::tuple<int, uint32_t, uint32_t>;
    // Thru is inclusive in the head and exclusive for the operation, hence 241. The MIDI choice
    // takes tracks 4 and 9 and passes over the style track.
    EXPECT_EQ(calls, (std::vector<Call>{{4, 240, 241}, {9, 240, 241}}));
    EXPECT_EQ(undo->undo_count(), 1);
    EXPECT_EQ(undo->undo_name(), "Velocity Scale");
    EXPECT_EQ(hints, std::vector<int>{1});
    EXPECT_EQ(hinted_lists, (std::vector<const CEventList*>{&song.m_tracks.get_at(4)->m_event_list,
                                                            &song.m_tracks.get_at(9)->m_event_list}));
    EXPECT_EQ(song.m_tracks.get_at(4)->m_event_list[1].data2, 1);
    EXPECT_TRUE(song.m_work_track_indices.empty());
    ASSERT_EQ(undo->undo(), 0);
    EXPECT_EQ(song.m_tracks.get_at(4)->m_event_list[1].data2, 100);

    calls.clear();
    ASSERT_EQ(apply_range_edit(song, {0, 99, TRACK_CHOICE_SELECTED_EVENTS, 1}, "Adjust", op), RangeEditResult::done);
    // For selected events the head's clocks 0 to 99 are not used; the operation gets the bound
    // constant for both ends instead.
    EXPECT_EQ(calls, (std::vector<Call>{{1, SELECTED_EVENTS_BOUND, SELECTED_EVENTS_BOUND}}));
}

TEST(SnapValues, TheMenuChecksTheSettingAndStoresTheChoice) {
    struct Case {
        int on, clocks, checked;
    };
    // With snapping off, No Snap is checked even at 120. Values with no menu entry of their own,
    // such as 100 and 0, check Other.
    for (const Case& c : {Case{0, 120, SNAP_NONE_COMMAND}, Case{1, 120, 32901}, Case{1, 7, 32893},
                          Case{1, 100, SNAP_OTHER_COMMAND}, Case{1, 0, SNAP_OTHER_COMMAND}}) {
        EXPECT_EQ(snap_checked_command(c.on != 0, c.clocks), c.checked) << c.on << " " << c.clocks;
    }
    int on = 1, clocks = 45;
    EXPECT_TRUE(apply_snap_command(SNAP_NONE_COMMAND, on, clocks));
    EXPECT_EQ(on, 0);
    EXPECT_EQ(clocks, 45) << "No Snap keeps the clocks";
    EXPECT_TRUE(apply_snap_command(32898, on, clocks));
    EXPECT_EQ(on, 1);
    EXPECT_EQ(clocks, 180);
    // Other returns false like an unknown command; its clocks go in through
    // apply_other_snap_clocks.
    EXPECT_FALSE(apply_snap_command(SNAP_OTHER_COMMAND, on, clocks));
    EXPECT_FALSE(apply_snap_command(12345, on, clocks));
    // 0 clocks switches snapping off, and the 100 after it switches it on again.
    apply_other_snap_clocks(0, on, clocks);
    EXPECT_EQ(on, 0);
    EXPECT_EQ(clocks, 0);
    apply_other_snap_clocks(100, on, clocks);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(clocks, 100);
}

TEST(ControllerNames, NumberedWithTheNamedOnesNamed) {
    EXPECT_EQ(g_controller_names[0], "0. Bank Change MSB");
    // A controller without a name keeps its number and the dot, with no trailing space.
    EXPECT_EQ(g_controller_names[3], "3.");
    EXPECT_EQ(g_controller_names[64], "64. Damper Pedal (Sustain)");
    EXPECT_EQ(g_controller_names[120], "120.");
    EXPECT_EQ(g_controller_names[127], "127. Poly Mode On");
}
