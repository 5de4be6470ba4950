/*
 * Builds the form that the single-note and several-notes dialogs share, and keeps its parts in
 * step. The constructor picks a template and the control kinds. The setup then sets ranges, lets
 * the derived class fill the fields, fits the value list to the chosen type, hides what does not
 * apply and lays out the rest. Later a change of type refills the value list, and focus on the
 * Note field switches the MIDI input's note messages on and off. Derived classes must set
 * m_riff_host before the setup runs.
 */
#include "gui/pianoroll/CNotePropertiesBaseDlg.h"

#include "core/Sequencer32/engine_records.h"
#include "gui/base/engine_messages.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "core/pianoroll/piano_roll_note_properties.h"
#include "gui/document/color_combo_item.h"
#include "gui/document/range_edit_items.h"
#include "core/midi/sequencer_binding.h"
#include "core/model/compiled_note_types.h"

#include <wx/checkbox.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// The labels of the first five rows have no id of their own in the form; these are ours.
constexpr int LABEL_IDS[5] = {5770, 5771, 5772, 5773, 5774};

// Field rows from the top: label id, field id.
struct ROW {
    int label, field;
};
// The position in this table is the row in the grid, counted from 0. lay_out_fields() places the
// hint and the check boxes by fixed row numbers, so a row added or moved here means changing those
// too.
constexpr ROW ROWS[] = {
    {LABEL_IDS[0], NP_TIME_ID},          {LABEL_IDS[1], NP_NOTE_ID},
    {LABEL_IDS[2], NP_VELOCITY_ID},      {LABEL_IDS[3], NP_DURATION_ID},
    {LABEL_IDS[4], NP_CHANNEL_ID},       {NP_TYPE_LABEL_ID, NP_TYPE_ID},
    {NP_VALUE_LABEL_ID, NP_VALUE_ID},    {NP_COMPILED_CHANNEL_LABEL_ID, NP_COMPILED_CHANNEL_ID},
    {NP_OCTAVE_LABEL_ID, NP_OCTAVE_ID},  {NP_NOTE_OFFSET_LABEL_ID, NP_NOTE_OFFSET_ID},
};
constexpr int CHECK_IDS[] = {NP_PLAY_SLASH_ID, NP_NO_TONIC_ID, NP_WRAP_ID, NP_NOFF_ABS_ID};
// What a song track's form leaves out (with the default setting).
constexpr int STYLE_DATA_IDS[] = {NP_WRAP_ID,        NP_PLAY_SLASH_ID,     NP_NOFF_ABS_ID,
                                  NP_NO_TONIC_ID,    NP_NOTE_OFFSET_LABEL_ID, NP_NOTE_OFFSET_ID,
                                  NP_TYPE_LABEL_ID,  NP_TYPE_ID,           NP_COMPILED_CHANNEL_LABEL_ID,
                                  NP_COMPILED_CHANNEL_ID, NP_OCTAVE_LABEL_ID, NP_OCTAVE_ID,
                                  NP_VALUE_LABEL_ID, NP_VALUE_ID};

constexpr long RIGHT = wxALIGN_RIGHT;

