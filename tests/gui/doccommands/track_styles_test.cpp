// Create Chords From Track Data and MIDI To Style as a user runs them: the menu items
// chosen in the main window, their dialogs answered through their controls, the range
// dialogs of MIDI To Style, the auditions, the undo items and the hints.
#include "gui/app/CMainFrame.h"
#include "gui/controls/CColorComboBox.h"
#include "gui/controls/CNeverShowAgainDlg.h"
#include "gui/controls/CReportListCtrl.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/shared_dialogs.h"
#include "common/mido_files.h"
#include "common/waltz_fixture.h"
#include "doc_fixture.h"
#include "core/document/CUndoManager.h"
#include "core/document/band_style_loads.h"
#include "gui/document/CCreateChordsDlg.h"
#include "gui/document/CHintObject.h"
#include "gui/document/CMidiToStyleDlg.h"
#include "gui/document/CMidiToStyleRangeDlgs.h"
#include "core/fileio/style_files.h"
#include "core/song/CSongTrack.h"
#include "core/styles/compiler_setup.h"
#include "core/styles/style_item_defaults.h"
#include "styles/test_riff_compiler_fixture.h"
#include "gui/base/CHelpSystem.h"
#include "gui/base/shell_services.h"

#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>

#include <cstring>
#include <set>
#include <stdexcept>

namespace {

// Keeps the number of each hint in the order of arrival, so a test can check which updates a
// command sent and in what order. Tests clear the list just before the command, to leave out what
// their setup caused.
class HintView : public wxView {
public:
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView*, wxObject* hint) override { hints.push_back(CHintObject::number_of(hint)); }
    std::vector<int> hints;
};

// The shell's services, with the style editor requests noted.
class NotingShell : public CShellServices {
public:
    // The real services must outlive this object, which holds only a reference to them.
    explicit NotingShell(CShellServices& real) : m_real(real) {}
    wxAuiMDIParentFrame* main_frame() const override { return m_real.main_frame(); }
    void update_title() override { m_real.update_title(); }
    void song_frame_activated(bool on) override { m_real.song_frame_activated(on); }
    void show_pane_text(const std::string& text) override { m_real.show_pane_text(text); }
    void give_ctrl_p_to_print(wxMenuBar* bar, bool on) override { m_real.give_ctrl_p_to_print(bar, on); }
    wxMenu* make_styles_menu() override { return m_real.make_styles_menu(); }
    wxMenu* make_progression_menu() override { return m_real.make_progression_menu(); }
    wxMenu* make_drum_fill_menu() override { return m_real.make_drum_fill_menu(); }
    wxMenu* make_tracks_menu() override { return m_real.make_tracks_menu(); }
    wxMenu* make_select_menu() override { return m_real.make_select_menu(); }
    void transport_refresh_all() override { m_real.transport_refresh_all(); }
    void transport_follow_hint(CVorbelDoc& d, int h, const DOCUMENT_HINT* o, std::uint32_t c) override {
        m_real.transport_follow_hint(d, h, o, c);
    }
    bool transport_wait_dialog_up() const override { return m_real.transport_wait_dialog_up(); }
    wxDocManager* doc_manager() const override { return m_real.doc_manager(); }
    wxDocTemplate* view_template(SONG_VIEW_KIND k) const override { return m_real.view_template(k); }
    wxView* open_song_view(CVorbelDoc* d, wxDocTemplate* t) override { return m_real.open_song_view(d, t); }
    CVorbelDoc* active_document() const override { return m_real.active_document(); }
    void collect_open_documents(std::vector<CVorbelDoc*>& docs) const override { m_real.collect_open_documents(docs); }
    bool forget_document(CVorbelDoc* d) override { return m_real.forget_document(d); }
    void play_active_song() override { m_real.play_active_song(); }
    void rewind_active_song() override { m_real.rewind_active_song(); }
    void rewind_and_play_active_song() override { m_real.rewind_and_play_active_song(); }
    void stop_playback() override { m_real.stop_playback(); }
    int compose_active_song() override { return m_real.compose_active_song(); }
    // The one request that isn't passed on: no editor window opens, and the test reads the
    // document and band style id from the list instead.
    void open_style_editor(CVorbelDoc* d, std::uint32_t id, bool) override { opened.emplace_back(d, id); }
    bool scroll_views_during_playback() const override { return m_real.scroll_views_during_playback(); }
    int& start_playback_on_midi_input() override { return m_real.start_playback_on_midi_input(); }

    std::vector<std::pair<CVorbelDoc*, std::uint32_t>> opened;

private:
    CShellServices& m_real;
};

// Returns 0 while the dialog is still open, which the tests use to show that a click was refused.
int press(CTemplateDialog* dlg, int id) {
    dlg->item<CShadedButton>(id)->click();
    return dlg->GetReturnCode();
}

using rc::note;

// Gives each chord as clock:data1/data2, so "720:7/0" is root 7 (G) with chord type 0 at clock
// 720. Events of other kinds in the list are skipped.
std::vector<std::string> chord_list(CSong& song) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < song.m_chord_list.count(); ++i) {
        const EVENT32& e = song.m_chord_list[i];
        if (e.status == EV_CHORD) out.push_back(std::to_string(e.clocks) + ":" + std::to_string(e.data1) + "/" +
                                                std::to_string(e.data2));
    }
    return out;
}

// The Keep flag is the lowest bit of a measure item's flags; the rest is masked off, so each entry
// is 0 or 1 in list order.
std::vector<int> keep_flags(CSong& song) {
    std::vector<int> out;
    const CEventList& items = song.m_progression_style_list.items();
    for (uint32_t i = 0; i < items.count(); ++i)
        if (items[i].status == EV_MEASURE_ITEM) out.push_back(items[i].flags & 0x01);
    return out;
}

