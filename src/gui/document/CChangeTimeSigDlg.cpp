/*
 * Asks for a measure and a signature and applies them to the song on OK. m_sig counts measures
 * from 0 while the edit shows them from 1, so the +1 in update_controls and the -1 in
 * read_controls must stay paired. run() leads to on_init, which fills the boxes, and OK leads
 * through read_controls to change_time_sig.
 */
#include "gui/document/CChangeTimeSigDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "core/document/song_map_edits.h"
#include "gui/document/color_combo_item.h"
#include "gui/document/range_edit_items.h"

#include <algorithm>

namespace {

const DIALOG_TEMPLATE CHANGE_TIME_SIG_TEMPLATE = {
    "Change Time Signature", 220, 66,
    {
        {ID_STATIC, DLG_STATIC, "Change time sig at measure:", {7, 8}},
        {TS_MEASURE_ID, DLG_CUSTOM, "", {112, 6, 50, 12}},
        {ID_STATIC, DLG_STATIC, "Time signature:", {7, 26}},
        {TS_NUMERATOR_ID, DLG_CUSTOM, "", {112, 24, 40, 0}},
        {ID_STATIC, DLG_STATIC, "/", {156, 26}},
        {TS_DENOMINATOR_ID, DLG_CUSTOM, "", {164, 24, 40, 0}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 44, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {70, 44, 65, 20}},
        help_button(CHANGE_TIME_SIG_HELP_ID, {140, 44, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

}  // namespace

CChangeTimeSigDlg::CChangeTimeSigDlg(wxWindow* parent) : CTemplateDialog(parent, CHANGE_TIME_SIG_TEMPLATE) {
    set_item_factory(TS_MEASURE_ID, CValueEdit::item_factory());
    set_item_factory(TS_NUMERATOR_ID, color_combo_item());
    set_item_factory(TS_DENOMINATOR_ID, color_combo_item());
}

int CChangeTimeSigDlg::run() {
    // on_ok uses m_song without a test of its own, so this is the place that keeps a dialog
    // without a song from getting there.
    if (!m_song) return IDCANCEL;
    return CTemplateDialog::run();
}

void CChangeTimeSigDlg::on_init() {
    set_number_edit(*this, TS_MEASURE_ID, VET_CLOCKS, 1, 0, 8);
    // Both boxes must have their rows before update_controls runs, because it looks up the rows
    // that match the signature.
    item<CColorComboBox>(TS_NUMERATOR_ID)->fill(number_texts(1, 19), -1);
    item<CColorComboBox>(TS_DENOMINATOR_ID)->fill(denominator_texts(), -1);
    update_controls();
}

void CChangeTimeSigDlg::update_controls() {
    auto* numerator = item<CColorComboBox>(TS_NUMERATOR_ID);
    auto* denominator = item<CColorComboBox>(TS_DENOMINATOR_ID);
    numerator->SetSelection(row_of_number(*numerator, m_sig.numerator, 4));
    denominator->SetSelection(row_of_number(*denominator, m_sig.denominator, 2));
    // Measure 0 of the record is shown as 1. On the way back 5 becomes 4, and an entry of 0 or
    // less becomes max(0, 1) - 1 = 0.
    item<CValueEdit>(TS_MEASURE_ID)->set_value(m_sig.measure + 1);
}

void CChangeTimeSigDlg::read_controls() {
    const auto* numerator = item<CColorComboBox>(TS_NUMERATOR_ID);
    const auto* denominator = item<CColorComboBox>(TS_DENOMINATOR_ID);
    // The signature is taken as a whole or not at all. If one box has no selection, both halves
    // become 4, so 7 over nothing gives 4/4 and not 7/4.
    const bool both = numerator->GetSelection() != wxNOT_FOUND && denominator->GetSelection() != wxNOT_FOUND;
    m_sig.numerator = both ? number_of_row(*numerator, 4) : 4;
    m_sig.denominator = both ? number_of_row(*denominator, 4) : 4;
    // There is no measure before the first.
    m_sig.measure = std::max(item<CValueEdit>(TS_MEASURE_ID)->get_value(), 1) - 1;
}

void CChangeTimeSigDlg::on_ok() {
    // There is no range to put in order here, so OK goes straight from reading to the edit.
    read_controls();
    change_time_sig(*m_song, m_sig);
    end_dialog(IDOK);
}

void run_change_time_sig_dialog(CSong& song, const TIME_SIG_START& start) {
    CChangeTimeSigDlg dlg(question_owner());
    dlg.m_song = &song;
    // The dialog works on its own copy of the start values, so the caller's record stays as it
    // was, also after OK.
    dlg.m_sig = start;
    dlg.run();
}

REGISTER_DIALOG_TEMPLATE(CHANGE_TIME_SIG_TEMPLATE)
