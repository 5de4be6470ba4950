// A song on MIDI Time Code, with quarter frames sent into the loopback input in real
// time (25 fps, song offset 00:00:10:00, code from 00:00:08:00): the waiting dialog
// chases, playback starts at the cue point and the dialog closes; when the code stops
// the engine drops out after 500 ms, and the song waits again and restarts when the
// code returns.
#include "gui/base/command_ids.h"
#include "core/base/settings_values.h"
#include "gui/document/CVorbelDoc.h"
#include "core/midi/sequencer_binding.h"
#include "gui/midi/waiting_dialogs.h"
#include "core/platform/platform_midi.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"
#include "tracks/tracks_support.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace tracks_test;

namespace {

constexpr int FPS = 25;
constexpr int INPUT = 1;   // loopback port 2: the song's output 1 does not feed it

// Quarter frames at their real pace (one every 10 ms) from a start frame on, while running.
class TimeCodeSender {
public:
    explicit TimeCodeSender(std::uint32_t first_frame) : m_frame(first_frame) {}
    ~TimeCodeSender() { stop(); }
    void start() {
        stop();
        m_run = true;
        m_thread = std::thread([this] { send(); });
    }
    void stop() {
        m_run = false;
        if (m_thread.joinable()) m_thread.join();
    }

private:
    void send() {
        auto next = std::chrono::steady_clock::now();
        while (m_run) {
            const std::uint32_t f = m_frame % FPS, s = m_frame / FPS % 60, m = m_frame / FPS / 60 % 60, h = 0;
            const std::uint32_t nibbles[8] = {f & 15, f >> 4, s & 15, s >> 4, m & 15, m >> 4, h & 15, (h >> 4) | 1u << 1};
            for (std::uint32_t piece = 0; piece < 8 && m_run; ++piece) {
                plat::loopback_inject(INPUT, 0xF1 | (piece << 4 | nibbles[piece]) << 8);
                next += std::chrono::milliseconds(10);
                std::this_thread::sleep_until(next);
            }
            m_frame += 2;
        }
    }
    std::atomic<bool> m_run{false};
    std::uint32_t m_frame;
    std::thread m_thread;
};

class TimeCode : public TracksWindow {
protected:
    void SetUp() override {
        TracksWindow::SetUp();
        saved = g_settings_values;
        MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
        std::string in;
        ASSERT_TRUE(plat::midi_in_name(INPUT, &in));
        std::snprintf(block->input_names[0], VLSEQ_PORT_NAME_SIZE, "%s", in.c_str());
        ASSERT_EQ(seq32_open_midi_input_ports(), 1);
    }
    void TearDown() override {
        seq32_close_midi_input_ports();
        g_settings_values = saved;
        TracksWindow::TearDown();
    }
    SETTINGS_VALUES saved;
};

}  // namespace

TEST_F(TimeCode, ChasesStartsAtTheCuePointDropsOutAndRestarts) {
    LoopbackOutputs outputs(1);
    CSongTrack& t = midi_track(0, 0, 0);
    for (std::uint32_t clock = 480; clock < 48000; clock += 120) t.m_event_list.append_event(clock, 0x90, 62, 100, 60);
    SYNC_SETTINGS& sync = song().m_sync_settings;
    sync.clock_source = 1;
    sync.smpte_format = 1;
    sync.offset_seconds = 10;
    g_settings_values.sequencer_auto_restart_playback_if_smpte_dropped = 1;
    TimeCodeSender code(8 * FPS);

    std::string chased;
    int waits = 0;
    auto answer = [&](CWaitingForSmpteDlg* dlg) {
        ++waits;
        code.start();
        gui_test::pump_until([&] {
            if (dlg->status_text().rfind("Chasing SMPTE: ", 0) == 0) chased = dlg->status_text();
            return song_engine_isr_state() == 4;
        }, 8000);
        return dlg->GetReturnCode();
    };
    bool playing = false, dropped = false, restarted = false;
    std::uint32_t start_position = 0;
    wxTEST_DIALOG(
        {
            wxCommandEvent play(wxEVT_MENU, menu_id(cmd::PLAY));
            doc->ProcessEvent(play);
            playing = song_engine_isr_state() == 4;
            start_position = seq32_get_current_play_clocks();
            code.stop();   // the code stops: the engine drops out and the song waits again
            // The drop-out and the restart's wait may both happen inside one pump: the
            // second wait shows the drop-out as surely as the state seen between them.
            dropped = gui_test::pump_until([&] { return waits == 2 || song_engine_isr_state() != 4; }, 10000);
            restarted = gui_test::pump_until([&] { return waits == 2 && song_engine_isr_state() == 4; }, 10000);
        },
        gui_test::Answering<CWaitingForSmpteDlg>(answer), gui_test::Answering<CWaitingForSmpteDlg>(answer));
    code.stop();
    song_engine_stop_playback();
    gui_test::pump_until([] { return song_engine_isr_state() == 0; }, 3000);

    EXPECT_TRUE(playing);
    EXPECT_LT(start_position, 240u);   // started at the cue point: the song's start
    EXPECT_EQ(chased.substr(0, 21), "Chasing SMPTE: 00:00:");
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(restarted);
    EXPECT_EQ(waits, 2);
    EXPECT_EQ(song().m_waiting_for_smpte, 0);
}
