/*
 * Collects a clock range, a number of half steps and two switches, and has transpose_chords apply
 * them to the song. The range lives twice, in m_clocks for the caller and in the base's m_range
 * for the shared controls, and read_controls brings the first up to date from the second. on_ok
 * replaces the base version, so neither apply_range_edit nor the apply virtual takes part.
 */
#include "gui/document/CTransposeChordsDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "core/document/song_map_edits.h"
#include "gui/document/range_edit_items.h"

#include <wx/checkbox.h>

namespace {

// Without a track choice the base adds no combo, and this dialog's first own row takes its place
// under the range.
constexpr RANGE_EDIT_IDS RANGE_IDS = {TC_FROM_ID, TC_THRU_ID, TC_ALL_ID, NO_TRACK_CHOICE};

const DIALOG_TEMPLATE TRANSPOSE_CHORDS_TEMPLATE = {
    "Transpose Chords", 262, 96,
    range_dialog_items(RANGE_IDS, 6,
                       {
                           {ID_STATIC, DLG_STATIC, "Transpose by:", {7, 28}},
                           {TC_HALF_STEPS_ID, DLG_CUSTOM, "", {62, 26, 50, 12}},
                           {ID_STATIC, DLG_STATIC, "half step(s)", {116, 28}},
                           {TC_CHORDS_ID, DLG_CHECK_BOX, "Transpose chords", {7, 44, 110, 10}},
                           {TC_KEY_SIGS_ID, DLG_CHECK_BOX, "Transpose key signatures", {7, 57, 130, 10}},
                       },
                       72, TRANSPOSE_CHORDS_HELP_ID),
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

}  // namespace

CTransposeChordsDlg::CTransposeChordsDlg(wxWindow* parent)
    : CRangeEditDlg(parent, TRANSPOSE_CHORDS_TEMPLATE, RANGE_IDS, false) {
    set_item_factory(TC_HALF_STEPS_ID, CValueEdit::item_factory());
}

void CTransposeChordsDlg::init_controls() {
    // Copied once at opening; from then on m_range leads and m_clocks follows it in read_controls.
    m_range.from_clocks = m_clocks.from;
    m_range.thru_clocks = m_clocks.thru;
    set_number_edit(*this, TC_HALF_STEPS_ID, VET_CHAR, 1, 0, 12);
}

void CTransposeChordsDlg::update_controls() {
    show_range();
    item<CValueEdit>(TC_HALF_STEPS_ID)->set_value(m_how.half_steps);
    item<wxCheckBox>(TC_CHORDS_ID)->SetValue(m_how.chords);
    item<wxCheckBox>(TC_KEY_SIGS_ID)->SetValue(m_how.key_sigs);
}

void CTransposeChordsDlg::read_controls() {
    read_range();
    m_clocks = {m_range.from_clocks, m_range.thru_clocks};
    m_how.half_steps = item<CValueEdit>(TC_HALF_STEPS_ID)->get_value();
    m_how.chords = item<wxCheckBox>(TC_CHORDS_ID)->GetValue();
    m_how.key_sigs = item<wxCheckBox>(TC_KEY_SIGS_ID)->GetValue();
}

void CTransposeChordsDlg::on_ok() {
    read_controls();
    // The base's on_ok is not called, so the order of From and Thru has to be checked here, after
    // the fields are read.
    if (!range_order_ok()) return;
    // With nothing chosen to transpose, the dialog stays open after the warning. Any other result
    // closes it with OK.
    if (transpose_chords(*m_song, m_clocks, m_how) == TransposeChordsResult::nothing_chosen) {
        warning_box(NOTHING_TO_TRANSPOSE_TEXT);
        return;
    }
    end_dialog(IDOK);
}

bool run_transpose_chords_dialog(CSong& song, const CLOCK_RANGE& range, TRANSPOSE_CHORDS_KEPT& how) {
    CTransposeChordsDlg dlg(question_owner());
    dlg.m_song = &song;
    dlg.m_clocks = range;
    dlg.m_how = how;
    // "&All" and OK both read the controls into dlg.m_how, so the caller's record is left alone
    // until the dialog has ended with OK. The range the user typed is not handed back.
    if (dlg.run() != IDOK) return false;
    how = dlg.m_how;
    return true;
}

REGISTER_DIALOG_TEMPLATE(TRANSPOSE_CHORDS_TEMPLATE)
