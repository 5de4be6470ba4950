// Chords played on a MIDI keyboard into the sheet's chord edit, sent into the engine's
// MIDI input over the loopback: recognized chords as suggestions, the single-key taps,
// the pitch wheel's cursor steps, and the input given up when the view is deactivated.
#include "gui/app/CMainApp.h"
#include "core/base/settings_values.h"
#include "gui/controls/CSuggestionEdit.h"
#include "core/measures/CMidiChordEntry.h"
#include "core/document/CUndoManager.h"
#include "core/document/measure_chords.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "new_song_sheet.h"
#include "core/midi/sequencer_binding.h"
#include "core/platform/platform_midi.h"
#include "core/song/CSong.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdio>

namespace {

constexpr int KEYBOARD_PORT = 1;   // the loopback input the engine listens on

class MidiChordSheet : public ::testing::Test {
protected:
    void SetUp() override {
        gui_test::open_new_song_sheet(doc, view);
        if (HasFatalFailure()) return;
        saved_recent = song().m_recent_chords;
        canvas = view->canvas();
        canvas->SetFocus();
        ASSERT_TRUE(gui_test::pump_until([this] { return wxWindow::FindFocus() == canvas; }, 1000));
        canvas->redraw();
        // The keyboard: the engine's first MIDI input on a loopback port.
        std::string in;
        ASSERT_TRUE(plat::midi_in_name(KEYBOARD_PORT, &in));
        MIDI_PORT_BLOCK* block = seq32_get_midi_port_ptr();
        std::snprintf(block->input_names[0], VLSEQ_PORT_NAME_SIZE, "%s", in.c_str());
        ASSERT_EQ(seq32_open_midi_input_ports(), 1) << in;
        song().m_measures_snap_active = 1;
        song().m_snap_clocks = 120;
    }
    void TearDown() override {
        seq32_close_midi_input_ports();
        seq32_get_midi_port_ptr()->input_names[0][0] = 0;
        g_settings_values = saved_settings;
        if (!doc) return;
        if (canvas) canvas->close_chord_edit();
        song().m_recent_chords = saved_recent;
        doc->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(doc, true);
        gui_test::pump_until_idle();
    }
    CSong& song() { return doc->song(); }
    CMidiChordEntry& entry() { return canvas->midi_chord_entry(); }

    static void send(int status, int data1, int data2) {
        plat::loopback_inject(KEYBOARD_PORT, unsigned(status) | unsigned(data1) << 8 | unsigned(data2) << 16);
    }
    static void press(int note) { send(0x90, note, 100); }
    static void release(int note) { send(0x80, note, 0); }
    static void wheel(int value) { send(0xE0, value & 0x7F, value >> 7); }

    static void key(int code, int modifiers = wxMOD_NONE) { gui_test::key(code, modifiers); }
    CSuggestionEdit* open_edit() {
        CSuggestionEdit* e = canvas->chord_edit();
        return e && e->is_open() ? e : nullptr;
    }
    // Opens the chord edit with Enter on the sheet.
    void open_with_enter() {
        key(WXK_RETURN);
        ASSERT_TRUE(gui_test::pump_until([&] { return open_edit() != nullptr; }));
    }
    std::string edit_text() { return open_edit() ? open_edit()->edit_window()->GetValue().utf8_string() : ""; }
    std::vector<std::string> offered() { return open_edit() ? open_edit()->m_list.items() : std::vector<std::string>{}; }
    int highlight() { return open_edit() ? open_edit()->m_list.current() : -1; }
    std::string chord_at(std::uint32_t clock) {
        EVENT32* c = chord_exactly_at(song(), clock);
        return c ? chord_name_at_position(song(), *c) : "";
    }
    std::uint32_t cursor() { return canvas->navigator().cursor(); }
    // Waits for the cursor to reach the clock with the edit open there again.
    bool reopened_at(std::uint32_t clock) {
        return gui_test::pump_until([&] { return cursor() == clock && open_edit() != nullptr; });
    }

    SETTINGS_VALUES saved_settings = g_settings_values;
    std::vector<std::string> saved_recent;
    CVorbelDoc* doc = nullptr;
    CMeasuresView* view = nullptr;
    CMeasuresCanvas* canvas = nullptr;
};

}  // namespace

