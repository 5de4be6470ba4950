// Every page of the Style Builder, opened in a song with a band style placed on its
// first measure, passes the layout check at the font in use (the program runs again
// with a larger one): the pages fill their texts and lists at run time, which the
// template walk does not see.
#include "stylebuilder/style_builder_fixture.h"

#include "layout_check.h"
#include "core/styles/style_item_defaults.h"
#include "core/styles/style_records.h"

#include <cstdlib>
#include <string>

using namespace layout_test;

namespace {

class StyleBuilderWalk : public StyleBuilderTest {};

TEST_F(StyleBuilderWalk, EveryPageFitsItsTexts) {
    CSong& song = doc->song();
    ASSERT_EQ(song.add_band_styles(1), 0);
    BAND_STYLE& band = song.m_isr_song->band_styles.back();
    set_style_text(band.name, "Walk Band");
    band.time_sig_numerator = 4;
    song.m_band_style_list.append_band_style(0, band.id);
    song.m_band_style_list.fix_end_of_track();
    open();
    frame->m_data.m_band_style_id = band.id;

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

}  // namespace
