// Presses where no control takes keys, as a user makes them beside the tracks window:
// the window pressed comes forward and owns the keys itself, so that Delete, Down and
// typed text change nothing in it or in the window the keys came from. A press on the
// main window's transport bar leaves the keys with the active window itself; keys never
// stay on a control scrolled out of view; a field given the keys back keeps its text.
#include "focus_support.h"
#include "style_page_cases.h"

#include "common/test_support.h"
#include "gui/app/CTransportBar.h"
#include "gui/base/toolkit_calls.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/styleeditor/CEditMusicianForm.h"
#include "gui/styleeditor/CStyleEditorToolbar.h"

#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>

namespace {

using focus_test::describe;

// A click of the display's mouse that no window of the program may hear (a scroll bar,
// a greyed control): the caller waits for what it does.
void toolkit_click(wxWindow* window, const wxPoint& at) {
    gui_test::pointer_to(window->ClientToScreen(at));
    wxUIActionSimulator().MouseClick();
}

// The place of a window's vertical scroll bar, in its client coordinates, half way down
// (`from_bottom`: near its lower end, below the thumb of a view at its top).
wxPoint scroll_bar_place(const wxWindow* window, bool from_bottom = false) {
    const wxSize client = window->GetClientSize(), whole = window->GetSize();
    return wxPoint((client.x + whole.x) / 2, from_bottom ? whole.y - 12 : client.y / 2);
}

// A place of the window's client area on none of its children, away from the edges,
// looked for from the lower right corner.
wxPoint free_place(const wxWindow* window) {
    const wxSize size = window->GetClientSize();
    for (int y = size.y - 12; y > 12; y -= 4)
        for (int x = size.x - 12; x > 12; x -= 4) {
            bool free = true;
            for (const wxWindow* child : window->GetChildren())
                free = free && !(child->IsShown() && child->GetRect().Inflate(3).Contains(wxPoint(x, y)));
            if (free) return wxPoint(x, y);
        }
    return wxDefaultPosition;
}

class PressRoad : public StylePagesOverTracks {
protected:
    void SetUp() override {
        StylePagesOverTracks::SetUp();
        if (HasFatalFailure()) return;
        show({"MusicianMain", STYLE_PAGE::MUSICIAN_MAIN, MUSICIAN_PAGE_MAIN});
    }

    wxWindow* frame_of(wxView* v) const { return v->GetFrame(); }
    // The window came forward with the keys on itself.
    bool owns_keys(wxView* v) {
        return gui_test::pump_until([&] {
            return wxGetApp().get_active_view() == v && wxWindow::FindFocus() == frame_of(v);
        });
    }

    // What a key that reached the tracks window, the tree or the page would change.
    std::string state() {
        std::string s = std::to_string(song().m_tracks.count()) + " tracks, " + song().m_tracks[0]->m_name + ", " +
                        std::to_string(band(0).musicians.count()) + " musicians, node " + std::to_string(view->selected_id());
        if (auto* align = dynamic_cast<wxCheckBox*>(view->page()->FindWindow(MUSICIAN_FORM_ALIGN_ID)))
            s += align->GetValue() ? ", aligned" : ", not aligned";
        return s + ", " + std::to_string(boxes.boxes.size()) + " boxes";
    }
    void expect_keys_change_nothing(const std::vector<int>& codes) {
        const std::string before = state();
        for (const int code : codes) focus_test::key(code);
        gui_test::pump_until_idle();
        gui_test::display_caught_up();
        EXPECT_EQ(state(), before);
    }