// Each test starts from a song without band styles, its own compiler and template folders, a view
// that records hints and a shell that notes style editor requests. Tests set up tracks and a
// selection, choose a menu command and answer its dialogs inside the call.
class TrackStyles : public SongDocTest {
protected:
    void SetUp() override {
        SongDocTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is asked for
        // here before the document is used.
        if (HasFatalFailure()) return;
        view = new HintView;
        // Adds the view to the document's views; that is how its OnUpdate gets the hints.
        view->SetDocument(doc);
        set_shell_services(&shell);
        // Silences the timed notice, which would otherwise come up over the dialogs of the other
        // tests. Its own test turns it on again.
        g_settings_values.dont_show_midi_to_style_reference_chord = 1;
        g_settings_values.m2s_template_path = (dir / "templates").string() + "/";
        std::filesystem::create_directories(dir / "templates");
        saved_compiler_folder = g_compiler_folder;
        g_compiler_folder = (dir / "compiler").string() + "/";
        std::filesystem::create_directories(dir / "compiler");
        // One setup is saved under three names. The tests need a file of each name to compile
        // with, not three different settings, except the one that goes back to the shipped folder.
        const COMPILER_SETUP setup = rc::setup(COMPILE_KIND_FIXUP);
        for (const char* name : {"Bass part", "Rhythm part using notes from recorded riff", "Drum part"})
            save_compiler_setup_file(g_compiler_folder + name + ".csp", setup, name);
        // With no band styles left, the first one a test adds or creates has index 0, and the
        // counts checked later start from zero.
        CSong& s = song();
        while (s.m_isr_song->band_style_count() > 0) ASSERT_EQ(s.delete_band_style(0), 0);
    }
    void TearDown() override {
        // The shell is a member of this fixture and goes away with it, so the global must point to
        // the real one before that.
        set_shell_services(&real_shell);
        g_compiler_folder = saved_compiler_folder;
        // The split options are static and last from one dialog to the next, so they go back to
        // their defaults for the next test.
        CMidiToStyleDlg::s_split_choices = SPLIT_RANGE_CHOICES{};
        SongDocTest::TearDown();
    }
    // The main window's menu item of the command, as the menu bar shows it, chosen.
    void choose(int command) {
        // Checks that a user could choose the item at all. A failed ASSERT leaves only this
        // function, and the calling test goes on without the command having run.
        ASSERT_TRUE(gui_test::menu_bar_item(menu_id(command)).enabled) << command;
        wxCommandEvent e(wxEVT_MENU, menu_id(command));
        // The handler runs inside this call, so a modal dialog opens and closes before it returns.
        // Work the command posts for later needs the event loop pumped afterwards.
        g_main_frame->ProcessWindowEvent(e);
    }
    // Turns an existing track into a MIDI track whose channel equals its index, so tracks with
    // different indexes don't share a channel.
    CSongTrack& played_track(int index, uint8_t program, std::initializer_list<EVENT32> notes) {
        CSongTrack& t = *song().m_tracks.get_at(index);
        t.m_kind = TRACK_KIND_MIDI;
        t.m_patch = program;
        t.m_channel = static_cast<uint8_t>(index);
        for (const EVENT32& n : notes) t.m_event_list.append(n);
        t.m_event_list.fix_end_of_track();
        return t;
    }
    // A note on every beat of measures 1-8.
    CSongTrack& beat_track(int index, uint8_t program, const char* name) {
        CSongTrack& t = played_track(index, program, {});
        t.m_name = name;
        // 8 * 480 / 120 gives 32 notes, at clocks 0 to 3720. Each lasts 100 of its 120 clocks, so
        // neighbours don't touch.
        for (uint32_t c = 0; c < 8 * 480; c += 120) t.m_event_list.append(note(c, 48, 100));
        // Needed again, because played_track() set the end of the track while the list was still
        // empty.
        t.m_event_list.fix_end_of_track();
        return t;
    }
    int undo_count() { return doc->get_undo_manager()->undo_count(); }
    // Runs MIDI To Style from the menu with the dialog answered.
    void midi_to_style(std::function<int(CMidiToStyleDlg*)> answer) {
        // The answer must be in place before the command is chosen, as the dialog is modal inside
        // choose().
        wxTEST_DIALOG(choose(cmd::MIDI_TO_STYLE), Answering<CMidiToStyleDlg>(std::move(answer)));
    }

    test::TempDir dir;
    HintView* view = nullptr;
    CShellServices& real_shell = shell_services();
    // Members are built in the order they are declared, so real_shell has to stay above this line.
    NotingShell shell{real_shell};
    std::string saved_compiler_folder;
};

}  // namespace

// ---- Create Chords From Track Data ------------------------------------------------

