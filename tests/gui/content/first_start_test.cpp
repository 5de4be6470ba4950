// The program's first start with the shipped content: "Normal.cmt" opens as "New Song 1"
// with Compose on, F7 composes it as one undo step and keeps its chords, and a later File
// New offers every shipped template ("Normal" preselected), each of which composes with
// its band style and closes with that band style's ending.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/CTransportBar.h"
#include "core/app/transport_readouts.h"
#include "core/measures/CMeasureTemplateItem.h"
#include "gui/controls/CSuggestionEdit.h"
#include "measures/new_song_sheet.h"
#include "gui/base/command_ids.h"
#include "core/base/data_folders.h"
#include "core/base/settings_values.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CVorbelDoc.h"
#include "common/song_chords.h"
#include "gui_test_support.h"
#include "core/song/CSong.h"
#include "core/styles/compiler_setup.h"

#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/choicdlg.h>
#include <wx/testing.h>
#include <wx/uiaction.h>

#include <filesystem>

// Answers File New's template choice with a row and notes the rows it offered.
template <>
class wxExpectModal<wxSingleChoiceDialog> : public wxExpectModalBase<wxSingleChoiceDialog> {
public:
    explicit wxExpectModal(int row) : m_row(row) {}
    mutable std::vector<std::string> rows;
    mutable int offered_selection = -2;

protected:
    int OnInvoked(wxSingleChoiceDialog* dlg) const override {
        offered_selection = dlg->GetSelection();
        for (wxWindow* child : dlg->GetChildren())
            if (auto* list = dynamic_cast<wxListBox*>(child))
                for (unsigned i = 0; i < list->GetCount(); ++i) rows.push_back(list->GetString(i).utf8_string());
        dlg->SetSelection(m_row);
        return wxID_OK;
    }

private:
    int m_row;
};

namespace {

namespace fs = std::filesystem;

std::vector<CVorbelDoc*> open_docs() {
    std::vector<CVorbelDoc*> docs;
    wxGetApp().collect_open_documents(docs);
    return docs;
}

bool compose_enabled(CVorbelDoc* doc) {
    wxUpdateUIEvent e(menu_id(cmd::COMPOSE));
    e.SetEventObject(doc);
    doc->ProcessEvent(e);
    return e.GetSetEnabled() && e.GetEnabled();
}

int notes_of(const CSongTrack& t, uint32_t from = 0, uint32_t to = UINT32_MAX) {
    int n = 0;
    for (uint32_t i = 0; i < t.m_event_list.count(); ++i) {
        const EVENT32& e = t.m_event_list[i];
        n += is_note_on_status(e.status) && e.clocks >= from && e.clocks < to;
    }
    return n;
}

// Every musician of the song's band style has notes on its track, its ending's band
// strikes the last measure, and every drum fill item has fill notes over its measure's
// second half.
void expect_composed_by_its_band(CSong& song, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(song.m_isr_song->band_style_count(), 2);
    const BAND_STYLE& band = song.m_isr_song->band_styles[0];
    const BAND_STYLE& ending = song.m_isr_song->band_styles[1];
    EXPECT_TRUE(ending.flags & BAND_IS_ENDING);
    // The last hit, a player's push a few clocks early included.
    const uint32_t last = song.m_time_sig_list.measure_start_at(song.m_punch_out) - 15;
    for (const MUSICIAN_STYLE& m : ending.musicians) {
        const CSongTrack* t = song.find_track_by_id(m.track_id);
        ASSERT_NE(t, nullptr) << m.name;
        EXPECT_GT(notes_of(*t, last), 0) << m.name << " of the ending";
    }
    for (const MUSICIAN_STYLE& m : band.musicians) {
        if (m.composer_type == COMPOSER_DRUM_FILL) continue;
        const CSongTrack* t = song.find_track_by_id(m.track_id);
        ASSERT_NE(t, nullptr) << m.name;
        EXPECT_GT(notes_of(*t), 8) << m.name;
    }
    const CSongTrack* fills = song.m_tracks.find_drum_fill_track(false);
    ASSERT_NE(fills, nullptr);
    ASSERT_GT(song.m_drum_fill_list.count(), 0u);
    for (uint32_t i = 0; i < song.m_drum_fill_list.count(); ++i) {
        const EVENT32& item = song.m_drum_fill_list[i];
        if (item.status != EV_MEASURE_ITEM) continue;
        const uint32_t next = item.clocks + song.measure_length_at(item.clocks);
        EXPECT_GT(notes_of(*fills, next - song.measure_length_at(item.clocks) / 2, next), 0) << "fill at " << item.clocks;
    }
}

struct NoReplay {
    int saved = g_settings_values.composer_replay_after_compose;
    NoReplay() { g_settings_values.composer_replay_after_compose = 0; }
    ~NoReplay() { g_settings_values.composer_replay_after_compose = saved; }
};

}  // namespace

