// Tab and Shift+Tab on every page of the Style Builder, typed on the display's keyboard:
// each visits every control of the page in order, round and round, and the keys stay in
// the Builder, which stays the active window.
#include "style_builder_fixture.h"

#include "gui/controls/CValueEdit.h"
#include "gui/styleeditor/CWizardStyleBandStylePages.h"
#include "gui/styleeditor/CWizardStyle_Main.h"

#include <wx/anybutton.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool is_control(const wxWindow* w) {
    const auto* radio = dynamic_cast<const wxRadioButton*>(w);
    return dynamic_cast<const wxTextCtrl*>(w) || dynamic_cast<const wxChoice*>(w) || dynamic_cast<const wxComboCtrl*>(w) ||
           dynamic_cast<const wxCheckBox*>(w) || (radio && radio->GetValue()) || dynamic_cast<const COwnerDrawButton*>(w) ||
           dynamic_cast<const wxAnyButton*>(w) || dynamic_cast<const wxListBox*>(w) || dynamic_cast<const wxListCtrl*>(w);
}

// The page's controls a user can use, in the order of the page: fields, lists, boxes
// and buttons, shown and enabled; of a group of radio buttons the one chosen.
void controls(wxWindow* outer, std::vector<wxWindow*>& found) {
    for (wxWindow* child : outer->GetChildren()) {
        if (!child->IsShownOnScreen() || !child->IsEnabled()) continue;
        if (is_control(child)) found.push_back(child);
        else controls(child, found);
    }
}

std::string name_of(const wxWindow* w) {
    if (!w) return "no window";
    const std::string label = w->GetLabel().utf8_string();
    return wxString(w->GetClassInfo()->GetClassName()).utf8_string() + " " + std::to_string(w->GetId()) +
           (label.empty() ? "" : " \"" + label + "\"");
}

class BuilderTab : public StyleBuilderTest {
protected:
    // A real click on the page's button of the id; false when it left the page as it was.
    bool click_button(int id) {
        CWizardStylePage* before = page();
        wxWindow* b = before ? before->button(id) : nullptr;
        if (!b || !b->IsShownOnScreen()) return false;
        gui_test::click_at(b, wxPoint(b->GetClientSize().x / 2, b->GetClientSize().y / 2));
        gui_test::pump_until_idle();
        return page() != before;
    }
    // The window the keys are on after `key`; what went wrong when they left the Builder
    // or it is no longer the active window.
    std::string after_key(int key, int modifiers) {
        wxWindow* before = wxWindow::FindFocus();
        gui_test::key(key, modifiers);
        gui_test::pump_until([&] { return wxWindow::FindFocus() != before; }, 1000);
        wxWindow* now = wxWindow::FindFocus();
        if (g_main_frame->GetActiveChild() != frame || !gui_test::has_keyboard(g_main_frame)) return "the Builder lost the keys";
        if (!page() || !frame->IsDescendant(now)) return "the keys left the Builder for " + name_of(now);
        return name_of(now);
    }
};

// Pages 1 to 10 (the first page holds pictures only, Tab steps through them as well).
TEST_F(BuilderTab, TabAndShiftTabGoRoundEveryPageAndStayInTheBuilder) {
    ASSERT_EQ(doc->song().add_band_styles(1), 0);
    open();
    frame->m_data.m_band_style_id = doc->song().m_isr_song->band_styles.back().id;
    ASSERT_TRUE(gui_test::activate(g_main_frame));
    int pages = 0, stops = 0;
    for (int code = SB_PAGE_MAIN; code <= SB_PAGE_LAUNCH_MIDI_TO_STYLE; ++code) {
        frame->go_to_page(code);
        gui_test::pump_until_idle();
        gui_test::display_caught_up();   // laid out by the toolkit too: a list's rows are sized then
        ASSERT_EQ(page_code(), code);
        SCOPED_TRACE("page " + std::to_string(code));
        std::vector<wxWindow*> expected;
        controls(frame, expected);   // the page's, then its foot row's
        ASSERT_FALSE(expected.empty());
        std::vector<std::string> names;
        for (wxWindow* w : expected) names.push_back(name_of(w));
        // The page shown takes the keys in one of its controls.
        std::size_t first = names.size();
        gui_test::pump_until([&] {
            first = std::find(expected.begin(), expected.end(), wxWindow::FindFocus()) - expected.begin();
            return first < names.size();
        });
        ASSERT_LT(first, names.size()) << "the page opened with the keys on " << name_of(wxWindow::FindFocus());
        const std::size_t n = names.size();
        for (std::size_t i = 1; i <= n; ++i) ASSERT_EQ(after_key(WXK_TAB, wxMOD_NONE), names[(first + i) % n]) << "Tab " << i;
        for (std::size_t i = 1; i <= n; ++i)
            ASSERT_EQ(after_key(WXK_TAB, wxMOD_SHIFT), names[(first + n - i) % n]) << "Shift+Tab " << i;
        ++pages;
        stops += static_cast<int>(names.size());
    }
    std::printf("Style Builder: Tab and Shift+Tab round %d pages, %d controls\n", pages, stops);
    frame->close_without_asking(doc, false);
    EXPECT_TRUE(wait_closed());
}

}  // namespace

// Create a New Band Style, Start with empty band style, a name, Next: on Select Band
// Style Location the user types 9, Tab, 9, Tab, 12, and the three fields hold them.
TEST_F(BuilderTab, TheLocationTakesMeasuresTypedWithTabBetween) {
    open();
    ASSERT_TRUE(gui_test::activate(g_main_frame));
    ASSERT_TRUE(click_button(SB_MAIN_CREATE_ID));
    ASSERT_TRUE(click_button(SB_EMPTY_BAND_STYLE_ID));
    auto* name = page()->item<wxTextCtrl>(SB_NAME_ID);
    ASSERT_NE(name, nullptr);
    gui_test::click_at(name, wxPoint(4, name->GetClientSize().y / 2));
    gui_test::type_keys("Bossa", 20);
    ASSERT_TRUE(click_button(STYLE_BUILDER_NEXT_ID));
    ASSERT_EQ(page_code(), SB_PAGE_LOCATION);
    auto* place = page()->item<CValueEdit>(SB_PLACE_MEASURE_ID);
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == place->text_ctrl(); }));
    for (const char* typed : {"9", "\t", "9", "\t", "12"}) {
        if (*typed == '\t') gui_test::key(WXK_TAB);
        else gui_test::type_keys(typed, 20);
    }
    EXPECT_EQ(place->get_value(), 9);
    EXPECT_EQ(page()->item<CValueEdit>(SB_LOOP_FROM_ID)->get_value(), 9);
    EXPECT_EQ(page()->item<CValueEdit>(SB_LOOP_TO_ID)->get_value(), 12);
    EXPECT_EQ(wxWindow::FindFocus(), page()->item<CValueEdit>(SB_LOOP_TO_ID)->text_ctrl());
    EXPECT_EQ(g_main_frame->GetActiveChild(), frame) << "the Builder is no longer the active window";
    frame->close_without_asking(doc, false);
    EXPECT_TRUE(wait_closed());
}
