// The band style's mixer tab in a pane of the tiled layout: its faders run below the
// pane's edge, and the page's scroll bar stands beside it where a user sees it and
// brings them up with the mouse.
#include "style_editor_fixture.h"

#include "core/styleeditor/style_editor_rules.h"
#include "gui/app/view_window_commands.h"
#include "gui/mixingboard/CMixingBoardWnd.h"
#include "gui/styleeditor/CEditBandStyleFormMix.h"

#include <cstdlib>

namespace {

using MixPageInAPane = StyleEditorFixture;

TEST_F(MixPageInAPane, TheFadersBelowThePanesEdgeAreReachedWithAScrollBarThatShows) {
    gui_test::settle_song_windows(doc);
    gui_test::tile_song_windows();
    ASSERT_TRUE(gui_test::activate(g_main_frame));
    open_with_ctrl_3();
    click_node(band(0).id);
    click_tab(BAND_STYLE_PAGE_MIX);
    auto* page = dynamic_cast<CEditBandStyleFormMix*>(view->page());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->board(), nullptr);
    gui_test::pump_until_idle();
    const wxSize client = page->GetClientSize(), whole = page->GetSize();
    if (const char* dir = std::getenv("VORBEL_SCREENSHOT_DIR"); dir && *dir)
        gui_test::keep_window_shot(g_main_frame, "band-style-mixer-tiled");
    // The pane is shorter than the board here; otherwise there is nothing to show.
    ASSERT_GT(page->board()->GetRect().GetBottom(), client.y);
    ASSERT_LT(client.x, whole.x) << "the faders lie below the pane's edge and no scroll bar is beside the page";
    // Clicks on the lower end of the bar bring the board's foot into the pane. The bar is
    // the toolkit's own, with no window of ours to see the press: each click waits for
    // the board to move.
    const wxPoint bar = page->ClientToScreen(wxPoint((client.x + whole.x) / 2, whole.y - 30));
    wxUIActionSimulator sim;
    for (int i = 0; i < 60 && page->board()->GetRect().GetBottom() >= client.y; ++i) {
        const int before = page->board()->GetRect().GetBottom();
        sim.MouseMove(bar);
        gui_test::pump_until([&] { return wxGetMousePosition() == bar; }, gui_test::scaled_ms(500));
        sim.MouseClick();
        gui_test::pump_until([&] { return page->board()->GetRect().GetBottom() != before; }, gui_test::scaled_ms(2000));
    }
    EXPECT_LT(page->board()->GetRect().GetBottom(), client.y);
}

}  // namespace
