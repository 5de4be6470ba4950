// Writing on the chord sheet: typed chords with their suggestion list, the chord
// preview heard on the loopback input, the view's commands, the mouse, and the whole road
// from a new song to a composed, played and saved chord sheet.
#include "gui/app/CMainApp.h"
#include "gui/base/command_ids.h"
#include "core/base/settings_values.h"
#include "common/test_support.h"
#include "gui/controls/CSuggestionEdit.h"
#include "core/measures/CMeasurePainter.h"
#include "core/document/CUndoManager.h"
#include "core/document/band_style_loads.h"
#include "core/document/measure_chords.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/doc_command_hooks.h"
#include "core/fileio/CCopyBuffer.h"
#include "core/fileio/song_data_edit.h"
#include "gui_test_support.h"
#include "new_song_sheet.h"
#include "core/midi/sequencer_binding.h"
#include "core/model/chord_types.h"
#include "core/platform/platform_midi.h"
#include "core/song/CSong.h"
#include "core/styles/voicing_tables.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/measures/band_style_commands.h"
#include "gui/measures/measures_command_ids.h"

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/menu.h>
#include <wx/popupwin.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <atomic>
#include <cctype>
#include <mutex>

namespace {

using K = MEASURE_ITEM_KINDS;

// The engine's first output opens on the loopback port for one test.
struct LoopbackOutput {
    // Slot 0 has to hold the port's name before the open call, so the name is fetched and written
    // first. snprintf cuts a long name to VLSEQ_PORT_NAME_SIZE and still ends it with a zero.
    LoopbackOutput() {
        MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
        std::string name;
        plat::midi_out_name(0, &name);
        std::snprintf(block->output_names[0], VLSEQ_PORT_NAME_SIZE, "%s", name.c_str());
        seq32_open_midi_output_ports();
    }
    // The ports close while slot 0 still names the port; only then is the name blanked, so the
    // next test starts with an empty first slot.
    ~LoopbackOutput() {
        seq32_close_midi_output_ports();
        seq32_get_midi_port_ptr()->output_names[0][0] = 0;
    }
};

// What arrives on loopback input 0.
struct Heard {
    // The callback gets this object's address as its user pointer, so a Heard must stay where it
    // is until its destructor has closed the handle. Declare it before the action whose notes are
    // wanted.
    Heard() {
        EXPECT_EQ(plat::midi_in_open(&handle, 0, &Heard::proc, this), 0);
        plat::midi_in_start(handle);
    }
    ~Heard() { plat::midi_in_close(handle); }
    // A static function because the port takes a plain callback; the object comes back through the
    // user pointer. The lock is needed because messages may arrive on another thread while a test
    // reads the vector.
    static void proc(plat::MidiHandle, std::uint32_t msg, std::uint32_t, void* user) {
        auto* self = static_cast<Heard*>(user);
        std::lock_guard lock(self->mutex);
        self->messages.push_back(msg);
    }
    // Each message packs status, note and velocity from the low byte up. 0x403C90 gives status
    // 0x90, note 0x3C = 60 and velocity 0x40 = 64, so 60 is returned. A note-on with velocity 0
    // means note-off in MIDI and is left out.
    std::vector<std::uint32_t> note_ons() {
        std::lock_guard lock(mutex);
        std::vector<std::uint32_t> out;
        for (std::uint32_t m : messages)
            if ((m & 0xF0) == 0x90 && ((m >> 16) & 0x7F) != 0) out.push_back((m >> 8) & 0x7F);
        return out;
    }
    // Counts messages of every kind, note-offs included, so a test can also see a sound being
    // ended.
    std::size_t count() {
        std::lock_guard lock(mutex);
        return messages.size();
    }
    plat::MidiHandle handle{};
    std::mutex mutex;
    std::vector<std::uint32_t> messages;
};

// Fixture with a new song's sheet open and focused. Keys are sent as input, so the canvas must
// have the focus first; results are read back from the song, the undo manager and the cursor. A
// test that closes the document itself must set doc to null, because TearDown closes whatever doc
// still points to.
class ChordSheet : public ::testing::Test {
protected:
    void SetUp() override {
        gui_test::open_new_song_sheet(doc, view);
        // A failed ASSERT inside the helper leaves only the helper, so without this check the next
        // lines would use a view that may be null.
        if (HasFatalFailure()) return;
        saved_recent = song().m_recent_chords;
        canvas = view->canvas();
        focus_sheet();
    }
    void TearDown() override {
        g_settings_values = saved_settings;
        // Null when the sheet never opened or the test has already closed the document. The
        // settings are restored before this, so they come back in either case.
        if (!doc) return;
        if (canvas) canvas->close_chord_edit();
        song().stop_if_playing();
        // The chord edit is closed and playing stopped before the document goes. Clearing the
        // modified flag keeps the close from asking whether to save.
        doc->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(doc, true);
        gui_test::pump_until_idle();
    }
    CSong& song() { return doc->song(); }
    void focus_sheet() {
        canvas->SetFocus();
        // Focus may arrive only after some events have run, so it is waited for. On a timeout the
        // ASSERT returns from this helper alone, not from the calling test.
        ASSERT_TRUE(gui_test::pump_until([this] { return wxWindow::FindFocus() == canvas; }, 1000));
        canvas->redraw();
    }
    void type(const std::string& text) {
        gui_test::type_keys(text, 0);
    }
    static void key(int code, int modifiers = wxMOD_NONE) { gui_test::key(code, modifiers); }
    // Waits for the edit to open with its text (the first letter arrives after the open).
    bool edit_holds(const std::string& text) {
        // The edit pointer is fetched anew on each try, because the edit may not exist yet when
        // the wait starts.
        return gui_test::pump_until([&] {
            CSuggestionEdit* e = canvas->chord_edit();
            return e && e->is_open() && e->edit_window()->GetValue().utf8_string() == text;
        }, 2000);
    }
    bool edit_closed() {
        return gui_test::pump_until([&] { return canvas->chord_edit() == nullptr; }, 2000);
    }
    // Gives an empty string where no chord sits at exactly this clock, so tests compare with "" to
    // show that a chord is gone.
    std::string chord_at(std::uint32_t clock) {
        EVENT32* c = chord_exactly_at(song(), clock);
        return c ? chord_name_at_position(song(), *c) : "";
    }
    std::uint32_t cursor() { return canvas->navigator().cursor(); }
    int undo_count() { return doc->get_undo_manager()->undo_count(); }
    void run(int command) { view->run_command(command); }
    // Asks the view as the menu would, with an update event. A handler that never calls Enable
    // counts as enabled, text keeps its old value when the handler sets none, and checked is true
    // only if the handler both set it and set it to true.
    bool enabled(int command, wxString* text = nullptr, bool* checked = nullptr) {
        wxUpdateUIEvent e(command);
        view->ProcessEvent(e);
        if (text && e.GetSetText()) *text = e.GetText();
        if (checked) *checked = e.GetSetChecked() && e.GetChecked();
        return !e.GetSetEnabled() || e.GetEnabled();
    }