// Over a selection of 480..960 the chords go only there; one undo item puts back the
// chords and the Keep flags; the views hear of the chords and of the progression.
TEST_F(TrackStyles, CreateChordsPastesOnlyOverTheSelectionWithOneUndoStep) {
    CSong& s = song();
    // C, E and G at clock 480 and G, B and D at 720: two chords inside one measure, both within
    // the selection.
    played_track(0, 0, {note(480, 60, 200), note(480, 64, 200), note(480, 67, 200), note(720, 67, 200),
                        note(720, 71, 200), note(720, 74, 200)});
    s.m_tracks.get_at(0)->m_selected = 1;
    // One chord before the selection and one exactly at its end. The end is exclusive, so both
    // must survive the paste.
    for (uint32_t clock : {0u, 960u}) s.m_chord_list.append_event(clock, EV_CHORD, 2, 1, 2);
    const uint8_t record[PROGRESSION_RECORD_SIZE] = {};
    for (uint32_t clock : {0u, 720u, 1440u}) s.m_progression_style_list.add_style(clock, record, false);
    s.set_selection(480, 960, false, nullptr);
    const std::vector<std::string> chords_before = chord_list(s);
    // Drops the hints of the setup, so the list checked below holds the command's own.
    view->hints.clear();

    wxTEST_DIALOG(choose(cmd::CREATE_CHORDS_FROM_TRACK_DATA), Answering<CCreateChordsDlg>([](CCreateChordsDlg* dlg) {
                      EXPECT_EQ(dlg->GetTitle(), "Create Chords From Track Data");
                      EXPECT_EQ(dlg->item<CValueEdit>(CC_FROM_ID)->GetLabel(), "2.1.000");
                      // The selection ends before 960, and the dialog shows its last clock. 959 -
                      // 480 = 479, which is 3 beats of 120 and 119 clocks.
                      EXPECT_EQ(dlg->item<CValueEdit>(CC_THRU_ID)->GetLabel(), "2.4.119");
                      auto* tracks = dlg->item<CReportListCtrl>(CC_TRACKS_ID);
                      EXPECT_EQ(tracks->GetItemState(0, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);
                      EXPECT_TRUE(dlg->item<wxRadioButton>(CC_ROOT_GUESS_ID)->GetValue());
                      // The bass track choice stays hidden while the root is guessed.
                      EXPECT_FALSE(dlg->find_item(CC_BASS_TRACK_ID)->IsShown());
                      keep_dialog_shot(dlg, "issue-64-create-chords");
                      return press(dlg, IDOK);
                  }));
    // Clocks 0 and 960 keep their old chord 2/1; between them stand C at 480 and G at 720, both of
    // type 0.
    EXPECT_EQ(chord_list(s), (std::vector<std::string>{"0:2/1", "480:0/0", "720:7/0", "960:2/1"}));
    // The item at 0 starts before the range but is still in force at 480, so it is kept as well as
    // the one at 720. The one at 1440 lies past the range.
    EXPECT_EQ(keep_flags(s), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(undo_count(), 1);
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Create Chords From Track Data");
    // The whole list is compared, so an extra hint or another order fails too.
    EXPECT_EQ(view->hints, (std::vector<int>{HINT_CHORDS_CHANGED, HINT_PROGRESSION_STYLES_CHANGED}));
    EXPECT_EQ(s.m_create_chords_settings->from, 480u);
    // The stored end is inclusive, one less than the selection's 960.
    EXPECT_EQ(s.m_create_chords_settings->thru, 959u);

    choose(cmd::EDIT_UNDO);
    EXPECT_EQ(chord_list(s), chords_before);
    // The flags had changed along with the chords, so one undo must take back both.
    EXPECT_EQ(keep_flags(s), (std::vector<int>{0, 0, 0}));
}

// Without a selection the range runs to the end of the last notes, not to their start;
// "All" gives the same.
TEST_F(TrackStyles, CreateChordsRunsThruTheEndOfTheLastNotes) {
    // The notes end at 4800 + 470 = 5270, and the last clock they sound on is 5269. That is 469
    // into measure 11: 3 beats and 109 clocks.
    played_track(0, 0, {note(4800, 60, 470), note(4800, 64, 470), note(4800, 67, 470)});   // 11.1.000 to 11.4.109
    song().clear_selection(true, nullptr, true, true);
    std::string thru, thru_after_all;
    wxTEST_DIALOG(choose(cmd::CREATE_CHORDS_FROM_TRACK_DATA), Answering<CCreateChordsDlg>([&](CCreateChordsDlg* dlg) {
                      thru = dlg->item<CValueEdit>(CC_THRU_ID)->GetLabel().utf8_string();
                      // Another value is put in first; otherwise a button that did nothing would
                      // pass as well.
                      dlg->item<CValueEdit>(CC_THRU_ID)->SetLabel("2.1.000");
                      press(dlg, CC_ALL_ID);
                      thru_after_all = dlg->item<CValueEdit>(CC_THRU_ID)->GetLabel().utf8_string();
                      return press(dlg, IDCANCEL);
                  }));
    EXPECT_EQ(thru, "11.4.109");
    EXPECT_EQ(thru_after_all, "11.4.109");
}

// A failed recognition says why and opens the dialog again with what was stored; Cancel
// leaves the song alone.
TEST_F(TrackStyles, FailedCreateChordsReopensTheDialogWithTheStoredOptions) {
    played_track(0, 0, {note(0, 30, 200)});   // below the chord range chosen below
    song().m_tracks.get_at(0)->m_selected = 1;
    test::BoxRecorder boxes;
    wxTEST_DIALOG(choose(cmd::CREATE_CHORDS_FROM_TRACK_DATA), Answering<CCreateChordsDlg>([](CCreateChordsDlg* dlg) {
                      dlg->item<CValueEdit>(CC_CHORD_LOW_ID)->SetLabel("C4");
                      // The values differ from the dialog's own, so the reopened dialog can show
                      // that it read the stored ones.
                      dlg->item<CValueEdit>(CC_NOTES_REQUIRED_ID)->set_value(4);
                      return press(dlg, IDOK);
                  }));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // rfind with position 0 tests only whether the text begins this way; what follows is left
    // open.
    EXPECT_EQ(boxes.boxes[0].text.rfind("There were no rhythm events found to create chords from.", 0), 0u);
    EXPECT_EQ(undo_count(), 0);
    bool reopened = false;
    // The dialog comes back from the event loop after choose() has returned. So the loop is
    // pumped, for at most 5 seconds, with a second answer in place.
    wxTEST_DIALOG(gui_test::pump_until([&] { return reopened; }, 5000),
                  Answering<CCreateChordsDlg>([&](CCreateChordsDlg* dlg) {
                      // Set inside the answer, which ends the pumping once the dialog has closed.
                      reopened = true;
                      EXPECT_EQ(dlg->item<CValueEdit>(CC_CHORD_LOW_ID)->GetLabel(), "C4");
                      EXPECT_EQ(dlg->item<CValueEdit>(CC_NOTES_REQUIRED_ID)->get_value(), 4);
                      return press(dlg, IDCANCEL);
                  }));
    EXPECT_TRUE(reopened);
    EXPECT_EQ(undo_count(), 0);
    EXPECT_TRUE(chord_list(song()).empty());
}

// ---- MIDI To Style -----------------------------------------------------------------

TEST_F(TrackStyles, MidiToStyleWithoutNotesWarnsAndChangesNothing) {
    beat_track(0, 0, "Piano");
    test::BoxRecorder boxes;
    view->hints.clear();
    choose(cmd::MIDI_TO_STYLE);   // no selection
    // beat_track() fills 8 measures, so this selection of the 21st is valid but has no notes in
    // it.
    song().set_selection(20 * 480, 21 * 480, false, nullptr);
    choose(cmd::MIDI_TO_STYLE);   // nothing played there
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, MIDI_TO_STYLE_NO_SELECTION_TEXT);
    EXPECT_EQ(boxes.boxes[1].text, MIDI_TO_STYLE_NO_EVENTS_TEXT);
    EXPECT_EQ(song().m_isr_song->band_style_count(), 0);
    EXPECT_EQ(undo_count(), 0);
    // One hint for each run, even though both stopped at a warning: the hint tells that the run
    // has ended, not that it changed something.
    EXPECT_EQ(view->hints, (std::vector<int>{HINT_SONG_CHANGED, HINT_SONG_CHANGED}));
    EXPECT_TRUE(shell.opened.empty());
}

// The simple view: the new band style's name among the band styles, the riff length
// it starts with; "Create Style" builds, records one undo item, opens the style editor.
TEST_F(TrackStyles, SimpleViewCreatesTheBandStyleAndOpensTheStyleEditor) {
    CSong& s = song();
    // Names 1 and 2 are taken, so the new band style has to become number 3.
    ASSERT_EQ(s.add_band_styles(2), 0);
    set_style_text(s.m_isr_song->band_styles[0].name, "Band Style 1");
    set_style_text(s.m_isr_song->band_styles[1].name, "Band Style 2");
    beat_track(0, 33, "Bass");
    beat_track(1, 0, "Piano");
    s.set_selection(0, 3 * 480, false, nullptr);
    view->hints.clear();
    midi_to_style([](CMidiToStyleDlg* dlg) {
        EXPECT_EQ(dlg->m_view_mode, 1);
        EXPECT_FALSE(dlg->find_item(M2S_PARTS_ID)->IsShown());
        auto* band_styles = dlg->item<CColorComboBox>(M2S_BAND_STYLE_ID);
        // The new band style comes first, followed by the two in the song, which makes three rows.
        // The space at the end belongs to the text.
        EXPECT_EQ(band_styles->GetString(0), "Band Style 3 (new band style) ");
        EXPECT_EQ(band_styles->GetCount(), 3u);
        // Three measures are selected, and the riff length starts at the same number.
        EXPECT_EQ(dlg->item<CValueEdit>(M2S_RIFF_LENGTH_ID)->get_value(), 3);
        EXPECT_EQ(gui_test::f1_help_context(dlg), MIDI_TO_STYLE_HELP_ID);
        keep_dialog_shot(dlg, "issue-64-midi-to-style-simple");
        return press(dlg, IDOK);
    });
    ASSERT_EQ(s.m_isr_song->band_style_count(), 3);
    // Refers into the song's own list. The undo at the end takes this band style away, so nothing
    // may read the reference after it.
    const BAND_STYLE& made = s.m_isr_song->band_styles[2];
    EXPECT_STREQ(made.name, "Band Style 3");
    ASSERT_EQ(made.musician_count(), 2);
    for (const MUSICIAN_STYLE& m : made.musicians) {
        ASSERT_EQ(m.groove_count(), 1) << m.name;
        ASSERT_EQ(m.grooves[0].riff_count(), 1) << m.name;
        // One riff spans the whole selection: 3 * 480 = 1440 clocks.
        EXPECT_EQ(m.grooves[0].riffs[0].end, 3u * 480u);
        EXPECT_NE(m.grooves[0].riffs[0].flags1 & RIFF_F1_COMPILED, 0);
    }
    EXPECT_EQ(undo_count(), 1);
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "MIDI To Style");
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], std::make_pair(doc, made.id));
    // Only the last hint is checked, as others may come before it during the build.
    EXPECT_EQ(view->hints.back(), HINT_SONG_CHANGED);

    choose(cmd::EDIT_UNDO);
    EXPECT_EQ(s.m_isr_song->band_style_count(), 2);
}

