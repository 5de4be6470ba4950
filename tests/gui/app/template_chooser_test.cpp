// File > New's template chooser shows its whole caption in the window manager's title bar.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/settings.h>

namespace {

void run_file_new() {
    wxCommandEvent run(wxEVT_MENU, menu_id(cmd::FILE_NEW));
    g_main_frame->ProcessWindowEvent(run);
    gui_test::pump_until_idle();
}

TEST(TemplateChooser, TheCaptionFitsTheTitleBar) {
    // The first File > New takes the default template without asking.
    if (wxGetApp().first_file_new_pending()) {
        run_file_new();
        if (CVorbelDoc* first = wxGetApp().get_active_document()) {
            first->Modify(false);
            wxGetApp().doc_manager()->CloseDocument(first, true);
            gui_test::pump_until_idle();
        }
    }
    ASSERT_TRUE(gui_test::activate(g_main_frame));
    gui_test::RealDialogs real;
    wxString title;
    int width = 0, needed = 0;
    const auto chooser = [] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dlg = dynamic_cast<wxSingleChoiceDialog*>(w); dlg && dlg->IsShown()) return dlg;
        return static_cast<wxSingleChoiceDialog*>(nullptr);
    };
    gui_test::WhenReady look([&] { return chooser() != nullptr; }, [&] {
            if (wxSingleChoiceDialog* dlg = chooser()) {
                gui_test::pump_until([dlg] { return dlg->IsActive(); }, 3000);
                title = dlg->GetTitle();
                width = dlg->GetSize().x;
                // The title bar's text in a bold face, beside the icon and three buttons.
                wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
                int bold_width = 0;
                dlg->GetTextExtent(title, &bold_width, nullptr, nullptr, nullptr, &bold);
                needed = bold_width + 4 * 24;
                dlg->EndModal(wxID_CANCEL);
            }
    });
    run_file_new();
    ASSERT_FALSE(title.empty());
    EXPECT_EQ(title, "New Song - Select Song Template");
    EXPECT_GE(width, needed);
}

}  // namespace