    // Filled when the fixture object is built, before SetUp and the test body run, so it holds the
    // values from before any change the test makes. TearDown writes it back.
    SETTINGS_VALUES saved_settings = g_settings_values;
    std::vector<std::string> saved_recent;
    CVorbelDoc* doc = nullptr;
    CMeasuresView* view = nullptr;
    CMeasuresCanvas* canvas = nullptr;
};

}  // namespace

// The steps build on one another: each starts from the chord and the undo count the last one left,
// so a step put in between changes the numbers expected further down.
TEST_F(ChordSheet, TypedChordsStoreReplaceAndDeleteWithUndo) {
    canvas->navigator().set_cursor(480 * 2, true);
    canvas->redraw();
    const std::uint32_t at = cursor();
    // Later counts are relative to this one, so the test does not depend on what opening the song
    // recorded.
    const int undos = undo_count();
    // A letter opens the edit holding it; Enter stores the chord as one undo step.
    type("d");
    ASSERT_TRUE(edit_holds("d"));
    // The rest is typed only after the edit is seen holding "d"; the text is then "dm7", and the
    // stored chord is named "Dm7".
    type("m7");
    key(WXK_RETURN);
    ASSERT_TRUE(edit_closed());
    EXPECT_EQ(chord_at(at), "Dm7");
    EXPECT_EQ(undo_count(), undos + 1);
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Edit Chord");
    EXPECT_TRUE(doc->IsModified());
    // Enter opens the edit on the chord; Enter again with the same name records nothing.
    key(WXK_RETURN);
    ASSERT_TRUE(edit_holds("Dm7"));
    key(WXK_RETURN);
    ASSERT_TRUE(edit_closed());
    EXPECT_EQ(undo_count(), undos + 1);
    // Invalid text leaves the chord; Escape cancels.
    key(WXK_RETURN);
    ASSERT_TRUE(edit_holds("Dm7"));
    type("xyz");
    key(WXK_RETURN);
    ASSERT_TRUE(edit_closed());
    EXPECT_EQ(chord_at(at), "Dm7");
    // Emptying the text deletes the chord with an undo item, and Undo brings it back.
    key(WXK_RETURN);
    ASSERT_TRUE(edit_holds("Dm7"));
    // A single Backspace has to empty all of "Dm7", so this step relies on the edit opening with
    // its whole text selected.
    key(WXK_BACK);
    key(WXK_RETURN);
    ASSERT_TRUE(edit_closed());
    EXPECT_EQ(chord_at(at), "");
    // Two steps in all, the first entry and this deletion. The unchanged name and the invalid text
    // in between added none.
    EXPECT_EQ(undo_count(), undos + 2);
    run(cmd::EDIT_UNDO);
    EXPECT_EQ(chord_at(at), "Dm7");
    // The Delete key deletes the chord at the cursor as "Delete Chord".
    focus_sheet();
    key(WXK_DELETE);
    EXPECT_EQ(chord_at(at), "");
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Delete Chord");
}

// Down belongs to the suggestion list while one exists, even an empty one, as
// EmptySuggestionListHidesOrShowsOneEmptyRowAndOpensOnTheSideWithRoom checks. Only with the list
// gone does it store the chord and move on the sheet.
TEST_F(ChordSheet, DownWithoutAListStoresTheChordAndMovesALine) {
    // Line and clock are both read before typing, because Down moves the cursor away from the
    // chord just stored.
    const int line = canvas->navigator().line_of_clock(cursor());
    const std::uint32_t at = cursor();
    type("e");
    ASSERT_TRUE(edit_holds("e"));
    canvas->chord_edit()->m_list.destroy();   // no list: Down ends the edit
    key(WXK_DOWN);
    ASSERT_TRUE(edit_closed());
    EXPECT_EQ(chord_at(at), "E");
    EXPECT_EQ(canvas->navigator().line_of_clock(cursor()), line + 1);
}

