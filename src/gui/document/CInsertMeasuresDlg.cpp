/*
 * Asks how much time to insert and where, and changes the song on OK. The answers live in
 * m_values: update_controls() shows them and works out which controls are usable, and
 * read_controls() collects them. A change of unit or of either blank space box runs both, in the
 * order read, then update. on_ok() performs the insertion itself, so the dialog returns IDOK only
 * once the song has been changed.
 */
#include "gui/document/CInsertMeasuresDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "core/document/song_map_edits.h"
#include "gui/document/color_combo_item.h"
#include "gui/document/range_edit_items.h"
#include "core/model/CKeySigEventList.h"
#include "core/song/CSong.h"

#include <wx/checkbox.h>

#include <algorithm>
#include <climits>

namespace {

// The two count edits have the same position and size on purpose: update_controls() shows the one
// that fits the unit and hides the other.
const DIALOG_TEMPLATE INSERT_MEASURES_TEMPLATE = {
    "Insert measures", 262, 158,
    {
        {ID_STATIC, DLG_STATIC, "Insert:", {7, 8}},
        {IM_COUNT_MEASURES_ID, DLG_CUSTOM, "", {40, 6, 60, 12}},
        {IM_COUNT_TICKS_ID, DLG_CUSTOM, "", {40, 6, 60, 12}},
        {IM_UNIT_ID, DLG_CUSTOM, "", {106, 6, 70, 0}},
        {ID_STATIC, DLG_STATIC, "At:", {7, 26}},
        {IM_AT_ID, DLG_CUSTOM, "", {40, 24, 82, 12}},
        {IM_BLANK_TRACKS_ID, DLG_CHECK_BOX, "Insert blank space in tracks", {7, 44, 130, 10}},
        {IM_TRACKS_ID, DLG_CUSTOM, "", {140, 42, 115, 0}},
        {IM_BLANK_MEASURES_ID, DLG_CHECK_BOX, "Insert blank space in measures", {7, 62, 140, 10}},
        {ID_STATIC, DLG_STATIC, "Time signature:", {17, 80}},
        {IM_NUMERATOR_ID, DLG_CUSTOM, "", {90, 78, 36, 0}},
        {ID_STATIC, DLG_STATIC, "/", {130, 80}},
        {IM_DENOMINATOR_ID, DLG_CUSTOM, "", {138, 78, 36, 0}},
        {ID_STATIC, DLG_STATIC, "New key root:", {17, 98}},
        {IM_KEY_ROOT_ID, DLG_CUSTOM, "", {90, 96, 36, 0}},
        {ID_STATIC, DLG_STATIC, "New key mode:", {134, 98}},
        {IM_KEY_MODE_ID, DLG_CUSTOM, "", {188, 96, 67, 0}},
        {IM_ADJUST_LOOP_ID, DLG_CHECK_BOX, "Adjust loop", {17, 116, 70, 10}},
        {IM_ADJUST_PUNCH_ID, DLG_CHECK_BOX, "Adjust punch", {100, 116, 70, 10}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 134, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {70, 134, 65, 20}},
        help_button(INSERT_MEASURES_HELP_ID, {140, 134, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// These matter only when blank measures are inserted, so they're enabled and disabled together.
constexpr int MEASURE_ITEMS[] = {IM_NUMERATOR_ID, IM_DENOMINATOR_ID, IM_KEY_ROOT_ID, IM_KEY_MODE_ID,
                                 IM_ADJUST_LOOP_ID, IM_ADJUST_PUNCH_ID};

}  // namespace

CInsertMeasuresDlg::CInsertMeasuresDlg(wxWindow* parent) : CTemplateDialog(parent, INSERT_MEASURES_TEMPLATE) {
    for (int id : {IM_COUNT_MEASURES_ID, IM_COUNT_TICKS_ID, IM_AT_ID}) set_item_factory(id, CValueEdit::item_factory());
    for (int id : {IM_UNIT_ID, IM_TRACKS_ID, IM_NUMERATOR_ID, IM_DENOMINATOR_ID, IM_KEY_ROOT_ID, IM_KEY_MODE_ID})
        set_item_factory(id, color_combo_item());
}

int CInsertMeasuresDlg::run() {
    // update_controls() and read_controls() use m_song without a check, so a dialog without a song
    // ends as cancelled before any control is set up.
    if (!m_song) return IDCANCEL;
    return CTemplateDialog::run();
}

void CInsertMeasuresDlg::on_init() {
    // Each unit has its own edit, value type and field in m_values, so switching between measures
    // and ticks keeps both counts.
    set_number_edit(*this, IM_COUNT_MEASURES_ID, VET_CLOCKS, 1, INT_MAX);
    set_number_edit(*this, IM_COUNT_TICKS_ID, VET_DURATION, 1, INT_MAX);
    item<CValueEdit>(IM_AT_ID)->set_time_mode(m_song ? &m_song->m_time_sig_list : nullptr, true);
    item<CColorComboBox>(IM_UNIT_ID)->fill({"measures", "ticks"}, -1);
    item<CColorComboBox>(IM_TRACKS_ID)
        ->fill({"Insert in all tracks", "Insert only in current track", "Insert only in selected tracks"}, -1);
    item<CColorComboBox>(IM_NUMERATOR_ID)->fill(number_texts(1, 19), -1);
    item<CColorComboBox>(IM_DENOMINATOR_ID)->fill(denominator_texts(), -1);
    item<CColorComboBox>(IM_KEY_ROOT_ID)->fill(key_name_texts(), -1);
    item<CColorComboBox>(IM_KEY_MODE_ID)->fill(key_mode_texts(), -1);
    // Reading comes first, or update_controls() would overwrite fresh entries with old values. The
    // handlers below hold copies of this lambda, as the local one is gone once on_init() returns.
    auto reread = [this](wxCommandEvent&) {
        read_controls();
        update_controls();
        Refresh();
    };
    Bind(wxEVT_CHECKBOX, [reread](wxCommandEvent& e) {
        const int id = e.GetId();
        // The dialog receives the events of all its check boxes. The loop and punch boxes affect
        // no other control, so they are left to be read later.
        if (id == IM_BLANK_TRACKS_ID || id == IM_BLANK_MEASURES_ID) reread(e);
    });
    item<CColorComboBox>(IM_UNIT_ID)->Bind(wxEVT_COMBOBOX, reread);
    update_controls();
}

void CInsertMeasuresDlg::update_controls() {
    INSERT_MEASURES_START& v = m_values;
    item<CColorComboBox>(IM_UNIT_ID)->SetSelection(v.unit == 1 ? 1 : 0);
    item<CColorComboBox>(IM_TRACKS_ID)->SetSelection(std::clamp(v.tracks_choice, 0, 2));
    auto* numerator = item<CColorComboBox>(IM_NUMERATOR_ID);
    auto* denominator = item<CColorComboBox>(IM_DENOMINATOR_ID);
    numerator->SetSelection(row_of_number(*numerator, v.numerator, 4));
    denominator->SetSelection(row_of_number(*denominator, v.denominator, 2));
    item<CColorComboBox>(IM_KEY_ROOT_ID)
        ->SetSelection(CKeySigEventList::key_name_index(((v.key_root % 12) + 12) % 12, v.key_flats));
    // The mode is wrapped into 0 to 6 the same way, so -1 selects row 6.
    item<CColorComboBox>(IM_KEY_MODE_ID)->SetSelection(((v.key_mode % 7) + 7) % 7);
    item<CValueEdit>(IM_COUNT_MEASURES_ID)->set_value(v.count_measures);
    item<CValueEdit>(IM_COUNT_TICKS_ID)->set_value(v.count_ticks);
    item<CValueEdit>(IM_AT_ID)->SetLabel(wxString::FromUTF8(m_song->m_time_sig_list.clocks_to_text(v.at_clocks)));

    const bool ticks = v.unit == 1;
    // Ticks clear the loop and punch choices in the record, not just on screen, so they stay
    // unticked after a switch back to measures. This has to come before the boxes are set below.
    if (ticks) v.adjust_loop = v.adjust_punch = false;
    item<wxCheckBox>(IM_BLANK_TRACKS_ID)->SetValue(v.blank_tracks);
    item<wxCheckBox>(IM_BLANK_MEASURES_ID)->SetValue(v.blank_measures);
    item<wxCheckBox>(IM_ADJUST_LOOP_ID)->SetValue(v.adjust_loop);
    item<wxCheckBox>(IM_ADJUST_PUNCH_ID)->SetValue(v.adjust_punch);
    find_item(IM_TRACKS_ID)->Enable(v.blank_tracks);
    find_item(IM_BLANK_MEASURES_ID)->Enable(!ticks);
    // Needs both conditions: with measures as the unit but the blank measures box unticked, the
    // signature, key, loop and punch controls are still disabled.
    for (int id : MEASURE_ITEMS) find_item(id)->Enable(!ticks && v.blank_measures);
    item<CValueEdit>(IM_COUNT_TICKS_ID)->show(ticks);
    item<CValueEdit>(IM_COUNT_MEASURES_ID)->show(!ticks);
}

void CInsertMeasuresDlg::read_controls() {
    INSERT_MEASURES_START& v = m_values;
    const auto* numerator = item<CColorComboBox>(IM_NUMERATOR_ID);
    const auto* denominator = item<CColorComboBox>(IM_DENOMINATOR_ID);
    // A time signature is taken only as a pair. If either box has no selection, both numbers
    // become 4, giving 4/4 rather than a mix of a chosen number and a default.
    const bool both = numerator->GetSelection() != wxNOT_FOUND && denominator->GetSelection() != wxNOT_FOUND;
    v.numerator = both ? number_of_row(*numerator, 4) : 4;
    v.denominator = both ? number_of_row(*denominator, 4) : 4;
    // Only 1 means ticks; update_controls() treats other values, including wxNOT_FOUND, as
    // measures.
    v.unit = item<CColorComboBox>(IM_UNIT_ID)->GetSelection();
    v.tracks_choice = item<CColorComboBox>(IM_TRACKS_ID)->GetSelection();
    CKeySigEventList::key_from_name_index(item<CColorComboBox>(IM_KEY_ROOT_ID)->GetSelection(), v.key_root,
                                          v.key_flats);
    // No selection is wxNOT_FOUND, which is -1; max() turns it into 0, so the first mode is used.
    v.key_mode = std::max(item<CColorComboBox>(IM_KEY_MODE_ID)->GetSelection(), 0) % 7;
    v.blank_tracks = item<wxCheckBox>(IM_BLANK_TRACKS_ID)->GetValue();
    v.blank_measures = item<wxCheckBox>(IM_BLANK_MEASURES_ID)->GetValue();
    v.adjust_loop = item<wxCheckBox>(IM_ADJUST_LOOP_ID)->GetValue();
    v.adjust_punch = item<wxCheckBox>(IM_ADJUST_PUNCH_ID)->GetValue();
    v.count_measures = item<CValueEdit>(IM_COUNT_MEASURES_ID)->get_value();
    v.count_ticks = item<CValueEdit>(IM_COUNT_TICKS_ID)->get_value();
    // Uses the same time signature list that produced the text in update_controls(), so a position
    // is read by the measures it was written in.
    v.at_clocks = m_song->m_time_sig_list.text_to_clocks(item<CValueEdit>(IM_AT_ID)->GetLabel().utf8_string());
}

void CInsertMeasuresDlg::on_ok() {
    read_controls();
    // On failure the warning appears and the dialog stays open with its entries, so the user can
    // change them and try again.
    if (!insert_measures(*m_song, m_values)) {
        warning_box(INSERT_TOO_LONG_TEXT);
        return;
    }
    end_dialog(IDOK);
}

bool run_insert_measures_dialog(CSong& song, INSERT_MEASURES_START& values) {
    CInsertMeasuresDlg dlg(question_owner());
    dlg.m_song = &song;
    dlg.m_values = values;
    // After Cancel the caller's values stay as they were. A result of true means the insertion is
    // already done, so the caller must not repeat it.
    if (dlg.run() != IDOK) return false;
    values = dlg.m_values;
    return true;
}

REGISTER_DIALOG_TEMPLATE(INSERT_MEASURES_TEMPLATE)