TEST_F(MidiChordSheet, ChordPlayedOnTheKeyboardIsOfferedAndEnterStoresIt) {
    canvas->navigator().set_cursor(480 * 2, true);
    canvas->redraw();
    const std::uint32_t at = cursor();
    open_with_enter();
    for (int n : {60, 64, 67}) press(n);
    ASSERT_TRUE(gui_test::pump_until([&] { return !offered().empty() && offered().front() == "C"; }))
        << (offered().empty() ? "" : offered().front());
    EXPECT_EQ(highlight(), 0);
    EXPECT_EQ(edit_text(), "C");
    gui_test::keep_window_shot(canvas->GetParent(), "issue-35-midi-chord-entry");
    for (int n : {60, 64, 67}) release(n);
    EXPECT_TRUE(gui_test::pump_until([&] { return entry().held().count() == 0; })) << "the releases were not heard";
    key(WXK_RETURN);
    ASSERT_TRUE(gui_test::pump_until([&] { return canvas->chord_edit() == nullptr; }));
    EXPECT_EQ(chord_at(at), "C");
    EXPECT_EQ(doc->get_undo_manager()->undo_name(), "Edit Chord");
    // C E A: the sixth chord first, then the minor chord over C.
    open_with_enter();
    for (int n : {60, 64, 69}) press(n);
    ASSERT_TRUE(gui_test::pump_until([&] { return offered().size() >= 2 && offered()[0] == "C6"; }));
    EXPECT_EQ(offered()[1], "Am/C");
    for (int n : {60, 64, 69}) release(n);
    key(WXK_ESCAPE);
    EXPECT_EQ(chord_at(at), "C");
}

TEST_F(MidiChordSheet, QuickTapsMoveTheHighlightAndAHeldKeyIsAChordNote) {
    song().m_recent_chords = {"C", "F", "G7"};
    open_with_enter();
    EXPECT_EQ(highlight(), 0);
    press(61);   // a black key tapped: down one
    release(61);
    ASSERT_TRUE(gui_test::pump_until([&] { return highlight() == 1; }));
    EXPECT_EQ(edit_text(), "F");
    press(60);   // a white key tapped: up one
    release(60);
    ASSERT_TRUE(gui_test::pump_until([&] { return highlight() == 0; }));
    EXPECT_EQ(edit_text(), "C");
    EXPECT_EQ(entry().recognizer().m_held[61] + entry().recognizer().m_held[60], 0);
    // Held past the threshold the key goes to the recognizer, whose chords replace the list.
    press(62);
    ASSERT_TRUE(gui_test::pump_until([&] { return entry().recognizer().m_held[62] == 1; }));
    ASSERT_TRUE(gui_test::pump_until([&] { return offered().size() > 0 && offered() != song().m_recent_chords; }));
    EXPECT_EQ(edit_text(), offered().front());
    release(62);
    ASSERT_TRUE(gui_test::pump_until([&] { return entry().recognizer().m_held[62] == 0; }));
    EXPECT_EQ(highlight(), 0);
    // A second key within the threshold: both are chord notes, no gesture.
    press(61);
    press(65);
    ASSERT_TRUE(gui_test::pump_until(
        [&] { return entry().recognizer().m_held[61] == 1 && entry().recognizer().m_held[65] == 1; }));
    release(61);
    release(65);
    ASSERT_TRUE(gui_test::pump_until([&] { return entry().held().count() == 0; }));
    EXPECT_EQ(highlight(), 0);
    key(WXK_ESCAPE);
}

TEST_F(MidiChordSheet, ShiftWithAWhiteKeyTapStepsBackOneSnapAndReopensTheEdit) {
    canvas->navigator().set_cursor(480 * 2, true);
    canvas->redraw();
    const std::string before = chord_at(480 * 2);
    open_with_enter();
    wxUIActionSimulator sim;
    sim.KeyDown(WXK_SHIFT);
    gui_test::pump_until([] { return wxGetKeyState(WXK_SHIFT); });
    gui_test::display_caught_up();
    press(60);
    release(60);
    const bool stepped = reopened_at(480 * 2 - 120);
    sim.KeyUp(WXK_SHIFT);
    gui_test::pump_until([] { return !wxGetKeyState(WXK_SHIFT); });
    gui_test::display_caught_up();
    EXPECT_TRUE(stepped) << cursor();
    EXPECT_EQ(chord_at(480 * 2), before);   // the edit closed with what it held
    key(WXK_ESCAPE);
}

TEST_F(MidiChordSheet, PitchWheelStepsAMeasureThenOneSnapStepEachTimeItLeavesTheCentre) {
    canvas->navigator().set_cursor(480, true);
    canvas->redraw();
    open_with_enter();
    wheel(0x3FFF);   // fully up: the next measure
    ASSERT_TRUE(reopened_at(960)) << cursor();
    wheel(8192);
    wheel(9000);   // out of the centre: one snap step
    ASSERT_TRUE(reopened_at(1080)) << cursor();
    wheel(10000);   // further: nothing until the wheel came back
    gui_test::pump_events(300);   // a while for a step that must not come
    EXPECT_EQ(cursor(), 1080u);
    wheel(8192);
    wheel(7000);   // down out of the centre: one snap step back
    ASSERT_TRUE(reopened_at(960)) << cursor();
    wheel(8192);
    key(WXK_ESCAPE);
}