TEST_F(ChordSheet, ShiftLettersAreCommandsUnlessChordEntryWithShiftIsOn) {
    int load_band_style = 0;
    // A handler added with Bind is tried before the view's event table, and since it does not call
    // Skip the event ends here. The command is counted and not carried out.
    view->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++load_band_style; }, cmd::LOAD_BAND_STYLE);
    g_settings_values.measures_view_allow_chord_entry_with_shift_key = 0;
    type("B");
    EXPECT_EQ(load_band_style, 1);
    EXPECT_EQ(canvas->chord_edit(), nullptr);
    g_settings_values.measures_view_allow_chord_entry_with_shift_key = 1;
    type("B");
    EXPECT_TRUE(edit_holds("B"));
    // Still 1 from the first press: with the setting on, the letter goes to the edit and the
    // command does not run as well.
    EXPECT_EQ(load_band_style, 1);
    key(WXK_ESCAPE);
    EXPECT_TRUE(edit_closed());
}

TEST_F(ChordSheet, SuggestionListStepsWrapsAndTakesClicks) {
    // Fixes the rows for the index checks below: 0 is "C", 1 is "F", 2 is "G7".
    song().m_recent_chords = {"C", "F", "G7"};
    key(WXK_RETURN);
    ASSERT_TRUE(gui_test::pump_until([&] { return canvas->chord_edit() && canvas->chord_edit()->is_open(); }));
    // These references, and the text lambda that uses them, hold only while the edit is open.
    // After the last Enter closes it, the test reads the song instead.
    CSuggestionEdit& edit = *canvas->chord_edit();
    CSuggestionList& list = edit.m_list;
    ASSERT_TRUE(list.exists());
    ASSERT_TRUE(gui_test::pump_until([&] { return list.window()->IsShown(); }));
    gui_test::keep_window_shot(canvas->GetParent(), "issue-33-chord-edit");
    auto text = [&] { return edit.edit_window()->GetValue().utf8_string(); };
    EXPECT_EQ(list.current(), 0);
    key(WXK_UP);   // Up from the first: the last
    EXPECT_EQ(list.current(), 2);
    EXPECT_EQ(text(), "G7");
    key(WXK_DOWN);   // Down from the last: the first
    EXPECT_EQ(list.current(), 0);
    EXPECT_EQ(text(), "C");
    EXPECT_TRUE(edit.is_open());
    // Typing does not move the highlight.
    type("m");
    EXPECT_EQ(list.current(), 0);
    // A click on the second row, then one below the last row with empty space there.
    gui_test::click_at(list.window(), wxPoint(5, list.m_border_width + list.line_height() + list.line_height() / 2));
    // The press lands one and a half line heights below the border, the middle of row 1. The
    // highlight is waited for because the click is handled only when events are pumped.
    EXPECT_TRUE(gui_test::pump_until([&] { return list.current() == 1; }));
    EXPECT_EQ(text(), "F");
    EXPECT_TRUE(edit.is_open());   // the list took the click; the edit stays
    // Calls the list directly with a y far below its three rows; the result must be held to the
    // last index, 2.
    list.click_at(10000);
    EXPECT_EQ(list.current(), 2);
    key(WXK_RETURN);
    ASSERT_TRUE(edit_closed());
    EXPECT_EQ(chord_at(cursor()), "G7");
    EXPECT_EQ(song().m_recent_chords.back(), "G7");
}

TEST_F(ChordSheet, EmptySuggestionListHidesOrShowsOneEmptyRowAndOpensOnTheSideWithRoom) {
    song().m_recent_chords.clear();
    for (int rows : {0, 1}) {
        // The setting is changed while no edit is open, and Escape closes the edit at the end of
        // each turn, so the second turn opens a new list under the new value.
        g_settings_values.measures_view_chord_entry_chord_list_show_empty_rows = rows;
        key(WXK_RETURN);
        ASSERT_TRUE(gui_test::pump_until([&] { return canvas->chord_edit() && canvas->chord_edit()->is_open(); }));
        CSuggestionEdit& edit = *canvas->chord_edit();
        // The cursor may stand on a chord, so the text is compared with what the edit opened with
        // and not with an empty string.
        const std::string before = edit.edit_window()->GetValue().utf8_string();
        EXPECT_EQ(edit.m_list.window()->IsShown(), rows == 1) << rows;
        if (rows) {
            // One row's height plus the border above and below it, even though the list has no
            // entry.
            EXPECT_EQ(edit.m_list.window()->GetSize().y, edit.m_list.line_height() + 2 * edit.m_list.m_border_width);
        }
        key(WXK_DOWN);   // still the list's key: nothing to choose, the edit stays
        EXPECT_TRUE(edit.is_open());
        EXPECT_EQ(edit.edit_window()->GetValue().utf8_string(), before);
        key(WXK_ESCAPE);
        ASSERT_TRUE(edit_closed());
    }
    // Beside an edit near the bottom the list opens above; with room on neither side it
    // opens on the larger one.
    const wxRect owner(0, 0, 400, 300);
    // The edit covers y 260 to 280 in an owner 300 high. Below it 20 remain, too few for a list of
    // 100, so the list ends at the edit's top: 260 - 100 = 160.
    EXPECT_EQ(CSuggestionList::place_rect(wxRect(10, 260, 80, 20), owner, 100, false).GetTop(), 160);
    // 180 remain below an edit ending at 120, so the list starts right there.
    EXPECT_EQ(CSuggestionList::place_rect(wxRect(10, 100, 80, 20), owner, 100, false).GetTop(), 120);
    // The same rectangle with the last argument true: the list fits on both sides and now goes
    // above, 100 - 100 = 0.
    EXPECT_EQ(CSuggestionList::place_rect(wxRect(10, 100, 80, 20), owner, 100, true).GetTop(), 0);
    // 250 fits neither in the 100 above nor in the 180 below. Below is larger, so the top is 120
    // and the list runs past the owner's bottom edge.
    EXPECT_EQ(CSuggestionList::place_rect(wxRect(10, 100, 80, 20), owner, 250, false).GetTop(), 120);
    // Here 200 lie above and 80 below, so it goes above: 200 - 250 = -50. The position is not
    // pulled back inside the owner.
    EXPECT_EQ(CSuggestionList::place_rect(wxRect(10, 200, 80, 20), owner, 250, false).GetTop(), -50);
}

