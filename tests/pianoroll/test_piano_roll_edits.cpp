// The piano roll's keyboard edits without a window: which notes a nudge touches, the
// limits of each nudge, deleting, the undo items, and where an audition goes.
#include "core/base/settings_values.h"
#include "core/pianoroll/CPianoRollModel.h"
#include "core/document/CUndoManager.h"
#include "core/pianoroll/piano_roll_edits.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"
#include "common/song_riff.h"
#include "document/song_undo.h"

#include <gtest/gtest.h>

namespace {

CVorbelDoc* const SOME_DOC = reinterpret_cast<CVorbelDoc*>(0x10);   // never dereferenced here

// Each test puts notes in the song's first track, attaches the model to that track's event list,
// calls an edit and then reads the list and the undo manager. The edits work on the attached list
// itself, so results show up in list() without a reload. Tests that need a riff or a list outside
// the song build a second model beside this one.
struct PianoRollEdits : ::testing::Test {
    CSong song;
    CUndoManager* undo = nullptr;
    CPianoRollModel model;

    void SetUp() override {
        undo = give_song_undo(song);
        track().m_kind = TRACK_KIND_MIDI;
        // NudgeLimits depends on this floor: a duration of 6 nudged by -5 would be 1 and comes out
        // as 3.
        g_settings_values.event_list_min_allowed_duration = 3;
    }
    void TearDown() override {
        // The song member is destroyed only after TearDown, so its pointer is cleared before the
        // manager goes away.
        song.m_undo_manager = nullptr;
        delete undo;
    }
    CSongTrack& track() { return *song.m_tracks.get_at(0); }
    CEventList& list() { return track().m_event_list; }
    EVENT32& note(std::uint32_t clocks, std::uint8_t pitch = 60, std::uint8_t velocity = 100, std::uint16_t dur = 60) {
        return *list().append_event(clocks, 0x90, pitch, velocity, dur);
    }
    // A failed ASSERT here leaves only this helper; the test body would carry on with an
    // unattached model.
    void attach() { ASSERT_TRUE(model.attach_track(&list(), &song, SOME_DOC)); }
};

}  // namespace

TEST_F(PianoRollEdits, NudgeLimits) {
    note(0, 60, 1, 6);
    note(10, 61, 125, 65533);
    attach();
    struct Case {
        PIANO_ROLL_NUDGE kind;
        int delta;
        int first, second;   // duration or velocity or clocks of both notes after
        const char* undo_name;
    } cases[] = {
        {PR_NUDGE_DURATIONS, -5, 3, 65528, "Change Event Durations"},
        {PR_NUDGE_DURATIONS, 5, 8, 65533, "Change Event Durations"},
        {PR_NUDGE_DURATIONS, 5, 13, 65535, "Change Event Durations"},
        {PR_NUDGE_VELOCITIES, -1, 1, 124, "Change Event Velocities"},
        {PR_NUDGE_VELOCITIES, 5, 6, 127, "Change Event Velocities"},
        {PR_NUDGE_TIMES, -1, 0, 9, "Change Event Times"},
    };
    // The cases run in order on the same two notes, so each starts from the values the last one
    // left. The second duration goes 65533, 65528, 65533, then 65538 limited to 65535; velocity 1
    // - 1 stays at 1 and 124 + 5 stops at 127; clock 0 - 1 stays at 0. Each note is limited by
    // itself: one at its limit does not hold back the other.
    for (const Case& c : cases) {
        const int items = undo->undo_count();
        ASSERT_TRUE(piano_roll_nudge(model, c.kind, c.delta));
        // One item covers both notes, and a repeated nudge of the same kind gets its own item
        // instead of joining the last.
        EXPECT_EQ(undo->undo_count(), items + 1);
        EXPECT_EQ(undo->undo_name(), c.undo_name);
        auto value = [&](const EVENT32& ev) {
            return c.kind == PR_NUDGE_DURATIONS ? int(ev.dur) : c.kind == PR_NUDGE_VELOCITIES ? int(ev.data2) : int(ev.clocks);
        };
        EXPECT_EQ(value(list()[0]), c.first) << c.undo_name << " " << c.delta;
        EXPECT_EQ(value(list()[1]), c.second) << c.undo_name << " " << c.delta;
    }
}

TEST_F(PianoRollEdits, MovedNotesAreSortedAgain) {
    note(3, 60);
    note(6, 62).flags |= EVF_SELECTED;
    attach();
    // Only the marked note moves, from 6 to 1, which puts it before the unmarked one at 3. The
    // end-of-track event must still be last after the sort.
    ASSERT_TRUE(piano_roll_nudge(model, PR_NUDGE_TIMES, -5));
    EXPECT_EQ(list()[0].data1, 62);
    EXPECT_EQ(list()[0].clocks, 1u);
    EXPECT_EQ(list()[1].data1, 60);
    EXPECT_EQ(list()[2].status, EV_END_OF_TRACK);
}

