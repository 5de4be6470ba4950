// Chords played on a MIDI keyboard into the chord edit, without a window: the single-key
// tap against the threshold (run by a fake clock), the navigation taps with their
// modifiers, the pitch wheel's steps, and the names offered for the recognized chords.
#include "core/base/settings_values.h"
#include "core/measures/CMidiChordEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The sheet's side with a fake clock: the one-shot timer runs out when the clock passes it.
struct FakeSheet : CMidiChordEntry::Host {
    bool open = true;
    int now = 0;
    int due = -1;
    int next = 0, previous = 0;
    std::vector<std::string> steps;   // "back snap", "forward measure", ...
    CMidiChordEntry* entry = nullptr;

    bool edit_open() const override { return open; }
    void start_timer(int ms) override { due = now + ms; }
    void stop_timer() override { due = -1; }
    void select_next_suggestion() override { ++next; }
    void select_previous_suggestion() override { ++previous; }
    void step(bool backward, bool by_measure) override {
        steps.push_back(std::string(backward ? "back " : "forward ") + (by_measure ? "measure" : "snap"));
    }
    void advance(int ms) {
        now += ms;
        if (due >= 0 && now >= due) entry->timer_fired();
    }
};

struct MidiChordEntry : ::testing::Test {
    SETTINGS_VALUES saved = g_settings_values;
    FakeSheet sheet;
    CMidiChordEntry entry{sheet};

    void SetUp() override {
        sheet.entry = &entry;
        g_settings_values.measures_view_chord_entry_chord_list_trigger_threshold_ms = 200;
        g_settings_values.measures_view_midi_chord_entry_pitch_bend_min = 0;
        g_settings_values.measures_view_midi_chord_entry_pitch_bend_max = 0x3FFF;
    }
    void TearDown() override { g_settings_values = saved; }
    int sounding(int note) { return entry.recognizer().m_held[note]; }
    std::vector<std::string> names() { return CMidiChordEntry::suggestion_names(entry.recognizer(), nullptr); }
};

}  // namespace

TEST_F(MidiChordEntry, QuickTapOfOneKeyNavigatesAndALongerHoldIsAChordNote) {
    // A black key released at 150 ms: the highlight moves down; the recognizer hears nothing.
    entry.note_on(61);
    EXPECT_TRUE(entry.timer_pending());
    sheet.advance(150);
    entry.note_off(61, false, false);
    EXPECT_EQ(sheet.next, 1);
    EXPECT_EQ(sheet.previous, 0);
    EXPECT_FALSE(entry.timer_pending());
    EXPECT_EQ(sounding(61), 0);
    EXPECT_EQ(entry.held().count(), 0);
    // A white key tap moves it up.
    entry.note_on(60);
    sheet.advance(199);
    entry.note_off(60, false, false);
    EXPECT_EQ(sheet.previous, 1);
    // Held past the threshold the key is a chord note, and its release no gesture.
    entry.note_on(61);
    sheet.advance(200);
    EXPECT_EQ(sounding(61), 1);
    EXPECT_FALSE(names().empty());   // the recognizer named it
    entry.note_off(61, false, false);
    EXPECT_EQ(sounding(61), 0);
    EXPECT_EQ(sheet.next, 1);
    EXPECT_EQ(sheet.previous, 1);
    EXPECT_TRUE(sheet.steps.empty());
}

TEST_F(MidiChordEntry, SecondKeyWithinTheThresholdMakesBothChordNotes) {
    entry.note_on(61);   // the black mark
    sheet.advance(100);
    entry.note_on(64);
    EXPECT_FALSE(entry.timer_pending());
    EXPECT_EQ(sheet.due, -1);
    EXPECT_EQ(sounding(61), 1);
    EXPECT_EQ(sounding(64), 1);
    sheet.advance(500);
    entry.note_off(61, false, false);
    entry.note_off(64, false, false);
    EXPECT_EQ(sounding(61) + sounding(64), 0);
    EXPECT_EQ(sheet.next + sheet.previous, 0);
    EXPECT_TRUE(sheet.steps.empty());
}

TEST_F(MidiChordEntry, TapsWithShiftOrControlStepTheCursor) {
    struct Case {
        int note;
        bool shift, ctrl;
        const char* step;
    };
    const Case cases[] = {
        {60, true, false, "back snap"},   {61, true, false, "forward snap"},
        {62, false, true, "back measure"}, {63, false, true, "forward measure"},
        {64, true, true, "back snap"},     // Shift is asked first
    };
    for (const Case& c : cases) {
        sheet.steps.clear();
        entry.note_on(c.note);
        sheet.advance(50);
        entry.note_off(c.note, c.shift, c.ctrl);
        ASSERT_EQ(sheet.steps.size(), 1u) << c.note;
        EXPECT_EQ(sheet.steps[0], c.step) << c.note;
    }
    EXPECT_EQ(sheet.next + sheet.previous, 0);
}

