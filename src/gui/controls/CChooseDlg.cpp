/*
 * Shows the caller's strings in a list box and hands back the index of the chosen row in
 * m_selection. run stores the list's address, on_init copies the strings into the control, and
 * on_ok stores the row and closes the dialog.
 */
#include "gui/controls/CChooseDlg.h"

#include "core/base/message_boxes.h"

#include <wx/listbox.h>
#include <wx/stattext.h>

namespace {

const DIALOG_TEMPLATE CHOOSE_TEMPLATE = {
    "Choose", 268, 190,
    {
        {CHOOSE_PROMPT_ID, DLG_STATIC, "Choose", {4, 2, 259, 15}},
        {CHOOSE_LIST_ID, DLG_LIST_BOX, "", {4, 18, 259, 137}},
        {ID_STATIC, DLG_BITMAP, "", {26, 160}, 0, 133},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 170, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {68, 170, 65, 20}},
    },
    {IDOK, IDCANCEL},
};

}  // namespace

CChooseDlg::CChooseDlg(wxWindow* parent) : CTemplateDialog(parent, CHOOSE_TEMPLATE) {}

int CChooseDlg::run(const std::vector<std::string>& items) {
    // Only the address is kept, so the vector must live until the dialog has closed.
    m_items = &items;
    return CTemplateDialog::run();
}

void CChooseDlg::on_init() {
    SetTitle(wxString::FromUTF8(m_title));
    item<wxStaticText>(CHOOSE_PROMPT_ID)->SetLabel(wxString::FromUTF8(m_prompt));
    auto* list = item<wxListBox>(CHOOSE_LIST_ID);
    if (m_items)
        for (const std::string& text : *m_items) list->Append(wxString::FromUTF8(text));
    // An index outside the list, such as -1, leaves no row selected.
    if (m_selection >= 0 && m_selection < static_cast<int>(list->GetCount())) list->SetSelection(m_selection);
    // A double click takes the same path as OK.
    list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { on_ok(); });
    list->SetFocus();
}

void CChooseDlg::on_ok() {
    const int row = item<wxListBox>(CHOOSE_LIST_ID)->GetSelection();
    if (row == wxNOT_FOUND) {
        warning_box("You have no item selected.");
        // The dialog stays open and m_selection keeps its old value.
        return;
    }
    m_selection = row;
    end_dialog(IDOK);
}

REGISTER_DIALOG_TEMPLATE(CHOOSE_TEMPLATE)
