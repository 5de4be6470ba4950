/*
 * Asks for a range of song time, or for the way to split existing ranges, and leaves the work on
 * the parts to the caller. In both dialogs the caller fills the public members, calls run() and
 * reads the same members back after IDOK. on_init() copies them into the controls and on_ok()
 * copies them out again. The range dialog stays open until the start lies before the end, while
 * the split dialog forces its numbers into their limits and always accepts.
 */
#include "gui/document/CMidiToStyleRangeDlgs.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/document/range_edit_items.h"
#include "core/song/CSong.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// Wider than the original's 172 units: a GTK check box does not wrap its text.
const DIALOG_TEMPLATE ADD_RANGE_TEMPLATE = {
    "Add Range", 290, 112,
    {
        {ID_STATIC, DLG_GROUP_BOX, "New Range", {7, 4, 276, 48}},
        {ID_STATIC, DLG_STATIC, "From time:", {15, 18}},
        {AR_FROM_ID, DLG_CUSTOM, "", {70, 16, 85, 12}},
        {ID_STATIC, DLG_STATIC, "To time:", {15, 34}},
        {AR_TO_ID, DLG_CUSTOM, "", {70, 32, 85, 12}},
        {ID_STATIC, DLG_GROUP_BOX, "Apply To All Tracks?", {7, 56, 276, 28}},
        {AR_ALL_TRACKS_ID, DLG_CHECK_BOX, "Add the new range to all tracks instead of only the selected track",
         {15, 68, 264, 10}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 90, 50, 18}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {55, 90, 50, 18}},
        help_button(HELP_FROM_CALLER, {110, 90, 50, 18}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

const DIALOG_TEMPLATE SPLIT_RANGE_TEMPLATE = {
    "Split Range", 244, 166,
    {
        {ID_STATIC, DLG_GROUP_BOX, "Split By Measure", {7, 4, 230, 44}},
        {SR_BY_MEASURE_ID, DLG_CHECK_BOX, "Split the range into riffs this many measures long:", {15, 16, 175, 10}},
        {SR_MEASURES_ID, DLG_CUSTOM, "", {192, 14, 38, 12}},
        {SR_DROP_SHORT_LAST_ID, DLG_CHECK_BOX, "Throw away the last piece if it is not a full measure",
         {25, 31, 200, 10}},
        {ID_STATIC, DLG_GROUP_BOX, "Split Evenly", {7, 52, 230, 28}},
        {SR_EVENLY_ID, DLG_CHECK_BOX, "Split the range into this many evenly sized riffs:", {15, 64, 175, 10}},
        {SR_RIFF_COUNT_ID, DLG_CUSTOM, "", {192, 62, 38, 12}},
        {ID_STATIC, DLG_GROUP_BOX, "Apply To All Tracks?", {7, 84, 230, 54}},
        {SR_ALL_TRACKS_ID, DLG_CHECK_BOX, "Split this range on all tracks instead of only the selected track.",
         {15, 96, 215, 10}},
        {ID_STATIC, DLG_STATIC,
         "If this is checked, all ranges in all tracks matching the current item's range will be split.",
         {15, 110, 215, 24}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 144, 50, 18}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {55, 144, 50, 18}},
        help_button(SPLIT_RANGE_HELP_ID, {110, 144, 50, 18}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

bool checked(const CTemplateDialog& dlg, int id) { return dlg.item<wxCheckBox>(id)->GetValue(); }

}  // namespace

// ---- Add Range ---------------------------------------------------------------------

CAddRangeDlg::CAddRangeDlg(wxWindow* parent) : CTemplateDialog(parent, ADD_RANGE_TEMPLATE) {
    // Set before the controls are built, as on_init() expects value edits at these ids.
    for (int id : {AR_FROM_ID, AR_TO_ID}) set_item_factory(id, CValueEdit::item_factory());
}

int CAddRangeDlg::run() {
    // Times are shown and read through the song's time signatures, so on_init() and on_ok() cannot
    // work without a song.
    if (!m_song) return IDCANCEL;
    return CTemplateDialog::run();
}

void CAddRangeDlg::on_init() {
    SetTitle(wxString::FromUTF8(m_caption));
    for (int id : {AR_FROM_ID, AR_TO_ID}) item<CValueEdit>(id)->set_time_mode(&m_song->m_time_sig_list, false);
    item<wxCheckBox>(AR_ALL_TRACKS_ID)->SetLabel(wxString::FromUTF8(m_check_text));
    item<CValueEdit>(AR_FROM_ID)->SetLabel(wxString::FromUTF8(m_song->m_time_sig_list.clocks_to_text(m_from)));
    item<CValueEdit>(AR_TO_ID)->SetLabel(wxString::FromUTF8(m_song->m_time_sig_list.clocks_to_text(m_thru)));
    item<wxCheckBox>(AR_ALL_TRACKS_ID)->SetValue(m_all_tracks != 0);
    // The caption also picks the help page: "Edit Existing Range" opens the edit topic, and a
    // caption that does not begin with "Edit" opens the add topic. Rewording it can therefore
    // change the help.
    set_help_context(m_caption.rfind("Edit", 0) == 0 ? EDIT_RANGE_HELP_ID : ADD_RANGE_HELP_ID);
}

void CAddRangeDlg::on_ok() {
    // The members are overwritten before the order is checked. After a refused OK followed by
    // Cancel they hold the refused times, so callers must read them only after IDOK.
    m_from = m_song->m_time_sig_list.text_to_clocks(item<CValueEdit>(AR_FROM_ID)->GetLabel().utf8_string());
    m_thru = m_song->m_time_sig_list.text_to_clocks(item<CValueEdit>(AR_TO_ID)->GetLabel().utf8_string());
    m_all_tracks = checked(*this, AR_ALL_TRACKS_ID) ? 1 : 0;
    // Compared in clocks, not as text. Equal ends are refused too: 960 to 960 would be an empty
    // range.
    if (m_from < m_thru) {
        end_dialog(IDOK);
        return;
    }
    warning_box(RANGE_ORDER_TEXT);
}

// ---- Split Range -------------------------------------------------------------------

CSplitRangeDlg::CSplitRangeDlg(wxWindow* parent) : CTemplateDialog(parent, SPLIT_RANGE_TEMPLATE) {
    for (int id : {SR_MEASURES_ID, SR_RIFF_COUNT_ID}) set_item_factory(id, CValueEdit::item_factory());
}

void CSplitRangeDlg::on_init() {
    set_number_edit(*this, SR_RIFF_COUNT_ID, VET_INT, SPLIT_MIN_RIFFS, SPLIT_MAX_RIFFS);
    set_number_edit(*this, SR_MEASURES_ID, VET_INT, SPLIT_MIN_MEASURES, SPLIT_MAX_MEASURES);
    SPLIT_RANGE_CHOICES& c = m_choices;
    // Splitting evenly decides, so the pair is consistent even if the caller left both at 0, which
    // gives splitting by measure, or set both to 1, which gives splitting evenly.
    c.split_by_measure = c.split_evenly ? 0 : 1;
    item<wxCheckBox>(SR_EVENLY_ID)->SetValue(c.split_evenly != 0);
    item<wxCheckBox>(SR_BY_MEASURE_ID)->SetValue(c.split_by_measure != 0);
    item<CValueEdit>(SR_RIFF_COUNT_ID)->set_value(c.riff_count);
    item<CValueEdit>(SR_MEASURES_ID)->set_value(c.measures);
    item<wxCheckBox>(SR_DROP_SHORT_LAST_ID)->SetValue(c.drop_short_last != 0);
    item<wxCheckBox>(SR_ALL_TRACKS_ID)->SetValue(c.all_tracks != 0);
    // The two ways of splitting exclude each other.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        // Clicking either box sets the other to its opposite, so unticking one ticks the other and
        // exactly one is always on. SetValue() sends no event, so the handler does not call
        // itself.
        if (e.GetId() == SR_BY_MEASURE_ID)
            item<wxCheckBox>(SR_EVENLY_ID)->SetValue(!checked(*this, SR_BY_MEASURE_ID));
        else if (e.GetId() == SR_EVENLY_ID)
            item<wxCheckBox>(SR_BY_MEASURE_ID)->SetValue(!checked(*this, SR_EVENLY_ID));
        update_enabling();
    });
    // Has to run before the focus is set below, because a disabled text field cannot take the
    // keys.
    update_enabling();
    // The count of the way chosen has the keys, its text selected: typed digits replace
    // it and Enter confirms them (the first check box would take neither).
    if (wxTextCtrl* count = item<CValueEdit>(c.split_evenly ? SR_RIFF_COUNT_ID : SR_MEASURES_ID)->text_ctrl()) {
        count->SetFocus();
        count->SelectAll();
    }
}

// Leaves only the controls of the chosen way usable. Dropping a short last piece belongs to
// splitting by measure, so it follows that box.
void CSplitRangeDlg::update_enabling() {
    const bool by_measure = checked(*this, SR_BY_MEASURE_ID);
    item<CValueEdit>(SR_MEASURES_ID)->enable(by_measure);
    find_item(SR_DROP_SHORT_LAST_ID)->Enable(by_measure);
    item<CValueEdit>(SR_RIFF_COUNT_ID)->enable(checked(*this, SR_EVENLY_ID));
}

void CSplitRangeDlg::on_ok() {
    SPLIT_RANGE_CHOICES& c = m_choices;
    c.split_evenly = checked(*this, SR_EVENLY_ID) ? 1 : 0;
    c.split_by_measure = checked(*this, SR_BY_MEASURE_ID) ? 1 : 0;
    // Typed numbers can lie outside the limits given to the edit, so they are pulled to the
    // nearest one. Both counts are stored, also that of the way not chosen, so it is there again
    // when the caller passes the choices back in.
    c.riff_count = std::clamp(item<CValueEdit>(SR_RIFF_COUNT_ID)->get_value(), SPLIT_MIN_RIFFS, SPLIT_MAX_RIFFS);
    c.measures = std::clamp(item<CValueEdit>(SR_MEASURES_ID)->get_value(), SPLIT_MIN_MEASURES, SPLIT_MAX_MEASURES);
    c.drop_short_last = checked(*this, SR_DROP_SHORT_LAST_ID) ? 1 : 0;
    c.all_tracks = checked(*this, SR_ALL_TRACKS_ID) ? 1 : 0;
    end_dialog(IDOK);
}

REGISTER_DIALOG_TEMPLATE(ADD_RANGE_TEMPLATE)
REGISTER_DIALOG_TEMPLATE(SPLIT_RANGE_TEMPLATE)