// (The names sort first: these run on the song start-up opened.)
TEST(AFirstStart, OpensNormalAsNewSong1WithComposeEnabled) {
    const std::vector<CVorbelDoc*> docs = open_docs();
    ASSERT_EQ(docs.size(), 1u);
    CVorbelDoc* doc = docs.front();
    EXPECT_EQ(doc->GetTitle().utf8_string(), "New Song 1");
    EXPECT_FALSE(doc->has_been_saved());
    EXPECT_FALSE(doc->IsModified());
    CSong& song = doc->song();
    ASSERT_EQ(song.m_isr_song->band_style_count(), 2);
    EXPECT_STREQ(song.m_isr_song->band_styles[0].name, "Pop 8ths");
    EXPECT_STREQ(song.m_isr_song->band_styles[1].name, "Pop 8ths Ending");
    EXPECT_TRUE(compose_enabled(doc));
    // The data root got the shipped compiler setups, and start-up took the default one.
    for (const char* preset : {"Default Compiler Setup", "Drum part", "Bass part", "Melody part",
                               "Rhythm part using notes from recorded riff"})
        EXPECT_TRUE(fs::exists(g_data_folder + "Compiler/" + preset + ".csp")) << preset;
    EXPECT_EQ(g_default_compiler_setup.compile_kind, COMPILE_KIND_FIXUP);
}

TEST(AFirstStart, F7ComposesTheFirstSongAsOneUndoStepKeepingItsChords) {
    NoReplay no_replay;
    CVorbelDoc* doc = wxGetApp().get_active_document();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->get_undo_manager()->undo_count(), 0);
    const auto written = chords_of(doc->song());
    ASSERT_EQ(written.size(), 16u);
    g_main_frame->SetFocus();
    ASSERT_TRUE(gui_test::activate(g_main_frame));
    gui_test::key(WXK_F7);
    ASSERT_TRUE(gui_test::pump_until([&] { return doc->get_undo_manager()->undo_count() > 0; }, 5000))
        << "F7 did not reach the song";
    EXPECT_EQ(doc->get_undo_manager()->undo_count(), 1);
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Compose 1.1.000 to 17.1.000");
    EXPECT_EQ(g_main_frame->shown_pane_text(),
              "Composed measures 1 to 16 (the punch range; select measures to compose others)");
    EXPECT_EQ(chords_of(doc->song()), written) << "F7 wrote other chords than the template's";
    expect_composed_by_its_band(doc->song(), "Normal");
    doc->Modify(false);   // no save question at exit
}

