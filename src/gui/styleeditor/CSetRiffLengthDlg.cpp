/*
 * Asks for a riff length in measures and converts it to clocks, with the time signature serving as
 * the unit. The caller sets m_length_clocks and the signature, then calls update_measures() before
 * the dialog opens, because on_init only displays m_measures and does not compute it. on_ok writes
 * the members back after the input has passed its check, so a refused entry leaves them as they
 * were.
 */
#include "gui/styleeditor/CSetRiffLengthDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/dialog_exchange.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/styleeditor/style_page_fields.h"
#include "core/styleeditor/riff_length.h"
#include "core/styleeditor/style_main_forms.h"
#include "gui/document/color_combo_item.h"

#include <wx/textctrl.h>

#include <cstdio>

namespace {

const DIALOG_TEMPLATE SET_RIFF_LENGTH_TEMPLATE = {
    "Set Riff Length",
    190,
    64,
    {
        {ID_STATIC, DLG_STATIC, "Riff length:", {6, 8, 44, 8}},
        {RIFF_LENGTH_MEASURES_ID, DLG_EDIT, "", {52, 6, 50, 12}},
        {ID_STATIC, DLG_STATIC, "measures of", {106, 8, 80, 8}},
        {RIFF_LENGTH_NUMERATOR_ID, DLG_CUSTOM, "", {52, 22, 34, 12}},
        {ID_STATIC, DLG_STATIC, "/", {90, 24, 6, 8}},
        {RIFF_LENGTH_DENOMINATOR_ID, DLG_CUSTOM, "", {98, 22, 34, 12}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 42, 56, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {60, 42, 56, 20}},
        help_button(SET_RIFF_LENGTH_HELP_TOPIC, {120, 42, 56, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};
REGISTER_DIALOG_TEMPLATE(SET_RIFF_LENGTH_TEMPLATE);

}  // namespace

CSetRiffLengthDlg::CSetRiffLengthDlg(wxWindow* parent) : CTemplateDialog(parent, SET_RIFF_LENGTH_TEMPLATE) {
    set_item_factory(RIFF_LENGTH_NUMERATOR_ID, color_combo_item());
    set_item_factory(RIFF_LENGTH_DENOMINATOR_ID, color_combo_item());
}

void CSetRiffLengthDlg::update_measures() {
    m_measures = riff_length_in_measures(static_cast<unsigned>(m_length_clocks), m_numerator, m_denominator);
}

void CSetRiffLengthDlg::on_init() {
    // The entry is found by its leading text, so a numerator of 4 selects the item that begins
    // with "4".
    item<CColorComboBox>(RIFF_LENGTH_NUMERATOR_ID)
        ->fill(time_sig_numerator_items(), find_item_with_prefix(time_sig_numerator_items(), std::to_string(m_numerator)));
    item<CColorComboBox>(RIFF_LENGTH_DENOMINATOR_ID)
        ->fill(time_sig_denominator_items(),
               find_item_with_prefix(time_sig_denominator_items(), std::to_string(m_denominator)));
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(m_measures));
    auto* edit = item<wxTextCtrl>(RIFF_LENGTH_MEASURES_ID);
    // ChangeValue sets the text without sending a text event, which SetValue would send.
    edit->ChangeValue(text);
    edit->SetFocus();
    edit->SelectAll();
}

void CSetRiffLengthDlg::on_ok() {
    auto* edit = item<wxTextCtrl>(RIFF_LENGTH_MEASURES_ID);
    // read_double reports success with an empty text. The form !(measures > 0) also turns away
    // NaN, which measures <= 0 would let through.
    double measures = 0;
    // A riff needs a length: nothing, zero or less is refused.
    if (!read_double(edit->GetValue().utf8_string(), measures).empty() || !(measures > 0)) {
        warning_box("Please enter a positive integer.");
        edit->SetFocus();
        edit->SelectAll();
        return;
    }
    m_measures = static_cast<float>(measures);
    m_numerator = leading_number_or(item<CColorComboBox>(RIFF_LENGTH_NUMERATOR_ID)->get_selected_text(), 4);
    m_denominator = leading_number_or(item<CColorComboBox>(RIFF_LENGTH_DENOMINATOR_ID)->get_selected_text(), 4);
    // Uses the signature just read: the same 2 measures give a different clock count in 3/4 than
    // in 4/4.
    m_length_clocks = riff_length_in_clocks(m_measures, m_numerator, m_denominator);
    end_dialog(IDOK);
}

