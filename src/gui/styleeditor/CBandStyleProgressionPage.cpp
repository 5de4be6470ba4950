/*
 * Shows one band style's progression settings as a tab. The template supplies just the header bar;
 * the form is a child window that on_initial_update creates, fills and places by hand.
 */
#include "gui/styleeditor/CBandStyleProgressionPage.h"

#include "gui/controls/CBitmapPanel.h"
#include "gui/styleeditor/CEditBandStyleFormProgression.h"
#include "gui/base/CResourceManager.h"

#include <algorithm>

namespace {

const DIALOG_TEMPLATE PROGRESSION_PAGE_TEMPLATE = {
    "", 242, 97, {{STYLE_HEADER_BAR_ID, DLG_CUSTOM, "Bsty / prog", {0, 0, 75, 16}}}, {}, FORM_BACKGROUND_BITMAP_ID,
    STYLE_PAGE_TEXT_COLOUR};
REGISTER_DIALOG_TEMPLATE(PROGRESSION_PAGE_TEMPLATE);

}  // namespace

CBandStyleProgressionPage::CBandStyleProgressionPage(wxWindow* parent, CSongTreeView* tree)
    : CStylePage(parent, tree, PROGRESSION_PAGE_TEMPLATE, STYLE_PAGE::BAND_STYLE_PROGRESSION) {}

void CBandStyleProgressionPage::on_initial_update() {
    // GetBottom is the last row inside the bar, hence the + 1: a bar at y 0 and 26 pixels high
    // gives 25, so the form starts at 26.
    const int top = header_bar() ? header_bar()->GetRect().GetBottom() + 1 : 0;
    m_form = new CEditBandStyleFormProgression(this, tree());
    m_form->initial_update();
    m_form->Move(0, top);
    const wxSize form = m_form->GetSize();
    const wxSize own = GetVirtualSize();
    // Each axis takes the larger extent, so a small form never shrinks the page.
    SetVirtualSize(std::max(own.x, form.x), std::max(own.y, top + form.y));
}
