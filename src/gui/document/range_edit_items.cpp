/*
 * Supplies the song edit dialogs with shared controls and with the texts of their combo rows.
 * row_of_number() and number_of_row() translate between a number and a row by the row's text, so a
 * list need not be consecutive: in the denominator list, 8 is row 2.
 */
#include "gui/document/range_edit_items.h"

#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CPercentSlider.h"
#include "gui/controls/CValueEdit.h"
#include "core/document/range_edit_operations.h"
#include "core/model/CKeySigEventList.h"

#include <cstdlib>

CTemplateDialog::ItemFactory percent_slider_item(int min, int max) {
    // The limits are captured by value because the factory runs later, when the dialog creates the
    // item.
    return [min, max](wxWindow* parent, const DIALOG_ITEM& item, const wxPoint& pos, const wxSize& size) -> wxWindow* {
        auto* slider = new CPercentSlider;
        slider->create_control(parent, wxRect(pos, size), item.id);
        slider->init_range(min, max, true, 0, true);
        slider->set_value(min, false);
        return slider;
    };
}

void set_number_edit(CTemplateDialog& dlg, int id, int type, int min, int max, int large_step) {
    auto* edit = dlg.item<CValueEdit>(id);
    edit->set_value_type(type, true);
    // The default limits of 1 and 0 fail this test on purpose, which leaves the range of the value
    // type in force.
    if (min <= max) edit->set_range(min, max);
    if (large_step > 0) edit->m_large_step = large_step;
}

std::vector<std::string> channel_texts() { return number_texts(1, 16); }

std::vector<std::string> preset_texts(const std::vector<std::string>& texts) {
    // The prompt takes row 0, so preset i is found at row i + 1.
    std::vector<std::string> all{PRESET_PROMPT_TEXT};
    all.insert(all.end(), texts.begin(), texts.end());
    return all;
}

std::vector<std::string> number_texts(int first, int last) {
    std::vector<std::string> texts;
    // Both ends are included; a first above last gives an empty list.
    for (int i = first; i <= last; ++i) texts.push_back(std::to_string(i));
    return texts;
}

std::vector<std::string> denominator_texts() { return {"2", "4", "8", "16", "32"}; }

int row_of_number(const CColorComboBox& combo, int number, int fallback) {
    const int found = combo.FindString(std::to_string(number), true);
    return found == wxNOT_FOUND ? fallback : found;
}

int number_of_row(const CColorComboBox& combo, int fallback) {
    const int row = combo.GetSelection();
    // The fallback covers only a combo without a selection. A row whose text does not start with a
    // number gives 0 from atoi.
    if (row == wxNOT_FOUND) return fallback;
    return std::atoi(combo.GetString(static_cast<unsigned>(row)).utf8_string().c_str());
}

std::vector<std::string> key_name_texts() {
    std::vector<std::string> texts;
    for (const KEY_NAME_ENTRY& e : key_name_table) texts.emplace_back(e.name);
    return texts;
}

std::vector<std::string> key_mode_texts() {
    std::vector<std::string> texts;
    for (int m = 0; m < KEY_MODE_COUNT; ++m) texts.emplace_back(key_mode_name(m));
    return texts;
}
