/*
 * Fills a check list from the caller's items and marks when the dialog opens, and writes the ticks
 * back when OK is pressed. In between, the list control alone holds the state, so the two bulk
 * buttons change ticks there and leave m_checks untouched.
 */
#include "gui/controls/CChecklistDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/shared_dialogs.h"

#include <wx/checklst.h>
#include <wx/stattext.h>

namespace {

const DIALOG_TEMPLATE CHECKLIST_TEMPLATE = {
    "Checklist", 244, 223,
    {
        {CHECKLIST_MESSAGE_ID, DLG_STATIC, "Message Text", {4, 4, 236, 8}},
        {CHECKLIST_LIST_ID, DLG_CUSTOM, "", {4, 18, 236, 160}},
        {CHECKLIST_CHECK_ALL_ID, DLG_BUTTON, "&Check All", {69, 182, 50, 14}},
        {CHECKLIST_UNCHECK_ALL_ID, DLG_BUTTON, "&Uncheck All", {123, 182, 50, 14}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 202, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {68, 202, 65, 20}},
        help_button(HELP_FROM_CALLER, {138, 202, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

}  // namespace

CChecklistDlg::CChecklistDlg(wxWindow* parent) : CTemplateDialog(parent, CHECKLIST_TEMPLATE) {
    // The template declares the list as a custom item, so this factory has to supply the control
    // that item<wxCheckListBox> later looks up.
    set_item_factory(CHECKLIST_LIST_ID, [](wxWindow* p, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) {
        return new wxCheckListBox(p, item.id, pos, size, 0, nullptr, wxLB_EXTENDED | wxLB_HSCROLL | wxWANTS_CHARS);
    });
}

void CChecklistDlg::on_init() {
    auto* list = item<wxCheckListBox>(CHECKLIST_LIST_ID);
    list->Clear();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        list->Append(wxString::FromUTF8(m_items[i]));
        // m_checks may be shorter than m_items: with three items and the single mark 1, the first
        // row is ticked and the other two are not.
        list->Check(static_cast<unsigned>(i), i < m_checks.size() && m_checks[i] != 0);
    }
    item<wxStaticText>(CHECKLIST_MESSAGE_ID)->SetLabel(wxString::FromUTF8(m_message));
    SetTitle(wxString::FromUTF8(m_title));
    set_help_context(m_help_id);
    find_item(HELP_BUTTON_ID)->Enable(m_help_id != NO_HELP);
}

void CChecklistDlg::check_all(bool on) {
    auto* list = item<wxCheckListBox>(CHECKLIST_LIST_ID);
    for (unsigned i = 0; i < list->GetCount(); ++i) list->Check(i, on);
}

void CChecklistDlg::on_command(int id) {
    if (id == CHECKLIST_CHECK_ALL_ID) check_all(true);
    else if (id == CHECKLIST_UNCHECK_ALL_ID) check_all(false);
}

void CChecklistDlg::on_ok() {
    const auto* list = item<wxCheckListBox>(CHECKLIST_LIST_ID);
    // Brought to one mark per item first, so that each row can be stored by its index even if the
    // caller passed fewer marks.
    m_checks.resize(m_items.size());
    for (unsigned i = 0; i < list->GetCount() && i < m_checks.size(); ++i) m_checks[i] = list->IsChecked(i) ? 1 : 0;
    end_dialog(IDOK);
}

REGISTER_DIALOG_TEMPLATE(CHECKLIST_TEMPLATE)
