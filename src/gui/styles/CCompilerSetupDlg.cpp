/*
 * Shows the compiler settings in a dialog and hands back an edited block. CCompilerSetupForm holds
 * the state between the two: the constructor attaches the caller's block to it, show_form copies
 * it into the controls, and read_form copies the controls back before a preset is saved or OK is
 * taken. Two tables tie control ids to form members and serve both directions, so a setting can't
 * be shown but not read. The caller's block is written only by edit_compiler_setup, after the
 * dialog has ended with OK.
 */
#include "gui/styles/CCompilerSetupDlg.h"

#include "core/base/message_boxes.h"
#include "core/base/text_encoding.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"

#include <wx/checkbox.h>
#include <wx/choice.h>

#include <vector>

namespace {

constexpr int SETUP_VALUE_MAX = 9999;
constexpr int SETUP_LARGE_STEP = 10;
// Counts the closing zero, so a name has at most 259 bytes.
constexpr std::size_t PRESET_NAME_SIZE = 260;

// The DLG_CUSTOM entries are the number fields, which become CValueEdit controls through the
// factories set in the constructor. The slope threshold is spread over two of them that read as
// one phrase, such as 5 units per 10 clocks.
const DIALOG_TEMPLATE COMPILER_SETUP_TEMPLATE = {
    "Compiler Setup", 300, 258,
    {
        {ID_STATIC, DLG_GROUP_BOX, "Notes", {4, 2, 292, 92}},
        {CS_COMPILE_NOTES_ID, DLG_CHECK_BOX, "Compile notes:", {10, 14, 72, 10}},
        {CS_KIND_COMBO_ID, DLG_DROP_LIST, "", {84, 12, 206, 0}},
        {CS_ABSOLUTE_OFFSETS_ID, DLG_CHECK_BOX, "Make all offsets absolute", {10, 30, 140, 10}},
        {CS_SLASH_BASS_ID, DLG_CHECK_BOX, "Compile slash bass notes", {154, 30, 136, 10}},
        {CS_MINOR_7_FOR_6_ID, DLG_CHECK_BOX, "Make minor chords use 7s for 6s", {10, 44, 140, 10}},
        {CS_MINOR_MAJOR_6_ID, DLG_CHECK_BOX, "Make minor chords use a major 6", {154, 44, 136, 10}},
        {CS_ONE_VOICING_ID, DLG_CHECK_BOX, "Use one voicing for entire riff", {10, 58, 140, 10}},
        {ID_STATIC, DLG_STATIC, "Note glitch clocks:", {10, 76}},
        {CS_NOTE_GLITCH_ID, DLG_CUSTOM, "", {120, 74, 60, 12}},

        {ID_STATIC, DLG_GROUP_BOX, "Pitch Bends", {4, 98, 292, 110}},
        {CS_COMPILE_BENDS_ID, DLG_CHECK_BOX, "Compile pitch bends:", {10, 110, 86, 10}},
        {CS_BEND_MODE_COMBO_ID, DLG_DROP_LIST, "", {100, 108, 110, 0}},
        {CS_CHROMATIC_BENDS_ID, DLG_CHECK_BOX, "Make pitch bends chromatic", {10, 126, 140, 10}},
        {ID_STATIC, DLG_STATIC, "Pitch bend glitch duration clocks:", {10, 142}},
        {CS_BEND_GLITCH_ID, DLG_CUSTOM, "", {150, 140, 60, 12}},
        {ID_STATIC, DLG_STATIC, "Pitch bend spike amplitude:", {10, 158}},
        {CS_BEND_SPIKE_ID, DLG_CUSTOM, "", {150, 156, 60, 12}},
        {ID_STATIC, DLG_STATIC, "Pitch holding clocks:", {10, 174}},
        {CS_PITCH_HOLDING_ID, DLG_CUSTOM, "", {150, 172, 60, 12}},
        {ID_STATIC, DLG_STATIC, "Pitch bend slope threshold:", {10, 190}},
        {CS_SLOPE_THRESHOLD_ID, DLG_CUSTOM, "", {120, 188, 50, 12}},
        {ID_STATIC, DLG_STATIC, "units per", {174, 190}},
        {CS_PITCH_IN_MOTION_ID, DLG_CUSTOM, "", {210, 188, 50, 12}},
        {ID_STATIC, DLG_STATIC, "clocks", {264, 190}},

        {ID_STATIC, DLG_STATIC, "Presets:", {6, 216}},
        {CS_PRESETS_COMBO_ID, DLG_DROP_LIST, "", {40, 214, 190, 0}},
        {CS_SAVE_PRESET_ID, DLG_BUTTON, "&Save...", {236, 213, 60, 14}},

        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 238, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {70, 238, 65, 20}},
        help_button(COMPILER_SETUP_HELP_ID, {140, 238, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// Ties a check box to the form member it edits. A new check box needs a row in CHECKS as well as
// its template entry, and a place in one of the groups if a group's box is to rule it.
struct CHECK_FIELD {
    int id;
    bool CCompilerSetupForm::*field;
};
constexpr CHECK_FIELD CHECKS[] = {
    {CS_COMPILE_NOTES_ID, &CCompilerSetupForm::compile_notes},
    {CS_ABSOLUTE_OFFSETS_ID, &CCompilerSetupForm::absolute_offsets},
    {CS_MINOR_7_FOR_6_ID, &CCompilerSetupForm::minor_7_for_6},
    {CS_MINOR_MAJOR_6_ID, &CCompilerSetupForm::minor_major_6},
    {CS_SLASH_BASS_ID, &CCompilerSetupForm::slash_bass},
    {CS_ONE_VOICING_ID, &CCompilerSetupForm::one_voicing},
    {CS_COMPILE_BENDS_ID, &CCompilerSetupForm::compile_bends},
    {CS_CHROMATIC_BENDS_ID, &CCompilerSetupForm::chromatic_bends},
};

// The members are unsigned while the edit control works with int; the range set in on_init, 0 to
// 9999, fits both.
struct VALUE_FIELD {
    int id;
    unsigned CCompilerSetupForm::*field;
};
constexpr VALUE_FIELD VALUES[] = {
    {CS_NOTE_GLITCH_ID, &CCompilerSetupForm::note_glitch_clocks},
    {CS_BEND_SPIKE_ID, &CCompilerSetupForm::bend_spike_amplitude},
    {CS_BEND_GLITCH_ID, &CCompilerSetupForm::bend_glitch_clocks},
    {CS_PITCH_HOLDING_ID, &CCompilerSetupForm::pitch_holding_clocks},
    {CS_PITCH_IN_MOTION_ID, &CCompilerSetupForm::pitch_in_motion_clocks},
    {CS_SLOPE_THRESHOLD_ID, &CCompilerSetupForm::bend_slope_threshold},
};

// The controls each group's check box rules.
constexpr int NOTES_GROUP[] = {CS_KIND_COMBO_ID,   CS_ABSOLUTE_OFFSETS_ID, CS_MINOR_7_FOR_6_ID, CS_MINOR_MAJOR_6_ID,
                               CS_SLASH_BASS_ID, CS_ONE_VOICING_ID,      CS_NOTE_GLITCH_ID};
// The group's own check box must stay out of its list, or switching it off would disable it too
// and it could not be switched on again.
constexpr int BENDS_GROUP[] = {CS_BEND_MODE_COMBO_ID, CS_BEND_SPIKE_ID,      CS_BEND_GLITCH_ID,   CS_PITCH_HOLDING_ID,
                               CS_PITCH_IN_MOTION_ID, CS_SLOPE_THRESHOLD_ID, CS_CHROMATIC_BENDS_ID};

}  // namespace

CCompilerSetupDlg::CCompilerSetupDlg(wxWindow* parent, const COMPILER_SETUP& setup)
    : CTemplateDialog(parent, COMPILER_SETUP_TEMPLATE) {
    m_form.attach(setup);
    // The factories have to be in place before the controls are created, because on_init fetches
    // these items as CValueEdit.
    for (const VALUE_FIELD& v : VALUES) set_item_factory(v.id, CValueEdit::item_factory());
}

// The lists are filled and the ranges set before show_form, which selects rows and sets values in
// them.
void CCompilerSetupDlg::on_init() {
    auto* kinds = item<wxChoice>(CS_KIND_COMBO_ID);
    // Rows are added in table order, so a row number is also an index into g_compile_kind_table.
    for (const COMPILE_KIND_ENTRY& k : g_compile_kind_table) kinds->Append(wxString::FromUTF8(k.text));
    auto* bend_mode = item<wxChoice>(CS_BEND_MODE_COMBO_ID);
    // Row 0 is relative and row 1 absolute, matching the numbers bend_mode holds; the order must
    // not change.
    bend_mode->Append("Relative pitch bends");
    bend_mode->Append("Absolute pitch bends");
    for (const VALUE_FIELD& v : VALUES) {
        auto* edit = item<CValueEdit>(v.id);
        edit->set_value_type(VET_WORD, true);
        edit->set_range(0, SETUP_VALUE_MAX);
        edit->m_large_step = SETUP_LARGE_STEP;
    }
    // The form gathers the preset titles first; the combo box is then filled from what it found.
    m_form.fill_presets(g_compiler_folder);
    fill_presets_combo();
    show_form();
    for (int id : {CS_COMPILE_NOTES_ID, CS_COMPILE_BENDS_ID})
        find_item(id)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { apply_group_rules(); });
    item<wxChoice>(CS_PRESETS_COMBO_ID)->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { choose_preset(e.GetSelection()); });
    shade_in_place(item<CShadedButton>(CS_SAVE_PRESET_ID));
    find_item(CS_COMPILE_NOTES_ID)->SetFocus();
}

void CCompilerSetupDlg::fill_presets_combo() {
    auto* presets = item<wxChoice>(CS_PRESETS_COMBO_ID);
    // The whole list is rebuilt, as it is also after a save. Clearing drops the selection, so it
    // is set again from the form.
    presets->Clear();
    for (const std::string& title : m_form.preset_items) presets->Append(wxString::FromUTF8(title));
    presets->SetSelection(m_form.preset_selection);
}

void CCompilerSetupDlg::show_form() {
    for (const CHECK_FIELD& c : CHECKS) item<wxCheckBox>(c.id)->SetValue(m_form.*c.field);
    item<wxChoice>(CS_KIND_COMBO_ID)->SetSelection(m_form.kind_row);   // -1: no selection
    item<wxChoice>(CS_BEND_MODE_COMBO_ID)->SetSelection(m_form.bend_mode);
    for (const VALUE_FIELD& v : VALUES) item<CValueEdit>(v.id)->set_value(static_cast<int>(m_form.*v.field));
    // Setting a check box from code sends no wxEVT_CHECKBOX, so the handlers bound in on_init
    // don't run and the groups must be updated here.
    apply_group_rules();
}

// Disabled controls are read as well, so the settings of a switched-off group are kept and not
// reset.
void CCompilerSetupDlg::read_form() {
    for (const CHECK_FIELD& c : CHECKS) m_form.*c.field = item<wxCheckBox>(c.id)->GetValue();
    m_form.kind_row = item<wxChoice>(CS_KIND_COMBO_ID)->GetSelection();
    // No selection is -1 and becomes 0, relative, whereas kind_row above takes -1 as it is.
    m_form.bend_mode = item<wxChoice>(CS_BEND_MODE_COMBO_ID)->GetSelection() == 1 ? 1 : 0;
    for (const VALUE_FIELD& v : VALUES) m_form.*v.field = static_cast<unsigned>(item<CValueEdit>(v.id)->get_value());
}

// The groups are independent: with notes off and bends on, the kind list and the note glitch field
// are grey while the bend fields stay usable.
void CCompilerSetupDlg::apply_group_rules() {
    const bool notes = item<wxCheckBox>(CS_COMPILE_NOTES_ID)->GetValue();
    const bool bends = item<wxCheckBox>(CS_COMPILE_BENDS_ID)->GetValue();
    for (int id : NOTES_GROUP) find_item(id)->Enable(notes);
    for (int id : BENDS_GROUP) find_item(id)->Enable(bends);
}

// Row 0 and an empty selection (-1) load nothing. The form answers 0 for success, and only then
// are the controls filled again.
void CCompilerSetupDlg::choose_preset(int index) {
    // A failed load is reported by the reader and leaves the controls as they were.
    if (index > 0 && m_form.choose_preset(g_compiler_folder, index) == 0) show_form();
}

void CCompilerSetupDlg::save_preset() {
    // Read first, so that the preset gets what is on the screen and not what was last shown or
    // loaded.
    read_form();
    std::vector<char> name(PRESET_NAME_SIZE, '\0');
    // copy writes no closing zero. The buffer starts as all zeros and at most 259 of its 260 bytes
    // are filled, so the last one ends the string even when the proposed name was cut.
    cut_utf8(m_form.proposed_preset_name(), PRESET_NAME_SIZE - 1).copy(name.data(), PRESET_NAME_SIZE - 1);
    if (!enter_text_buffer(name.data(), name.size(), "Enter Preset Name", "Preset name:", COMPILER_SETUP_HELP_ID))
        return;
    // The titles change only when a preset was really written; with another result the list stays
    // as it is.
    if (m_form.save_preset(g_compiler_folder, name.data()) == PresetSaveResult::saved) fill_presets_combo();
}

void CCompilerSetupDlg::on_ok() {
    read_form();
    // The result is stored before the dialog ends, since the caller reads it after run returns. On
    // Cancel it keeps its initial zeros and is not read.
    m_result = m_form.ok();
    end_dialog(IDOK);
}

void CCompilerSetupDlg::on_command(int id) {
    // The group check boxes and the preset list don't come through here; on_init binds their
    // events directly.
    if (id == CS_SAVE_PRESET_ID) save_preset();
}

int edit_compiler_setup(COMPILER_SETUP& setup) {
    CCompilerSetupDlg dlg(question_owner(), setup);
    if (dlg.run() != IDOK) return 0;
    setup = dlg.result();
    return 1;
}

REGISTER_DIALOG_TEMPLATE(COMPILER_SETUP_TEMPLATE)
