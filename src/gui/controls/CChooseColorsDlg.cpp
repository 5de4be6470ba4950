/*
 * Lets the user edit a list of colour variables through pointers, one button per variable. on_init
 * saves the current values and hands each button its pointer, a press on a button opens the colour
 * picker that writes through it, and on_cancel copies the saved values back. The variables must
 * therefore stay alive while the dialog is in use.
 */
#include "gui/controls/CChooseColorsDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CColorButton.h"
#include "gui/controls/clipboard_helpers.h"

#include <wx/utils.h>

#include <cstdio>

namespace {

DIALOG_TEMPLATE choose_colors_template() {
    DIALOG_TEMPLATE t{"Choose Colors", 470, 298, {}, {}};
    // Static, so the c_str() pointers put into the template stay valid after this function
    // returns.
    static const std::vector<std::string> captions = [] {
        std::vector<std::string> out;
        for (int i = 1; i <= CHOOSE_COLORS_BUTTON_COUNT; ++i) out.push_back("Button" + std::to_string(i));
        return out;
    }();
    // Buttons run down three columns of 15. Index 17 falls in column 1, row 2, at x = 4 + 156 =
    // 160 and y = 4 + 32 = 36.
    for (int i = 0; i < CHOOSE_COLORS_BUTTON_COUNT; ++i)
        t.items.push_back({CHOOSE_COLORS_FIRST_BUTTON_ID + i, DLG_CUSTOM, captions[i].c_str(),
                           {4 + 156 * (i / 15), 4 + 16 * (i % 15), 150, 14}});
    t.items.push_back({ID_STATIC, DLG_GROUP_BOX, "", {4, 256, 464, 34}});
    t.items.push_back({CHOOSE_COLORS_EXPORT_ID, DLG_BUTTON, "Export", {8, 270, 50, 14}});
    t.items.push_back({CHOOSE_COLORS_IMPORT_ID, DLG_BUTTON, "Import", {62, 270, 50, 14}});
    t.items.push_back({IDOK, DLG_DEFAULT_BUTTON, "OK", {360, 272, 50, 14}});
    t.items.push_back({IDCANCEL, DLG_BUTTON, "Cancel", {414, 272, 50, 14}});
    return t;
}

}  // namespace

// Names and pointers share an index, so entries should be added here and not to one vector alone.
void CColorList::add(const std::string& name, COLORREF* color) {
    m_names.push_back(name);
    m_colors.push_back(color);
}

std::vector<std::string> color_list_lines(const CColorList& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.count(); ++i) {
        const COLORREF c = *list.m_colors[i];
        char rgb[48];
        // The longest text, with three values of 255, takes 24 characters and fits the buffer. A
        // colour named "Grid" gives "Grid = RGB(255, 128, 0);" and a line end.
        std::snprintf(rgb, sizeof rgb, " = RGB(%i, %i, %i);\r\n", GetRValue(c), GetGValue(c), GetBValue(c));
        lines.push_back(list.get_name(i) + rgb);
    }
    return lines;
}

CChooseColorsDlg::CChooseColorsDlg(wxWindow* parent) : CTemplateDialog(parent, choose_colors_template()) {
    for (int i = 0; i < CHOOSE_COLORS_BUTTON_COUNT; ++i)
        set_item_factory(CHOOSE_COLORS_FIRST_BUTTON_ID + i, CColorButton::item_factory());
}

CColorButton* CChooseColorsDlg::button(int index) const {
    return item<CColorButton>(CHOOSE_COLORS_FIRST_BUTTON_ID + index);
}

void CChooseColorsDlg::on_init() {
    // Entries past the last button are neither shown nor saved; buttons past the last entry are
    // hidden.
    const int count = std::min(m_color_list.count(), CHOOSE_COLORS_BUTTON_COUNT);
    m_opening_colors.assign(count, 0);
    for (int i = 0; i < CHOOSE_COLORS_BUTTON_COUNT; ++i) {
        CColorButton* b = button(i);
        if (i >= count) {
            b->Hide();
            continue;
        }
        m_opening_colors[i] = *m_color_list.m_colors[i];
        b->SetLabel(wxString::FromUTF8(m_color_list.get_name(i)));
        b->m_color = m_color_list.m_colors[i];
    }
}

void CChooseColorsDlg::on_cancel() {
    // Runs over the saved values, not the list, so only colours that had a button are restored.
    for (std::size_t i = 0; i < m_opening_colors.size(); ++i) *m_color_list.m_colors[i] = m_opening_colors[i];
    end_dialog(IDCANCEL);
}

void CChooseColorsDlg::on_command(int id) {
    if (id >= CHOOSE_COLORS_FIRST_BUTTON_ID && id < CHOOSE_COLORS_FIRST_BUTTON_ID + CHOOSE_COLORS_BUTTON_COUNT) {
        button(id - CHOOSE_COLORS_FIRST_BUTTON_ID)->choose_color();
    } else if (id == CHOOSE_COLORS_EXPORT_ID) {
        copy_strings_to_clipboard(color_list_lines(m_color_list));
        wxBell();
    } else if (id == CHOOSE_COLORS_IMPORT_ID) {
        wxBell();
    }
}

REGISTER_DIALOG_TEMPLATE(choose_colors_template())
