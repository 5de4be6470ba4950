// The track commands of the Tracks menu on a song in its tracks window: each one
// undoable in one step.
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "common/test_support.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "tracks/tracks_support.h"
#include "trackswindow/command_support.h"

using namespace tracks_test;

namespace {

using TrackCommands = TracksCommandWindow;

// Runs the track commands through the command window fixture and checks the rows, the event counts
// and the undo names they leave. Each test fills rows with midi_track, chooses the current one
// with go_to, calls run, and in several cases undoes the command to see the earlier rows return.
// Selected tracks take precedence over the current one in Wipe and Delete. Row 255 serves as the
// last row, where inserting or cloning runs out of blank tracks. Message boxes are caught by a
// recorder that also supplies the answer.
TEST_F(TrackCommands, InsertTrackMovesTheRowsDownOrBeepsKeepingItsUndoItem) {
    // The address is kept to show that the same track object moves to row 2, not a copy of it.
    CSongTrack* second = &midi_track(1, 0, 1);
    go_to(1, 0);
    run(cmd::INSERT_TRACK);
    EXPECT_TRUE(track(1).is_blank());
    EXPECT_EQ(&track(2), second);
    EXPECT_EQ(undo().undo_name(), "Insert Track");
    doc->on_edit_undo();
    EXPECT_EQ(track(1).m_channel, 1);
    EXPECT_FALSE(track(1).is_blank());

    midi_track(255, 0, 2);   // no blank track left at the end
    // With the last row in use nothing can move down, so row 1 keeps its track. The command still
    // adds its undo item, hence one more than before.
    const int items = undo().undo_count();
    run(cmd::INSERT_TRACK);
    EXPECT_EQ(undo().undo_count(), items + 1);
    EXPECT_EQ(track(1).m_channel, 1);
}

TEST_F(TrackCommands, WipeWithoutSelectionEmptiesTheCurrentTrackOnly) {
    midi_track(0, 0, 0);
    midi_track(1, 0, 1);
    go_to(1, 0);
    // Both tracks are filled alike by midi_track, so this one count serves for either row.
    const auto events = track(1).m_event_list.count();
    run(cmd::WIPE_TRACKS);
    EXPECT_LT(track(1).m_event_list.count(), events);
    EXPECT_EQ(track(0).m_event_list.count(), events);
    EXPECT_EQ(undo().undo_name(), "Wipe Track");
    doc->on_edit_undo();
    EXPECT_EQ(track(1).m_event_list.count(), events);

    // Row 1 is still current but row 0 is selected: the selection decides, and the current track
    // keeps its events.
    track(0).m_selected = 1;
    run(cmd::WIPE_TRACKS);
    EXPECT_EQ(undo().undo_name(), "Wipe Selected Tracks");
    EXPECT_LT(track(0).m_event_list.count(), events);
    EXPECT_EQ(track(1).m_event_list.count(), events);
}

TEST_F(TrackCommands, CloneOfAStyleTrackIsAPlainMidiTrackWithOrWithoutItsEvents) {
    CSongTrack& style = midi_track(0, 1, 4);
    style.m_kind = TRACK_KIND_STYLE;
    style.m_style_patch_name = "Bass";
    style.m_composer_type = 2;
    style.m_name = "Bass";
    midi_track(1, 0, 0);
    go_to(0, 0);
    ASSERT_TRUE(enabled(cmd::CLONE_TRACK));
    run(cmd::CLONE_TRACK);
    // Rows 0 and 1 are taken, so the first clone lands in row 2 and the second in row 3.
    CSongTrack& copy = track(2);   // the first blank track below
    EXPECT_EQ(copy.m_kind, TRACK_KIND_MIDI);
    EXPECT_EQ(copy.m_name, "Bass");
    EXPECT_TRUE(copy.m_style_patch_name.empty());
    EXPECT_EQ(copy.m_composer_type, TRACK_NO_TYPE);
    EXPECT_EQ(copy.m_channel, 4);
    EXPECT_EQ(copy.m_event_list.count(), style.m_event_list.count());
    // Musicians refer to their track by id, so a clone sharing the id could not be told from its
    // source.
    EXPECT_NE(copy.m_id, style.m_id);
    EXPECT_EQ(undo().undo_name(), "Clone Track");

    run(cmd::CLONE_AND_WIPE_TRACK);
    EXPECT_EQ(undo().undo_name(), "Clone and Wipe Track");
    EXPECT_EQ(track(3).m_kind, TRACK_KIND_MIDI);
    EXPECT_LT(track(3).m_event_list.count(), style.m_event_list.count());
    doc->on_edit_undo();
    EXPECT_TRUE(track(3).is_blank());

    go_to(5, 0);   // a blank current track: nothing to clone
    EXPECT_FALSE(enabled(cmd::CLONE_TRACK));
}

TEST_F(TrackCommands, CloneWarnsWithoutABlankTrackBelow) {
    // The rows above are blank but do not help: the search only goes down from the current track,
    // and nothing is below row 255.
    midi_track(255, 0, 0);
    go_to(255, 0);
    const int items = undo().undo_count();
    test::BoxRecorder boxes;
    run(cmd::CLONE_TRACK);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Unable to find a blank track to clone to");
    EXPECT_EQ(undo().undo_count(), items);
}

}  // namespace

