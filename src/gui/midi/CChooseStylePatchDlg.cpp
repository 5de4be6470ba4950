/*
 * Shows the global style patch table as a list and returns a pointer to the chosen record. The
 * list is unsorted on purpose of its indexing: row and record number are the same, both for the
 * preselection and for the result.
 */
#include "gui/midi/CChooseStylePatchDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/shared_dialogs.h"
#include "core/midi/style_patch_lookups.h"

#include <wx/listbox.h>

namespace {

// Adding wxLB_SORT here would break the match between rows and records.
const DIALOG_TEMPLATE CHOOSE_STYLE_PATCH_TEMPLATE = {
    "Choose Style Patch", 200, 180,
    {
        {CHOOSE_STYLE_PATCH_LIST_ID, DLG_LIST_BOX, "", {7, 7, 186, 144}, wxLB_SINGLE | wxLB_HSCROLL},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 158, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {65, 158, 65, 20}},
        help_button(CHOOSE_STYLE_PATCH_HELP_TOPIC, {130, 158, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

}  // namespace

CChooseStylePatchDlg::CChooseStylePatchDlg(wxWindow* parent) : CTemplateDialog(parent, CHOOSE_STYLE_PATCH_TEMPLATE) {}

wxListBox* CChooseStylePatchDlg::list() const { return item<wxListBox>(CHOOSE_STYLE_PATCH_LIST_ID); }

void CChooseStylePatchDlg::on_init() {
    for (const std::string& name : style_patch_names()) list()->Append(wxString::FromUTF8(name));
    // The sign is tested before the cast, as -1 would otherwise become a huge unsigned number.
    if (m_initial >= 0 && static_cast<unsigned>(m_initial) < list()->GetCount()) list()->SetSelection(m_initial);
    list()->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { on_ok(); });
}

void CChooseStylePatchDlg::on_ok() {
    const int row = list()->GetSelection();
    if (row == wxNOT_FOUND || static_cast<std::uint32_t>(row) >= g_style_patch_table.count) return;
    // Points into the table itself, so it holds only as long as the table's array stays in place.
    m_chosen = &g_style_patch_table.records[static_cast<std::size_t>(row)];
    end_dialog(IDOK);
}

// An empty table is reported before any dialog is made.
STYLE_PATCH* choose_style_patch(wxWindow* parent, std::string_view current) {
    if (g_style_patch_table.count == 0 || !g_style_patch_table.has_array()) {
        warning_box("There are no style patches to choose from.");
        return nullptr;
    }
    CChooseStylePatchDlg dialog(parent);
    dialog.m_initial = find_style_patch_index(current, g_style_patch_table, 0);
    return dialog.run() == IDOK ? dialog.m_chosen : nullptr;
}

REGISTER_DIALOG_TEMPLATE(CHOOSE_STYLE_PATCH_TEMPLATE)
