// The event list editor on a song's track: opening, following the song position, the
// keys that insert, duplicate and delete, in-place edits, menus and undo.
#include "event_list_support.h"

#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "gui/controls/CInPlaceEdit.h"
#include "core/grid/CGridLayouts.h"
#include "core/document/CUndoManager.h"
#include "core/grid/event_list_editing.h"
#include "gui/document/CVorbelDoc.h"
#include "core/fileio/song_data_edit.h"
#include "core/midi/midi_devices.h"
#include "core/midi/port_channel_map.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "gui/eventlist/CEventCell.h"
#include "gui/eventlist/CEventListEditView.h"
#include "gui/eventlist/CEventListGrid.h"
#include "gui/eventlist/CInsertEventDlg.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <wx/choicdlg.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstring>
#include <functional>

using namespace eventlist_test;
using gui_test::Answering;
using gui_test::Later;

namespace {

// Four notes on channel 1 at 0, 240, 480 and 960.
void fill(CEventList& l) {
    // The pitch rises by one for each 240 clocks, giving 60, 61, 62 and 64, so that a note can be
    // told by its pitch after it moves. The list adds an End Of Track at 960, which makes five
    // rows in the editor.
    for (std::uint32_t c : {0u, 240u, 480u, 960u}) l.append(event(c, 0x90, std::uint8_t(60 + c / 240)));
}

// The tests answer the dialog without pressing its buttons, so the controls have to be read into
// the event here before OK is returned.
int press_ok(CInsertEventDlg* dlg) {
    EXPECT_TRUE(dlg->take_event());
    return wxID_OK;
}

}  // namespace

TEST_F(EditorWindow, OpensOnceForATrackAndTheSecondCommandActivatesIt) {
    fill(track(0).m_event_list);
    open_editor();
    EXPECT_EQ(editor_count(), 1);
    EXPECT_EQ(grid->row_count(), 5);
    EXPECT_EQ(grid->columns().size(), 7u);
    // The same view comes back and the number of editors stays at one, so the command found the
    // open editor by its track.
    EXPECT_EQ(run_view_event_list(), view);
    EXPECT_EQ(editor_count(), 1);
    EXPECT_NE(view->GetFrame()->GetLabel().Find("Event List"), wxNOT_FOUND);
}

// The Normal template composed: the first track with events, in its editor.
TEST(ComposedSong, EditorShowsEveryEventOfTheCurrentTrack) {
    CMainApp& app = wxGetApp();
    wxTEST_DIALOG(app.on_file_new(), Answering<wxSingleChoiceDialog>([](wxSingleChoiceDialog* dlg) {
                      dlg->SetSelection(4);   // "Normal"
                      return wxID_OK;
                  }));
    CVorbelDoc* doc = app.get_active_document();
    ASSERT_NE(doc, nullptr);
    gui_test::settle_song_windows(doc);
    // Replay is switched off while composing so that the test does not start playback, and the
    // user's value is put back right after. ProcessEvent() handles the command before it returns.
    const int replay = g_settings_values.composer_replay_after_compose;
    g_settings_values.composer_replay_after_compose = 0;
    wxCommandEvent compose(wxEVT_MENU, menu_id(cmd::COMPOSE));
    doc->ProcessEvent(compose);
    g_settings_values.composer_replay_after_compose = replay;
    CSong& song = doc->song();
    // Looks for the first track with at least 20 events. The size is checked before the track is
    // read, and the assertion after the loop fails if no track has that many.
    int row = 0;
    while (row < song.m_tracks.get_size() && song.m_tracks.get_at(row)->m_event_list.count() < 20) ++row;
    ASSERT_LT(row, song.m_tracks.get_size());
    auto* tracks = dynamic_cast<CTracksView*>(doc->find_tracks_view());
    ASSERT_NE(tracks, nullptr);
    // The Event List command opens the track in the current row of the tracks grid, so the row
    // must be set before the command is sent.
    tracks->grid()->set_current_row(row);
    wxCommandEvent open(wxEVT_MENU, menu_id(cmd::VIEW_EVENT_LIST));
    g_main_frame->ProcessWindowEvent(open);
    gui_test::pump_until_idle();
    auto* editor = dynamic_cast<CEventListEditView*>(app.get_active_view());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->list(), &song.m_tracks.get_at(row)->m_event_list);
    EXPECT_EQ(editor->grid()->row_count(), int(editor->list()->count()));
    gui_test::keep_window_shot(editor->GetFrame(), "issue-36-event-list-editor");
    // This test has no fixture to close the song for it. Clearing the flag keeps the close from
    // asking whether to save.
    doc->Modify(false);
    app.doc_manager()->CloseDocument(doc, true);
    gui_test::pump_until_idle();
}

