// Space on a check box or radio button that has the keys, in every window of the main
// window that holds them (each style page, the progression style window, the chord voicing
// editor, the Style Builder's pages): the control changes and the song stays silent. The
// control takes the keys from a press released beside it, which changes nothing itself.
// Space plays only where the keys are on no such control.
#include "focus_support.h"
#include "style_page_cases.h"

#include "common/test_support.h"
#include "gui/base/shell_hooks.h"
#include "core/styles/progression_settings.h"
#include "gui/app/view_window_commands.h"
#include "gui/compose/CSongProgressionStyleView.h"
#include "gui/document/doc_command_hooks.h"
#include "gui/mixingboard/CMixingBoardWnd.h"
#include "gui/styleeditor/CEditBandStyleFormMix.h"
#include "gui/styleeditor/CWizardStyleChildFrame.h"
#include "gui/styleeditor/CWizardStylePage.h"

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/weakref.h>

#include <functional>
#include <vector>

namespace {

// Whether a panel of the pane that does not hold the control lies over it, where the
// user could not press the control.
bool covered(wxWindow* control, const wxWindow* pane, const wxRect& at) {
    for (const wxWindow* child : pane->GetChildren())
        if (dynamic_cast<const wxPanel*>(child) && child->IsShown() && !child->IsDescendant(control) &&
            child->GetRect().Intersects(at))
            return true;
    return false;
}

// The check boxes and radio buttons inside `outer`, shown and enabled, whole in the
// client area of `pane` and under no other panel of it, or not (`hidden`).
void toggles(wxWindow* outer, const wxWindow* pane, std::vector<wxWindow*>& shown, int& hidden) {
    for (wxWindow* child : outer->GetChildren()) {
        if (!child->IsShownOnScreen() || !child->IsEnabled()) continue;
        if (dynamic_cast<wxCheckBox*>(child) || dynamic_cast<wxRadioButton*>(child)) {
            const wxRect at(pane->ScreenToClient(child->GetScreenPosition()), child->GetSize());
            if (wxRect(pane->GetClientSize()).Contains(at) && !covered(child, pane, at)) shown.push_back(child);
            else ++hidden;
            continue;
        }
        toggles(child, pane, shown, hidden);
    }
}

bool value_of(const wxWindow* w) {
    if (const auto* box = dynamic_cast<const wxCheckBox*>(w)) return box->GetValue();
    return static_cast<const wxRadioButton*>(w)->GetValue();
}

class SpaceOnControls : public StylePagesFixture {
protected:
    void SetUp() override {
        StylePagesFixture::SetUp();
        open_with_ctrl_3();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(gui_test::activate(g_main_frame));
    }

    // Space on every check box and radio button of the window `root`, whose part shown
    // is `pane`; `again` finds the window anew after a change made it over. The counts
    // printed name the window.
    void walk(const std::string& name, const std::function<wxWindow*()>& root, const std::function<wxWindow*()>& pane) {
        std::vector<wxWindow*> shown;
        int hidden = 0;
        toggles(root(), pane(), shown, hidden);
        std::vector<int> ids;
        for (wxWindow* w : shown) ids.push_back(w->GetId());
        int changed = 0;
        for (const int id : ids) {
            wxWindow* control = root()->FindWindow(id);
            ASSERT_NE(control, nullptr) << name << ": control " << id << " gone";
            SCOPED_TRACE(name + ": \"" + control->GetLabel().utf8_string() + "\"");
            space_on(control, root);
            changed += HasFailure() ? 0 : 1;
        }
        std::printf("%s: Space on %zu check boxes and radio buttons (%d changed as they should, %d out of the pane left out)\n",
                    name.c_str(), ids.size(), changed, hidden);
    }

    // A press on the control let go beside it gives it the keys and changes nothing; Space
    // then changes it (a check box back again with a second Space, so that it leaves the
    // others as they were), and the song stays silent.
    void space_on(wxWindow* control, const std::function<wxWindow*()>& root) {
        const int id = control->GetId();
        const bool radio = dynamic_cast<wxRadioButton*>(control) != nullptr;
        const bool before = value_of(control);
        const auto changes_to = [&](bool value) {
            wxWindow* now = root()->FindWindow(id);   // a change may make the page over
            if (!now || !press_beside(now)) return false;
            focus_test::key(WXK_SPACE);
            return gui_test::pump_until([&] {
                now = root()->FindWindow(id);
                return now && value_of(now) == value;
            });
        };
        EXPECT_TRUE(changes_to(radio || !before)) << "Space left it as it was";
        if (!radio) {
            EXPECT_TRUE(changes_to(before)) << "a second Space left it as it was";
        }
        gui_test::display_caught_up();
        EXPECT_EQ(plays.count, 0) << "Space played the song";
    }