DIALOG_TEMPLATE note_properties_template(bool multiple) {
    // The second style lets the user click back to the undetermined state, so a box ticked by
    // mistake can be returned to its opening state.
    const long check = multiple ? wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER : 0;
    return {
        multiple ? "Note Properties - Multiple Notes" : "Note Properties",
        392,
        183,
        {
            {NP_TIME_ID, DLG_CUSTOM, "", {68, 2, 58, 12}},
            {NP_NOTE_ID, DLG_CUSTOM, "", {68, 18, 58, 12}},
            {NP_VELOCITY_ID, DLG_CUSTOM, "", {68, 34, 58, 12}},
            {NP_DURATION_ID, DLG_CUSTOM, "", {68, 50, 58, 12}},
            {NP_CHANNEL_ID, DLG_CUSTOM, "", {68, 66, 58, 0}},
            {NP_TYPE_ID, DLG_CUSTOM, "", {68, 82, 318, 0}},
            {NP_VALUE_ID, DLG_CUSTOM, "", {68, 98, 131, 0}},
            {NP_COMPILED_CHANNEL_ID, DLG_CUSTOM, "", {68, 114, 58, 0}},
            {NP_OCTAVE_ID, DLG_CUSTOM, "", {68, 130, 58, 12}},
            {NP_NOTE_OFFSET_ID, DLG_CUSTOM, "", {68, 146, 58, 12}},
            {NP_PLAY_SLASH_ID, DLG_CHECK_BOX, "Play slash chord bass", {204, 112, 84, 10}, check},
            {NP_NO_TONIC_ID, DLG_CHECK_BOX, "No tonic override", {204, 124, 70, 10}, check},
            {NP_WRAP_ID, DLG_CHECK_BOX, "Is a wrapping note", {204, 136, 74, 10}, check},
            {NP_NOFF_ABS_ID, DLG_CHECK_BOX, "Note offset is absolute", {204, 148, 86, 10}, check},
            {LABEL_IDS[0], DLG_STATIC, "Time:", {3, 4, 60, 8}, RIGHT},
            {LABEL_IDS[1], DLG_STATIC, "Note:", {3, 20, 60, 8}, RIGHT},
            {LABEL_IDS[2], DLG_STATIC, "Velocity:", {3, 36, 60, 8}, RIGHT},
            {LABEL_IDS[3], DLG_STATIC, "Duration:", {3, 52, 60, 8}, RIGHT},
            {LABEL_IDS[4], DLG_STATIC, "Channel:", {3, 68, 60, 8}, RIGHT},
            {NP_TYPE_LABEL_ID, DLG_STATIC, "Compiled type:", {3, 84, 60, 8}, RIGHT},
            {NP_VALUE_LABEL_ID, DLG_STATIC, "Compiled value:", {3, 100, 60, 8}, RIGHT},
            {NP_COMPILED_CHANNEL_LABEL_ID, DLG_STATIC, "Compiled channel:", {3, 116, 60, 8}, RIGHT},
            {NP_OCTAVE_LABEL_ID, DLG_STATIC, "Octave offset:", {3, 132, 60, 8}, RIGHT},
            {NP_NOTE_OFFSET_LABEL_ID, DLG_STATIC, "Note offset:", {3, 148, 60, 8}, RIGHT},
            {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 163, 65, 20}},
            {IDCANCEL, DLG_BUTTON, "Cancel", {68, 163, 65, 20}},
            help_button(HELP_FROM_CALLER, {138, 163, 65, 20}),
            {NP_HINT_ID, DLG_STATIC,
             "You are editing the note properties for selected notes only. Any values you enter here will be "
             "applied to all selected notes.",
             {150, 18, 136, 30}},
        },
        {IDOK, IDCANCEL, HELP_BUTTON_ID},
    };
}

}  // namespace

CNotePropertiesBaseDlg::CNotePropertiesBaseDlg(wxWindow* parent, bool multiple)
    : CTemplateDialog(parent, note_properties_template(multiple)), m_multiple(multiple) {
    // The template lists these ids as DLG_CUSTOM, so the factory decides which control each
    // becomes. The kinds must agree with the casts in edit() and combo().
    for (int id : {NP_TIME_ID, NP_NOTE_ID, NP_VELOCITY_ID, NP_DURATION_ID, NP_OCTAVE_ID, NP_NOTE_OFFSET_ID})
        set_item_factory(id, CValueEdit::item_factory());
    for (int id : {NP_CHANNEL_ID, NP_TYPE_ID, NP_VALUE_ID, NP_COMPILED_CHANNEL_ID}) set_item_factory(id, color_combo_item());
}

// Stops the engine from sending notes to a window that is going away, in case the dialog closes
// while the Note field still has the focus. It does nothing when listening is already off.
CNotePropertiesBaseDlg::~CNotePropertiesBaseDlg() { listen_for_notes(false); }

CValueEdit* CNotePropertiesBaseDlg::edit(int id) const { return item<CValueEdit>(id); }
CColorComboBox* CNotePropertiesBaseDlg::combo(int id) const { return item<CColorComboBox>(id); }
wxCheckBox* CNotePropertiesBaseDlg::check(int id) const { return item<wxCheckBox>(id); }

