// Every dialog, file dialog and help viewer that the Style Builder's pages open, each the
// first time in this run, opens centred over the main window and wholly on the screen:
// the buttons of every page that open something (for a band style placed on the song's
// first measure), and F1 on its first page.
#include "stylebuilder/style_builder_fixture.h"

#include "core/stylebuilder/CWizardStyleData.h"
#include "core/styles/style_item_defaults.h"
#include "core/styles/style_records.h"
#include "placement_check.h"

#include <wx/uiaction.h>

#include <string>

using namespace placement_test;

namespace {

class StyleBuilderPlacement : public StyleBuilderTest {};

// The push buttons a user reaches in the window (the page's and its foot row's), in the
// window's order.
void push_buttons(wxWindow* window, std::vector<COwnerDrawButton*>& out) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* b = dynamic_cast<COwnerDrawButton*>(child); b && b->IsShownOnScreen() && b->IsEnabled())
            out.push_back(b);
        push_buttons(child, out);
    }
}

}  // namespace

TEST_F(StyleBuilderPlacement, EveryDialogOfItsPages) {
    // A band style on the first measure, which the pages of an existing band style work on.
    CSong& song = doc->song();
    ASSERT_EQ(song.add_band_styles(1), 0);
    BAND_STYLE& band = song.m_isr_song->band_styles.back();
    set_style_text(band.name, "Walk Band");
    song.m_band_style_list.append_band_style(0, band.id);
    song.m_band_style_list.fix_end_of_track();
    open();
    frame->m_data.m_band_style_id = band.id;
    gui_test::RealDialogs real;
    WALK walk;
    for (int code = SB_PAGE_MAIN; code <= SB_PAGE_LAUNCH_MIDI_TO_STYLE; ++code) {
        frame->go_to_page(code);
        ASSERT_EQ(page_code(), code);
        gui_test::pump_until_idle();
        std::vector<COwnerDrawButton*> buttons;
        push_buttons(frame, buttons);
        for (COwnerDrawButton* b : buttons) {
            const std::string label = b->GetLabel().utf8_string();
            if (!wxString::FromUTF8(label).EndsWith("...")) continue;
            open_and_check(walk, "Style Builder page " + std::to_string(code) + " > " + label, [b] {
                gui_test::click_at(b, wxPoint(b->GetSize().x / 2, b->GetSize().y / 2));
            }, g_main_frame);
        }
    }
    frame->go_to_page(SB_PAGE_MAIN);
    open_and_check(walk, "Style Builder > F1", [&] {
        gui_test::click_at(page(), wxPoint(4, 4));
        wxUIActionSimulator().Char(WXK_F1);
    }, g_main_frame);
    walk.report("Style Builder");
    EXPECT_GT(walk.windows, 2);
    frame->close_without_asking(doc, false);
    EXPECT_TRUE(wait_closed());
}