// The first start's song as a user goes on with it: Select All Measures spans the same 16
// measures after F7 as before it, and F7 on them composes those 16; "g7" typed on
// measure 20 takes the ending there and the PUNCH read-out shows the punch range that
// went along at once; Select All Measures and F7 then compose the 20 measures.
TEST(AFirstStart, F7KeepsTheSongsMeasuresAndAChordPastItsEndGrowsThemAndThePunch) {
    NoReplay no_replay;
    CVorbelDoc* doc = wxGetApp().get_active_document();
    ASSERT_NE(doc, nullptr);
    CSong& song = doc->song();
    CUndoManager& undo = *doc->get_undo_manager();
    struct Unmodified {   // no save question at exit, however the test ends
        CVorbelDoc* doc;
        ~Unmodified() { doc->Modify(false); }
    } unmodified{doc};
    const uint32_t measure = song.m_time_sig_list.measure_to_clocks(1);
    ASSERT_TRUE(gui_test::activate(g_main_frame));
    g_main_frame->SetFocus();
    // Ctrl+Z back to the song as it started (an F7 before this test).
    for (int tries = 0; undo.undo_count() > 0 && tries < 10; ++tries) gui_test::key('Z', wxMOD_CONTROL);
    ASSERT_EQ(undo.undo_count(), 0);
    const auto select_all = [&] {
        gui_test::key('M', wxMOD_CONTROL | wxMOD_SHIFT);   // Select > Select All Measures
        return std::pair(song.get_select_from(), song.get_select_to());
    };
    const auto f7 = [&] {
        const int steps = undo.undo_count();
        gui_test::key(WXK_F7);
        return gui_test::pump_until([&] { return undo.undo_count() > steps; }, 20000);
    };
    const auto selected = select_all();
    EXPECT_EQ(selected, std::pair(0u, 16 * measure));
    // Select > Unselect All Measures (by its letters): F7 takes the punch range.
    gui_test::use_popup(g_main_frame, [] { wxUIActionSimulator().Char('l', wxMOD_ALT); },
                        menu_id(cmd::UNSELECT_ALL_MEASURES));
    ASSERT_TRUE(gui_test::pump_until([&] { return !song.has_selection(); }));
    ASSERT_TRUE(f7());
    EXPECT_EQ(select_all(), selected) << "the song grew with F7";
    ASSERT_TRUE(f7());
    EXPECT_EQ(g_main_frame->shown_pane_text(), "Composed measures 1 to 16 (the selected measures)");

    // View > Measures (Ctrl+2), a click on the first measure's number, Ctrl+Right to
    // measure 20, "g7" Enter.
    gui_test::key('2', wxMOD_CONTROL);
    CMeasuresView* sheet_view = nullptr;
    ASSERT_TRUE(gui_test::pump_until([&] { return (sheet_view = gui_test::measures_view_of(doc)) != nullptr; }))
        << "Ctrl+2 opened no chord sheet";
    gui_test::pump_until_idle();
    CMeasuresCanvas* sheet = sheet_view->canvas();
    ASSERT_TRUE(gui_test::click_at(sheet, gui_test::measure_item_point(sheet, 0, MEASURE_ITEM_KINDS::MEASURE_NUMBER, 2)));
    for (int m = 1; m < 20; ++m) gui_test::key(WXK_RIGHT, wxMOD_CONTROL);
    ASSERT_EQ(sheet->navigator().cursor(), 19 * measure);
    const std::string punch_out_before = g_transport_bar->field_text(FIELD_PUNCH_OUT);
    EXPECT_EQ(punch_out_before, right_aligned("17.1.000", 10));
    ASSERT_TRUE(gui_test::act_until([] { gui_test::key('g'); },
                                    [&] { return sheet->chord_edit() && sheet->chord_edit()->is_open(); },
                                    gui_test::scaled_ms(1000)));
    gui_test::key('7');
    gui_test::key(WXK_RETURN);
    EXPECT_EQ(song.m_punch_out + 1, 20 * measure);
    EXPECT_EQ(g_transport_bar->field_text(FIELD_PUNCH_OUT), right_aligned("21.1.000", 10))
        << "the PUNCH read-out stayed at" << punch_out_before;
    gui_test::keep_window_shot(g_main_frame, "issue-111-punch-after-g7-on-measure-20");

    EXPECT_EQ(select_all(), std::pair(0u, 20 * measure));
    ASSERT_TRUE(f7());
    EXPECT_EQ(g_main_frame->shown_pane_text(), "Composed measures 1 to 20 (the selected measures)");
    EXPECT_EQ(select_all(), std::pair(0u, 20 * measure)) << "the song grew with F7";
}

TEST(FileNewTemplates, EveryShippedTemplateIsOfferedAndComposesWithItsBandStyle) {
    NoReplay no_replay;
    CMainApp& app = wxGetApp();
    const std::vector<std::string> expected = {"-- New Empty Song --", "Bossa",         "Country Waltz",
                                               "Medium Swing",         "Normal",        "Pop 8ths",
                                               "Rock Straight",        "Slow Ballad"};
    for (std::size_t row = 1; row < expected.size(); ++row) {
        wxExpectModal<wxSingleChoiceDialog> choose(static_cast<int>(row));
        wxTEST_DIALOG(app.on_file_new(), choose);
        EXPECT_EQ(choose.rows, expected);
        EXPECT_EQ(choose.offered_selection, 4);   // "Normal"
        CVorbelDoc* doc = app.get_active_document();
        ASSERT_NE(doc, nullptr);
        EXPECT_FALSE(doc->has_been_saved());
        wxCommandEvent compose(wxEVT_MENU, menu_id(cmd::COMPOSE));
        doc->ProcessEvent(compose);
        EXPECT_EQ(doc->get_undo_manager()->undo_count(), 1) << expected[row];
        expect_composed_by_its_band(doc->song(), expected[row]);
        doc->Modify(false);
        app.doc_manager()->CloseDocument(doc, true);
    }
}
