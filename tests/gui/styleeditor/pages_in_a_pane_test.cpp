// The style editor's pages in a pane of the tiled layout: what runs below the pane's
// edge (the mixer's faders, the musician page's Effects row) is reached with the page's
// scroll bar, which stands beside the page where a user sees it (GTK's overlay bars show
// only under a resting pointer), and brings it up with the mouse.
#include "style_editor_fixture.h"

#include "core/styleeditor/style_editor_rules.h"
#include "gui/app/view_window_commands.h"
#include "gui/mixingboard/CMixingBoardWnd.h"
#include "gui/styleeditor/CEditBandStyleFormMix.h"
#include "gui/styleeditor/CEditMusicianForm.h"

#include <cstdlib>
#include <functional>

namespace {

using PagesInAPane = StyleEditorFixture;

TEST_F(PagesInAPane, WhatLiesBelowThePanesEdgeIsReachedWithAScrollBarThatShows) {
    struct PAGE_CASE {
        const char* name;
        std::uint32_t node;
        int tab;
        std::function<wxWindow*(CStylePage*)> lowest;   // what lies lowest on the page
    };
    const PAGE_CASE pages[] = {
        {"band-style-mixer", band(0).id, BAND_STYLE_PAGE_MIX,
         [](CStylePage* p) -> wxWindow* {
             auto* mix = dynamic_cast<CEditBandStyleFormMix*>(p);
             return mix ? mix->board() : nullptr;
         }},
        {"musician-main", musician(0, 0).id, MUSICIAN_PAGE_MAIN,
         [](CStylePage* p) { return p->find_item(MUSICIAN_FORM_EFFECTS_ID); }},
    };
    gui_test::settle_song_windows(doc);
    gui_test::tile_song_windows();
    ASSERT_TRUE(gui_test::activate(g_main_frame));
    open_with_ctrl_3();
    for (const PAGE_CASE& c : pages) {
        SCOPED_TRACE(c.name);
        click_node(c.node);
        click_tab(c.tab);
        CStylePage* page = view->page();
        ASSERT_NE(page, nullptr);
        wxWindow* lowest = c.lowest(page);
        ASSERT_NE(lowest, nullptr);
        gui_test::pump_until_idle();
        const wxSize client = page->GetClientSize(), whole = page->GetSize();
        if (const char* dir = std::getenv("VORBEL_SCREENSHOT_DIR"); dir && *dir)
            gui_test::keep_window_shot(g_main_frame, std::string(c.name) + "-tiled");
        // The pane is shorter than the page here; otherwise there is nothing to show.
        ASSERT_GT(lowest->GetRect().GetBottom(), client.y);
        ASSERT_LT(client.x, whole.x) << "the page runs below the pane's edge and no scroll bar is beside it";
        // Clicks on the lower end of the bar bring the page's foot into the pane. The bar
        // is the toolkit's own, with no window of ours to see the press: each click waits
        // for the page to move.
        const wxPoint bar = page->ClientToScreen(wxPoint((client.x + whole.x) / 2, whole.y - 30));
        wxUIActionSimulator sim;
        for (int i = 0; i < 60 && lowest->GetRect().GetBottom() >= client.y; ++i) {
            const int before = lowest->GetRect().GetBottom();
            sim.MouseMove(bar);
            gui_test::pump_until([&] { return wxGetMousePosition() == bar; }, 500);
            sim.MouseClick();
            gui_test::pump_until([&] { return lowest->GetRect().GetBottom() != before; }, 2000);
        }
        EXPECT_LT(lowest->GetRect().GetBottom(), client.y);
    }
}

}  // namespace
