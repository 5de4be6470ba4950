// A JACK server that comes up after the program (tests/with-jackd.sh --later names it):
// the program started on the stand-in loopback ports, and opening "MIDI Devices..."
// finds the new server's synthesizer without a restart, proposes it, and what the
// engine sends on it is heard there.
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CShadedButton.h"
#include "gui_test_support.h"
#include "jack/jack_synth_client.h"
#include "core/midi/midi_port_setup.h"
#include "core/midi/sequencer_binding.h"
#include "gui/midi/CMidiDevicesDlg.h"
#include "core/platform/platform_midi.h"

#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using Names = std::vector<std::string>;
using gui_test::Answering;

Names rows(const wxListBox* list, bool selected_only) {
    Names names;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        if (!selected_only || list->IsSelected(static_cast<int>(i))) names.push_back(list->GetString(i).utf8_string());
    return names;
}

// Servers start and stop in turns (see with-jackd.sh).
class TurnLock {
public:
    TurnLock() : m_fd(open("/tmp/vorbel-jackd-turn.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0666)) {
        if (m_fd >= 0) flock(m_fd, LOCK_EX);
    }
    ~TurnLock() {
        if (m_fd >= 0) close(m_fd);
    }

private:
    int m_fd;
};

// jackd with the dummy driver under the name with-jackd.sh gave this run, synchronous as
// with-jackd.sh starts it. It stops with this program, also when the program is killed.
class LateServer {
public:
    LateServer() {
        const char* name = std::getenv("JACK_DEFAULT_SERVER");
        if (!name) return;
        m_name = name;
        TurnLock turn;
        std::vector<std::string> args = {"setpriv", "--pdeathsig", "TERM", "jackd", "-n", m_name, "-S",
                                         "--no-realtime", "-d", "dummy", "-r", "48000", "-p", "256"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&m_pid, "setpriv", nullptr, nullptr, argv.data(), environ) != 0) m_pid = 0;
        const std::string wait = "jack_wait -s '" + m_name + "' -w -t 10 >/dev/null 2>&1";
        m_up = m_pid > 0 && std::system(wait.c_str()) == 0;
    }
    ~LateServer() {
        if (m_pid <= 0) return;
        TurnLock turn;
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 200 && waitpid(m_pid, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (waitpid(m_pid, nullptr, WNOHANG) == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool up() const { return m_up; }

private:
    std::string m_name;
    pid_t m_pid = 0;
    bool m_up = false;
};

}  // namespace

TEST(JackLateServer, MidiDevicesFindsAServerStartedAfterTheProgramWithoutARestart) {
    if (plat::midi_backend_name() != "loopback")
        GTEST_SKIP() << "a MIDI system answered at start-up: " << plat::midi_backend_name();
    LateServer server;
    ASSERT_TRUE(server.up()) << "jackd did not start";
    // A synthesizer started after the program.
    auto synth = std::make_unique<JackSynthClient>("vorbel-late-synth");
    Names outputs, proposed;
    std::string backend_in_dialog;
    wxTEST_DIALOG(
        {
            wxCommandEvent command(wxEVT_MENU, menu_id(cmd::MIDI_DEVICES));
            g_main_frame->ProcessWindowEvent(command);
        },
        Answering<CMidiDevicesDlg>([&](CMidiDevicesDlg* dlg) {
            auto* out = dlg->item<wxListBox>(MIDI_DEVICES_OUTPUT_LIST_ID);
            backend_in_dialog = plat::midi_backend_name();
            outputs = rows(out, false);
            proposed = rows(out, true);
            dlg->item<CShadedButton>(IDOK)->click();
            return dlg->GetReturnCode();
        }),
        // The synthesizer has no output, so no input is proposed: none is what is meant.
        Answering<wxMessageDialog>([](wxMessageDialog*) { return wxID_YES; }));
    EXPECT_EQ(backend_in_dialog, "jack");
    EXPECT_NE(std::find(outputs.begin(), outputs.end(), "vorbel-late-synth:in"), outputs.end());
    EXPECT_EQ(proposed, Names{"vorbel-late-synth:in"});
    ASSERT_EQ(port_block_names(true), Names{"vorbel-late-synth:in"});
    ASSERT_EQ(seq32_get_midi_port_ptr()->open_output_count, 1);

    EVENT32 note{};
    note.status = 0x92;
    note.data1 = 64;
    note.data2 = 90;
    // The connection settles in the server's next cycles; the note is sent until heard.
    bool heard = false;
    for (int i = 0; i < 4 && !heard; ++i) {
        seq32_send_midi_msg(0, &note);
        heard = synth->wait_for({0x92, 64, 90});
    }
    EXPECT_TRUE(heard);
    reset_port_block();   // closed while the server is still there
    synth.reset();
}
