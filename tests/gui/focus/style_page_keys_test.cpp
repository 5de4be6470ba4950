// The style editor's pages, tiled over the tracks window. A press on a page's control
// that takes keys gives it the keys; a press anywhere else on the page (its background,
// its tab bar, a label, a picture) leaves them with the window itself, which answers no
// editing key. Never to the style tree beside it, whose type-ahead, Delete and arrows
// would act on a node out of the user's mind. The tree takes them only when it is
// pressed itself.
#include "focus_support.h"
#include "common/test_support.h"
#include "style_page_cases.h"

#include "gui/app/view_window_commands.h"
#include "gui/mixingboard/CMixingBoardWnd.h"
#include "gui/pianoroll/CPianoRollEditArea.h"
#include "gui/pianoroll/CPianoRollWnd.h"
#include "gui/styleeditor/CEditBandStyleFormMix.h"
#include "gui/styleeditor/CEditRiffFormPianoRoll.h"
#include "gui/styleeditor/style_pages.h"

#include "gui/controls/CColorButton.h"
#include "gui/controls/CFaderCtrl.h"
#include "gui/controls/CPercentSlider.h"
#include "gui/measures/CVoicingKeyboard.h"
#include "gui/controls/COwnerDrawButton.h"

#include <wx/anybutton.h>
#include <wx/aui/auibook.h>
#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/combobox.h>
#include <wx/eventfilter.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <cstdlib>

