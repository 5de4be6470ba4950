/*
 * Sets up the song and editor window that the event list tests run on, and feeds input to the
 * grid. SetUp makes an empty song with a MIDI first track; open_editor then stores the view and
 * grid that the list, cell and input methods dereference, so it has to run before them. Keys and
 * presses are wx events handed straight to a window, and the event loop is pumped after them so
 * that a test sees their outcome.
 */
#include "event_list_support.h"

#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "gui/controls/CInPlaceEdit.h"
#include "gui/document/CVorbelDoc.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "gui/eventlist/CEventListEditView.h"
#include "gui/eventlist/CEventListGrid.h"

#include <wx/frame.h>
#include <wx/textctrl.h>

namespace eventlist_test {

EVENT32 event(std::uint32_t clocks, std::uint8_t status, std::uint8_t d1, std::uint8_t d2, std::uint16_t dur) {
    EVENT32 ev{};
    ev.clocks = clocks;
    ev.status = status;
    ev.data1 = d1;
    ev.data2 = d2;
    ev.dur = dur;
    return ev;
}

void EditorWindow::SetUp() {
    doc = wxGetApp().new_empty_song();
    ASSERT_NE(doc, nullptr);
    CSongTrack& t = track(0);
    t.m_kind = TRACK_KIND_MIDI;
    t.m_port = 0;
    t.m_channel = 0;
    gui_test::pump_until_idle();
}

void EditorWindow::TearDown() {
    if (!doc) return;
    // With the modified flag cleared, closing has no reason to ask about saving, which would block
    // the run.
    doc->Modify(false);
    wxGetApp().doc_manager()->CloseDocument(doc, true);
    gui_test::pump_until_idle();
}

CSong& EditorWindow::song() { return doc->song(); }
CSongTrack& EditorWindow::track(int row) { return *song().m_tracks.get_at(row); }
CEventList& EditorWindow::list() const { return *grid->list(); }

CEventListEditView* EditorWindow::run_view_event_list() {
    const int id = menu_id(cmd::VIEW_EVENT_LIST);
    wxUpdateUIEvent update(id);
    update.SetEventObject(g_main_frame);
    g_main_frame->ProcessWindowEvent(update);
    // An update handler that never calls Enable leaves GetSetEnabled false, and the command then
    // counts as enabled.
    if (update.GetSetEnabled() && !update.GetEnabled()) return nullptr;
    wxCommandEvent run(wxEVT_MENU, id);
    g_main_frame->ProcessWindowEvent(run);
    gui_test::pump_until_idle();
    // The song may have several views, so the editor is recognised by its list being the first
    // track's own.
    for (wxView* v : doc->GetViewsVector())
        if (auto* editor = dynamic_cast<CEventListEditView*>(v); editor && editor->list() == &track(0).m_event_list)
            return editor;
    return nullptr;
}

void EditorWindow::open_editor() {
    view = run_view_event_list();
    // A fatal assertion returns from this method only; the calling test goes on unless it checks
    // for the failure.
    ASSERT_NE(view, nullptr);
    grid = view->grid();
    ASSERT_NE(grid, nullptr);
    view->GetFrame()->Raise();
    grid->SetFocus();
    gui_test::display_caught_up();
}

int EditorWindow::editor_count() const {
    int n = 0;
    for (wxView* v : doc->GetViewsVector()) n += dynamic_cast<CEventListEditView*>(v) ? 1 : 0;
    return n;
}

int EditorWindow::column_of(int type) const {
    for (int c = 0; c < grid->column_count(); ++c)
        if (grid->columns()[std::size_t(c)].type == type) return c;
    // No column of that type is shown.
    return -1;
}

CGridCell* EditorWindow::cell(int row, int type) const { return grid->get_cell(row, column_of(type)); }

void EditorWindow::go_to(int row, int type) {
    grid->put_current_cell(row, column_of(type));
    grid->set_current_row(row, 1);
    grid->scroll_to_current_row(0);
    grid->refresh();
}

wxTextCtrl* EditorWindow::open_edit() const {
    const CInPlaceEdit* edit = grid->inplace_edit();
    return edit && edit->is_open() ? edit->edit_window() : nullptr;
}

// With an edit open the text goes in at its insertion point. Otherwise the grid gets one character
// at a time until one opens an edit, which then takes the rest at once: if the "6" of "64" opens
// it, "4" is appended. Characters sent to the grid are single bytes, so they must be ASCII.
void EditorWindow::type(const std::string& text) {
    if (wxTextCtrl* edit = open_edit()) {
        edit->WriteText(wxString::FromUTF8(text));
        gui_test::pump_until_idle();
        return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        wxKeyEvent e(wxEVT_CHAR);
        e.m_keyCode = text[i];
        e.m_uniChar = wxChar(text[i]);
        e.SetEventObject(grid);
        grid->GetEventHandler()->ProcessEvent(e);
        gui_test::pump_until_idle();
        if (wxTextCtrl* edit = open_edit()) {
            edit->AppendText(wxString::FromUTF8(text.substr(i + 1)));
            gui_test::pump_until_idle();
            return;
        }
    }
}

void EditorWindow::key(int key_code, bool ctrl) {
    wxTextCtrl* edit = open_edit();
    wxWindow* target = edit ? static_cast<wxWindow*>(edit) : grid;
    // An open edit gets the key as a char hook, the event wx sends ahead of normal key handling;
    // the grid gets a plain key down.
    wxKeyEvent e(edit ? wxEVT_CHAR_HOOK : wxEVT_KEY_DOWN);
    e.m_keyCode = key_code;
    e.SetControlDown(ctrl);
    e.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(e);
    gui_test::pump_until_idle();
}

void EditorWindow::press(int row, int type, bool ctrl, bool shift, bool right) {
    wxRect rect;
    grid->get_cell_rect(rect, row, column_of(type));
    const wxPoint at = rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2);
    for (wxEventType t : {right ? wxEVT_RIGHT_DOWN : wxEVT_LEFT_DOWN, right ? wxEVT_RIGHT_UP : wxEVT_LEFT_UP}) {
        wxMouseEvent e(t);
        e.SetPosition(at);
        e.SetControlDown(ctrl);
        e.SetShiftDown(shift);
        e.SetEventObject(grid);
        grid->GetEventHandler()->ProcessEvent(e);
    }
    gui_test::pump_until_idle();
}

std::vector<std::vector<int>> EditorWindow::shape() const {
    std::vector<std::vector<int>> out;
    for (std::uint32_t i = 0; i < list().count(); ++i)
        out.push_back({int(list()[i].clocks), list()[i].status, list()[i].data1});
    return out;
}

}  // namespace eventlist_test
