// The Tracks menu's commands on groups of tracks and the Edit menu's range edits in the
// tracks window: mute and solo by group, combine, patches from style patches, compose
// modes, and copy and paste through the Copy and Paste dialogs' doors.
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "core/grid/CTrackLayouts.h"
#include "core/fileio/CCopyBuffer.h"
#include "core/fileio/song_data_edit.h"
#include "core/song/CSong.h"
#include "trackswindow/band_support.h"
#include "trackswindow/command_support.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/tracks_group_commands.h"

#include <wx/utils.h>

using namespace tracks_test;

namespace {

// Rows 0 and 1 play the bass patch, row 2 the kit; all style tracks with no channel, so
// the patches say what they are.
class GroupCommands : public TracksCommandWindow {
protected:
    void SetUp() override {
        TracksCommandWindow::SetUp();
        for (int row = 0; row < 3; ++row) {
            CSongTrack& t = midi_track(row, 0, TRACK_NO_CHANNEL);
            t.m_kind = TRACK_KIND_STYLE;
            t.m_style_patch_name = row < 2 ? "Bass" : "Kit";
        }
    }
    // Returns the solo or mute flags of rows 0 to 2 in row order, so {1, 0, 0} means that only the
    // first bass track has the flag set.
    std::vector<int> flags(bool solo) {
        std::vector<int> out;
        for (int row = 0; row < 3; ++row) out.push_back(solo ? track(row).m_solo : track(row).m_mute);
        return out;
    }
    // A menu event carries no modifier state, so Alt has to be down on the keyboard itself while
    // the command runs. The wait gives the display time to report the new state before the next
    // step. Each press needs its release, or Alt would stay down for the input that follows.
    void hold_alt(bool down) {
        wxUIActionSimulator sim;
        if (down) sim.KeyDown(WXK_ALT);
        else sim.KeyUp(WXK_ALT);
        gui_test::pump_until([down] { return wxGetKeyState(WXK_ALT) == down; });
    }
    // As a fixture member this is built before SetUp names the two patches, and it puts the global
    // patch table back when the fixture is destroyed.
    BassAndKitPatches patches;
};

using Flags = std::vector<int>;

}  // namespace

TEST_F(GroupCommands, MuteAndSoloFollowTheKeysAndTheGroups) {
    go_to(0, TRACK_NAME);
    run(cmd::MUTE_CURRENT_TRACK);
    EXPECT_EQ(flags(false), (Flags{1, 0, 0}));
    EXPECT_TRUE(checked(cmd::MUTE_CURRENT_TRACK));
    // Turns the mute off again, so that the Alt run below starts with all three rows unmuted.
    run(cmd::MUTE_CURRENT_TRACK);
    // Alt from the menu: every instrument track takes the current track's new state.
    hold_alt(true);
    run(cmd::MUTE_CURRENT_TRACK);
    hold_alt(false);
    // Row 0 went from 0 to 1 and row 1 took the same state; row 2 plays the drum kit, so it is not
    // in the instrument group.
    EXPECT_EQ(flags(false), (Flags{1, 1, 0}));
    run(cmd::UNMUTE_ALL_TRACKS);
    EXPECT_EQ(flags(false), (Flags{0, 0, 0}));

    // Set beforehand to tell the outcomes apart: a command that cleared the instrument tracks
    // would give {0, 0, 1} below.
    track(1).m_solo = 1;
    run(cmd::SOLO_DRUM_TRACKS);
    EXPECT_EQ(flags(true), (Flags{0, 1, 1}));   // the instrument tracks as they were
    track(0).m_selected = 1;
    run(cmd::MUTE_SELECTED_TRACKS);
    EXPECT_EQ(flags(false), (Flags{1, 0, 0}));
    run(cmd::UNSOLO_ALL_TRACKS);
    EXPECT_EQ(flags(true), (Flags{0, 0, 0}));

    go_to(5, TRACK_NAME);   // a blank track
    EXPECT_FALSE(enabled(cmd::SOLO_CURRENT_TRACK));
    EXPECT_FALSE(checked(cmd::SOLO_CURRENT_TRACK));
}