void CNotePropertiesBaseDlg::on_init() {
    edit(NP_NOTE_ID)->set_value_type(VET_NOTE, true);
    edit(NP_VELOCITY_ID)->set_value_type(VET_7BIT, true);
    // Velocity starts at 1 because a MIDI note-on with velocity 0 means note-off.
    edit(NP_VELOCITY_ID)->set_range(1, 127);
    edit(NP_DURATION_ID)->set_value_type(VET_WORD, true);
    // The lower limit comes from a user setting. Clamping it to 0..65535 keeps it from passing the
    // upper limit: a setting of 70000 gives the range 65535..65535.
    edit(NP_DURATION_ID)->set_range(std::clamp(g_settings_values.event_list_min_allowed_duration, 0, 65535), 65535);
    edit(NP_OCTAVE_ID)->set_value_type(VET_7BIT, true);
    edit(NP_OCTAVE_ID)->m_large_step = 12;
    edit(NP_NOTE_OFFSET_ID)->set_value_type(VET_CHAR, true);
    edit(NP_NOTE_OFFSET_ID)->m_large_step = 12;
    // Selects nothing for now; fill_fields() makes the real choice.
    combo(NP_CHANNEL_ID)->fill(channel_texts(), -1);
    combo(NP_COMPILED_CHANNEL_ID)->fill(channel_texts(), -1);
    std::vector<std::string> types;
    for (const COMPILED_NOTE_TYPE_INFO& row : compiled_note_type_table) types.emplace_back(row.long_name);
    combo(NP_TYPE_ID)->fill(types, -1);
    if (!m_multiple) find_item(NP_HINT_ID)->Hide();

    // The order matters. fill_fields() selects the type, refill_value_list() reads that type, and
    // the layout comes last so that its Fit sees the final labels and which rows are hidden.
    fill_fields();
    refill_value_list(current_value());
    // Hidden fields keep the contents they were just given, and the derived on_ok() methods still
    // read them.
    if (!m_riff_host && g_settings_values.piano_roll_hide_style_data_in_non_riff_mode_note_properties) hide_style_data();
    lay_out_fields();

    combo(NP_TYPE_ID)->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { on_type_changed(); });
    wxTextCtrl* note = edit(NP_NOTE_ID)->text_ctrl();
    note->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        listen_for_notes(true);
        // Passing the focus event on lets the text control do its own focus work, such as showing
        // the caret.
        e.Skip();
    });
    note->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        listen_for_notes(false);
        e.Skip();
    });
    // Until this handle is set, listen_for_notes(true) returns without doing anything.
    m_engine_window = register_engine_window(this);
    Bind(EVT_ENGINE_MESSAGE, &CNotePropertiesBaseDlg::on_engine_message, this);
    set_help_context(m_riff_host ? NP_HELP_RIFF : NP_HELP_TRACK);
}

void CNotePropertiesBaseDlg::on_type_changed() {
    // Uses the stored value, not the row the user last picked. The same row number is selected
    // again if the new type's list is long enough.
    refill_value_list(current_value());
    Refresh();
}

// Finds the type by its text rather than by its row number, so the result does not depend on the
// order of the list.
int CNotePropertiesBaseDlg::chosen_type() const {
    const std::string name = combo(NP_TYPE_ID)->get_selected_text();
    return name.empty() ? -1 : compiled_note_type_from_name(name);
}

void CNotePropertiesBaseDlg::refill_value_list(int value) {
    const int chosen = chosen_type();
    // With no type chosen, the labels and the value list follow the default type for this kind of
    // host. The type list itself stays empty, so chosen_type() still returns -1.
    const std::uint8_t type = std::uint8_t(chosen >= 0 ? chosen : default_compiled_type(m_riff_host));
    bool octave_on = true;
    auto* octave_label = item<wxStaticText>(NP_OCTAVE_LABEL_ID);
    // Ask for the label before the Enable calls below, as the call may change octave_on.
    octave_label->SetLabel(octave_offset_label(type, octave_on));
    octave_label->Enable(octave_on);
    edit(NP_OCTAVE_ID)->enable(octave_on);
    const COMPILED_VALUE_CHOICES choices = compiled_value_choices(type);
    CColorComboBox* values = combo(NP_VALUE_ID);
    const bool any = !choices.entries.empty();
    // The value serves as a row number. With four entries, 3 selects the last row, while 4 or -1
    // selects nothing.
    values->fill(choices.entries, any && value >= 0 && value < int(choices.entries.size()) ? value : -1);
    values->Enable(any);
    auto* value_label = item<wxStaticText>(NP_VALUE_LABEL_ID);
    value_label->SetLabel(choices.label);
    // Wrapping the label in a std::string compares the characters; comparing the bare pointers
    // would not.
    value_label->Enable(std::string(choices.label) != "n/a:");
}

// Labels are hidden together with their fields, which leaves the rows from Time to Channel. No
// value is cleared.
void CNotePropertiesBaseDlg::hide_style_data() {
    for (int id : STYLE_DATA_IDS) find_item(id)->Hide();
}

