/*
 * Works on a copy of the caller's rows: on_init fills the dialog's own list from m_output_list,
 * the two buttons go through on_command to move_selected, and on_ok writes the strings back. The
 * caller's list is not touched before that, so Cancel has nothing to undo.
 */
#include "gui/midi/COrderOutputPortsDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/multiple_choice_list.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/midi/CMidiDevicesDlg.h"

#include <wx/listbox.h>

namespace {

const DIALOG_TEMPLATE ORDER_PORTS_TEMPLATE = {
    "Order MIDI Output Ports", 220, 180,
    {
        {ORDER_PORTS_LIST_ID, DLG_LIST_BOX, "", {7, 7, 140, 144}, wxLB_SINGLE},
        {ORDER_PORTS_UP_ID, DLG_BUTTON, "Move &Up", {153, 7, 60, 16}},
        {ORDER_PORTS_DOWN_ID, DLG_BUTTON, "Move &Down", {153, 27, 60, 16}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 158, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {65, 158, 65, 20}},
        help_button(MIDI_DEVICES_HELP_TOPIC, {130, 158, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

}  // namespace

COrderOutputPortsDlg::COrderOutputPortsDlg(wxWindow* parent) : CTemplateDialog(parent, ORDER_PORTS_TEMPLATE) {}

wxListBox* COrderOutputPortsDlg::order_list() const { return item<wxListBox>(ORDER_PORTS_LIST_ID); }

void COrderOutputPortsDlg::on_init() {
    shade_in_place(item<CShadedButton>(ORDER_PORTS_UP_ID));
    shade_in_place(item<CShadedButton>(ORDER_PORTS_DOWN_ID));
    wxListBox* list = order_list();
    if (m_output_list) list->Set(m_output_list->GetStrings());
    if (list->GetCount()) choose_list_row(list, 0);
    list->SetFocus();
}

void COrderOutputPortsDlg::move_selected(int by) {
    wxListBox* list = order_list();
    const int row = list->GetSelection();
    const int to = row + by;
    // wxNOT_FOUND is -1, so with no selection a move down would give to = 0 and pass the range
    // test; it needs its own check. At either end of the list the call does nothing.
    if (row == wxNOT_FOUND || to < 0 || to >= static_cast<int>(list->GetCount())) return;
    const wxString text = list->GetString(row);
    // The insert index counts rows after the deletion, and to fits both directions: moving A down
    // in A B C leaves B C, and inserting at 1 gives B A C.
    list->Delete(row);
    list->Insert(text, to);
    choose_list_row(list, to);
}

void COrderOutputPortsDlg::on_command(int id) {
    if (id == ORDER_PORTS_UP_ID) move_selected(-1);
    if (id == ORDER_PORTS_DOWN_ID) move_selected(1);
}

void COrderOutputPortsDlg::on_ok() {
    if (m_output_list) m_output_list->Set(order_list()->GetStrings());
    end_dialog(IDOK);
}

REGISTER_DIALOG_TEMPLATE(ORDER_PORTS_TEMPLATE)