// The reference chord notice shows 300 ms after the dialog opens until it is silenced.
TEST_F(TrackStyles, ReferenceChordNoticeUntilSilenced) {
    beat_track(0, 0, "Piano");
    song().set_selection(0, 480, false, nullptr);
    g_settings_values.dont_show_midi_to_style_reference_chord = 0;
    std::string title;
    midi_to_style([&](CMidiToStyleDlg* dlg) {
        // A timer brings the notice up while the MIDI To Style dialog is open, so the pumping
        // happens inside that dialog's answer. The caption doubles as the sign that it came.
        wxTEST_DIALOG(gui_test::pump_until([&] { return !title.empty(); }, 5000),
                      Answering<CNeverShowAgainDlg>([&](CNeverShowAgainDlg* box) {
                          title = box->m_caption_text;
                          EXPECT_FALSE(box->m_show_cancel);
                          // Sets the state the check box would leave; it ends up in the setting,
                          // even though the MIDI To Style dialog is then cancelled.
                          box->m_check_state = 1;
                          return IDOK;
                      }));
        return press(dlg, IDCANCEL);
    });
    EXPECT_EQ(title, MIDI_TO_STYLE_WELCOME_TITLE);
    EXPECT_EQ(g_settings_values.dont_show_midi_to_style_reference_chord, 1);
}

// The simple view's riff length is held to the selection; above 4 measures it asks
// first, and Cancel there keeps the dialog open.
TEST_F(TrackStyles, LargeRiffLengthWarns) {
    beat_track(0, 0, "Piano");
    song().set_selection(0, 6 * 480, false, nullptr);
    int warnings = 0;
    midi_to_style([&](CMidiToStyleDlg* dlg) {
        // 8 is more than the 6 measures selected. Held to 6 it is still above 4, so the question
        // comes.
        dlg->item<CValueEdit>(M2S_RIFF_LENGTH_ID)->set_value(8);
        wxTEST_DIALOG(press(dlg, IDOK), Answering<CNeverShowAgainDlg>([&](CNeverShowAgainDlg* box) {
                          ++warnings;
                          EXPECT_EQ(box->m_caption_text, "Riff Length");
                          return IDCANCEL;
                      }));
        EXPECT_EQ(dlg->GetReturnCode(), 0);   // still open
        // 4 is the largest length that brings no question, which is why the count stays at 1.
        dlg->item<CValueEdit>(M2S_RIFF_LENGTH_ID)->set_value(4);
        return press(dlg, IDOK);
    });
    EXPECT_EQ(warnings, 1);
    const MUSICIAN_STYLE& m = song().m_isr_song->band_styles[0].musicians[0];
    // 6 measures in riffs of 4 give one whole riff and a rest of 2, and the rest makes no second
    // riff.
    ASSERT_EQ(m.grooves[0].riff_count(), 1);   // 4 measures, the short rest dropped
    EXPECT_EQ(m.grooves[0].riffs[0].end, 4u * 480u);
}

