// Help in every dialog, walked from the program's own tables: each template's Help button
// names its help context (or says its dialog is told one at run time), the context has its
// own part of the help book (help_pages.cpp), and F1 typed in the dialog shows the same
// topic as a click on its Help button; the same for the dialogs laid out in code.
#include "gui/app/CPreferencesDlg.h"
#include "gui/app/preferences_command.h"
#include "gui/base/CHelpSystem.h"
#include "gui/base/command_ids.h"
#include "gui/base/help_pages.h"
#include "gui/controls/CTemplateDialog.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/eventlist/CInsertEventDlg.h"
#include "gui/tracks/CChoosePatchDlg.h"
#include "core/song/CSong.h"
#include "gui_test_support.h"
#include "layout_check.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/testing.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

using namespace layout_test;

namespace {

// A template dialog told its topic by its caller is walked with this one.
constexpr int STAND_IN_CONTEXT = 411;

// The walk goes in parts, each a test of its own, so that none comes near a test's time
// limit on a busy machine: a part takes every PARTS-th template.
constexpr std::size_t PARTS = 3;

const DIALOG_ITEM* help_item(const DIALOG_TEMPLATE& t) {
    for (const DIALOG_ITEM& item : t.items)
        if (item.id == HELP_BUTTON_ID) return &item;
    return nullptr;
}

// What F1 and the Help button of the dialog (which `open` shows modally) showed, as
// "F1 <topic>, Help <topic>"; or what went wrong.
std::string topics_asked(const std::function<void()>& open, int button_id) {
    int by_f1 = 0, by_button = 0;
    const std::string fault = gui_test::in_modal_dialog(open, nullptr, [&](wxDialog* d) {
        by_f1 = gui_test::asked_help_topic(d, true, button_id);
        by_button = gui_test::asked_help_topic(d, false, button_id);
        return std::string();
    });
    return fault.empty() ? "F1 " + std::to_string(by_f1) + ", Help " + std::to_string(by_button) : fault;
}

std::string both(int topic) { return "F1 " + std::to_string(topic) + ", Help " + std::to_string(topic); }

}  // namespace

TEST(DialogHelpTable, EveryHelpButtonNamesATopicWithItsOwnPartOfTheBook) {
    int named = 0, told = 0;
    for (const REGISTERED_TEMPLATE& r : registered_templates()) {
        const DIALOG_TEMPLATE t = r.get();
        const DIALOG_ITEM* help = help_item(t);
        if (!help) continue;
        const std::string name = template_name(r, t);
        if (help->help_context == HELP_FROM_CALLER) {
            ++told;
            continue;
        }
        ++named;
        const char* page = find_help_page(help->help_context);
        EXPECT_NE(page, nullptr) << name << ": context " << help->help_context << " has no page";
        if (page) {
            EXPECT_STRNE(page, "index.htm") << name << ": context " << help->help_context;
        }
    }
    std::printf("Help buttons: %d with their topic in the table, %d told theirs at run time\n", named, told);
    EXPECT_GT(named, 40);
}

class DialogHelpWalk : public ::testing::TestWithParam<std::size_t> {};

TEST_P(DialogHelpWalk, F1InEveryTemplateDialogShowsTheTopicOfItsHelpButton) {
    if (std::getenv("GDK_DPI_SCALE")) GTEST_SKIP() << "help does not change with the font";
    gui_test::RealDialogs real;
    const auto& templates = registered_templates();
    int walked = 0;
    for (std::size_t i = GetParam(); i < templates.size(); i += PARTS) {
        const DIALOG_TEMPLATE t = templates[i].get();
        const DIALOG_ITEM* help = help_item(t);
        if (!help) continue;
        const std::string name = template_name(templates[i], t);
        std::fprintf(stderr, "walking %s\n", name.c_str());   // names the window of any GTK warning
        const int topic = help->help_context == HELP_FROM_CALLER ? STAND_IN_CONTEXT : help->help_context;
        auto* dlg = new CTemplateDialog(wxTheApp->GetTopWindow(), t);
        dlg->set_help_context(topic);
        EXPECT_EQ(topics_asked([dlg] { dlg->run(); }, HELP_BUTTON_ID), both(topic)) << name;
        dlg->Destroy();
        gui_test::pump_events(5);
        ++walked;
    }
    std::printf("dialogs with a Help button walked: %d\n", walked);
}

INSTANTIATE_TEST_SUITE_P(Part, DialogHelpWalk, ::testing::Range<std::size_t>(0, PARTS));

TEST(DialogHelpWalkInCode, F1InEveryDialogLaidOutInCodeShowsTheTopicOfItsHelpButton) {
    if (std::getenv("GDK_DPI_SCALE")) GTEST_SKIP() << "help does not change with the font";
    gui_test::RealDialogs real;
    wxWindow* top = wxTheApp->GetTopWindow();
    CSong song;
    struct PLAIN {
        const char* name;
        std::function<wxDialog*()> make;
        int topic;
    };
    const PLAIN plain[] = {
        {"Insert Event",
         [&]() -> wxDialog* {
             auto* d = new CInsertEventDlg(top);
             d->m_time_sig_list = &song.m_time_sig_list;
             d->prepare();
             return d;
         },
         INSERT_EVENT_HELP_ID},
        {"Choose Patch", [&]() -> wxDialog* { return new CChoosePatchDlg(top, song, *song.m_tracks.get_at(0)); },
         CHOOSE_PATCH_HELP_ID},
    };
    for (const PLAIN& p : plain) {
        wxDialog* dlg = p.make();
        EXPECT_EQ(topics_asked([dlg] { dlg->ShowModal(); }, wxID_HELP), both(p.topic)) << p.name;
        dlg->Destroy();
        gui_test::pump_events(5);
    }
    // Preferences shows the topic of the page shown.
    int by_f1 = 0, by_button = 0;
    const std::string fault = gui_test::in_modal_dialog(run_preferences_command, nullptr, [&](wxDialog* d) {
        by_f1 = gui_test::asked_help_topic(d, true, menu_id(CPreferencesDlg::HELP_ID));
        by_button = gui_test::asked_help_topic(d, false, menu_id(CPreferencesDlg::HELP_ID));
        return std::string();
    });
    EXPECT_EQ(fault, "");
    EXPECT_GT(by_f1, 0);
    EXPECT_EQ(by_f1, by_button) << "Preferences";
}
