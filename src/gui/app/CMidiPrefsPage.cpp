/*
 * Lays out the MIDI preferences and moves two of its values, the clock port and the SoundFont
 * path, between the controls and the global settings; the base class is called first for the rest.
 * Set-up must fill the port list before put() can select in it, and get() reads the controls back.
 * Five further buttons hold no setting: a table maps each to a menu command that the application
 * runs.
 */
#include "gui/app/CMidiPrefsPage.h"

#include "gui/base/command_ids.h"
#include "core/base/CFilePath.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/dialog_exchange.h"
#include "core/midi/midi_port_setup.h"

#include <wx/choice.h>

namespace {

// The page's buttons and the menu commands they run.
constexpr std::pair<int, int> COMMAND_BUTTONS[] = {
    {5852, cmd::MIDI_DEVICES},
    {5843, cmd::CONFIGURE_MIDI_DEVICES},
    {5844, cmd::CONFIGURE_STYLE_PATCHES},
    {5848, cmd::IMPORT_STYLE_PATCHES},
    {5847, cmd::EXPORT_STYLE_PATCHES},
};

const DIALOG_TEMPLATE PAGE_TEMPLATE = {
    "", 232, 196,
    {
        {5846, DLG_CHECK_BOX, "Enable MIDI thru", {4, 4, 200, 10}},
        {ID_STATIC, DLG_STATIC, "MIDI input transpose:", {4, 22, 104, 8}},
        {5850, DLG_EDIT, "", {110, 20, 44, 12}},
        {ID_STATIC, DLG_STATIC, "MIDI input velocity offset:", {4, 38, 104, 8}},
        {5851, DLG_EDIT, "", {110, 36, 44, 12}},
        {5845, DLG_CHECK_BOX, "Enable MIDI clock", {4, 54, 200, 10}},
        {ID_STATIC, DLG_STATIC, "MIDI clock output port:", {4, 70, 104, 8}},
        {CMidiPrefsPage::CLOCK_PORT_ID, DLG_DROP_LIST, "", {110, 68, 118, 60}},
        {5852, DLG_BUTTON, "Select MIDI input and MIDI output devices", {4, 88, 224, 14}},
        {5843, DLG_BUTTON, "Configure MIDI devices (patches and drum notes)", {4, 104, 224, 14}},
        {5844, DLG_BUTTON, "Configure style patches", {4, 120, 224, 14}},
        {5848, DLG_BUTTON, "Import style patches", {4, 136, 224, 14}},
        {5847, DLG_BUTTON, "Export style patches", {4, 152, 224, 14}},
        {ID_STATIC, DLG_STATIC, "Built-in synthesizer SoundFont (empty: the system's):", {4, 170, 224, 8}},
        {CMidiPrefsPage::SOUNDFONT_ID, DLG_EDIT, "", {4, 180, 182, 12}},
        {CMidiPrefsPage::SOUNDFONT_CHOOSE_ID, DLG_BUTTON, "Choose", {190, 180, 38, 12}},
    },
    {},
};

}  // namespace

CMidiPrefsPage::CMidiPrefsPage() : CSAPrefsSubDlg(PREFS_MIDI, PAGE_TEMPLATE) {}

void CMidiPrefsPage::set_up() {
    CSAPrefsSubDlg::set_up();
    if (auto* transpose = item<CValueEdit>(5850)) transpose->m_large_step = 12;   // an octave
    if (auto* ports = item<wxChoice>(CLOCK_PORT_ID)) {
        ports->Clear();
        // A port's position in this list is its stored number, which put() selects by and get()
        // saves, so names must be added in the order given, with none skipped or sorted.
        for (const std::string& name : open_output_names()) ports->Append(wxString::FromUTF8(name));
    }
    // Each button takes its state from its menu command once, at set-up.
    for (const auto& [button, command] : COMMAND_BUTTONS)
        if (wxWindow* w = find_item(button)) w->Enable(app_command_enabled(command));
}

void CMidiPrefsPage::put() {
    CSAPrefsSubDlg::put();
    auto* ports = item<wxChoice>(CLOCK_PORT_ID);
    const int port = g_settings_values.midi_clock_port;
    // A stored port beyond the list, such as 3 when two outputs are open, selects nothing.
    if (ports && port >= 0 && port < static_cast<int>(ports->GetCount())) ports->SetSelection(port);
    if (wxWindow* edit = find_item(SOUNDFONT_ID)) set_window_text(edit, g_settings_values.synth_soundfont);
}

void CMidiPrefsPage::get() {
    CSAPrefsSubDlg::get();
    // With nothing selected the stored port is kept, so opening the page while that device is
    // absent does not lose the choice.
    if (auto* ports = item<wxChoice>(CLOCK_PORT_ID); ports && ports->GetSelection() != wxNOT_FOUND)
        g_settings_values.midi_clock_port = ports->GetSelection();
    if (wxWindow* edit = find_item(SOUNDFONT_ID)) g_settings_values.synth_soundfont = get_window_text(edit);
}

void CMidiPrefsPage::on_command(int id) {
    if (id == SOUNDFONT_CHOOSE_ID) choose_soundfont();
    for (const auto& [button, command] : COMMAND_BUTTONS)
        if (button == id) run_app_command(command);
}

// Puts the chosen path in the edit field only; the setting changes when get() reads the field.
// Cancelling the dialog leaves the text as it was.
void CMidiPrefsPage::choose_soundfont() {
    wxWindow* edit = find_item(SOUNDFONT_ID);
    if (!edit) return;
    const std::string current = get_window_text(edit);
    CFilePath path(current);
    // An empty field starts the dialog in the usual system folder for SoundFonts, otherwise in the
    // folder of the file already named.
    const std::string folder = current.empty() ? "/usr/share/sounds/sf2" : path.get_folder();
    if (!path.run_file_dialog(folder, current, "sf2", "SoundFont files|*.sf2;*.sf3|All files|*||", 0,
                              FILE_DIALOG_OPEN_FLAGS, false, {}))
        return;
    set_window_text(edit, path.get_path());
    edit->SetFocus();
}

REGISTER_DIALOG_TEMPLATE(PAGE_TEMPLATE)
