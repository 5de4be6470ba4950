// The tracks window's answers to the engine's messages, posted as the engine posts them:
// the meters rise and fall, tempo and key reach the document within their ranges, the
// position follows only while the views scroll, a stopped recording lands in the record
// track, and a lost time code restarts only a song that was not recording.
#include "gui/app/CMainApp.h"
#include "gui/app/CTransportBar.h"
#include "gui/base/command_ids.h"
#include "core/base/settings_values.h"
#include "core/grid/CTrackLayouts.h"
#include "gui/document/CVorbelDoc.h"
#include "core/midi/sequencer_binding.h"
#include "core/platform/platform_midi.h"
#include "core/platform/platform_post.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"
#include "tracks/tracks_support.h"
#include "gui/tracks/CTrackMeterCell.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"
#include "gui/tracks/tracks_view_engine.h"

#include <wx/dcmemory.h>

#include <cstring>

using namespace tracks_test;

namespace {

// Runs the view's message handlers without a playing engine: a test sets levels or settings, posts
// one message and reads the result straight away. The settings are global, so each test gets them
// back as they were.
class Notifications : public TracksWindow {
protected:
    void SetUp() override {
        TracksWindow::SetUp();
        // Copied after the base class has set up and put back before it tears down, so the base
        // class finds the settings as it left them.
        saved = g_settings_values;
        seq32_setup_track_led_countdown_notification(0, 0, 0);   // a countdown left by another window
    }
    void TearDown() override {
        // The countdown is registered for this fixture's window, so it is cleared before the base
        // class takes the window down.
        if (sequencer_dll_loaded()) seq32_setup_track_led_countdown_notification(0, 0, 0);
        g_settings_values = saved;
        TracksWindow::TearDown();
    }
    // Posted to the tracks window and handled, as from the engine's threads.
    void post(std::uint32_t message, plat::WParam wp, plat::LParam lp) {
        // Posting only queues the message. Waiting for idle lets its handler run, so callers can
        // check the outcome on the next line.
        ASSERT_TRUE(plat::post_message(view->engine_window(), message, wp, lp));
        gui_test::pump_until_idle();
    }
    int level(int row) { return track(row).m_meter_level; }
    void run(int command) {
        wxCommandEvent event(wxEVT_MENU, menu_id(command));
        doc->ProcessEvent(event);
    }
    SETTINGS_VALUES saved;
};

}  // namespace

// The message carries the velocity first and the track row second. A level is replaced only by a
// higher one, so 100 leaves a meter at 110 alone.
TEST_F(Notifications, MetersRiseOnlyUpwardsAndNonNotesByTheSetting) {
    track(3).m_meter_level = 110;
    post(WM_SEQ_TRACK_LED_EVENT, 100, 3);
    EXPECT_EQ(level(3), 110);
    EXPECT_EQ(seq32_get_led_countdown_hwnd(), 0u);   // nothing rose: no countdown

    g_settings_values.track_meters_non_notes_trigger_leds = 0;
    // 128 lies above the highest MIDI velocity, 127, and so marks an event that is not a note.
    // With the setting off it leaves the meter at 0.
    post(WM_SEQ_TRACK_LED_EVENT, 128, 4);
    EXPECT_EQ(level(4), 0);
    g_settings_values.track_meters_non_notes_trigger_leds = 1;
    post(WM_SEQ_TRACK_LED_EVENT, 128, 4);
    EXPECT_EQ(level(4), 20);
    // A non-note event lifts a meter to 20 at most, so under the rule that levels only rise, a
    // meter at 30 stays there.
    track(5).m_meter_level = 30;
    post(WM_SEQ_TRACK_LED_EVENT, 128, 5);
    EXPECT_EQ(level(5), 30);

    post(WM_SEQ_TRACK_LED_EVENT, 90, 2);
    EXPECT_EQ(level(2), 90);
    EXPECT_EQ(seq32_get_led_countdown_hwnd(), view->engine_window());   // the first rise starts it
    post(WM_SEQ_TRACK_LED_EVENT, 90, 999);   // outside the track list: ignored
    // There is no level to read for these two rows; the test asks only that handling them returns
    // normally.
    post(WM_SEQ_TRACK_LED_EVENT, 90, -1);
}