    test::BoxRecorder boxes;
    focus_test::PlayRequests plays;
};

// Each place of the style editor that takes no keys, pressed with the keys on the
// tracks window: the style editor comes forward owning them; Delete and Down change
// neither the tracks nor the tree nor the page.
TEST_F(PressRoad, APressWhereNoControlTakesKeysLeavesThemWithTheWindowItself) {
    struct PLACE {
        const char* name;
        std::function<std::pair<wxWindow*, wxPoint>()> find;
    };
    const PLACE places[] = {
        {"the sash between tree and page",
         [&] {
             CStyleEditorSplitter* splitter = view->splitter();
             return std::pair<wxWindow*, wxPoint>(
                 splitter, wxPoint(splitter->GetSashPosition() + splitter->GetSashSize() / 2, splitter->GetClientSize().y / 2));
         }},
        {"the page's scroll bar", [&] { return std::pair<wxWindow*, wxPoint>(view->page(), scroll_bar_place(view->page())); }},
        {"a label",
         [&] {
             wxWindow* label = nullptr;
             for (wxWindow* child : view->page()->GetChildren())
                 if (!label && dynamic_cast<wxStaticText*>(child) && child->IsShownOnScreen() &&
                     !shown_part(child, view->page()).IsEmpty())
                     label = child;
             return std::pair<wxWindow*, wxPoint>(label, wxPoint(4, label ? label->GetSize().y / 2 : 0));
         }},
        {"the page's background", [&] { return std::pair<wxWindow*, wxPoint>(view->page(), free_place(view->page())); }},
        {"a greyed tool button",
         [&] {
             wxWindow* greyed = nullptr;
             for (wxWindow* child : view->toolbar()->GetChildren())
                 if (!greyed && child->IsShown() && !child->IsEnabled()) greyed = child;
             return std::pair<wxWindow*, wxPoint>(greyed, greyed ? wxPoint(greyed->GetSize().x / 2, greyed->GetSize().y / 2) : wxPoint());
         }},
    };
    for (const PLACE& place : places) {
        SCOPED_TRACE(place.name);
        click_tracks();
        const auto [window, at] = place.find();
        ASSERT_NE(window, nullptr);
        toolkit_click(window, at);
        ASSERT_TRUE(owns_keys(view)) << "the keys are on " << describe(wxWindow::FindFocus());
        expect_keys_change_nothing({WXK_DELETE, WXK_DOWN});
    }
}

// Keys on the page's first check box; the wheel scrolls the page until the box is above
// the pane's edge: Space then asks to play rather than ticking the hidden box.
TEST_F(PressRoad, KeysLeaveAControlScrolledOutOfView) {
    // A low pane, which shows a part of the page.
    stack_song_windows(view, tracks, g_main_frame->GetNotebook()->GetClientSize().y * 3 / 4);
    gui_test::pump_until_idle();
    auto* box = dynamic_cast<wxCheckBox*>(view->page()->FindWindow(MUSICIAN_FORM_SET_NAME_ID));
    ASSERT_NE(box, nullptr);
    const bool ticked = box->GetValue();
    ASSERT_TRUE(gui_test::press_at(box, wxPoint(6, box->GetSize().y / 2)));
    gui_test::move_to(box, wxPoint(box->GetSize().x / 2, -box->GetSize().y));   // let go beside it: no change
    gui_test::release();
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == box; }));
    gui_test::move_to(view->page(), free_place(view->page()));
    for (int notch = 0; notch < 20 && !shown_part(box, view->page()).IsEmpty(); ++notch) {
        const int top = view->page()->GetViewStart().y;
        ASSERT_TRUE(gui_test::wheel(1));
        gui_test::pump_until([&] { return view->page()->GetViewStart().y != top; }, 1000);
    }
    ASSERT_TRUE(shown_part(box, view->page()).IsEmpty()) << "the page does not scroll the box out of view";
    ASSERT_TRUE(owns_keys(view)) << "the keys stayed on " << describe(wxWindow::FindFocus());
    focus_test::key(WXK_SPACE);
    EXPECT_TRUE(gui_test::pump_until([&] { return plays.count == 1; })) << "Space did not play";
    EXPECT_EQ(box->GetValue(), ticked);
}

