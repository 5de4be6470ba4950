// The cells that identify a track: selection clicks and drags on the number, the name
// edit, the compose-mode menu, and what the shown cells say.
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "gui/controls/CPopupMenu.h"
#include "gui/controls/ui_resources.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "trackswindow/band_support.h"
#include "tracks/tracks_support.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"
#include "gui/tracks/track_identity_cells.h"
#include "gui/styleeditor/CSongTreeView.h"

#include <wx/menu.h>
#include <wx/uiaction.h>

using namespace tracks_test;
using gui_test::WhenReady;

namespace {

// The fixture works between two ends. Helpers turn a row and a column type into a point and feed
// hand-made mouse events to the grid, and the tests then read the outcome from the tracks' fields,
// the undo manager and the text of the shown cells. These events are handled before the helper
// returns, so a test can check the state in the middle of a drag. Work that the handlers queue
// still needs a pump before it can be checked.
class IdentityCells : public TracksWindow {
protected:
    // The point is worked out anew from the grid's current cell rectangle, so take it after any
    // scrolling or change of column width, not before.
    wxPoint centre(int row, int type) const {
        wxRect rect;
        grid->get_cell_rect(rect, row, column_of(type));
        return rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2);
    }
    void mouse(wxEventType type, wxPoint at, bool ctrl = false) {
        wxMouseEvent e(type);
        e.SetPosition(at);
        e.SetControlDown(ctrl);
        // Every event but the release says the left button is down. A motion event without it
        // would be a plain hover, not a drag.
        e.m_leftDown = type != wxEVT_LEFT_UP;
        e.SetEventObject(grid);
        grid->GetEventHandler()->ProcessEvent(e);
    }
    // Press on one row's number, move through the points, release at the last one.
    void drag(int row, std::vector<wxPoint> path, bool ctrl_moving, bool ctrl_at_release) {
        mouse(wxEVT_LEFT_DOWN, centre(row, TRACK_NUMBER));
        // The last point is left to drag_end, so a path of one point skips this loop. The path
        // must hold at least one point, because back() is taken from it below.
        for (std::size_t i = 0; i + 1 < path.size(); ++i) mouse(wxEVT_MOTION, path[i], ctrl_moving);
        drag_end(path.back(), ctrl_moving, ctrl_at_release);
    }
    // Kept apart from drag so that a test which sends its own press and moves can finish the same
    // way. Ctrl is given separately for the last move and for the release, since the two may
    // differ and the tests need to tell which one counts.
    void drag_end(wxPoint at, bool ctrl_moving, bool ctrl_at_release) {
        mouse(wxEVT_MOTION, at, ctrl_moving);
        mouse(wxEVT_LEFT_UP, at, ctrl_at_release);
        gui_test::pump_until_idle();
        EXPECT_FALSE(grid->GetCursor().IsOk());   // the standard arrow again
    }
    // Looks at rows 0 to 11 only, in ascending order, so the result can be compared directly with
    // a list such as {1, 2, 3}. A selected track further down would go unnoticed.
    std::vector<int> selected() {
        std::vector<int> rows;
        for (int i = 0; i < 12; ++i)
            if (track(i).m_selected) rows.push_back(i);
        return rows;
    }
    // Use it only for columns whose cell is a CTrackShownCell, because the result of the cast is
    // used directly.
    SHOWN_TEXT shown(int row, int type) const { return dynamic_cast<CTrackShownCell*>(cell(row, type))->shown(); }
    CUndoManager& undo() { return *doc->get_undo_manager(); }
    // Each track's channel equals its row number. After a move or copy the channel therefore tells
    // which track now stands in a row.
    void tracks_0_to_7() {
        for (int i = 0; i < 8; ++i) midi_track(i, 0, i);
    }
};

// Presses Down `downs` times and Enter once the menu is up.
std::function<void()> pick(int downs) {
    // The count is captured by value because the function runs later, after pick has returned. The
    // keys go through the simulator since the open menu, not the grid, has to receive them.
    return [downs] {
        wxUIActionSimulator sim;
        for (int i = 0; i < downs; ++i) sim.Char(WXK_DOWN);
        sim.Char(WXK_RETURN);
    };
}

using Rows = std::vector<int>;

}  // namespace

