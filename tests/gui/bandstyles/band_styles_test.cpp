// Band styles from the chord sheet: Shift+B opens the Load Style dialog on the shipped
// band styles and the chosen one is placed, composed and heard; "Load && Compose"
// auditions without closing; the dialog's mode, position text, drum variant and
// settings file; the Assignment Options dialog; New and Delete Current Band Style; a band
// style in another time signature than its measures named on the status bar.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "core/base/data_folders.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "common/waltz_fixture.h"
#include "gui/controls/CEnterNumberDlg.h"
#include "gui/controls/CValueEdit.h"
#include "core/document/CUndoManager.h"
#include "core/document/band_style_loads.h"
#include "gui/document/CLoadBandStyleOptionsDlg.h"
#include "gui/document/CLoadStyleDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "core/midi/sequencer_binding.h"
#include "core/platform/platform_midi.h"
#include "core/song/CSong.h"
#include "core/song/band_placement.h"
#include "core/song/style_tool_hooks.h"
#include "core/fileio/midi_song_import.h"
#include "core/fileio/style_files.h"
#include "core/styles/compiler_setup.h"
#include "core/stylebuilder/midi_to_style.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/measures/CChordPositionReadout.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresToolBar.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/measures/band_style_commands.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/generic/filectrlg.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace {

namespace fs = std::filesystem;
using StyleAnswer = gui_test::Answering<CLoadStyleDlg>;

// Found from the running program's own path, so the working directory does not matter; the data
// folders must lie beside the test executable.
fs::path shipped(const char* folder) {
    return fs::path(wxStandardPaths::Get().GetExecutablePath().utf8_string()).parent_path() / folder;
}

