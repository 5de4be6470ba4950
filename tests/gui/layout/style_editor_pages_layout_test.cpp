// The style editor's pages pass the layout check at the font in use, each reached as a
// user reaches it: the node clicked in the tree, then the page's tab.
#include "layout_check.h"
#include "styleeditor/style_editor_fixture.h"

#include <gtest/gtest.h>

using namespace layout_test;

namespace {

class StyleEditorPagesLayout : public StyleEditorFixture {
protected:
    // The page of the node's tab (-1: the page the node opens on), checked.
    std::string faults_of(std::uint32_t id, int tab, const std::string& name) {
        click_node(id);
        if (tab >= 0) click_tab(tab);
        gui_test::pump_until_idle();
        return describe(check_layout(view->page(), name));
    }
};

}  // namespace

// A drummer's main page shows "-- Use drum notes from the riffs --" whole.
TEST_F(StyleEditorPagesLayout, DrummerMainPage) {
    musician(0, 0).composer_type = COMPOSER_DRUMS;
    open_with_ctrl_3();
    EXPECT_EQ(faults_of(musician(0, 0).id, MUSICIAN_PAGE_MAIN, "drummer main page"), "");
}

// The band style's progression tab: the progression style form under the header bar.
TEST_F(StyleEditorPagesLayout, BandStyleProgressionPage) {
    open_with_ctrl_3();
    EXPECT_EQ(faults_of(band(0).id, BAND_STYLE_PAGE_PROGRESSION, "band style progression page"), "");
}
