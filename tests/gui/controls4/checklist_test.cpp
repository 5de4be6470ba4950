// The Checklist dialog shown and answered with real clicks: the marks after OK with no
// change, after Check All and Uncheck All, after Cancel, an empty list, and Help
// disabled (F1 opening nothing) without a help id.
#include "gui/base/CHelpSystem.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CChecklistDlg.h"
#include "gui/controls/shared_dialogs.h"
#include "controls3/controls3_support.h"

#include <wx/checklst.h>

namespace {

using Marks = std::vector<std::uint8_t>;

class Checklist : public controls3::ControlFrame {
protected:
    // The dialog is shown without a modal loop, so the test goes on running and can click in it.
    // Waiting for activation makes sure that keys such as F1 reach the dialog.
    void show(CChecklistDlg& dlg) {
        ASSERT_TRUE(dlg.create());
        dlg.Move(40, 40);
        dlg.Show();
        dlg.Raise();
        ASSERT_TRUE(gui_test::activate(&dlg));
    }
    // Clicks 8 pixels right and 6 down from the button's corner, in screen coordinates.
    void click_item(CChecklistDlg& dlg, int id) {
        wxWindow* button = dlg.find_item(id);
        ASSERT_NE(button, nullptr);
        click_at(button->GetScreenRect().GetPosition() + wxPoint(8, 6));
    }
};

TEST_F(Checklist, MarksAfterEachButton) {
    struct CASE { std::vector<int> clicks; int result; Marks marks; };
    // Each case starts from the marks 0, 1, 0 and its last click closes the dialog. In the fourth,
    // Check All has ticked all three boxes, yet after Cancel m_checks must still read 0, 1, 0.
    const CASE cases[] = {
        {{IDOK}, IDOK, {0, 1, 0}},
        {{CHECKLIST_CHECK_ALL_ID, IDOK}, IDOK, {1, 1, 1}},
        {{CHECKLIST_UNCHECK_ALL_ID, IDOK}, IDOK, {0, 0, 0}},
        {{CHECKLIST_CHECK_ALL_ID, IDCANCEL}, IDCANCEL, {0, 1, 0}},
    };
    for (const CASE& c : cases) {
        CChecklistDlg dlg(frame);
        dlg.m_title = "Delete Grooves";
        dlg.m_message = "Select the grooves to delete";
        dlg.m_items = {"Verse", "Chorus", "Ending"};
        dlg.m_checks = {0, 1, 0};
        show(dlg);
        EXPECT_EQ(dlg.GetTitle(), "Delete Grooves");
        for (int id : c.clicks) click_item(dlg, id);
        // The click is only handled once events are pumped, so the return code and the marks are
        // read after the dialog has gone.
        ASSERT_TRUE(gui_test::pump_until([&] { return !dlg.IsShown(); }));
        EXPECT_EQ(dlg.GetReturnCode(), c.result);
        EXPECT_EQ(dlg.m_checks, c.marks) << c.clicks.front();
    }
}

// No items, marks or help id are set, so this runs on the dialog's defaults. OK must still work
// and leave no marks behind.
TEST_F(Checklist, EmptyListAndNoHelp) {
    CChecklistDlg dlg(frame);
    show(dlg);
    EXPECT_FALSE(dlg.find_item(HELP_BUTTON_ID)->IsEnabled());
    EXPECT_EQ(dlg.item<wxCheckListBox>(CHECKLIST_LIST_ID)->GetCount(), 0u);
    gui_test::key(WXK_F1);
    EXPECT_FALSE(g_help_system.is_open());
    click_item(dlg, IDOK);
    ASSERT_TRUE(gui_test::pump_until([&] { return !dlg.IsShown(); }));
    EXPECT_EQ(dlg.GetReturnCode(), IDOK);
    EXPECT_TRUE(dlg.m_checks.empty());
}

}  // namespace