// The click is handled before this returns, with no mouse, focus or event queue involved, so a
// caller can check its effects on the next line. The event object is set for handlers that ask
// which button sent it.
void press(wxWindow* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// Selects the file's row in the dialog's list, as a click does.
bool select_file(CLoadStyleDlg* dlg, const std::string& name) {
    wxFileListCtrl* list = dlg->file_ctrl()->GetFileList();
    for (long row = 0; row < list->GetItemCount(); ++row) {
        // Clears the row before comparing it, so a row selected earlier does not stay selected
        // beside the wanted one.
        list->SetItemState(row, 0, wxLIST_STATE_SELECTED);
        if (list->GetItemText(row) == wxString::FromUTF8(name))
            list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                               wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    // False when no row bears the name, since by then the loop has cleared each row.
    return list->GetSelectedItemCount() == 1;
}

// Empty when no row is selected, because the search then gives -1.
std::string selected_file(CLoadStyleDlg* dlg) {
    wxFileListCtrl* list = dlg->file_ctrl()->GetFileList();
    const long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return row < 0 ? "" : list->GetItemText(row).utf8_string();
}

// Gives each test an empty song with a measures view of its own, the canvas focused for typed
// keys. Commands can go in as keys, or straight to the view through command() where the focus is
// of no concern.
class BandStyles : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are global to the program. `saved` took its copy when the fixture was
        // constructed, before these writes, and TearDown puts it back, so a test may change them
        // freely.
        g_settings_values.composer_replay_after_compose = 0;
        g_settings_values.band_style_path = shipped("Band Styles").string();
        g_settings_values.drum_style_path = shipped("Drum Styles").string();
        doc = wxGetApp().new_empty_song();
        ASSERT_NE(doc, nullptr);
        // The cast gives null if the template makes another kind of view, and the assertion then
        // ends the set-up before the canvas is used.
        view = dynamic_cast<CMeasuresView*>(wxGetApp().m_measures_template->CreateView(doc));
        ASSERT_NE(view, nullptr);
        canvas = view->canvas();
        gui_test::resize(wxGetTopLevelParent(view->GetFrame()), wxSize(1000, 700));
        canvas->SetFocus();
        // Focus may arrive only when events are handled, and a key typed earlier would go
        // elsewhere. The wait gives up after a second without failing, so tests that depend on the
        // focus wait for it again.
        gui_test::pump_until([this] { return wxWindow::FindFocus() == canvas; }, 1000);
    }
    void TearDown() override {
        g_settings_values = saved;
        // TearDown runs even after a failed assertion in SetUp, when there may be no document to
        // close.
        if (!doc) return;
        song().stop_if_playing();
        // An unmodified document closes without asking whether to save, a question that would hold
        // up the test run. Playback is stopped first, while the song still exists.
        doc->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(doc, true);
        gui_test::pump_until_idle();
    }
    CSong& song() { return doc->song(); }
    // Handled before it returns: a command that opens a modal dialog comes back only once the
    // dialog is answered, so such calls stand inside wxTEST_DIALOG.
    void command(int id) {
        wxCommandEvent e(wxEVT_MENU, menu_id(id));
        view->ProcessEvent(e);
    }
    bool enabled(int id) {
        // A fresh update event counts as disabled until a handler enables it, so a command that
        // nothing handles reads as off.
        wxUpdateUIEvent e(menu_id(id));
        view->ProcessEvent(e);
        return e.GetEnabled();
    }
    // `measure` counts from 1 while measure_to_clocks counts from 0: measure 3 in 4/4 becomes
    // measure_to_clocks(2), clock 960. A failed assertion here leaves only this helper; the
    // calling test goes on.
    void load(const char* name, int measure, int mode) {
        LOAD_STYLE_OPTIONS o;
        o.mode = mode;
        ASSERT_EQ(load_band_style_into_song(song(), (shipped("Band Styles") / (std::string(name) + ".bsty")).string(),
                                            song().m_time_sig_list.measure_to_clocks(measure - 1), o, nullptr),
                  1);
    }
    // Shift+B typed in the sheet and its dialog answered with the file name typed and OK;
    // `look` sees the dialog first. False when the dialog did not open.
    bool shift_b_load(const std::string& typed, const std::function<void(CLoadStyleDlg*)>& look = {}) {
        bool shown = false;
        StyleAnswer answer([&](CLoadStyleDlg* dlg) {
            shown = true;
            if (look) look(dlg);
            // Typed after `look` has run, so whatever `look` does to the dialog cannot replace the
            // name that OK will use.
            dlg->name_edit()->ChangeValue(wxString::FromUTF8(typed));
            press(dlg->find_item(FILE_OK_BUTTON_ID));
            return IDOK;
        });
        // The waiting is part of the tested code, because the answer is in force only while the
        // macro runs. The time limit turns a dialog that does not open into a failure instead of a
        // hang.
        wxTEST_DIALOG(
            {
                gui_test::key('b', wxMOD_SHIFT);
                gui_test::pump_until([&] { return shown; }, 3000);
            },
            answer);
        gui_test::pump_until_idle();
        return shown;
    }
    // In the song's own order with duplicates kept, so comparing with a list checks the count and
    // the order as well as the names.
    std::vector<std::string> band_style_names() {
        std::vector<std::string> names;
        for (const BAND_STYLE& b : song().m_isr_song->band_styles) names.emplace_back(b.name);
        return names;
    }

    SETTINGS_VALUES saved = g_settings_values;
    CVorbelDoc* doc = nullptr;
    CMeasuresView* view = nullptr;
    CMeasuresCanvas* canvas = nullptr;
};

}  // namespace

