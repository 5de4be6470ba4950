// Keys act on the owner of the keys alone. Space on a colour button of the modal
// Preferences presses it (the colour chooser opens) and the song behind stays silent;
// Ctrl+X, Ctrl+C and Ctrl+V after a press on a style page leave the style tree, which
// answers them once it is pressed itself; Alt+letter opens the menu bar from a style
// page's drop list, which would take the letter for its own search.
#include "focus_support.h"
#include "style_page_cases.h"

#include "gui/app/CPreferencesDlg.h"
#include "gui/app/CSAPrefsSubDlg.h"
#include "gui/app/CViewColorsPrefsPage.h"
#include "gui/controls/CColorButton.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/styleeditor/CEditMusicianForm.h"
#include "core/fileio/CCopyBuffer.h"

#include <wx/colordlg.h>
#include <wx/modalhook.h>
#include <wx/treectrl.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace {

// The desktop's colour chooser, asked for and cancelled at once: what is under test is
// that it is asked for. With `shot` named and pictures asked for, the next one opens for
// real, the main window's picture is kept while it is up, and Escape closes it.
class ColourChoosers : public wxModalDialogHook {
public:
    ColourChoosers() { Register(); }
    ~ColourChoosers() override { Unregister(); }
    int asked = 0;
    std::string shot;

protected:
    int Enter(wxDialog* dialog) override {
        if (!dynamic_cast<wxColourDialog*>(dialog)) return wxID_NONE;
        ++asked;
        if (shot.empty() || !std::getenv("VORBEL_SCREENSHOT_DIR")) return wxID_CANCEL;
        // Runs inside the chooser's own loop, once it has the keys.
        dialog->CallAfter([this, dialog] {
            gui_test::pump_until([dialog] { return wxWindow::FindFocus() && wxGetTopLevelParent(wxWindow::FindFocus()) == dialog; });
            gui_test::keep_window_shot(g_main_frame, std::exchange(shot, ""));
            gui_test::key(WXK_ESCAPE);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

wxPoint middle(const wxWindow* w) { return wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2); }

class KeyDispatchRoad : public ::testing::Test {
protected:
    void SetUp() override {
        doc = wxGetApp().new_empty_song();
        ASSERT_NE(doc, nullptr);
        gui_test::settle_song_windows(doc);
    }
    void TearDown() override {
        doc->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(doc, true);
        gui_test::pump_until_idle();
    }
    CVorbelDoc* doc = nullptr;
};

// Shift+Alt+P, a colour page chosen in the tree, a colour button reached with a click
// (which opens the chooser itself) or with Tab from there: Space opens the chooser again,
// and nothing plays.
TEST_F(KeyDispatchRoad, SpaceOnAColourButtonOfPreferencesOpensTheChooserAndPlaysNothing) {
    struct PAGE {
        const char* page;
        const char* under;
    };
    for (const PAGE p : {PAGE{"Colors", "Measures View"}, PAGE{"Colors", "Tracks"}}) {
        SCOPED_TRACE(p.under);
        focus_test::PlayRequests plays;
        ColourChoosers choosers;
        gui_test::RealDialogs real;
        const std::string fault = gui_test::in_modal_dialog(
            [] { gui_test::key('P', wxMOD_SHIFT | wxMOD_ALT); }, nullptr, [&](wxDialog* dialog) -> std::string {
                auto* prefs = dynamic_cast<CPreferencesDlg*>(dialog);
                if (!prefs) return "another dialog opened";
                wxTreeCtrl* tree = prefs->tree();
                wxTreeItemId item;
                std::function<void(const wxTreeItemId&)> find = [&](const wxTreeItemId& at) {
                    wxTreeItemIdValue cookie;
                    for (wxTreeItemId c = tree->GetFirstChild(at, cookie); c.IsOk() && !item.IsOk();
                         c = tree->GetNextChild(at, cookie)) {
                        if (tree->GetItemText(c) == p.page && tree->GetItemText(at) == p.under) item = c;
                        find(c);
                    }
                };
                find(tree->GetRootItem());
                if (!item.IsOk()) return "no colour page in the tree";
                tree->EnsureVisible(item);
                gui_test::display_caught_up();
                wxRect r;
                tree->GetBoundingRect(item, r, true);
                focus_test::click(tree, r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
                CViewColorsPrefsPage* page = nullptr;
                gui_test::pump_until([&] {
                    page = dynamic_cast<CViewColorsPrefsPage*>(prefs->page(prefs->m_current_page));
                    return page && page->IsShownOnScreen();
                });
                if (!page) return "the colour page did not show";
                CColorButton* text = page->button(1);
                focus_test::click(text, middle(text));
                if (!gui_test::pump_until([&] { return choosers.asked == 1; })) return "a click did not open the chooser";
                EXPECT_EQ(wxWindow::FindFocus(), text);
                if (std::string(p.under) == "Measures View") choosers.shot = "issue-99-space-on-a-colour-button";
                focus_test::key(WXK_SPACE);
                EXPECT_TRUE(gui_test::pump_until([&] { return choosers.asked == 2; })) << "Space on the clicked button";
                focus_test::key(WXK_TAB);
                EXPECT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == page->button(2); }));
                focus_test::key(WXK_SPACE);
                EXPECT_TRUE(gui_test::pump_until([&] { return choosers.asked == 3; })) << "Space on the button Tab reached";
                gui_test::pump_until_idle();
                return "";
            });
        EXPECT_EQ(fault, "");
        EXPECT_EQ(plays.count, 0) << "Space played the song behind the dialog";
        EXPECT_FALSE(doc->song().is_this_song_playing());
    }
}

// ---- the style tree's Edit commands ------------------------------------------------------

class TreeCommandKeys : public StylePagesOverTracks {
protected:
    // The records' shape and the copy buffer: what Cut, Copy and Paste on the tree change.
    std::string state() {
        std::string shape = std::to_string(global_copy_buffer().m_content_type) + ":";
        for (BAND_STYLE& b : song().m_isr_song->band_styles) {
            shape += " b" + std::to_string(b.musicians.count());
            for (MUSICIAN_STYLE& m : b.musicians)
                for (VORBIN_STYLE& v : m.grooves) shape += "r" + std::to_string(v.riffs.count());
        }
        return shape;
    }

