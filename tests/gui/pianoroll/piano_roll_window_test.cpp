// The piano roll of a song track: opened from the document's Piano Roll command over
// a composed track, drawn in compiled-type colours, zoomed and scrolled by its buttons,
// keypad keys and the wheel, edited by typed keys with one undo item each, following
// playback over the loopback ports, and closed with its track.
#include "core/app/help_contexts.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/view_window_commands.h"
#include "gui/base/command_ids.h"
#include "core/base/settings_values.h"
#include "common/song_riff.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/controls/drawing_helpers.h"
#include "core/document/CUndoManager.h"
#include "core/pianoroll/piano_roll_notes.h"
#include "gui/document/doc_command_hooks.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/base/shell_hooks.h"
#include "gui_test_support.h"
#include "core/model/CEventList.h"
#include "core/platform/platform_rand.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"
#include "core/styles/style_records.h"
#include "tracks/tracks_support.h"
#include "gui/pianoroll/CPianoRollEditArea.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"
#include "gui/pianoroll/CPianoRollView.h"
#include "gui/pianoroll/CPianoRollWnd.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>
#include <wx/choicdlg.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/scrolbar.h>
#include <wx/testing.h>

#include <utility>

using tracks_test::LoopbackOutputs;

namespace {

// "Normal", composed in a new tracks window.
CVorbelDoc* composed_normal_song() {
    CMainApp& app = wxGetApp();
    gui_test::Answering<wxSingleChoiceDialog> normal([](wxSingleChoiceDialog* d) {
        d->SetSelection(4);   // "Normal"
        return wxID_OK;
    });
    wxTEST_DIALOG(app.on_file_new(), normal);
    CVorbelDoc* doc = app.get_active_document();
    if (!doc) return nullptr;
    // Its windows' opening steps first: on a loaded machine they may still be queued.
    gui_test::settle_song_windows(doc);
    const int replay = g_settings_values.composer_replay_after_compose;
    g_settings_values.composer_replay_after_compose = 0;
    // Composes the whole song whatever the X server still counts as held after an
    // earlier test's Ctrl+key (a held Ctrl composes only the current track).
    auto keys = std::exchange(g_doc_command_hooks.compose_keys, [] { return 0; });
    // One seed, one composition. The notes with compiled types that the tests open on are
    // the bass's approach notes, which the composer plays by chance: with the start time's
    // seed, about one song in eighty had none.
    plat::srand(1);
    wxCommandEvent compose(wxEVT_MENU, menu_id(cmd::COMPOSE));
    doc->ProcessEvent(compose);
    g_doc_command_hooks.compose_keys = std::move(keys);
    g_settings_values.composer_replay_after_compose = replay;
    doc->song().m_looping_disabled = 1;
    return doc;
}

// What a song holds, for a failure's message: its band styles and each track's notes.
std::string song_contents(CSong& song) {
    std::string text = std::to_string(song.m_band_style_list.count()) + " band style changes";
    for (int i = 0; i < song.m_tracks.get_size(); ++i) {
        const CSongTrack& t = *song.m_tracks.get_at(i);
        int notes = 0, compiled = 0;
        for (std::uint32_t e = 0; e < t.m_event_list.count(); ++e)
            if (is_note_on_status(t.m_event_list[e].status)) {
                ++notes;
                compiled += t.m_event_list[e].ctype != 0;
            }
        if (notes) text += "; " + t.m_name + ": " + std::to_string(notes) + " notes, " + std::to_string(compiled) + " compiled";
    }
    return text;
}

// Runs View > Piano Roll as its menu item does; the piano roll of the current track.
CPianoRollView* run_piano_roll(CVorbelDoc* doc) {
    const int id = menu_id(cmd::VIEW_PIANO_ROLL);
    wxUpdateUIEvent update(id);
    update.SetEventObject(g_main_frame);
    g_main_frame->ProcessWindowEvent(update);
    if (update.GetSetEnabled() && !update.GetEnabled()) return nullptr;
    wxCommandEvent run(wxEVT_MENU, id);
    g_main_frame->ProcessWindowEvent(run);
    gui_test::pump_until_idle();
    const CSongTrack* track = doc->song().get_current_track();
    for (wxView* v : doc->GetViewsVector())
        if (auto* view = dynamic_cast<CPianoRollView*>(v); view && track && view->list() == &track->m_event_list)
            return view;
    return nullptr;
}

int piano_roll_count(CVorbelDoc* doc) {
    int n = 0;
    for (wxView* v : doc->GetViewsVector()) n += dynamic_cast<CPianoRollView*>(v) ? 1 : 0;
    return n;
}

// The Edit Area drawn into memory.
wxImage edit_area_picture(CPianoRollWnd* window) {
    CPianoRollEditArea* area = window->edit_area();
    const wxSize size = area->GetClientSize();
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    area->paint(dc, size);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

wxColour pixel(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

struct PianoRoll : ::testing::Test {
    CVorbelDoc* doc = nullptr;
    CPianoRollView* view = nullptr;
    CPianoRollWnd* window = nullptr;

    void TearDown() override {
        if (!doc) return;
        doc->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(doc, true);
        gui_test::pump_until_idle();
    }
    // A composed song's first track with notes current, its piano roll open.
    void open_on_composed_track() {
        doc = composed_normal_song();
        ASSERT_NE(doc, nullptr);
        CSong& song = doc->song();
        int row = -1;
        for (int i = 0; i < song.m_tracks.get_size() && row < 0; ++i) {
            const CEventList& l = song.m_tracks.get_at(i)->m_event_list;
            for (std::uint32_t e = 0; e < l.count() && row < 0; ++e)
                if (is_note_on_status(l[e].status) && l[e].ctype != 0 && !song.m_tracks.get_at(i)->is_drum_track()) row = i;
        }
        ASSERT_GE(row, 0) << "no composed notes with compiled types; " << song_contents(song);
        tracks_test::tracks_view(doc)->grid()->set_current_row(row);
        view = run_piano_roll(doc);
        ASSERT_NE(view, nullptr);
        window = view->window();
        ASSERT_NE(window, nullptr);
        view->GetFrame()->Raise();
        window->SetFocus();
        gui_test::display_caught_up();
    }
    CEventList& list() { return *view->list(); }
    void char_key(int c) {
        wxKeyEvent e(wxEVT_CHAR);
        e.m_keyCode = c;
        e.m_uniChar = wxChar(c);
        e.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(e);
        gui_test::pump_until_idle();
    }
    void key(int code, bool ctrl = false) {
        wxKeyEvent e(wxEVT_KEY_DOWN);
        e.m_keyCode = code;
        e.SetControlDown(ctrl);
        e.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(e);
        gui_test::pump_until_idle();
    }
    void wheel(int rotation, bool ctrl = false, bool shift = false) {
        wxMouseEvent e(wxEVT_MOUSEWHEEL);
        e.m_wheelRotation = rotation;
        e.m_wheelDelta = 120;
        e.m_linesPerAction = 3;
        e.SetControlDown(ctrl);
        e.SetShiftDown(shift);
        e.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(e);
        gui_test::pump_until_idle();
    }
};

}  // namespace

TEST_F(PianoRoll, OpensOnAComposedTrackInCompiledTypeColours) {
    ASSERT_NO_FATAL_FAILURE(open_on_composed_track());
    EXPECT_TRUE(wxString(g_main_frame->GetMenuBar()->GetLabel(menu_id(cmd::VIEW_PIANO_ROLL))).Contains("Ctrl+P"));
    EXPECT_EQ(window->GetLabel(), "Piano Roll");
    for (const char* name : {"Edit Area", "Controllers", "Splitter", "Keys", "Controller Legend", "Scale", "Toolbar", "Status"})
        EXPECT_NE(window->FindWindow(name), nullptr) << name;
    // The same command again brings the window forward instead of opening a second.
    EXPECT_EQ(run_piano_roll(doc), view);
    EXPECT_EQ(piano_roll_count(doc), 1);

    // Bring the first compiled note into view and look at its middle.
    CPianoRollModel& m = window->model();
    const EVENT32* shown = nullptr;
    for (std::uint32_t e = 0; e < list().count() && !shown; ++e)
        if (is_note_on_status(list()[e].status) && list()[e].ctype != 0 && list()[e].dur >= 30) shown = &list()[e];
    ASSERT_NE(shown, nullptr);
    m.m_left_clock = shown->clocks - shown->clocks % 480;
    m.m_top_note = std::min(shown->data1 + 5, 127);
    m.set_h_level(0);
    m.set_v_level(4);
    window->invalidate_all();
    const RECT r = piano_roll_note_rect(m, shown, false);
    const wxImage picture = edit_area_picture(window);
    COLORREF expected = 0;
    bool hatched = false;
    if (!piano_roll_compiled_type_color(*shown, expected, hatched)) expected = piano_roll_track_color(m);
    // A cell with no hatch line through it: the second pixel row, the second column.
    EXPECT_EQ(pixel(picture, r.left + 1, r.top + 1), colour_of(expected)) << "ctype " << int(shown->ctype);
    gui_test::display_caught_up();
    gui_test::keep_window_shot(view->GetFrame(), "issue-39-piano-roll");
    // F1 in the edit area rises to the frame's help topic.
    EXPECT_EQ(gui_test::f1_help_context(window->edit_area()), HELP_CONTEXT_PIANO_ROLL);
}

TEST_F(PianoRoll, ZoomButtonsKeypadAndWheelZoomAndScroll) {
    ASSERT_NO_FATAL_FAILURE(open_on_composed_track());
    CPianoRollModel& m = window->model();
    m.set_h_level(4);
    m.set_v_level(6);
    // A click on the horizontal zoom-in button, with the mouse.
    CBitmapPushButton* in = window->zoom_button(ID_PR_H_ZOOM_IN);
    ASSERT_NE(in, nullptr);
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {   // a click on the button
        wxMouseEvent e(type);
        e.SetPosition(wxPoint(8, 8));
        e.SetEventObject(in);
        in->GetEventHandler()->ProcessEvent(e);
    }
    EXPECT_TRUE(gui_test::pump_until([&] { return m.m_h_level == 3; }, 2000));
    wxCommandEvent out(wxEVT_BUTTON, ID_PR_V_ZOOM_OUT);
    window->zoom_button(ID_PR_V_ZOOM_OUT)->GetEventHandler()->ProcessEvent(out);
    EXPECT_EQ(m.m_v_level, 7);

    key(WXK_NUMPAD_ADD);
    EXPECT_EQ(m.m_h_level, 2);
    key(WXK_NUMPAD_SUBTRACT, true);
    EXPECT_EQ(m.m_v_level, 8);
    wheel(-120, true);   // toward the user with Ctrl: horizontal zoom in
    EXPECT_EQ(m.m_h_level, 1);
    wheel(120, true, true);
    EXPECT_EQ(m.m_v_level, 9);

    m.m_top_note = 80;
    wheel(-120);
    EXPECT_EQ(m.m_top_note, 79);
    EXPECT_EQ(window->vscroll()->GetThumbPosition(), 127 - 79);
    m.m_left_clock = 0;
    wheel(-120, false, true);
    EXPECT_EQ(m.m_left_clock, 120u);
    wheel(60);   // less than a notch: not handled
    EXPECT_EQ(m.m_top_note, 79);
    key(WXK_RIGHT, true);
    EXPECT_EQ(m.m_left_clock, 480u);
    EXPECT_EQ(window->hscroll()->GetThumbPosition(), 1);
}

// Ctrl with keypad + and - pressed on the display's keyboard, as the frame dispatches them:
// the piano roll zooms vertically; the main window's tempo keys do not take them.
TEST_F(PianoRoll, ControlKeypadKeysZoomVerticallyAndLeaveTheTempo) {
    ASSERT_NO_FATAL_FAILURE(open_on_composed_track());
    CPianoRollModel& m = window->model();
    m.set_v_level(6);
    int tempo_changes = 0;
    const auto saved = g_shell_hooks.change_tempo;
    g_shell_hooks.change_tempo = [&](int) { ++tempo_changes; };
    wxGetTopLevelParent(window)->Raise();
    window->SetFocus();
    ASSERT_TRUE(gui_test::pump_until([&] {
        for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
            if (w == window) return true;
        return false;
    }));
    wxUIActionSimulator sim;
    sim.Char(WXK_NUMPAD_ADD, wxMOD_CONTROL);
    EXPECT_TRUE(gui_test::pump_until([&] { return m.m_v_level == 5; }, 1000)) << "piano roll: Ctrl+keypad +";
    sim.Char(WXK_NUMPAD_SUBTRACT, wxMOD_CONTROL);
    EXPECT_TRUE(gui_test::pump_until([&] { return m.m_v_level == 6; }, 1000)) << "piano roll: Ctrl+keypad -";
    EXPECT_EQ(tempo_changes, 0);
    g_shell_hooks.change_tempo = saved;
}

// The note pane's context menu opened with the right button: the tool items show the
// tool in use, and a chosen tool becomes the tool.
TEST_F(PianoRoll, NotePaneContextMenuShowsAndSetsTheTool) {
    ASSERT_NO_FATAL_FAILURE(open_on_composed_track());
    CPianoRollModel& m = window->model();
    CPianoRollEditArea* area = window->edit_area();
    ASSERT_NE(area, nullptr);
    wxGetTopLevelParent(window)->Raise();
    gui_test::display_caught_up();
    const wxPoint at = area->ClientToScreen(wxPoint(area->GetClientSize().x - 20, area->GetClientSize().y - 10));
    const auto right_click = [&] { gui_test::click_at(area, area->ScreenToClient(at), wxMOUSE_BTN_RIGHT); };
    const int tool_ids[] = {32886, 32889};   // Edit Notes, Draw Notes
    const gui_test::SHOWN_MENU menu = gui_test::use_popup(area, right_click, menu_id(tool_ids[1]));
    ASSERT_TRUE(menu.shown) << "piano roll: right button on the note pane";
    const gui_test::SHOWN_ITEM* edit = menu.find(menu_id(tool_ids[0]));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->checked) << "piano roll context menu: \"" << edit->label << "\"";
    EXPECT_TRUE(gui_test::pump_until([&] { return m.m_tool == PR_TOOL_DRAW; })) << "piano roll context menu: Draw Notes";
    window->set_tool(PR_TOOL_EDIT);
}

TEST_F(PianoRoll, TypedKeysChangeSelectedNotesWithOneUndoItemEach) {
    ASSERT_NO_FATAL_FAILURE(open_on_composed_track());
    CSong& song = doc->song();
    song.clear_selection(false, nullptr, true, false);
    std::vector<std::uint32_t> chosen;
    for (std::uint32_t e = 0; e < list().count() && chosen.size() < 2; ++e)
        if (is_note_on_status(list()[e].status) && list()[e].data2 <= 120 && list()[e].dur > 10) {
            list()[e].flags |= EVF_SELECTED;
            chosen.push_back(e);
        }
    ASSERT_EQ(chosen.size(), 2u);
    std::vector<int> velocities, durations;
    for (std::uint32_t e : chosen) {
        velocities.push_back(list()[e].data2);
        durations.push_back(list()[e].dur);
    }
    std::uint32_t other = 0;
    while (other < list().count() && (!is_note_on_status(list()[other].status) || (list()[other].flags & EVF_SELECTED)))
        ++other;
    ASSERT_LT(other, list().count());
    const EVENT32 untouched = list()[other];
    const int items = doc->get_undo_manager()->undo_count();
    char_key('V');
    EXPECT_EQ(doc->get_undo_manager()->undo_count(), items + 1);
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Change Event Velocities");
    char_key('k');
    EXPECT_EQ(doc->get_undo_manager()->undo_count(), items + 2);
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Change Event Durations");
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        EXPECT_EQ(list()[chosen[i]].data2, std::min(velocities[i] + 5, 127));
        EXPECT_EQ(+list()[chosen[i]].dur, durations[i] - 1);
    }
    EXPECT_EQ(list()[other].data2, untouched.data2);
    EXPECT_TRUE(doc->IsModified());
    // The change notice reaches the song's other windows; undo puts the notes back.
    gui_test::pump_until_idle();
    wxCommandEvent undo(wxEVT_MENU, menu_id(CVorbelDoc::ID_EDIT_UNDO));
    doc->ProcessEvent(undo);
    gui_test::pump_until_idle();
    EXPECT_EQ(+view->list()->operator[](chosen[0]).dur, durations[0]);

