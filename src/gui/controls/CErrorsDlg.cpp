/*
 * Shows a read-only block of text with an OK button. The caller's m_text and m_caption are read
 * once, in on_init, so they must be set before the dialog runs.
 */
#include "gui/controls/CErrorsDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/shared_dialogs.h"

#include <wx/textctrl.h>

namespace {

const DIALOG_TEMPLATE ERRORS_TEMPLATE = {
    "Errors", 292, 166,
    {
        {ERRORS_TEXT_ID, DLG_EDIT, "", {7, 7, 278, 124}, wxTE_MULTILINE | wxTE_READONLY},
        {ID_STATIC, DLG_LINE, "", {7, 138, 278, 1}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {120, 145, 50, 14}},
    },
    {},
    0,   // a plain dialog
};

}  // namespace

CErrorsDlg::CErrorsDlg(wxWindow* parent) : CTemplateDialog(parent, ERRORS_TEMPLATE) {}

void CErrorsDlg::on_init() {
    if (!m_caption.empty()) SetTitle(wxString::FromUTF8(m_caption));
    auto* text = item<wxTextCtrl>(ERRORS_TEXT_ID);
    // Unlike SetValue, ChangeValue sends no text-changed event.
    text->ChangeValue(wxString::FromUTF8(m_text));
    shade_in_place(item<CShadedButton>(IDOK));
    text->SetFocus();
    // Once the text has the focus, nothing is selected and the caret is in view.
    CallAfter([text] {
        long from = 0, to = 0;
        text->GetSelection(&from, &to);
        // Equal ends make an empty selection, which leaves the caret where the old selection
        // ended.
        text->SetSelection(to, to);
        text->ShowPosition(to);
    });
}

REGISTER_DIALOG_TEMPLATE(ERRORS_TEMPLATE)
