#pragma once
// "MIDI Devices": which MIDI inputs and outputs the engine opens, and the order of the
// outputs (an output's place is its port index). Lists the devices of the current back
// end (looked for again, so that a MIDI system started since is found) with the chosen
// ones selected, the chosen outputs first in their order; while none are chosen, the
// ports that most likely sound and play are proposed. OK opens
// the choice and saves it to "Settings.ini"; a failed opening is reported and the
// dialog stays open with the settings as they were.
#include "gui/controls/CTemplateDialog.h"

#include <string>
#include <vector>

class wxListBox;

inline constexpr int MIDI_DEVICES_INPUT_LIST_ID = 5722;
inline constexpr int MIDI_DEVICES_ORDER_BUTTON_ID = 5723;
inline constexpr int MIDI_DEVICES_OUTPUT_LIST_ID = 5724;
inline constexpr int MIDI_DEVICES_INPUT_NOTE_ID = 5725;    // what the loopback ports are, under each list
inline constexpr int MIDI_DEVICES_OUTPUT_NOTE_ID = 5726;
inline constexpr int MIDI_DEVICES_HELP_TOPIC = 366;

class CMidiDevicesDlg : public CTemplateDialog {
public:
    explicit CMidiDevicesDlg(wxWindow* parent);

protected:
    void on_init() override;
    void on_ok() override;
    void on_command(int id) override;

private:
    wxListBox* input_list() const;
    wxListBox* output_list() const;
    // The selected names into the port block; false (after the question or warning)
    // when the dialog must stay open.
    bool take_inputs();
    bool take_outputs();
    void order_output_ports();
};
