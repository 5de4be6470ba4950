// The piano roll's window model without a display: measure tables of riffs and
// songs, zoom limits, scrolling, the pane layout with its degenerate sizes, the view
// settings and a riff's view state kept through its style file.
#include "core/base/settings_values.h"
#include "core/pianoroll/CPianoRollModel.h"
#include "core/document/document_hints.h"
#include "core/grid/track_list_clipboard.h"
#include "core/fileio/style_files.h"
#include "fileio/test_style_files_fixture.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"

#include <gtest/gtest.h>

namespace {

CVorbelDoc* const SOME_DOC = reinterpret_cast<CVorbelDoc*>(0x10);   // never dereferenced here

// A store with one band style of the signature, one musician, groove and riff.
struct RiffFixture {
    CSong song;
    CEventList list;
    BAND_STYLE* band = nullptr;
    MUSICIAN_STYLE* musician = nullptr;
    VORBIN_STYLE* groove = nullptr;
    RIFF* riff = nullptr;

    RiffFixture(int numerator, int denominator) {
        ISR_SONG& store = *song.m_isr_song;
        EXPECT_EQ(song.add_band_styles(1), 0);
        band = &store.band_styles[0];
        band->time_sig_numerator = std::uint8_t(numerator);
        band->time_sig_denominator = std::uint8_t(denominator);
        EXPECT_EQ(song.add_musicians(band, 1, MUSICIAN_DRUMMER, -1), 0);
        musician = &band->musicians[0];
        EXPECT_EQ(song.add_grooves(musician, 1), 0);
        groove = &musician->grooves[0];
        EXPECT_EQ(song.add_riffs(groove, 1), 0);
        riff = &groove->riffs[0];
    }
    bool attach(CPianoRollModel& m) { return m.attach_riff(&list, &song, SOME_DOC, band, musician, groove, riff); }
};

}  // namespace

TEST(PianoRollMeasures, RiffSignatureRulesEveryMeasure) {
    RiffFixture three_four(3, 4);
    CPianoRollModel m;
    ASSERT_TRUE(three_four.attach(m));
    EXPECT_EQ(m.m_measures.count(), 1u);
    for (int i : {0, 1, 7, 250}) EXPECT_EQ(m.m_measures.measure_start(i), std::uint32_t(i) * 360);
    EXPECT_EQ(m.m_measures.measure_at(360 * 40 + 359), 40);
    int measure = 0, beat = 0, tick = 0;
    m.m_measures.clocks_to_mbt(360 * 5 + 250, measure, beat, tick);
    EXPECT_EQ(CPianoRollMeasures::format_mbt(measure, beat, tick, false), "6.3.010");
    EXPECT_EQ(CPianoRollMeasures::format_mbt(measure, beat, tick, true), "6:3:010");

    RiffFixture four_four(4, 4);
    CPianoRollModel m4;
    ASSERT_TRUE(four_four.attach(m4));
    EXPECT_EQ(m4.m_measures.entry(0).end, 480u);
    EXPECT_EQ(m4.m_measures.measure_start(3), 1440u);

    // A damaged signature counts as 4 to the piano roll; nothing divides by zero.
    RiffFixture damaged(3, 0);
    CPianoRollModel md;
    ASSERT_TRUE(damaged.attach(md));
    EXPECT_EQ(md.m_measures.measure_start(2), 720u);

    // Every pointer is needed.
    CPianoRollModel refused;
    EXPECT_FALSE(refused.attach_riff(&three_four.list, &three_four.song, SOME_DOC, three_four.band,
                                     three_four.musician, three_four.groove, nullptr));
    EXPECT_FALSE(refused.riff_mode());
}