// The main road: a new song, Shift+B, the shipped "Medium Swing", four chords, F7, Space.
TEST_F(BandStyles, ShiftBLoadsAShippedStyleThatComposesAndSwings) {
    gui_test::LoopbackOutputs outputs;
    ASSERT_TRUE(shift_b_load("Medium Swing.bsty", [](CLoadStyleDlg* dlg) {
        EXPECT_EQ(dlg->GetTitle(), "Load Band Style");
        EXPECT_EQ(dlg->item<wxChoice>(LS_MODE_COMBO_ID)->GetSelection(), LOAD_MODE_INSERT);
    })) << "Shift+B did not open the dialog";
    EXPECT_EQ(band_style_names(), std::vector<std::string>{"Medium Swing"});
    EXPECT_EQ(song().m_tempo_list.tempo_at(0), song().m_isr_song->band_styles[0].tempo);
    std::vector<std::string> tracks;
    for (int i = 0; i < song().m_tracks.get_size(); ++i)
        if (song().m_tracks.get_at(i)->is_style_track()) tracks.push_back(song().m_tracks.get_at(i)->m_name);
    // Looks only for these four among the style tracks; further tracks do not fail the test.
    for (const char* name : {"Drums", "Bass", "Piano", "Vibes"})
        EXPECT_NE(std::find(tracks.begin(), tracks.end(), name), tracks.end()) << name;

    // Four chords (typing them belongs to the chord sheet's own keys), then F7 and Space.
    const char roots[] = {0, 9, 5, 7};
    const uint8_t types[] = {0, 1, 0, 0};
    for (int m = 0; m < 4; ++m) {
        EVENT32 chord{};
        // A 4/4 measure is 480 clocks, so the chords fall at 0, 480, 960 and 1440, the starts of
        // the first four measures.
        chord.clocks = static_cast<uint32_t>(m) * 480;
        chord.status = EV_CHORD;
        chord.data1 = static_cast<uint8_t>(roots[m]);
        chord.data2 = types[m];
        song().m_chord_list.insert(chord, true);
    }
    // The last clock of the fourth measure: 4 * 480 - 1 = 1919.
    song().m_punch_out = song().m_time_sig_list.measure_to_clocks(4) - 1;
    canvas->SetFocus();
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == canvas; }));
    gui_test::key(WXK_F7);
    // Comparing rfind at position 0 with 0 tests for a prefix, so the undo name may go on after
    // "Compose". Waiting for the item makes sure that there are notes before Space starts playing.
    ASSERT_TRUE(gui_test::pump_until([&] { return doc->get_undo_manager()->undo_name().rfind("Compose", 0) == 0; }, 5000));
    gui_test::key(' ');
    // Eight beats heard: enough off-beats whatever the composer chose.
    const double beat_ns = 60e9 / song().m_isr_song->band_styles[0].tempo;
    std::vector<int64_t> times;
    // Each call also adds the newly read note-ons to `times`, so polling it is what collects the
    // data examined below. The result is the span from the first note to the last, in beats: at
    // tempo 120 a beat is 500,000,000 ns, and 4 seconds of notes give 8.
    const auto heard_beats = [&] {
        // The status is the low byte and the velocity the third: 0x643C90 is a note-on with
        // velocity 0x64. The mask drops the channel, and velocity 0 is left out because MIDI
        // treats it as a note-off.
        for (int port = 0; port < plat::LOOPBACK_PORTS; ++port)
            for (const plat::TappedMessage& m : plat::loopback_tap_read(port))
                if (m.msg && (m.msg & 0xF0) == 0x90 && ((m.msg >> 16) & 0x7F) > 0) times.push_back(m.time_ns);
        // With no notes yet, minmax_element would return end iterators, which must not be read.
        if (times.empty()) return 0.0;
        const auto [first, last] = std::minmax_element(times.begin(), times.end());
        return double(*last - *first) / beat_ns;
    };
    EXPECT_TRUE(gui_test::pump_until([&] { return heard_beats() >= 8; }, 10000)) << "the song did not play";
    song().stop_if_playing();

    // Swing: note-ons fall on the beats and two thirds into them, not halfway.
    ASSERT_GT(times.size(), 10u) << "nothing heard";
    // The ports are read one after another, so the times are not in order across them. The
    // earliest note then serves as the beat that the phases are measured from.
    std::sort(times.begin(), times.end());
    int swung = 0, straight = 0;
    for (int64_t t : times) {
        // The fraction of a beat since the first note. At tempo 120 a note 833 ms later is 1.67
        // beats on, phase 0.67, and counts as swung; one 750 ms later has phase 0.5 and counts as
        // straight. Notes on the beat fall in neither range.
        const double phase = std::fmod(double(t - times.front()) / beat_ns, 1.0);
        if (phase > 0.58 && phase < 0.75) ++swung;
        if (phase > 0.44 && phase < 0.56) ++straight;
    }
    EXPECT_GT(swung, 2);
    // Leaves room for a few halfway notes: 7 swung against 3 straight passes, 6 against 3 does
    // not.
    EXPECT_GT(swung, 2 * straight);
}

