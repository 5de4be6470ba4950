/*
 * Lets the user choose a range and one of three chord spellings, and respells the chords on OK.
 * m_display_mode is used directly as the row of the box, so the record and the control need no
 * translation. on_ok reads, checks the order of the range, respells and closes;
 * run_chord_enharmonics_dialog then passes the mode back.
 */
#include "gui/document/CChordEnharmonicsDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/shared_dialogs.h"
#include "core/document/song_map_edits.h"
#include "gui/document/color_combo_item.h"

namespace {

constexpr RANGE_EDIT_IDS RANGE_IDS = {CE_FROM_ID, CE_THRU_ID, CE_ALL_ID, NO_TRACK_CHOICE};

const DIALOG_TEMPLATE CHORD_ENHARMONICS_TEMPLATE = {
    "Chord Enharmonics", 262, 72,
    range_dialog_items(RANGE_IDS, 6,
                       {
                           {CE_SPELLING_ID, DLG_CUSTOM, "", {7, 26, 248, 0}},
                       },
                       48, CHORD_ENHARMONICS_HELP_ID),
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

}  // namespace

CChordEnharmonicsDlg::CChordEnharmonicsDlg(wxWindow* parent)
    : CRangeEditDlg(parent, CHORD_ENHARMONICS_TEMPLATE, RANGE_IDS, false) {
    set_item_factory(CE_SPELLING_ID, color_combo_item());
}

void CChordEnharmonicsDlg::init_controls() {
    m_range.from_clocks = m_clocks.from;
    m_range.thru_clocks = m_clocks.thru;
    // The order of these texts is part of the data: row 0, 1 or 2 is stored as the mode.
    // Reordering them would give modes already stored another meaning.
    item<CColorComboBox>(CE_SPELLING_ID)
        ->fill({"Display chords as sharps", "Display chords as flats", "Display chords based on key sig"}, -1);
}

void CChordEnharmonicsDlg::update_controls() {
    show_range();
    // A mode outside 0 to 2, such as 3, leaves the box without a selection instead of showing a
    // choice nobody made.
    item<CColorComboBox>(CE_SPELLING_ID)->SetSelection(m_display_mode >= 0 && m_display_mode <= 2 ? m_display_mode
                                                                                                  : wxNOT_FOUND);
}

void CChordEnharmonicsDlg::read_controls() {
    read_range();
    m_clocks = {m_range.from_clocks, m_range.thru_clocks};
    // The row is stored as it is, so the mode becomes wxNOT_FOUND when nothing is selected.
    m_display_mode = item<CColorComboBox>(CE_SPELLING_ID)->GetSelection();
}

void CChordEnharmonicsDlg::on_ok() {
    read_controls();
    // A range in the wrong order keeps the dialog open and no chord is touched.
    if (!range_order_ok()) return;
    // No selection spells after the key, as "based on key sig" does.
    respell_chords(*m_song, m_clocks, m_display_mode == SPELL_SHARPS || m_display_mode == SPELL_FLATS
                                          ? m_display_mode
                                          : SPELL_BY_KEY);
    end_dialog(IDOK);
}

bool run_chord_enharmonics_dialog(CSong& song, const CLOCK_RANGE& range, int& display_mode) {
    CChordEnharmonicsDlg dlg(question_owner());
    dlg.m_song = &song;
    dlg.m_clocks = range;
    dlg.m_display_mode = display_mode;
    // Cancel returns before the assignment, so the caller's display_mode keeps its value. The
    // range the user chose is not handed back in either case.
    if (dlg.run() != IDOK) return false;
    display_mode = dlg.m_display_mode;
    return true;
}

REGISTER_DIALOG_TEMPLATE(CHORD_ENHARMONICS_TEMPLATE)