// A check box of the page has the keys; a press on the transport bar's Rewind: Space
// then asks to play, and the box stays as it was.
TEST_F(PressRoad, SpaceAfterAPressOnTheTransportBarPlaysAndLeavesThePage) {
    auto* align = dynamic_cast<wxCheckBox*>(view->page()->FindWindow(MUSICIAN_FORM_ALIGN_ID));
    ASSERT_NE(align, nullptr);
    focus_test::click(align, wxPoint(6, align->GetSize().y / 2));
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == align; }));
    const bool ticked = align->GetValue();
    CBitmapPushButton* rewind = g_transport_bar->button(0);
    focus_test::click(rewind, wxPoint(rewind->GetSize().x / 2, rewind->GetSize().y / 2));
    ASSERT_TRUE(owns_keys(view)) << "the keys stayed on " << describe(wxWindow::FindFocus());
    focus_test::key(WXK_SPACE);
    EXPECT_TRUE(gui_test::pump_until([&] { return plays.count == 1; })) << "Space did not play";
    EXPECT_EQ(align->GetValue(), ticked);
}

// The chord sheet stacked over the tracks window; a tracks cell, then a press in the
// trough of the sheet's scroll bar: the sheet comes forward and scrolls a page, the song
// position stays, and a chord typed then renames no track.
TEST_F(PressRoad, APressInTheChordSheetsTroughScrollsItAndTakesTheKeys) {
    auto* sheet = dynamic_cast<CMeasuresView*>(open_song_view(doc, wxGetApp().m_measures_template));
    ASSERT_NE(sheet, nullptr);
    stack_song_windows(sheet, tracks, g_main_frame->GetNotebook()->GetClientSize().y / 2);
    gui_test::pump_until_idle();
    click_tracks();
    const std::uint32_t position = song().get_current_clocks();
    CMeasuresCanvas* canvas = sheet->canvas();
    ASSERT_EQ(canvas->layout().m_first_measure, 0);
    toolkit_click(canvas, scroll_bar_place(canvas, true));
    ASSERT_TRUE(owns_keys(sheet)) << "the keys are on " << describe(wxWindow::FindFocus());
    EXPECT_TRUE(gui_test::pump_until([&] { return canvas->layout().m_first_measure > 0; })) << "the sheet did not scroll";
    EXPECT_EQ(song().get_current_clocks(), position) << "the press moved the song position";
    const std::string name = song().m_tracks[0]->m_name;
    focus_test::type("g7");
    focus_test::key(WXK_RETURN);
    gui_test::pump_until_idle();
    EXPECT_EQ(song().m_tracks[0]->m_name, name);
}

// The song's progression style window: a press on its background leaves the name
// field's text as it was (Space plays); the field, given the keys back by the window's
// tab, keeps its text unselected.
TEST_F(PressRoad, TheProgressionWindowsBackgroundTakesTheKeysAndItsFieldKeepsItsText) {
    CSongProgressionStyleView* progression = open_progression_window();
    ASSERT_NE(progression, nullptr);
    wxWindow* form = progression->form();
    wxTextCtrl* name = nullptr;
    for (wxWindow* child : form->GetChildren())
        if (!name) name = dynamic_cast<wxTextCtrl*>(child);
    ASSERT_NE(name, nullptr);
    const wxString text = name->GetValue();
    const wxPoint free = free_place(form);
    ASSERT_NE(free, wxDefaultPosition);
    click_tracks();
    focus_test::click(form, free);
    ASSERT_TRUE(owns_keys(progression)) << "the keys are on " << describe(wxWindow::FindFocus());
    focus_test::key(WXK_SPACE);
    EXPECT_TRUE(gui_test::pump_until([&] { return plays.count == 1; })) << "Space did not play";
    EXPECT_EQ(name->GetValue(), text);

    // The field takes the keys with a click at its start, the tracks window takes them,
    // then the window's tab gives them back to the field.
    focus_test::click(name, wxPoint(2, name->GetSize().y / 2));
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == name; }));
    click_tracks();
    wxAuiTabCtrl* tabs = nullptr;
    int index = -1;
    ASSERT_TRUE(g_main_frame->GetNotebook()->FindTab(progression->GetFrame(), &tabs, &index));
    const wxRect tab = tabs->GetPage(index).rect;
    focus_test::click(tabs, wxPoint(tab.x + 8, tab.y + tab.height / 2));
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == name; }));
    long from = 0, to = 0;
    name->GetSelection(&from, &to);
    EXPECT_EQ(from, to) << "the field's text is selected";
}

}  // namespace