// The band style MIDI To Style makes of a 3/4 ".mid", chosen with Shift+B for this 4/4
// song: it is placed, and the status bar says that its time signature is not the
// measures'.
TEST_F(BandStyles, AThreeFourStyleOnFourFourMeasuresSaysSoOnTheStatusBar) {
    test::TempDir dir;
    // A second song, separate from the one in the view, used only to make the style: the MIDI file
    // is loaded, two bars are selected, the parts are made from that selection, and the built
    // style is found again by its id and saved.
    CSong source;
    ASSERT_EQ(load_midi_file_document(source, waltz::MIDI), 0);
    source.set_selection(0, 2 * waltz::BAR, false, nullptr);
    const MIDI_TO_STYLE_FOLDERS folders{dir.path().string() + "/", g_compiler_folder};
    CMidiToStylePartList parts;
    make_midi_to_style_parts(source, load_midi_to_style_maps(folders.templates), {}, parts);
    const uint32_t id = build_midi_to_style(source, parts, MIDI_TO_STYLE_TARGET{-1, "Waltz", -1}, folders);
    const std::string style = (dir.path() / "Waltz.bsty").string();
    ASSERT_EQ(save_band_style_file(source, style, source.find_band_style(id)), 0);

    wxStatusBar* status = g_main_frame->GetStatusBar();
    // Emptied first, so that the text checked below must come from this load.
    status->SetStatusText("", 0);
    // The full path is typed, because the file is not in the band style folder from the settings.
    ASSERT_TRUE(shift_b_load(style)) << "Shift+B did not open the dialog";
    EXPECT_EQ(band_style_names(), std::vector<std::string>{"Waltz"});
    EXPECT_EQ(status->GetStatusText(0), "\"Waltz\" is a 3/4 band style, loaded onto 4/4 measures (from measure 1)");
}

// Each audition takes the place of the one before, so after three of them the song holds its first
// style and the last one tried, and closing with Cancel does not take that one away.
TEST_F(BandStyles, LoadAndComposeAuditionsAndCloseKeepsTheLastOne) {
    load("Medium Swing", 1, LOAD_MODE_INSERT);
    // Removed so that its presence afterwards shows that the dialog wrote it. A file that is
    // already absent is no error.
    fs::remove(g_config_folder + LOAD_STYLE_SETTINGS_FILE);
    int composed = 0;
    // Counted after the helper's load, so only what the dialog adds is measured.
    const int undo_before = doc->get_undo_manager()->undo_count();
    StyleAnswer audition([&](CLoadStyleDlg* dlg) {
        EXPECT_EQ(dlg->find_item(FILE_CANCEL_BUTTON_ID)->GetLabel(), "C&lose");
        dlg->item<wxChoice>(LS_MODE_COMBO_ID)->SetSelection(LOAD_MODE_INSERT);
        for (const char* file : {"Bossa.bsty", "Pop 8ths.bsty", "Rock Straight.bsty"}) {
            EXPECT_TRUE(select_file(dlg, file)) << file;
            press(dlg->find_item(LS_LOAD_AND_COMPOSE_ID));
            // Overwritten at each press with the total so far: 2, 4, then 6. It is read while the
            // dialog is open, so closing cannot affect the count.
            composed = doc->get_undo_manager()->undo_count() - undo_before;
        }
        press(dlg->find_item(LS_STOP_ID));
        return IDCANCEL;   // C&lose
    });
    wxTEST_DIALOG(command(cmd::LOAD_BAND_STYLE), audition);
    EXPECT_EQ(band_style_names(), (std::vector<std::string>{"Medium Swing", "Rock Straight"}));
    EXPECT_EQ(composed, 6);   // each press: its load and its compose
    EXPECT_TRUE(fs::exists(g_config_folder + LOAD_STYLE_SETTINGS_FILE));
    std::ifstream cfg(g_config_folder + LOAD_STYLE_SETTINGS_FILE);
    std::string first_line;
    std::getline(cfg, first_line);
    EXPECT_EQ(first_line, "Use Windows Sizing=0");

    std::string offered;
    StyleAnswer again([&](CLoadStyleDlg* dlg) {
        // The test answers the dialog in place of showing it, so the row it offers is selected by
        // a direct call.
        dlg->select_initial_entry();
        offered = selected_file(dlg);
        return IDCANCEL;
    });
    wxTEST_DIALOG(command(cmd::LOAD_BAND_STYLE), again);
    EXPECT_EQ(offered, "Rock Straight.bsty");
}

