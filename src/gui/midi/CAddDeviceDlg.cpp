/*
 * Lists the device names read from the catalogue and hands back the chosen one as text. The caller
 * sets m_catalogue and its path, calls choose, and reads m_chosen_name after IDOK.
 */
#include "gui/midi/CAddDeviceDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/shared_dialogs.h"
#include "core/midi/device_configuration.h"

#include <wx/listbox.h>

namespace {

// The list sorts itself, so its row numbers need not match the order of m_names.
const DIALOG_TEMPLATE ADD_DEVICE_TEMPLATE = {
    "Add Device", 200, 180,
    {
        {ID_STATIC, DLG_STATIC, "&Choose device to add", {7, 6, 186, 9}},
        {ADD_DEVICE_LIST_ID, DLG_LIST_BOX, "", {7, 17, 186, 134}, wxLB_SINGLE | wxLB_SORT | wxLB_HSCROLL},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 158, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {65, 158, 65, 20}},
        help_button(ADD_DEVICE_HELP_TOPIC, {130, 158, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

}  // namespace

CAddDeviceDlg::CAddDeviceDlg(wxWindow* parent) : CTemplateDialog(parent, ADD_DEVICE_TEMPLATE) {}

wxListBox* CAddDeviceDlg::device_list() const { return item<wxListBox>(ADD_DEVICE_LIST_ID); }

// The names have to be read before run, because on_init fills the list from them.
int CAddDeviceDlg::choose() {
    const std::string refusal = read_catalogue_device_names(m_catalogue, m_catalogue_path, m_names);
    if (!refusal.empty()) {
        warning_box(refusal);
        return IDCANCEL;
    }
    return run();
}

void CAddDeviceDlg::on_init() {
    wxListBox* list = device_list();
    for (const std::string& name : m_names) list->Append(wxString::FromUTF8(name));
    // The first row after sorting, so Enter at once picks the alphabetically first device.
    list->SetSelection(0);
    list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { on_ok(); });
    list->SetFocus();
}

void CAddDeviceDlg::on_ok() {
    const int row = device_list()->GetSelection();
    if (row == wxNOT_FOUND) {
        warning_box("No item selected.");
        return;
    }
    // Taken as text, since a row of the sorted list is no index into m_names.
    m_chosen_name = device_list()->GetString(row).utf8_string();
    end_dialog(IDOK);
}

REGISTER_DIALOG_TEMPLATE(ADD_DEVICE_TEMPLATE)
