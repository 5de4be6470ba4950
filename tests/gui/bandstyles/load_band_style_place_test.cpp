// Load Band Style (Shift+B) typed in the chord sheet opens its dialog over the program's
// window, centred on it, on a desktop whose window manager places windows itself.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "gui/document/CLoadStyleDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/uiaction.h>

#include <cstdlib>

namespace {

TEST(LoadBandStylePlace, TheDialogOpensCentredOnTheProgramsWindow) {
    CVorbelDoc* doc = wxGetApp().new_empty_song();
    ASSERT_NE(doc, nullptr);
    gui_test::settle_song_windows(doc);
    wxCommandEvent sheet(wxEVT_MENU, menu_id(cmd::VIEW_MEASURES));
    g_main_frame->ProcessWindowEvent(sheet);
    gui_test::pump_until_idle();
    CMeasuresView* view = nullptr;
    for (wxView* v : doc->GetViewsVector())
        if (auto* m = dynamic_cast<CMeasuresView*>(v)) view = m;
    ASSERT_NE(view, nullptr);
    // The program's window smaller than the screen, off its middle.
    const bool maximized = g_main_frame->IsMaximized();
    const wxRect before = g_main_frame->GetRect();
    g_main_frame->Maximize(false);
    g_main_frame->SetSize(40, 30, 1000, 760);
    gui_test::pump_until([] { return g_main_frame->GetSize() == wxSize(1000, 760); }, 3000);
    gui_test::pump_events(200);
    ASSERT_TRUE(gui_test::activate(g_main_frame));
    // A click into the sheet, then Shift+B as the sheet takes it.
    wxWindow* canvas = view->canvas();
    wxUIActionSimulator sim;
    sim.MouseMove(canvas->ClientToScreen(wxPoint(canvas->GetClientSize().x / 2, canvas->GetClientSize().y - 20)));
    gui_test::pump_events(40);
    sim.MouseClick();
    gui_test::pump_events(200);
    gui_test::RealDialogs real;
    wxRect shown, owner = g_main_frame->GetScreenRect(), area;
    gui_test::Later look([&] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dlg = dynamic_cast<CLoadStyleDlg*>(w); dlg && dlg->IsShown()) {
                gui_test::pump_until([dlg] { return dlg->IsActive(); }, 3000);
                gui_test::pump_events(300);   // where the window manager put it
                shown = dlg->GetScreenRect();
                area = wxDisplay(dlg).GetClientArea();
                dlg->EndModal(wxID_CANCEL);
            }
    }, 800);
    sim.Char('B', wxMOD_SHIFT);
    ASSERT_TRUE(gui_test::pump_until([&] { return !shown.IsEmpty(); }, 5000));
    gui_test::pump_until_idle();
    const wxPoint middle = shown.GetPosition() + wxPoint(shown.width / 2, shown.height / 2);
    const wxPoint owner_middle = owner.GetPosition() + wxPoint(owner.width / 2, owner.height / 2);
    EXPECT_LE(std::abs(middle.x - owner_middle.x), 40) << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
    EXPECT_LE(std::abs(middle.y - owner_middle.y), 40) << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
    EXPECT_TRUE(area.Contains(shown));
    g_main_frame->SetSize(before);
    g_main_frame->Maximize(maximized);
    doc->Modify(false);
    wxGetApp().doc_manager()->CloseDocument(doc, true);
    gui_test::pump_events(20);
}

}  // namespace