TEST(PianoRollMeasures, TrackTableFollowsTheSongsSignaturesAndPads) {
    CSong song;
    song.m_time_sig_list.set_hold(false);
    song.m_time_sig_list.ensure_start_time_sig();
    song.m_time_sig_list.append_time_sig(960, 6, 8);   // measure 2 on
    CSongTrack& track = *song.m_tracks.get_at(0);
    track.m_event_list.append_event(960 + 360 * 3, 0x90, 60, 100, 10);
    g_settings_values.piano_roll_end_padding_measure_count = 8;
    CPianoRollModel m;
    ASSERT_TRUE(m.attach_track(&track.m_event_list, &song, SOME_DOC));
    // Measures 0, 1 of 4/4, then 6/8: the song ends at the start of measure 6; with 8
    // measures of padding the table runs through measure 14.
    EXPECT_EQ(m.m_measures.count(), 15u);
    EXPECT_EQ(m.m_measures.entry(1).end, 960u);
    EXPECT_EQ(m.m_measures.entry(2).denominator, 8);
    EXPECT_EQ(m.m_measures.measure_start(3), 960u + 360u);
    // Past the table the last length goes on.
    const int count = int(m.m_measures.count());
    EXPECT_EQ(m.m_measures.measure_start(count + 2), m.m_measures.entry(count - 1).end + 2 * 360u);
    EXPECT_EQ(m.hscroll_max(), count + 100);
}

TEST(PianoRollModel, ZoomStopsAtItsLimits) {
    CPianoRollModel m;
    EXPECT_EQ(m.m_clocks_per_pixel, 4);
    EXPECT_EQ(m.m_row_height, 8);
    m.set_h_level(0);
    EXPECT_FALSE(m.h_zoom_in());
    EXPECT_EQ(m.m_h_level, 0);
    EXPECT_EQ(m.m_clocks_per_pixel, 1);
    m.set_v_level(12);
    EXPECT_FALSE(m.v_zoom_out());
    EXPECT_EQ(m.m_v_level, 12);
    EXPECT_EQ(m.m_row_height, 4);
    EXPECT_TRUE(m.h_zoom_out());
    EXPECT_EQ(m.m_clocks_per_pixel, 2);
}

TEST(PianoRollModel, CoordinatesRoundTowardTheLeftEdge) {
    CPianoRollModel m;
    m.m_left_clock = 480;
    m.set_h_level(2);   // 4 clocks a pixel
    EXPECT_EQ(m.x_of(487), 1);
    EXPECT_EQ(m.x_of(473), -1);
    EXPECT_EQ(m.clock_at(-5), 480u);
    EXPECT_EQ(m.clock_at(10), 520u);
    m.m_top_note = 71;
    m.set_v_level(9);   // 10-pixel rows
    EXPECT_EQ(m.y_of(70), 10);
    EXPECT_EQ(m.note_at(19), 70);
    EXPECT_EQ(m.note_at(-1), 72);
}

TEST(PianoRollModel, HorizontalScrolling) {
    CPianoRollModel m;
    m.m_left_clock = 90;
    EXPECT_TRUE(m.scroll_h(PR_LINE_BACK));
    EXPECT_EQ(m.m_left_clock, 0u);
    EXPECT_FALSE(m.scroll_h(PR_LINE_BACK));
    EXPECT_FALSE(m.scroll_h(PR_PAGE_BACK));
    m.m_left_clock = 700;   // inside measure 1
    EXPECT_TRUE(m.scroll_h(PR_PAGE_FORWARD));
    EXPECT_EQ(m.m_left_clock, 960u);
    EXPECT_TRUE(m.scroll_h(PR_PAGE_BACK));
    EXPECT_EQ(m.m_left_clock, 480u);
    EXPECT_TRUE(m.scroll_h(PR_THUMB, 101));   // the last position: 100 measures past the table
    EXPECT_EQ(m.m_left_clock, 101u * 480);
    EXPECT_EQ(m.hscroll_pos(), 101);
}

