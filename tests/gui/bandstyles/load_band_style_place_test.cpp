// Load Band Style (Shift+B) typed in the chord sheet opens its dialog over the program's
// window, centred on it, on a desktop whose window manager places windows itself; a name
// it refuses stays in its name box selected.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "gui/base/window_placement.h"
#include "gui/document/CLoadStyleDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"
#include "common/test_support.h"
#include "gui_test_support.h"
#include "one_song_test.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdlib>

namespace {

// The dialog while it is up, else null.
CLoadStyleDlg* shown_dialog() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* dlg = dynamic_cast<CLoadStyleDlg*>(w); dlg && dlg->IsShown()) return dlg;
    return nullptr;
}

// A new song's chord sheet, where Shift+B opens the dialog.
class LoadBandStylePlace : public OneSongTest {
protected:
    void SetUp() override {
        OneSongTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        wxCommandEvent sheet(wxEVT_MENU, menu_id(cmd::VIEW_MEASURES));
        g_main_frame->ProcessWindowEvent(sheet);
        gui_test::pump_until_idle();
        for (wxView* v : doc->GetViewsVector())
            if (auto* m = dynamic_cast<CMeasuresView*>(v)) view = m;
        ASSERT_NE(view, nullptr);
    }
    // A click into the sheet, so that the Shift+B typed next is the sheet's.
    void click_sheet() {
        wxWindow* canvas = view->canvas();
        EXPECT_TRUE(gui_test::click_at(canvas, wxPoint(canvas->GetClientSize().x / 2, canvas->GetClientSize().y - 20)));
    }

    CMeasuresView* view = nullptr;
};

TEST_F(LoadBandStylePlace, TheDialogOpensCentredOnTheProgramsWindow) {
    // The program's window smaller than the screen, off its middle.
    const bool maximized = g_main_frame->IsMaximized();
    const wxRect before = g_main_frame->GetRect();
    gui_test::resize(g_main_frame, wxSize(1000, 760));
    ASSERT_TRUE(gui_test::move_window(g_main_frame, wxPoint(40, 30)))
        << frame_rect(g_main_frame).x << "," << frame_rect(g_main_frame).y;
    ASSERT_TRUE(gui_test::activate(g_main_frame));
    click_sheet();
    gui_test::RealDialogs real;
    wxRect shown, owner = g_main_frame->GetScreenRect(), area;
    gui_test::WhenReady look([] { return shown_dialog() != nullptr; }, [&] {
        CLoadStyleDlg* dlg = shown_dialog();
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
}

// After "Path does not exist" the refused name is selected in the name box, as a file
// dialog leaves it: the next name typed replaces it instead of being added to it.
TEST_F(LoadBandStylePlace, ARefusedPathIsSelectedForTheNextName) {
    ASSERT_TRUE(gui_test::activate(g_main_frame));
    click_sheet();
    gui_test::RealDialogs real;
    test::BoxRecorder boxes;
    std::string after;
    bool done = false;
    gui_test::WhenReady in_dialog([] { return shown_dialog() && shown_dialog()->IsActive(); }, [&] {
        CLoadStyleDlg* dlg = shown_dialog();
        wxTextCtrl* name = dlg->name_edit();
        EXPECT_TRUE(gui_test::click_at(name, wxPoint(name->GetSize().x / 2, name->GetSize().y / 2)));
        name->ChangeValue("nosuchfolder/Mine");
        name->SetInsertionPointEnd();
        gui_test::key(WXK_RETURN);
        gui_test::pump_until([&] { return !boxes.boxes.empty(); });
        gui_test::type_keys("rock", 10);
        gui_test::pump_until([&] { return name->GetValue().EndsWith("rock"); });
        after = name->GetValue().utf8_string();
        dlg->EndModal(wxID_CANCEL);
        done = true;
    });
    gui_test::key('B', wxMOD_SHIFT);
    ASSERT_TRUE(gui_test::pump_until([&] { return done; }, 10000));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Mine.bsty\nPath does not exist.\nCheck the path and try again.");
    EXPECT_EQ(after, "rock");
}

}  // namespace