    // Delete with the marks; "S" while the Edit tool is current changes nothing.
    char_key('S');
    EXPECT_EQ(window->model().m_tool, PR_TOOL_EDIT);
    char_key('d');
    EXPECT_EQ(window->model().m_tool, PR_TOOL_DRAW);
    char_key('s');
}

TEST_F(PianoRoll, PlayCursorFollowsPlaybackAndAuditionsGoToTheTracksChannel) {
    LoopbackOutputs outputs(2);
    ASSERT_NO_FATAL_FAILURE(open_on_composed_track());
    CSong& song = doc->song();
    CSongTrack* track = song.find_track_by_event_list(view->list());
    ASSERT_NE(track, nullptr);
    const std::uint8_t channel = track->m_channel;
    track->m_channel = 16;
    LoopbackOutputs::clear();
    window->send_midi(0x90, 60, 100);
    window->send_midi(0x80, 60, 0);
    // The engine's timer sends it at its next tick.
    gui_test::pump_until([&] { return !LoopbackOutputs::sent(track->m_port % 2).empty(); });
    const std::vector<std::uint32_t> sent = LoopbackOutputs::sent(track->m_port % 2);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front() & 0xFF, 0x90u);   // channel 1
    track->m_channel = channel;

    // A song position outside the view brings its measure to the left edge.
    window->model().m_left_clock = 0;
    song.set_current_clocks(480 * 30 + 100);
    gui_test::pump_until_idle();
    EXPECT_EQ(window->model().m_left_clock, 480u * 30);
    EXPECT_EQ(window->hscroll()->GetThumbPosition(), 30);
    song.set_current_clocks(0);
    gui_test::pump_until_idle();
    window->model().m_left_clock = 0;
    song.play(false);
    ASSERT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 4; }, 3000));
    EXPECT_TRUE(gui_test::pump_until([&] { return window->model().m_play_position >= 240; }, 5000));
    const std::uint32_t seen = window->model().m_play_position;
    const wxImage picture = edit_area_picture(window);
    const int x = window->model().x_of(seen);
    int dark = 0;
    for (int y = 0; y < picture.GetHeight(); ++y) dark += pixel(picture, x, y) == *wxBLACK ? 1 : 0;
    EXPECT_GT(dark, picture.GetHeight() / 2);   // the cursor bar over the whole height
    song_engine_stop_playback();
    EXPECT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 0; }, 3000));
}