namespace {

bool inside(const wxWindow* window, const wxWindow* outer) {
    for (; window; window = window->GetParent())
        if (window == outer) return true;
    return false;
}

// Whether a click on the control only puts the keys into it: a choice opens its list,
// which takes the keys, a button runs its command, a check box changes the record.
bool click_only_focuses(wxWindow* w) {
    return !dynamic_cast<wxChoice*>(w) && !dynamic_cast<wxComboBox*>(w) && !dynamic_cast<wxBitmapComboBox*>(w) &&
           !dynamic_cast<wxAnyButton*>(w) && !dynamic_cast<COwnerDrawButton*>(w) && !dynamic_cast<CColorButton*>(w) &&
           !dynamic_cast<wxCheckBox*>(w) && !dynamic_cast<wxRadioButton*>(w);
}

// The page's first control of the kind asked, depth first, shown and enabled.
wxWindow* first_control(wxWindow* outer, bool text_only) {
    for (wxWindow* child : outer->GetChildren()) {
        if (!child->IsShownOnScreen() || !child->IsEnabled()) continue;
        const bool fits = text_only ? dynamic_cast<wxTextCtrl*>(child) != nullptr : click_only_focuses(child);
        if (fits && child->AcceptsFocus() && child->GetChildren().empty()) return child;
        if (wxWindow* inner = first_control(child, text_only)) return inner;
    }
    return nullptr;
}

// The first text field of the page, else its first control that a click only focuses.
wxWindow* first_control(wxWindow* page) {
    wxWindow* text = first_control(page, true);
    return text ? text : first_control(page, false);
}

using focus_test::describe;

class StylePageKeys : public StylePagesOverTracks, public ::testing::WithParamInterface<PAGE_CASE> {
protected:
    struct TARGET {
        wxWindow* clicked = nullptr;
        wxPoint at;
        wxWindow* keys = nullptr;   // the window that must take the keys
    };
    // Where on the page a click goes.
    TARGET target() {
        CStylePage* page = view->page();
        if (auto* riff = dynamic_cast<CEditRiffFormPianoRoll*>(page)) {
            CPianoRollWnd* roll = riff->piano_roll();
            if (!roll) return {};
            return {roll->edit_area(), empty_roll_place(*roll, page), roll};
        }
        if (auto* mix = dynamic_cast<CEditBandStyleFormMix*>(page)) {
            const std::optional<wxPoint> at = free_board_place(page);
            if (!at) return {};
            return {mix->board(), *at, mix->board()};
        }
        wxWindow* control = first_control(page);
        if (control) {
            // Scrolled into the page's view, as a user does before clicking it.
            int unit_x = 1, unit_y = 1;
            page->GetScrollPixelsPerUnit(&unit_x, &unit_y);
            const wxRect r(page->ScreenToClient(control->GetScreenPosition()), control->GetSize());
            if (unit_y > 0 && !wxRect(page->GetClientSize()).Contains(r)) {
                page->Scroll(-1, std::max(0, page->CalcUnscrolledPosition(r.GetPosition()).y - 20) / unit_y);
                gui_test::display_caught_up();
            }
        }
        if (!control) {
            // Only pictures the mouse plays (the note range keyboards): the window itself takes the keys.
            for (wxWindow* child : page->GetChildren())
                if (child != page->header_bar() && child->IsShownOnScreen())
                    return {child, wxPoint(child->GetClientSize().x / 2, child->GetClientSize().y / 2), view->GetFrame()};
            return {};
        }
        const wxSize size = control->GetClientSize();
        return {control, wxPoint(std::min(6, size.x / 2), size.y / 2), control};
    }
};

// Each page: the node and tab chosen with the mouse, a click into the tracks grid, then
// one click on the page's control; the letters and keys typed then reach that control,
// and the tree keeps its node.
TEST_P(StylePageKeys, FirstClickGivesTheKeysToTheControlClicked) {
    const PAGE_CASE& c = GetParam();
    show(c);
    const std::uint32_t node = view->selected_id();
    const std::size_t riffs = musician(0, 0).grooves[0].riffs.count();
    click_tracks();

    const TARGET t = target();
    ASSERT_NE(t.clicked, nullptr) << "no control on the page";
    focus_test::click(t.clicked, t.at);
    ASSERT_TRUE(gui_test::pump_until([&] { return wxGetApp().get_active_view() == view; }));
    gui_test::display_caught_up();
    EXPECT_TRUE(inside(wxWindow::FindFocus(), t.keys))
        << "the keys went to " << describe(wxWindow::FindFocus()) << ", not to " << describe(t.keys);

    if (c.page == STYLE_PAGE::RIFF_PIANO_ROLL) {
        // The piano roll's tool keys, and Delete with no note selected: the riff stays.
        CPianoRollWnd* roll = static_cast<CEditRiffFormPianoRoll*>(view->page())->piano_roll();
        focus_test::type("e");
        EXPECT_TRUE(gui_test::pump_until([&] { return roll->model().m_tool == PR_TOOL_ERASE; }, 1000));
        focus_test::type("s");
        EXPECT_TRUE(gui_test::pump_until([&] { return roll->model().m_tool == PR_TOOL_EDIT; }, 1000));
        focus_test::key(WXK_DELETE);
    } else if (c.page == STYLE_PAGE::BAND_STYLE_MIX) {
        for (int code : {WXK_DOWN, WXK_UP, WXK_LEFT, WXK_RIGHT}) focus_test::key(code);
    } else if (t.keys == view->GetFrame()) {
        focus_test::key(WXK_DOWN);
    } else {
        // End and Home: a field's caret moves; the tree would go to its last and first node.
        focus_test::key(WXK_END);
        if (auto* text = dynamic_cast<wxTextCtrl*>(t.keys)) {
            EXPECT_TRUE(gui_test::pump_until([&] { return text->GetInsertionPoint() == text->GetLastPosition(); }, 1000));
        }
        focus_test::key(WXK_HOME);
        if (auto* text = dynamic_cast<wxTextCtrl*>(t.keys)) {
            EXPECT_TRUE(gui_test::pump_until([&] { return text->GetInsertionPoint() == 0; }, 1000));
        }
    }
    gui_test::pump_until_idle();
    EXPECT_EQ(view->selected_id(), node) << "the keys moved the tree";
    EXPECT_EQ(shown_page(), c.page);
    EXPECT_EQ(musician(0, 0).grooves[0].riffs.count(), riffs) << "a riff was deleted";
}

INSTANTIATE_TEST_SUITE_P(Page, StylePageKeys, ::testing::ValuesIn(STYLE_PAGE_CASES), page_case_name);

// ---- the walker: each page x where the press lands x where the keys were x a key ------

// Where on a page a user presses. A push button is left out: its press runs its command.
enum class PRESS_KIND { BACKGROUND, TAB_BAR, LABEL, TEXT_FIELD, CHECK_BOX, DROP_LIST, SLIDER, PICTURE, BOARD, PIANO_ROLL };
const std::pair<PRESS_KIND, const char*> PRESS_KINDS[] = {
    {PRESS_KIND::BACKGROUND, "its background"}, {PRESS_KIND::TAB_BAR, "its tab bar"},
    {PRESS_KIND::LABEL, "a label"},             {PRESS_KIND::TEXT_FIELD, "a text field"},
    {PRESS_KIND::CHECK_BOX, "a check box"},     {PRESS_KIND::DROP_LIST, "a drop list"},
    {PRESS_KIND::SLIDER, "a slider"},           {PRESS_KIND::PICTURE, "a picture"},
    {PRESS_KIND::BOARD, "the mixing board"},    {PRESS_KIND::PIANO_ROLL, "the piano roll"},
};

enum class ORIGIN { TRACKS, TREE };

const std::pair<int, const char*> KEYS[] = {{WXK_DELETE, "Delete"}, {WXK_DOWN, "Down"}, {WXK_SPACE, "Space"}, {'5', "5"}};

bool is_kind(const wxWindow* w, PRESS_KIND kind) {
    switch (kind) {
    case PRESS_KIND::LABEL: return dynamic_cast<const wxStaticText*>(w);
    case PRESS_KIND::TEXT_FIELD: return dynamic_cast<const wxTextCtrl*>(w) && !dynamic_cast<const wxComboCtrl*>(w->GetParent());
    case PRESS_KIND::CHECK_BOX: return dynamic_cast<const wxCheckBox*>(w);
    case PRESS_KIND::DROP_LIST: return dynamic_cast<const wxChoice*>(w) || dynamic_cast<const wxComboCtrl*>(w);
    case PRESS_KIND::SLIDER: return dynamic_cast<const CPercentSlider*>(w) || dynamic_cast<const CFaderCtrl*>(w);
    case PRESS_KIND::PICTURE: return dynamic_cast<const wxStaticBitmap*>(w) || dynamic_cast<const CVoicingKeyboard*>(w);
    default: return false;
    }
}

// The first window of the kind inside the page, depth first, shown, enabled and in part
// shown by the page's pane (a pane shorter than the page cuts it), where it is pressed.
wxWindow* first_of_kind(wxWindow* outer, const wxWindow* page, PRESS_KIND kind) {
    for (wxWindow* child : outer->GetChildren()) {
        if (!child->IsShownOnScreen() || !child->IsEnabled()) continue;
        if (is_kind(child, kind) && !shown_part(child, page).Deflate(3).IsEmpty()) return child;
        if (wxWindow* inner = first_of_kind(child, page, kind)) return inner;
    }
    return nullptr;
}

// The window the key reached first (its key-down event).
class KeyArrival : public wxEventFilter {
public:
    explicit KeyArrival(int code) : m_code(code) { wxEvtHandler::AddFilter(this); }
    ~KeyArrival() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (!m_window && event.GetEventType() == wxEVT_KEY_DOWN && static_cast<wxKeyEvent&>(event).GetKeyCode() == m_code)
            m_window = dynamic_cast<wxWindow*>(event.GetEventObject());
        return Event_Skip;
    }
    wxWindow* window() const { return m_window; }

private:
    int m_code;
    wxWeakRef<wxWindow> m_window;
};