// The advanced view: the root chosen with one track selected goes to every part; the
// rock feel box follows the band style chosen.
TEST_F(TrackStyles, AdvancedViewRootForAllPartsAndTheRockFeelFlag) {
    CSong& s = song();
    ASSERT_EQ(s.add_band_styles(1), 0);
    // This flag on the existing band style is what the rock feel box should show once that style
    // is chosen.
    s.m_isr_song->band_styles[0].flags |= BAND_MAJOR_TO_DOMINANT;
    beat_track(0, 33, "Bass");
    beat_track(1, 0, "Piano");
    s.set_selection(0, 2 * 480, false, nullptr);
    // For a new band style the box follows this setting, so it must be off for the two cases to
    // differ.
    g_settings_values.midi_to_style_dlg_use_rock_feel = 0;
    std::vector<int> roots;
    midi_to_style([&](CMidiToStyleDlg* dlg) {
        press(dlg, M2S_ADVANCED_ID);
        EXPECT_EQ(dlg->m_view_mode, 2);
        EXPECT_TRUE(dlg->find_item(M2S_PARTS_ID)->IsShown());
        EXPECT_EQ(dlg->m_current_index, 0);   // the first row, selected the first time
        EXPECT_EQ(dlg->item<wxStaticBox>(M2S_COMPOSER_GROUP_ID)->GetLabel(), "Composer Data - Track 1: Bass");
        keep_dialog_shot(dlg, "issue-64-midi-to-style-advanced");
        auto* root = dlg->item<CColorComboBox>(M2S_ROOT_ID);
        root->SetSelection(9);
        // SetSelection sends no event in wxWidgets, so the command is sent by hand for the dialog
        // to notice the choice.
        gui_test::send_command(root, wxEVT_COMBOBOX, 9);
        // Only the first row is selected, yet both parts are read: each must have root 9.
        for (int p = 0; p < dlg->m_parts->count(); ++p) roots.push_back((*dlg->m_parts)[p]->m_reference_root);

        auto* rock = dlg->item<wxCheckBox>(M2S_ROCK_FEEL_ID);
        EXPECT_FALSE(rock->GetValue());
        auto* band_styles = dlg->item<CColorComboBox>(M2S_BAND_STYLE_ID);
        // Row 0 is the new band style; row 1 is the one in the song, with the flag set above.
        band_styles->SetSelection(1);
        gui_test::send_command(band_styles, wxEVT_COMBOBOX, 1);
        EXPECT_TRUE(rock->GetValue());
        // Going back to the new style must clear the box again, so a box that is only ever
        // switched on would fail.
        band_styles->SetSelection(0);
        gui_test::send_command(band_styles, wxEVT_COMBOBOX, 0);
        EXPECT_FALSE(rock->GetValue());
        return press(dlg, IDCANCEL);
    });
    EXPECT_EQ(roots, (std::vector<int>{9, 9}));
    EXPECT_EQ(s.m_isr_song->band_style_count(), 1);
    EXPECT_EQ(undo_count(), 0);
}

// Play with no row selected clears every solo and mute flag; Stop puts them back, and
// so does closing the dialog while it plays.
TEST_F(TrackStyles, AuditionsRestoreEverySoloAndMuteFlag) {
    CSong& s = song();
    beat_track(0, 33, "Bass");
    beat_track(1, 0, "Piano");
    // Together with the solo below this gives a mute on one track and a solo on another, so both
    // kinds of flag have something to restore.
    s.m_tracks.get_at(0)->m_mute = 1;
    s.m_tracks.get_at(5)->m_kind = TRACK_KIND_MIDI;   // blank tracks never keep a flag
    s.m_tracks.get_at(5)->m_solo = 1;
    s.set_selection(0, 2 * 480, false, nullptr);
    // Packs the flags of the first 8 tracks into one number each, solo as 2 and mute as 1. Before
    // the dialog that gives 1 for the first track, 2 for the sixth and 0 for the others.
    auto flags = [&s] {
        std::vector<int> out;
        for (int i = 0; i < 8; ++i) out.push_back(s.m_tracks.get_at(i)->m_solo * 2 + s.m_tracks.get_at(i)->m_mute);
        return out;
    };
    const std::vector<int> before = flags();
    midi_to_style([&](CMidiToStyleDlg* dlg) {
        press(dlg, M2S_ADVANCED_ID);
        dlg->item<CReportListCtrl>(M2S_PARTS_ID)->clear_selection();
        press(dlg, M2S_PLAY_ID);
        EXPECT_TRUE(dlg->m_playing);
        EXPECT_EQ(flags(), std::vector<int>(8, 0));
        // Play is disabled while it plays, so Stop has to come before the second audition.
        EXPECT_FALSE(dlg->find_item(M2S_PLAY_ID)->IsEnabled());
        press(dlg, M2S_STOP_ID);
        EXPECT_EQ(flags(), before);
        // Row 1 is the Piano part, whose track has index 1.
        dlg->item<CReportListCtrl>(M2S_PARTS_ID)->select_only(1);
        press(dlg, M2S_PLAY_ID);
        EXPECT_EQ(flags()[1], 2);   // the chosen track alone is soloed
        // The first track's own mute is lifted too while the other one is soloed.
        EXPECT_EQ(flags()[0], 0);
        return press(dlg, IDCANCEL);   // closed while it plays
    });
    EXPECT_EQ(flags(), before);
    // Each audition's Play reaches the song's window once the dialog has closed; with no
    // output port open here, the program says so each time.
    wxTEST_DIALOG(gui_test::pump_until_idle(), wxExpectModal<wxMessageDialog>(wxID_OK),
                  wxExpectModal<wxMessageDialog>(wxID_OK));
}

