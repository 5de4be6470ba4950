#pragma once
// Dialog table items and control set-ups the song edit dialogs share: the percent
// slider, number edits, the channel combo and the preset combo.
#include "gui/controls/CTemplateDialog.h"

#include <string>
#include <vector>

class CColorComboBox;

// A CPercentSlider over min..max with a percent sign.
CTemplateDialog::ItemFactory percent_slider_item(int min, int max);

// The value edit `id` as a number of the type (VALUE_EDIT_TYPE) with spin arrows; a
// min above max keeps the type's range; a large step of 0 keeps the edit's own.
void set_number_edit(CTemplateDialog& dlg, int id, int type, int min = 1, int max = 0, int large_step = 0);

// "1" .. "16".
std::vector<std::string> channel_texts();
// The prompt first, then the texts.
std::vector<std::string> preset_texts(const std::vector<std::string>& texts);
// Decimal texts first .. last; and the powers of two 2 .. 32.
std::vector<std::string> number_texts(int first, int last);
std::vector<std::string> denominator_texts();
// The row whose text is the number, else `fallback`.
int row_of_number(const CColorComboBox& combo, int number, int fallback);
// The number of the selected row's text, else `fallback`.
int number_of_row(const CColorComboBox& combo, int fallback);
// The 17 key names and the 7 mode names.
std::vector<std::string> key_name_texts();
std::vector<std::string> key_mode_texts();