TEST(PianoRollModel, VerticalScrollingKeepsNotesReachable) {
    CPianoRollModel m;
    const int rows = 30;
    m.m_top_note = 127;
    EXPECT_FALSE(m.scroll_v(PR_LINE_BACK, rows));
    EXPECT_TRUE(m.scroll_v(PR_PAGE_FORWARD, rows));
    EXPECT_EQ(m.m_top_note, 112);
    EXPECT_TRUE(m.scroll_v(PR_PAGE_FORWARD, rows, true));
    EXPECT_EQ(m.m_top_note, 82);
    m.m_top_note = 40;
    EXPECT_TRUE(m.scroll_v(PR_PAGE_FORWARD, rows, true));
    EXPECT_EQ(m.m_top_note, 29);   // rows - 1: note 0 stays at the bottom
    EXPECT_FALSE(m.scroll_v(PR_LINE_FORWARD, rows));
    // The thumb at its end never gives a top note under 5.
    EXPECT_TRUE(m.scroll_v(PR_THUMB, rows, false, 127));
    EXPECT_EQ(m.m_top_note, 5);
    // A short note area raises the top note to the visible rows - 1.
    m.set_v_level(9);   // 10-pixel rows
    EXPECT_TRUE(m.fit_top_note(100));
    EXPECT_EQ(m.m_top_note, 9);
    EXPECT_EQ(m.vscroll_max(100), 118);
    EXPECT_FALSE(m.fit_top_note(40));
}

// A riff opened without a view of its own shows its notes: a bass line far under the top
// note the last piano roll left comes into the middle of the note area; notes in view
// already, or none, leave the view as it is.
TEST(PianoRollScrolling, NotesOutOfViewAreBroughtIntoIt) {
    RiffFixture bass(4, 4);
    CPianoRollModel m;
    ASSERT_TRUE(bass.attach(m));
    m.set_v_level(9);   // 10-pixel rows: 20 rows in 200 pixels
    m.m_top_note = 71;
    EXPECT_FALSE(m.bring_notes_into_view(200)) << "no notes";
    for (int note : {36, 40, 43}) bass.list.append_event(std::uint32_t(note) * 10, 0x90, std::uint8_t(note), 100, 60);
    EXPECT_TRUE(m.bring_notes_into_view(200));
    EXPECT_EQ(m.m_top_note, 43 + (20 - 8) / 2);
    EXPECT_FALSE(m.bring_notes_into_view(200)) << "in view already";
    // More notes than rows: the highest one a row under the top.
    bass.list.append_event(500, 0x90, 90, 100, 60);
    EXPECT_TRUE(m.bring_notes_into_view(200));
    EXPECT_EQ(m.m_top_note, 91);
    // Never above the top of the keyboard.
    bass.list.append_event(600, 0x90, 127, 100, 60);
    m.m_top_note = 50;
    EXPECT_TRUE(m.bring_notes_into_view(200));
    EXPECT_EQ(m.m_top_note, 127);
}

TEST(PianoRollModel, LayoutAndItsFallbackForSmallWindows) {
    CPianoRollModel m;
    m.set_drum_mode(0);
    m.m_controller_height = 60;
    auto r = m.layout(800, 600);
    EXPECT_EQ(r[PR_TOOLBAR], (PIANO_ROLL_RECT{0, 0, 784, 34}));
    EXPECT_EQ(r[PR_EDIT_AREA], (PIANO_ROLL_RECT{75, 51, 709, 600 - 16 - 34 - 17 - 5 - 60}));
    EXPECT_EQ(r[PR_SPLITTER].y, 51 + r[PR_EDIT_AREA].height);
    EXPECT_EQ(r[PR_CONTROLLERS], (PIANO_ROLL_RECT{75, r[PR_SPLITTER].y + 5, 725, 60}));
    EXPECT_EQ(r[PR_H_ZOOM_OUT], (PIANO_ROLL_RECT{768, 584, 16, 16}));
    EXPECT_EQ(r[PR_V_ZOOM_IN].y, 584 - 60 - 5 - 32);

    // Too small for the note rows: they get 500 pixels, the lane goes below them.
    r = m.layout(200, 100);
    EXPECT_EQ(r[PR_KEYS].height, 500);
    EXPECT_EQ(r[PR_EDIT_AREA].height, 500);
    EXPECT_EQ(r[PR_SPLITTER].y, 51 + 500);
    for (const PIANO_ROLL_RECT& p : r) {
        EXPECT_GE(p.y, 0);
        EXPECT_GE(p.height, 0);
    }
    m.set_drum_mode(2);
    EXPECT_EQ(m.m_keys_width, g_settings_values.piano_roll_drums_legend_width);
}

