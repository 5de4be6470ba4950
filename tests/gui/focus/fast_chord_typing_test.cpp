// A 16-chord sheet typed fast right after a click from the tracks window: each chord's
// keys 10 ms apart, Ctrl+Right (or Space) to the next measure between them. Every chord is stored
// whole, also when the program's queued work runs only after all the keys (a busy
// machine): the keys that come while the chord edit opens, moves or closes wait their turn.
#include "focus_support.h"
#include "measures/new_song_sheet.h"

#include "core/base/settings_values.h"
#include "core/document/measure_chords.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/view_window_commands.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <wx/aui/auibook.h>
#include <wx/uiaction.h>

#include <cctype>

namespace {

const char* const TYPED[16] = {"c",  "am7", "f",   "g7",  "ebmaj7", "g7sus4", "dm",    "e7",
                               "bb", "em7", "a7",  "dm7", "gm",     "c7",     "fmaj7", "bbm"};

struct TYPING {
    const char* name;
    bool busy;    // the queued work waits while the keys are typed
    bool space;   // Space between the chords, else Ctrl+Right
};

class FastChordTyping : public ::testing::TestWithParam<TYPING> {
protected:
    void SetUp() override {
        gui_test::open_new_song_sheet(doc, view);
        if (HasFatalFailure()) return;
        g_settings_values.measures_view_allow_chord_entry_with_shift_key = 0;
        tracks = dynamic_cast<CTracksView*>(doc->find_tracks_view());
        ASSERT_NE(tracks, nullptr);
        stack_song_windows(tracks, view, g_main_frame->GetNotebook()->GetClientSize().y / 2);
        for (wxView* v : {static_cast<wxView*>(view), static_cast<wxView*>(tracks)})
            static_cast<wxAuiMDIChildFrame*>(v->GetFrame())->Activate();
        gui_test::display_caught_up();
    }
    void TearDown() override {
        g_settings_values = saved_settings;
        if (view) view->canvas()->close_chord_edit();
        gui_test::close_song(doc);
    }
    std::string chord_at(std::uint32_t clock) {
        EVENT32* c = chord_exactly_at(doc->song(), clock);
        return c ? chord_name_at_position(doc->song(), *c) : "";
    }

    SETTINGS_VALUES saved_settings = g_settings_values;
    CVorbelDoc* doc = nullptr;
    CMeasuresView* view = nullptr;
    CTracksView* tracks = nullptr;
};

TEST_P(FastChordTyping, EveryChordOfASheetTypedAfterAClickFromTheTracksWindowIsStored) {
    CMeasuresCanvas* canvas = view->canvas();
    CTracksGrid& grid = *tracks->grid();
    wxRect cell;
    grid.get_cell_rect(cell, 0, 1);
    focus_test::click(&grid, cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
    ASSERT_TRUE(gui_test::pump_until([&] { return wxGetApp().get_active_view() == tracks; }));
    // The first click into the sheet, on measure 1; the keys follow at once.
    wxUIActionSimulator sim;
    gui_test::pointer_to(canvas->ClientToScreen(gui_test::measure_item_point(canvas, 0, MEASURE_ITEM_KINDS::STAFF, 4)));
    {
        std::unique_ptr<gui_test::QueuedWorkWaits> busy;
        if (GetParam().busy) busy = std::make_unique<gui_test::QueuedWorkWaits>();
        sim.MouseClick();
        for (int i = 0; i < 16; ++i) {
            gui_test::type_keys(TYPED[i], 10);
            if (i == 15) sim.Char(WXK_RETURN);
            else if (GetParam().space) sim.Char(WXK_SPACE);
            else sim.Char(WXK_RIGHT, wxMOD_CONTROL);
            gui_test::pump_events(10);
        }
    }
    ASSERT_TRUE(gui_test::pump_until([&] { return canvas->chord_edit() == nullptr; }, 5000));
    gui_test::pump_until_idle();

    CTimeSigEventList& ts = doc->song().m_time_sig_list;
    for (int i = 0; i < 16; ++i) {
        std::string stored = TYPED[i];
        stored[0] = char(std::toupper(static_cast<unsigned char>(stored[0])));
        EXPECT_EQ(chord_at(ts.measure_to_clocks(i)), stored) << "measure " << i + 1;
    }
    EXPECT_EQ(wxGetApp().get_active_view(), view);
}

const TYPING TYPINGS[] = {
    {"Idle", false, false},
    {"QueuedWorkWaits", true, false},
    {"SpaceBetweenChordsQueuedWorkWaits", true, true},
};

INSTANTIATE_TEST_SUITE_P(Load, FastChordTyping, ::testing::ValuesIn(TYPINGS),
                         [](const ::testing::TestParamInfo<TYPING>& info) { return std::string(info.param.name); });

}  // namespace