namespace {

TEST_F(TrackCommands, DeleteAsksOnlyForSelectedTracksSingularOrPlural) {
    midi_track(0, 0, 0);
    CSongTrack* second = &midi_track(1, 0, 1);
    go_to(0, 0);
    {
        // The command itself deletes an unselected current track without asking, unlike the tool
        // bar's button.
        test::BoxRecorder boxes;
        run(cmd::DELETE_TRACKS);
        EXPECT_TRUE(boxes.boxes.empty());
    }
    EXPECT_EQ(&track(0), second);
    EXPECT_EQ(undo().undo_name(), "Delete Track");
    doc->on_edit_undo();
    EXPECT_EQ(track(0).m_channel, 0);

    struct Case {
        int selected;
        int answer;
        const char* question;
    };
    // The No case comes first so that both tracks are still there for the plural question.
    for (const Case& c : {Case{1, IDNO, "Delete 1 selected track?"}, Case{2, IDYES, "Delete 2 selected tracks?"}}) {
        // Selects as many rows from the top as the case asks for: row 0 for 1, rows 0 and 1 for 2.
        for (int i = 0; i < 2; ++i) track(i).m_selected = i < c.selected ? 1 : 0;
        test::BoxRecorder boxes(c.answer);
        run(cmd::DELETE_TRACKS);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, c.question);
        EXPECT_EQ(boxes.boxes[0].default_button, IDYES);
    }
    EXPECT_TRUE(track(0).is_blank());   // both went after the Yes
    EXPECT_EQ(undo().undo_name(), "Delete Track(s)");
}

TEST_F(TrackCommands, SplitByChannelNamesBothSplitsAlike) {
    CSongTrack& t = midi_track(0, 0, 0);
    t.m_name = "Keys";
    // Status 0x91 is a note-on for the second MIDI channel, since the low four bits count from 0.
    // The track name counts from 1, hence "channel 2".
    t.m_event_list.append_event(10, 0x91, 64, 100, 60);
    // Appending puts the event last whatever its clock, so the list has to be sorted again.
    t.m_event_list.sort_by_clocks();
    go_to(0, 0);
    ASSERT_TRUE(enabled(cmd::SPLIT_BY_CHANNEL));
    run(cmd::SPLIT_BY_CHANNEL);
    EXPECT_EQ(track(1).m_name, "Keys - channel 1");
    EXPECT_EQ(track(2).m_name, "Keys - channel 2");
    EXPECT_EQ(undo().undo_name(), "Split Tracks by Note Number");
    doc->on_edit_undo();
    EXPECT_TRUE(track(1).is_blank());
    go_to(3, 0);
    EXPECT_FALSE(enabled(cmd::SPLIT_BY_NOTE));   // a track without events
}

}  // namespace