TEST_F(EditorWindow, InsertOnAnEmptyTrackGivesTheDefaultNote) {
    open_editor();
    EXPECT_EQ(grid->row_count(), 0);
    auto answer = [](CInsertEventDlg* dlg) {
        EXPECT_EQ(dlg->m_type->GetStringSelection(), "Note");
        EXPECT_EQ(dlg->m_data1->GetValue(), "C5");
        EXPECT_EQ(dlg->m_data2->GetValue(), "90");
        EXPECT_EQ(dlg->m_duration->GetValue(), "120");
        return press_ok(dlg);
    };
    wxTEST_DIALOG(key(WXK_INSERT), Answering<CInsertEventDlg>(answer));
    // The first event put into an empty list brings the End Of Track with it, at the same clock,
    // hence the two rows.
    EXPECT_EQ(shape(), (std::vector<std::vector<int>>{{0, 0x90, 60}, {0, 0xFC, 0}}));
    EXPECT_EQ(+list()[0].dur, 120);
    EXPECT_EQ(grid->row_count(), 2);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), std::string("Insert Event"));
}

TEST_F(EditorWindow, PatchFromTheDeviceListBringsItsBankSelects) {
    // The device tables are global. They are emptied here so that the test's device gets index 0,
    // and again at the end for the tests that follow.
    free_device_tables();
    MIDI_DEVICE device;
    device.kind = DEVICE_INSTRUMENT;
    device.bank_select_method = BANK_SELECT_NORMAL;
    std::strcpy(device.name, "Test Synth");
    DEVICE_PATCH a{}, b{};
    std::strcpy(a.name, "Piano");
    a.program = 0;
    std::strcpy(b.name, "Warm Strings");
    // The bank is split into two seven-bit halves: 0x0181 is 385 = 3 * 128 + 1. Controller 0
    // therefore gets 3 and controller 32 gets 1, as checked below.
    b.bank = 0x0181;
    b.program = 48;
    device.patches = {a, b};
    ASSERT_TRUE(append_device(device));
    set_port_channel_device(0, 0, 0);
    fill(track(0).m_event_list);
    open_editor();
    go_to(2, EVCOL_TIME);
    auto answer = [](CInsertEventDlg* dlg) {
        dlg->m_type->SetSelection(CInsertEventDlg::PATCH);
        dlg->on_type_changed();
        // The list holds the two patches of the channel's device instead of 128 numbers, so a row
        // is no longer the program: row 1 is program 48.
        EXPECT_EQ(dlg->m_list->GetCount(), 2u);
        dlg->m_list->SetSelection(1);
        dlg->on_list_changed();
        EXPECT_EQ(dlg->m_data1->GetValue(), "48");
        return press_ok(dlg);
    };
    wxTEST_DIALOG(key(WXK_INSERT), Answering<CInsertEventDlg>(answer));
    // All three new events stand at 480, ahead of the note already there. The bank selects must
    // come before the patch change, since a bank takes effect with the program change that follows
    // it.
    EXPECT_EQ(shape(), (std::vector<std::vector<int>>{{0, 0x90, 60},
                                                      {240, 0x90, 61},
                                                      {480, 0xB0, 0},
                                                      {480, 0xB0, 32},
                                                      {480, 0xC0, 48},
                                                      {480, 0x90, 62},
                                                      {960, 0x90, 64},
                                                      {960, 0xFC, 0}}));
    EXPECT_EQ(list()[2].data2, 3);
    EXPECT_EQ(list()[3].data2, 1);
    // The current row goes to the patch change itself, not to the first bank select inserted with
    // it.
    EXPECT_EQ(grid->current_row(), 4);
    EXPECT_EQ(event_cell_text(list(), 4, EVCOL_DATA1, grid->track(), song().m_time_sig_list), "Warm Strings (48)");
    free_device_tables();
}

