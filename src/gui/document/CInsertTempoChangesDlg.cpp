/*
 * Lets the user set a clock range, a starting and an ending tempo and a step, and puts the ramp
 * into the song on OK. The run function copies the caller's range and ramp into the dialog, and
 * init_controls passes the range on to the shared range controls. From there update_controls shows
 * the values and read_controls collects them again, so on_ok has to read before it checks or
 * inserts.
 */
#include "gui/document/CInsertTempoChangesDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "core/document/song_map_edits.h"
#include "gui/document/range_edit_items.h"
#include "core/model/CTempoEventList.h"

#include <algorithm>

namespace {

constexpr RANGE_EDIT_IDS RANGE_IDS = {IT_FROM_ID, IT_THRU_ID, IT_ALL_ID, NO_TRACK_CHOICE};

const DIALOG_TEMPLATE INSERT_TEMPO_CHANGES_TEMPLATE = {
    "Insert Tempo Changes", 262, 100,
    range_dialog_items(RANGE_IDS, 6,
                       {
                           {ID_STATIC, DLG_STATIC, "Starting tempo:", {7, 28}},
                           {IT_START_ID, DLG_CUSTOM, "", {72, 26, 50, 12}},
                           {ID_STATIC, DLG_STATIC, "Ending tempo:", {132, 28}},
                           {IT_END_ID, DLG_CUSTOM, "", {190, 26, 50, 12}},
                           {ID_STATIC, DLG_STATIC, "Insert a tempo change every:", {7, 48}},
                           {IT_STEP_ID, DLG_CUSTOM, "", {112, 46, 60, 12}},
                           {ID_STATIC, DLG_STATIC, "clock(s)", {176, 48}},
                       },
                       76, INSERT_TEMPO_CHANGES_HELP_ID),
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

}  // namespace

CInsertTempoChangesDlg::CInsertTempoChangesDlg(wxWindow* parent)
    : CRangeEditDlg(parent, INSERT_TEMPO_CHANGES_TEMPLATE, RANGE_IDS, false) {
    for (int id : {IT_STEP_ID, IT_START_ID, IT_END_ID}) set_item_factory(id, CValueEdit::item_factory());
}

void CInsertTempoChangesDlg::init_controls() {
    // The inherited range controls work on m_range, while the caller and the insertion use
    // m_clocks; read_controls copies the other way.
    m_range.from_clocks = m_clocks.from;
    m_range.thru_clocks = m_clocks.thru;
    // The ramp takes the step as 16 bits.
    set_number_edit(*this, IT_STEP_ID, VET_CLOCKS, 1, 65535);
    for (int id : {IT_START_ID, IT_END_ID})
        set_number_edit(*this, id, VET_CLOCKS, CTempoEventList::MIN_TEMPO, CTempoEventList::MAX_TEMPO);
}

void CInsertTempoChangesDlg::update_controls() {
    show_range();
    item<CValueEdit>(IT_START_ID)->set_value(m_ramp.start_tempo);
    item<CValueEdit>(IT_END_ID)->set_value(m_ramp.end_tempo);
    item<CValueEdit>(IT_STEP_ID)->set_value(m_ramp.step);
}

void CInsertTempoChangesDlg::read_controls() {
    read_range();
    m_clocks = {m_range.from_clocks, m_range.thru_clocks};
    m_ramp.start_tempo = CTempoEventList::clamp_tempo(item<CValueEdit>(IT_START_ID)->get_value());
    m_ramp.end_tempo = CTempoEventList::clamp_tempo(item<CValueEdit>(IT_END_ID)->get_value());
    // Clamped here as well as in the edit's limits, so the step fits 16 bits and is never zero: 0
    // becomes 1 and 70000 becomes 65535.
    m_ramp.step = std::clamp(item<CValueEdit>(IT_STEP_ID)->get_value(), 1, 65535);
}

void CInsertTempoChangesDlg::on_ok() {
    read_controls();
    // A range that fails the check leaves the dialog open and the song unchanged.
    if (!range_order_ok()) return;
    insert_tempo_changes(*m_song, m_clocks, m_ramp);
    end_dialog(IDOK);
}

bool run_insert_tempo_changes_dialog(CSong& song, const CLOCK_RANGE& range, TEMPO_CHANGES_KEPT& ramp) {
    CInsertTempoChangesDlg dlg(question_owner());
    dlg.m_song = &song;
    dlg.m_clocks = range;
    dlg.m_ramp = ramp;
    if (dlg.run() != IDOK) return false;
    // Only the ramp goes back to the caller, and only after OK; the chosen range is used for the
    // insertion and then dropped.
    ramp = dlg.m_ramp;
    return true;
}

REGISTER_DIALOG_TEMPLATE(INSERT_TEMPO_CHANGES_TEMPLATE)