class StylePageWalk : public StylePagesOverTracks, public ::testing::WithParamInterface<std::tuple<PAGE_CASE, ORIGIN>> {
protected:
    gui_test::LoopbackOutputs outputs;   // Space plays where no control takes it
    test::BoxRecorder boxes;              // a field's check of what the keys left in it
    struct PRESS {
        wxWindow* window = nullptr;
        wxPoint at;
    };

    // The place of the kind on the page shown, scrolled into the pane as a user does;
    // no window when the page has none.
    PRESS find_press(PRESS_KIND kind) {
        CStylePage* page = view->page();
        const wxRect client(page->GetClientSize());
        switch (kind) {
        case PRESS_KIND::TAB_BAR: {
            CBitmapPanel* bar = page->header_bar();
            if (!bar) return {};
            for (const auto& region : bar->m_regions)
                if (region->state == PANEL_REGION_SELECTED)
                    return {bar, wxPoint((region->rect.left + region->rect.right) / 2, (region->rect.top + region->rect.bottom) / 2)};
            return {bar, wxPoint(bar->GetClientSize().x / 2, bar->GetClientSize().y / 2)};
        }
        case PRESS_KIND::BACKGROUND:
            // A place on no window, away from the edges (GTK's overlay scroll bars).
            for (int y = client.height * 2 / 3; y > 20; y -= 4)
                for (int x = client.width - 20; x > 20; x -= 4) {
                    const wxPoint at(x, y);
                    bool free = true;
                    for (wxWindow* child : page->GetChildren())
                        if (child->IsShown() && child->GetRect().Inflate(3).Contains(at)) free = false;
                    if (free) return {page, at};
                }
            return {};
        case PRESS_KIND::BOARD: {
            const std::optional<wxPoint> at = free_board_place(page);
            if (!at) return {};
            return {static_cast<CEditBandStyleFormMix*>(page)->board(), *at};
        }
        case PRESS_KIND::PIANO_ROLL: {
            auto* riff = dynamic_cast<CEditRiffFormPianoRoll*>(page);
            CPianoRollWnd* roll = riff ? riff->piano_roll() : nullptr;
            if (!roll) return {};
            return {roll->edit_area(), empty_roll_place(*roll, page)};
        }
        default: break;
        }
        wxWindow* control = first_of_kind(page, page, kind);
        if (!control) return {};
        const wxRect shown = shown_part(control, page);
        return {control, shown.GetPosition() + wxPoint(std::min(6, shown.width / 2), shown.height / 2)};
    }