    // A place of the page that no control covers, away from its edges.
    wxPoint page_background() {
        wxWindow* page = view->page();
        const wxRect client(page->GetClientSize());
        for (int y = client.height * 2 / 3; y > 20; y -= 4)
            for (int x = client.width - 20; x > 20; x -= 4) {
                bool free = true;
                for (wxWindow* child : page->GetChildren())
                    if (child->IsShown() && child->GetRect().Inflate(3).Contains(wxPoint(x, y))) free = false;
                if (free) return {x, y};
            }
        return wxDefaultPosition;
    }

};

// A node and its page, a click into the tracks grid, then one on the page where no control
// takes keys: Ctrl+X, Ctrl+C and Ctrl+V change neither the styles nor the copy buffer. A
// click on a node of the tree then gives it the keys, and Ctrl+C copies the node.
TEST_F(TreeCommandKeys, CutCopyAndPasteKeysAfterAPressOnAPageLeaveTheTree) {
    struct CASE {
        PAGE_CASE page;
        bool board;   // the Mixer's dark area right of the strips, else the page's background
    };
    const CASE cases[] = {
        {{"BandStyleMix", STYLE_PAGE::BAND_STYLE_MIX, BAND_STYLE_PAGE_MIX}, true},
        {{"RiffRevoicing", STYLE_PAGE::RIFF_REVOICING, RIFF_PAGE_REVOICING}, false},
    };
    // Something to paste: a band style copied from the tree beforehand.
    click_node(band(0).id);
    focus_test::key('c', wxMOD_CONTROL);
    ASSERT_TRUE(gui_test::pump_until([&] { return global_copy_buffer().m_content_type == std::uint32_t(CCopyBuffer::CONTENT_BAND_STYLE); }));
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.page.name);
        show(c.page);
        click_tracks();
        wxWindow* pressed = view->page();
        wxPoint at = page_background();
        if (c.board) {
            int unit_x = 0, unit_y = 0;
            view->page()->GetScrollPixelsPerUnit(&unit_x, &unit_y);
            if (unit_x > 0) view->page()->Scroll(view->page()->GetVirtualSize().x / unit_x, -1);
            gui_test::display_caught_up();
            const std::optional<wxPoint> place = free_board_place(view->page(), true);
            ASSERT_TRUE(place);
            pressed = static_cast<CEditBandStyleFormMix*>(view->page())->board();
            at = *place;
        }
        ASSERT_NE(at, wxDefaultPosition) << "no background on the page";
        focus_test::click(pressed, at);
        ASSERT_TRUE(gui_test::pump_until([&] { return wxGetApp().get_active_view() == view; }));
        const std::string before = state();
        for (const int letter : {'x', 'c', 'v'}) {
            focus_test::key(letter, wxMOD_CONTROL);
            gui_test::pump_until_idle();
            EXPECT_EQ(state(), before) << "Ctrl+" << char(letter);
            if (c.board && letter == 'x') gui_test::keep_window_shot(g_main_frame, "issue-99-mixer-after-a-press-beside-its-strips-and-ctrl-x");
        }
        EXPECT_EQ(shown_page(), c.page.page);
    }
    const std::uint32_t riff = musician(0, 0).grooves[0].riffs[1].id;
    click_node(riff);
    focus_test::key('c', wxMOD_CONTROL);
    EXPECT_TRUE(gui_test::pump_until([&] { return global_copy_buffer().m_content_type == std::uint32_t(CCopyBuffer::CONTENT_RIFF); }))
        << "Ctrl+C on the pressed tree copied nothing";
    EXPECT_EQ(view->selected_id(), riff);
}