TEST_F(Notifications, MetersFallByTheDecrementAndTheCountdownStopsAfterTheLast) {
    g_settings_values.track_meters_velocity_decrement = 6;
    // The long period keeps the countdown's own messages from arriving during the test, so each
    // fall comes from one posted message.
    seq32_setup_track_led_countdown_notification(view->engine_window(), WM_SEQ_TRACK_LED_COUNTDOWN, 60000);
    track(1).m_meter_level = 5;
    track(7).m_meter_level = 100;
    post(WM_SEQ_TRACK_LED_COUNTDOWN, 0, 0);
    // With a decrement of 6, level 5 stops at 0 instead of going to -1, while 100 becomes 94.
    EXPECT_EQ(level(1), 0);
    EXPECT_EQ(level(7), 94);
    // With all the meters down, the next countdown message finds nothing left to lower and ends
    // the countdown, which leaves no window registered.
    track(7).m_meter_level = 0;
    post(WM_SEQ_TRACK_LED_COUNTDOWN, 0, 0);
    EXPECT_EQ(seq32_get_led_countdown_hwnd(), 0u);
}

TEST_F(Notifications, MeterCellPaintsTheLevelsShareOfTheLitImage) {
    const wxBitmap* lit = track_meter_image(true);
    const wxBitmap* unlit = track_meter_image(false);
    ASSERT_TRUE(lit && unlit);
    const int w = lit->GetWidth(), h = lit->GetHeight();
    CGridCell* cell = this->cell(0, TRACK_METERS);
    ASSERT_NE(cell, nullptr);
    // Paints the cell at the image's own size and counts the columns that match the lit image over
    // their full height. Columns where both images look alike would count at any level, so they
    // are left out.
    auto lit_columns = [&](int meter_level) {
        track(0).m_meter_level = meter_level;
        wxBitmap target(w, h);
        {
            // The inner scope ends the memory DC, which releases the bitmap before its pixels are
            // read.
            wxMemoryDC dc(target);
            cell->draw(dc, wxRect(0, 0, w, h));
        }
        const wxImage painted = target.ConvertToImage(), lit_image = lit->ConvertToImage(),
                      unlit_image = unlit->ConvertToImage();
        int count = 0;
        for (int x = 0; x < w; ++x) {
            bool same = true;
            for (int y = 0; y < h; ++y)
                same &= painted.GetRed(x, y) == lit_image.GetRed(x, y) && painted.GetGreen(x, y) == lit_image.GetGreen(x, y);
            bool differs_from_unlit = false;
            for (int y = 0; y < h; ++y)
                differs_from_unlit |= lit_image.GetGreen(x, y) != unlit_image.GetGreen(x, y);
            if (same && differs_from_unlit) ++count;
        }
        return count;
    };
    EXPECT_EQ(lit_columns(0), 0);
    // Even level 1 of 127 must light a column; a share simply rounded down could give none.
    EXPECT_GE(lit_columns(1), 1);
    // The full level is the measure for the half level. It need only pass half the width, since
    // columns alike in both images are not counted.
    const int all = lit_columns(127);
    EXPECT_GT(all, w / 2);
    EXPECT_LT(lit_columns(64), all);
}

