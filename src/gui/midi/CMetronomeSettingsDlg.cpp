/*
 * Shows and stores the metronome settings, which live in two places: the two lead-in counts in the
 * song, the rest in g_settings_values. The tables CHECKS and VALUES tie control ids to settings
 * fields, so on_init and on_ok walk the same rows to load and to store. Lead-ins, channel and port
 * are handled by hand because they belong to the song or need converting. The constructor must
 * register the factories for the custom edit fields before the dialog runs. A drum note picker,
 * also usable on its own, serves the two note buttons.
 */
#include "gui/midi/CMetronomeSettingsDlg.h"

#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "gui/controls/CChooseDlg.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "gui/document/CVorbelDoc.h"
#include "core/midi/midi_port_setup.h"
#include "core/song/CSong.h"

#include <wx/checkbox.h>
#include <wx/choice.h>

#include <algorithm>

namespace {

constexpr int METRONOME_HELP_ID = 370;
// Both ends are included, so the range spans 87 - 27 + 1 = 61 notes, and gm_drum_note_names() must
// hold exactly that many names.
constexpr int FIRST_GM_DRUM_NOTE = 27, LAST_GM_DRUM_NOTE = 87;

const DIALOG_TEMPLATE METRONOME_TEMPLATE = {
    "Metronome Settings", 290, 214,
    {
        {METRONOME_DURING_PLAYBACK_ID, DLG_CHECK_BOX, "Play metronome during playback", {8, 8, 136, 10}},
        {METRONOME_DURING_RECORDING_ID, DLG_CHECK_BOX, "Play metronome while recording", {8, 20, 136, 10}},
        {METRONOME_ACCENT_FIRST_ID, DLG_CHECK_BOX, "Accent first beat", {8, 32, 136, 10}},
        {METRONOME_USE_MIDI_ID, DLG_CHECK_BOX, "Use MIDI metronome", {150, 8, 136, 10}},
        {METRONOME_PC_SPEAKER_ID, DLG_CHECK_BOX, "Use PC speaker", {150, 20, 136, 10}},
        {ID_STATIC, DLG_STATIC, "Recording lead in count:", {8, 50}},
        {METRONOME_RECORDING_LEAD_IN_ID, DLG_CUSTOM, "", {100, 48, 40, 12}},
        {ID_STATIC, DLG_STATIC, "Playback lead in count:", {150, 50}},
        {METRONOME_PLAYBACK_LEAD_IN_ID, DLG_CUSTOM, "", {240, 48, 40, 12}},
        {ID_STATIC, DLG_LINE, "", {4, 66, 282, 1}},
        {ID_STATIC, DLG_STATIC, "Port:", {8, 76}},
        {METRONOME_PORT_ID, DLG_DROP_LIST, "", {60, 74, 150, 0}},
        {ID_STATIC, DLG_STATIC, "MIDI channel:", {8, 94}},
        {METRONOME_CHANNEL_ID, DLG_CUSTOM, "", {60, 92, 40, 12}},
        {ID_STATIC, DLG_STATIC, "Note:", {8, 112}},
        {METRONOME_NOTE_ID, DLG_CUSTOM, "", {60, 110, 40, 12}},
        {METRONOME_CHOOSE_NOTE_ID, DLG_BUTTON, "Select General MIDI Note", {106, 109, 110, 14}},
        {ID_STATIC, DLG_STATIC, "Velocity:", {8, 130}},
        {METRONOME_VELOCITY_ID, DLG_CUSTOM, "", {60, 128, 40, 12}},
        {ID_STATIC, DLG_STATIC, "Accent note:", {8, 148}},
        {METRONOME_ACCENT_NOTE_ID, DLG_CUSTOM, "", {60, 146, 40, 12}},
        {METRONOME_CHOOSE_ACCENT_ID, DLG_BUTTON, "Select General MIDI Note", {106, 145, 110, 14}},
        {ID_STATIC, DLG_STATIC, "Accent velocity:", {8, 166}},
        {METRONOME_ACCENT_VELOCITY_ID, DLG_CUSTOM, "", {60, 164, 40, 12}},
        {ID_STATIC, DLG_STATIC, "Note duration:", {150, 130}},
        {METRONOME_DURATION_ID, DLG_CUSTOM, "", {210, 128, 60, 12}},
        {ID_STATIC, DLG_STATIC, "(milliseconds)", {222, 146}},
        {IDOK, DLG_DEFAULT_BUTTON, "OK", {0, 188, 65, 20}},
        {IDCANCEL, DLG_BUTTON, "Cancel", {70, 188, 65, 20}},
        help_button(METRONOME_HELP_ID, {140, 188, 65, 20}),
    },
    {IDOK, IDCANCEL, HELP_BUTTON_ID},
};

// Pairs a check box with a settings field through a pointer to member, so one loop can reach
// different fields as s.*c.setting.
struct CHECK_SETTING {
    int id;
    std::int32_t SETTINGS_VALUES::*setting;
};
constexpr CHECK_SETTING CHECKS[] = {
    {METRONOME_DURING_PLAYBACK_ID, &SETTINGS_VALUES::metronome_during_playback},
    {METRONOME_DURING_RECORDING_ID, &SETTINGS_VALUES::metronome_during_recording},
    {METRONOME_ACCENT_FIRST_ID, &SETTINGS_VALUES::metronome_accent_first_beat},
    {METRONOME_USE_MIDI_ID, &SETTINGS_VALUES::metronome_use_midi},
    {METRONOME_PC_SPEAKER_ID, &SETTINGS_VALUES::metronome_use_pc_speaker},
};

// As CHECK_SETTING, with the limits that on_init gives the edit field and on_ok clamps to. A new
// row also needs a DLG_CUSTOM control with its id in the template; the constructor then covers it
// through its loop.
struct VALUE_SETTING {
    int id;
    std::int32_t SETTINGS_VALUES::*setting;
    int min, max;
};
constexpr VALUE_SETTING VALUES[] = {
    {METRONOME_NOTE_ID, &SETTINGS_VALUES::metronome_note, 0, 127},
    {METRONOME_VELOCITY_ID, &SETTINGS_VALUES::metronome_velocity, 0, 127},
    {METRONOME_ACCENT_NOTE_ID, &SETTINGS_VALUES::metronome_accent_note, 0, 127},
    {METRONOME_ACCENT_VELOCITY_ID, &SETTINGS_VALUES::metronome_accent_velocity, 0, 127},
    {METRONOME_DURATION_ID, &SETTINGS_VALUES::metronome_midi_note_duration_ms, 0, 2147483647},
};

}  // namespace

