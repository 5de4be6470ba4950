/*
 * Edits a KEY_SIG_START through a range, a box of key names and a box of modes, and changes the
 * song on OK. m_key is both the input and the result: it fills m_range and the boxes on opening
 * and is rebuilt from them in on_ok, which calls change_key_sig itself. m_song and m_key must
 * therefore be set before run().
 */
#include "gui/document/CChangeKeySigDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/shared_dialogs.h"
#include "core/document/song_map_edits.h"
#include "gui/document/color_combo_item.h"
#include "gui/document/range_edit_items.h"
#include "core/model/CKeySigEventList.h"

#include <algorithm>

namespace {

constexpr RANGE_EDIT_IDS RANGE_IDS = {KS_FROM_ID, KS_THRU_ID, KS_ALL_ID, NO_TRACK_CHOICE};

const DIALOG_TEMPLATE CHANGE_KEY_SIG_TEMPLATE = {
    "Change Key Signature", 262, 84,
    range_dialog_items(RANGE_IDS, 6,
                       {
                           {ID_STATIC, DLG_STATIC, "Key:", {7, 30}},
                           {KS_ROOT_ID, DLG_CUSTOM, "", {32, 28, 50, 0}},
                           {KS_MODE_ID, DLG_CUSTOM, "", {90, 28, 100, 0}},
                       },
                       60, CHANGE_KEY_SIG_HELP_ID),
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

}  // namespace

CChangeKeySigDlg::CChangeKeySigDlg(wxWindow* parent)
    : CRangeEditDlg(parent, CHANGE_KEY_SIG_TEMPLATE, RANGE_IDS, false) {
    set_item_factory(KS_ROOT_ID, color_combo_item());
    set_item_factory(KS_MODE_ID, color_combo_item());
}

void CChangeKeySigDlg::init_controls() {
    m_range.from_clocks = m_key.range.from;
    m_range.thru_clocks = m_key.range.thru;
    item<CColorComboBox>(KS_ROOT_ID)->fill(key_name_texts(), -1);
    item<CColorComboBox>(KS_MODE_ID)->fill(key_mode_texts(), -1);
}

void CChangeKeySigDlg::update_controls() {
    show_range();
    // The double modulo brings any root, a negative one too, into 0 to 11: -1 % 12 is -1, plus 12
    // is 11. The flats flag goes along because one pitch can have two names, such as C sharp and D
    // flat.
    item<CColorComboBox>(KS_ROOT_ID)
        ->SetSelection(CKeySigEventList::key_name_index(((m_key.root % 12) + 12) % 12, m_key.flats));
    // The mode wraps in the same way over seven rows: 7 becomes 0 and -1 becomes 6.
    item<CColorComboBox>(KS_MODE_ID)->SetSelection(((m_key.mode % 7) + 7) % 7);
}

void CChangeKeySigDlg::read_controls() {
    read_range();
    m_key.range = {m_range.from_clocks, m_range.thru_clocks};
    CKeySigEventList::key_from_name_index(item<CColorComboBox>(KS_ROOT_ID)->GetSelection(), m_key.root, m_key.flats);
    // No selection (-1) is read as mode 0.
    m_key.mode = std::clamp(item<CColorComboBox>(KS_MODE_ID)->GetSelection(), 0, 6);
}

void CChangeKeySigDlg::on_ok() {
    read_controls();
    // When the order check fails, the dialog stays open and the song is untouched, though m_key
    // already holds the new input.
    if (!range_order_ok()) return;
    change_key_sig(*m_song, m_key);
    end_dialog(IDOK);
}

// The result of run() is not needed, since on_ok has made the change by the time it returns.
void run_change_key_sig_dialog(CSong& song, const KEY_SIG_START& start) {
    CChangeKeySigDlg dlg(question_owner());
    dlg.m_song = &song;
    dlg.m_key = start;
    dlg.run();
}

REGISTER_DIALOG_TEMPLATE(CHANGE_KEY_SIG_TEMPLATE)
