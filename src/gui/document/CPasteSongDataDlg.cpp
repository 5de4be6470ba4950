/*
 * Lets the user choose where and how clipboard song data is pasted; the pasting itself is left to
 * the caller. The caller's settings are copied into m_form.settings, update_controls shows that
 * record, read_controls takes the controls back into it, and the caller's own record is
 * overwritten only after OK. m_form supplies the list texts, says which controls are enabled and
 * checks the values, so the code here mostly carries values between controls and record. The
 * record has to be filled before run, because on_init ends by showing it.
 */
#include "gui/document/CPasteSongDataDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/document/color_combo_item.h"
#include "core/fileio/CCopyBuffer.h"
#include "core/song/CSong.h"

#include <wx/checkbox.h>

#include <algorithm>

namespace {

const DIALOG_TEMPLATE PASTE_SONG_DATA_TEMPLATE = {
    "Paste", 300, 198,
    {
        {ID_STATIC, DLG_STATIC, "Paste to time:", {7, 8}},
        {PS_TO_TIME_ID, DLG_CUSTOM, "", {66, 6, 82, 12}},
        {ID_STATIC, DLG_STATIC, "Repetitions:", {160, 8}},
        {PS_REPETITIONS_ID, DLG_CUSTOM, "", {211, 6, 60, 12}},
        {ID_STATIC, DLG_STATIC, "Destination:", {7, 26}},
        {PS_DESTINATION_ID, DLG_CUSTOM, "", {76, 24, 217, 0}},
        {ID_STATIC, DLG_STATIC, "Starting at track:", {7, 44}},
        {PS_START_TRACK_ID, DLG_CUSTOM, "", {76, 42, 217, 0}},
        {ID_STATIC, DLG_STATIC, "Paste mode:", {7, 62}},
        {PS_PASTE_MODE_ID, DLG_CUSTOM, "", {76, 60, 217, 0}},
        {ID_STATIC, DLG_LINE, "", {7, 79, 286, 1}},
        {PS_TRACK_PROPERTIES_ID, DLG_CHECK_BOX, "Paste track properties", {7, 85, 140, 10}},
        {PS_TRACK_EVENTS_ID, DLG_CHECK_BOX, "Paste track events", {7, 97, 140, 10}},
        {PS_TEMPO_ID, DLG_CHECK_BOX, "Paste tempo changes", {7, 109, 140, 10}},
        {PS_TIME_SIGS_ID, DLG_CHECK_BOX, "Paste time signatures", {7, 121, 140, 10}},
        {PS_KEY_SIGS_ID, DLG_CHECK_BOX, "Paste key signatures", {7, 133, 140, 10}},
        {PS_BAND_STYLES_ID, DLG_CHECK_BOX, "Paste band style changes", {7, 145, 140, 10}},
        {PS_LINKED_ID, DLG_CHECK_BOX, "Paste band styles linked", {17, 157, 130, 10}},
        {PS_CHORDS_ID, DLG_CHECK_BOX, "Paste chords", {152, 85, 140, 10}},
        {PS_DRUM_FILLS_ID, DLG_CHECK_BOX, "Paste drum fills", {152, 97, 140, 10}},
        {PS_PROGRESSION_ID, DLG_CHECK_BOX, "Paste progression style changes", {152, 109, 140, 10}},
        {PS_COMMENTS_ID, DLG_CHECK_BOX, "Paste comments / lyrics", {152, 121, 140, 10}},
        {PS_PART_NAMES_ID, DLG_CHECK_BOX, "Paste part names", {152, 133, 140, 10}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 174, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {70, 174, 65, 20}},
        help_button(PASTE_SONG_DATA_HELP_ID, {140, 174, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// Ties a check box to the paste part it stands for, so that one loop can fill, enable and read the
// boxes.
struct CHECK {
    int id;
    PASTE_PART part;
};

// Holds a row for every check box in the template. A box added there without a row here would be
// neither filled, enabled nor read.
constexpr CHECK CHECKS[] = {
    {PS_TRACK_PROPERTIES_ID, PASTE_PART_PROPERTIES},
    {PS_TRACK_EVENTS_ID, PASTE_PART_EVENTS},
    {PS_TEMPO_ID, PASTE_PART_TEMPO},
    {PS_TIME_SIGS_ID, PASTE_PART_TIME_SIGS},
    {PS_KEY_SIGS_ID, PASTE_PART_KEY_SIGS},
    {PS_BAND_STYLES_ID, PASTE_PART_BAND_STYLES},
    {PS_LINKED_ID, PASTE_PART_LINKED},
    {PS_CHORDS_ID, PASTE_PART_CHORDS},
    {PS_DRUM_FILLS_ID, PASTE_PART_DRUM_FILLS},
    {PS_PROGRESSION_ID, PASTE_PART_PROGRESSION},
    {PS_COMMENTS_ID, PASTE_PART_COMMENTS},
    {PS_PART_NAMES_ID, PASTE_PART_PART_NAMES},
};

// Selects a row only if the list has it, otherwise clears the selection. With 3 rows, 0 to 2 are
// selected, while -1 or 3 leaves the combo with none.
void select_row(CColorComboBox* combo, int row) {
    combo->SetSelection(row >= 0 && row < static_cast<int>(combo->GetCount()) ? row : wxNOT_FOUND);
}

}  // namespace

// The buffer must hold a song, since it is dereferenced to build the form. The target song may be
// null; run then ends before any control needs it.
CPasteSongDataDlg::CPasteSongDataDlg(wxWindow* parent, CSong* song, CCopyBuffer& buffer, bool fixed_repetitions,
                                     const std::string& caption)
    : CTemplateDialog(parent, PASTE_SONG_DATA_TEMPLATE),
      m_form(buffer.m_copy_settings, *buffer.m_song, fixed_repetitions),
      m_song(song),
      m_caption(caption) {
    // The template marks these items DLG_CUSTOM, so each needs a factory that makes its control.
    set_item_factory(PS_TO_TIME_ID, CValueEdit::item_factory());
    set_item_factory(PS_REPETITIONS_ID, CValueEdit::item_factory());
    for (int id : {PS_DESTINATION_ID, PS_START_TRACK_ID, PS_PASTE_MODE_ID}) set_item_factory(id, color_combo_item());
}

int CPasteSongDataDlg::run() {
    // on_init dereferences m_song for the track list, so the dialog must not start without one.
    if (!m_song) return IDCANCEL;
    return CTemplateDialog::run();
}

void CPasteSongDataDlg::on_init() {
    // An empty caption keeps the title given in the template.
    if (!m_caption.empty()) SetTitle(wxString::FromUTF8(m_caption));
    auto* repetitions = item<CValueEdit>(PS_REPETITIONS_ID);
    repetitions->set_value_type(VET_CLOCKS, true);
    repetitions->set_range(1, PASTE_REPETITIONS_MAX);
    item<CValueEdit>(PS_TO_TIME_ID)->set_time_mode(m_song ? &m_song->m_time_sig_list : nullptr, true);
    // The lists must be filled before update_controls runs, because select_row checks each row
    // against the list's current count and would select nothing in an empty one.
    item<CColorComboBox>(PS_DESTINATION_ID)->fill(CPasteSongDataForm::destination_texts(), -1);
    item<CColorComboBox>(PS_PASTE_MODE_ID)->fill(CPasteSongDataForm::paste_mode_texts(), -1);
    auto* tracks = item<CColorComboBox>(PS_START_TRACK_ID);
    // Holds back repainting while the track rows are added. Each Freeze needs its Thaw, or the
    // combo stays unpainted.
    tracks->Freeze();
    tracks->fill(CPasteSongDataForm::start_track_texts(*m_song), -1);
    tracks->Thaw();
    // Only these two combos refresh the other controls when changed. The starting track is simply
    // picked up by the next read_controls.
    for (int id : {PS_DESTINATION_ID, PS_PASTE_MODE_ID})
        find_item(id)->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { on_choice_changed(); });
    find_item(PS_BAND_STYLES_ID)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { on_band_styles_clicked(); });
    update_controls();
}

void CPasteSongDataDlg::update_controls() {
    // Runs first so that the controls below show the record as before_show leaves it.
    m_form.before_show();
    SONG_PASTE_SETTINGS& s = m_form.settings;
    // A negative time is shown as 0. Cast directly, -1 would become 4294967295 clocks.
    const auto at = static_cast<std::uint32_t>(std::max(0, s.paste_time));
    item<CValueEdit>(PS_TO_TIME_ID)->SetLabel(wxString::FromUTF8(m_song->m_time_sig_list.clocks_to_text(at)));
    item<CValueEdit>(PS_REPETITIONS_ID)->SetLabel(wxString::Format("%i", s.repetitions));
    select_row(item<CColorComboBox>(PS_DESTINATION_ID), s.destination);
    select_row(item<CColorComboBox>(PS_START_TRACK_ID), s.starting_track);
    select_row(item<CColorComboBox>(PS_PASTE_MODE_ID), s.paste_mode);
    const PASTE_DIALOG_ENABLES e = m_form.update_enables();
    // A disabled box still shows its stored value, and read_controls reads it back like the
    // others, so disabling a part does not clear its choice here.
    for (const CHECK& c : CHECKS) {
        item<wxCheckBox>(c.id)->SetValue(CPasteSongDataForm::field(s, c.part) != 0);
        find_item(c.id)->Enable(e.part[c.part]);
    }
    find_item(PS_DESTINATION_ID)->Enable(e.destination);
    find_item(PS_START_TRACK_ID)->Enable(e.start_track);
    item<CValueEdit>(PS_REPETITIONS_ID)->enable(e.repetitions);
    Refresh();
}

// Writes the controls into the record first and lets the form judge it afterwards, so when this
// returns false for a refused value the record has already been overwritten.
bool CPasteSongDataDlg::read_controls(bool validate) {
    if (!m_song) return false;
    SONG_PASTE_SETTINGS& s = m_form.settings;
    const std::string at = item<CValueEdit>(PS_TO_TIME_ID)->GetLabel().utf8_string();
    // The clock count is unsigned but paste_time is signed, so it is capped at the largest int32.
    // A result of 4294967295 is stored as 2147483647 instead of turning into -1.
    s.paste_time = static_cast<int32_t>(std::min<std::uint32_t>(m_song->m_time_sig_list.text_to_clocks(at), 0x7FFFFFFF));
    s.repetitions = item<CValueEdit>(PS_REPETITIONS_ID)->get_value();
    // A combo without a selection gives wxNOT_FOUND (-1), which is stored as it is; select_row
    // turns it back into no selection.
    s.destination = item<CColorComboBox>(PS_DESTINATION_ID)->GetSelection();
    s.starting_track = item<CColorComboBox>(PS_START_TRACK_ID)->GetSelection();
    s.paste_mode = item<CColorComboBox>(PS_PASTE_MODE_ID)->GetSelection();
    for (const CHECK& c : CHECKS) CPasteSongDataForm::field(s, c.part) = item<wxCheckBox>(c.id)->GetValue() ? 1 : 0;
    return m_form.after_read(validate);
}

// Reads before it updates, because update_controls rewrites the controls from the record and would
// otherwise throw away what was just chosen or typed. Nothing is validated yet, so a half-finished
// entry brings up no warning.
void CPasteSongDataDlg::on_choice_changed() {
    read_controls(false);
    update_controls();
}

// Changes only the enabling of the linked box. Leaving out update_controls keeps the typed time
// and repetitions texts as they stand.
void CPasteSongDataDlg::on_band_styles_clicked() {
    read_controls(false);
    wxWindow* linked = find_item(PS_LINKED_ID);
    if (linked->IsEnabled() != m_form.linked_enabled()) linked->Enable(m_form.linked_enabled());
}

// A refused value shows the form's message and leaves the dialog open with the entries still in
// the controls.
void CPasteSongDataDlg::on_ok() {
    if (!read_controls(true)) {
        warning_box(m_form.error_text);
        return;
    }
    end_dialog(IDOK);
}

int run_paste_song_data_dialog(CSong& song, CCopyBuffer& buffer, SONG_PASTE_SETTINGS& settings, bool fixed_repetitions,
                               const char* caption) {
    // A null caption becomes an empty one, which keeps the template's title.
    CPasteSongDataDlg dlg(question_owner(), &song, buffer, fixed_repetitions, caption ? caption : "");
    // Must come before run, so that the dialog opens with the caller's settings. On Cancel only
    // this copy has changed.
    dlg.m_form.settings = settings;
    if (dlg.run() != IDOK) return IDCANCEL;
    settings = dlg.m_form.settings;
    return IDOK;
}

REGISTER_DIALOG_TEMPLATE(PASTE_SONG_DATA_TEMPLATE)
