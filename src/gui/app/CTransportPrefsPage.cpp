/*
 * Builds a page with one line per entry of TRANSPORT_ROWS, each a label, an edit field and a
 * Choose button, and moves text between the edits and the string settings those entries point at.
 * The put method fills the edits from the settings and get reads them back; choose runs get, the
 * file dialog and put in that order.
 */
#include "gui/app/CTransportPrefsPage.h"

#include "core/base/CFilePath.h"
#include "core/base/data_folders.h"
#include "gui/controls/dialog_exchange.h"

namespace {

DIALOG_TEMPLATE page_template() {
    DIALOG_TEMPLATE t{"", 342, 82, {}, {}};
    t.items.push_back({ID_STATIC, DLG_STATIC,
                       "Note: all of these files must exist in the \"Application Data/Bitmaps\" folder of the data root",
                       {4, 2, 334, 8}});
    // Rows stand 16 units apart: row 3 starts at 16 + 48 = 64 and its field ends at 76, inside the
    // page height of 82. A fifth row would end at 92 and need a taller page.
    for (int r = 0; r < TRANSPORT_ROW_COUNT; ++r) {
        const TRANSPORT_ROW& row = TRANSPORT_ROWS[r];
        const int y = 16 + 16 * r;
        t.items.push_back({ID_STATIC, DLG_STATIC, row.label, {4, y + 2, 140, 8}});
        t.items.push_back({row.edit_id, DLG_EDIT, "", {146, y, 150, 12}});
        t.items.push_back({row.choose_id, DLG_BUTTON, "Choose", {300, y, 38, 12}});
    }
    return t;
}

}  // namespace

CTransportPrefsPage::CTransportPrefsPage() : CSAPrefsSubDlg(PREFS_TRANSPORT, page_template()) {}

void CTransportPrefsPage::put() {
    for (const TRANSPORT_ROW& row : TRANSPORT_ROWS)
        if (wxWindow* edit = find_item(row.edit_id)) set_window_text(edit, g_settings_values.*row.setting);
}

void CTransportPrefsPage::get() {
    for (const TRANSPORT_ROW& row : TRANSPORT_ROWS)
        if (wxWindow* edit = find_item(row.edit_id)) g_settings_values.*row.setting = get_window_text(edit);
}

void CTransportPrefsPage::on_command(int id) {
    for (int r = 0; r < TRANSPORT_ROW_COUNT; ++r)
        if (TRANSPORT_ROWS[r].choose_id == id) choose(r);
}

// The edits are stored first because put() rewrites every one of them: text typed in another row
// would otherwise be lost. When the dialog returns false, that stored text stays.
void CTransportPrefsPage::choose(int r) {
    const TRANSPORT_ROW& row = TRANSPORT_ROWS[r];
    get();
    CFilePath path(g_settings_values.*row.setting);
    if (!path.run_file_dialog(g_bitmaps_folder, g_settings_values.*row.setting, "bmp", "Bitmap files|*.bmp||", 0,
                              FILE_DIALOG_OPEN_FLAGS, false, {}))
        return;
    g_settings_values.*row.setting = bitmap_setting_from_path(path.get_path());
    put();
    if (wxWindow* edit = find_item(row.edit_id)) edit->SetFocus();
}

REGISTER_DIALOG_TEMPLATE(page_template())