// Enter typed into the dialog's fields (a real key, in the real modal dialog) inserts
// the event as OK does, wherever the focus is.
TEST_F(EditorWindow, EnterInAnyFieldOfTheInsertDialogInsertsTheEvent) {
    fill(track(0).m_event_list);
    open_editor();
    gui_test::RealDialogs real;
    wxUIActionSimulator sim;
    // The first key a run's display sends can be lost while the toolkit reads its key map.
    sim.Char(WXK_SHIFT);
    struct FIELD {
        const char* name;
        // A function rather than a pointer, because each round opens a new dialog and its controls
        // do not exist when the table is made.
        std::function<wxWindow*(CInsertEventDlg&)> control;
    };
    const FIELD fields[] = {
        {"Event Type list", [](CInsertEventDlg& d) -> wxWindow* { return d.m_type; }},
        {"Time", [](CInsertEventDlg& d) -> wxWindow* { return d.m_time; }},
        {"Channel", [](CInsertEventDlg& d) -> wxWindow* { return d.m_channel; }},
        {"Data 1", [](CInsertEventDlg& d) -> wxWindow* { return d.m_data1; }},
        {"Duration", [](CInsertEventDlg& d) -> wxWindow* { return d.m_duration; }},
    };
    std::uint32_t events = list().count();
    for (const FIELD& f : fields) {
        SCOPED_TRACE(f.name);
        CInsertEventDlg* shown = nullptr;
        const auto modal = [] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<CInsertEventDlg*>(w); d && d->IsModal()) return d;
            // The cast gives both return statements the same type, which the lambda's deduced
            // return type requires.
            return static_cast<CInsertEventDlg*>(nullptr);
        };
        // Set up before the Insert key is sent, because that call does not return until the modal
        // dialog has closed. The action runs from within the dialog's own event loop.
        gui_test::WhenReady enter([&] { return modal() != nullptr; }, [&] {
            shown = modal();
            shown->Raise();
            gui_test::pointer_to(shown->GetScreenRect().GetPosition() + wxPoint(4, 4));
            wxWindow* field = f.control(*shown);
            field->SetFocus();
            // A simulated key goes to whichever window has the keyboard, so the test waits, up to
            // a limit, until the wanted field has it.
            gui_test::pump_until([&] { return gui_test::has_keyboard(shown) && wxWindow::FindFocus() == field; }, 2000);
            sim.Char(WXK_RETURN);
        });
        // Ends the dialog should the key do nothing, so that the test cannot hang.
        Later stop([] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<CInsertEventDlg*>(w); d && d->IsModal()) d->EndModal(wxID_CANCEL);
        }, gui_test::scaled_ms(15000));
        key(WXK_INSERT);
        ASSERT_NE(shown, nullptr);
        // If the timer is still pending, it was Enter that closed the dialog and not the fallback.
        EXPECT_TRUE(stop.IsRunning()) << "Enter left the dialog open";
        // The events inserted in earlier rounds stay in the list, so the expected count goes up by
        // one in each round.
        EXPECT_EQ(list().count(), ++events);
    }
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), std::string("Insert Event"));
}

TEST_F(EditorWindow, CtrlInsertDuplicatesBeforeTheEventsAtItsTime) {
    CEventList& l = track(0).m_event_list;
    l.append(event(0, 0x90, 60));
    l.append(event(0, 0x90, 64));
    open_editor();
    go_to(1, EVCOL_DATA1);
    key(WXK_INSERT, true);
    // Row 1, note 64, is copied to the front of the events at clock 0. The current row stays at
    // index 1, which now holds note 60.
    EXPECT_EQ(shape(), (std::vector<std::vector<int>>{{0, 0x90, 64}, {0, 0x90, 60}, {0, 0x90, 64}, {0, 0xFC, 0}}));
    EXPECT_EQ(grid->current_row(), 1);
    go_to(3, EVCOL_DATA1);   // the End Of Track: nothing
    key(WXK_INSERT, true);
    EXPECT_EQ(list().count(), 4u);
}

