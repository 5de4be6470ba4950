/*
 * Asks for a range of time and deletes the tempo changes in it. The range goes from m_clocks to
 * the base class's m_range in init_controls() and comes back in read_controls(). The caller has to
 * set m_song and m_clocks before run().
 */
#include "gui/document/CDeleteTempoChangesDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/shared_dialogs.h"
#include "core/document/song_map_edits.h"

namespace {

// The template and the base class share these ids, so both refer to the same controls.
constexpr RANGE_EDIT_IDS RANGE_IDS = {DT_FROM_ID, DT_THRU_ID, DT_ALL_ID, NO_TRACK_CHOICE};

const DIALOG_TEMPLATE DELETE_TEMPO_CHANGES_TEMPLATE = {
    "Delete Tempo Changes", 262, 52,
    range_dialog_items(RANGE_IDS, 6, {}, 28, DELETE_TEMPO_CHANGES_HELP_ID),
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

}  // namespace

CDeleteTempoChangesDlg::CDeleteTempoChangesDlg(wxWindow* parent)
    : CRangeEditDlg(parent, DELETE_TEMPO_CHANGES_TEMPLATE, RANGE_IDS, false) {}

void CDeleteTempoChangesDlg::init_controls() {
    m_range.from_clocks = m_clocks.from;
    m_range.thru_clocks = m_clocks.thru;
}

void CDeleteTempoChangesDlg::read_controls() {
    read_range();
    m_clocks = {m_range.from_clocks, m_range.thru_clocks};
}

void CDeleteTempoChangesDlg::on_ok() {
    read_controls();
    // A refused range leaves the dialog open and the song unchanged.
    if (!range_order_ok()) return;
    delete_tempo_changes(*m_song, m_clocks);
    end_dialog(IDOK);
}

void run_delete_tempo_changes_dialog(CSong& song, const CLOCK_RANGE& range) {
    CDeleteTempoChangesDlg dlg(question_owner());
    dlg.m_song = &song;
    dlg.m_clocks = range;
    dlg.run();
}

REGISTER_DIALOG_TEMPLATE(DELETE_TEMPO_CHANGES_TEMPLATE)
