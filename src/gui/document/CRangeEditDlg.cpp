/*
 * Builds the item tables of the range-edit dialogs and runs the controls they share. A range
 * passes from m_range to the controls in show_range and back in read_range, with the song's time
 * signature list turning clocks into text and text into clocks. Derived dialogs keep their own
 * record in step by overriding update_controls and read_controls, and handlers here read before
 * they update so that typed values survive. OK hands m_range to apply_range_edit, which calls back
 * into the derived apply. The song must be set before run.
 */
#include "gui/document/CRangeEditDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/document/color_combo_item.h"
#include "core/song/CSong.h"

void fill_track_choice_combo(CSong& song, CColorComboBox& combo, int track, bool offer_selected_events) {
    combo.fill(track_choice_texts(song, track, offer_selected_events), -1);
}

std::vector<DIALOG_ITEM> range_dialog_items(const RANGE_EDIT_IDS& ids, int y, std::vector<DIALOG_ITEM> own,
                                            int buttons_y, int help_context) {
    std::vector<DIALOG_ITEM> items = {
        {ID_STATIC, DLG_STATIC, "From:", {7, y + 2}},
        {ids.from, DLG_CUSTOM, "", {32, y, 82, 12}},
        {ID_STATIC, DLG_STATIC, "Thru:", {122, y + 2}},
        {ids.thru, DLG_CUSTOM, "", {146, y, 70, 12}},
        {ids.all, DLG_BUTTON, "&All", {222, y - 1, 33, 14}},
    };
    // The combo sits 18 units below the range row, so with y = 6 it starts at 24. A dialog with
    // NO_TRACK_CHOICE can use that space for its own items.
    if (ids.track_choice != NO_TRACK_CHOICE) items.push_back({ids.track_choice, DLG_CUSTOM, "", {7, y + 18, 248, 0}});
    items.insert(items.end(), own.begin(), own.end());
    items.insert(items.end(), {{IDOK, DLG_DEFAULT_BUTTON, "OK", {0, buttons_y, 65, 20}},
                               {IDCANCEL, DLG_BUTTON, "Cancel", {70, buttons_y, 65, 20}},
                               help_button(help_context, {140, buttons_y, 65, 20})});
    return items;
}

CRangeEditDlg::CRangeEditDlg(wxWindow* parent, const DIALOG_TEMPLATE& dialog_template, const RANGE_EDIT_IDS& ids,
                             bool offer_selected_events)
    : CTemplateDialog(parent, dialog_template),
      m_ids(ids),
      m_offer_selected_events(offer_selected_events) {
    set_item_factory(ids.from, CValueEdit::item_factory());
    set_item_factory(ids.thru, CValueEdit::item_factory());
    // The combo's factory is set under the same condition that adds its table item, so the two
    // tests must stay alike.
    if (ids.track_choice != NO_TRACK_CHOICE) set_item_factory(ids.track_choice, color_combo_item());
}

int CRangeEditDlg::run() {
    // show_range and read_range use m_song without a test, so nothing may open without a song.
    if (!m_song) return IDCANCEL;
    return CTemplateDialog::run();
}

CValueEdit* CRangeEditDlg::from_edit() const { return item<CValueEdit>(m_ids.from); }
CValueEdit* CRangeEditDlg::thru_edit() const { return item<CValueEdit>(m_ids.thru); }
CColorComboBox* CRangeEditDlg::track_combo() const {
    return m_ids.track_choice == NO_TRACK_CHOICE ? nullptr : item<CColorComboBox>(m_ids.track_choice);
}

void CRangeEditDlg::on_init() {
    CTimeSigEventList* time_sigs = m_song ? &m_song->m_time_sig_list : nullptr;
    from_edit()->set_time_mode(time_sigs, true);
    thru_edit()->set_time_mode(time_sigs, true);
    // Must run before the combo is filled, since the fill uses m_range.track, which the derived
    // dialog sets here.
    init_controls();
    if (CColorComboBox* combo = track_combo()) {
        fill_track_choice_combo(*m_song, *combo, m_range.track, m_offer_selected_events);
        combo->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
            // Reading first saves what was typed in the other fields; the update then rewrites
            // them and enables From and Thru to suit the new choice.
            read_controls();
            update_controls();
        });
    }
    update_controls();
}

void CRangeEditDlg::show_range() {
    CTimeSigEventList& times = m_song->m_time_sig_list;
    from_edit()->SetLabel(wxString::FromUTF8(times.clocks_to_text(m_range.from_clocks)));
    thru_edit()->SetLabel(wxString::FromUTF8(times.clocks_to_text(m_range.thru_clocks)));
    CColorComboBox* combo = track_combo();
    if (!combo) return;
    const int choice = m_range.track_choice;
    // A remembered choice may lie outside this combo's entries, for example 5 in a list of 4.
    // Nothing is selected then, and the next read_range stores wxNOT_FOUND as the choice.
    combo->SetSelection(choice >= 0 && choice < static_cast<int>(combo->GetCount()) ? choice : wxNOT_FOUND);
    const bool times_used = choice != TRACK_CHOICE_SELECTED_EVENTS;
    from_edit()->enable(times_used);
    thru_edit()->enable(times_used);
}

void CRangeEditDlg::read_range() {
    CTimeSigEventList& times = m_song->m_time_sig_list;
    m_range.from_clocks = times.text_to_clocks(from_edit()->GetLabel().utf8_string());
    m_range.thru_clocks = times.text_to_clocks(thru_edit()->GetLabel().utf8_string());
    if (CColorComboBox* combo = track_combo()) m_range.track_choice = combo->GetSelection();
}

bool CRangeEditDlg::range_order_ok() {
    // Equal ends pass: only a From later than Thru is refused.
    if (m_range.from_clocks <= m_range.thru_clocks) return true;
    warning_box(THRU_BEFORE_FROM_TEXT);
    return false;
}

void CRangeEditDlg::on_all() {
    read_controls();
    range_edit_all(*m_song, m_range);
    update_controls();
}

void CRangeEditDlg::on_command(int id) {
    if (id == m_ids.all) on_all();
}

void CRangeEditDlg::on_ok() {
    read_controls();
    const RangeEditResult result =
        apply_range_edit(*m_song, m_range, undo_name(),
                         [this](CEventList& events, std::uint32_t from, std::uint32_t to) { apply(events, from, to); });
    // A result with a text leaves the dialog open with the typed values, so the user can correct
    // them and press OK again.
    if (const char* text = range_edit_result_text(result)) {
        warning_box(text);
        return;
    }
    // A failed undo recording was reported and ends the command without change.
    end_dialog(result == RangeEditResult::done ? IDOK : IDCANCEL);
}