// ---- Alt+letter --------------------------------------------------------------------------

// The keys on a musician's "Style patch" drop list: Alt+Y opens the Styles menu, and the
// patch stays.
TEST_F(TreeCommandKeys, AltLetterOnAStylePagesDropListOpensTheMenuBar) {
    set_style_patches({"Picked Bass", "Steel String", "Synth Bass"});
    show({"MusicianMain", STYLE_PAGE::MUSICIAN_MAIN, MUSICIAN_PAGE_MAIN});
    auto* patch = view->page()->item<CColorComboBox>(MUSICIAN_FORM_PATCH_ID);
    ASSERT_NE(patch, nullptr);
    click_tracks();
    // A click opens the list, Escape closes it: the keys stay on the drop list.
    focus_test::click(patch, wxPoint(8, patch->GetClientSize().y / 2));
    gui_test::pump_until([&] { return patch->IsPopupShown(); });
    focus_test::key(WXK_ESCAPE);
    ASSERT_TRUE(gui_test::pump_until([&] {
        const wxWindow* focus = wxWindow::FindFocus();
        return !patch->IsPopupShown() && focus && (focus == patch || patch->IsDescendant(const_cast<wxWindow*>(focus)));
    }));
    const std::string name = musician(0, 0).name;
    const std::string chosen = patch->get_selected_text();
    const gui_test::SHOWN_MENU shown =
        gui_test::use_popup(g_main_frame, [] { wxUIActionSimulator().Char('y', wxMOD_ALT); });
    EXPECT_NE(shown.find(menu_id(cmd::STYLE_BUILDER)), nullptr) << "Alt+Y did not open the Styles menu";
    gui_test::pump_until_idle();
    EXPECT_EQ(patch->get_selected_text(), chosen);
    EXPECT_EQ(std::string(musician(0, 0).name), name);
}

}  // namespace
