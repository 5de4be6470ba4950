/*
 * Lays out and runs a page of colour buttons from a SCHEME, which holds the rows, the ids of two
 * extra buttons and the functions that read and write a scheme file. Each button points straight
 * at its setting, so a chosen or imported colour needs no copying back. Both file commands start
 * in the exports folder and report failure in a message box.
 */
#include "gui/app/CViewColorsPrefsPage.h"

#include "core/base/CFilePath.h"
#include "core/base/CIniFileException.h"
#include "core/base/color_scheme_files.h"
#include "core/base/data_folders.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CColorButton.h"

namespace {

DIALOG_TEMPLATE page_template(const CViewColorsPrefsPage::SCHEME& s, int width, int height, int button_width,
                              int rows_per_column) {
    DIALOG_TEMPLATE t{"", width, height, {}, {}};
    // Buttons fill a column downwards before the next one starts. With 10 rows per column, i = 12
    // gives column 1, row 2: one button width plus 6 to the right, and y = 4 + 36 = 40.
    for (int i = 0; i < s.row_count; ++i)
        t.items.push_back({s.rows[i].id, DLG_CUSTOM, s.rows[i].text,
                           {4 + (button_width + 6) * (i / rows_per_column), 4 + 18 * (i % rows_per_column), button_width,
                            14}});
    const int y = height - 20;
    t.items.push_back({s.import_id, DLG_BUTTON, "Import Color Scheme...", {4, y, button_width, 14}});
    t.items.push_back({s.export_id, DLG_BUTTON, "Export Color Scheme...", {10 + button_width, y, button_width, 14}});
    return t;
}

}  // namespace

CViewColorsPrefsPage::CViewColorsPrefsPage(int page, const SCHEME& scheme, int width, int height, int button_width,
                                           int rows_per_column)
    : CSAPrefsSubDlg(page, page_template(scheme, width, height, button_width, rows_per_column)), m_scheme(scheme) {
    // The factory is set under the ids the template gave its DLG_CUSTOM items, so button() can
    // fetch them as CColorButton.
    for (int i = 0; i < scheme.row_count; ++i) set_item_factory(scheme.rows[i].id, CColorButton::item_factory());
}

CColorButton* CViewColorsPrefsPage::button(int row) const { return item<CColorButton>(m_scheme.rows[row].id); }

// The button keeps the address of the setting, not a copy; import relies on this and only
// repaints.
void CViewColorsPrefsPage::set_up() {
    for (int i = 0; i < m_scheme.row_count; ++i)
        if (CColorButton* b = button(i)) b->m_color = &(g_settings_values.*m_scheme.rows[i].setting);
}

void CViewColorsPrefsPage::on_command(int id) {
    if (id == m_scheme.import_id) return import_color_scheme();
    if (id == m_scheme.export_id) return export_color_scheme();
    for (int i = 0; i < m_scheme.row_count; ++i)
        if (m_scheme.rows[i].id == id)
            if (CColorButton* b = button(i)) b->choose_color();
}

void CViewColorsPrefsPage::export_color_scheme() {
    CFilePath chosen;
    if (!chosen.ask_save_path(g_exports_folder, {}, COLOR_SCHEME_EXTENSION, COLOR_SCHEME_FILTER, 0)) return;
    // From here on the returned path counts, not the picked one: the file is written there and the
    // message names it.
    const std::string path = color_scheme_export_path(chosen.get_path());
    try {
        m_scheme.export_scheme(path);
    } catch (const CIniFileException& e) {
        warning_box("Unable to save " + path + ".\n" + get_file_exception_text(e.m_cause));
    }
}

void CViewColorsPrefsPage::import_color_scheme() {
    CFilePath chosen;
    if (!chosen.run_file_dialog(g_exports_folder, {}, COLOR_SCHEME_EXTENSION, COLOR_SCHEME_FILTER, 0,
                                FILE_DIALOG_OPEN_FLAGS, false, {}))
        return;
    if (!m_scheme.import_scheme(chosen.get_path())) {
        warning_box("The file " + chosen.get_path() + " holds no colour scheme; the colours are unchanged.");
        return;
    }
    for (int i = 0; i < m_scheme.row_count; ++i)   // every button shows its new colour
        if (CColorButton* b = button(i)) b->Refresh();
}