// The Style Builder's way in, without the dialog: the first free "Band Style %i", the
// given C major over the song's G7, and an undo item all the same.
TEST_F(TrackStyles, WithoutTheDialogTheFirstFreeNumberTheGivenChordAndAnUndoItem) {
    CSong& s = song();
    ASSERT_EQ(s.add_band_styles(2), 0);
    set_style_text(s.m_isr_song->band_styles[0].name, "Band Style 1");
    // Leaves a gap at 2. Counting the band styles or going on from the highest number would give a
    // different name.
    set_style_text(s.m_isr_song->band_styles[1].name, "Band Style 3");
    // A chord the run could take from the song; the one passed in must win over it.
    s.m_chord_list.append_event(0, EV_CHORD, 7, 45, 7);
    beat_track(0, 0, "Piano");
    s.set_selection(0, 480, false, nullptr);
    view->hints.clear();
    // No dialog answer is set up around this call, because false runs the command without the
    // dialog.
    doc->run_midi_to_style(false, MIDI_TO_STYLE_CHORD{0, 0});
    ASSERT_EQ(s.m_isr_song->band_style_count(), 3);
    const BAND_STYLE& made = s.m_isr_song->band_styles[2];
    EXPECT_STREQ(made.name, "Band Style 2");
    const RIFF& riff = made.musicians[0].grooves[0].riffs[0];
    EXPECT_EQ(riff.ref_root, 0);
    EXPECT_EQ(riff.ref_chord_type, 0);
    EXPECT_EQ(undo_count(), 1);
    EXPECT_EQ(view->hints.back(), HINT_SONG_CHANGED);
}

// A run that an exception leaves still tells the views the song changed.
TEST_F(TrackStyles, SongChangedHintAlsoWhenAnExceptionLeavesTheRun) {
    beat_track(0, 0, "Piano");
    song().set_selection(0, 480, false, nullptr);
    // The return type is written out because the type of a lambda that only throws would be
    // deduced as void.
    g_doc_command_hooks.midi_to_style = [](CVorbelDoc*, CMidiToStylePartList&, const MIDI_TO_STYLE_MAP&,
                                           MIDI_TO_STYLE_TARGET&) -> bool { throw std::runtime_error("gone"); };
    view->hints.clear();
    // True takes the path through the hook, and the exception must reach the caller rather than be
    // swallowed on the way.
    EXPECT_THROW(doc->run_midi_to_style(true), std::runtime_error);
    EXPECT_EQ(view->hints, std::vector<int>{HINT_SONG_CHANGED});
}

// ---- the range dialogs -------------------------------------------------------------

// Add, edit and split ranges of the parts through their dialogs.
TEST_F(TrackStyles, RangeDialogsAddEditAndSplitRanges) {
    beat_track(0, 33, "Bass");
    beat_track(1, 0, "Piano");
    // Gives both parts the range 1.1.000 - 2.1.000 to start with, so row 0 is taken and an added
    // range becomes row 1.
    song().set_selection(0, 480, false, nullptr);
    test::BoxRecorder boxes;
    std::vector<std::string> ranges;
    midi_to_style([&](CMidiToStyleDlg* dlg) {
        press(dlg, M2S_ADVANCED_ID);
        // Add: equal ends are refused and the dialog stays; then 1.1.000 - 6.1.000 to all parts.
        wxTEST_DIALOG(press(dlg, M2S_ADD_RANGE_ID), Answering<CAddRangeDlg>([&](CAddRangeDlg* add) {
                          EXPECT_EQ(add->GetTitle(), "Add New Range");
                          EXPECT_EQ(add->item<CValueEdit>(AR_FROM_ID)->GetLabel(), "1.1.000");
                          EXPECT_EQ(add->item<CValueEdit>(AR_TO_ID)->GetLabel(), "3.1.000");
                          EXPECT_TRUE(add->item<wxCheckBox>(AR_ALL_TRACKS_ID)->GetValue());
                          EXPECT_EQ(gui_test::f1_help_context(add), ADD_RANGE_HELP_ID);
                          press(add, HELP_BUTTON_ID);
                          EXPECT_EQ(g_help_system.last_context(), ADD_RANGE_HELP_ID);
                          // Closes the help the button opened, so that it doesn't stay behind the
                          // dialogs that follow.
                          g_help_system.close_all();
                          keep_dialog_shot(add, "issue-64-add-range");
                          add->item<CValueEdit>(AR_TO_ID)->SetLabel("1.1.000");
                          // This click causes the one message box counted at the end.
                          EXPECT_EQ(press(add, IDOK), 0);   // still open
                          add->item<CValueEdit>(AR_TO_ID)->SetLabel("6.1.000");
                          return press(add, IDOK);
                      }));
        // Edit the new range of the current part only: 2.1.000 - 6.1.000.
        dlg->item<CReportListCtrl>(M2S_RANGES_ID)->select_only(1);
        wxTEST_DIALOG(press(dlg, M2S_EDIT_RANGE_ID), Answering<CAddRangeDlg>([&](CAddRangeDlg* edit) {
                          EXPECT_EQ(edit->GetTitle(), "Edit Existing Range");
                          press(edit, HELP_BUTTON_ID);
                          EXPECT_EQ(g_help_system.last_context(), EDIT_RANGE_HELP_ID);
                          g_help_system.close_all();
                          edit->item<CValueEdit>(AR_FROM_ID)->SetLabel("2.1.000");
                          // From here on the parts differ: the second keeps 1.1.000 - 6.1.000 as
                          // it was added.
                          edit->item<wxCheckBox>(AR_ALL_TRACKS_ID)->SetValue(false);
                          return press(edit, IDOK);
                      }));
        // Split it by 2 measures, the short last piece kept, on this track.
        dlg->item<CReportListCtrl>(M2S_RANGES_ID)->select_only(1);
        wxTEST_DIALOG(press(dlg, M2S_SPLIT_RANGE_ID), Answering<CSplitRangeDlg>([&](CSplitRangeDlg* split) {
                          EXPECT_TRUE(split->item<wxCheckBox>(SR_BY_MEASURE_ID)->GetValue());
                          EXPECT_TRUE(split->find_item(SR_DROP_SHORT_LAST_ID)->IsEnabled());
                          keep_dialog_shot(split, "issue-64-split-range");
                          // 2.1.000 to 6.1.000 is 4 measures, exactly two pieces of 2, so this
                          // choice doesn't show in the ranges, only in the stored options.
                          split->item<wxCheckBox>(SR_DROP_SHORT_LAST_ID)->SetValue(false);
                          split->item<wxCheckBox>(SR_ALL_TRACKS_ID)->SetValue(false);
                          return press(split, IDOK);
                      }));
        // The parts are reached through the dialog, so their texts are copied out while it is
        // still open.
        for (int p = 0; p < dlg->m_parts->count(); ++p) ranges.push_back((*dlg->m_parts)[p]->get_ranges_text());
        return press(dlg, IDCANCEL);
    });
    EXPECT_EQ(ranges, (std::vector<std::string>{
                          "1.1.000 - 2.1.000,  2.1.000 - 4.1.000,  4.1.000 - 6.1.000",
                          "1.1.000 - 2.1.000,  1.1.000 - 6.1.000"}));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, RANGE_ORDER_TEXT);
    // The options stay although the MIDI To Style dialog itself is cancelled.
    EXPECT_EQ(CMidiToStyleDlg::s_split_choices.drop_short_last, 0);   // kept for the next split
}

