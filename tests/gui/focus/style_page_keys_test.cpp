// The style editor's pages, tiled over the tracks window: a first click into a page
// after a click in the tracks grid gives the keys to the control clicked (the page's
// first control, the riff piano roll, the mixing board), never to the style tree,
// whose type-ahead and Delete would act on a node out of the user's mind.
#include "focus_support.h"
#include "styleeditor/style_editor_fixture.h"

#include "gui/app/view_window_commands.h"
#include "gui/mixingboard/CMixingBoardWnd.h"
#include "gui/pianoroll/CPianoRollEditArea.h"
#include "gui/pianoroll/CPianoRollWnd.h"
#include "gui/styleeditor/CEditBandStyleFormMix.h"
#include "gui/styleeditor/CEditRiffFormPianoRoll.h"
#include "gui/styleeditor/style_pages.h"

#include "gui/controls/CColorButton.h"
#include "gui/controls/COwnerDrawButton.h"

#include <wx/anybutton.h>
#include <wx/aui/auibook.h>
#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/choice.h>
#include <wx/combobox.h>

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

// The window's class and place, for a failure's message.
std::string describe(const wxWindow* w) {
    if (!w) return "no window";
    const wxRect r = w->GetScreenRect();
    return wxString(w->GetClassInfo()->GetClassName()).utf8_string() + " \"" + w->GetName().utf8_string() + "\" at " +
           std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height);
}

struct PAGE_CASE {
    const char* name;
    STYLE_PAGE page;
    int tab;   // -1: the node's only page
};

class StylePageKeys : public StyleEditorFixture, public ::testing::WithParamInterface<PAGE_CASE> {
protected:
    void SetUp() override {
        StyleEditorFixture::SetUp();
        musician(0, 1).composer_type = COMPOSER_HARMONY;
        musician(0, 2).composer_type = COMPOSER_DRUM_FILL;
        open_with_ctrl_3();
        ASSERT_NE(view, nullptr);
        tracks = find_view<CTracksView>();
        ASSERT_NE(tracks, nullptr);
        stack_song_windows(view, tracks, g_main_frame->GetNotebook()->GetClientSize().y / 2);
        for (wxView* v : {static_cast<wxView*>(tracks), static_cast<wxView*>(view)})
            static_cast<wxAuiMDIChildFrame*>(v->GetFrame())->Activate();
        gui_test::pump_events(100);
    }
    // A field that took typed keys keeps them until it loses the focus, which marks the
    // song changed again: that happens before the song closes unsaved.
    void TearDown() override {
        if (tracks) focus_test::click(tracks->grid(), level_cell_centre());
        gui_test::pump_events(50);
        StyleEditorFixture::TearDown();
    }

    std::uint32_t node_of(STYLE_PAGE page) {
        switch (page) {
        case STYLE_PAGE::SONG: return song().m_song_id;
        case STYLE_PAGE::BAND_STYLE_MAIN:
        case STYLE_PAGE::BAND_STYLE_MIX:
        case STYLE_PAGE::BAND_STYLE_PROGRESSION: return band(0).id;
        case STYLE_PAGE::VORBIN: return musician(0, 0).grooves[0].id;
        case STYLE_PAGE::MUSICIAN_HARMONY: return musician(0, 1).id;
        case STYLE_PAGE::MUSICIAN_DRUM_FILLS: return musician(0, 2).id;
        case STYLE_PAGE::RIFF_MAIN:
        case STYLE_PAGE::RIFF_PIANO_ROLL:
        case STYLE_PAGE::RIFF_REVOICING: return musician(0, 0).grooves[0].riffs[0].id;
        default: return musician(0, 0).id;
        }
    }

    // The node clicked in the tree and the page's tab in its header bar.
    void show(const PAGE_CASE& c) {
        // A click on the selected node would start renaming it.
        if (view->selected_id() != node_of(c.page)) click_node(node_of(c.page));
        if (c.tab >= 0 && shown_page() != c.page) click_tab(c.tab);
        ASSERT_TRUE(gui_test::pump_until([&] { return shown_page() == c.page && view->page()->initialised(); }));
        gui_test::pump_events(50);
    }

    // Track 1's Level cell, a place of the grid that is always shown: the grid's bottom
    // edge can be under its horizontal scroll bar, which takes a click there.
    wxPoint level_cell_centre() const {
        wxRect r;
        tracks->grid()->get_cell_rect(r, 0, 1);
        return r.GetPosition() + wxPoint(r.width / 2, r.height / 2);
    }