TEST_F(ChordSheet, PreviewPlaysTheVoicingBelowTheHighNoteOnTheLoopback) {
    EVENT32 chord{};
    ASSERT_TRUE(parse_chord_name("E", &chord));
    set_chord_at(song(), 0, &chord);
    canvas->navigator().set_cursor(0, true);
    // The bank sits in a global table that other tests share, so its value is kept here and
    // written back at the end.
    VOICING_BANK saved = g_default_voicing_table.banks[chord.data2];
    VOICING_BANK& bank = g_default_voicing_table.banks[chord.data2];
    while (bank.voicing_count() > 0) delete_voicing(&bank, 0);
    // With the bank emptied, the new voicing must be number 0. It is then the only one the preview
    // can choose, which makes the notes predictable.
    ASSERT_EQ(add_voicing(&bank), 0);
    VOICING& v = bank.lpvoicings()[0];
    v.pattern_length = 3;
    v.pattern[0] = 60, v.pattern[1] = 64, v.pattern[2] = 72;   // over E: top note 76
    // The pattern's top 72 lies 4 semitones higher over E, at 76. That is over the limit of 70, so
    // the voicing drops by 12 and its top is heard as 64.
    g_chord_preview_values.chord_high_note = 70;
    // The output has to be open and the listener attached before the preview starts, or its notes
    // would be missed.
    LoopbackOutput out;
    Heard heard;
    ASSERT_TRUE(canvas->preview_chord(true));
    EXPECT_TRUE(gui_test::pump_until([&] { return heard.note_ons().size() >= 3; }));
    const std::vector<std::uint32_t> notes = heard.note_ons();
    // Fatal on purpose: calling back() on an empty vector is undefined, so the test must stop here
    // if nothing arrived.
    ASSERT_GE(notes.size(), 3u);
    EXPECT_EQ(notes.back(), 64u);   // an octave lower
    EXPECT_TRUE(CMeasuresCanvas::chord_preview_sounding());
    // Counted just before the stop, so the wait below looks for three more messages, one to end
    // each of the voicing's three notes.
    const std::size_t before_off = heard.count();
    CMeasuresCanvas::stop_chord_preview();
    EXPECT_TRUE(gui_test::pump_until([&] { return heard.count() >= before_off + 3; }));
    EXPECT_FALSE(CMeasuresCanvas::chord_preview_sounding());
    g_default_voicing_table.banks[chord.data2] = saved;
}

TEST_F(ChordSheet, PunchLoopHashMarkAndMenuTextCommands) {
    // With both minimum distances at 0, the values expected below come from the cursor and the
    // selection alone.
    g_settings_values.punch_minimum_punch_distance = 0;
    g_settings_values.loop_minimum_loop_distance = 0;
    canvas->navigator().set_cursor(0, true);
    // Any value other than 0 shows that the command really writes. Punch-out and loop-to are last
    // clocks, one before the clock they are set at, and the field is unsigned, so 0 - 1 would wrap
    // to a huge number.
    song().m_punch_out = 1919;
    run(mcmd::SET_PUNCH_OUT);
    EXPECT_EQ(song().m_punch_out, 0u);   // at clock 0: 0, not -1
    // The flag is inverted: 1 means looping is off, and setting a loop point must bring it back to
    // 0.
    song().m_looping_disabled = 1;
    run(mcmd::SET_LOOP_TO);
    EXPECT_EQ(song().m_loop_to, 0u);
    EXPECT_EQ(song().m_looping_disabled, 0u);
    song().m_looping_disabled = 1;
    canvas->navigator().set_cursor(960, true);
    run(mcmd::SET_LOOP_FROM);   // turns looping on first
    EXPECT_EQ(song().m_looping_disabled, 0u);
    EXPECT_EQ(song().m_loop_from, 960u);
    EXPECT_FALSE(enabled(mcmd::SET_LOOP_TO_SELECTION));
    song().set_selection(480, 1440, false, nullptr);
    EXPECT_TRUE(enabled(mcmd::SET_PUNCH_AND_LOOP_TO_SELECTION));
    run(mcmd::SET_PUNCH_AND_LOOP_TO_SELECTION);
    // The selection's end is exclusive and the stored end is inclusive, so 480 to 1440 becomes 480
    // and 1439.
    EXPECT_EQ(song().m_punch_in, 480u);
    EXPECT_EQ(song().m_loop_to, 1439u);
    EXPECT_FALSE(song().has_selection());
    // Hash marks: exactly the chosen item is checked.
    run(mcmd::HASH_8TH);
    // Two types are run in turn, so the check below would also catch the first item staying
    // checked after the switch.
    run(mcmd::HASH_QUARTER);
    EXPECT_EQ(song().m_hash_mark_type, 4u);
    for (int id : {mcmd::HASH_8TH, mcmd::HASH_16TH, mcmd::HASH_TRIPLET, mcmd::SLASH_8TH, mcmd::HASH_QUARTER,
                   mcmd::HASH_NONE}) {
        bool checked = false;
        enabled(id, nullptr, &checked);
        EXPECT_EQ(checked, id == mcmd::HASH_QUARTER) << id;
    }
    // The preroll in the Loop Follows Punch text.
    g_settings_values.loop_follows_punch_preroll_msr_cnt = 2;
    wxString text;
    enabled(mcmd::LOOP_FOLLOWS_PUNCH, &text);
    EXPECT_EQ(text, "Loop Follows Punch (2 msr preroll)\tAlt+Shift+L");
    // With no preroll the whole part in brackets goes, not just the number.
    g_settings_values.loop_follows_punch_preroll_msr_cnt = 0;
    enabled(mcmd::LOOP_FOLLOWS_PUNCH, &text);
    EXPECT_EQ(text, "Loop Follows Punch\tAlt+Shift+L");
    // The menu bar's Measures menu reaches the view's commands.
    wxMenuBar* bar = wxGetApp().GetTopWindow()->IsKindOf(CLASSINFO(wxFrame))
                         ? static_cast<wxFrame*>(wxGetApp().GetTopWindow())->GetMenuBar()
                         : nullptr;
    // bar is null when the top window is not a frame, so the test must stop before using it.
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->FindMenu("Measures"), wxNOT_FOUND);
}