TEST_F(IdentityCells, SelectionClicksFollowTheModifierKeys) {
    tracks_0_to_7();   // rows 8 and on are blank
    struct Click {
        int row;
        bool ctrl, shift;
        Rows after;
    };
    // The entries form one sequence: each click starts from the selection and the anchor left by
    // the one before, so an entry can't be moved or removed alone. For example, the second Ctrl
    // click on 5 turns it off and makes it the anchor, which is why the Ctrl+Shift click on 2
    // turns 2 to 5 off.
    const Click clicks[] = {
        {2, false, false, {2}},              // plain on an unselected track: it alone
        {2, false, false, {}},               // plain on the only selected track: none
        {1, true, false, {1}},               // Ctrl toggles
        {2, true, false, {1, 2}},
        {2, false, false, {}},               // plain on one of several selected: none
        {3, false, false, {3}},              // anchor 3
        {7, false, true, {3, 4, 5, 6, 7}},   // Shift: anchor to here
        {9, false, true, {3, 4, 5, 6, 7}},   // blank tracks never selected
        {1, false, true, {1, 2, 3}},         // the anchor stayed at 3
        {6, true, false, {1, 2, 3, 6}},      // anchor 6, selected
        {7, true, true, {1, 2, 3, 6, 7}},    // Ctrl+Shift: the anchor's state over 6..7
        {5, true, false, {1, 2, 3, 5, 6, 7}},
        {5, true, false, {1, 2, 3, 6, 7}},   // anchor 5, unselected
        {2, true, true, {1, 6, 7}},          // 2..5 take it; 1, 6 and 7 as they were
    };
    for (const Click& c : clicks) {
        press(c.row, TRACK_NUMBER, c.ctrl, c.shift);
        EXPECT_EQ(selected(), c.after) << "click on row " << c.row << (c.ctrl ? " Ctrl" : "") << (c.shift ? " Shift" : "");
    }
    EXPECT_TRUE(doc->IsModified());   // the selection is saved with the song

    // Ctrl+right click: on a selected number all off, on an unselected one every non-blank track on.
    press(1, TRACK_NUMBER, true, false, false, true);
    EXPECT_EQ(selected(), Rows{});
    // The same click now meets an unselected number, as the one before cleared row 1 too, so it
    // takes the other branch. Blank rows from 8 on stay out.
    press(1, TRACK_NUMBER, true, false, false, true);
    EXPECT_EQ(selected(), (Rows{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(IdentityCells, DragMovesOrCopiesByCtrlAtTheRelease) {
    tracks_0_to_7();
    // The pointer follows the track itself, so its new place can be found after the move whatever
    // row it lands in.
    CSongTrack* second = &track(1);
    const int items = undo().undo_count();
    // Under 5 pixels it stays a click.
    drag(1, {centre(1, TRACK_NUMBER) + wxPoint(0, 4)}, false, false);
    // The press and release 4 pixels apart select the track as a click does, and selecting adds no
    // undo item.
    EXPECT_EQ(selected(), Rows{1});
    EXPECT_EQ(undo().undo_count(), items);
    song().m_tracks.deselect_all();

    // Ctrl during the drag only changes the cursor.
    mouse(wxEVT_LEFT_DOWN, centre(1, TRACK_NUMBER));
    mouse(wxEVT_MOTION, centre(2, TRACK_NUMBER), true);
    // IsSameAs compares the shared data behind the two cursors, not their pictures. The check
    // therefore relies on load_cursor_resource handing out the same data for the same number.
    EXPECT_TRUE(grid->GetCursor().IsSameAs(load_cursor_resource(5204)));   // copy
    mouse(wxEVT_MOTION, centre(3, TRACK_NUMBER));
    EXPECT_TRUE(grid->GetCursor().IsSameAs(load_cursor_resource(5725)));   // move
    // The last move has Ctrl down and the release does not. A drop that went by the last move
    // would copy here instead of moving.
    drag_end(centre(4, TRACK_NUMBER), true, false);
    EXPECT_EQ(undo().undo_name(), "Move Track");
    // Dropping on row 4 puts the track before the one that was there. Taking it out of row 1 first
    // shifts rows 2 and 3 up, so channels 0 1 2 3 4 become 0 2 3 1 4 and it ends at index 3, not
    // 4.
    EXPECT_EQ(song().m_tracks.index_of(second), 3);
    EXPECT_EQ(track(1).m_channel, 2);
    doc->on_edit_undo();
    EXPECT_EQ(track(1).m_channel, 1);

    // Ctrl at the release copies.
    drag(1, {centre(4, TRACK_NUMBER)}, false, true);
    EXPECT_EQ(undo().undo_name(), "Copy Track");
    EXPECT_EQ(track(1).m_channel, 1);
    EXPECT_EQ(track(4).m_channel, 1);
    // A copy leaves the source in place, so nothing shifts up: the new track takes row 4 and the
    // old rows 4 to 7 move down one. Channel 7 goes from row 7 to row 8, which was blank.
    EXPECT_EQ(track(8).m_channel, 7);
    doc->on_edit_undo();
    EXPECT_EQ(track(4).m_channel, 4);
    EXPECT_TRUE(track(8).is_blank());
}

TEST_F(IdentityCells, AReleaseWhileTheViewScrollsDropsNothing) {
    tracks_0_to_7();
    const int items = undo().undo_count();
    // A point 20 pixels under the client area, outside the visible rows, which is what sets off
    // the scrolling.
    const int below = grid->GetClientSize().y + 20;
    mouse(wxEVT_LEFT_DOWN, centre(1, TRACK_NUMBER));
    mouse(wxEVT_MOTION, wxPoint(5, below));
    auto* number = dynamic_cast<CTrackNumberCell*>(cell(1, TRACK_NUMBER));
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(number->scrolling());
    // No more motion events are sent here: the single move below the view has to keep the
    // scrolling going by itself while events are pumped.
    gui_test::pump_until([&] { return grid->first_visible_row() >= 4; });
    EXPECT_GE(grid->first_visible_row(), 4);   // a row per step while the pointer stays below
    mouse(wxEVT_LEFT_UP, wxPoint(5, below));
    EXPECT_FALSE(number->scrolling());
    EXPECT_EQ(number->drag_flags(), 0);
    EXPECT_EQ(undo().undo_count(), items);
    EXPECT_EQ(track(1).m_channel, 1);
    // The press doesn't turn into a click on row 1 either, so the selection stays empty as well as
    // the order unchanged.
    EXPECT_EQ(selected(), Rows{});

    // Back inside the view the scrolling stops and the drop works.
    grid->set_vscroll_pos(0);
    mouse(wxEVT_LEFT_DOWN, centre(1, TRACK_NUMBER));
    // This time the pointer leaves over the top edge, and the next move brings it back over row 5
    // before the release.
    mouse(wxEVT_MOTION, wxPoint(5, -10));
    mouse(wxEVT_MOTION, centre(5, TRACK_NUMBER));
    EXPECT_FALSE(number->scrolling());
    mouse(wxEVT_LEFT_UP, centre(5, TRACK_NUMBER));
    EXPECT_EQ(undo().undo_name(), "Move Track");
}

TEST_F(IdentityCells, TheShownCellsSayWhatPlaysTheTrack) {
    CSongTrack& bass = midi_track(0, 0, 1);
    CSongTrack& fills = midi_track(1, 0, 9);
    CSongTrack& none = midi_track(2, 0, 2);
    CSongTrack& eot = track(3);
    eot.m_kind = TRACK_KIND_MIDI;
    eot.m_event_list.free_events();
    // The track now holds nothing but its end mark. Its event count is expected to be "0" below,
    // so the end mark isn't counted.
    eot.m_event_list.fix_end_of_track();
    bass.m_composer_type = COMPOSER_BASS;
    bass.m_style_patch_name = "Finger Bass";
    none.m_composer_type = TRACK_NO_TYPE;
    ASSERT_NE(add_band_style_for(song(), {&bass}), nullptr);
    // These two become style tracks only after the band was made for the bass alone, so neither
    // has a musician. They differ in the reason: one is a drum-fill track, the other has no type.
    fills.m_kind = none.m_kind = TRACK_KIND_STYLE;
    fills.m_name = "drum fills";
    const COLORREF inactive = g_settings_values.tracks_view_inactive_text_color;

    EXPECT_EQ(shown(0, TRACK_TYPE).text, "Style: Finger Bass");
    EXPECT_EQ(shown(0, TRACK_PLAYER).text, "Bass");
    EXPECT_EQ(shown(0, TRACK_ACTION).text, "Keep");
    EXPECT_EQ(shown(0, TRACK_EDIT_STYLE).text, "Edit Style");
    EXPECT_EQ(shown(1, TRACK_PLAYER).text, "None in Band");   // the drum-fill track without a fill musician
    const SHOWN_TEXT no_type = shown(2, TRACK_PLAYER);
    EXPECT_EQ(no_type.text, "---");
    EXPECT_TRUE(no_type.centred);
    EXPECT_EQ(no_type.colour, inactive);
    EXPECT_EQ(shown(2, TRACK_EDIT_STYLE).text, "---");
    EXPECT_EQ(shown(2, TRACK_ACTION).text, "Erase");   // its own mode
    EXPECT_EQ(shown(3, TRACK_EVENT_COUNT).text, "0");
    EXPECT_EQ(shown(3, TRACK_TYPE).text, "MIDI");
    EXPECT_EQ(shown(3, TRACK_PLAYER).text, "");
    EXPECT_EQ(shown(0, TRACK_EVENT_COUNT).text, "1");
    // A blank row shows no count at all, unlike row 3, a MIDI track without events, which shows
    // "0".
    EXPECT_EQ(shown(9, TRACK_EVENT_COUNT).text, "");
}

// The cell of a style track with a musician opens the style editor on that musician,
// from Enter and from a double click.
TEST_F(IdentityCells, EditStyleOpensTheStyleEditorOnTheTracksMusician) {
    CSongTrack& bass = midi_track(0, 0, 1);
    BAND_STYLE* band = add_band_style_for(song(), {&bass});
    ASSERT_NE(band, nullptr);
    const std::uint32_t musician = band->musicians[0].id;
    CGridCell* edit_style = cell(0, TRACK_EDIT_STYLE);
    ASSERT_NE(edit_style, nullptr);
    EXPECT_EQ(shown(0, TRACK_EDIT_STYLE).text, "Edit Style");
    EXPECT_EQ(shown(0, TRACK_EDIT_STYLE).colour, g_settings_values.tracks_view_text_color);
    EXPECT_TRUE(edit_style->is_enabled());
    // Searches the document's views on each call, because the editor is opened and closed during
    // the test and a kept pointer would go stale. It gives null while no editor is open.
    auto editor = [this]() -> CSongTreeView* {
        for (wxView* v : doc->GetViewsVector())
            if (auto* e = dynamic_cast<CSongTreeView*>(v)) return e;
        return nullptr;
    };
    for (bool by_key : {true, false}) {
        go_to(0, TRACK_EDIT_STYLE);
        if (by_key) {
            key(WXK_RETURN);
        } else {
            mouse(wxEVT_LEFT_DCLICK, centre(0, TRACK_EDIT_STYLE));
            mouse(wxEVT_LEFT_UP, centre(0, TRACK_EDIT_STYLE));
        }
        // The view can exist before it has selected anything, so the wait is for the musician's id
        // and not just for the editor.
        ASSERT_TRUE(gui_test::pump_until([&] { return editor() && editor()->selected_id() == musician; }, 3000))
            << by_key;
        editor()->GetFrame()->Close();
        // The old editor must be gone before the next round. Otherwise the double click could pass
        // on the editor that Enter had opened.
        gui_test::pump_until([&] { return editor() == nullptr; });
        wxCommandEvent tracks(wxEVT_MENU, menu_id(cmd::VIEW_TRACKS));
        g_main_frame->ProcessWindowEvent(tracks);
        gui_test::pump_until_idle();
    }
}

// With a blank track current, the Edit Style cells of the other tracks stay as they
// are, and a real double click on one still opens the style editor.
TEST_F(IdentityCells, EditStyleCellsStayLiveWhileABlankTrackIsCurrent) {
    CSongTrack& bass = midi_track(0, 0, 1);
    BAND_STYLE* band = add_band_style_for(song(), {&bass});
    ASSERT_NE(band, nullptr);
    // Uses a real click, not the fixture's hand-made events, so the current row changes the way it
    // does for a user. The wait below is needed because such a click arrives through the event
    // queue.
    ASSERT_TRUE(gui_test::click_at(grid, centre(4, TRACK_NAME)));
    ASSERT_TRUE(gui_test::pump_until([&] { return grid->current_row() == 4; }, 2000));
    // Clicking the name alone must not turn the row into a track, or the case under test would no
    // longer be a blank current row.
    ASSERT_TRUE(track(4).is_blank());
    grid->refresh();
    EXPECT_EQ(shown(0, TRACK_EDIT_STYLE).text, "Edit Style");
    EXPECT_EQ(shown(0, TRACK_EDIT_STYLE).colour, g_settings_values.tracks_view_text_color);
    EXPECT_TRUE(cell(0, TRACK_EDIT_STYLE)->is_enabled());
    ASSERT_TRUE(gui_test::double_click_at(grid, centre(0, TRACK_EDIT_STYLE)));
    auto editor = [this]() -> CSongTreeView* {
        for (wxView* v : doc->GetViewsVector())
            if (auto* e = dynamic_cast<CSongTreeView*>(v)) return e;
        return nullptr;
    };
    ASSERT_TRUE(gui_test::pump_until([&] { return editor() && editor()->selected_id() == band->musicians[0].id; },
                                     3000));
    editor()->GetFrame()->Close();
    gui_test::pump_until([&] { return editor() == nullptr; });
}

TEST_F(IdentityCells, TheModeMenuSetsTheMusiciansModeOrTheTracksOwn) {
    CSongTrack& own = midi_track(0, 0, 1);
    own.m_kind = TRACK_KIND_STYLE;
    own.m_compose_mode = 1;
    CSongTrack& played = midi_track(1, 0, 2);
    BAND_STYLE* band = add_band_style_for(song(), {&played});
    ASSERT_NE(band, nullptr);
    for (int row : {0, 1}) {
        CPopupMenu menu;
        // The menu is only built, not shown, so its items can be checked without any input.
        dynamic_cast<CTrackActionCell*>(cell(row, TRACK_ACTION))->build_mode_menu(menu);
        // Row 0 has no musician and row 1 has one, so Compose is enabled on row 1 only. Both start
        // at Keep, row 0 from the track's own mode 1 and row 1 from its musician.
        EXPECT_EQ(menu.menu()->IsEnabled(CTrackActionCell::MENU_COMPOSE), row == 1);
        EXPECT_TRUE(menu.menu()->IsChecked(CTrackActionCell::MENU_KEEP));
    }
    {
        // The choice has to be set up before the press, because the popup menu holds the program
        // until it closes.
        WhenReady choose(gui_test::menu_up, pick(2));   // Keep, then Erase: Compose is greyed without a musician
        press(0, TRACK_ACTION, true, false, false, true);
    }
    EXPECT_EQ(own.m_compose_mode, 0);
    EXPECT_EQ(undo().undo_name(), "Set Default Track Compose Mode");
    gui_test::menus_closed();   // GTK lets go of the closed menu's grab
    {
        WhenReady choose(gui_test::menu_up, pick(2));   // Keep, Compose
        go_to(1, TRACK_ACTION);
        key(WXK_RETURN);
    }
    // The same two Downs give a different item here, since Compose is enabled and not skipped. The
    // mode goes to the musician, and the undo name differs from that of a track's own mode.
    EXPECT_EQ(band->musicians[0].track_mode, TRACK_MODE_COMPOSE);
    EXPECT_EQ(undo().undo_name(), "Set Current Track Compose Mode");
    EXPECT_EQ(shown(1, TRACK_ACTION).text, "Compose");
    doc->on_edit_undo();
    // Read through the song again and not through band, so the check doesn't depend on undo
    // keeping the same band object.
    EXPECT_EQ(song().m_isr_song->band_styles[0].musicians[0].track_mode, TRACK_MODE_KEEP);
}

TEST_F(IdentityCells, ANamedBlankTrackBecomesAMidiTrack) {
    go_to(4, TRACK_NAME);
    type("Lead");
    key(WXK_RETURN);
    // Enter commits the typed name, and naming the blank row is enough to give it a kind.
    EXPECT_EQ(track(4).m_name, "Lead");
    EXPECT_EQ(track(4).m_kind, TRACK_KIND_MIDI);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(IdentityCells, Screenshot) {
    const char* names[] = {"Drums", "Bass", "Piano", "Strings", "Lead"};
    std::vector<CSongTrack*> style;
    for (int i = 0; i < 5; ++i) {
        CSongTrack& t = midi_track(i, 0, i == 0 ? 9 : i);
        t.m_name = names[i];
        // The first four tracks get musicians and "Lead" is left out, so the picture shows tracks
        // of both sorts.
        if (i < 4) style.push_back(&t);
        t.m_style_patch_name = names[i];
        t.m_composer_type = std::uint8_t(i);
    }
    BAND_STYLE* band = add_band_style_for(song(), style);
    ASSERT_NE(band, nullptr);
    band->musicians[0].composer_type = COMPOSER_DRUMS;
    band->musicians[2].track_mode = TRACK_MODE_COMPOSE;
    track(1).m_selected = track(2).m_selected = 1;
    std::vector<int> widths;
    for (int type : {TRACK_TYPE, TRACK_PLAYER, TRACK_ACTION, TRACK_EDIT_STYLE}) {
        // The widths are saved in the order of this list. The loop at the end walks the same list
        // to put them back, so the two must stay alike.
        widths.push_back(grid->widths()[std::size_t(column_of(type))]);
        grid->set_column_width(column_of(type), 80);
    }
    grid->refresh();
    // The picture is taken while the mode menu is open, then Escape closes the menu without a
    // choice so that the press below can return.
    WhenReady shot(gui_test::menu_up, [this] {
        keep_screenshot(g_main_frame, "issue-26-identity-cells");
        wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    press(2, TRACK_ACTION, true, false, false, true);
    int i = 0;
    for (int type : {TRACK_TYPE, TRACK_PLAYER, TRACK_ACTION, TRACK_EDIT_STYLE})
        grid->set_column_width(column_of(type), widths[std::size_t(i++)]);
}
