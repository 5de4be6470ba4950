/*
 * Shows one row per folder setting and moves the names between the edits and g_settings_values.
 * The FOLDER_ROWS table drives layout, reading, writing and the Choose buttons, so a row's label,
 * ids and setting stay together. put() fills the edits from the settings and get() does the
 * reverse.
 */
#include "gui/app/CFoldersPrefsPage.h"

#include "core/base/CFilePath.h"
#include "core/base/data_folders.h"
#include "core/base/message_boxes.h"
#include "gui/controls/dialog_exchange.h"

namespace {

// Rows are 15 units apart: row 0 starts at 4, and row 9 at 4 + 135 = 139, ending at 151. An
// eleventh row would end at 166 and run into the reset button at 160.
DIALOG_TEMPLATE page_template() {
    DIALOG_TEMPLATE t{"", 366, 180, {}, {}};
    for (int r = 0; r < FOLDER_ROW_COUNT; ++r) {
        const FOLDER_ROW& row = FOLDER_ROWS[r];
        const int y = 4 + 15 * r;
        t.items.push_back({ID_STATIC, DLG_STATIC, row.label, {4, y + 2, 66, 8}});
        t.items.push_back({row.edit_id, DLG_EDIT, "", {72, y, 246, 12}});
        t.items.push_back({row.choose_id, DLG_BUTTON, "Choose", {322, y, 40, 12}});
    }
    t.items.push_back({CFoldersPrefsPage::RESET_ID, DLG_BUTTON, "Reset folder names to defaults", {4, 160, 130, 14}});
    return t;
}

}  // namespace

CFoldersPrefsPage::CFoldersPrefsPage() : CSAPrefsSubDlg(PREFS_FOLDERS, page_template()) {}

void CFoldersPrefsPage::put() {
    // Shown as stored: folder names keep their case on this system.
    for (const FOLDER_ROW& row : FOLDER_ROWS)
        if (wxWindow* edit = find_item(row.edit_id)) set_window_text(edit, g_settings_values.*row.setting);
}

void CFoldersPrefsPage::get() {
    for (const FOLDER_ROW& row : FOLDER_ROWS)
        if (wxWindow* edit = find_item(row.edit_id))
            g_settings_values.*row.setting = folder_setting_from_text(get_window_text(edit));
}

void CFoldersPrefsPage::on_command(int id) {
    if (id == RESET_ID) {
        reset_to_defaults();
        return;
    }
    for (int r = 0; r < FOLDER_ROW_COUNT; ++r)
        if (FOLDER_ROWS[r].choose_id == id) choose(r);
}

// Stores what is typed in the page first, because the put() after a choice rewrites the edits from
// the settings and would lose it. Cancelling the browser keeps those typed values.
void CFoldersPrefsPage::choose(int r) {
    const FOLDER_ROW& row = FOLDER_ROWS[r];
    get();   // typed rows survive the browser
    CFilePath path(g_settings_values.*row.setting);
    if (!path.browse_folder(row.browser_title, static_cast<wxWindow*>(this))) return;
    g_settings_values.*row.setting = folder_setting_from_text(path.get_folder());
    put();
    if (wxWindow* edit = find_item(row.edit_id)) edit->SetFocus();
    // Rows with a remembered folder get the new choice there too; for the others the pointer is
    // null.
    if (row.remembered) *row.remembered = g_settings_values.*row.setting;
}

void CFoldersPrefsPage::reset_to_defaults() {
    if (yes_no_box(FOLDER_RESET_QUESTION, IDNO) != IDYES) return;
    reset_folder_settings(current_data_root());
    // The edits still hold the old names, and a later get() would write them back over the
    // defaults.
    put();
}

REGISTER_DIALOG_TEMPLATE(page_template())