TEST_F(ChordSheet, DeleteCommandsNeedChordsAndCopyTakesThePositionMeasure) {
    // Clears the chords the new song comes with, so that both commands see an empty sheet.
    song().m_chord_list.remove_range(0, song().get_end_clocks(true) + 1, true);
    EXPECT_FALSE(enabled(mcmd::DELETE_MEASURES_KEY));
    EXPECT_FALSE(enabled(mcmd::DELETE_CHORDS));
    EVENT32 chord{};
    ASSERT_TRUE(parse_chord_name("C", &chord));
    set_chord_at(song(), 960, &chord);
    wxString text;
    EXPECT_TRUE(enabled(mcmd::DELETE_CHORDS, &text));
    EXPECT_EQ(text, "Delete Current Chord...");
    // The wording follows the selection alone: 0 to 480 holds no chord, as the only one stands at
    // 960.
    song().set_selection(0, 480, false, nullptr);
    enabled(mcmd::DELETE_CHORDS, &text);
    EXPECT_EQ(text, "Delete Selected Chords");
    song().clear_selection(false, nullptr, false, false);
    // Copy without a selection: the measure of the song position, not of the cursor.
    song().set_current_clocks(1000);
    // The cursor goes to another measure than the song position. This relies on false as the
    // second argument leaving the position at 1000.
    canvas->navigator().set_cursor(0, false);
    SONG_COPY_SETTINGS seen{};
    // The hook stands in for the copy dialog, keeps the range offered and cancels. It refers to
    // the local seen, so the earlier hooks go back in before the test ends.
    auto hooks = set_song_data_dialog_hooks({[&](CSong&, SONG_COPY_SETTINGS& s, int) {
                                                 seen = s;
                                                 return 0;   // Cancel
                                             },
                                             {}});
    run(cmd::EDIT_COPY);
    set_song_data_dialog_hooks(hooks);
    // Position 1000 lies in the measure from 960 to 1440, and thru is its last clock, 1439. Taking
    // the cursor's measure would have given 0.
    EXPECT_EQ(seen.from, 960);
    EXPECT_EQ(seen.thru, 1439);
}

TEST_F(ChordSheet, DeletingTheOnlyMeasureOfABandStyleDropsTheBandStyleAndUndoBringsItBack) {
    // The measure number here counts from 1, while measure_to_clocks counts from 0: 5 here and 4
    // two lines down are the same measure.
    ASSERT_TRUE(add_new_band_style_at_measure(song(), 5));
    const std::uint32_t before = song().m_isr_song->band_styles.count();
    const std::uint32_t fifth = song().m_time_sig_list.measure_to_clocks(4);
    song().clear_selection(false, nullptr, false, false);
    // Ten clocks into the measure, so the command must find the measure's start and end itself.
    song().set_current_clocks(fifth + 10);
    g_settings_values.measures_view_delete_band_styles_from_style_editor = 1;
    // Returning 1 accepts the dialog with the settings it was offered; 0 would cancel.
    auto hooks = set_song_data_dialog_hooks({[](CSong&, SONG_COPY_SETTINGS&, int) { return 1; }, {}});
    run(cmd::EDIT_DELETE);
    set_song_data_dialog_hooks(hooks);
    EXPECT_EQ(song().m_isr_song->band_styles.count(), before - 1);
    // The search starts at clock 1 to pass over the style change at the start of the song. Null,
    // or a change at another clock, both mean the added one is gone.
    const EVENT32* change = song().m_band_style_list.find_next_of_kind(1, EV_BAND_STYLE);
    EXPECT_TRUE(change == nullptr || change->clocks != fifth);
    run(cmd::EDIT_UNDO);
    EXPECT_EQ(song().m_isr_song->band_styles.count(), before);
    change = song().m_band_style_list.find_next_of_kind(1, EV_BAND_STYLE);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->clocks, fifth);
    // The event holds only an id, so undo has to bring back both the change on the sheet and the
    // band style that id refers to.
    EXPECT_NE(song().find_band_style(event_id(*change)), nullptr);
}