// An even split of 2 clocks into 3 riffs is refused with a message.
TEST_F(TrackStyles, EvenSplitShorterThanTheRiffCountIsRefused) {
    beat_track(0, 0, "Piano");
    // Two clocks are enough to open the dialog but give less than one clock to each of three
    // riffs.
    song().set_selection(0, 2, false, nullptr);
    test::BoxRecorder boxes;
    std::string ranges;
    midi_to_style([&](CMidiToStyleDlg* dlg) {
        press(dlg, M2S_ADVANCED_ID);
        dlg->item<CReportListCtrl>(M2S_RANGES_ID)->select_only(0);
        wxTEST_DIALOG(press(dlg, M2S_SPLIT_RANGE_ID), Answering<CSplitRangeDlg>([&](CSplitRangeDlg* split) {
                          auto* evenly = split->item<wxCheckBox>(SR_EVENLY_ID);
                          evenly->SetValue(true);
                          // SetValue sends no event either. The handler behind this one is what
                          // unticks the box for splitting by measure.
                          gui_test::send_command(evenly, wxEVT_CHECKBOX, 1);
                          EXPECT_FALSE(split->item<wxCheckBox>(SR_BY_MEASURE_ID)->GetValue());
                          split->item<CValueEdit>(SR_RIFF_COUNT_ID)->set_value(3);
                          press(split, HELP_BUTTON_ID);
                          EXPECT_EQ(g_help_system.last_context(), SPLIT_RANGE_HELP_ID);
                          g_help_system.close_all();
                          return press(split, IDOK);
                      }));
        ranges = (*dlg->m_parts)[0]->get_ranges_text();
        return press(dlg, IDCANCEL);
    });
    // The range is whole as before. Its end is exclusive, so 2 clocks from 1.1.000 read 1.1.002.
    EXPECT_EQ(ranges, "1.1.000 - 1.1.002");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, split_too_short_text(3));
}

// ---- from a MIDI file to a composed song --------------------------------------------