TEST_F(EditorWindow, DeleteTakesTheTimeSelectionAfterAQuestionElseTheCurrentEvent) {
    fill(track(0).m_event_list);
    open_editor();
    // The current row is outside the time selection set below, so its survival shows that the
    // selection takes precedence.
    go_to(1, EVCOL_TIME);
    {
        test::BoxRecorder boxes(IDYES);
        // The end of the selection is exclusive: the note at 480 is deleted and the one at 960
        // stays.
        song().m_select_from = 480;
        song().m_select_to = 960;
        key(WXK_DELETE);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "Delete selected events?");
    }
    EXPECT_EQ(shape(), (std::vector<std::vector<int>>{{0, 0x90, 60}, {240, 0x90, 61}, {960, 0x90, 64}, {960, 0xFC, 0}}));
    // Equal ends mean that there is no selection, so Delete falls back to the current event and
    // asks nothing.
    song().m_select_from = song().m_select_to = 0;
    {
        test::BoxRecorder boxes(IDYES);
        go_to(2, EVCOL_TIME);
        key(WXK_DELETE);   // the last real event: the End Of Track becomes current
        EXPECT_TRUE(boxes.boxes.empty());
    }
    // With the note at 960 gone, the End Of Track moves back to 240, the clock of the last
    // remaining note.
    EXPECT_EQ(shape(), (std::vector<std::vector<int>>{{0, 0x90, 60}, {240, 0x90, 61}, {240, 0xFC, 0}}));
    EXPECT_EQ(grid->current_row(), 2);
    key(WXK_DELETE);   // on the End Of Track: nothing
    EXPECT_EQ(list().count(), 3u);
}

TEST_F(EditorWindow, RowsMoveTheSongPositionAndThePositionMovesTheRow) {
    fill(track(0).m_event_list);
    open_editor();
    go_to(0, EVCOL_TIME);
    key(WXK_DOWN);
    EXPECT_EQ(grid->current_row(), 1);
    EXPECT_EQ(song().get_current_clocks(), 240u);
    song().set_current_clocks(500, nullptr);   // as the transport does
    gui_test::pump_until_idle();
    // Clock 500 lies between the notes at 480 and 960, and the row goes to the later one, row 3.
    // The song position must stay at 500: a row moved by the position must not write its own clock
    // back.
    EXPECT_EQ(grid->current_row(), 3);
    EXPECT_EQ(song().get_current_clocks(), 500u);
}

TEST_F(EditorWindow, ClosesOnlyWhenItsOwnTrackIsDeleted) {
    fill(track(0).m_event_list);
    open_editor();
    // The hint is sent without deleting the track, so the test isolates the editor's reaction to
    // the list named in it.
    DOCUMENT_HINT other{HINT_TRACKS_DELETED, true, {&track(1).m_event_list}, 0};
    doc->send_hint(other);
    gui_test::pump_until_idle();
    EXPECT_EQ(editor_count(), 1);
    DOCUMENT_HINT own{HINT_TRACKS_DELETED, true, {&track(0).m_event_list}, 0};
    doc->send_hint(own);
    gui_test::pump_until([&] { return editor_count() == 0; });
    EXPECT_EQ(editor_count(), 0);
}

TEST_F(EditorWindow, TypedValuesAreStoredModifiedAndUndone) {
    fill(track(0).m_event_list);
    open_editor();
    doc->Modify(false);
    go_to(1, EVCOL_CHANNEL);
    type("17");
    key(WXK_DOWN);   // ends the edit and moves on
    gui_test::pump_until_idle();
    // 17 is above the highest channel and is stored as 16, which is 15 in the low four bits: 0x90
    // becomes 0x9F.
    EXPECT_EQ(list()[1].status, 0x9F);
    EXPECT_EQ(grid->current_row(), 2);
    EXPECT_TRUE(doc->IsModified());
    // 'C' on a note starts an edit with it, whatever the column.
    go_to(2, EVCOL_TIME);
    type("C");
    ASSERT_NE(open_edit(), nullptr);
    EXPECT_EQ(open_edit()->GetValue(), "C");
    key(WXK_ESCAPE);
    // Steps: Data2 at 127 stays.
    list()[0].data2 = 127;
    go_to(0, EVCOL_DATA2);
    type("]");
    EXPECT_EQ(list()[0].data2, 127);
    type("-");
    EXPECT_EQ(list()[0].data2, 126);
    ASSERT_TRUE(doc->on_edit_undo());
    gui_test::pump_until_idle();
    EXPECT_EQ(list()[0].data2, 127);
    // Two more steps back take the list to its state before the channel edit.
    ASSERT_TRUE(doc->on_edit_undo());
    ASSERT_TRUE(doc->on_edit_undo());
    gui_test::pump_until_idle();
    EXPECT_EQ(list()[1].status, 0x90);
}

