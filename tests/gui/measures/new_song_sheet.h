#pragma once
// A new song from the "Normal" template with a measures window on it, 900 by 600 pixels.
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/app/CMainApp.h"
#include "gui/controls/CFileDialog_Ex.h"
#include "gui/document/CLoadStyleDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "gui_test_support.h"
#include "core/measures/CMeasurePainter.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"

#include <gtest/gtest.h>
#include <wx/aui/tabmdi.h>
#include <wx/choicdlg.h>
#include <wx/textctrl.h>

namespace gui_test {

// File > New with the "Normal" template chosen.
inline void new_normal_song(CVorbelDoc*& doc) {
    CMainApp& app = wxGetApp();
    Answering<wxSingleChoiceDialog> choose([](wxSingleChoiceDialog* dlg) {
        dlg->SetSelection(4);  // "Normal"
        return wxID_OK;
    });
    wxTEST_DIALOG(app.on_file_new(), choose);
    doc = app.get_active_document();
    ASSERT_NE(doc, nullptr);
}

inline void open_new_song_sheet(CVorbelDoc*& doc, CMeasuresView*& view) {
    new_normal_song(doc);
    if (::testing::Test::HasFatalFailure()) return;
    settle_song_windows(doc, false);   // the song opens its chord sheet by itself
    view = nullptr;
    for (wxView* v : doc->GetViewsVector())
        if (auto* sheet = dynamic_cast<CMeasuresView*>(v)) view = sheet;
    if (!view) view = dynamic_cast<CMeasuresView*>(wxGetApp().m_measures_template->CreateView(doc));
    ASSERT_NE(view, nullptr);
    resize(wxGetTopLevelParent(view->GetFrame()), wxSize(900, 600));
}

// The sheet's window brought forward and active, the keyboard focus on the sheet.
inline void focus_sheet(CMeasuresView* view) {
    CMeasuresCanvas* canvas = view->canvas();
    if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(view->GetFrame())) frame->Activate();
    view->Activate(true);
    wxGetTopLevelParent(canvas)->Raise();
    canvas->SetFocus();
    ASSERT_TRUE(pump_until([canvas] { return wxWindow::FindFocus() == canvas; }, 2000));
}

// Closes the song unsaved, stopped first (null: nothing).
inline void close_song(CVorbelDoc* doc) {
    if (!doc) return;
    doc->song().stop_if_playing();
    doc->Modify(false);
    wxGetApp().doc_manager()->CloseDocument(doc, true);
    pump_until_idle();
}

// A key as the window with the keyboard takes it (the chord edit, once it opened, keeps it);
// handled, and what it queued run, on return.
inline void type(int code, int modifiers = wxMOD_NONE) { key(code, modifiers); }

// A key typed into the window once it has the keyboard focus.
inline void keys(wxWindow* focus, int code, int modifiers = wxMOD_NONE) {
    focus->SetFocus();
    pump_until([focus] { return wxWindow::FindFocus() == focus; }, 1000);
    type(code, modifiers);
}

// The song's measures window, or null.
inline CMeasuresView* measures_view_of(CVorbelDoc* doc) {
    for (wxView* view : doc->GetViewsVector())
        if (auto* measures = dynamic_cast<CMeasuresView*>(view)) return measures;
    return nullptr;
}

// Shift+B typed on the sheet, its dialog answered with the path of a band style of the
// data root's band styles typed into its name and OK. (The dialog opens in the folder of
// the last load.)
inline void load_band_style_at_cursor(wxWindow* sheet, const std::string& file) {
    const std::string path = g_settings_values.band_style_path + file;
    wxTEST_DIALOG(keys(sheet, 'B', wxMOD_SHIFT),
        Answering<CLoadStyleDlg>([path](CLoadStyleDlg* dlg) {
            dlg->name_edit()->ChangeValue(path);
            wxWindow* ok = dlg->find_item(FILE_OK_BUTTON_ID);
            wxCommandEvent click(wxEVT_BUTTON, ok->GetId());
            click.SetEventObject(ok);
            ok->GetEventHandler()->ProcessEvent(click);
            return IDOK;
        }));
}

// A point (client coordinates) on the item of the measure's cell (the first shown line
// holds measure 0).
inline wxPoint measure_item_point(CMeasuresCanvas* canvas, int measure, int kind, int dx) {
    canvas->redraw();
    const CMeasureCell& c = canvas->layout().m_cells[measure];
    const MEASURE_CELL_ITEM* item = CMeasurePainter::find_item(c, kind);
    EXPECT_NE(item, nullptr) << kind;
    if (!item) return {};
    const RECT& r = item->hit_rect.left >= 0 ? item->hit_rect : item->rect;
    return {r.left + dx, (r.top + r.bottom) / 2};
}

}  // namespace gui_test
