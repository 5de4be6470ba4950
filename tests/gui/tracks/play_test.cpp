// A composed song plays from its tracks window over the loopback ports: Space starts and
// stops it, the notes of each track arrive on the track's port and channel, and closing
// the window while the song plays stops it.
#include "gui/app/CMainApp.h"
#include "gui/base/command_ids.h"
#include "core/base/settings_values.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "core/song/song_document_hooks.h"
#include "core/song/song_engine.h"
#include "tracks_support.h"
#include "transport/first_song.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <wx/choicdlg.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/testing.h>

#include <map>
#include <set>

using namespace tracks_test;

// Answers File New's template choice with a row.
template <>
class wxExpectModal<wxSingleChoiceDialog> : public wxExpectModalBase<wxSingleChoiceDialog> {
public:
    explicit wxExpectModal(int row) : m_row(row) {}

protected:
    int OnInvoked(wxSingleChoiceDialog* dlg) const override {
        dlg->SetSelection(m_row);
        return wxID_OK;
    }

private:
    int m_row;
};

namespace {

// "Normal", composed in a new tracks window.
CVorbelDoc* composed_normal_song() {
    CMainApp& app = wxGetApp();
    wxExpectModal<wxSingleChoiceDialog> choose(4);   // "Normal"
    wxTEST_DIALOG(app.on_file_new(), choose);
    CVorbelDoc* doc = app.get_active_document();
    if (!doc) return nullptr;
    compose_from_menu(doc);
    return doc;
}

void press_space(wxWindow* focus) {
    focus->SetFocus();
    gui_test::pump_until([focus] { return wxWindow::FindFocus() == focus; }, 1000);
    gui_test::key(WXK_SPACE);
}

}  // namespace

TEST(TracksPlay, SpacePlaysAComposedSongOnEachTracksPortAndChannelAndClosingStopsIt) {
    LoopbackOutputs outputs(2);
    CVorbelDoc* doc = composed_normal_song();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->get_undo_manager()->undo_count(), 1);
    CTracksView* view = tracks_view(doc);
    ASSERT_NE(view, nullptr);
    CSong& song = doc->song();
    song.m_looping_disabled = 1;
    // The grid of the window answers for the song: its window, its current track.
    EXPECT_NE(g_song_document_hooks.tracks_view_window(doc), 0u);
    view->grid()->set_current_row(2);
    EXPECT_EQ(song.get_current_track_index(), 2);
    view->grid()->SetFocus();
    view->grid()->refresh();
    gui_test::display_caught_up();
    keep_screenshot(wxGetTopLevelParent(view->GetFrame()), "issue-24-tracks");

    // Where each track plays in the first two measures: (output, channel).
    std::set<std::pair<int, int>> expected;
    const uint32_t two_measures = song.measure_length_at(0) * 2;
    for (int i = 0; i < song.m_tracks.get_size(); ++i) {
        CSongTrack& t = *song.m_tracks.get_at(i);
        if (t.is_blank() || t.m_mute || t.m_channel > 15) continue;
        for (uint32_t e = 0; e < t.m_event_list.count(); ++e)
            if (is_note_on_status(t.m_event_list[e].status) && t.m_event_list[e].clocks < two_measures) {
                expected.emplace(t.m_port % 2, t.m_channel);
                break;
            }
    }
    ASSERT_GE(expected.size(), 3u);

    LoopbackOutputs::clear();
    press_space(view->grid());
    ASSERT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 4; }, 3000));
    EXPECT_TRUE(song.is_this_song_playing());
    std::set<std::pair<int, int>> heard;
    gui_test::pump_until([&] {
        for (int port : {0, 1})
            for (std::uint32_t m : LoopbackOutputs::sent(port))
                if ((m & 0xF0) == 0x90 && ((m >> 16) & 0xFF) > 0) heard.emplace(port, int(m & 0x0F));
        return std::includes(heard.begin(), heard.end(), expected.begin(), expected.end());
    }, 8000);
    for (const auto& [port, channel] : expected)
        EXPECT_TRUE(heard.count({port, channel})) << "no notes on output " << port << " channel " << channel + 1;

    press_space(view->grid());
    EXPECT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 0; }, 3000));

    // Closing the window while the song plays stops it; the song has no window left.
    press_space(view->grid());
    ASSERT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 4; }, 3000));
    doc->Modify(false);
    view->GetFrame()->Close(true);
    EXPECT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 0; }, 3000));
    std::vector<CVorbelDoc*> docs;
    wxGetApp().collect_open_documents(docs);
    EXPECT_EQ(std::count(docs.begin(), docs.end(), doc), 0);
}
