// The piano roll tool bar's edit commands without a window: which events they change
// (the marked ones, else all), their limits, the stable order after a time shift, which
// commands act where, the last values of the run and the undo items.
#include "common/song_riff.h"
#include "core/pianoroll/CPianoRollModel.h"
#include "core/document/CUndoManager.h"
#include "core/pianoroll/piano_roll_edit_commands.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"
#include "document/song_undo.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

CVorbelDoc* const SOME_DOC = reinterpret_cast<CVorbelDoc*>(0x10);   // never dereferenced here

struct EditCommands : ::testing::Test {
    CSong song;
    CUndoManager* undo = nullptr;
    CEventList list;   // the riff's working copy
    CPianoRollModel model;
    // What the prompt was asked and answers (false: Cancel).
    std::vector<std::string> asked;
    int answer = 0;
    bool ok = true;
    int offered = 0, asked_min = 0, asked_max = 0;

    void SetUp() override {
        undo = give_song_undo(song, false);
        // A riff of the song's store, so that its undo items are recorded.
        const SONG_RIFF made = add_song_riff(song, 4, 4);
        ASSERT_NE(made.riff, nullptr);
        BAND_STYLE& band = *made.band;
        MUSICIAN_STYLE& musician = *made.musician;
        ASSERT_TRUE(model.attach_riff(&list, &song, SOME_DOC, &band, &musician, &musician.grooves[0],
                                      &musician.grooves[0].riffs[0]));
        // The host keeps the riff's events in step with the working copy; an item holds them.
        EVENT32 note{};
        note.status = 0x90;
        musician.grooves[0].riffs[0].events.insert(0, note, 1);
        list.free_events();
    }
    void TearDown() override {
        song.m_undo_manager = nullptr;
        delete undo;
    }
    EVENT32& add(std::uint32_t clocks, std::uint8_t status, std::uint8_t data1 = 60, std::uint8_t data2 = 100,
                 std::uint16_t dur = 60) {
        return *list.append_event(clocks, status, data1, data2, dur);
    }
    PIANO_ROLL_EDIT_RESULT run(int command, int value) {
        answer = value;
        return piano_roll_run_edit_command(model, command, [this](const std::string& title, const std::string&,
                                                                  int min, int max, int, int& v) {
            asked.push_back(title);
            offered = v;
            asked_min = min;
            asked_max = max;
            if (ok) v = answer;
            return ok;
        });
    }
};

}  // namespace

TEST_F(EditCommands, TimeShiftStopsAtClockZeroAndKeepsTheOrderOfEqualClocks) {
    add(0, 0xB0, 7, 1);
    add(100, 0x90, 60).flags |= EVF_SELECTED;
    add(150, 0xE0, 0, 64).flags |= EVF_SELECTED;
    add(400, 0x90, 62).flags |= EVF_SELECTED;
    add(500, 0x90, 64);
    g_time_shift_value = 7;
    EXPECT_EQ(run(PR_CMD_TIME_SHIFT, -250), PR_EDIT_CHANGED);
    EXPECT_EQ(offered, 7);   // the last value is offered
    EXPECT_EQ(asked_min, INT_MIN);
    EXPECT_EQ(asked_max, INT_MAX);
    EXPECT_EQ(g_time_shift_value, -250);
    EXPECT_EQ(undo->undo_name(), "Piano Roll - Time Shift");
    // The unmarked controller stays first at 0; the two moved to 0 follow in their order.
    const std::vector<std::pair<std::uint32_t, std::uint8_t>> expected{
        {0, 0xB0}, {0, 0x90}, {0, 0xE0}, {150, 0x90}, {500, 0x90}, {500, EV_END_OF_TRACK}};
    ASSERT_EQ(list.count(), expected.size());
    for (std::uint32_t i = 0; i < list.count(); ++i) {
        EXPECT_EQ(list[i].clocks, expected[i].first) << i;
        EXPECT_EQ(list[i].status, expected[i].second) << i;
    }
    EXPECT_EQ(list[3].data1, 62);

    // Far right, twice: the clocks stop below the End Of Track's limit.
    list.clear_selection();
    EXPECT_EQ(run(PR_CMD_TIME_SHIFT, INT_MAX), PR_EDIT_CHANGED);
    EXPECT_EQ(run(PR_CMD_TIME_SHIFT, INT_MAX), PR_EDIT_CHANGED);
    EXPECT_EQ(list[0].clocks, 0xFFFFFFFEu);
    EXPECT_EQ(list[list.count() - 1].status, EV_END_OF_TRACK);
}

