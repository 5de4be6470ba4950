// A user's road through the shipped "Pop 8ths" song template: Ctrl+3 beside its tracks
// window, a node and a page of the style editor, a click into the tracks grid, then one
// click on the page where no control is (the Mixer's dark area right of its strips, a
// page's tab). Delete and Down then reach the page: the band style and its musicians stay,
// the tree keeps its node and the page stays in front.
#include "style_page_cases.h"

#include "common/test_support.h"
#include "core/base/data_folders.h"

#include <cstring>
#include <string>

namespace {

// The template's song in place of the filled store.
class PopEighthsRoad : public StylePagesOverTracks {
protected:
    void SetUp() override {
        doc = gui_test::open_song_file(current_data_root() + "/Templates/Pop 8ths.cmt");
        ASSERT_NE(doc, nullptr);
        ASSERT_STREQ(band(0).name, "Pop 8ths");
        open_over_tracks();
    }

    int musician_named(const char* name) {
        for (std::size_t m = 0; m < band(0).musicians.count(); ++m)
            if (std::strcmp(band(0).musicians[m].name, name) == 0) return int(m);
        return -1;
    }

    // What Delete on the tree would take away, and what Edit's first item would say.
    std::string store() {
        std::string names;
        for (BAND_STYLE& b : song().m_isr_song->band_styles) {
            names += std::string(b.name) + ":";
            for (MUSICIAN_STYLE& m : b.musicians) names += std::string(" ") + m.name;
            names += "\n";
        }
        return names;
    }
    std::string last_undo() {
        CUndoManager* undo = doc->get_undo_manager();
        return undo->undo_count() ? std::string(undo->m_undo_list[0]->name) : std::string();
    }

    // The key typed after the click: the page keeps it, and with it the store and the tree.
    void expect_key_stays_on_the_page(int code, STYLE_PAGE page, std::uint32_t node, const std::string& shot) {
        const std::string before = store();
        const std::string undo = last_undo();
        focus_test::key(code);
        gui_test::pump_until_idle();
        gui_test::display_caught_up();
        EXPECT_EQ(store(), before);
        EXPECT_EQ(last_undo(), undo) << "the key made an undo step";
        EXPECT_EQ(view->selected_id(), node) << "the key moved the tree";
        EXPECT_EQ(shown_page(), page);
        EXPECT_EQ(wxGetApp().get_active_view(), view);
        if (!shot.empty()) gui_test::keep_window_shot(g_main_frame, shot);
    }
};

// "Pop 8ths", its Mixer tab, a tracks cell, then the board's dark area right of the strips.
TEST_F(PopEighthsRoad, DeleteOrDownAfterAClickBesideTheMixersStripsLeavesTheBandStyle) {
    for (const int code : {WXK_DELETE, WXK_DOWN}) {
        SCOPED_TRACE(code == WXK_DELETE ? "Delete" : "Down");
        if (view->selected_id() != band(0).id) click_node(band(0).id);   // a click on it would rename it
        if (shown_page() != STYLE_PAGE::BAND_STYLE_MIX) click_tab(BAND_STYLE_PAGE_MIX);
        ASSERT_TRUE(gui_test::pump_until([&] { return shown_page() == STYLE_PAGE::BAND_STYLE_MIX; }));
        click_tracks();
        // A pane narrower than the board (a window not maximised) is scrolled to its right end.
        int unit_x = 0, unit_y = 0;
        view->page()->GetScrollPixelsPerUnit(&unit_x, &unit_y);
        if (unit_x > 0) view->page()->Scroll(view->page()->GetVirtualSize().x / unit_x, -1);
        gui_test::display_caught_up();
        // The right end of the board shown: the dark area right of the strips.
        const std::optional<wxPoint> at = free_board_place(view->page(), true);
        ASSERT_TRUE(at) << "no place on the board off its elements";
        CMixingBoardWnd* board = static_cast<CEditBandStyleFormMix*>(view->page())->board();
        focus_test::click(board, *at);
        ASSERT_TRUE(gui_test::pump_until([&] { return wxGetApp().get_active_view() == view; }));
        expect_key_stays_on_the_page(code, STYLE_PAGE::BAND_STYLE_MIX, band(0).id,
                                     code == WXK_DELETE ? "mixer-after-delete" : "");
    }
}

// The Drums musician, a tracks cell, then its page's "Main" tab.
TEST_F(PopEighthsRoad, DeleteAfterAClickOnAMusiciansTabLeavesTheMusician) {
    const int drums = musician_named("Drums");
    ASSERT_GE(drums, 0);
    click_node(musician(0, drums).id);
    ASSERT_TRUE(gui_test::pump_until([&] { return view->page() && view->page()->header_bar(); }));
    click_tracks();
    CBitmapPanel* bar = view->page()->header_bar();
    ASSERT_NE(bar, nullptr);
    const PANEL_REGION& tab = *bar->m_regions[MUSICIAN_PAGE_MAIN];
    focus_test::click(bar, wxPoint((tab.rect.left + tab.rect.right) / 2, (tab.rect.top + tab.rect.bottom) / 2));
    ASSERT_TRUE(gui_test::pump_until([&] { return wxGetApp().get_active_view() == view && shown_page() == STYLE_PAGE::MUSICIAN_MAIN; }));
    gui_test::pump_until_idle();
    expect_key_stays_on_the_page(WXK_DELETE, STYLE_PAGE::MUSICIAN_MAIN, musician(0, drums).id, "");
}

}  // namespace