TEST_F(ChordSheet, WheelNeedsAWholeNotchAndControlScrollsMore) {
    CMeasureLayout& layout = canvas->layout();
    // Builds the wheel event by hand and gives it straight to the canvas. One notch is 120, so 60
    // is half a notch and -240 is two notches down the sheet.
    auto wheel = [&](int delta, bool ctrl) {
        wxMouseEvent e(wxEVT_MOUSEWHEEL);
        e.m_wheelRotation = delta;
        e.m_wheelDelta = 120;
        e.m_controlDown = ctrl;
        canvas->HandleWindowEvent(e);
    };
    // A song long enough to scroll.
    song().m_time_sig_list.measure_to_clocks(64);
    EVENT32 chord{};
    ASSERT_TRUE(parse_chord_name("C", &chord));
    // A chord in the 64th measure, index 63, makes the sheet long enough for the scroll not to be
    // stopped by its end.
    set_chord_at(song(), song().m_time_sig_list.measure_to_clocks(63), &chord);
    canvas->on_song_changed();
    const int first = layout.m_first_measure;
    wheel(60, false);
    EXPECT_EQ(layout.m_first_measure, first);
    wheel(-240, true);
    const int per_line = layout.m_lines.count ? static_cast<int>(layout.m_lines[0].m_cells.size()) : 4;
    // The first measure moves by whole lines: with four measures to a line, three lines make it 12
    // higher.
    EXPECT_EQ(layout.m_first_measure, first + 3 * per_line);
}

TEST_F(ChordSheet, MeasuresPerLineAndPartNamesThroughTheirDialogs) {
    // The hooks are global and the ones set below refer to locals of this test, so the saved set
    // must be back before it returns.
    auto saved_hooks = g_doc_command_hooks;
    g_doc_command_hooks.enter_number = [](const std::string& title, const std::string&, int, int max, int, int& v) {
        EXPECT_EQ(title, "Change Measures Per Line");
        EXPECT_EQ(max, 16);
        v = 3;
        return true;
    };
    // Captured by reference: changing answer later changes what the next dialog returns without a
    // new hook.
    std::string answer = "Intro", title_seen;
    g_doc_command_hooks.enter_text = [&](const std::string& title, const std::string&, int, int, std::string& text) {
        title_seen = title;
        text = answer;
        return true;
    };
    run(mcmd::CHANGE_MEASURES_PER_LINE);
    EXPECT_EQ(song().m_measures_per_line_list.item_at(0)->data2, 3);
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Change Measures Per Line");
    canvas->navigator().set_cursor(480 * 5, true);
    run(mcmd::EDIT_PART_NAME);
    // The measures here are 480 clocks long, so 480 * 5 is index 5, shown to the user as measure
    // 6.
    EXPECT_EQ(title_seen, "Part Name [Measure 6]");
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Add Part Name");
    answer = "";
    run(mcmd::EDIT_PART_NAME);
    // The same command with an empty answer removes the name, and the undo step is named after
    // what was done.
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Delete Part Name");
    g_doc_command_hooks = saved_hooks;
}

namespace {

class SheetMouse : public ChordSheet {
protected:
    // Sends a made-up event straight to the canvas, without moving the real pointer. Motion events
    // carry the left button as held, since a drag needs that; a release or a right press does not.
    void mouse(wxEventType type, wxPoint p, int modifiers = 0) {
        wxMouseEvent e(type);
        e.SetPosition(p);
        e.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        e.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        e.m_altDown = (modifiers & wxMOD_ALT) != 0;
        e.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION;
        e.SetEventObject(canvas);
        canvas->HandleWindowEvent(e);
    }
    // A point on the item of the measure's cell (the first shown line holds measure 0).
    wxPoint on(int measure, int kind, int dx = 2) { return gui_test::measure_item_point(canvas, measure, kind, dx); }
    // Measures count from 0 here: measure(2) is the start of the third, and so also the exclusive
    // end of the first two.
    std::uint32_t measure(int m) { return song().m_time_sig_list.measure_to_clocks(m); }
};

}  // namespace

TEST_F(SheetMouse, ClickInsideTheNullZonePlacesTheCursorWithoutASelection) {
    const wxPoint p = on(1, K::STAFF, 3);
    mouse(wxEVT_LEFT_DOWN, p);
    mouse(wxEVT_MOTION, p + wxPoint(4, 3));
    mouse(wxEVT_LEFT_UP, p + wxPoint(4, 3));
    EXPECT_FALSE(song().has_selection());
    // The press was a few pixels into the staff, yet cursor and song position both land on the
    // measure's start.
    EXPECT_EQ(cursor(), measure(1));
    EXPECT_EQ(song().get_current_clocks(), measure(1));
    EXPECT_FALSE(canvas->HasCapture());
}

TEST_F(SheetMouse, DragSelectsAndShiftPressesExtend) {
    mouse(wxEVT_LEFT_DOWN, on(0, K::STAFF, 1));
    mouse(wxEVT_MOTION, on(2, K::STAFF, 1));
    EXPECT_EQ(canvas->drag_mode(), 1);
    mouse(wxEVT_LEFT_UP, on(2, K::STAFF, 1));
    EXPECT_EQ(song().get_select_from(), 0u);
    // The drag ends in measure 2 but the selection stops at its start, so it covers measures 0 and
    // 1.
    EXPECT_EQ(song().get_select_to(), measure(2));
    // With a selection, Shift moves its nearer end to the press.
    mouse(wxEVT_LEFT_DOWN, on(3, K::STAFF, 1), wxMOD_SHIFT);
    mouse(wxEVT_LEFT_UP, on(3, K::STAFF, 1), wxMOD_SHIFT);
    EXPECT_EQ(song().get_select_from(), 0u);
    EXPECT_EQ(song().get_select_to(), measure(3));
    // Without one, from the cursor to the press.
    song().clear_selection(true, nullptr, false, false);
    canvas->navigator().set_cursor(measure(1), true);
    mouse(wxEVT_LEFT_DOWN, on(2, K::STAFF, 1), wxMOD_SHIFT);
    mouse(wxEVT_LEFT_UP, on(2, K::STAFF, 1), wxMOD_SHIFT);
    EXPECT_EQ(song().get_select_from(), measure(1));
    EXPECT_EQ(song().get_select_to(), measure(2));
    EXPECT_EQ(cursor(), measure(1));
}