TEST_F(PianoRoll, ClosesWithItsOwnTrackOnly) {
    ASSERT_NO_FATAL_FAILURE(open_on_composed_track());
    CSong& song = doc->song();
    const int own = song.index_of_event_list_track(view->list());
    const int other = own == 0 ? 1 : 0;
    song.delete_track(other, true);
    gui_test::pump_until_idle();
    EXPECT_EQ(piano_roll_count(doc), 1);
    song.delete_track(song.index_of_event_list_track(view->list()), true);
    EXPECT_TRUE(gui_test::pump_until([&] { return piano_roll_count(doc) == 0; }, 2000));
}

// In a low pane (the window below the tracks, its sash dragged down) a scroll bar that has
// less room than the toolkit's least length is hidden rather than squeezed below it (a
// Gtk-CRITICAL), and shows again once the pane is high enough.
TEST_F(PianoRoll, ALowPaneHidesTheScrollBarWithoutRoomAndShowsItAgain) {
    ASSERT_NO_FATAL_FAILURE(open_on_composed_track());
    wxScrollBar* bar = window->vscroll();
    const auto fits = [bar] { return !bar->IsShown() || bar->GetSize().y >= bar->GetBestSize().y; };
    wxView* tracks = tracks_test::tracks_view(doc);
    // The pane's height, then the window's height in it where the bar gets half its least length.
    int pane = g_main_frame->GetNotebook()->GetClientSize().y / 2;
    stack_song_windows(tracks, view, pane);
    gui_test::display_caught_up();
    ASSERT_TRUE(bar->IsShown() && fits()) << "the bar is " << bar->GetSize().y << " pixels in a half-high pane";
    const int below_bar = window->GetClientSize().y - bar->GetSize().y;
    const int wanted = below_bar + bar->GetBestSize().y / 2;
    pane -= window->GetClientSize().y - wanted;
    stack_song_windows(tracks, view, pane);
    ASSERT_TRUE(gui_test::pump_until([&] { return window->GetClientSize().y == wanted; }, 3000))
        << "the window is " << window->GetClientSize().y << " pixels high, not " << wanted;
    gui_test::display_caught_up();
    EXPECT_TRUE(fits()) << "the bar is " << bar->GetSize().y << " of at least " << bar->GetBestSize().y << " pixels";
    stack_song_windows(tracks, view, g_main_frame->GetNotebook()->GetClientSize().y * 2 / 3);
    EXPECT_TRUE(gui_test::pump_until([&] { return bar->IsShown() && fits(); }, 3000));
}

