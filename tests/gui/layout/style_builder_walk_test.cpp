// Every page of the Style Builder, opened in a song with a band style placed on its
// first measure, passes the layout check at the font in use (the program runs again
// with a larger one): the pages fill their texts and lists at run time, which the
// template walk does not see.
#include "stylebuilder/style_builder_fixture.h"

#include "layout_check.h"
#include "core/styles/style_item_defaults.h"
#include "core/styles/style_records.h"

#include <wx/stattext.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace layout_test;

namespace {

class StyleBuilderWalk : public StyleBuilderTest {
protected:
    // The Style Builder of a song with a band style on its first measure.
    void open_with_a_band_style() {
        CSong& song = doc->song();
        ASSERT_EQ(song.add_band_styles(1), 0);
        BAND_STYLE& band = song.m_isr_song->band_styles.back();
        set_style_text(band.name, "Walk Band");
        band.time_sig_numerator = 4;
        song.m_band_style_list.append_band_style(0, band.id);
        song.m_band_style_list.fix_end_of_track();
        open();
        frame->m_data.m_band_style_id = band.id;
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
        const auto found = check_layout(page(), name);
        faults.insert(faults.end(), found.begin(), found.end());
    }
    frame->close_without_asking(doc, false);
    EXPECT_TRUE(wait_closed());
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << describe(faults);
}

// Nothing a page shows lies under its foot row ("<< Back", "Next >>" and the buttons beside
// them): neither where the pane shows the page whole nor in a pane too short for it,
// scrolled to its end, where the row stays in view at the pane's bottom edge.
TEST_F(StyleBuilderWalk, ThePagesTextEndsAboveItsFootRow) {
    open_with_a_band_style();

    std::string faults;
    for (int code = SB_PAGE_MAIN; code <= SB_PAGE_LAUNCH_MIDI_TO_STYLE; ++code) {
        frame->go_to_page(code);
        ASSERT_EQ(page_code(), code);
        gui_test::pump_until_idle();
        wxWindow* back = page()->button(STYLE_BUILDER_BACK_ID);
        wxWindow* foot = back ? back->GetParent() : nullptr;
        if (!foot || foot == page()) continue;
        const wxSize whole = page()->GetVirtualSize();
        const wxString header = page()->item<wxStaticText>(STYLE_BUILDER_HEADER_ID)->GetLabel();
        for (const int height : {whole.y + 20, whole.y * 3 / 5}) {
            page()->SetSize(page()->GetSize().x, height);
            gui_test::pump_until_idle();
            page()->Scroll(0, whole.y);   // to its end
            gui_test::pump_until_idle();
            const wxRect row = foot->GetRect();
            for (wxWindow* child : page()->GetChildren())
                if (child != foot && child->IsShown() && child->GetRect().Intersects(row))
                    faults += header.utf8_string() + " (" + std::to_string(height) + " pixels high): " +
                              wxString(child->GetClassInfo()->GetClassName()).utf8_string() + " \"" +
                              child->GetLabel().Left(30).utf8_string() + "\" under the foot row\n";
            if (height < whole.y) {
                std::string shot = "issue-102-style-builder-" + header.Lower().utf8_string();
                std::replace(shot.begin(), shot.end(), ' ', '-');
                gui_test::keep_window_shot(page(), shot);
            }
        }
        page()->SetSize(frame->GetClientSize());
        gui_test::pump_until_idle();
    }
    frame->close_without_asking(doc, false);
    EXPECT_TRUE(wait_closed());
    EXPECT_EQ(faults, "");
}

}  // namespace