TEST_F(MidiChordSheet, TheChordTypedBeforeAStepIsKept) {
    canvas->navigator().set_cursor(480, true);
    canvas->redraw();
    open_with_enter();
    open_edit()->type_character('F');
    ASSERT_TRUE(gui_test::pump_until([&] { return edit_text() == "F"; }));
    wheel(9000);
    ASSERT_TRUE(reopened_at(600)) << cursor();
    EXPECT_EQ(chord_at(480), "F");
    wheel(8192);
    key(WXK_ESCAPE);
}

TEST_F(MidiChordSheet, NotesWithoutAnEditAreIgnoredAndAKeyHeldBeforeTheEditLeavesTheTap) {
    press(60);   // no edit open: not held
    gui_test::pump_events(300);   // a while for a hold that must not come
    EXPECT_EQ(entry().held().count(), 0);
    song().m_recent_chords = {"C", "F", "G7"};
    open_with_enter();
    // 60 is still down from before the edit; its release must not cancel the tap of 61,
    // which held on becomes a chord note.
    press(61);
    ASSERT_TRUE(gui_test::pump_until([&] { return entry().held().count() == 1; }));
    release(60);
    ASSERT_TRUE(gui_test::pump_until([&] { return entry().recognizer().m_held[61] == 1; }, 2000));
    EXPECT_EQ(entry().recognizer().m_held[60], 0);
    release(61);
    ASSERT_TRUE(gui_test::pump_until([&] { return entry().held().count() == 0; }));
    key(WXK_ESCAPE);
}

TEST_F(MidiChordSheet, DeactivationGivesUpTheInputAndForgetsTheKeysHeld) {
    open_with_enter();
    press(60);
    press(64);
    wheel(9000);
    ASSERT_TRUE(gui_test::pump_until([&] { return entry().held().count() == 2; }));
    ASSERT_TRUE(gui_test::pump_until([&] { return entry().last_wheel() == 9000; }));
    ASSERT_EQ(entry().recognizer().m_held[64], 1);
    view->Activate(false);
    EXPECT_EQ(entry().held().count(), 0);
    EXPECT_EQ(entry().recognizer().m_held[60] + entry().recognizer().m_held[64], 0);
    EXPECT_EQ(entry().last_wheel(), PITCH_WHEEL_CENTRE);
    // No longer registered: notes played now do not reach the sheet.
    if (!open_edit()) open_with_enter();
    press(67);
    gui_test::pump_events(300);   // a while for a hold that must not come
    EXPECT_EQ(entry().held().count(), 0);
    view->Activate(true);
    press(69);
    EXPECT_TRUE(gui_test::pump_until([&] { return entry().held().count() == 1; }));
    release(69);
    for (int n : {60, 64, 67}) release(n);
    wheel(8192);
    gui_test::display_caught_up();
    key(WXK_ESCAPE);
}

TEST_F(MidiChordSheet, NothingReachesAClosedView) {
    open_with_enter();
    press(60);
    ASSERT_TRUE(gui_test::pump_until([&] { return entry().held().count() == 1; }));
    canvas = nullptr;
    ASSERT_TRUE(wxGetApp().doc_manager()->CloseDocument(doc, true));
    doc = nullptr;
    gui_test::pump_until_idle();
    // The sheet is gone with its timer and registration; what is played now goes nowhere.
    press(64);
    release(60);
    wheel(0x3FFF);
    gui_test::pump_events(300);   // a while for what is played to go nowhere, harmlessly
    wheel(8192);
    release(64);
    gui_test::pump_until_idle();
}

// Two songs, each with its chord sheet: the active one plays; when it closes, the other
// takes the keyboard back.
TEST_F(MidiChordSheet, TheSheetOfASecondSongTakesTheKeysAndGivesThemBackWhenItCloses) {
    CVorbelDoc* second_doc = nullptr;
    CMeasuresView* second = nullptr;
    gui_test::open_new_song_sheet(second_doc, second);
    ASSERT_NE(second, nullptr);
    CMeasuresCanvas* other = second->canvas();
    other->SetFocus();
    gui_test::pump_until([&] { return wxWindow::FindFocus() == other; });
    other->open_chord_edit(0);
    ASSERT_TRUE(other->chord_edit() && other->chord_edit()->is_open());
    press(60);
    EXPECT_TRUE(gui_test::pump_until([&] { return other->midi_chord_entry().held().count() == 1; }));
    EXPECT_EQ(entry().held().count(), 0);
    release(60);
    gui_test::pump_until([&] { return other->midi_chord_entry().held().count() == 0; });
    other->close_chord_edit();
    second_doc->Modify(false);
    ASSERT_TRUE(wxGetApp().doc_manager()->CloseDocument(second_doc, true));
    gui_test::pump_until_idle();
    canvas->SetFocus();
    gui_test::pump_until([&] { return wxWindow::FindFocus() == canvas; });
    open_with_enter();
    press(64);
    EXPECT_TRUE(gui_test::pump_until([&] { return entry().held().count() == 1; }));
    release(64);
    gui_test::pump_until([&] { return entry().held().count() == 0; });
    key(WXK_ESCAPE);
}