TEST_F(GroupCommands, CombineMergesTheSelectedTracksIntoTheFirstBlankOne) {
    EXPECT_FALSE(enabled(cmd::COMBINE_TRACKS));
    // The selected rows are not adjacent. Row 1 between them stays out of the result, and row 3 is
    // the first blank row after the three that SetUp fills.
    track(0).m_selected = track(2).m_selected = 1;
    ASSERT_TRUE(enabled(cmd::COMBINE_TRACKS));
    run(cmd::COMBINE_TRACKS);
    EXPECT_EQ(undo().undo_name(), "Combine Selected Tracks");
    EXPECT_EQ(track(3).m_name, g_settings_values.editing_combine_selected_tracks_track_name);
    EXPECT_EQ(track(3).m_event_list.count(), 3u);   // two notes and the end
    doc->on_edit_undo();
    EXPECT_TRUE(track(3).is_blank());
}

TEST_F(GroupCommands, ResetPatchesAsksThenTakesTheStylePatches) {
    // Any value other than 33, the program of the "Bass" style patch, would do; it makes a reset
    // visible.
    for (int row = 0; row < 3; ++row) track(row).m_patch = 5;
    track(1).m_selected = 1;
    {
        // The recorder answers the question with No, and its block ends before the next recorder
        // answers Yes. The patch must still be 5 in between.
        test::BoxRecorder boxes(IDNO);
        run(cmd::RESET_PATCHES);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "This will reset the patches for all selected style tracks in your song based on "
                                       "their style patches.\n\nDo you wish to proceed?");
    }
    EXPECT_EQ(track(1).m_patch, 5);
    {
        test::BoxRecorder boxes(IDYES);
        run(cmd::RESET_PATCHES);
    }
    EXPECT_EQ(undo().undo_name(), "Reset Track Patches (all tracks)");
    EXPECT_EQ(track(1).m_patch, 33);
    EXPECT_EQ(track(0).m_patch, 5);   // only the selected ones
    // With row 1 still selected, the next part could not show that the command goes by the current
    // row alone.
    song().m_tracks.deselect_all();

    go_to(0, TRACK_NAME);
    {
        test::BoxRecorder boxes(IDYES);
        run(cmd::RESET_CURRENT_PATCH);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text,
                  "This will reset the patch for the current track based on it's style patch.\n\nDo you wish to proceed?");
    }
    EXPECT_EQ(undo().undo_name(), "Reset Track Patches (current track)");
    EXPECT_EQ(track(0).m_patch, 33);
    doc->on_edit_undo();
    EXPECT_EQ(track(0).m_patch, 5);
    go_to(4, TRACK_NAME);
    EXPECT_FALSE(enabled(cmd::RESET_CURRENT_PATCH));
}

