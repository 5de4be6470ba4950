/*
 * Drives the MIDI port dialogs from tests by reading and selecting list rows as UTF-8 text and
 * sending the menu command straight to the main frame. The fixture's set-up saves the settings,
 * empties the port lists, counts playback stops through an engine tap and hangs a recording view
 * on each open song. Tear-down undoes this in an order that matters: views, songs, tap, then
 * settings.
 */
#include "midi_ports_fixture.h"

#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/base/CAppSettings.h"
#include "core/base/data_folders.h"
#include "core/base/settings_values.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CTemplateDialog.h"
#include "gui/document/CHintObject.h"
#include "gui/document/CVorbelDoc.h"
#include "core/midi/midi_port_setup.h"
#include "core/song/song_engine.h"

#include <wx/listbox.h>

#include <algorithm>
#include <filesystem>

namespace midi_test {

Names rows(const wxListBox* list) {
    Names names;
    for (unsigned i = 0; i < list->GetCount(); ++i) names.push_back(list->GetString(i).utf8_string());
    return names;
}

Names selected_rows(const wxListBox* list) {
    Names names;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        if (list->IsSelected(static_cast<int>(i))) names.push_back(list->GetString(i).utf8_string());
    return names;
}

// Rows sharing a wanted name are all selected, and a name without a row is ignored. SetSelection
// sends no event, so selection handlers don't run.
void choose(wxListBox* list, const Names& names) {
    for (unsigned i = 0; i < list->GetCount(); ++i) {
        const bool wanted = std::find(names.begin(), names.end(), list->GetString(i).utf8_string()) != names.end();
        list->SetSelection(static_cast<int>(i), wanted);
    }
}

void press(CTemplateDialog* dialog, int id) { dialog->item<CShadedButton>(id)->click(); }

void run_midi_devices_command() {
    // Handled before the call returns, so results can be checked at once.
    wxCommandEvent command(wxEVT_MENU, menu_id(cmd::MIDI_DEVICES));
    g_main_frame->ProcessWindowEvent(command);
}

bool midi_devices_command_enabled() {
    wxUpdateUIEvent update(menu_id(cmd::MIDI_DEVICES));
    g_main_frame->ProcessWindowEvent(update);
    // With no handler answering, GetSetEnabled() stays false and the command counts as disabled.
    return update.GetSetEnabled() && update.GetEnabled();
}

std::string settings_file_path() { return g_config_folder + CAppSettings::FILE_NAME; }

void HintView::OnUpdate(wxView*, wxObject* hint) { hints.push_back(CHintObject::number_of(hint)); }

void MidiPorts::SetUp() {
    m_saved = new SETTINGS_VALUES(g_settings_values);
    reset_port_block();
    set_lists({}, {});
    std::filesystem::remove(settings_file_path());
    stops = 0;
    g_song_engine_tap.stop_playback = [] { ++stops; };
    // Two songs, so that "every song" is more than the active one.
    for (int i = 0; i < 2; ++i) m_songs.push_back(wxGetApp().new_empty_song());
    std::vector<CVorbelDoc*> docs;
    wxGetApp().collect_open_documents(docs);
    // Songs already open are collected too, so there may be more views than the two songs made
    // here.
    ASSERT_GE(docs.size(), 2u);
    for (CVorbelDoc* doc : docs) {
        auto* view = new HintView;
        view->SetDocument(doc);
        m_views.emplace_back(doc, view);
    }
}

void MidiPorts::TearDown() {
    // The views must go before the songs, because closing a document deletes the views still
    // attached to it.
    for (auto& [doc, view] : m_views) delete view;   // leaves its song on the way
    for (CVorbelDoc* song : m_songs)
        if (song) wxGetApp().doc_manager()->CloseDocument(song, true);
    g_song_engine_tap.stop_playback = nullptr;
    reset_port_block();
    g_settings_values = *m_saved;
    delete m_saved;
    std::filesystem::remove(settings_file_path());
}

// Two inputs fill slots 0 and 1 and blank the rest; names past MIDI_PORT_LIST_SIZE are dropped.
void MidiPorts::set_lists(const Names& inputs, const Names& outputs) {
    for (int i = 0; i < MIDI_PORT_LIST_SIZE; ++i) {
        *midi_input_port_setting(i) = i < static_cast<int>(inputs.size()) ? inputs[i] : "";
        *midi_output_port_setting(i) = i < static_cast<int>(outputs.size()) ? outputs[i] : "";
    }
    copy_port_names_to_port_block();
}

std::vector<std::vector<int>> MidiPorts::hints() const {
    std::vector<std::vector<int>> out;
    for (const auto& [doc, view] : m_views) out.push_back(view->hints);
    return out;
}

}  // namespace midi_test
