// "MIDI Devices..." over a JACK server (tests/with-jackd.sh): the dialog lists the
// ports of another JACK client, and what the engine sends on the chosen output
// reaches that client.
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CShadedButton.h"
#include "gui_test_support.h"
#include "jack/jack_synth_client.h"
#include "jack/own_ports.h"
#include "core/midi/midi_port_setup.h"
#include "core/midi/sequencer_binding.h"
#include "gui/midi/CMidiDevicesDlg.h"
#include "core/platform/platform_midi.h"

#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>
#include <wx/listbox.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

using Names = std::vector<std::string>;
using gui_test::Answering;

Names rows(const wxListBox* list) {
    Names names;
    for (unsigned i = 0; i < list->GetCount(); ++i) names.push_back(list->GetString(i).utf8_string());
    return names;
}

bool has(const Names& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Another program's keyboard: a JACK client with an output port.
class Keys {
public:
    Keys() : m_out(RtMidi::UNIX_JACK, "vorbel-gui-keys") { m_out.openVirtualPort("out"); }

private:
    RtMidiOut m_out;
};

}  // namespace

TEST(JackMidiDevices, TheDialogListsAnotherClientsPortsAndTheChosenOutputReachesIt) {
    ASSERT_EQ(plat::midi_backend_name(), "jack");
    // The program's own input port is there before the synth's, as after an earlier
    // choice: the outputs it is listed among must not count it.
    Keys keys;
    set_port_block_names(false, {"vorbel-gui-keys:out"});
    ASSERT_FALSE(open_port_block().failed);
    JackSynthClient synth("vorbel-gui-synth");
    Names inputs, outputs;
    wxTEST_DIALOG(
        {
            wxCommandEvent command(wxEVT_MENU, menu_id(cmd::MIDI_DEVICES));
            g_main_frame->ProcessWindowEvent(command);
        },
        Answering<CMidiDevicesDlg>([&](CMidiDevicesDlg* dlg) {
            auto* in = dlg->item<wxListBox>(MIDI_DEVICES_INPUT_LIST_ID);
            auto* out = dlg->item<wxListBox>(MIDI_DEVICES_OUTPUT_LIST_ID);
            inputs = rows(in);
            outputs = rows(out);
            in->SetSelection(in->FindString("vorbel-gui-keys:out"));
            out->SetSelection(out->FindString("vorbel-gui-synth:in"));
            dlg->item<CShadedButton>(IDOK)->click();
            return dlg->GetReturnCode();
        }));
    EXPECT_TRUE(has(inputs, "vorbel-gui-keys:out"));
    EXPECT_TRUE(has(outputs, "vorbel-gui-synth:in"));
    EXPECT_TRUE(has(outputs, MIDI_MAPPER));
    ASSERT_EQ(port_block_names(true), Names{"vorbel-gui-synth:in"});
    ASSERT_EQ(seq32_get_midi_port_ptr()->open_output_count, 1);
    EXPECT_EQ(seq32_get_midi_port_ptr()->input_opened[0], 1);

    ASSERT_TRUE(wait_connected("vorbel-gui-synth:in")) << "the output was never connected";
    EVENT32 note{};
    note.status = 0x93;
    note.data1 = 60;
    note.data2 = 100;
    seq32_send_midi_msg(0, &note);
    EXPECT_TRUE(synth.wait_for({0x93, 60, 100}));
    reset_port_block();   // closed while the others are still there
}