TEST_F(GroupCommands, ComposeModesActOnTheBandStyleInForceOrOnEveryOne) {
    go_to(0, TRACK_TYPE);
    // Walks the compose mode commands by number, so their ids have to stay consecutive, with these
    // two as the first and the last.
    for (int c = cmd::SET_ALL_TRACKS_TO_COMPOSE; c <= cmd::SET_SELECTED_TRACKS_TO_KEEP_ALL; ++c)
        EXPECT_FALSE(enabled(c)) << c;   // no band style
    // A band style the song has but does not place: only the "all band styles" commands.
    BAND_STYLE* band = add_band_style_for(song(), {&track(0), &track(1)}, false);
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(enabled(cmd::SET_CURRENT_TRACK_TO_KEEP_ALL));
    EXPECT_FALSE(enabled(cmd::SET_CURRENT_TRACK_TO_KEEP));

    // Placing the style in the song's list brings it into force at the start, where the commands
    // without "all band styles" find it. The end of the track is fixed after the append, as
    // add_band_style_for does for a placed style.
    song().m_band_style_list.append_band_style(0, band->id);
    song().m_band_style_list.fix_end_of_track();
    EXPECT_TRUE(enabled(cmd::SET_CURRENT_TRACK_TO_KEEP));
    // Keep is the mode that add_band_style_for gives each musician.
    EXPECT_TRUE(checked(cmd::SET_CURRENT_TRACK_TO_KEEP));
    EXPECT_FALSE(checked(cmd::SET_CURRENT_TRACK_TO_COMPOSE));
    run(cmd::SET_ALL_TRACKS_TO_COMPOSE);
    EXPECT_EQ(undo().undo_name(), "Set All Tracks to Compose");
    // Musician 1 belongs to row 1, since the musicians were assigned in the order of the tracks
    // passed in. The current row is 0, so this shows that the command reached beyond it.
    EXPECT_EQ(song().m_isr_song->band_styles[0].musicians[1].track_mode, TRACK_MODE_COMPOSE);
    EXPECT_TRUE(checked(cmd::SET_CURRENT_TRACK_TO_COMPOSE));
    run(cmd::SET_CURRENT_TRACK_TO_ERASE);
    EXPECT_EQ(undo().undo_name(), "Set Current Track to Erase");
    EXPECT_EQ(song().m_isr_song->band_styles[0].musicians[0].track_mode, TRACK_MODE_ERASE);
    EXPECT_EQ(song().m_isr_song->band_styles[0].musicians[1].track_mode, TRACK_MODE_COMPOSE);
    doc->on_edit_undo();
    // Only the Erase step is undone: the mode goes back to Compose, set by the command before it,
    // and not to the initial Keep.
    EXPECT_EQ(song().m_isr_song->band_styles[0].musicians[0].track_mode, TRACK_MODE_COMPOSE);
    type("k");   // the view's key for Set Current Track to Keep
    EXPECT_EQ(undo().undo_name(), "Set Current Track to Keep");
    EXPECT_EQ(song().m_isr_song->band_styles[0].musicians[0].track_mode, TRACK_MODE_KEEP);
    EXPECT_EQ(compose_mode_command_name(cmd::SET_SELECTED_TRACKS_TO_KEEP_ALL),
              "Set Selected Tracks to Keep (all band styles)");
    // Reaches the command by its distance from the first id, so a new id put in between would
    // change the name found here.
    EXPECT_EQ(compose_mode_command_name(cmd::SET_ALL_TRACKS_TO_COMPOSE + 9), "Set Current Track to Erase (all band styles)");
}

TEST_F(GroupCommands, TheMetersSwitchTurnsTheSettingOverAndBack) {
    const int before = g_settings_values.disable_track_leds;
    // The setting says "disable" and the command "enable", so the check mark is the reverse of the
    // value: 0 shows as checked.
    EXPECT_EQ(checked(cmd::ENABLE_TRACK_METERS), before == 0);
    run(cmd::ENABLE_TRACK_METERS);
    EXPECT_NE(g_settings_values.disable_track_leds, before);
    EXPECT_EQ(checked(cmd::ENABLE_TRACK_METERS), before != 0);
    run(cmd::ENABLE_TRACK_METERS);
    EXPECT_EQ(g_settings_values.disable_track_leds, before);
}

