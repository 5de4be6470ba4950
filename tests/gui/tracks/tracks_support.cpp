/*
 * Puts a new song in a real tracks window and hands its grid key, character and mouse events,
 * while the engine's MIDI output is read back from loopback taps. SetUp opens the song and fills
 * doc, view and grid, which the other fixture methods rely on, and TearDown closes it. Events go
 * straight to the window's handlers; type and key then pump the queue, so a test can check the
 * outcome on its next line. Cells are found by row and column type, so a test does not depend on
 * column order.
 */
#include "tracks_support.h"

#include "gui/app/CMainApp.h"
#include "core/base/settings_values.h"
#include "gui/controls/CInPlaceEdit.h"
#include "gui/document/CVorbelDoc.h"
#include "core/midi/sequencer_binding.h"
#include "core/platform/platform_midi.h"
#include "core/song/CSong.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <wx/frame.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>

namespace tracks_test {

CTracksView* tracks_view(CVorbelDoc* doc) { return dynamic_cast<CTracksView*>(doc->find_tracks_view()); }

// The names go into the shared port block before the open call, and the taps are cleared last so a
// test starts without whatever opening sent.
LoopbackOutputs::LoopbackOutputs(int count) : m_count(count) {
    MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
    for (int i = 0; i < count; ++i) {
        std::string name;
        plat::midi_out_name(i, &name);
        std::snprintf(block->output_names[i], VLSEQ_PORT_NAME_SIZE, "%s", name.c_str());
    }
    seq32_open_midi_output_ports();
    clear();
}

LoopbackOutputs::~LoopbackOutputs() {
    seq32_close_midi_output_ports();
    MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
    // Only the names the constructor filled are blanked, after the ports are closed.
    for (int i = 0; i < m_count; ++i) block->output_names[i][0] = 0;
}

std::vector<std::uint32_t> LoopbackOutputs::sent(int port) {
    std::vector<std::uint32_t> out;
    // Tap entries whose short message is zero are left out.
    for (const plat::TappedMessage& m : plat::loopback_tap_read(port))
        if (m.msg) out.push_back(m.msg);
    return out;
}

void LoopbackOutputs::clear() {
    for (int i = 0; i < plat::LOOPBACK_PORTS; ++i) plat::loopback_tap_clear(i);
}

void TracksWindow::SetUp() {
    // Saved before the first assertion, because TearDown also runs after a failed SetUp and writes
    // this value back.
    m_saved_always_open = g_settings_values.always_open_measures_view;
    // Has to happen before the song is opened, so a fixture sets tracks_window_alone in its
    // constructor.
    if (tracks_window_alone) g_settings_values.always_open_measures_view = 0;
    doc = wxGetApp().new_empty_song();
    ASSERT_NE(doc, nullptr);
    gui_test::settle_song_windows(doc);
    view = tracks_view(doc);
    ASSERT_NE(view, nullptr);
    grid = view->grid();
    ASSERT_NE(grid, nullptr);
    view->GetFrame()->Raise();
    grid->SetFocus();
    gui_test::display_caught_up();
}

void TracksWindow::TearDown() {
    g_settings_values.always_open_measures_view = m_saved_always_open;
    if (!doc) return;
    // A modified document would ask about saving when it closes.
    doc->Modify(false);
    wxGetApp().doc_manager()->CloseDocument(doc, true);
    gui_test::pump_until_idle();
}

CSong& TracksWindow::song() { return doc->song(); }
CSongTrack& TracksWindow::track(int row) { return *song().m_tracks.get_at(row); }

CSongTrack& TracksWindow::midi_track(int row, int port, int channel) {
    CSongTrack& t = track(row);
    t.m_kind = TRACK_KIND_MIDI;
    t.m_port = std::uint8_t(port);
    t.m_channel = std::uint8_t(channel);
    // A row with more than one event keeps its list, so calling this again to reroute such a track
    // adds no second note.
    if (t.m_event_list.count() <= 1) t.m_event_list.append_event(0, EV_NOTE_ON, 60, 100, 60);
    return t;
}

// Gives -1 when the layout lacks the type; cell, go_to and press do not check for that, so their
// column must be shown.
int TracksWindow::column_of(int type) const {
    for (int c = 0; c < grid->column_count(); ++c)
        if (grid->columns()[std::size_t(c)].type == type) return c;
    return -1;
}

CGridCell* TracksWindow::cell(int row, int type) const { return grid->get_cell(row, column_of(type)); }

void TracksWindow::go_to(int row, int type) {
    grid->put_current_cell(row, column_of(type));
    grid->set_current_row(row);
}

// An open in-place edit takes the characters and keys before anything else sees them.
wxTextCtrl* TracksWindow::open_edit() const {
    const CInPlaceEdit* edit = grid->inplace_edit();
    return edit && edit->is_open() ? edit->edit_window() : nullptr;
}

void TracksWindow::type(const std::string& text) {
    if (wxTextCtrl* edit = open_edit()) {
        edit->WriteText(wxString::FromUTF8(text));   // over the selected value
        gui_test::pump_until_idle();
        return;
    }
    // Characters go to the grid until one opens an edit, which takes the rest as text. "l10" on
    // Pan opens the edit with "l" and appends "10"; "]]" on Transpose opens none, so both
    // characters step the value.
    for (std::size_t i = 0; i < text.size(); ++i) {
        wxKeyEvent e(wxEVT_CHAR);
        e.m_keyCode = text[i];
        e.m_uniChar = wxChar(text[i]);
        e.SetEventObject(grid);
        grid->GetEventHandler()->ProcessEvent(e);
        gui_test::pump_until_idle();   // the first character reaches a new edit queued
        if (wxTextCtrl* edit = open_edit()) {
            edit->AppendText(wxString::FromUTF8(text.substr(i + 1)));
            gui_test::pump_until_idle();
            return;
        }
    }
}

void TracksWindow::key(int key_code) {
    wxTextCtrl* edit = open_edit();
    wxWindow* target = edit ? static_cast<wxWindow*>(edit) : grid;
    wxKeyEvent e(edit ? wxEVT_CHAR_HOOK : wxEVT_KEY_DOWN);
    e.m_keyCode = key_code;
    e.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(e);
    gui_test::pump_until_idle();
}

void TracksWindow::press(int row, int type, bool ctrl, bool shift, bool alt, bool right) {
    wxRect rect;
    grid->get_cell_rect(rect, row, column_of(type));
    const wxPoint at = rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2);
    // Nothing is pumped between down and up, so a hold timer finds the button already released.
    for (wxEventType t : {right ? wxEVT_RIGHT_DOWN : wxEVT_LEFT_DOWN, right ? wxEVT_RIGHT_UP : wxEVT_LEFT_UP}) {
        wxMouseEvent e(t);
        e.SetPosition(at);
        e.SetControlDown(ctrl);
        e.SetShiftDown(shift);
        e.SetAltDown(alt);
        e.SetEventObject(grid);
        grid->GetEventHandler()->ProcessEvent(e);
    }
}

// Does nothing unless the variable is set. The crop is taken from the whole screen, so the window
// must be uncovered; 800 by 600 at (10, 20) becomes 800x600+10+20.
void keep_screenshot(wxWindow* window, const std::string& name) {
    const char* dir = std::getenv("VORBEL_SCREENSHOT_DIR");
    if (!dir) return;
    const wxRect r = window->GetScreenRect();
    const std::string command = "import -window root -crop " + std::to_string(r.width) + "x" + std::to_string(r.height) +
                                "+" + std::to_string(r.x) + "+" + std::to_string(r.y) + " +repage '" + dir + "/" + name +
                                ".png'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace tracks_test
