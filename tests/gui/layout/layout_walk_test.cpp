// Every dialog, page and window of the program, opened at the font in use (the test is
// run again with a larger one), passes the layout check; a failing row names the
// window, the control and its text. Enter typed into any field of a dialog presses its
// default button.
#include "gui/app/CAboutDlg.h"
#include "gui/app/CPreferencesDlg.h"
#include "gui/app/CSAPrefsSubDlg.h"
#include "gui/app/preferences_command.h"
#include "gui/base/window_placement.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CNeverShowAgainDlg.h"
#include "gui/controls/COwnerDrawButton.h"
#include "gui/controls/CTemplateDialog.h"
#include "gui_test_support.h"
#include "layout_check.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "gui/eventlist/CEventListDlg.h"
#include "gui/eventlist/CInsertEventDlg.h"
#include "gui/tracks/CChoosePatchDlg.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/eventfilter.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

using namespace layout_test;

namespace {

// Controls whose text is cut by design.
const std::vector<ELIDED_CONTROL> ELIDED = {};

// The buttons pressed while it lives, by window id; the presses go no further, so that
// the dialog stays open for the next key.
class ButtonPresses : public wxEventFilter {
public:
    ButtonPresses() { wxEvtHandler::AddFilter(this); }
    ~ButtonPresses() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_BUTTON) return Event_Skip;
        ids.push_back(event.GetId());
        return Event_Processed;
    }
    std::vector<int> ids;
};

// The template walks go in parts, each a test of its own, so that none comes near a
// test's time limit on a busy machine: a part takes every PARTS-th template.
constexpr std::size_t PARTS = 4;
bool in_part(std::size_t index, std::size_t part) { return index % PARTS == part; }

class LayoutWalkPart : public ::testing::TestWithParam<std::size_t> {};

// The dialog's fields that Enter does not belong to: every focusable control but the
// push buttons (each presses itself) and texts of several lines. One of each class is
// enough to show what its kind of control does with the key.
std::vector<wxWindow*> enter_fields(wxWindow* dialog) {
    std::vector<wxWindow*> fields;
    std::set<std::string> classes;
    std::function<void(wxWindow*)> visit = [&](wxWindow* w) {
        for (wxWindow* child : w->GetChildren()) {
            if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled()) continue;
            const auto* text = dynamic_cast<wxTextCtrl*>(child);
            if (dynamic_cast<wxButton*>(child) || dynamic_cast<COwnerDrawButton*>(child) || (text && text->IsMultiLine()))
                continue;
            const bool container = child->GetClassInfo() == wxCLASSINFO(wxPanel) || !child->AcceptsFocusFromKeyboard();
            if (container)
                visit(child);
            else if (classes.insert(wxString(child->GetClassInfo()->GetClassName()).utf8_string()).second)
                fields.push_back(child);
        }
    };
    visit(dialog);
    return fields;
}

// Shows the dialog, types Enter into each of its fields and expects the button of
// `default_id` pressed by each (none while it is disabled); a failing row names the
// dialog and the field's class.
void expect_enter_presses_default(wxWindow* dialog, const std::string& name, int default_id) {
    const wxWindow* default_button = dialog->FindWindow(default_id);
    const std::vector<int> expected =
        default_button && default_button->IsEnabled() ? std::vector<int>{default_id} : std::vector<int>{};
    dialog->Show();
    dialog->Raise();
    ASSERT_TRUE(gui_test::pump_until([&] { return dialog->IsShownOnScreen(); }, 3000)) << name;
    wxUIActionSimulator sim;
    // Without a window manager the keyboard follows the pointer.
    sim.MouseMove(dialog->GetScreenRect().GetPosition() + wxPoint(4, 4));
    // Under a window manager the keys go to the window it made active.
    gui_test::pump_until([&] { return gui_test::has_keyboard(static_cast<wxTopLevelWindow*>(dialog)); }, 1000);
    ButtonPresses presses;
    for (wxWindow* field : enter_fields(dialog)) {
        const std::string what = name + ", " + wxString(field->GetClassInfo()->GetClassName()).utf8_string() +
                                 " " + std::to_string(field->GetId());
        field->SetFocus();
        if (!gui_test::pump_until([&] { return focus_is_in(field); }, 1000)) {
            ADD_FAILURE() << what << " takes no focus";
            continue;
        }
        // GTK's list box takes Enter only with a row chosen.
        wxArrayInt chosen;
        if (auto* list = dynamic_cast<wxListBox*>(field); list && list->GetSelections(chosen) == 0) {
            if (list->IsEmpty()) list->Append("row");
            list->SetSelection(0);
        }
        presses.ids.clear();
        gui_test::key(WXK_RETURN);
        if (!expected.empty()) gui_test::pump_until([&] { return !presses.ids.empty(); }, 500);
        EXPECT_EQ(presses.ids, expected) << what;
    }
}

}  // namespace

TEST_P(LayoutWalkPart, EveryTemplateTheBuilderKnows) {
    const auto& templates = registered_templates();
    ASSERT_GT(templates.size(), 60u);
    std::vector<LAYOUT_FAULT> faults;
    std::size_t walked = 0;
    for (const REGISTERED_TEMPLATE& r : templates) {
        if (!in_part(std::size_t(&r - templates.data()), GetParam())) continue;
        ++walked;
        const DIALOG_TEMPLATE t = r.get();
        const std::string name = template_name(r, t);
        std::fprintf(stderr, "walking %s\n", name.c_str());   // names the window of any GTK warning
        auto* dlg = new CTemplateDialog(wxTheApp->GetTopWindow(), t);
        ASSERT_TRUE(dlg->create());
        dlg->Show();
        gui_test::display_caught_up();
        if (std::getenv("VORBEL_LAYOUT_SHOTS"))
            gui_test::keep_window_shot(dlg, "layout-" + std::filesystem::path(r.file).stem().string() + "-" +
                                                std::to_string(&r - templates.data()));
        const auto found = check_layout(dlg, name, ELIDED);
        faults.insert(faults.end(), found.begin(), found.end());
        dlg->Destroy();
        gui_test::pump_until_idle();
    }
    std::printf("templates walked: %zu of %zu\n", walked, templates.size());
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << describe(faults);
}