TEST_F(PianoRollEdits, TimeSelectionRulesInTrackModeOnly) {
    note(0).flags |= EVF_SELECTED;
    note(480);
    note(960);
    attach();
    // The range is half open: 480 lies inside 400..960, while 960 does not.
    song.set_selection(400, 960, false, nullptr);
    ASSERT_TRUE(piano_roll_nudge(model, PR_NUDGE_VELOCITIES, 5));
    EXPECT_EQ(list()[0].data2, 100);   // marked but outside the time selection
    EXPECT_EQ(list()[1].data2, 105);
    EXPECT_EQ(list()[2].data2, 100);   // at the selection's end: outside

    // Riff mode ignores the song's time selection and takes the marks.
    const SONG_RIFF made = add_song_riff(song, 4, 4);
    ASSERT_NE(made.riff, nullptr);
    CEventList working;
    CPianoRollModel riff_model;
    ASSERT_TRUE(riff_model.attach_riff(&working, &song, SOME_DOC, made.band, made.musician, made.groove, made.riff));
    working.append_event(0, 0x90, 60, 100, 60)->flags |= EVF_SELECTED;
    working.append_event(480, 0x90, 60, 100, 60);
    ASSERT_TRUE(piano_roll_nudge(riff_model, PR_NUDGE_VELOCITIES, 5));
    EXPECT_EQ(working[0].data2, 105);
    EXPECT_EQ(working[1].data2, 100);
}

TEST_F(PianoRollEdits, NudgeWithoutSelectionTouchesEveryNote) {
    note(0);
    list().append_event(100, 0xB0, 7, 100, 0);
    note(2000);
    attach();
    // With neither a time selection nor marks a nudge falls back to all notes, unlike delete,
    // which refuses.
    ASSERT_TRUE(piano_roll_nudge(model, PR_NUDGE_VELOCITIES, -1));
    EXPECT_EQ(list()[0].data2, 99);
    EXPECT_EQ(list()[1].data2, 100);   // a controller is not a note
    EXPECT_EQ(list()[2].data2, 99);
}

TEST_F(PianoRollEdits, DeleteTakesTheWholeTimeSelection) {
    note(0);
    note(480);
    list().append_event(500, 0xB0, 7, 100, 0);
    list().append_event(700, 0xE0, 0, 64, 0);
    note(960);
    attach();
    EXPECT_FALSE(piano_roll_delete(model));   // nothing selected: the caller beeps
    EXPECT_EQ(undo->undo_count(), 0);
    song.set_selection(480, 960, false, nullptr);
    ASSERT_TRUE(piano_roll_delete(model));
    EXPECT_EQ(undo->undo_name(), "Delete Event(s)");
    // Notes at 0 and 960 plus the end-of-track event, which count() includes. The controller at
    // 500 and the bend at 700 went too, since delete is not limited to notes.
    ASSERT_EQ(list().count(), 3u);
    EXPECT_EQ(list()[0].clocks, 0u);
    EXPECT_EQ(list()[1].clocks, 960u);   // later events keep their times
    // The time selection has to go first, so that the mark set next decides what is deleted.
    song.clear_selection(false, nullptr, false, false);
    list()[1].flags |= EVF_SELECTED;
    ASSERT_TRUE(piano_roll_delete(model));
    EXPECT_EQ(list().count(), 2u);
}

TEST_F(PianoRollEdits, AuditionGoesToTheTracksPortAndChannel) {
    attach();
    std::uint8_t port = 0;
    EVENT32 message{};
    track().m_port = 2;
    track().m_channel = 16;   // no single channel: channel 1
    song.m_song_transpose = 5;
    // 125 + 5 would be 130, above the MIDI data limit, hence 127 below.
    ASSERT_TRUE(piano_roll_audition_message(model, 0x90, 125, 100, port, message));
    EXPECT_EQ(port, 2);
    EXPECT_EQ(message.status, 0x90);
    EXPECT_EQ(message.data1, 127);   // transposed and limited
    track().m_channel = 9;
    // The channel in the status passed in is replaced by the track's: 0xB3 with channel 9 becomes
    // 0xB9. The value 200 is limited to 127.
    ASSERT_TRUE(piano_roll_audition_message(model, 0xB3, 7, 200, port, message));
    EXPECT_EQ(message.status, 0xB9);
    EXPECT_EQ(message.data1, 7);     // not a note: no transpose
    EXPECT_EQ(message.data2, 127);
    // This list belongs to no track of the song, so there is no port or channel to send to.
    // Attaching still succeeds; only the audition is refused.
    CEventList orphan;
    CPianoRollModel loose;
    ASSERT_TRUE(loose.attach_track(&orphan, &song, SOME_DOC));
    EXPECT_FALSE(piano_roll_audition_message(loose, 0x90, 60, 100, port, message));
}