// A meter message still sets the level, but no cell is repainted while the Meters column
// lies left of the first visible column or is not in the layout.
TEST_F(Notifications, MetersOutOfViewOrAbsentChangeOnlyTheLevels) {
    const int meters = column_of(TRACK_METERS);
    ASSERT_GE(meters, 0);
    grid->set_hscroll_pos(meters);   // the first column shown
    // The returned number is how many cells were repainted. The 1 here shows that the column does
    // repaint while in view, so the 0 below is due to the scrolling.
    EXPECT_EQ(redraw_track_meters(*view, nullptr, 2), 1);
    grid->set_hscroll_pos(meters + 1);
    // Makes sure the scroll position was accepted and the Meters column is really out of view.
    ASSERT_GT(grid->first_visible_column(), meters);
    post(WM_SEQ_TRACK_LED_EVENT, 90, 2);
    EXPECT_EQ(level(2), 90);
    EXPECT_EQ(redraw_track_meters(*view, nullptr, 2), 0);
    grid->set_hscroll_pos(0);

    // The layouts are shared by the whole program, so they are moved aside and put back at the
    // end; the objects themselves are not copied.
    std::vector<std::unique_ptr<CGridLayout>> saved_layouts = std::move(g_track_layouts.m_layouts);
    g_track_layouts.remove_all();
    g_track_layouts.append("No Meters")->m_columns = {{30, TRACK_NUMBER, "Track"}, {40, TRACK_LEVEL, "Level"}};
    // The song refers to its layout by name, so the name must be set before the relayout, and the
    // count of two columns then proves that the new layout is in use.
    song().m_track_layout_name = "No Meters";
    grid->relayout(false);
    ASSERT_EQ(grid->column_count(), 2);
    post(WM_SEQ_TRACK_LED_EVENT, 120, 3);
    EXPECT_EQ(level(3), 120);
    EXPECT_EQ(redraw_track_meters(*view, nullptr, 3), 0);
    g_track_layouts.m_layouts = std::move(saved_layouts);
}

TEST_F(Notifications, TempoAndKeyAreKeptInRange) {
    // Tempos are held between 20 and 300: 10 is raised to 20, and 400 is lowered to 300.
    post(WM_SEQ_TEMPO_CHANGE, 10, 0);
    EXPECT_EQ(doc->m_playback_tempo, 20);
    post(WM_SEQ_TEMPO_CHANGE, 400, 0);
    EXPECT_EQ(doc->m_playback_tempo, 300);
    EXPECT_EQ(g_transport_bar->field_text(FIELD_TEMPO), "300");
    // The key is packed in bytes, lowest first: root 14, flats 1, mode 12. The root wraps at 12
    // and the mode at 7, so they arrive as 2 and 5, which reads as D Minor.
    post(WM_SEQ_KEY_SIG_CHANGE, 0, 14 | (1 << 8) | (12 << 16));
    EXPECT_EQ(doc->m_playback_key_root, 2);
    EXPECT_EQ(doc->m_playback_key_mode, 5);
    EXPECT_EQ(doc->m_playback_key_flats, 1);
    EXPECT_EQ(g_transport_bar->field_text(FIELD_KEY), "D Minor");
}

TEST_F(Notifications, PositionFollowsOnlyWhileViewsScrollAndNotWhileHeld) {
    CMainApp& app = wxGetApp();
    const std::string start = g_transport_bar->field_text(FIELD_POSITION);
    app.m_scroll_views_during_playback = 0;
    post(WM_SEQ_FG_SYNC, 0, 1920);
    // With scrolling off the song's own clock still moves to 1920; only the read-out stays behind.
    EXPECT_EQ(song().get_current_clocks(), 1920u);
    EXPECT_EQ(g_transport_bar->field_text(FIELD_POSITION), start);
    app.m_scroll_views_during_playback = 1;
    // 960 lies before the 1920 just reached, so this also shows that the position may go
    // backwards.
    post(WM_SEQ_FG_SYNC, 0, 960);
    EXPECT_EQ(g_transport_bar->field_text(FIELD_POSITION), song().m_time_sig_list.clocks_to_text(960));
    song().m_hold_position_sync = 1;   // Rewind and Play between its rewind and the start
    post(WM_SEQ_FG_SYNC, 0, 4800);
    EXPECT_EQ(song().get_current_clocks(), 960u);
    song().m_hold_position_sync = 0;
}