TEST(LayoutWalk, EveryPreferencesPage) {
    std::vector<LAYOUT_FAULT> faults;
    int pages = 0;
    gui_test::Answering<CPreferencesDlg> walk([&](CPreferencesDlg* d) {
        d->Show();
        // Laid out as the display shows it once the window manager framed it: before that
        // the tree can be allocated with a scroll bar it loses a moment later.
        gui_test::pump_until([d] { return window_placed(d); });
        gui_test::display_caught_up();
        for (int i = 0; i < d->page_count(); ++i) {
            EXPECT_TRUE(d->show_page(i));
            d->m_current_page = i;
            gui_test::pump_until_idle();
            std::fprintf(stderr, "walked Preferences page %d\n", i);
            const auto found = check_layout(d, "Preferences > page " + std::to_string(i), ELIDED);
            faults.insert(faults.end(), found.begin(), found.end());
            ++pages;
        }
        d->on_cancel();
        return d->GetReturnCode();
    });
    wxTestingModalHook hook(__FILE__, __LINE__, __func__);
    hook.AddExpectation(walk);
    run_preferences_command();
    hook.CheckUnmetExpectations();
    std::printf("preferences pages walked: %d\n", pages);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << describe(faults);
}

TEST_P(LayoutWalkPart, EnterInAnyFieldOfEveryTemplateDialogPressesItsDefaultButton) {
    if (std::getenv("GDK_DPI_SCALE")) GTEST_SKIP() << "keys do not change with the font";
    wxWindow* top = wxTheApp->GetTopWindow();
    int dialogs = 0;
    gui_test::key(WXK_SHIFT);
    const auto& templates = registered_templates();
    for (const REGISTERED_TEMPLATE& r : templates) {
        if (!in_part(std::size_t(&r - templates.data()), GetParam())) continue;
        const DIALOG_TEMPLATE t = r.get();
        int default_id = 0;
        for (const DIALOG_ITEM& item : t.items)
            if (item.kind == DLG_DEFAULT_BUTTON && default_id == 0) default_id = item.id;
        for (const DIALOG_ITEM& item : t.items)
            if (item.id == IDOK && default_id == 0) default_id = IDOK;
        if (default_id == 0) continue;   // a page or a form: its dialog has the buttons
        auto* dlg = new CTemplateDialog(top, t);
        ASSERT_TRUE(dlg->create());
        expect_enter_presses_default(dlg, template_name(r, t), dlg->find_item(default_id)->GetId());
        dlg->Destroy();
        gui_test::pump_until_idle();
        ++dialogs;
    }
    std::printf("dialogs walked: %d\n", dialogs);
}

INSTANTIATE_TEST_SUITE_P(Part, LayoutWalkPart, ::testing::Range<std::size_t>(0, PARTS));

TEST(LayoutWalk, EnterInAnyFieldOfEveryDialogInCodePressesItsDefaultButton) {
    if (std::getenv("GDK_DPI_SCALE")) GTEST_SKIP() << "keys do not change with the font";
    wxWindow* top = wxTheApp->GetTopWindow();
    int dialogs = 0;
    gui_test::key(WXK_SHIFT);
    // The dialogs laid out in code.
    CSong song;
    CEventList events;
    EVENT32 note{};
    note.status = 0x90;
    note.data1 = 60;
    events.append(note);
    struct PLAIN {
        const char* name;
        std::function<wxDialog*()> make;
    };
    const PLAIN plain[] = {
        {"Insert Event", [&]() -> wxDialog* {
             auto* d = new CInsertEventDlg(top);
             d->m_time_sig_list = &song.m_time_sig_list;
             d->prepare();
             return d;
         }},
        {"Event List", [&]() -> wxDialog* { return new CEventListDlg(top, events); }},
        {"Choose Patch", [&]() -> wxDialog* { return new CChoosePatchDlg(top, song, *song.m_tracks.get_at(0)); }},
        {"About", [&]() -> wxDialog* { return new CAboutDlg(top); }},
        {"welcome box", [&]() -> wxDialog* {
             auto* d = new CNeverShowAgainDlg(top);
             d->m_message_text = "Welcome";
             d->init_controls();
             return d;
         }},
    };
    for (const PLAIN& p : plain) {
        wxDialog* dlg = p.make();
        wxWindow* default_item = dlg->GetDefaultItem() ? dlg->GetDefaultItem() : dlg->FindWindow(wxID_OK);
        ASSERT_NE(default_item, nullptr) << p.name;
        expect_enter_presses_default(dlg, p.name, default_item->GetId());
        dlg->Destroy();
        gui_test::pump_until_idle();
        ++dialogs;
    }
    // Preferences, whose pages come and go: the first page's fields.
    gui_test::Answering<CPreferencesDlg> walk([&](CPreferencesDlg* d) {
        expect_enter_presses_default(d, "Preferences", d->find_item(IDOK)->GetId());
        return int(wxID_CANCEL);
    });
    wxTestingModalHook hook(__FILE__, __LINE__, __func__);
    hook.AddExpectation(walk);
    run_preferences_command();
    hook.CheckUnmetExpectations();
    std::printf("dialogs walked: %d\n", dialogs + 1);
}
