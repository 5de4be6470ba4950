// Every dialog, page and window of the program, opened at the font in use (the test is
// run again with a larger one), passes the layout check; a failing row names the
// window, the control and its text.
#include "app/ui/CPreferencesDlg.h"
#include "app/ui/CSAPrefsSubDlg.h"
#include "app/ui/preferences_command.h"
#include "controls/CTemplateDialog.h"
#include "gui_test_support.h"
#include "layout_check.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/testing.h>

#include <cstdlib>
#include <filesystem>

using namespace layout_test;

namespace {

// Controls whose text is cut by design.
const std::vector<ELIDED_CONTROL> ELIDED = {};

std::string template_name(const REGISTERED_TEMPLATE& r, const DIALOG_TEMPLATE& t) {
    std::string name = std::filesystem::path(r.file).stem().string() + ": " + r.name;
    if (t.title && *t.title) name += std::string(" \"") + t.title + "\"";
    return name;
}

}  // namespace

TEST(LayoutWalk, EveryTemplateTheBuilderKnows) {
    const auto& templates = registered_templates();
    ASSERT_GT(templates.size(), 60u);
    std::vector<LAYOUT_FAULT> faults;
    for (const REGISTERED_TEMPLATE& r : templates) {
        const DIALOG_TEMPLATE t = r.get();
        const std::string name = template_name(r, t);
        std::fprintf(stderr, "walking %s\n", name.c_str());   // names the window of any GTK warning
        auto* dlg = new CTemplateDialog(wxTheApp->GetTopWindow(), t);
        ASSERT_TRUE(dlg->create());
        dlg->Show();
        gui_test::pump_events(20);
        if (std::getenv("VORBEL_LAYOUT_SHOTS"))
            gui_test::keep_window_shot(dlg, "layout-" + std::filesystem::path(r.file).stem().string() + "-" +
                                                std::to_string(&r - templates.data()));
        const auto found = check_layout(dlg, name, ELIDED);
        faults.insert(faults.end(), found.begin(), found.end());
        dlg->Destroy();
        gui_test::pump_events(5);
    }
    std::printf("templates walked: %zu\n", templates.size());
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << describe(faults);
}

TEST(LayoutWalk, EveryPreferencesPage) {
    std::vector<LAYOUT_FAULT> faults;
    int pages = 0;
    gui_test::Answering<CPreferencesDlg> walk([&](CPreferencesDlg* d) {
        d->Show();
        for (int i = 0; i < d->page_count(); ++i) {
            EXPECT_TRUE(d->show_page(i));
            d->m_current_page = i;
            gui_test::pump_events(30);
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