TEST_F(MidiChordEntry, PitchWheelStepsOnceEachTimeItLeavesTheCentre) {
    const std::pair<int, const char*> moves[] = {
        {0x3FFF, "forward measure"}, {8192, nullptr}, {9000, "forward snap"}, {10000, nullptr},
        {9000, nullptr},             {8192, nullptr}, {9000, "forward snap"}, {7000, "back snap"},
        {6000, nullptr},             {0, "back measure"}, {100, nullptr},      {8193, "forward snap"},
    };
    for (const auto& [value, step] : moves) {
        sheet.steps.clear();
        entry.pitch_wheel(value);
        if (step) {
            ASSERT_EQ(sheet.steps.size(), 1u) << value;
            EXPECT_EQ(sheet.steps[0], step) << value;
        } else {
            EXPECT_TRUE(sheet.steps.empty()) << value;
        }
        EXPECT_EQ(entry.last_wheel(), value);
    }
    // The measure limits come from the settings.
    g_settings_values.measures_view_midi_chord_entry_pitch_bend_max = 12000;
    entry.pitch_wheel(8192);
    sheet.steps.clear();
    entry.pitch_wheel(12000);
    EXPECT_EQ(sheet.steps, std::vector<std::string>{"forward measure"});
}

TEST_F(MidiChordEntry, WithoutAnOpenEditNotesAndTheWheelDoNothing) {
    sheet.open = false;
    entry.note_on(60);
    entry.note_on(64);
    EXPECT_EQ(entry.held().count(), 0);
    EXPECT_FALSE(entry.timer_pending());
    EXPECT_EQ(sounding(60) + sounding(64), 0);
    entry.note_off(60, false, false);
    entry.pitch_wheel(0x3FFF);
    entry.pitch_wheel(9000);
    EXPECT_TRUE(sheet.steps.empty());
    EXPECT_EQ(sheet.next + sheet.previous, 0);
}

TEST_F(MidiChordEntry, ReleasingAKeyHeldFromBeforeTheEditLeavesTheCurrentTap) {
    sheet.open = false;
    entry.note_on(60);   // down before the edit opened
    sheet.open = true;
    entry.note_on(61);
    sheet.advance(50);
    entry.note_off(60, false, false);
    EXPECT_TRUE(entry.timer_pending());
    EXPECT_EQ(sheet.due, 200);
    entry.note_off(61, false, false);
    EXPECT_EQ(sheet.next, 1);
    // And the tap still turns into a chord note when held on.
    entry.note_on(61);
    entry.note_off(60, false, false);
    sheet.advance(250);
    EXPECT_EQ(sounding(61), 1);
}

TEST_F(MidiChordEntry, DeactivationForgetsHeldKeysAndCentresTheWheel) {
    entry.note_on(60);
    entry.note_on(64);
    entry.pitch_wheel(9000);
    entry.deactivate();
    EXPECT_EQ(entry.held().count(), 0);
    EXPECT_EQ(entry.last_wheel(), PITCH_WHEEL_CENTRE);
    // Their releases never arrive; the next chord is named without them.
    EXPECT_EQ(sounding(60) + sounding(64), 0);
    for (int n : {62, 65, 69}) entry.note_on(n);
    EXPECT_EQ(names().front(), "Dm");
    sheet.steps.clear();
    entry.pitch_wheel(9000);
    EXPECT_EQ(sheet.steps, std::vector<std::string>{"forward snap"});
    // A tap pending at the deactivation is dropped.
    for (int n : {62, 65, 69}) entry.note_off(n, false, false);
    entry.note_on(61);
    entry.deactivate();
    EXPECT_FALSE(entry.timer_pending());
    sheet.advance(500);
    EXPECT_EQ(sounding(61), 0);
}

TEST_F(MidiChordEntry, PlayedChordsAreOfferedBestFirst) {
    for (int n : {60, 64, 67}) entry.note_on(n);
    ASSERT_FALSE(names().empty());
    EXPECT_EQ(names().front(), "C");
    for (int n : {60, 64, 67}) entry.note_off(n, false, false);
    for (int n : {60, 64, 69}) entry.note_on(n);
    const std::vector<std::string> offered = names();
    ASSERT_GE(offered.size(), 2u);
    EXPECT_EQ(offered[0], "C6");
    EXPECT_EQ(offered[1], "Am/C");
}