// Damaged band style files, chosen in the dialog Shift+B opens: each refusal names the
// file and says what is wrong in words, and a refused load changes nothing (no undo
// item, no modified mark on the song).
TEST_F(BandStyles, ADamagedBandStyleFileIsRefusedInWordsAndChangesNothing) {
    test::TempDir dir;
    g_settings_values.band_style_path = dir.path().string();
    const std::string good = test::read_file(shipped("Band Styles") / "Bossa.bsty");
    const std::string musician = test::read_file(shipped("Musicians") / "Bass" / "Rock Bass.msty");
    std::string bad_check = good;
    // The length stays that of the good file, so the refusal must come from the content and not
    // from a file that ends too soon.
    bad_check[0] = 'x';
    // An empty `why` marks the case of the full song. It has to come last: it fills the song with
    // band styles, and the cases before it need room, so that their file alone is the reason for
    // the refusal.
    struct Case {
        const char* file;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"Empty.bsty", "", "The file is empty."},
        {"Cut.bsty", good.substr(0, good.size() / 2), "The file ends too soon: it was cut short or is damaged."},
        {"Text.bsty", "This is no band style.\n", "It is not a VORBEL file of this kind, or it is damaged."},
        {"Check.bsty", bad_check, "It is not a VORBEL file of this kind, or it is damaged."},
        {"Musician.bsty", musician, "No band styles were loaded."},
        {"Good.bsty", good, ""},   // into a song that holds all the band styles it can
    };
    for (const Case& c : cases) test::write_file(dir / c.file, c.bytes);
    wxUIActionSimulator sim;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const bool full = !*c.why;
        if (full) {
            ASSERT_EQ(song().add_band_styles(decltype(ISR_SONG::band_styles)::limit), 0);
            // Clears any modified mark left by filling the song, so that the check after the load
            // sees only what the load did.
            doc->Modify(false);
        }
        // Taken after the filling, so that the full song is compared with its own count.
        const auto band_styles = song().m_isr_song->band_styles.count();
        bool shown = false;
        StyleAnswer choose([&](CLoadStyleDlg* dlg) {
            shown = true;
            dlg->name_edit()->ChangeValue((dir / c.file).string());   // the folder it opens in is the last one used
            press(dlg->find_item(FILE_OK_BUTTON_ID));
            return IDOK;
        });
        std::string told;
        // The message is copied while the box exists; `told` stays empty if none appears.
        gui_test::Answering<wxMessageDialog> box([&](wxMessageDialog* b) {
            told = b->GetMessage().utf8_string();
            return wxID_OK;
        });
        // The dialog and the box of the previous round had the focus, and the simulated key goes
        // to whichever window has it now.
        canvas->SetFocus();
        gui_test::pump_until([&] { return wxWindow::FindFocus() == canvas; });
        // Two answers, because the refusal follows the dialog: OK in the dialog starts the load,
        // and its failure opens the message box.
        wxTEST_DIALOG(
            {
                sim.Char('b', wxMOD_SHIFT);
                gui_test::pump_until([&] { return shown; }, 3000);
            },
            choose, box);
        if (full) {
            // Only the first line is checked here, since this case names no expected reason.
            EXPECT_EQ(told.rfind("Unable to load " + (dir / c.file).string() + ".\n", 0), 0u) << told;
        } else {
            EXPECT_EQ(told, "Unable to load " + (dir / c.file).string() + ".\n" + c.why);
        }
        EXPECT_EQ(song().m_isr_song->band_styles.count(), band_styles);
        EXPECT_EQ(doc->get_undo_manager()->undo_count(), 0);
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST_F(BandStyles, TheModeAndPositionFollowTheSelectionAndTheStyles) {
    load("Bossa", 3, LOAD_MODE_INSERT);
    CTimeSigEventList& ts = song().m_time_sig_list;
    // From 120 clocks into the fifth measure to the start of the seventh, clocks 2040 to 2880. A
    // selected range opens the dialog in splice mode, where the Shift+B test, with none, finds
    // insert. The start is off the bar line on purpose: the position shown is the bar's start,
    // 1920.
    song().set_selection(ts.measure_to_clocks(4) + 120, ts.measure_to_clocks(6), true, nullptr);
    std::string splice_text, replace_text;
    StyleAnswer splice([&](CLoadStyleDlg* dlg) {
        EXPECT_EQ(dlg->item<wxChoice>(LS_MODE_COMBO_ID)->GetSelection(), LOAD_MODE_SPLICE);
        splice_text = dlg->item<wxStaticText>(LS_POSITION_ID)->GetLabel().utf8_string();
        dlg->item<wxChoice>(LS_MODE_COMBO_ID)->SetSelection(LOAD_MODE_REPLACE);
        // Setting the choice from code sends no event, so one is sent by hand to make the dialog
        // work out its position text again.
        gui_test::send_command(dlg->item<wxChoice>(LS_MODE_COMBO_ID), wxEVT_CHOICE, LOAD_MODE_REPLACE);
        replace_text = dlg->item<wxStaticText>(LS_POSITION_ID)->GetLabel().utf8_string();
        dlg->Show();
        gui_test::keep_window_shot(dlg, "issue-34-load-style-dialog");
        dlg->Hide();
        return IDCANCEL;
    });
    wxTEST_DIALOG(command(cmd::LOAD_BAND_STYLE), splice);
    EXPECT_EQ(splice_text, "Inserting at " + ts.clocks_to_text(ts.measure_to_clocks(4)));
    // Replacing names the start of the style in force at the selection, here Bossa at measure 3,
    // clock 960, and not the selection's own measure.
    EXPECT_EQ(replace_text, "Replacing style at " + ts.clocks_to_text(ts.measure_to_clocks(2)));

    // Before the first band style, replacing inserts.
    song().set_selection(0, 0, true, nullptr);
    // The cursor goes to the start along with the empty selection, so both lie before Bossa.
    song().set_current_clocks(0);
    StyleAnswer before([&](CLoadStyleDlg* dlg) {
        dlg->item<wxChoice>(LS_MODE_COMBO_ID)->SetSelection(LOAD_MODE_REPLACE);
        gui_test::send_command(dlg->item<wxChoice>(LS_MODE_COMBO_ID), wxEVT_CHOICE, LOAD_MODE_REPLACE);
        replace_text = dlg->item<wxStaticText>(LS_POSITION_ID)->GetLabel().utf8_string();
        return IDCANCEL;
    });
    wxTEST_DIALOG(command(cmd::LOAD_BAND_STYLE), before);
    EXPECT_EQ(replace_text, "Inserting at " + ts.clocks_to_text(0));
    EXPECT_EQ(band_style_names(), std::vector<std::string>{"Bossa"});   // cancelled: nothing loaded
}

