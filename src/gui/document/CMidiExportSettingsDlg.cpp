/*
 * Shows the MIDI export settings form in a window and copies values between the two. Two tables
 * pair control ids with form members, and show_form and read_form walk the same tables in opposite
 * directions. The form is loaded and shown in on_init, brought up to date from the controls when
 * the Measures list changes, and read once more and saved on OK. The "Use controller context" box
 * is handled apart from the tables because the form also decides whether it is enabled.
 */
#include "gui/document/CMidiExportSettingsDlg.h"

#include "core/base/message_boxes.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"

#include <wx/checkbox.h>
#include <wx/choice.h>

namespace {

// Items with ID_STATIC are never looked up, so they can share that id. The DLG_CUSTOM items need a
// factory for their control, which the constructor sets for the ids in VALUES; a new one has to be
// added there too.
const DIALOG_TEMPLATE MIDI_EXPORT_TEMPLATE = {
    "MIDI File Export Settings", 300, 246,
    {
        {ID_STATIC, DLG_STATIC, "Tracks:", {6, 8}},
        {MES_TRACKS_ID, DLG_DROP_LIST, "", {60, 6, 234, 0}},
        {ID_STATIC, DLG_STATIC, "Measures:", {6, 26}},
        {MES_MEASURES_ID, DLG_DROP_LIST, "", {60, 24, 234, 0}},
        {ID_STATIC, DLG_STATIC, "Type:", {6, 44}},
        {MES_FORMAT_ID, DLG_DROP_LIST, "", {60, 42, 234, 0}},
        {ID_STATIC, DLG_LINE, "", {4, 58, 292, 1}},
        {MES_TRACK_NAME_ID, DLG_CHECK_BOX, "Export track name", {6, 64, 140, 10}},
        {MES_TEMPO_ID, DLG_CHECK_BOX, "Export tempo changes", {6, 76, 140, 10}},
        {MES_KEY_SIG_ID, DLG_CHECK_BOX, "Export key sig changes", {6, 88, 140, 10}},
        {MES_TIME_SIG_ID, DLG_CHECK_BOX, "Export time sig changes", {6, 100, 140, 10}},
        {MES_COMMENTS_ID, DLG_CHECK_BOX, "Export comments / lyrics", {6, 112, 140, 10}},
        {MES_LEVEL_ID, DLG_CHECK_BOX, "Export track level", {154, 64, 140, 10}},
        {MES_PAN_ID, DLG_CHECK_BOX, "Export track pan", {154, 76, 140, 10}},
        {MES_REVERB_ID, DLG_CHECK_BOX, "Export track reverb", {154, 88, 140, 10}},
        {MES_CHORUS_ID, DLG_CHECK_BOX, "Export track chorus", {154, 100, 140, 10}},
        {MES_CONTEXT_ID, DLG_CHECK_BOX, "Use controller context", {154, 112, 140, 10}},
        {ID_STATIC, DLG_STATIC, "Trim durations by this many clocks:", {6, 130}},
        {MES_TRIM_ID, DLG_CUSTOM, "", {154, 128, 50, 12}},
        {ID_STATIC, DLG_LINE, "", {4, 146, 292, 1}},
        {ID_STATIC, DLG_STATIC, "Lead in count:", {6, 156}},
        {MES_LEAD_IN_ID, DLG_CUSTOM, "", {80, 154, 44, 12}},
        {ID_STATIC, DLG_STATIC, "(zero disables metronome)", {130, 156}},
        {ID_STATIC, DLG_STATIC, "Note duration:", {6, 172}},
        {MES_DURATION_ID, DLG_CUSTOM, "", {80, 170, 60, 12}},
        {ID_STATIC, DLG_STATIC, "MIDI channel:", {154, 172}},
        {MES_CHANNEL_ID, DLG_DROP_LIST, "", {226, 170, 50, 0}},
        {ID_STATIC, DLG_STATIC, "Note:", {6, 188}},
        {MES_NOTE_ID, DLG_CUSTOM, "", {80, 186, 44, 12}},
        {ID_STATIC, DLG_STATIC, "Accent note:", {154, 188}},
        {MES_ACCENT_NOTE_ID, DLG_CUSTOM, "", {226, 186, 44, 12}},
        {ID_STATIC, DLG_STATIC, "Velocity:", {6, 204}},
        {MES_VELOCITY_ID, DLG_CUSTOM, "", {80, 202, 44, 12}},
        {ID_STATIC, DLG_STATIC, "Accent velocity:", {154, 204}},
        {MES_ACCENT_VELOCITY_ID, DLG_CUSTOM, "", {226, 202, 44, 12}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 222, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {70, 222, 65, 20}},
        help_button(MIDI_EXPORT_HELP_ID, {140, 222, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// Ties a check box to a bool of the form through a member pointer, so a new plain check box needs
// only a template item and one row in CHECKS.
struct CHECK_FIELD {
    int id;
    bool CMidiExportSettingsForm::*field;
};
// MES_CONTEXT_ID is left out on purpose: show_context_box sets its value together with its enabled
// state, and read_form reads it separately.
constexpr CHECK_FIELD CHECKS[] = {
    {MES_TRACK_NAME_ID, &CMidiExportSettingsForm::export_track_name},
    {MES_TEMPO_ID, &CMidiExportSettingsForm::export_tempo},
    {MES_KEY_SIG_ID, &CMidiExportSettingsForm::export_key_sig},
    {MES_TIME_SIG_ID, &CMidiExportSettingsForm::export_time_sig},
    {MES_COMMENTS_ID, &CMidiExportSettingsForm::export_comments},
    {MES_LEVEL_ID, &CMidiExportSettingsForm::export_level},
    {MES_PAN_ID, &CMidiExportSettingsForm::export_pan},
    {MES_REVERB_ID, &CMidiExportSettingsForm::export_reverb},
    {MES_CHORUS_ID, &CMidiExportSettingsForm::export_chorus},
};

// Ties a number field to an int of the form. The type selects how CValueEdit treats the value and
// max is the upper end of its range; the lower end is 0 for every row, set in on_init.
struct VALUE_FIELD {
    int id;
    int CMidiExportSettingsForm::*field;
    int type;
    int max;
};
constexpr VALUE_FIELD VALUES[] = {
    {MES_TRIM_ID, &CMidiExportSettingsForm::duration_trim, VET_BYTE, 255},
    {MES_LEAD_IN_ID, &CMidiExportSettingsForm::lead_in_count, VET_BYTE, 255},
    {MES_DURATION_ID, &CMidiExportSettingsForm::metronome_duration, VET_DURATION, 65535},
    {MES_ACCENT_NOTE_ID, &CMidiExportSettingsForm::metronome_accent_note, VET_7BIT, 127},
    {MES_NOTE_ID, &CMidiExportSettingsForm::metronome_note, VET_7BIT, 127},
    {MES_ACCENT_VELOCITY_ID, &CMidiExportSettingsForm::metronome_accent_velocity, VET_7BIT, 127},
    {MES_VELOCITY_ID, &CMidiExportSettingsForm::metronome_velocity, VET_BYTE, 255},
};

}  // namespace

// The factories have to be in place before the dialog creates its items, as on_init already
// fetches these controls as CValueEdit.
CMidiExportSettingsDlg::CMidiExportSettingsDlg(wxWindow* parent, MIDI_EXPORT_SETTINGS& settings, CSong* song)
    : CTemplateDialog(parent, MIDI_EXPORT_TEMPLATE), m_form(settings, song) {
    for (const VALUE_FIELD& v : VALUES) set_item_factory(v.id, CValueEdit::item_factory());
}

// The fixed lists and the number ranges are set up first, then the form is loaded, and only then
// are the texts and selections that come from the form used. Selections are set last of all, in
// show_form, because a choice needs its items before one can be selected.
void CMidiExportSettingsDlg::on_init() {
    for (const VALUE_FIELD& v : VALUES) {
        auto* edit = item<CValueEdit>(v.id);
        edit->set_value_type(v.type, true);
        edit->set_range(0, v.max);
    }
    auto* channel = item<wxChoice>(MES_CHANNEL_ID);
    // The texts run from 1 to 16 but the form holds the zero-based selection, so "10" on screen is
    // metronome_channel 9.
    for (int i = 1; i <= 16; ++i) channel->Append(wxString::Format("%i", i));
    auto* format = item<wxChoice>(MES_FORMAT_ID);
    for (const char* text : CMidiExportSettingsForm::format_items) format->Append(text);
    m_form.load();
    for (int id : {MES_TRACKS_ID, MES_MEASURES_ID}) {
        auto* list = item<wxChoice>(id);
        const std::string* texts = id == MES_TRACKS_ID ? m_form.tracks_items : m_form.measures_items;
        for (int i = 0; i < 2; ++i) list->Append(wxString::FromUTF8(texts[i]));
        // Both lists stay filled and keep their selection when disabled, so read_form works the
        // same with or without a song.
        list->Enable(m_form.lists_enabled);
    }
    show_form();
    // Only a choice made by the user gets here: wxChoice sends no event for SetSelection, so
    // show_form does not set off the handler.
    item<wxChoice>(MES_MEASURES_ID)->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { on_measures_changed(); });
}

// Overwrites every control from the form, so edits not yet taken over by read_form would be lost;
// that is why on_measures_changed refreshes the context box alone.
void CMidiExportSettingsDlg::show_form() {
    item<wxChoice>(MES_TRACKS_ID)->SetSelection(m_form.tracks_selection);
    item<wxChoice>(MES_MEASURES_ID)->SetSelection(m_form.measures_selection);
    item<wxChoice>(MES_FORMAT_ID)->SetSelection(m_form.format_selection);
    item<wxChoice>(MES_CHANNEL_ID)->SetSelection(m_form.metronome_channel);
    for (const CHECK_FIELD& c : CHECKS) item<wxCheckBox>(c.id)->SetValue(m_form.*c.field);
    for (const VALUE_FIELD& v : VALUES) item<CValueEdit>(v.id)->set_value(m_form.*v.field);
    show_context_box();
}

// A disabled box still shows the form's value, and read_form hands that same value back.
void CMidiExportSettingsDlg::show_context_box() {
    auto* box = item<wxCheckBox>(MES_CONTEXT_ID);
    box->Enable(m_form.use_controller_context_enabled);
    box->SetValue(m_form.use_controller_context);
}

// The reverse of show_form: whatever one of them handles, the other must handle too, or a setting
// is shown but not kept.
void CMidiExportSettingsDlg::read_form() {
    m_form.tracks_selection = item<wxChoice>(MES_TRACKS_ID)->GetSelection();
    m_form.measures_selection = item<wxChoice>(MES_MEASURES_ID)->GetSelection();
    m_form.format_selection = item<wxChoice>(MES_FORMAT_ID)->GetSelection();
    m_form.metronome_channel = item<wxChoice>(MES_CHANNEL_ID)->GetSelection();
    for (const CHECK_FIELD& c : CHECKS) m_form.*c.field = item<wxCheckBox>(c.id)->GetValue();
    for (const VALUE_FIELD& v : VALUES) m_form.*v.field = item<CValueEdit>(v.id)->get_value();
    m_form.use_controller_context = item<wxCheckBox>(MES_CONTEXT_ID)->GetValue();
}

// The controls are read first so that the form applies its rule to the new Measures selection and
// to the current state of the context box. The result is then shown in that box, the one control
// this rule is expected to touch.
void CMidiExportSettingsDlg::on_measures_changed() {
    read_form();
    m_form.on_measures_changed();
    show_context_box();
}

// The form knows nothing of edits made since the last read, so read_form must come before save.
void CMidiExportSettingsDlg::on_ok() {
    read_form();
    m_form.save();
    end_dialog(IDOK);
}

// Returns once the dialog is closed. The form works on the caller's record, so `settings` and a
// non-null `song` must stay alive until then.
bool run_midi_export_settings_dialog(MIDI_EXPORT_SETTINGS& settings, CSong* song) {
    CMidiExportSettingsDlg dlg(question_owner(), settings, song);
    return dlg.run() == IDOK;
}

REGISTER_DIALOG_TEMPLATE(MIDI_EXPORT_TEMPLATE)
