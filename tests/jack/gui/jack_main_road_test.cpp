// The main road over a JACK server (tests/with-jackd.sh): the first song composed with
// F7 plays with Space into another JACK client, which hears its notes; Space stops it.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "core/base/settings_values.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "jack/own_ports.h"
#include "transport/first_song.h"
#include "core/midi/midi_port_setup.h"
#include "core/platform/platform_midi.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>
#include <wx/choicdlg.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

// Another program's synth: counts the note-ons reaching its JACK input.
class NoteCounter {
public:
    NoteCounter() : m_in(RtMidi::UNIX_JACK, "vorbel-road-synth") {
        m_in.setCallback(&NoteCounter::input, this);
        m_in.openVirtualPort("in");
    }
    int notes() const { return m_notes.load(); }

private:
    static void input(double, std::vector<unsigned char>* message, void* user) {
        if (message->size() == 3 && ((*message)[0] & 0xF0) == 0x90 && (*message)[2] > 0)
            ++static_cast<NoteCounter*>(user)->m_notes;
    }
    RtMidiIn m_in;
    std::atomic<int> m_notes{0};
};

void press(wxWindow* focus, int key) {
    focus->SetFocus();
    gui_test::pump_until([focus] { return wxWindow::FindFocus() == focus; }, 1000);
    gui_test::key(key);
}

// The program's JACK output ports that nothing is connected to.
std::vector<std::string> idle_own_outputs() {
    jack_status_t status{};
    jack_client_t* client = jack_client_open("vorbel-road-look", JackNoStartServer, &status);
    if (!client) return {"no JACK server"};
    std::vector<std::string> idle;
    for (const auto& [name, connected] : own_outputs(client))
        if (connected.empty()) idle.push_back(name);
    jack_client_close(client);
    return idle;
}

}  // namespace

// The program's first output opens here (this file's tests run first).
TEST(JackMainRoad, F7AndSpacePlayTheFirstSongIntoAnotherClient) {
    ASSERT_EQ(plat::midi_backend_name(), "jack");
    // The start chose no output: the client made ahead for one is gone, not left idle in the graph.
    EXPECT_EQ(idle_own_outputs(), std::vector<std::string>{});
    NoteCounter synth;
    set_port_block_names(true, {"vorbel-road-synth:in"});
    ASSERT_FALSE(open_port_block().failed);
    ASSERT_TRUE(wait_connected("vorbel-road-synth:in")) << "the output was never connected";
    const int replay = g_settings_values.composer_replay_after_compose;
    g_settings_values.composer_replay_after_compose = 0;

    CMainApp& app = wxGetApp();
    CVorbelDoc* doc = open_normal_song();
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CTracksView*>(doc->find_tracks_view());
    ASSERT_NE(view, nullptr);
    press(view->grid(), WXK_F7);
    ASSERT_TRUE(gui_test::pump_until([doc] { return doc->get_undo_manager()->undo_count() == 1; }, 20000));
    press(view->grid(), WXK_SPACE);
    ASSERT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 4; }, 3000));
    EXPECT_TRUE(gui_test::pump_until([&] { return synth.notes() > 10; }, 10000)) << synth.notes();
    press(view->grid(), WXK_SPACE);
    EXPECT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 0; }, 3000));

    g_settings_values.composer_replay_after_compose = replay;
    doc->Modify(false);
    app.doc_manager()->CloseDocument(doc, true);
    gui_test::pump_until_idle();
    reset_port_block();
}