TEST_F(EditorWindow, TimeEditsMoveTheEventAndTheRowFollows) {
    fill(track(0).m_event_list);
    open_editor();
    go_to(0, EVCOL_TIME);
    // The text is made by the song's own time signature list, so the test does not depend on how a
    // time is written.
    type(song().m_time_sig_list.clocks_to_text(480));
    key(WXK_RETURN);
    gui_test::pump_until_idle();
    // Note 60 moves from 0 to 480 and lands ahead of note 62, which was already at that clock. The
    // current row follows it to index 1.
    EXPECT_EQ(shape(), (std::vector<std::vector<int>>{
                           {240, 0x90, 61}, {480, 0x90, 60}, {480, 0x90, 62}, {960, 0x90, 64}, {960, 0xFC, 0}}));
    EXPECT_EQ(grid->current_row(), 1);
    go_to(3, EVCOL_TIME);
    type("+");   // the last event one clock later: the End Of Track follows
    EXPECT_EQ(list()[4].clocks, 961u);
}

TEST_F(EditorWindow, TypeMenuChangesTheKindAndKeepsTheChannel) {
    CEventList& l = track(0).m_event_list;
    l.append(event(0, 0x94, 60));
    open_editor();
    go_to(0, EVCOL_TYPE);
    // The third item is Controller.
    gui_test::WhenReady choose(gui_test::menu_up, [] {
        wxUIActionSimulator sim;
        for (int i = 0; i < 3; ++i) sim.Char(WXK_DOWN);
        sim.Char(WXK_RETURN);
    });
    key(WXK_RETURN);
    gui_test::pump_until_idle();
    // The upper four bits of the status change from 9 to B while the channel in the lower four, 4,
    // is kept; data1 is carried over as it is.
    EXPECT_EQ(list()[0].status, 0xB4);
    EXPECT_EQ(list()[0].data1, 60);
}

TEST_F(EditorWindow, SelectionClicksMarkAndUnmark) {
    fill(track(0).m_event_list);
    open_editor();
    press(2, EVCOL_SELECT);
    EXPECT_EQ(list()[2].flags & EVF_SELECTED, EVF_SELECTED);
    press(2, EVCOL_SELECT);   // the only marked event clicked: nothing marked
    EXPECT_FALSE(list().has_selected());
    // An anchor of -1 means that there is none. The Shift click on row 2 then marks rows 0 to 2,
    // three events, and leaves row 3 alone.
    grid->m_anchor_row = -1;
    press(2, EVCOL_SELECT, false, true);   // Shift without an anchor: from the first event
    EXPECT_EQ(list().count_selected(), 3u);
    EXPECT_EQ(list()[3].flags & EVF_SELECTED, 0);
}

TEST_F(EditorWindow, LayoutsComeFromTheStoreAndAreRebuiltWhenOneIsMissing) {
    fill(track(0).m_event_list);
    g_event_list_layouts.remove_all();
    // Both layouts are present, so the stored Normal layout is used as it is and the editor shows
    // its three columns.
    g_event_list_layouts.set_layout("Normal", {{25, EVCOL_SELECT, " "}, {40, EVCOL_TIME, "Time"},
                                               {75, EVCOL_COMPILED_TYPE, "Compiled Type"}}, 1);
    g_event_list_layouts.set_layout("Style", default_event_list_columns(true), 1);
    open_editor();
    ASSERT_EQ(grid->columns().size(), 3u);
    EXPECT_EQ(grid->columns()[2].type, EVCOL_COMPILED_TYPE);
    view->GetFrame()->Close();
    // The first editor must be gone before the next one opens, since the command would otherwise
    // activate it with its old columns.
    gui_test::pump_until([&] { return editor_count() == 0; });
    g_event_list_layouts.remove_all();
    // With Style missing, both layouts are rebuilt from the defaults. The one-column Normal layout
    // set here is replaced too, giving seven columns and two layouts.
    g_event_list_layouts.set_layout("Normal", {{25, EVCOL_SELECT, " "}}, 1);
    open_editor();
    EXPECT_EQ(grid->columns().size(), 7u);
    EXPECT_EQ(g_event_list_layouts.count(), 2u);
}