TEST_F(Notifications, LostTimeCodeRestartsOnlyASongThatWasNotRecording) {
    LoopbackOutputs outputs(1);
    midi_track(0, 0, 0);
    song().m_looping_disabled = 1;
    // The last argument tells whether the song was recording when the time code was lost: 1 for
    // yes, 0 for no.
    post(WM_SEQ_SMPTE_DROPPED, 0, 1);   // was recording
    EXPECT_EQ(song_engine_isr_state(), 0);
    g_settings_values.sequencer_auto_restart_playback_if_smpte_dropped = 0;
    post(WM_SEQ_SMPTE_DROPPED, 0, 0);
    EXPECT_EQ(song_engine_isr_state(), 0);
    // The same message as just before, now with the setting on, so the setting alone decides the
    // restart.
    g_settings_values.sequencer_auto_restart_playback_if_smpte_dropped = 1;
    post(WM_SEQ_SMPTE_DROPPED, 0, 0);
    EXPECT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 4; }, 3000));
    // A cue for a song on the internal clock is ignored: it plays on from where it is.
    post(WM_SEQ_CUE_SMPTE_PLAYBACK_POINTERS, 0, 48000);
    EXPECT_EQ(song_engine_isr_state(), 4);
    song_engine_stop_playback();
    // The stop is only asked for above, so it is awaited here; no playback is left running when
    // outputs goes out of scope.
    EXPECT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 0; }, 3000));
}

TEST_F(Notifications, RecordedNotesLandInTheRecordTrackWhenTheEngineStops) {
    LoopbackOutputs outputs(1);
    MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
    std::string in;
    ASSERT_TRUE(plat::midi_in_name(1, &in));
    // The engine finds the loopback input by the name in its port block, so the name must be
    // written before the ports are opened.
    std::snprintf(block->input_names[0], VLSEQ_PORT_NAME_SIZE, "%s", in.c_str());
    ASSERT_EQ(seq32_open_midi_input_ports(), 1);
    // With no pre-roll and no lead-in, recording begins without counting measures first.
    g_settings_values.recording_use_auto_punch_mode = 1;
    g_settings_values.recording_preroll_msr_cnt = 0;
    song().m_recording_lead_in = 0;
    midi_track(0, 0, 0);
    // The current row chooses the record track, which is why the notes are looked for in track 4
    // below.
    grid->set_current_row(4);
    run(cmd::RECORD);
    ASSERT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 5; }, 3000));
    // The pauses are the song's time passing between the keys; each key is in the
    // engine's recording before the next step, however late its input thread runs.
    const auto recorded = [](std::uint32_t n) {
        return gui_test::pump_until([n] {
            std::uint32_t count = 0;
            // Only the count is wanted here, so the returned buffer is ignored.
            seq32_get_recording_buffer(&count);
            return count >= n;
        }, 3000);
    };
    gui_test::pump_events(200);
    // Status, note and velocity are packed from the low byte up: this is note-on 64 with velocity
    // 100, or 0x644090.
    plat::loopback_inject(1, 0x90 | (64 << 8) | (100 << 16));
    ASSERT_TRUE(recorded(1));
    gui_test::pump_events(150);
    plat::loopback_inject(1, 0x80 | (64 << 8));
    plat::loopback_inject(1, 0x90 | (67 << 8) | (90 << 16));
    // Three events so far: note 64 on, note 64 off and note 67 on. The release of 67 makes the
    // fourth.
    ASSERT_TRUE(recorded(3));
    gui_test::pump_events(150);
    plat::loopback_inject(1, 0x80 | (67 << 8));
    ASSERT_TRUE(recorded(4));
    gui_test::pump_events(100);
    run(cmd::STOP);
    ASSERT_TRUE(gui_test::pump_until([] { return song_engine_isr_state() == 0; }, 3000));
    // The recording reaches the track through a message handled after the engine has stopped, so
    // state 0 does not yet mean that the events are there.
    gui_test::pump_until([this] { return track(4).m_event_list.count() >= 3; }, 2000);
    seq32_close_midi_input_ports();
    std::vector<int> notes;
    // Only note-ons are compared, so other events in the track do not matter.
    for (std::uint32_t i = 0; i < track(4).m_event_list.count(); ++i)
        if (is_note_on_status(track(4).m_event_list[i].status)) notes.push_back(track(4).m_event_list[i].data1);
    EXPECT_EQ(notes, (std::vector<int>{64, 67}));
    EXPECT_EQ(track(4).m_kind, TRACK_KIND_MIDI);
}