// Position gives the note: index i names note 27 + i, so "Acoustic Bass Drum" at index 8 is note
// 35. Inserting or dropping a name would shift every later one. The list is built on the first
// call and lives until the program ends, so the returned reference stays valid.
const std::vector<std::string>& gm_drum_note_names() {
    static const std::vector<std::string> names = {
        "High Q", "Slap", "Scratch Push", "Scratch Pull", "Sticks", "Square Click", "Metronome Click",
        "Metronome Bell", "Acoustic Bass Drum", "Bass Drum 1", "Side Stick", "Acoustic Snare", "Hand Clap",
        "Electric Snare", "Low Floor Tom", "Closed High-Hat", "High Floor Tom", "Pedal High Hat", "Low Tom",
        "Open High Hat", "Low-Mid Tom", "High-Mid Tom", "Crash Cymbal 1", "High Tom", "Ride Cymbal 1",
        "Chinese Cymbal", "Ride Bell", "Tambourine", "Splash Cymbal", "Cowbell", "Crash Cymbal 2", "Vibraslap",
        "Ride Cymbal 2", "High Bongo", "Low Bongo", "Mute High Conga", "Open High Conga", "Low Conga",
        "High Timbale", "Low Timbale", "High Agogo", "Low Agogo", "Cabasa", "Maracas", "Short Whistle",
        "Long Whistle", "Short Guiro", "Long Guiro", "Claves", "High Wood Block", "Low Wood Block", "Mute Cuica",
        "Open Cuica", "Mute Triangle", "Open Triangle", "Shaker", "Jingle Bell", "Belltree", "Castanets",
        "Mute Surdo", "Open Surdo"};
    return names;
}

std::uint8_t choose_gm_drum_note(std::uint8_t note) {
    CChooseDlg dlg(question_owner());
    dlg.m_title = "Select General MIDI Drum Note";
    dlg.m_prompt = "Select General MIDI Drum Note:";
    // The picker counts rows from 0, so the note is clamped to the named range and shifted: note
    // 35 selects row 8, while note 10 is raised to 27 and selects row 0. A cancel below still
    // returns the note as it came in, here 10, not the clamped one.
    dlg.m_selection = std::clamp<int>(note, FIRST_GM_DRUM_NOTE, LAST_GM_DRUM_NOTE) - FIRST_GM_DRUM_NOTE;
    if (dlg.run(gm_drum_note_names()) != IDOK) return note;
    return static_cast<std::uint8_t>(FIRST_GM_DRUM_NOTE + dlg.m_selection);
}

CMetronomeSettingsDlg::CMetronomeSettingsDlg(wxWindow* parent, CVorbelDoc& doc)
    : CTemplateDialog(parent, METRONOME_TEMPLATE), m_doc(doc) {
    // The template marks eight fields as DLG_CUSTOM, and each needs a factory that makes it a
    // CValueEdit, the type item<CValueEdit> asks for later. Five ids come from VALUES; the
    // lead-ins and the channel are added by the second loop.
    for (const VALUE_SETTING& v : VALUES) set_item_factory(v.id, CValueEdit::item_factory());
    for (int id : {METRONOME_RECORDING_LEAD_IN_ID, METRONOME_PLAYBACK_LEAD_IN_ID, METRONOME_CHANNEL_ID})
        set_item_factory(id, CValueEdit::item_factory());
}