TEST(PianoRollModel, PlayPositionOutsideTheViewScrollsToItsMeasure) {
    CPianoRollModel m;
    m.m_left_clock = 0;
    EXPECT_FALSE(m.follow_play_position(700, 400));   // 400 pixels x 4 clocks: visible
    EXPECT_EQ(m.m_play_position, 700u);
    EXPECT_TRUE(m.follow_play_position(5000, 400));
    EXPECT_EQ(m.m_left_clock, 4800u);   // the start of measure 10
}

TEST(PianoRollModel, SettingsAreClampedOnLoad) {
    piano_roll_top_note = 300;
    piano_roll_hzoom_level = -4;
    piano_roll_vzoom_level = 40;
    piano_roll_stored_controller_height = 0;
    piano_roll_snap_clocks = 0;
    piano_roll_initial_width = 10;
    CPianoRollModel m;
    m.load_settings();
    EXPECT_EQ(m.m_top_note, 127);
    EXPECT_EQ(m.m_h_level, 0);
    EXPECT_EQ(m.m_v_level, 12);
    EXPECT_EQ(m.m_stored_controller_height, 127);
    EXPECT_EQ(m.m_snap_on, 0);
    EXPECT_EQ(m.m_initial_width, 400);
    m.m_snap_on = 1;
    m.m_snap_clocks = 60;
    for (auto [in, out] : {std::pair{29u, 0u}, {30u, 60u}, {89u, 60u}, {90u, 120u}}) EXPECT_EQ(m.snap(in), out);
    m.save_settings(0, 0);
    EXPECT_EQ(piano_roll_snap_clocks, 60);
    EXPECT_EQ(piano_roll_top_note, 127);
}

using RiffViewStateFile = test::StyleFileTest;

TEST_F(RiffViewStateFile, RiffViewStateTravelsWithTheStyleFile) {
    CSong s;
    test::fill_store(s);
    BAND_STYLE& band = s.m_isr_song->band_styles[0];
    MUSICIAN_STYLE& musician = band.musicians[0];
    RIFF& riff = musician.grooves[0].riffs[0];
    riff.riff_bytes[0] = 255;   // a new riff: nothing stored yet
    CEventList list;
    CPianoRollModel before;
    before.restore_riff_view_state(&riff);
    EXPECT_EQ(before.m_top_note, 71);
    ASSERT_TRUE(before.attach_riff(&list, &s, SOME_DOC, &band, &musician, &musician.grooves[0], &riff));
    before.m_top_note = 88;
    before.set_h_level(5);
    before.set_v_level(3);
    before.m_controller_height = 44;
    before.m_stored_controller_height = 90;
    before.m_lane_kind = 1;
    before.m_lane_controller = 7;
    before.m_snap_clocks = 15;
    before.store_riff_view_state();

    const std::string path = (dir / "drums.msty").string();
    test::install_user_patch_style_patch();
    ASSERT_EQ(save_musician_style_file(s, path, &musician), 0);
    CSong loaded;
    ASSERT_EQ(loaded.add_band_styles(1), 0);
    ASSERT_EQ(load_musician_style_file(loaded, path, &loaded.m_isr_song->band_styles[0], false), 0);
    const RIFF& back = loaded.m_isr_song->band_styles[0].musicians[0].grooves[0].riffs[0];
    CPianoRollModel after;
    after.restore_riff_view_state(&back);
    EXPECT_EQ(after.m_top_note, 88);
    EXPECT_EQ(after.m_h_level, 5);
    EXPECT_EQ(after.m_clocks_per_pixel, 10);
    EXPECT_EQ(after.m_v_level, 3);
    EXPECT_EQ(after.m_row_height, 22);
    EXPECT_EQ(after.m_controller_height, 44);
    EXPECT_EQ(after.m_stored_controller_height, 90);
    EXPECT_EQ(after.m_lane_kind, 1);
    EXPECT_EQ(after.m_lane_controller, 7);
    EXPECT_EQ(after.m_snap_clocks, 15);
    EXPECT_EQ(after.m_snap_on, 1);
}