TEST(PianoRollRiff, UncompiledRiffShowsItsBannerAndRedNotes) {
    CVorbelDoc* doc = wxGetApp().new_empty_song();
    ASSERT_NE(doc, nullptr);
    CSong& song = doc->song();
    const SONG_RIFF made = add_song_riff(song, 3, 4);
    ASSERT_NE(made.riff, nullptr);
    BAND_STYLE& band = *made.band;
    MUSICIAN_STYLE& musician = *made.musician;
    RIFF& riff = *made.riff;
    EVENT32 events[2]{};
    events[0].clocks = 0;
    events[0].status = 0x90;
    events[0].data1 = 60;
    events[0].data2 = 100;
    events[0].dur = 240;
    events[1].clocks = 240;
    events[1].status = EV_END_OF_TRACK;
    riff.events.clear();
    for (const EVENT32& ev : events) riff.events.insert(riff.events.count(), ev, 1);
    riff.flags1 &= std::uint8_t(~RIFF_F1_COMPILED);

    auto* frame = new wxFrame(g_main_frame, wxID_ANY, "Riff");
    frame->SetClientSize(600, 400);
    CEventList working;
    auto* roll = new CPianoRollWnd;
    ASSERT_FALSE(roll->create_for_riff(frame, wxRect(0, 0, 600, 400), &working, &song, doc, &band, &musician,
                                       &musician.grooves[0], &riff, nullptr));   // no owner
    ASSERT_TRUE(roll->create_for_riff(frame, wxRect(0, 0, 600, 400), &working, &song, doc, &band, &musician,
                                      &musician.grooves[0], &riff, frame));
    frame->Show();
    gui_test::display_caught_up();
    ASSERT_EQ(working.count(), 2u);
    EXPECT_EQ(roll->model().m_measures.measure_start(10), 3600u);
    CPianoRollModel& m = roll->model();
    m.m_top_note = 64;
    m.set_v_level(4);
    m.set_h_level(2);
    const RECT r = piano_roll_note_rect(m, &working[0], false);
    wxImage picture = edit_area_picture(roll);
    EXPECT_EQ(pixel(picture, r.left + 30, r.top + 3), *wxRED);
    // The line above every B row is blue, the other row lines dark grey.
    EXPECT_EQ(pixel(picture, 305, m.y_of(59)), wxColour(0x4B, 0x57, 0xE3));
    EXPECT_EQ(pixel(picture, 305, m.y_of(58)), wxColour(0x37, 0x37, 0x37));
    EXPECT_EQ(pixel(picture, 7, 7), wxColour(0xFF, 0xFF, 0xD7));   // the banner's fill
    roll->invalidate_all();
    gui_test::display_caught_up();
    gui_test::keep_window_shot(frame, "issue-39-piano-roll-riff");
    riff.flags1 |= RIFF_F1_COMPILED;
    picture = edit_area_picture(roll);
    EXPECT_NE(pixel(picture, 7, 7), wxColour(0xFF, 0xFF, 0xD7));
    // Zooming stores the view in the riff.
    roll->h_zoom_out();
    EXPECT_EQ(riff.riff_bytes[1], 3);
    EXPECT_EQ(riff.riff_bytes[0], 64);
    frame->Destroy();
    gui_test::pump_until_idle();
    doc->Modify(false);
    wxGetApp().doc_manager()->CloseDocument(doc, true);
}