TEST_F(BandStyles, TheDrumVariantHidesTheModeRowAndLoadsDrummers) {
    {
        // The recorder lives only in this block, so it does not take the dialogs opened further
        // down.
        test::BoxRecorder boxes;
        command(cmd::LOAD_DRUM_STYLE);   // no band style yet: a warning, no dialog
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text.rfind("No band style was found to load the drum style into.", 0), 0u);
    }
    load("Medium Swing", 1, LOAD_MODE_INSERT);
    BAND_STYLE& band = song().m_isr_song->band_styles[0];
    std::string kit_before;
    for (const MUSICIAN_STYLE& m : band.musicians)
        if (m.composer_type == COMPOSER_DRUMS) kit_before = m.style_patch;
    StyleAnswer drums([&](CLoadStyleDlg* dlg) {
        EXPECT_EQ(dlg->GetTitle(), "Load Drum Style");
        // These controls belong to loading a whole band style; the drum variant keeps them in the
        // dialog but hidden.
        for (int id : {LS_MODE_LABEL_ID, LS_MODE_COMBO_ID, LS_MELODY_ID, LS_ONE_BASS_ID, LS_TEMPO_ID})
            EXPECT_FALSE(dlg->find_item(id)->IsShown()) << id;
        EXPECT_EQ(dlg->item<wxStaticText>(LS_POSITION_ID)->GetLabel(), "");
        dlg->go_to_folder(shipped("Drum Styles").string());
        EXPECT_TRUE(select_file(dlg, "Rock Straight.dsty"));
        press(dlg->find_item(LS_LOAD_AND_COMPOSE_ID));
        press(dlg->find_item(LS_STOP_ID));
        return IDCANCEL;
    });
    wxTEST_DIALOG(command(cmd::LOAD_DRUM_STYLE), drums);
    std::string kit_after;
    // Read from the song again and not through `band`, since a load may replace what that
    // reference pointed to.
    for (const MUSICIAN_STYLE& m : song().m_isr_song->band_styles[0].musicians)
        if (m.composer_type == COMPOSER_DRUMS) kit_after = m.style_patch;
    // Checking the kit from before as well shows that the load changed it, and that the style did
    // not already have the new one.
    EXPECT_EQ(kit_before, "Jazz Drum Kit");
    EXPECT_EQ(kit_after, "Power Drum Kit");
}

