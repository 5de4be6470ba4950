// Space is the program's play key except where it is typed: in every kind of text entry
// of a dialog, focused by the toolkit or by a click, the key reaches the field.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <functional>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

TEST(SpaceKey, ReachesEveryTextEntryOfADialogInsteadOfStartingPlayback) {
    CMainApp& app = wxGetApp();
    CVorbelDoc* doc = app.new_empty_song();
    ASSERT_NE(doc, nullptr);
    // The new song's windows take the keyboard once its opening steps ran: before the dialogs.
    gui_test::settle_song_windows(doc);
    struct ROW {
        const char* kind;
        std::function<wxWindow*(wxWindow*)> make;
    };
    const ROW rows[] = {
        {"text field", [](wxWindow* p) { return new wxTextCtrl(p, wxID_ANY); }},
        {"combo box entry", [](wxWindow* p) { return new wxComboBox(p, wxID_ANY, "", wxDefaultPosition, wxDefaultSize); }},
        {"spin control", [](wxWindow* p) { return new wxSpinCtrl(p, wxID_ANY); }},
    };
    for (const ROW& row : rows) {
        SCOPED_TRACE(row.kind);
        auto* dlg = new wxDialog(g_main_frame, wxID_ANY, "Entry");
        wxWindow* field = row.make(dlg);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(field, wxSizerFlags().Expand().Border());
        dlg->SetSizerAndFit(sizer);
        int spaces = 0;
        // The field's own key handling; the play key would never get here.
        std::function<void(wxKeyEvent&)> count = [&](wxKeyEvent& e) {
            if (e.GetKeyCode() == WXK_SPACE) ++spaces;
            e.Skip();
        };
        field->Bind(wxEVT_KEY_DOWN, count);
        for (wxWindow* child : field->GetChildren()) child->Bind(wxEVT_KEY_DOWN, count);
        ASSERT_TRUE(gui_test::show_drawn(dlg));
        field->SetFocus();
        // The user clicks into the field: a window manager then gives the dialog the
        // keyboard, and without one the keyboard follows the pointer.
        wxUIActionSimulator sim;
        ASSERT_TRUE(gui_test::act_until(
            [&] {
                gui_test::pointer_to(field->GetScreenRect().GetPosition() + wxPoint(4, 4));
                sim.MouseClick();
            },
            [&] {
                if (!gui_test::has_keyboard(dlg)) return false;
                for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
                    if (w == field) return true;
                return false;
            }, 4000));
        sim.Char(' ');
        EXPECT_TRUE(gui_test::pump_until([&] { return spaces > 0; }, 3000)) << row.kind;
        EXPECT_FALSE(doc->song().is_this_song_playing()) << row.kind;
        doc->song().stop_if_playing();
        dlg->Destroy();
        gui_test::pump_until_idle();
    }
    doc->Modify(false);
    app.doc_manager()->CloseDocument(doc, true);
}
