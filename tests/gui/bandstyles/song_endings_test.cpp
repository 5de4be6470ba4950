// A song from File > New "Normal" grown as a user grows it: a 24-bar blues typed over the
// template's 16 measures takes the template's ending along to measure 24; Load Band Style
// "Rock Straight" on measure 1 puts "Rock Straight Ending" there in place of the pop
// band's and says so on the status bar; Select All Measures and F7 compose every measure,
// keeping the chords typed, and the song plays to its end.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "core/base/settings_values.h"
#include "core/document/CUndoManager.h"
#include "core/measures/CMeasureTemplateItem.h"
#include "core/song/song_engine.h"
#include "gui/controls/CSuggestionEdit.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"
#include "common/song_chords.h"
#include "gui_test_support.h"
#include "measures/new_song_sheet.h"

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/uiaction.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Changes = std::vector<std::pair<int, std::string>>;

using gui_test::keys;
using gui_test::measures_view_of;
using gui_test::type;

// (1-based measure, band style name) of each band style change.
Changes changes_of(CSong& song) {
    Changes out;
    for (uint32_t i = 0; i < song.m_band_style_list.count(); ++i) {
        const EVENT32& ev = song.m_band_style_list[i];
        const BAND_STYLE* band = ev.status == EV_BAND_STYLE ? song.find_band_style(event_id(ev)) : nullptr;
        if (band) out.emplace_back(song.m_time_sig_list.measure_at(ev.clocks) + 1, band->name);
    }
    return out;
}

int note_ons(CSong& song, uint32_t from, uint32_t to) {
    int n = 0;
    for (int i = 0; i < song.m_tracks.get_size(); ++i) {
        const CEventList& list = song.m_tracks.get_at(i)->m_event_list;
        for (uint32_t e = 0; e < list.count(); ++e)
            n += is_note_on_status(list[e].status) && list[e].clocks >= from && list[e].clocks < to;
    }
    return n;
}

bool playing() { return (song_engine_isr_state() & 0xFF) != 0; }