    // The tree itself pressed: on the selected node's picture, where a press neither
    // changes the selection nor starts renaming.
    void press_tree() {
        const wxTreeItemId item = tree()->GetSelection();
        wxRect label;
        ASSERT_TRUE(item.IsOk() && tree()->GetBoundingRect(item, label, true));
        wxPoint at(label.x - 2, label.y + label.height / 2);
        int flags = 0;
        while (at.x > 0 && !(tree()->HitTest(at, flags) == item && (flags & wxTREE_HITTEST_ONITEMICON))) --at.x;
        ASSERT_GT(at.x, 0) << "no picture beside the node";
        focus_test::click(tree(), at);
        ASSERT_TRUE(gui_test::pump_until([&] { return wxGetApp().get_active_view() == view && wxWindow::FindFocus() == tree(); }))
            << "the press on the tree left the keys on " << describe(wxWindow::FindFocus());
    }

    // The records' shape: what a tree command (Delete, Paste) would change.
    std::string store_shape() {
        std::string shape;
        for (BAND_STYLE& b : song().m_isr_song->band_styles) {
            shape += "b" + std::to_string(b.musicians.count());
            for (MUSICIAN_STYLE& m : b.musicians) {
                shape += " m" + std::to_string(m.grooves.count()) + "/" + std::to_string(m.transitions.count());
                for (VORBIN_STYLE& v : m.grooves) shape += "r" + std::to_string(v.riffs.count());
            }
        }
        return shape;
    }

