// Every page of the Style Builder, opened in a song with a band style placed on its
// first measure, passes the layout check at the font in use (the program runs again
// with a larger one): the pages fill their texts and lists at run time, which the
// template walk does not see.
#include "stylebuilder/style_builder_fixture.h"

#include "layout_check.h"

#include <wx/stattext.h>

#include <cstdlib>
#include <string>

using namespace layout_test;

namespace {

class StyleBuilderWalk : public StyleBuilderTest {
protected:
    // The Style Builder of a song with a band style on its first measure.
    void open_with_a_band_style() {
        const std::uint32_t band = place_a_band_style();
        open();
        frame->m_data.m_band_style_id = band;
    }
};

TEST_F(StyleBuilderWalk, EveryPageFitsItsTexts) {
    open_with_a_band_style();

    std::vector<LAYOUT_FAULT> faults;
    for (int code = SB_PAGE_MAIN; code <= SB_PAGE_LAUNCH_MIDI_TO_STYLE; ++code) {
        SCOPED_TRACE(code);
        frame->go_to_page(code);
        ASSERT_EQ(page_code(), code);
        gui_test::pump_until_idle();
        const std::string name = "Style Builder page " + std::to_string(code);
        if (std::getenv("VORBEL_LAYOUT_SHOTS")) gui_test::keep_window_shot(frame, "style-builder-page-" + std::to_string(code));
        const auto found = check_layout(frame, name);   // the page and its foot row
        faults.insert(faults.end(), found.begin(), found.end());
    }
    frame->close_without_asking(doc, false);
    EXPECT_TRUE(wait_closed());
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << describe(faults);
}

// Nothing a page shows runs under its foot row ("<< Back", "Next >>" and the buttons beside
// them) at any place of its scroll bar: neither where the window shows the page whole nor
// in a window too short for it, where the row stays in view at the window's bottom edge.
TEST_F(StyleBuilderWalk, ThePagesTextEndsAboveItsFootRow) {
    open_with_a_band_style();

    const wxSize pane = frame->GetSize();
    std::string faults;
    for (int code = SB_PAGE_MAIN; code <= SB_PAGE_LAUNCH_MIDI_TO_STYLE; ++code) {
        frame->go_to_page(code);
        ASSERT_EQ(page_code(), code);
        gui_test::pump_until_idle();
        wxWindow* foot = foot_row_of(page());
        if (!foot) continue;
        const int whole = page()->GetVirtualSize().y + foot->GetSize().y;
        const wxString header = page()->item<wxStaticText>(STYLE_BUILDER_HEADER_ID)->GetLabel();
        for (const int height : {whole + 20, whole * 3 / 5}) {
            frame->SetSize(pane.x, height);
            frame->Layout();
            gui_test::pump_until_idle();
            faults += under_foot_row(page(), header.utf8_string());
        }
        frame->SetSize(pane);
        frame->Layout();
        gui_test::pump_until_idle();
    }
    frame->close_without_asking(doc, false);
    EXPECT_TRUE(wait_closed());
    EXPECT_EQ(faults, "");
}

}  // namespace