namespace {

// Four measures at 120 clocks a beat: drums on channel 10, a bass on C, a piano C major.
// The tracks of a ".mid" written by python3-mido.
constexpr const char* FOUR_MEASURES_TRACKS = R"(
beats = range(0, 16 * 120, 120)
track(9, None, [(b, 36 if (b // 120) % 2 == 0 else 38, 30) for b in beats] + [(b + 60, 42, 30) for b in beats])
track(1, 33, [(b, 36, 100) for b in beats])
track(0, 0, [(b, n, 220) for b in range(0, 16 * 120, 240) for n in (60, 64, 67)])
f.save(sys.argv[1])
)";

// The pitch classes of the note-ons of a list within a clock range.
std::set<int> pitch_classes(const CEventList& list, uint32_t from, uint32_t to) {
    // Reduces the notes to 0 to 11, so octaves don't matter: 36 and 60 both give 0, 67 gives 7. A
    // set drops repeats.
    std::set<int> out;
    for (uint32_t i = 0; i < list.count(); ++i) {
        const EVENT32& e = list[i];
        // The range is half open, so a note on a bar line counts only for the measure it starts.
        // The mask takes off the channel, and a note-on with velocity 0 is left out because MIDI
        // uses it as a note-off.
        if (e.clocks >= from && e.clocks < to && (e.status & 0xF0) == EV_NOTE_ON && e.data2 > 0) out.insert(e.data1 % 12);
    }
    return out;
}

}  // namespace

// A ".mid" another program wrote, opened; its measures 1-2 made into a band style whose
// musicians play the three tracks; that style composed over C-F-G-C follows the chords.
TEST_F(TrackStyles, FromAMidiFileToAStyleThatFollowsTheChords) {
    g_settings_values.composer_replay_after_compose = 0;
    // SetUp pointed this at the identical test setups, which won't do here, where the composed
    // notes themselves are checked.
    g_compiler_folder = saved_compiler_folder;   // the compiler setups the program ships
    ASSERT_TRUE(std::filesystem::exists(g_compiler_folder + "Drum part.csp"));
    const std::string midi = (dir / "band.mid").string();
    ASSERT_TRUE(test::write_midi_with_mido(midi, FOUR_MEASURES_TRACKS));
    CVorbelDoc* played = wxGetApp().open_document_file(midi);
    ASSERT_NE(played, nullptr);
    gui_test::pump_until_idle();
    // The menu commands act on the active document. Now that is the opened file and not the
    // fixture's song, which the run would otherwise take.
    ASSERT_EQ(wxGetApp().get_active_document(), played);
    CSong& source = played->song();
    source.set_selection(0, 2 * 480, false, nullptr);

    midi_to_style([](CMidiToStyleDlg* dlg) {
        EXPECT_EQ(dlg->m_parts->count(), 3);
        return press(dlg, IDOK);
    });
    ASSERT_EQ(source.m_isr_song->band_style_count(), 1);
    BAND_STYLE& made = source.m_isr_song->band_styles[0];
    ASSERT_EQ(made.musician_count(), 3);
    // A multiset leaves the order of the musicians open but would still show a composer type that
    // came twice.
    std::multiset<int> composers;
    for (const MUSICIAN_STYLE& m : made.musicians) {
        composers.insert(m.composer_type);
        ASSERT_EQ(m.groove_count(), 1) << m.name;
        ASSERT_EQ(m.grooves[0].riff_count(), 1) << m.name;
        EXPECT_NE(m.grooves[0].riffs[0].flags1 & RIFF_F1_COMPILED, 0) << m.name;
        EXPECT_EQ(m.grooves[0].riffs[0].end, 2u * 480u) << m.name;
    }
    EXPECT_EQ(composers, (std::multiset<int>{COMPOSER_DRUMS, COMPOSER_BASS, COMPOSER_RHYTHM}));
    ASSERT_EQ(shell.opened.size(), 1u);
    // The request must name the opened document, not the one the fixture made.
    EXPECT_EQ(shell.opened[0], std::make_pair(played, made.id));

    // The style in a new song over C-F-G-C, composed with F7's command.
    const std::string style = (dir / "Made.bsty").string();
    // The style travels through a file, so the new song shares nothing with the one it was made
    // from.
    ASSERT_EQ(save_band_style_file(source, style, &made), 0);
    CVorbelDoc* fresh = wxGetApp().new_empty_song();
    ASSERT_NE(fresh, nullptr);
    gui_test::pump_until_idle();
    CSong& song = fresh->song();
    // C, F, G and C as pitch classes, one for each measure. The source was all C major, so
    // measures 2 and 3 show whether the style transposes.
    const uint8_t roots[] = {0, 5, 7, 0};
    for (int m = 0; m < 4; ++m) song.m_chord_list.append_event(static_cast<uint32_t>(m) * 480, EV_CHORD, roots[m], 0, roots[m]);
    ASSERT_EQ(load_band_style_into_song(song, style, 0, LOAD_STYLE_OPTIONS{}, nullptr), 1);
    song.m_punch_in = 0;
    // The punch range is inclusive: 4 * 480 - 1 = 1919 is the last clock of measure 4.
    song.m_punch_out = 4 * 480 - 1;
    choose(cmd::COMPOSE);
    // Composing may still be going on when the command returns. Its undo item marks the end, so
    // the notes are read only after that.
    ASSERT_TRUE(gui_test::pump_until([&] { return fresh->get_undo_manager()->undo_name().rfind("Compose", 0) == 0; }, 5000));

    int style_tracks = 0;
    for (int i = 0; i < song.m_tracks.get_size(); ++i) {
        CSongTrack& t = *song.m_tracks.get_at(i);
        if (!t.is_style_track()) continue;
        ++style_tracks;
        // A track and its musician are matched by the track id. The ASSERT below stops the test if
        // none fits, before the pointer is used.
        const MUSICIAN_STYLE* m = nullptr;
        for (const MUSICIAN_STYLE& candidate : song.m_isr_song->band_styles[0].musicians)
            if (candidate.track_id == t.m_id) m = &candidate;
        ASSERT_NE(m, nullptr) << t.m_name;
        for (int measure = 0; measure < 4; ++measure) {
            const std::set<int> heard = pitch_classes(t.m_event_list, measure * 480u, (measure + 1) * 480u);
            EXPECT_FALSE(heard.empty()) << t.m_name << " measure " << measure + 1;
            // Drum notes name instruments and not pitches, so for drums it is enough that each
            // measure has some.
            if (m->composer_type == COMPOSER_DRUMS) continue;
            const int r = roots[measure];
            // The major triad on the root, wrapped at 12: for F (5) it is 5, 9 and 0, for G (7) it
            // is 7, 11 and 2.
            const std::set<int> chord{r, (r + 4) % 12, (r + 7) % 12};
            for (int pc : heard) EXPECT_TRUE(chord.count(pc)) << t.m_name << " measure " << measure + 1 << ": " << pc;
            // The source bass played nothing but the root, so its line may hold only the root of
            // each chord, not the third or fifth.
            if (m->composer_type == COMPOSER_BASS) { EXPECT_EQ(heard, std::set<int>{r}) << "measure " << measure + 1; }
        }
    }
    // Without this count the loop would pass if no style track had been made at all.
    EXPECT_EQ(style_tracks, 3);
}

// A 3/4 ".mid" opened and its first two measures made into a band style with Styles >
// MIDI To Style and "Create Style": the band style is in 3/4, each riff two such measures.
TEST_F(TrackStyles, AThreeFourMidiFileMakesAThreeFourBandStyle) {
    const std::string midi = (dir / "waltz.mid").string();
    // Works on a copy in the test's own folder, so the shared file isn't the one opened.
    std::filesystem::copy_file(waltz::MIDI, midi);
    CVorbelDoc* played = wxGetApp().open_document_file(midi);
    ASSERT_NE(played, nullptr);
    // The command goes to the active document, so the test waits until the opened file is that
    // one.
    ASSERT_TRUE(gui_test::pump_until([played] { return wxGetApp().get_active_document() == played; }));
    CSong& source = played->song();
    source.set_selection(0, 2 * waltz::BAR, false, nullptr);

    midi_to_style([](CMidiToStyleDlg* dlg) {
        EXPECT_EQ(dlg->m_parts->count(), 3);
        // Two bars of the file count as 2, so the length is measured in the song's own 3/4
        // measures.
        EXPECT_EQ(dlg->item<CValueEdit>(M2S_RIFF_LENGTH_ID)->get_value(), 2);
        return press(dlg, IDOK);
    });
    ASSERT_EQ(source.m_isr_song->band_style_count(), 1);
    waltz::expect_made_from_two_bars(source.m_isr_song->band_styles[0]);
}