    // One case; false when the page holds nothing of the kind.
    bool walk(const PAGE_CASE& c, ORIGIN origin, PRESS_KIND kind, int code, int& skipped) {
        if (shown_page() != c.page || view->selected_id() != node_of(c)) show(c);
        if (origin == ORIGIN::TRACKS) click_tracks();
        else press_tree();
        view->page()->Scroll(0, 0);   // as a user scrolls back to the tab bar
        const PRESS press = find_press(kind);
        if (!press.window) return false;
        const wxWeakRef<wxComboCtrl> box(dynamic_cast<wxComboCtrl*>(press.window));   // the press may remake the page
        if (auto* choice = dynamic_cast<wxChoice*>(press.window)) {
            // The toolkit's own list takes the press; no window sees it.
            wxUIActionSimulator sim;
            gui_test::pointer_to(choice->ClientToScreen(press.at));
            sim.MouseClick();
            gui_test::pump_until(gui_test::menu_up);   // its list opens
            focus_test::key(WXK_ESCAPE);
        } else {
            focus_test::click(press.window, press.at);
        }
        if (box) {
            gui_test::pump_until([&] { return box && box->IsPopupShown(); }, 250);   // its list opens
            focus_test::key(WXK_ESCAPE);
        }
        gui_test::pump_until_idle();
        wxWindow* focus = wxWindow::FindFocus();
        if (code == WXK_SPACE && (dynamic_cast<COwnerDrawButton*>(focus) || dynamic_cast<wxAnyButton*>(focus))) {
            ++skipped;   // Space presses the button, whose command is not under test here
            return true;
        }
        const std::string had_keys = describe(focus);
        const std::uint32_t node = view->selected_id();
        const std::string shape = store_shape();
        const auto undo_steps = doc->get_undo_manager()->undo_count();
        KeyArrival arrival(code);
        focus_test::key(code);
        gui_test::pump_until_idle();
        gui_test::display_caught_up();
        CStylePage* page = view->page();
        // A press where no control takes keys leaves them with the window itself; a
        // picture may be a control that takes them.
        const bool itself = arrival.window() == view->GetFrame();
        const bool on_page = arrival.window() && inside(arrival.window(), page);
        const bool control_kind = kind != PRESS_KIND::BACKGROUND && kind != PRESS_KIND::TAB_BAR && kind != PRESS_KIND::LABEL;
        EXPECT_TRUE(control_kind ? on_page || (kind == PRESS_KIND::PICTURE && itself) : itself)
            << "the key went to " << describe(arrival.window()) << ", the focus was on " << had_keys;
        EXPECT_EQ(wxGetApp().get_active_view(), view) << "the window with the keys is not the active one";
        EXPECT_EQ(view->selected_id(), node) << "the key moved the tree";
        EXPECT_EQ(shown_page(), c.page);
        EXPECT_EQ(store_shape(), shape) << "the key changed the style store";
        if (c.page == STYLE_PAGE::BAND_STYLE_MIX && kind == PRESS_KIND::BACKGROUND && code == WXK_DELETE &&
            origin == ORIGIN::TRACKS && std::getenv("VORBEL_SCREENSHOT_DIR"))
            gui_test::keep_window_shot(g_main_frame, "mixer-after-a-click-beside-its-strips-and-delete");
        EXPECT_EQ(tree()->GetEditControl(), nullptr) << "the key started renaming a node";
        if (doc->get_undo_manager()->undo_count() != undo_steps) {
            EXPECT_EQ(std::string(doc->get_undo_manager()->m_undo_list[0]->name).find("Delete"), std::string::npos);
        }
        wxGetApp().stop_playback();
        return true;
    }
};

// Each page and where the keys were before (the tracks window, the tree): a press on the
// page's background, its tab bar, a label and each kind of control it holds, then Delete,
// Down, Space or a digit. Each key reaches the control pressed, or the window itself where
// the press was on none; the tree keeps its node and the store its records.
TEST_P(StylePageWalk, APressOnThePageGivesItTheKeys) {
    const auto& [c, origin] = GetParam();
    show(c);
    const std::string shape_at_start = store_shape();
    int cases = 0, skipped = 0, presses = 0;
    std::string kinds;
    for (const auto& [kind, kind_name] : PRESS_KINDS) {
        bool present = false;
        for (const auto& [code, key_name] : KEYS) {
            SCOPED_TRACE(std::string(c.name) + ": a press on " + kind_name + ", then " + key_name);
            const bool walked = walk(c, origin, kind, code, skipped);
            // A key that changed the store leaves records the walk cannot go on with.
            if (HasFatalFailure() || store_shape() != shape_at_start) return;
            if (!walked) break;
            present = true;
            ++cases;
        }
        if (present) {
            ++presses;
            kinds += std::string(kinds.empty() ? "" : ", ") + kind_name;
        }
    }
    std::printf("%s page, keys from the %s: %d cases (%d presses x %zu keys, %d Space on a button left to it): %s\n",
                c.name, origin == ORIGIN::TRACKS ? "tracks window" : "tree", cases - skipped, presses, std::size(KEYS), skipped,
                kinds.c_str());
    EXPECT_GE(presses, 3);
}

INSTANTIATE_TEST_SUITE_P(Page, StylePageWalk, ::testing::Combine(::testing::ValuesIn(STYLE_PAGE_CASES), ::testing::Values(ORIGIN::TRACKS, ORIGIN::TREE)),
                         [](const ::testing::TestParamInfo<std::tuple<PAGE_CASE, ORIGIN>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == ORIGIN::TRACKS ? "FromTracks" : "FromTree");
                         });

}  // namespace
