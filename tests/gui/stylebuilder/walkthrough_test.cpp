// A new user's way through the Style Builder's band style pages: what they type on a
// page is still there after "<< Back" and coming forward again, and a song closed while
// its band styles are listed is not copied from.
#include "style_builder_fixture.h"

#include "gui/controls/CReportListCtrl.h"
#include "gui/controls/CValueEdit.h"
#include "core/styles/style_item_defaults.h"
#include "gui/styleeditor/CWizardStyleBandStylePages.h"
#include "gui/styleeditor/CWizardStyle_Main.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <string>

namespace {

class StyleBuilderWalkthrough : public StyleBuilderTest {
protected:
    // Types the text into the control as a user does: focused, its text selected.
    void type_into(wxTextCtrl* entry, const std::string& text) {
        ASSERT_NE(entry, nullptr);
        entry->SetFocus();
        ASSERT_TRUE(gui_test::pump_until([entry] { return wxWindow::FindFocus() == entry; }, 3000));
        entry->SelectAll();
        gui_test::type_keys(text, 40);
        ASSERT_TRUE(gui_test::pump_until([entry, text] { return entry->GetValue() == text; }, 3000)) << entry->GetValue();
    }
    wxTextCtrl* name_edit() const { return page()->item<wxTextCtrl>(SB_NAME_ID); }
    CValueEdit* value_edit(int id) const { return page()->item<CValueEdit>(id); }
};

TEST_F(StyleBuilderWalkthrough, BackKeepsWhatWasTypedOnThePropertiesAndLocationPages) {
    open();
    ASSERT_TRUE(click(SB_MAIN_CREATE_ID));
    ASSERT_TRUE(click(SB_EMPTY_BAND_STYLE_ID));
    ASSERT_EQ(page_code(), SB_PAGE_FROM_SCRATCH);
    type_into(name_edit(), "Bossa");
    auto* numerator = page()->item<wxChoice>(SB_NUMERATOR_ID);
    numerator->SetSelection(2);   // "3"
    gui_test::send_command(numerator, wxEVT_CHOICE, 2);
    page()->item<wxCheckBox>(SB_LIGHT_FEEL_ID)->SetValue(true);

    // Back to the choice of how to start, then the same choice again.
    ASSERT_TRUE(click(STYLE_BUILDER_BACK_ID));
    ASSERT_EQ(page_code(), SB_PAGE_CREATE_BAND_STYLE);
    ASSERT_TRUE(click(SB_EMPTY_BAND_STYLE_ID));
    ASSERT_EQ(page_code(), SB_PAGE_FROM_SCRATCH);
    EXPECT_EQ(name_edit()->GetValue(), "Bossa");
    EXPECT_EQ(page()->item<wxChoice>(SB_NUMERATOR_ID)->GetStringSelection(), "3");
    EXPECT_TRUE(page()->item<wxCheckBox>(SB_LIGHT_FEEL_ID)->GetValue());
    EXPECT_FALSE(page()->item<wxCheckBox>(SB_ROCK_FEEL_ID)->GetValue());

    // The location page: typed measures survive Back and Next.
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    ASSERT_EQ(page_code(), SB_PAGE_LOCATION);
    type_into(value_edit(SB_PLACE_MEASURE_ID)->text_ctrl(), "5");
    type_into(value_edit(SB_LOOP_TO_ID)->text_ctrl(), "12");
    ASSERT_TRUE(click(STYLE_BUILDER_BACK_ID));
    ASSERT_EQ(page_code(), SB_PAGE_FROM_SCRATCH);
    EXPECT_EQ(name_edit()->GetValue(), "Bossa");
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    ASSERT_EQ(page_code(), SB_PAGE_LOCATION);
    EXPECT_EQ(value_edit(SB_PLACE_MEASURE_ID)->get_value(), 5);
    EXPECT_EQ(value_edit(SB_LOOP_FROM_ID)->get_value(), 1);
    EXPECT_EQ(value_edit(SB_LOOP_TO_ID)->get_value(), 12);

    // A blank name still becomes the default name once the band style is made.
    ASSERT_TRUE(click(STYLE_BUILDER_BACK_ID));
    type_into(name_edit(), " ");
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));
    EXPECT_EQ(frame->m_data.m_band_style_name, "New Band Style");
    frame->close_without_asking(doc, false);
    EXPECT_TRUE(wait_closed());
}

TEST_F(StyleBuilderWalkthrough, ASongClosedWhileItsBandStylesAreListedIsNotCopiedFrom) {
    CVorbelDoc* other = open_other_song();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->song().add_band_styles(1), 0);
    set_style_text(other->song().m_isr_song->band_styles.back().name, "Samba");
    bring_forward(doc);
    ASSERT_EQ(wxGetApp().get_active_document(), doc);

    open();
    ASSERT_TRUE(click(SB_MAIN_CREATE_ID));
    ASSERT_TRUE(click(SB_COPY_MUSICIANS_ID));
    ASSERT_EQ(page_code(), SB_PAGE_EDIT_EXISTING);
    auto* list = page()->item<CReportListCtrl>(SB_BAND_STYLE_LIST_ID);
    auto samba_row = [list] {
        for (long r = 0; r < list->GetItemCount(); ++r)
            if (list->GetItemText(r) == "Samba") return r;
        return -1L;
    };
    ASSERT_GE(samba_row(), 0);
    list->select_only(samba_row());
    gui_test::pump_until_idle();

    // The other song is closed while its row is selected; Next copies nothing.
    close_song(other);
    extra_docs.clear();
    // Its windows gone, another tab of the pane may have come forward: the user brings
    // the Builder back with its tab.
    frame->Activate();
    gui_test::pump_until_idle();
    const uint16_t before = doc->song().m_isr_song->band_style_count();
    ASSERT_TRUE(click(STYLE_BUILDER_NEXT_ID));   // the closed song's row is still shown
    EXPECT_EQ(page_code(), SB_PAGE_EDIT_EXISTING);
    EXPECT_EQ(doc->song().m_isr_song->band_style_count(), before);
    EXPECT_EQ(samba_row(), -1);
    EXPECT_FALSE(button_usable(STYLE_BUILDER_NEXT_ID));
    frame->close_without_asking(doc, false);
    EXPECT_TRUE(wait_closed());
}

}  // namespace