TEST_F(EditCommands, NoteCommandsChangeTheMarkedNotesElseEveryNoteWithinLimits) {
    struct Case {
        int command, value;
        int first_before, second_before;   // of a field of two notes
        int first_after, second_after;
        const char* undo_name;
        int* last;
    } cases[] = {
        {PR_CMD_TRANSPOSE, 20, 120, 60, 127, 80, "Piano Roll - Transpose", &g_transpose_value},
        {PR_CMD_TRANSPOSE, -20, 5, 60, 0, 40, "Piano Roll - Transpose", &g_transpose_value},
        {PR_CMD_ADJUST_VELOCITIES, -50, 30, 127, 0, 77, "Piano Roll - Adjust Velocities", &g_velocity_adjust_value},
        {PR_CMD_ADJUST_VELOCITIES, INT_MAX, 1, 100, 127, 127, "Piano Roll - Adjust Velocities",
         &g_velocity_adjust_value},
        {PR_CMD_SET_NOTE_DURATIONS, 65535, 3, 480, 65535, 65535, "Piano Roll - Set Note Durations",
         &g_note_duration_value},
    };
    auto field = [](int command, EVENT32& ev) -> int {
        return command == PR_CMD_TRANSPOSE ? ev.data1 : command == PR_CMD_ADJUST_VELOCITIES ? ev.data2 : ev.dur;
    };
    auto set_field = [](int command, EVENT32& ev, int v) {
        if (command == PR_CMD_TRANSPOSE) ev.data1 = std::uint8_t(v);
        else if (command == PR_CMD_ADJUST_VELOCITIES) ev.data2 = std::uint8_t(v);
        else ev.dur = std::uint16_t(v);
    };
    for (const Case& c : cases) {
        for (bool marked : {false, true}) {
            list.free_events();
            EVENT32& a = add(0, 0x91);
            set_field(c.command, a, c.first_before);
            add(10, 0xB0, 7, 100, 0);   // not a note: never changed
            EVENT32& b = add(20, 0x90);
            set_field(c.command, b, c.second_before);
            add(30, 0x80, 60, 0, 0);
            if (marked) list[0].flags |= EVF_SELECTED;
            const int items = undo->undo_count();
            EXPECT_EQ(run(c.command, c.value), PR_EDIT_CHANGED);
            EXPECT_EQ(undo->undo_count(), items + 1);
            EXPECT_EQ(undo->undo_name(), c.undo_name);
            EXPECT_EQ(*c.last, c.value);
            EXPECT_EQ(field(c.command, list[0]), c.first_after) << c.undo_name << " " << c.value;
            EXPECT_EQ(field(c.command, list[2]), marked ? c.second_before : c.second_after) << c.undo_name;
            EXPECT_EQ(list[1].data1, 7);
            EXPECT_EQ(list[1].data2, 100);
            EXPECT_EQ(list[3].data1, 60);
        }
    }
}

TEST_F(EditCommands, SetMidiChannelChangesChannelKindsOnly) {
    const std::uint8_t statuses[] = {0x90, 0x80, 0xB3, 0xE0, 0xC0, EV_CUSTOM_CONTROLLER, 0x6F, EV_TEMPO, EV_CHORD};
    for (std::uint8_t s : statuses) add(0, s);
    g_midi_channel_value = 99;   // offered within 1..16
    EXPECT_EQ(run(PR_CMD_SET_MIDI_CHANNEL, 16), PR_EDIT_CHANGED);
    EXPECT_EQ(offered, 16);
    EXPECT_EQ(asked_min, 1);
    EXPECT_EQ(asked_max, 16);
    EXPECT_EQ(g_midi_channel_value, 16);
    const std::uint8_t expected[] = {0x9F, 0x8F, 0xBF, 0xEF, 0xCF, 0x5F, 0x6F, EV_TEMPO, EV_CHORD, EV_END_OF_TRACK};
    ASSERT_EQ(list.count(), std::size(expected));
    for (std::uint32_t i = 0; i < list.count(); ++i) EXPECT_EQ(list[i].status, expected[i]) << i;
    EXPECT_EQ(undo->undo_name(), "Piano Roll - Set MIDI Channel");
}

TEST_F(EditCommands, WhichCommandsActPromptAndRecord) {
    const int all[] = {PR_CMD_COMPILE, PR_CMD_QUICK_COMPILE, PR_CMD_SET_NOTE_DURATIONS, PR_CMD_TIME_SHIFT,
                       PR_CMD_ADJUST_VELOCITIES, PR_CMD_SET_MIDI_CHANNEL, PR_CMD_TRANSPOSE};
    // An empty list: four commands do nothing at all; the other three ask anyway.
    for (int command : all) {
        const bool acts = command == PR_CMD_TIME_SHIFT || command == PR_CMD_ADJUST_VELOCITIES || command == PR_CMD_TRANSPOSE;
        EXPECT_EQ(piano_roll_edit_command_acts(model, command), acts) << command;
        asked.clear();
        EXPECT_EQ(run(command, 1), acts ? PR_EDIT_CHANGED : PR_EDIT_NOTHING) << command;
        EXPECT_EQ(asked.size(), acts ? 1u : 0u) << command;
    }
    EXPECT_EQ(list.count(), 0u);
    EXPECT_FALSE(piano_roll_edit_command_acts(model, 32883));

    // The compile commands record their item and leave the compiling to the window.
    add(0, 0x90);
    const int items = undo->undo_count();
    EXPECT_EQ(run(PR_CMD_COMPILE, 0), PR_EDIT_COMPILE);
    EXPECT_EQ(run(PR_CMD_QUICK_COMPILE, 0), PR_EDIT_QUICK_COMPILE);
    EXPECT_EQ(undo->undo_count(), items + 2);
    EXPECT_EQ(undo->undo_name(), "Piano Roll - Quick Compile Riff");

    // Cancel: nothing recorded, nothing changed, the last value kept.
    ok = false;
    g_transpose_value = 3;
    EXPECT_EQ(run(PR_CMD_TRANSPOSE, 12), PR_EDIT_NOTHING);
    EXPECT_EQ(list[0].data1, 60);
    EXPECT_EQ(g_transpose_value, 3);
    EXPECT_EQ(undo->undo_count(), items + 2);
    // No prompt at all: nothing runs.
    EXPECT_EQ(piano_roll_run_edit_command(model, PR_CMD_TRANSPOSE, {}), PR_EDIT_NOTHING);

    // A song track's piano roll: only Set MIDI Channel acts.
    CPianoRollModel track_model;
    ASSERT_TRUE(track_model.attach_track(&song.m_tracks.get_at(0)->m_event_list, &song, SOME_DOC));
    song.m_tracks.get_at(0)->m_event_list.append_event(0, 0x90, 60, 100, 60);
    for (int command : all)
        EXPECT_EQ(piano_roll_edit_command_acts(track_model, command), command == PR_CMD_SET_MIDI_CHANNEL) << command;
}