TEST_F(BandStyles, AssignmentOptionsShowsMeasuresFromOneAndCancelKeepsTheRecord) {
    ASSERT_TRUE(g_style_tool_hooks.band_style_options_dialog);
    // The record counts measures from 0 and the dialog from 1: the 0 here shows as 1, and the 12
    // typed below comes back as 11.
    LOAD_BAND_STYLE_OPTIONS options{0, 1, 0, 1, 0};
    std::string shown_measure, title;
    wxTEST_DIALOG(EXPECT_TRUE(g_style_tool_hooks.band_style_options_dialog(options)),
                  gui_test::Answering<CLoadBandStyleOptionsDlg>([&](CLoadBandStyleOptionsDlg* dlg) {
                      title = dlg->GetTitle().utf8_string();
                      auto* edit = dlg->item<CValueEdit>(LBO_MEASURE_ID);
                      shown_measure = std::to_string(edit->get_value());
                      edit->set_value(12);
                      dlg->item<wxCheckBox>(LBO_TEMPO_ID)->SetValue(false);
                      dlg->item<wxCheckBox>(LBO_KEEP_REFERENCES_ID)->SetValue(true);
                      dlg->Show();
                      gui_test::keep_window_shot(dlg, "issue-34-assignment-options");
                      dlg->Hide();
                      // Pressing OK runs the dialog's own handler, while the returned IDOK is only
                      // the answer that the caller gets.
                      press(dlg->find_item(IDOK));
                      return IDOK;
                  }));
    EXPECT_EQ(title, "Assignment Options");
    EXPECT_EQ(shown_measure, "1");
    EXPECT_EQ(options.measure, 11u);
    EXPECT_EQ(options.use_tempo_from_style, 0u);
    EXPECT_EQ(options.keep_track_references, 1u);
    // OK also stores the tempo choice in the global settings, which TearDown restores.
    EXPECT_EQ(g_settings_values.style_load_use_tempo_from_style, 0);

    const LOAD_BAND_STYLE_OPTIONS kept = options;
    wxTEST_DIALOG(EXPECT_FALSE(g_style_tool_hooks.band_style_options_dialog(options)),
                  gui_test::Answering<CLoadBandStyleOptionsDlg>([&](CLoadBandStyleOptionsDlg* dlg) {
                      dlg->item<CValueEdit>(LBO_MEASURE_ID)->set_value(3);
                      return IDCANCEL;
                  }));
    // Compares the whole record at once, so a change to a field that the test did not touch would
    // show too.
    EXPECT_EQ(std::memcmp(&kept, &options, sizeof options), 0);
}

TEST_F(BandStyles, NewAssignAndDeleteCurrentBandStyle) {
    // With no band style in the song there is nothing to assign or delete, so both commands are
    // off.
    EXPECT_FALSE(enabled(cmd::ASSIGN_BAND_STYLE));
    EXPECT_FALSE(enabled(cmd::DELETE_CURRENT_BAND_STYLE));
    wxTEST_DIALOG(gui_test::key('n', wxMOD_SHIFT),
        gui_test::Answering<CEnterNumberDlg>([](CEnterNumberDlg* dlg) {
            EXPECT_EQ(dlg->m_title, "New Band Style");
            EXPECT_EQ(dlg->m_value, 1);
            dlg->m_value = 3;
            dlg->item<CValueEdit>(ENTER_NUMBER_EDIT_ID)->set_value(3);
            press(dlg->find_item(IDOK));
            return IDOK;
        }));
    ASSERT_EQ(band_style_names(), std::vector<std::string>{"New Band Style"});
    const EVENT32* change = song().m_band_style_list.find_next_of_kind(0, EV_BAND_STYLE);
    ASSERT_NE(change, nullptr);
    // Measure 3 in the dialog is index 2, clock 960.
    EXPECT_EQ(change->clocks, song().m_time_sig_list.measure_to_clocks(2));
    EXPECT_TRUE(enabled(cmd::ASSIGN_BAND_STYLE));

    // Ten clocks past the change: the current style is the one in force at the cursor, which need
    // not stand exactly on the change.
    song().set_current_clocks(song().m_time_sig_list.measure_to_clocks(2) + 10);
    ASSERT_TRUE(enabled(cmd::DELETE_CURRENT_BAND_STYLE));
    command(cmd::DELETE_CURRENT_BAND_STYLE);
    EXPECT_EQ(song().m_band_style_list.find_next_of_kind(0, EV_BAND_STYLE), nullptr);
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Delete Current Band Style");
}

