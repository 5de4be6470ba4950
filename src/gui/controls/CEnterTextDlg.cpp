/*
 * Asks for a line of text, or for a clock length when m_clock_mode is set. Both travel as text in
 * m_text: on_init puts it into the edit and on_ok reads it back, so a caller in clock mode
 * converts the number itself.
 */
#include "gui/controls/CEnterTextDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/dialog_exchange.h"
#include "gui/controls/shared_dialogs.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

const DIALOG_TEMPLATE ENTER_TEXT_TEMPLATE = {
    "Enter Text", 239, 52,
    {
        {ENTER_TEXT_PROMPT_ID, DLG_STATIC, "Enter text:", {2, 2}},
        {ENTER_TEXT_EDIT_ID, DLG_CUSTOM, "", {2, 14, 234, 12}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 32, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {70, 32, 65, 20}},
        help_button(HELP_FROM_CALLER, {138, 32, 44, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// An 8th note, at 120 clocks to the quarter.
constexpr int CLOCK_LARGE_STEP = 60;

}  // namespace

CEnterTextDlg::CEnterTextDlg(wxWindow* parent) : CTemplateDialog(parent, ENTER_TEXT_TEMPLATE) {
    set_item_factory(ENTER_TEXT_EDIT_ID, CValueEdit::item_factory());
}

void CEnterTextDlg::on_init() {
    if (!m_title.empty()) SetTitle(wxString::FromUTF8(m_title));
    auto* edit = item<CValueEdit>(ENTER_TEXT_EDIT_ID);
    // The type is set before the text goes in, so the edit is already a duration edit when it
    // receives the value.
    if (m_clock_mode) {
        edit->set_value_type(VET_DURATION, true);
        edit->m_large_step = CLOCK_LARGE_STEP;
    }
    set_window_text(edit, m_text);
    item<wxStaticText>(ENTER_TEXT_PROMPT_ID)->SetLabel(wxString::FromUTF8(m_prompt));
    set_help_context(m_help_id);
    find_item(HELP_BUTTON_ID)->Enable(m_help_id != NO_HELP);
    edit->focus_entry();
}

void CEnterTextDlg::on_ok() {
    m_text = get_window_text(find_item(ENTER_TEXT_EDIT_ID));
    end_dialog(IDOK);
}

REGISTER_DIALOG_TEMPLATE(ENTER_TEXT_TEMPLATE)
