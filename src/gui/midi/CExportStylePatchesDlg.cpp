/*
 * Runs the two dialogs that pick a style patch file by device label, and the two functions that
 * open them and then do the export or import. Both dialogs fill their list from list_spn_files()
 * and look up the file name again from the label whenever the choice changes. Their on_ok checks
 * the input, stores the result in public members and closes with IDOK. The functions read those
 * members only after run() has returned IDOK; a cancelled dialog gives 1 without touching a file.
 */
#include "gui/midi/CExportStylePatchesDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/shared_dialogs.h"
#include "core/midi/device_files.h"
#include "core/midi/device_text.h"
#include "core/midi/style_patch_exchange.h"
#include "core/midi/style_patch_lookups.h"
#include "core/midi/style_patches.h"

#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>

namespace {

const DIALOG_TEMPLATE EXPORT_STYLE_PATCHES_TEMPLATE = {
    "Export Style Patches", 220, 84,
    {
        {ID_STATIC, DLG_STATIC, "&Device Name", {7, 6, 206, 9}},
        {EXPORT_STYLE_PATCHES_DEVICE_ID, DLG_COMBO, "", {7, 16, 206, 0}, wxCB_SORT},
        {ID_STATIC, DLG_STATIC, "&File Name", {7, 34, 206, 9}},
        {EXPORT_STYLE_PATCHES_FILE_ID, DLG_EDIT, "", {7, 44, 206, 12}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 62, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {65, 62, 65, 20}},
        help_button(EXPORT_STYLE_PATCHES_HELP_TOPIC, {130, 62, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// The list box sorts its rows, so a row number is no index into list_spn_files(). The handlers
// therefore work from the label text of the selected row.
const DIALOG_TEMPLATE IMPORT_STYLE_PATCHES_TEMPLATE = {
    "Import Style Patches", 220, 180,
    {
        {IMPORT_STYLE_PATCHES_LIST_ID, DLG_LIST_BOX, "", {7, 7, 206, 130}, wxLB_SINGLE | wxLB_SORT | wxLB_HSCROLL},
        {ID_STATIC, DLG_STATIC, "Filename:", {7, 143, 40, 9}},
        {IMPORT_STYLE_PATCHES_FILE_ID, DLG_STATIC, "", {49, 143, 164, 9}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 158, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {65, 158, 65, 20}},
        help_button(IMPORT_STYLE_PATCHES_HELP_TOPIC, {130, 158, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

wxString ui_text(const std::string& text) { return wxString::FromUTF8(text); }

// Takes the label as the user sees it and passes it on as UTF-8, the encoding ui_text decodes when
// the label is put into a list.
std::string spn_file_of(const wxString& device) {
    std::string file_name;
    find_spn_file_for_device(file_name, device.utf8_string());
    return file_name;
}

}  // namespace

CExportStylePatchesDlg::CExportStylePatchesDlg(wxWindow* parent)
    : CTemplateDialog(parent, EXPORT_STYLE_PATCHES_TEMPLATE) {}

wxComboBox* CExportStylePatchesDlg::device_combo() const { return item<wxComboBox>(EXPORT_STYLE_PATCHES_DEVICE_ID); }

void CExportStylePatchesDlg::on_init() {
    for (const SPN_FILE& spn : list_spn_files()) device_combo()->Append(ui_text(spn.label));
    // Typing a name and picking one from the drop-down raise different events, and both must
    // refresh the file name. The text is taken from the event, not read back from the combo box.
    device_combo()->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) { show_file_of(event.GetString()); });
    device_combo()->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) { show_file_of(event.GetString()); });
}

void CExportStylePatchesDlg::show_file_of(const wxString& device) {
    // ChangeValue sends no text event, unlike SetValue, so filling in the file name is not
    // reported as typing by the user.
    item<wxTextCtrl>(EXPORT_STYLE_PATCHES_FILE_ID)->ChangeValue(ui_text(spn_file_of(device)));
}

void CExportStylePatchesDlg::on_ok() {
    // The typed name is cut to at most 259 bytes of UTF-8 before export_spn_file_name turns it
    // into the name that is checked, shown and stored below.
    const std::string file_name =
        export_spn_file_name(devtext::cut_utf8(item<wxTextCtrl>(EXPORT_STYLE_PATCHES_FILE_ID)->GetValue().utf8_string(), 259));
    std::string device = device_combo()->GetValue().utf8_string();
    // Trimming comes before the empty test below, so that a name made up of blanks is refused like
    // an empty one.
    devtext::trim_trailing_blanks(device);
    if (file_name.empty()) {
        warning_box("Please enter a valid file name.");
        return;
    }
    if (device.empty()) {
        warning_box("Please enter a device name.");
        return;
    }
    const std::string path = (std::filesystem::path(g_devices_folder) / file_name).string();
    std::error_code ec;
    // This overload of exists reports an error through ec and returns false instead of throwing,
    // in which case no overwrite question is asked. The question defaults to No, and any answer
    // but Yes leaves the dialog open with its entries intact.
    if (std::filesystem::exists(path, ec) &&
        yes_no_box("The file:\n\n" + path + "\n\n already exists, do you wish to overwrite it?", IDNO) != IDYES)
        return;
    // The results are stored only after every check has passed, so a refused OK leaves the members
    // as they were.
    m_file_name = file_name;
    m_path = path;
    m_device_name = device;
    end_dialog(IDOK);
}

CImportStylePatchesDlg::CImportStylePatchesDlg(wxWindow* parent)
    : CTemplateDialog(parent, IMPORT_STYLE_PATCHES_TEMPLATE) {}

wxListBox* CImportStylePatchesDlg::list() const { return item<wxListBox>(IMPORT_STYLE_PATCHES_LIST_ID); }

void CImportStylePatchesDlg::on_init() {
    for (const SPN_FILE& spn : list_spn_files()) list()->Append(ui_text(spn.label));
    list()->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        const int row = list()->GetSelection();
        // GetString needs a valid row, so the case of no selection is handled first and shows an
        // empty file name.
        const std::string file = row == wxNOT_FOUND ? std::string() : spn_file_of(list()->GetString(row));
        item<wxStaticText>(IMPORT_STYLE_PATCHES_FILE_ID)->SetLabel(ui_text(file).Lower());
    });
    // A double click acts as OK on the selected row and goes through the same selection check.
    list()->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { on_ok(); });
}

void CImportStylePatchesDlg::on_ok() {
    const int row = list()->GetSelection();
    if (row == wxNOT_FOUND) {
        info_box("You have no device selected.");
        return;
    }
    m_device_name = list()->GetString(row).utf8_string();
    end_dialog(IDOK);
}

int export_style_patches(wxWindow* parent) {
    CExportStylePatchesDlg dialog(parent);
    if (dialog.run() != IDOK) return 1;
    return write_style_patch_table(dialog.m_file_name.c_str(), dialog.m_device_name.c_str());
}

int import_style_patches(wxWindow* parent) {
    CImportStylePatchesDlg dialog(parent);
    if (dialog.run() != IDOK) return 1;
    if (dialog.m_device_name.empty()) {
        info_box("No style patch device was chosen.");
        return 1;
    }
    // A true result ends the import here with 1, before the overwrite question and without a call
    // to import_style_patch_file.
    if (configure_gm_device_automatically(dialog.m_device_name)) return 1;
    if (yes_no_box("Importing an external style patch table will overwrite your current style patch table. If you "
                   "think that you may need your current style patch table at a later date, you should export it "
                   "first\n\nDo you wish to continue?",
                   IDYES) != IDYES)
        return 1;
    return import_style_patch_file(dialog.m_device_name);
}

REGISTER_DIALOG_TEMPLATE(EXPORT_STYLE_PATCHES_TEMPLATE)
REGISTER_DIALOG_TEMPLATE(IMPORT_STYLE_PATCHES_TEMPLATE)
