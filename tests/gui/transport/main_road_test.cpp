// The main road from the keyboard: the first song, F7 composes it, Space plays it over
// the loopback ports while the position read-out and the meters move, Space stops it
// and resets the controllers, Ctrl+S saves it, and the song reopens as it was saved.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/CTransportBar.h"
#include "core/base/settings_values.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"
#include "common/test_support.h"
#include "tracks/tracks_support.h"
#include "transport/first_song.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <wx/choicdlg.h>
#include <wx/uiaction.h>

#include <cstring>
#include <algorithm>
#include <filesystem>

using namespace tracks_test;

namespace {

// The focus change may take hold only once events are handled, so the key is held back until the
// window reports the focus or a second has passed. It is sent in either case, to whatever then has
// the focus.
void press(wxWindow* focus, int key, int modifiers = wxMOD_NONE) {
    focus->SetFocus();
    gui_test::pump_until([focus] { return wxWindow::FindFocus() == focus; }, 1000);
    gui_test::key(key, modifiers);
}

// Every track's events, for comparing a song before and after its file.
std::vector<std::vector<std::uint8_t>> track_bytes(CSong& song) {
    std::vector<std::vector<std::uint8_t>> out;
    for (int i = 0; i < song.m_tracks.get_size(); ++i) {
        // The list is held by reference, so the events are read in place, in their stored order.
        // Two songs compare equal only if the order matches too.
        const CEventList& list = song.m_tracks.get_at(i)->m_event_list;
        std::vector<std::uint8_t> bytes;
        for (std::uint32_t e = 0; e < list.count(); ++e) {
            const EVENT32& ev = list[e];
            // Eight bytes per event: the low 24 bits of the clocks, lowest byte first, then status
            // and both data bytes, then the low 16 bits of the duration. Clocks of 1920 (0x780)
            // give 0x80, 0x07, 0x00. Higher bits take no part in the comparison.
            const std::uint8_t fields[] = {std::uint8_t(ev.clocks), std::uint8_t(ev.clocks >> 8),
                                           std::uint8_t(ev.clocks >> 16), ev.status, ev.data1, ev.data2,
                                           std::uint8_t(ev.dur), std::uint8_t(ev.dur >> 8)};
            bytes.insert(bytes.end(), std::begin(fields), std::end(fields));
        }
        // An empty track still adds its empty entry, so the index stays the track number and an
        // event that changed tracks shows as a difference.
        out.push_back(std::move(bytes));
    }
    return out;
}

}  // namespace

