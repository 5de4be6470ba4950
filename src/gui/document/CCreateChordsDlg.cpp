/*
 * Shows the settings for creating chords and keeps them in a CCreateChordsForm, which holds texts,
 * row flags and indexes rather than controls. load() copies the form into the controls; store()
 * copies the controls back and then calls the form's own store(). The radio buttons and the All
 * button run store() before they use the form, so entries not yet collected aren't lost. No chords
 * are created here: the caller only learns whether the dialog closed with OK.
 */
#include "gui/document/CCreateChordsDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CReportListCtrl.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/document/CMidiToStyleRangeDlgs.h"
#include "gui/document/color_combo_item.h"
#include "gui/document/range_edit_items.h"
#include "core/song/CSong.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>

namespace {

// wxRB_GROUP on the first radio button starts the group and the two after it join, so the three
// have to stay together in this order.
const DIALOG_TEMPLATE CREATE_CHORDS_TEMPLATE = {
    "Create Chords From Track Data", 300, 262,
    {
        {ID_STATIC, DLG_STATIC, "From:", {7, 9}},
        {CC_FROM_ID, DLG_CUSTOM, "", {32, 7, 70, 12}},
        {ID_STATIC, DLG_STATIC, "Thru:", {112, 9}},
        {CC_THRU_ID, DLG_CUSTOM, "", {137, 7, 70, 12}},
        {CC_ALL_ID, DLG_BUTTON, "&All", {215, 6, 40, 14}},
        {ID_STATIC, DLG_STATIC, "Create chords from the notes of these tracks:", {7, 27}},
        {CC_TRACKS_ID, DLG_LIST_VIEW, "", {7, 38, 286, 66}, wxLC_REPORT | wxLC_NO_HEADER},
        {ID_STATIC, DLG_STATIC, "Chord note range:", {7, 112}},
        {CC_CHORD_LOW_ID, DLG_CUSTOM, "", {100, 110, 40, 12}},
        {ID_STATIC, DLG_STATIC, "-", {145, 112}},
        {CC_CHORD_HIGH_ID, DLG_CUSTOM, "", {152, 110, 40, 12}},
        {CC_ROOT_LOWEST_ID, DLG_RADIO, "Get chord roots from the lowest note in each chord voicing", {7, 128, 286, 10},
         wxRB_GROUP},
        {CC_ROOT_GUESS_ID, DLG_RADIO, "Guess the chord root of each chord voicing", {7, 141, 286, 10}},
        {CC_ROOT_BASS_ID, DLG_RADIO, "Get chord roots from a specified bass track", {7, 154, 286, 10}},
        {CC_BASS_LABEL_ID, DLG_STATIC, "Get bass from this track:", {17, 170}},
        {CC_BASS_TRACK_ID, DLG_CUSTOM, "", {110, 168, 183, 0}},
        {CC_BASS_RANGE_LABEL_ID, DLG_STATIC, "Bass note range:", {17, 187}},
        {CC_BASS_LOW_ID, DLG_CUSTOM, "", {110, 185, 40, 12}},
        {CC_BASS_DASH_ID, DLG_STATIC, "-", {155, 187}},
        {CC_BASS_HIGH_ID, DLG_CUSTOM, "", {162, 185, 40, 12}},
        {ID_STATIC, DLG_STATIC, "Number of notes required to name a chord:", {7, 205}},
        {CC_NOTES_REQUIRED_ID, DLG_CUSTOM, "", {175, 203, 40, 12}},
        {CC_SCORE_REPEATED_ID, DLG_CHECK_BOX, "Score repeated chords", {7, 220, 286, 10}},
        {CC_SCORE_SEVENTHS_ID, DLG_CHECK_BOX, "Score major 7 and minor 7 chords instead of slash chords",
         {7, 232, 286, 10}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 246, 65, 14}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {70, 246, 65, 14}},
        help_button(CREATE_CHORDS_HELP_ID, {140, 246, 65, 14}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// load() and store() pair this array by index with their own notes[] arrays: entry 2 is the low
// bass note in all three. A change of order here has to be made there too.
constexpr int NOTE_EDITS[] = {CC_CHORD_LOW_ID, CC_CHORD_HIGH_ID, CC_BASS_LOW_ID, CC_BASS_HIGH_ID};
// The index is the value of m_root_method: 0 for the lowest note, 1 for guessing, 2 for the bass
// track.
constexpr int ROOT_METHODS[] = {CC_ROOT_LOWEST_ID, CC_ROOT_GUESS_ID, CC_ROOT_BASS_ID};

}  // namespace

CCreateChordsDlg::CCreateChordsDlg(wxWindow* parent, CSong& song, CREATE_CHORDS_SETTINGS& settings)
    : CTemplateDialog(parent, CREATE_CHORDS_TEMPLATE), m_song(song), m_form(song, settings) {
    // The factories are set before on_init() runs, because it looks these items up as CValueEdit
    // and CColorComboBox.
    for (int id : {CC_FROM_ID, CC_THRU_ID, CC_CHORD_LOW_ID, CC_CHORD_HIGH_ID, CC_BASS_LOW_ID, CC_BASS_HIGH_ID,
                   CC_NOTES_REQUIRED_ID})
        set_item_factory(id, CValueEdit::item_factory());
    set_item_factory(CC_BASS_TRACK_ID, color_combo_item());
}

// Limits, value types and list rows are set up first and the values come last, through load(), so
// that they land in controls that are ready for them.
void CCreateChordsDlg::on_init() {
    for (int id : {CC_FROM_ID, CC_THRU_ID}) item<CValueEdit>(id)->set_time_mode(&m_song.m_time_sig_list, false);
    for (int id : NOTE_EDITS) item<CValueEdit>(id)->set_value_type(VET_NOTE, true);
    set_number_edit(*this, CC_NOTES_REQUIRED_ID, VET_INT, CCreateChordsForm::MIN_NOTES_REQUIRED,
                    CCreateChordsForm::MAX_NOTES_REQUIRED);
    auto* tracks = item<CReportListCtrl>(CC_TRACKS_ID);
    tracks->add_extended_style(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    tracks->AppendColumn("Track");
    // The rows are taken before m_form.load() runs, so the form must have them from its
    // construction. The same rows fill the bass track box below, which makes a row number mean the
    // same track in both.
    for (const std::string& row : m_form.m_track_rows) tracks->append_row(row);
    tracks->SetColumnWidth(0, tracks->GetClientSize().x);
    item<CColorComboBox>(CC_BASS_TRACK_ID)->fill(m_form.m_track_rows, -1);
    // Bound on the dialog, which the command events of all three radio buttons reach.
    // show_bass_controls() asks the form and not the buttons, so the click has to be stored first.
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        store();
        show_bass_controls();
    });
    // The form has to load before the dialog does, as the dialog's load() only copies what the
    // form holds.
    m_form.load();
    load();
}

void CCreateChordsDlg::load() {
    item<CValueEdit>(CC_FROM_ID)->SetLabel(wxString::FromUTF8(m_form.m_from_text));
    item<CValueEdit>(CC_THRU_ID)->SetLabel(wxString::FromUTF8(m_form.m_thru_text));
    const std::string* notes[] = {&m_form.m_chord_low, &m_form.m_chord_high, &m_form.m_bass_low, &m_form.m_bass_high};
    for (std::size_t i = 0; i < std::size(NOTE_EDITS); ++i)
        item<CValueEdit>(NOTE_EDITS[i])->SetLabel(wxString::FromUTF8(*notes[i]));
    auto* tracks = item<CReportListCtrl>(CC_TRACKS_ID);
    // The loop below only adds rows to the selection, so rows left from an earlier load have to be
    // cleared first.
    tracks->clear_selection();
    for (std::size_t row = 0; row < m_form.m_track_selected.size(); ++row)
        if (m_form.m_track_selected[row]) tracks->select_row(static_cast<long>(row));
    // A method of 2 passes false, false and true to the three buttons.
    for (int i = 0; i < 3; ++i) item<wxRadioButton>(ROOT_METHODS[i])->SetValue(m_form.m_root_method == i);
    // With no tracks the box has no row to select, so the stored row is replaced by wxNOT_FOUND.
    item<CColorComboBox>(CC_BASS_TRACK_ID)->SetSelection(m_form.m_track_rows.empty() ? wxNOT_FOUND : m_form.m_bass_row);
    item<wxCheckBox>(CC_SCORE_REPEATED_ID)->SetValue(m_form.m_score_repeated);
    item<wxCheckBox>(CC_SCORE_SEVENTHS_ID)->SetValue(m_form.m_score_sevenths);
    item<CValueEdit>(CC_NOTES_REQUIRED_ID)->set_value(m_form.m_notes_required);
    show_bass_controls();
}

// Every editable control is read, so a later load() puts back what the user had entered.
void CCreateChordsDlg::store() {
    m_form.m_from_text = item<CValueEdit>(CC_FROM_ID)->GetLabel().utf8_string();
    m_form.m_thru_text = item<CValueEdit>(CC_THRU_ID)->GetLabel().utf8_string();
    std::string* notes[] = {&m_form.m_chord_low, &m_form.m_chord_high, &m_form.m_bass_low, &m_form.m_bass_high};
    for (std::size_t i = 0; i < std::size(NOTE_EDITS); ++i)
        *notes[i] = item<CValueEdit>(NOTE_EDITS[i])->GetLabel().utf8_string();
    std::vector<long> rows;
    item<CReportListCtrl>(CC_TRACKS_ID)->get_selected_rows(rows);
    // The flags are rebuilt with one entry per track row: rows 0 and 2 selected out of four give
    // true, false, true, false. The check in the loop keeps a row outside the list from writing
    // past the flags.
    m_form.m_track_selected.assign(m_form.m_track_rows.size(), false);
    for (long row : rows)
        if (row >= 0 && static_cast<std::size_t>(row) < m_form.m_track_selected.size())
            m_form.m_track_selected[static_cast<std::size_t>(row)] = true;
    // Stays -1 if no button is checked; otherwise it becomes the index of the checked one.
    m_form.m_root_method = -1;
    for (int i = 0; i < 3; ++i)
        if (item<wxRadioButton>(ROOT_METHODS[i])->GetValue()) m_form.m_root_method = i;
    m_form.m_bass_row = item<CColorComboBox>(CC_BASS_TRACK_ID)->GetSelection();
    m_form.m_score_repeated = item<wxCheckBox>(CC_SCORE_REPEATED_ID)->GetValue();
    m_form.m_score_sevenths = item<wxCheckBox>(CC_SCORE_SEVENTHS_ID)->GetValue();
    m_form.m_notes_required = item<CValueEdit>(CC_NOTES_REQUIRED_ID)->get_value();
    // Comes last, once the fields above hold what the controls show.
    m_form.store();
}

// Hides the bass labels along with their edits, so no lone text is left behind. find_item() serves
// here because the items are of different classes and only need Show().
void CCreateChordsDlg::show_bass_controls() {
    const bool shown = m_form.bass_controls_visible();
    for (int id : {CC_BASS_LABEL_ID, CC_BASS_TRACK_ID, CC_BASS_RANGE_LABEL_ID, CC_BASS_LOW_ID, CC_BASS_DASH_ID,
                   CC_BASS_HIGH_ID})
        find_item(id)->Show(shown);
}

void CCreateChordsDlg::on_ok() {
    // Typed entries reach the form only through store(), so it has to run before the dialog
    // closes.
    store();
    end_dialog(IDOK);
}

void CCreateChordsDlg::on_command(int id) {
    if (id == CC_ALL_ID) {
        // load() rewrites every control, so the other entries are stored first; select_all() then
        // changes the form, and load() shows the result.
        store();
        m_form.select_all();
        load();
    }
}

bool run_create_chords_dialog(CSong& song, CREATE_CHORDS_SETTINGS& settings) {
    CCreateChordsDlg dlg(question_owner(), song, settings);
    return dlg.run() == IDOK;
}

REGISTER_DIALOG_TEMPLATE(CREATE_CHORDS_TEMPLATE)
