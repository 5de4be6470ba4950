/*
 * Asks for one whole number. The caller fills the public fields before running the dialog; on_init
 * moves them into the controls, and on_ok puts the limited result back into m_value, which Cancel
 * does not touch here.
 */
#include "gui/controls/CEnterNumberDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"

#include <wx/stattext.h>

#include <algorithm>

namespace {

const DIALOG_TEMPLATE ENTER_NUMBER_TEMPLATE = {
    "Enter A Number", 184, 54,
    {
        {ENTER_NUMBER_PROMPT_ID, DLG_STATIC, "Enter a number:", {4, 2}},
        {ENTER_NUMBER_EDIT_ID, DLG_CUSTOM, "", {4, 14, 166, 12}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 33, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {70, 33, 65, 20}},
        help_button(HELP_FROM_CALLER, {138, 33, 44, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

}  // namespace

CEnterNumberDlg::CEnterNumberDlg(wxWindow* parent) : CTemplateDialog(parent, ENTER_NUMBER_TEMPLATE) {
    set_item_factory(ENTER_NUMBER_EDIT_ID, CValueEdit::item_factory());
}

// std::clamp needs a lower bound no higher than the upper one. With a minimum of 10 and a maximum
// of 5 the upper bound becomes 10, and every value gives 10.
int CEnterNumberDlg::limited(int value) const { return has_limits() ? std::clamp(value, m_min, std::max(m_min, m_max)) : value; }

void CEnterNumberDlg::on_init() {
    auto* edit = item<CValueEdit>(ENTER_NUMBER_EDIT_ID);
    edit->set_value_type(VET_INT, true);
    if (has_limits()) edit->set_range(m_min, m_max);
    edit->set_value(m_value);
    item<wxStaticText>(ENTER_NUMBER_PROMPT_ID)->SetLabel(wxString::FromUTF8(m_prompt));
    if (!m_title.empty()) SetTitle(wxString::FromUTF8(m_title));
    set_help_context(m_help_id);
    find_item(HELP_BUTTON_ID)->Enable(m_help_id != NO_HELP);
    edit->focus_entry();
}

void CEnterNumberDlg::on_ok() {
    // Limited again here, so m_value keeps to the limits whatever the edit returns.
    m_value = limited(item<CValueEdit>(ENTER_NUMBER_EDIT_ID)->get_value());
    end_dialog(IDOK);
}

REGISTER_DIALOG_TEMPLATE(ENTER_NUMBER_TEMPLATE)