    // A click on track 1's Level cell: the tracks window takes the keys.
    void click_tracks() {
        focus_test::click(tracks->grid(), level_cell_centre());
        ASSERT_TRUE(gui_test::pump_until([&] { return wxGetApp().get_active_view() == tracks; }));
    }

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
            const wxSize size = roll->edit_area()->GetClientSize();
            return {roll->edit_area(), wxPoint(size.x * 7 / 10, size.y / 5), roll};   // no note there
        }
        if (auto* mix = dynamic_cast<CEditBandStyleFormMix*>(page)) {
            CMixingBoardWnd* board = mix->board();
            if (!board) return {};
            // A place of the board the page shows, on no element, away from the page's
            // edges (where GTK's overlay scroll bars take a click).
            const wxRect shown = wxRect(page->GetClientSize()).Intersect(board->GetRect()).Deflate(12);
            for (int y = shown.y + shown.height / 2; y > shown.y; y -= 3)
                for (int x = shown.x; x < shown.GetRight(); x += 3) {
                    const wxPoint at = wxPoint(x, y) - board->GetPosition();
                    if (!board->element_at(POINT{at.x, at.y})) return {board, at, board};
                }
            return {};
        }
        wxWindow* control = first_control(page);
        if (control) {
            // Scrolled into the page's view, as a user does before clicking it.
            int unit_x = 1, unit_y = 1;
            page->GetScrollPixelsPerUnit(&unit_x, &unit_y);
            const wxRect r(page->ScreenToClient(control->GetScreenPosition()), control->GetSize());
            if (unit_y > 0 && !wxRect(page->GetClientSize()).Contains(r)) {
                page->Scroll(-1, std::max(0, page->CalcUnscrolledPosition(r.GetPosition()).y - 20) / unit_y);
                gui_test::pump_events(50);
            }
        }
        if (!control) {
            // Only pictures the mouse plays (the note range keyboards): the tree takes the keys.
            for (wxWindow* child : page->GetChildren())
                if (child != page->header_bar() && child->IsShownOnScreen())
                    return {child, wxPoint(child->GetClientSize().x / 2, child->GetClientSize().y / 2), tree()};
            return {};
        }
        const wxSize size = control->GetClientSize();
        return {control, wxPoint(std::min(6, size.x / 2), size.y / 2), control};
    }

    CTracksView* tracks = nullptr;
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
    gui_test::pump_events(100);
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
    } else if (t.keys == tree()) {
        return;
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
    gui_test::pump_events(150);
    EXPECT_EQ(view->selected_id(), node) << "the keys moved the tree";
    EXPECT_EQ(shown_page(), c.page);
    EXPECT_EQ(musician(0, 0).grooves[0].riffs.count(), riffs) << "a riff was deleted";
}

const PAGE_CASE PAGES[] = {
    {"Song", STYLE_PAGE::SONG, -1},
    {"BandStyleMain", STYLE_PAGE::BAND_STYLE_MAIN, BAND_STYLE_PAGE_MAIN},
    {"BandStyleMix", STYLE_PAGE::BAND_STYLE_MIX, BAND_STYLE_PAGE_MIX},
    {"BandStyleProgression", STYLE_PAGE::BAND_STYLE_PROGRESSION, BAND_STYLE_PAGE_PROGRESSION},
    {"MusicianMain", STYLE_PAGE::MUSICIAN_MAIN, MUSICIAN_PAGE_MAIN},
    {"MusicianRange", STYLE_PAGE::MUSICIAN_RANGE, MUSICIAN_PAGE_RANGE},
    {"MusicianChords", STYLE_PAGE::MUSICIAN_CHORDS, MUSICIAN_PAGE_CHORDS},
    {"MusicianHarmony", STYLE_PAGE::MUSICIAN_HARMONY, MUSICIAN_PAGE_HARMONY},
    {"MusicianDrumFills", STYLE_PAGE::MUSICIAN_DRUM_FILLS, MUSICIAN_PAGE_DRUM_FILLS},
    {"MusicianGrooves", STYLE_PAGE::MUSICIAN_GROOVES, MUSICIAN_PAGE_GROOVES},
    {"MusicianTransitions", STYLE_PAGE::MUSICIAN_TRANSITIONS, MUSICIAN_PAGE_TRANSITIONS},
    {"Groove", STYLE_PAGE::VORBIN, -1},
    {"RiffMain", STYLE_PAGE::RIFF_MAIN, RIFF_PAGE_MAIN},
    {"RiffPianoRoll", STYLE_PAGE::RIFF_PIANO_ROLL, RIFF_PAGE_PIANO_ROLL},
    {"RiffRevoicing", STYLE_PAGE::RIFF_REVOICING, RIFF_PAGE_REVOICING},
};

INSTANTIATE_TEST_SUITE_P(Page, StylePageKeys, ::testing::ValuesIn(PAGES),
                         [](const ::testing::TestParamInfo<PAGE_CASE>& info) { return std::string(info.param.name); });

}  // namespace