// The form's rows in a grid: labels right-aligned before their fields, the long type
// list across, the flags beside the lower rows and the hint beside the upper ones; the
// button row spans the bottom. Hidden rows take no room, so Fit shrinks the dialog.
void CNotePropertiesBaseDlg::lay_out_fields() {
    // Dialog units scale with the dialog's font, so the gap grows with the text.
    const int gap = ConvertDialogToPixels(wxSize(4, 4)).x;
    auto* grid = new wxGridBagSizer(gap, gap);
    auto du = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    // The builder broke the fixed-width labels at words; in the grid they stand on one line.
    auto template_text = [this](int id) {
        // Fetches the label's unbroken text from the template, or an empty string for an id that
        // is not in it.
        for (const DIALOG_ITEM& i : dialog_template().items)
            if (i.id == id) return wxString::FromUTF8(i.text);
        return wxString();
    };
    int row = 0;
    for (const ROW& r : ROWS) {
        wxWindow* field = find_item(r.field);
        // A window made at a template size keeps it as its minimum; the texts take their own.
        wxWindow* label = find_item(r.label);
        // These two labels are left out because refill_value_list() has already set their text for
        // the current type, and the template's text would overwrite it.
        if (r.label != NP_OCTAVE_LABEL_ID && r.label != NP_VALUE_LABEL_ID) label->SetLabel(template_text(r.label));
        // Each label is at least 60 dialog units wide, or wider if its text needs it, so a long
        // label is not cut off.
        label->SetMinSize(wxSize(std::max(du(60, 0).x, label->GetBestSize().x), label->GetBestSize().y));
        grid->Add(label, wxGBPosition(row, 0), wxDefaultSpan, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
        // The widths are those of the template: 318 for the type list, 131 for the value list and
        // 58 for the others.
        const int width = r.field == NP_TYPE_ID ? 318 : r.field == NP_VALUE_ID ? 131 : 58;
        field->SetMinSize(wxSize(du(width, 0).x, field->GetBestSize().y));
        // The type list covers columns 1 to 3 and the value list columns 1 and 2. Items in a
        // wxGridBagSizer must not overlap, so the check boxes and the hint have to stay clear of
        // these cells.
        const wxGBSpan span(1, r.field == NP_TYPE_ID ? 3 : r.field == NP_VALUE_ID ? 2 : 1);
        grid->Add(field, wxGBPosition(row, 1), span, wxEXPAND | wxALIGN_CENTER_VERTICAL);
        ++row;
    }
    auto* flags = new wxBoxSizer(wxVERTICAL);
    for (int id : CHECK_IDS) {
        wxWindow* box = find_item(id);
        box->SetMinSize(box->GetBestSize());
        flags->Add(box, wxSizerFlags().Border(wxBOTTOM, gap / 2));
    }
    // Rows 7 to 9 are compiled channel, octave offset and note offset. Their fields fill only
    // column 1, so column 3 is free.
    grid->Add(flags, wxGBPosition(7, 3), wxGBSpan(3, 1), wxALIGN_CENTER_VERTICAL);
    wxWindow* hint = find_item(NP_HINT_ID);
    hint->SetMinSize(du(136, 30));
    // Rows 1 to 3 are note, velocity and duration, where columns 2 and 3 are free. A hidden hint
    // takes no room.
    grid->Add(hint, wxGBPosition(1, 2), wxGBSpan(3, 2), wxEXPAND | wxLEFT, gap * 4);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (int id : {IDOK, IDCANCEL, HELP_BUTTON_ID}) {
        wxWindow* button = find_item(id);
        button->SetMinSize(du(65, 20));
        // Equal proportions share the full width evenly among the three buttons.
        buttons->Add(button, wxSizerFlags(1).Expand());
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, gap));
    top->AddSpacer(6);
    top->Add(buttons, wxSizerFlags().Expand());
    SetSizerAndFit(top);
}

void CNotePropertiesBaseDlg::listen_for_notes(bool on) {
    // Returns when nothing would change or there is no window to send to, so callers may repeat a
    // call freely.
    if (on == m_listening || (on && !m_engine_window)) return;
    m_listening = on;
    // Handle 0 ends the delivery. The state above is recorded even when the sequencer library is
    // not loaded.
    if (sequencer_dll_loaded()) seq32_set_midi_in_note_on_hwnd(on ? m_engine_window : 0);
}

void CNotePropertiesBaseDlg::on_engine_message(CEngineMessageEvent& event) {
    if (event.message() != WM_SEQ_MIDI_IN_NOTE_ON) {
        // Other engine messages go on to the next handler.
        event.Skip();
        return;
    }
    // A note still waiting in the queue when the field lost the focus is dropped here instead of
    // overwriting the field.
    if (m_listening) on_midi_note_on(int(event.wparam()));
}

void CNotePropertiesBaseDlg::on_midi_note_on(int note) { edit(NP_NOTE_ID)->set_value(clamp_7bit(note)); }

// Registered once per variant, as the caption and the check box style depend on the flag.
REGISTER_DIALOG_TEMPLATE(note_properties_template(false))
REGISTER_DIALOG_TEMPLATE(note_properties_template(true))