    // A press on the control let go beside it: the control takes the keys, unchanged.
    bool press_beside(wxWindow* control) {
        const bool before = value_of(control);
        const wxSize size = control->GetSize();
        EXPECT_TRUE(gui_test::press_at(control, wxPoint(std::min(8, size.x / 2), size.y / 2)));
        gui_test::move_to(control, wxPoint(size.x / 2, -size.y));
        gui_test::release();
        EXPECT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == control; }))
            << "the press left the keys on another window";
        EXPECT_EQ(value_of(control), before) << "a press let go off the control changed it";
        return wxWindow::FindFocus() == control && value_of(control) == before;
    }

    wxWindow* page() { return view->page(); }

    focus_test::PlayRequests plays;
    test::BoxRecorder boxes;
};

class SpaceOnStylePage : public SpaceOnControls, public ::testing::WithParamInterface<PAGE_CASE> {};

TEST_P(SpaceOnStylePage, ChangesEachCheckBoxAndRadioButtonAndPlaysNothing) {
    const PAGE_CASE& c = GetParam();
    show(c);
    walk(std::string(c.name) + " page", [this] { return page(); }, [this] { return page(); });
}

INSTANTIATE_TEST_SUITE_P(Page, SpaceOnStylePage, ::testing::ValuesIn(STYLE_PAGE_CASES), page_case_name);

// Where the keys are on no such control (the mixing board), Space plays.
TEST_F(SpaceOnControls, PlaysAndStopsWhereTheKeysAreOnNoSuchControl) {
    show({"BandStyleMix", STYLE_PAGE::BAND_STYLE_MIX, BAND_STYLE_PAGE_MIX});
    const std::optional<wxPoint> at = free_board_place(page());
    ASSERT_TRUE(at);
    auto* mix = static_cast<CEditBandStyleFormMix*>(page());
    focus_test::click(mix->board(), *at);
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == mix->board(); }));
    focus_test::key(WXK_SPACE);
    EXPECT_TRUE(gui_test::pump_until([&] { return plays.count == 1; })) << "Space did not play";
}

// The other windows of the main window that hold check boxes.
TEST_F(SpaceOnControls, ChangesTheCheckBoxesOfTheOtherWindowsAndPlaysNothing) {
    CSongProgressionStyleView* progression = open_progression_window();
    ASSERT_NE(progression, nullptr);
    walk("progression style window", [&] { return progression->GetFrame(); }, [&] { return progression->GetFrame(); });

    wxView* voicings = open_song_view(doc, wxGetApp().m_chord_voicings_template);
    ASSERT_NE(voicings, nullptr);
    gui_test::pump_until_idle();
    walk("chord voicing editor", [&] { return voicings->GetFrame(); }, [&] { return voicings->GetFrame(); });

    ASSERT_NE(open_song_view(doc, wxGetApp().m_style_wizard_template), nullptr);
    CWizardStyleChildFrame* builder = find_style_builder(doc);
    ASSERT_NE(builder, nullptr);
    builder->m_data.m_band_style_id = band(0).id;
    const std::pair<int, const char*> pages[] = {{SB_PAGE_FROM_SCRATCH, "New Band Style Properties"},
                                                 {SB_PAGE_ADD_MUSICIANS, "Add Musicians"},
                                                 {SB_PAGE_LAUNCH_MIDI_TO_STYLE, "MIDI To Style"}};
    for (const auto& [code, title] : pages) {
        builder->go_to_page(code);
        gui_test::pump_until_idle();
        ASSERT_EQ(builder->page()->code(), code);
        walk(std::string("Style Builder page \"") + title + "\"", [&] { return builder->page(); },
             [&] { return builder->page(); });
    }
    builder->close_without_asking(doc, false);
}

}  // namespace