TEST_F(SheetMouse, ChordsOfTheSelectionDragAndCopy) {
    // Read before the drop, since the expected values must come from the song as it was.
    const std::string first = chord_at(0), second = chord_at(measure(1));
    ASSERT_FALSE(first.empty());
    song().set_selection(0, measure(2), true, nullptr);
    // A press on a chord inside the selection drags the selection's chords; Ctrl copies.
    mouse(wxEVT_LEFT_DOWN, on(0, K::CHORDS));
    EXPECT_EQ(canvas->drag_mode(), 3);
    mouse(wxEVT_MOTION, on(2, K::CHORDS));
    const wxPoint target = on(2, K::CHORDS);
    gui_test::move_to(canvas, target);   // the drop needs the pointer over the sheet
    // Ctrl is held only at the release, not at the press, so it is the state at the drop that
    // decides between copy and move.
    mouse(wxEVT_LEFT_UP, target, wxMOD_CONTROL);
    EXPECT_EQ(chord_at(measure(2)), first);
    // The whole selection shifts by the same distance: the drag went from measure 0 to 2, so the
    // chord of measure 1 lands in 3.
    EXPECT_EQ(chord_at(measure(3)), second);
    EXPECT_EQ(chord_at(0), first);   // copied, not moved
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Drop Chords");
}

TEST_F(SheetMouse, MeasuresDragAndCancelledPasteRestoresSongAndSelection) {
    const std::string chords_before = chord_at(0) + chord_at(measure(1)) + chord_at(measure(2));
    song().set_selection(measure(1), measure(2), true, nullptr);
    mouse(wxEVT_LEFT_DOWN, on(1, K::MEASURE_NUMBER));
    EXPECT_EQ(canvas->drag_mode(), 2);
    const wxPoint target = on(3, K::MEASURE_NUMBER);
    mouse(wxEVT_MOTION, target);
    gui_test::move_to(canvas, target);
    // Only the paste hook is set here. It cancels after the drag has begun, so whatever the drop
    // had already changed must be put back.
    auto hooks = set_song_data_dialog_hooks({{}, [](CSong&, CCopyBuffer&, SONG_PASTE_SETTINGS&, bool, const char*) {
                                                 return 2;   // Cancel
                                             }});
    mouse(wxEVT_LEFT_UP, target);
    set_song_data_dialog_hooks(hooks);
    EXPECT_EQ(chord_at(0) + chord_at(measure(1)) + chord_at(measure(2)), chords_before);
    EXPECT_EQ(song().get_select_from(), measure(1));
    EXPECT_EQ(song().get_select_to(), measure(2));
}

TEST_F(SheetMouse, PreviewPressPlaysUntilReleaseWithoutDragging) {
    g_settings_values.measures_view_preview_chords_active = 1;
    LoopbackOutput out;
    Heard heard;
    mouse(wxEVT_LEFT_DOWN, on(0, K::CHORDS));
    EXPECT_EQ(canvas->drag_mode(), 5);
    EXPECT_TRUE(CMeasuresCanvas::chord_preview_sounding());
    // A movement that would start a chord drag in other tests must leave the preview mode as it
    // is.
    mouse(wxEVT_MOTION, on(2, K::CHORDS));
    EXPECT_EQ(canvas->drag_mode(), 5);
    mouse(wxEVT_LEFT_UP, on(2, K::CHORDS));
    EXPECT_FALSE(CMeasuresCanvas::chord_preview_sounding());
    EXPECT_FALSE(song().has_selection());
    // Checked after the release because notes travel through the port with a delay; Heard keeps
    // them, so none is lost by waiting.
    EXPECT_TRUE(gui_test::pump_until([&] { return !heard.note_ons().empty(); }));
}

TEST_F(SheetMouse, DoubleClickOnTheStaffRightButtonAndShiftF10Menus) {
    std::vector<int> menus;   // item counts of the menus shown
    // Replaces the real popup, which would wait for the user. It records the item count and
    // answers that nothing was chosen.
    canvas->track_menu = [&](wxMenu& menu, const wxPoint&) {
        menus.push_back(static_cast<int>(menu.GetMenuItemCount()));
        return wxID_NONE;
    };
    mouse(wxEVT_LEFT_DCLICK, on(1, K::STAFF, 3));
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], 9);   // the drum fill menu
    // The right button during a drag does nothing.
    mouse(wxEVT_LEFT_DOWN, on(0, K::STAFF, 1));
    mouse(wxEVT_MOTION, on(2, K::STAFF, 1));
    mouse(wxEVT_RIGHT_DOWN, on(2, K::STAFF, 1));
    EXPECT_EQ(menus.size(), 1u);
    mouse(wxEVT_LEFT_UP, on(2, K::STAFF, 1));
    // Shift+F10 opens the context menu at the cursor without moving it.
    song().clear_selection(true, nullptr, false, false);
    canvas->navigator().set_cursor(measure(2), true);
    // Shift+F10 is sent as a real key and not through mouse(), so the sheet needs the focus again.
    focus_sheet();
    key(WXK_F10, wxMOD_SHIFT);
    ASSERT_EQ(menus.size(), 2u);
    // More than 10 items tells the context menu apart from the drum fill menu with its 9.
    EXPECT_GT(menus[1], 10);
    EXPECT_EQ(cursor(), measure(2));
    // The right button moves the cursor first.
    mouse(wxEVT_RIGHT_DOWN, on(1, K::STAFF, 1));
    EXPECT_EQ(menus.size(), 3u);
    EXPECT_EQ(cursor(), measure(1));
}

