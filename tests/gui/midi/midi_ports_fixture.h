#pragma once
// The MIDI port tests: each starts with no port open and no "Settings.ini", opens two
// songs, gives every open song a view that records its hints, and puts the settings
// back afterwards. The dialogs are read and answered through their real list boxes and
// buttons.
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/docview.h>

#include <string>
#include <vector>

class CTemplateDialog;
class CVorbelDoc;
class wxListBox;
struct SETTINGS_VALUES;

namespace midi_test {

using Names = std::vector<std::string>;

Names rows(const wxListBox* list);
Names selected_rows(const wxListBox* list);
// Selects exactly the rows of these names.
void choose(wxListBox* list, const Names& names);
void press(CTemplateDialog* dialog, int id);
// "MIDI Devices..." from the main window, as the menu sends it.
void run_midi_devices_command();
bool midi_devices_command_enabled();
std::string settings_file_path();

class HintView : public wxView {
public:
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView*, wxObject* hint) override;
    std::vector<int> hints;
};

class MidiPorts : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The lists as the settings and the last opening (the port block) hold them.
    static void set_lists(const Names& inputs, const Names& outputs);
    // The hints each open song received, in the order of the songs.
    std::vector<std::vector<int>> hints() const;

    static inline int stops = 0;   // playback stops asked of the engine

private:
    SETTINGS_VALUES* m_saved = nullptr;
    std::vector<CVorbelDoc*> m_songs;
    std::vector<std::pair<CVorbelDoc*, HintView*>> m_views;
};

}  // namespace midi_test