TEST(SongEndings, ABluesFromNormalLoadedWithRockStraightClosesWithItsEndingAndPlaysToItsEnd) {
    const int replay = g_settings_values.composer_replay_after_compose;
    g_settings_values.composer_replay_after_compose = 0;
    CMainApp& app = wxGetApp();
    // File > New (Ctrl+N), "Normal" as offered.
    wxTEST_DIALOG(keys(g_main_frame, 'n', wxMOD_CONTROL), gui_test::Answering<wxSingleChoiceDialog>([](wxSingleChoiceDialog* dlg) {
                      EXPECT_EQ(dlg->GetSelection(), 4);   // "Normal"; row 0 is "-- New Empty Song --"
                      return wxID_OK;
                  }));
    CVorbelDoc* doc = app.get_active_document();
    ASSERT_NE(doc, nullptr);
    gui_test::settle_song_windows(doc, false);   // the song opens its chord sheet
    ASSERT_TRUE(gui_test::pump_until([&] { return measures_view_of(doc) != nullptr; }, 3000));
    CSong& song = doc->song();
    CMeasuresCanvas* sheet = measures_view_of(doc)->canvas();
    const uint32_t measure = song.m_time_sig_list.measure_to_clocks(1);
    ASSERT_EQ(changes_of(song), (Changes{{1, "Pop 8ths"}, {16, "Pop 8ths Ending"}}));

    // A click on the first measure's number, then the 24-bar blues typed, Ctrl+Right
    // between the measures.
    ASSERT_TRUE(gui_test::click_at(sheet, gui_test::measure_item_point(sheet, 0, MEASURE_ITEM_KINDS::MEASURE_NUMBER, 2)));
    ASSERT_EQ(sheet->navigator().cursor(), 0u);
    const char* blues[] = {"f7", "bb7", "f7", "f7", "bb7", "bb7", "f7", "f7", "c7", "bb7", "f7", "c7"};
    for (int m = 0; m < 24; ++m) {
        if (m > 0) type(WXK_RIGHT, wxMOD_CONTROL);
        ASSERT_EQ(sheet->navigator().cursor(), static_cast<uint32_t>(m) * measure);
        const char* chord = blues[m % 12];
        ASSERT_TRUE(gui_test::act_until([&] { type(chord[0]); },
                                        [&] { return sheet->chord_edit() && sheet->chord_edit()->is_open(); },
                                        gui_test::scaled_ms(1000)));
        for (const char* c = chord + 1; *c; ++c) type(*c);
        type(WXK_RETURN);
        ASSERT_TRUE(gui_test::pump_until([&] { return sheet->chord_edit() == nullptr; }, 2000));
    }
    // The template's ending went along with the chords, to the song's last measure.
    EXPECT_EQ(changes_of(song), (Changes{{1, "Pop 8ths"}, {24, "Pop 8ths Ending"}}));
    EXPECT_EQ(song.m_punch_out + 1, 24 * measure);
    const auto typed = chords_of(song);
    EXPECT_EQ(typed.size(), 24u);

    // Ctrl+Home, Load Band Style "Rock Straight.bsty" on measure 1: its own ending comes in.
    keys(sheet, WXK_HOME, wxMOD_CONTROL);
    ASSERT_EQ(sheet->navigator().cursor(), 0u);
    gui_test::load_band_style_at_cursor(sheet, "Rock Straight.bsty");
    EXPECT_EQ(changes_of(song), (Changes{{1, "Rock Straight"}, {24, "Rock Straight Ending"}}));
    EXPECT_EQ(g_main_frame->shown_pane_text(), "\"Rock Straight Ending\" replaces \"Pop 8ths Ending\" on measure 24");
    gui_test::pump_until_idle();
    gui_test::keep_window_shot(g_main_frame, "issue-100-rock-straight-ending");

    // Select > Select All Measures (Ctrl+Shift+M), F7: every measure composed, the chords kept.
    keys(sheet, 'M', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_TRUE(song.has_selection());
    const int steps = doc->get_undo_manager()->undo_count();
    keys(sheet, WXK_F7);
    ASSERT_TRUE(gui_test::pump_until([&] { return doc->get_undo_manager()->undo_count() > steps; }, 20000));
    EXPECT_EQ(g_main_frame->shown_pane_text(), "Composed measures 1 to 24 (the selected measures)");
    EXPECT_EQ(chords_of(song), typed);
    for (uint32_t m = 0; m < 24; ++m)
        EXPECT_GT(note_ons(song, m * measure, (m + 1) * measure), 0) << "measure " << m + 1 << " got no notes";
    EXPECT_EQ(note_ons(song, 23 * measure + measure / 8, 25 * measure), 0) << "the band plays on after its last hit";

    // Ctrl+Home, Ctrl+Right to measure 23 and Space: it plays through measure 24 and stops
    // there by itself.
    gui_test::LoopbackOutputs outputs;
    keys(sheet, WXK_HOME, wxMOD_CONTROL);
    for (int m = 1; m < 23; ++m) type(WXK_RIGHT, wxMOD_CONTROL);
    ASSERT_EQ(song.get_current_clocks(), 22 * measure);
    keys(sheet, WXK_SPACE);
    ASSERT_TRUE(gui_test::pump_until(playing, gui_test::scaled_ms(5000))) << "Space did not play";
    EXPECT_TRUE(gui_test::pump_until([] { return !playing(); }, gui_test::scaled_ms(20000))) << "it did not stop";
    // The song's position reaches the window after the engine stopped.
    EXPECT_TRUE(gui_test::pump_until([&] { return song.get_current_clocks() >= 24 * measure - measure / 8; }))
        << "it stopped at " << song.get_current_clocks() << ", before the song's end";

    g_settings_values.composer_replay_after_compose = replay;
    gui_test::close_song(doc);
}

}  // namespace