TEST_F(GroupCommands, CopyOffersTheRangeAndTracksAndKeepsTheRestForNextTime) {
    std::vector<SONG_COPY_SETTINGS> offered;
    std::vector<SONG_PASTE_SETTINGS> pastes;
    SONG_DATA_DIALOG_HOOKS hooks;
    hooks.paste_dialog = [&pastes](CSong&, CCopyBuffer&, SONG_PASTE_SETTINGS& s, bool, const char*) {
        pastes.push_back(s);
        return 2;
    };
    hooks.copy_dialog = [&offered](CSong&, SONG_COPY_SETTINGS& s, int) {
        // The copy is stored before the box is ticked, so the list holds what the dialog was
        // offered and not what the user made of it.
        offered.push_back(s);
        s.include_tempo = 1;   // as the user ticks a box
        return 1;
    };
    // The hooks refer to this test's local vectors, so the saved ones have to be back in place
    // before those go out of scope.
    const SONG_DATA_DIALOG_HOOKS saved = set_song_data_dialog_hooks(hooks);
    global_copy_buffer().clear();
    EXPECT_FALSE(enabled(cmd::EDIT_PASTE));
    go_to(1, TRACK_NAME);
    run(cmd::EDIT_COPY);
    ASSERT_EQ(offered.size(), 1u);
    const SONG_COPY_SETTINGS first = offered[0];
    // With no time selection and no selected track, the offer is the whole song and all tracks;
    // the track index is the current row.
    EXPECT_EQ(first.from, 0);
    EXPECT_EQ(first.thru, std::int32_t(song().get_last_clock(false)));
    EXPECT_EQ(first.track_scope, SCOPE_ALL);
    EXPECT_EQ(first.track_index, 1);
    EXPECT_EQ(first.copy_all_track_properties, 1);
    EXPECT_EQ(first.include_track_events, 1);

    // With a time selection and a selected track; the ticked box stays ticked.
    song().set_selection(480, 960, false, nullptr);
    track(2).m_selected = 1;
    run(cmd::EDIT_COPY);
    ASSERT_EQ(offered.size(), 2u);
    const SONG_COPY_SETTINGS second = offered[1];
    EXPECT_EQ(second.from, 480);
    // The selection's end is exclusive and the last clock copied is inclusive, so 480 to 960
    // becomes 480 thru 959.
    EXPECT_EQ(second.thru, 959);
    EXPECT_EQ(second.track_scope, SCOPE_SELECTED);
    EXPECT_EQ(second.include_tempo, 1);

    // Paste... only while the clipboard holds song data, under the clipboard's text.
    const wxUpdateUIEvent paste = update(cmd::EDIT_PASTE);
    EXPECT_TRUE(paste.GetEnabled());
    EXPECT_EQ(paste.GetText(), "&Paste Song Data...\tCtrl+V");
    run(cmd::EDIT_PASTE);
    ASSERT_EQ(pastes.size(), 1u);
    EXPECT_EQ(pastes[0].repetitions, 1);
    EXPECT_EQ(pastes[0].destination, PASTE_MIRROR);
    EXPECT_EQ(pastes[0].paste_mode, PASTE_SLIDE_TRACKS);
    EXPECT_EQ(pastes[0].paste_band_styles_linked, 1);
    ASSERT_NE(add_band_style_for(song(), {}), nullptr);
    // The buffer is now filled, but with a band style, so Paste must go by the kind of data and
    // not just by whether there is some.
    global_copy_buffer().copy_band_style(&song().m_isr_song->band_styles[0]);
    EXPECT_FALSE(enabled(cmd::EDIT_PASTE));
    global_copy_buffer().clear();
    set_song_data_dialog_hooks(saved);
}

TEST_F(GroupCommands, LayoutsOpensTheLayoutsMenu) {
    // The layouts are owned by unique pointers and cannot be copied, so the global list is moved
    // aside here and moved back at the end.
    std::vector<std::unique_ptr<CGridLayout>> saved = std::move(g_track_layouts.m_layouts);
    g_track_layouts.remove_all();
    g_track_layouts.append("Small")->m_columns = {{30, TRACK_NUMBER, "Track"}, {40, TRACK_LEVEL, "Level"}};
    {
        // Set up before the command runs, because an open popup menu holds up its caller until it
        // is closed. Down then reaches the first entry, which is "Small" as the only layout left,
        // and Return picks it.
        gui_test::WhenReady choose(gui_test::menu_up, [] {
            wxUIActionSimulator sim;
            sim.Char(WXK_DOWN);
            sim.Char(WXK_RETURN);
        });
        run(cmd::TRACK_LAYOUTS);
    }
    EXPECT_EQ(song().m_track_layout_name, "Small");
    EXPECT_EQ(grid->column_count(), 2);
    g_track_layouts.m_layouts = std::move(saved);
}