void CMetronomeSettingsDlg::on_init() {
    SETTINGS_VALUES& s = g_settings_values;
    // There is no PC speaker click here: the box stays off and so does the setting.
    s.metronome_use_pc_speaker = 0;
    item<wxCheckBox>(METRONOME_PC_SPEAKER_ID)->Disable();

    // Sets the type and range before the value, so the field already has its limits when the
    // number arrives.
    auto set_edit = [this](int id, int min, int max, int value) {
        auto* edit = item<CValueEdit>(id);
        edit->set_value_type(VET_INT, false);
        edit->set_range(min, max);
        edit->set_value(value);
    };
    const CSong& song = m_doc.song();
    // The limit of 255 is the largest value that fits the std::uint8_t on_ok casts the lead-ins
    // to.
    set_edit(METRONOME_RECORDING_LEAD_IN_ID, 0, 255, song.m_recording_lead_in);
    set_edit(METRONOME_PLAYBACK_LEAD_IN_ID, 0, 255, song.m_playback_lead_in);
    // The setting counts channels from 0 and the field from 1: a stored 9 is shown as 10, and
    // on_ok takes the 1 off again.
    set_edit(METRONOME_CHANNEL_ID, 1, 16, s.metronome_channel + 1);
    for (const VALUE_SETTING& v : VALUES) set_edit(v.id, v.min, v.max, s.*v.setting);
    for (const CHECK_SETTING& c : CHECKS) item<wxCheckBox>(c.id)->SetValue(s.*c.setting != 0);

    // The packed names of the open outputs: a port that failed to open leaves no gap.
    auto* ports = item<wxChoice>(METRONOME_PORT_ID);
    const std::vector<std::string> names = open_output_names();
    // Kept for on_ok, which must know whether the port list had any entries to choose from.
    m_open_outputs = static_cast<int>(names.size());
    for (const std::string& name : names) ports->Append(wxString::FromUTF8(name));
    if (m_open_outputs > 0)
        ports->SetSelection(s.metronome_port >= 0 && s.metronome_port < m_open_outputs ? s.metronome_port : wxNOT_FOUND);
}

void CMetronomeSettingsDlg::on_ok() {
    SETTINGS_VALUES& s = g_settings_values;
    CSong& song = m_doc.song();
    // Clamps again whatever the field returns, with the limits used in on_init, so the casts to
    // std::uint8_t below cannot wrap.
    auto value = [this](int id, int min, int max) { return std::clamp(item<CValueEdit>(id)->get_value(), min, max); };
    song.m_recording_lead_in = static_cast<std::uint8_t>(value(METRONOME_RECORDING_LEAD_IN_ID, 0, 255));
    song.m_playback_lead_in = static_cast<std::uint8_t>(value(METRONOME_PLAYBACK_LEAD_IN_ID, 0, 255));
    for (const CHECK_SETTING& c : CHECKS) s.*c.setting = item<wxCheckBox>(c.id)->GetValue() ? 1 : 0;
    s.metronome_channel = std::max(0, value(METRONOME_CHANNEL_ID, 1, 16) - 1);
    for (const VALUE_SETTING& v : VALUES) s.*v.setting = value(v.id, v.min, v.max);
    // With no open output the list is empty and its selection says nothing, so the stored port is
    // kept for a later session. If there are outputs but none is selected, wxNOT_FOUND (-1) is
    // stored, which on_init again shows as no selection.
    if (m_open_outputs > 0) s.metronome_port = item<wxChoice>(METRONOME_PORT_ID)->GetSelection();
    m_doc.set_modified(true);
    end_dialog(IDOK);
}

void CMetronomeSettingsDlg::on_command(int id) {
    if (id == METRONOME_CHOOSE_NOTE_ID || id == METRONOME_CHOOSE_ACCENT_ID) {
        auto* edit = item<CValueEdit>(id == METRONOME_CHOOSE_NOTE_ID ? METRONOME_NOTE_ID : METRONOME_ACCENT_NOTE_ID);
        // The field is clamped to 0 to 127 before the cast, since a larger number would wrap to
        // another note. After a cancel in the picker the same clamped value is written back.
        edit->set_value(choose_gm_drum_note(static_cast<std::uint8_t>(std::clamp(edit->get_value(), 0, 127))));
    }
}

// The result of run() is not needed, because on_ok has already stored everything by the time the
// dialog closes.
void run_metronome_settings_dialog(CVorbelDoc& doc) {
    CMetronomeSettingsDlg dlg(question_owner(), doc);
    dlg.run();
}

REGISTER_DIALOG_TEMPLATE(METRONOME_TEMPLATE)