TEST_F(BandStyles, ToolBarReadoutSnapMenuAndFixedPositions) {
    CMeasuresToolBar* bar = view->toolbar();
    ASSERT_NE(bar, nullptr);
    // Clock 540: the second measure starts at 480, and with 120 clocks to a beat the other 60 are
    // an eighth, hence "2.1 + 1 8th".
    song().set_current_clocks(480 + 60);
    gui_test::pump_until_idle();
    const std::string before = view->readout()->text();
    // A click on the read-out switches its text form; the cursor stays.
    gui_test::click_at(view->readout(), wxPoint(10, 5));
    gui_test::pump_until([&] { return view->readout()->text() != before; }, 2000);
    const std::string after = view->readout()->text();
    EXPECT_NE(after, before);
    // Which form comes first is not set by this test, so either reading may be the one in measures
    // and beats.
    EXPECT_TRUE(before == "2.1 + 1 8th" || after == "2.1 + 1 8th") << before << " / " << after;
    EXPECT_EQ(canvas->navigator().cursor(), 480u + 60u);

    // "&No Snap" from the snap button's menu gives the button its snap-off bitmaps.
    song().m_measures_snap_active = 1;
    // The field was written directly, so the button has to be told to match it before its bitmap
    // is checked.
    bar->update_snap_button();
    EXPECT_EQ(bar->snap_bitmap(), 228u);
    view->GetFrame()->Raise();
    // Set up before the press, because an open popup menu holds the program in the press until it
    // is closed. Down and Return then pick its first item.
    gui_test::WhenReady keys(gui_test::menu_up, [] {
        wxUIActionSimulator sim;
        sim.Char(WXK_DOWN);
        sim.Char(WXK_RETURN);
    });
    press(bar->button(CMeasuresToolBar::SNAP_ID));
    gui_test::pump_until_idle();
    EXPECT_EQ(song().m_measures_snap_active, 0u);
    EXPECT_EQ(bar->snap_bitmap(), 225u);

    // Buttons keep their places from the left at any width.
    std::vector<wxRect> places;
    for (wxWindow* child : bar->GetChildren()) places.push_back(child->GetRect());
    wxWindow* top = wxGetTopLevelParent(view->GetFrame());
    gui_test::keep_window_shot(bar, "issue-34-measures-toolbar");
    // SetUp made the window 1000 wide; if the buttons moved with the width, their rectangles would
    // differ at 700.
    gui_test::resize(top, wxSize(700, 500));
    std::vector<wxRect> narrow;
    for (wxWindow* child : bar->GetChildren()) narrow.push_back(child->GetRect());
    EXPECT_EQ(narrow, places);
    EXPECT_EQ(bar->button(CMeasuresToolBar::SNAP_ID)->GetPosition(),
              wxPoint(10 + g_settings_values.measures_view_toolbar_chord_position_width + 5, 2));
    // The toolbar's style buttons run the band style commands; a command nothing answers is off.
    EXPECT_FALSE(bar->button(112)->IsThisEnabled());
    // A disabled button shows its picture greyed, not an empty gap.
    const wxImage disabled = gui_test::window_picture(bar->button(112), "disabled-button");
    ASSERT_TRUE(disabled.IsOk());
    // Each pixel's red, green and blue are packed into one number, so the set counts distinct
    // colours. An empty button would show its background and perhaps one more; over two means that
    // a picture was drawn.
    std::set<unsigned long> colours;
    for (int y = 0; y < disabled.GetHeight(); ++y)
        for (int x = 0; x < disabled.GetWidth(); ++x)
            colours.insert((unsigned long)disabled.GetRed(x, y) << 16 | disabled.GetGreen(x, y) << 8 | disabled.GetBlue(x, y));
    EXPECT_GT(colours.size(), 2u);
    EXPECT_EQ(CMeasuresToolBar::menu_commands(CMeasuresToolBar::PUNCH_MENU_ID).size(), 17u);
}
