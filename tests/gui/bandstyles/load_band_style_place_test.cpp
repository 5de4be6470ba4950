// Load Band Style (Shift+B) typed in the chord sheet opens its dialog over the program's
// window, centred on it, on a desktop whose window manager places windows itself.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "gui/base/window_placement.h"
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
    gui_test::resize(g_main_frame, wxSize(1000, 760));
    ASSERT_TRUE(gui_test::move_window(g_main_frame, wxPoint(40, 30)))
        << frame_rect(g_main_frame).x << "," << frame_rect(g_main_frame).y;
    ASSERT_TRUE(gui_test::activate(g_main_frame));
    // A click into the sheet, then Shift+B as the sheet takes it.
    wxWindow* canvas = view->canvas();
    EXPECT_TRUE(gui_test::click_at(canvas, wxPoint(canvas->GetClientSize().x / 2, canvas->GetClientSize().y - 20)));
    gui_test::RealDialogs real;
    wxRect shown, owner = g_main_frame->GetScreenRect(), area;
    const auto dialog = [] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dlg = dynamic_cast<CLoadStyleDlg*>(w); dlg && dlg->IsShown()) return dlg;
        return static_cast<CLoadStyleDlg*>(nullptr);
    };
    gui_test::WhenReady look([&] { return dialog() != nullptr; }, [&] {
        CLoadStyleDlg* dlg = dialog();
        gui_test::pump_until([dlg] { return dlg->IsActive() && window_placed(dlg); }, 3000);   // where it was put
        shown = dlg->GetScreenRect();
        area = wxDisplay(dlg).GetClientArea();
        dlg->EndModal(wxID_CANCEL);
    });
    gui_test::key('B', wxMOD_SHIFT);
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
    gui_test::pump_until_idle();
}

}  // namespace