TEST(PianoRollHints, WhatTheViewDoes) {
    CEventList shown, other;
    DOCUMENT_HINT for_other;
    for_other.has_object = true;
    for_other.items = {&other};
    DOCUMENT_HINT for_shown = for_other;
    for_shown.items.push_back(&shown);
    DOCUMENT_HINT no_array;   // no object: concerns every list
    const std::vector<const CEventList*> none;
    struct Case {
        int hint;
        const DOCUMENT_HINT* payload;
        PIANO_ROLL_HINT_ACTION action;
    } cases[] = {
        {HINT_TRACK_EVENTS_CHANGED, &for_other, PR_HINT_NOTHING},
        {HINT_TRACK_EVENTS_CHANGED, &no_array, PR_HINT_REPAINT},
        {HINT_TRACK_EVENTS_CHANGED, nullptr, PR_HINT_REPAINT},
        {HINT_RANGE_EDITED, &for_shown, PR_HINT_REPAINT},
        {HINT_TRACKS_DELETED, &for_other, PR_HINT_NOTHING},
        {HINT_TRACKS_DELETED, &for_shown, PR_HINT_CLOSE},
        {HINT_TRACKS_DELETED, &no_array, PR_HINT_CLOSE},
        {HINT_TIME_SIGS_CHANGED, nullptr, PR_HINT_REBUILD},
        {HINT_CURRENT_CLOCKS, &no_array, PR_HINT_PLAY_POSITION},
        {HINT_TIME_SELECTION_CHANGED, &no_array, PR_HINT_REPAINT},
        {HINT_TRACK_PATCH_CHANGED, &for_shown, PR_HINT_NOTHING},   // names tracks, not lists
        {HINT_LOOP_CHANGED, nullptr, PR_HINT_NOTHING},
    };
    for (const Case& c : cases) EXPECT_EQ(piano_roll_hint_action(c.hint, c.payload, &shown, none), c.action) << c.hint;
    EXPECT_EQ(piano_roll_hint_action(HINT_TRACK_CHANNEL_CHANGED, &for_other, &shown, {&other, &shown}), PR_HINT_KEYS);
}

TEST(PianoRollClipboard, CopyTakesTheMeasureAtThePositionOrTheMarkedEvents) {
    CSong song;
    song.m_time_sig_list.set_hold(false);
    song.m_time_sig_list.ensure_start_time_sig();
    CEventList& list = song.m_tracks.get_at(1)->m_event_list;
    song.m_tracks.get_at(1)->m_kind = TRACK_KIND_MIDI;
    list.append_event(500, 0x90, 60, 100, 60);
    list.append_event(700, 0x90, 62, 100, 60);
    song.set_current_clocks_quiet(1000);   // in measure 2
    SONG_COPY_SETTINGS record{};
    copy_or_cut_track_list(song, list, record, false);
    EXPECT_EQ(record.from, 960);
    EXPECT_EQ(record.thru, 1439);
    EXPECT_EQ(record.track_scope, 1);
    EXPECT_EQ(record.track_index, 1);
    EXPECT_EQ(record.include_track_events, 1);
    list[1].flags |= EVF_SELECTED;
    copy_or_cut_track_list(song, list, record, false);
    EXPECT_EQ(record.track_scope, 7);   // only the marked events
    song.set_selection(480, 960, false, nullptr);
    copy_or_cut_track_list(song, list, record, false);
    EXPECT_EQ(record.track_scope, 1);   // a time selection wins over the marks
    EXPECT_EQ(record.from, 480);
    EXPECT_EQ(record.thru, 959);
}