TEST_F(EditorWindow, CopyPresetsTheSelectionElseTheMeasureAndTheMarkedEvents) {
    fill(track(0).m_event_list);
    open_editor();
    std::vector<SONG_COPY_SETTINGS> asked;
    SONG_DATA_DIALOG_HOOKS hooks;
    // Keeps the settings that the dialog would have opened with, then cancels, so nothing is
    // copied and the list is the same for the second call.
    hooks.copy_dialog = [&](CSong&, SONG_COPY_SETTINGS& settings, int) {
        asked.push_back(settings);
        return 2;   // Cancel
    };
    const SONG_DATA_DIALOG_HOOKS previous = set_song_data_dialog_hooks(hooks);
    auto copy = [&] {
        wxCommandEvent e(wxEVT_MENU, menu_id(cmd::EDIT_COPY));
        view->ProcessEvent(e);
    };
    song().m_select_from = 480;
    song().m_select_to = 960;
    copy();
    song().m_select_from = song().m_select_to = 0;
    // Without a selection the range is the measure around the position: 500 lies in the one from
    // 480 to 959. These are the same limits as in the first call, where the exclusive end 960
    // became the inclusive 959.
    song().set_current_clocks(500, nullptr);
    list()[3].flags |= EVF_SELECTED;
    copy();
    set_song_data_dialog_hooks(previous);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(+asked[0].from, 480);
    EXPECT_EQ(+asked[0].thru, 959);
    EXPECT_EQ(+asked[0].track_scope, 1);
    EXPECT_EQ(+asked[0].track_index, 0);
    EXPECT_EQ(+asked[1].from, 480);
    EXPECT_EQ(+asked[1].thru, 959);
    // The marked event changes the scope from 1 to 7, while the range is still filled in.
    EXPECT_EQ(+asked[1].track_scope, 7);
}

TEST_F(EditorWindow, RiffModeLeavesTheSongPositionAndOffersBenderZones) {
    // The editor works on this local list through params.list, so it has to be closed, and its
    // closing waited for, before the test returns.
    CEventList riff;
    riff.append(event(0, 0x90, 60));
    riff.append(event(240, EV_BENDER_ZONE, 60));
    EVENT_LIST_OPEN_PARAMS params;
    params.list = &riff;
    params.riff_mode = 1;
    params.style_layout = 1;
    view = open_event_list_editor(*doc, params);
    ASSERT_NE(view, nullptr);
    grid = view->grid();
    EXPECT_EQ(grid->columns().size(), 19u);
    // The position is set to 0 first, so that moving to the event at 240 would show if riff mode
    // passed the row's clock on to the song.
    song().set_current_clocks(0, nullptr);
    go_to(0, EVCOL_TIME);
    key(WXK_DOWN);
    EXPECT_EQ(grid->current_row(), 1);
    EXPECT_EQ(song().get_current_clocks(), 0u);
    // The bender zone's type from its menu: the second item.
    go_to(1, EVCOL_BENDER_ZONE_TYPE);
    gui_test::WhenReady choose(gui_test::menu_up, [] {
        wxUIActionSimulator sim;
        for (int i = 0; i < 2; ++i) sim.Char(WXK_DOWN);
        sim.Char(WXK_RETURN);
    });
    key(WXK_RETURN);
    gui_test::pump_until_idle();
    // The zone type is kept in the upper four bits of cchn and counted from 0, so the second menu
    // item is stored as 1.
    EXPECT_EQ(riff[1].cchn >> 4, 1);
    view->GetFrame()->Close();
    gui_test::pump_until([&] { return editor_count() == 0; });
}