TEST_F(ChordSheet, MainRoadTypeDeleteUndoComposePlaySaveAndReopen) {
    canvas->navigator().set_cursor(0, true);
    canvas->redraw();
    const char* names[] = {"C", "Am7", "F/A", "G7"};
    std::vector<std::uint32_t> at;
    for (int i = 0; i < 4; ++i) {
        // Enter leaves the cursor on the chord just stored, so Right is needed before each later
        // one. After the loop the cursor is still on the fourth chord, which the Delete below
        // relies on.
        if (i > 0) key(WXK_RIGHT);
        at.push_back(cursor());
        // The sheet takes a chord letter without Shift; the edit takes the rest as typed.
        const std::string name = names[i];
        type(std::string(1, char(std::tolower(name[0]))));
        ASSERT_TRUE(gui_test::pump_until([&] { return canvas->chord_edit() && canvas->chord_edit()->is_open(); }));
        type(name.substr(1));
        ASSERT_TRUE(gui_test::pump_until([&] { return canvas->chord_edit() && canvas->chord_edit()->is_open(); }));
        key(WXK_RETURN);
        ASSERT_TRUE(edit_closed());
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(chord_at(at[i]), names[i]) << i;
    EXPECT_LT(at[0], at[1]);
    gui_test::keep_window_shot(canvas->GetParent(), "issue-33-chord-sheet");
    // Delete one chord, and undo.
    key(WXK_DELETE);
    EXPECT_EQ(chord_at(at[3]), "");
    run(cmd::EDIT_UNDO);
    EXPECT_EQ(chord_at(at[3]), "G7");
    // Compose (F7) and play.
    const int replay = g_settings_values.composer_replay_after_compose;
    // Off during the compose, so that playing does not start before the loopback listener exists.
    g_settings_values.composer_replay_after_compose = 0;
    // Punch-out and loop end are both set to the last clock of the eighth measure, hence the - 1
    // from the start of the ninth.
    song().m_punch_out = song().m_loop_to = song().m_time_sig_list.measure_to_clocks(8) - 1;
    focus_sheet();
    key(WXK_F7);
    g_settings_values.composer_replay_after_compose = replay;
    bool notes = false;
    for (int i = 0; i < song().m_tracks.count(); ++i)
        if (song().m_tracks.get_at(i)->m_event_list.count() > 1) notes = true;
    EXPECT_TRUE(notes);
    // Composing writes tracks from the chords and must leave the chords themselves as typed.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(chord_at(at[i]), names[i]) << i;
    {
        // The block makes the listener and the output close, in that order, before the document is
        // saved and closed.
        LoopbackOutput out;
        Heard heard;
        song().set_current_clocks(0);
        run(cmd::PLAY);
        EXPECT_TRUE(gui_test::pump_until([&] { return !heard.note_ons().empty(); }, 5000));
        song().stop_if_playing();
        gui_test::pump_until_idle();
    }
    // Saved and opened again: the same chords.
    test::TempDir dir;
    const std::string path = (dir / "Sheet.cmp").string();
    ASSERT_TRUE(doc->OnSaveDocument(wxString::FromUTF8(path)));
    doc->Modify(false);
    wxGetApp().doc_manager()->CloseDocument(doc, true);
    // The document and its canvas are gone now; null pointers keep TearDown from closing them a
    // second time.
    doc = nullptr;
    canvas = nullptr;
    gui_test::pump_until_idle();
    auto* again = wxDynamicCast(wxGetApp().doc_manager()->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT),
                                CVorbelDoc);
    ASSERT_NE(again, nullptr);
    // Looked up at the clocks noted while typing, so both place and name must survive the file.
    for (int i = 0; i < 4; ++i) {
        EVENT32* c = chord_exactly_at(again->song(), at[i]);
        ASSERT_NE(c, nullptr) << i;
        EXPECT_EQ(chord_name_at_position(again->song(), *c), names[i]);
    }
    wxGetApp().doc_manager()->CloseDocument(again, true);
}

TEST_F(SheetMouse, BandStyleChangeDragsToAnotherMeasure) {
    const EVENT32* first = song().m_band_style_list.find_next_of_kind(0, EV_BAND_STYLE);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->clocks, 0u);
    // The id is copied now because the drop changes the list, and the event that first points to
    // may no longer be there.
    const std::uint32_t id = event_id(*first);
    mouse(wxEVT_LEFT_DOWN, on(0, K::STYLE_NAME));
    EXPECT_EQ(canvas->drag_mode(), 4);
    // The drop is over the staff and not the style name, so it is the measure under the pointer
    // that counts, not the row.
    const wxPoint target = on(2, K::STAFF, 5);
    mouse(wxEVT_MOTION, target);
    gui_test::move_to(canvas, target);
    mouse(wxEVT_LEFT_UP, target);
    const EVENT32* moved = song().m_band_style_list.find_next_of_kind(0, EV_BAND_STYLE);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->clocks, measure(2));
    // The same id shows that the existing change was moved and still refers to the same band
    // style.
    EXPECT_EQ(event_id(*moved), id);
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Move Band Style");
    EXPECT_EQ(cursor(), measure(2));
}