TEST(MainRoad, F7SpaceListenSpaceSave) {
    LoopbackOutputs outputs(2);
    test::TempDir dir;
    const std::string path = dir.path().string() + "/Main Road.cmp";
    // Stands in for the save dialog that Ctrl+S raises for a song without a file, so the test
    // never waits for a user.
    const AskSavePathFn previous = set_ask_save_path_hook([&](const SAVE_PATH_REQUEST&, std::string& answer) {
        answer = path;
        return true;
    });
    const SETTINGS_VALUES saved = g_settings_values;
    // A replay after F7 could have the engine playing already, and the first Space below would
    // then stop it instead of starting it.
    g_settings_values.composer_replay_after_compose = 0;

    CMainApp& app = wxGetApp();
    CVorbelDoc* doc = open_normal_song();
    ASSERT_NE(doc, nullptr);
    CTracksView* view = tracks_view(doc);
    ASSERT_NE(view, nullptr);
    CSong& song = doc->song();

    press(view->grid(), WXK_F7);
    // The song is new, so an undo count of 1 means that the composition is finished and stands as
    // a single undo step.
    ASSERT_TRUE(gui_test::pump_until([doc] { return doc->get_undo_manager()->undo_count() == 1; }, 20000));
    EXPECT_TRUE(doc->IsModified());

    const std::string start = g_transport_bar->field_text(FIELD_POSITION);
    // Emptied just before Space, so the notes counted below belong to this playback.
    LoopbackOutputs::clear();
    press(view->grid(), WXK_SPACE);
    // The test takes state 4 as playing and state 0 as stopped, and waits for the state before it
    // looks at the lights.
    ASSERT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 4; }, 3000));
    EXPECT_TRUE(g_transport_bar->light_on(LIGHT_PLAY));
    // Both flags latch over the polls below. A track sampled at 0, 90, 84 sets rose on the second
    // sample and fell on the third.
    bool rose = false, fell = false;
    std::vector<int> last(SONG_TRACK_COUNT, 0);
    // A message holds the status in its low byte, then the two data bytes. 0x643C90 is a note-on
    // with velocity 0x64 and counts; 0x003C90 has velocity 0, which MIDI treats as a note-off, and
    // does not.
    auto notes_heard = [] {
        int n = 0;
        for (int port : {0, 1})
            for (std::uint32_t m : LoopbackOutputs::sent(port))
                if ((m & 0xF0) == 0x90 && ((m >> 16) & 0xFF) > 0) ++n;
        return n;
    };
    // The result is not checked here: after a timeout the separate expectations below tell which
    // of the conditions was missing.
    gui_test::pump_until([&] {
        for (int i = 0; i < song.m_tracks.get_size(); ++i) {
            const int level = song.m_tracks.get_at(i)->m_meter_level;
            rose |= level > 0;
            fell |= level < last[std::size_t(i)];
            last[std::size_t(i)] = level;
        }
        return rose && fell && notes_heard() > 20 && g_transport_bar->field_text(FIELD_POSITION) != start;
    }, 10000);
    EXPECT_GT(notes_heard(), 20);
    EXPECT_TRUE(rose);
    EXPECT_TRUE(fell);
    EXPECT_NE(g_transport_bar->field_text(FIELD_POSITION), start);
    EXPECT_NE(g_transport_bar->field_text(FIELD_TIME), "0:00.000");
    gui_test::keep_window_shot(g_main_frame, "issue-27-transport-bar-playing");

    // Emptied before the stop, so a controller reset found afterwards cannot be one sent earlier
    // in the playback.
    LoopbackOutputs::clear();
    press(view->grid(), WXK_SPACE);
    ASSERT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 0; }, 3000));
    // Looks on the first port, on any channel, for controller 121, which is Reset All Controllers
    // in MIDI. 0x79B0 matches, as 0x79 is 121.
    auto reset_sent = [] {
        for (std::uint32_t m : LoopbackOutputs::sent(0))
            if ((m & 0xF0) == 0xB0 && ((m >> 8) & 0xFF) == 121) return true;
        return false;
    };
    EXPECT_TRUE(gui_test::pump_until(reset_sent, 2000));
    EXPECT_TRUE(g_transport_bar->light_on(LIGHT_STOP));

    // Play again starts from where the song stopped, not from its start.
    const std::uint32_t stopped_at = song.get_current_clocks();
    // From a stop at clock 0, the check for a restart below the stopping point could not fail.
    EXPECT_GT(stopped_at, 0u);
    press(view->grid(), WXK_SPACE);
    ASSERT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 4; }, 3000));
    std::uint32_t lowest = song.get_current_clocks();
    // A second of play; a loaded machine running the sanitizer build may take several.
    gui_test::pump_until([&] {
        // Keeps the lowest position seen in any poll, so a short jump back to the start would show
        // even if play had since passed the stopping point.
        lowest = std::min(lowest, song.get_current_clocks());
        return song.get_current_clocks() > stopped_at + 240;
    }, 10000);
    EXPECT_GE(lowest, stopped_at);
    EXPECT_GT(song.get_current_clocks(), stopped_at + 240);
    press(view->grid(), WXK_SPACE);
    ASSERT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 0; }, 3000));

    press(view->grid(), 'S', wxMOD_CONTROL);
    ASSERT_TRUE(gui_test::pump_until([&] { return std::filesystem::exists(path); }, 5000));
    EXPECT_FALSE(doc->IsModified());
    // Taken before the document is closed, because doc, view and song must not be used after that.
    const auto before = track_bytes(song);
    app.doc_manager()->CloseDocument(doc, true);
    // Lets the closing of the windows finish before the same file is opened again.
    gui_test::pump_until_idle();

    CVorbelDoc* again = app.open_document_file(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(track_bytes(again->song()), before);
    // Clears the modified flag, so that closing raises no question about saving.
    again->Modify(false);
    app.doc_manager()->CloseDocument(again, true);
    set_ask_save_path_hook(previous);
    g_settings_values = saved;
}
