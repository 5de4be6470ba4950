// Chords typed on the sheet as a user types them: real key presses at human speeds,
// capital letters, and Ctrl+Left/Right moving on from the edit.
#include "core/base/settings_values.h"
#include "gui/controls/CSuggestionEdit.h"
#include "core/document/measure_chords.h"
#include "gui_test_support.h"
#include "new_song_sheet.h"
#include "core/song/CSong.h"
#include "gui/measures/CMeasuresCanvas.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

namespace {

class ChordTyping : public ::testing::Test {
protected:
    void SetUp() override {
        gui_test::open_new_song_sheet(doc, view);
        if (HasFatalFailure()) return;
        canvas = view->canvas();
        g_settings_values.measures_view_allow_chord_entry_with_shift_key = 0;
        focus_sheet();
    }
    void TearDown() override {
        g_settings_values = saved_settings;
        if (doc && canvas) canvas->close_chord_edit();
        gui_test::close_song(doc);
    }
    void focus_sheet() {
        wxGetTopLevelParent(canvas)->Raise();
        canvas->SetFocus();
        ASSERT_TRUE(gui_test::pump_until([this] { return wxWindow::FindFocus() == canvas; }, 2000));
    }
    static void key(int code, int modifiers = wxMOD_NONE) { gui_test::key(code, modifiers); }
    bool edit_closed() {
        return gui_test::pump_until([&] { return canvas->chord_edit() == nullptr; }, 3000);
    }
    std::string chord_at(std::uint32_t clock) {
        EVENT32* c = chord_exactly_at(doc->song(), clock);
        return c ? chord_name_at_position(doc->song(), *c) : "";
    }
    std::uint32_t cursor() { return canvas->navigator().cursor(); }

    SETTINGS_VALUES saved_settings = g_settings_values;
    CVorbelDoc* doc = nullptr;
    CMeasuresView* view = nullptr;
    CMeasuresCanvas* canvas = nullptr;
};

}  // namespace

// Every key arrives in order whatever the pause between them, also when the program's
// queued work runs only after the keys typed after the opening letter.
TEST_F(ChordTyping, EveryKeyArrivesAtHumanSpeeds) {
    for (int interval : {50, 150, 300}) {
        SCOPED_TRACE("keys " + std::to_string(interval) + " ms apart");
        const std::uint32_t at = cursor();
        {
            gui_test::QueuedWorkWaits busy;
            gui_test::type_keys("am7", interval);
        }
        key(WXK_RETURN);
        ASSERT_TRUE(edit_closed());
        EXPECT_EQ(chord_at(at), "Am7");
        canvas->navigator().set_cursor(at + 480, true);
        focus_sheet();
    }
}

// Capital chord letters that are no command start a chord; Ctrl+Right stores the chord and
// moves to the next chord position, Ctrl+Left to the one before.
TEST_F(ChordTyping, CapitalsAndControlArrowsWriteAProgression) {
    const std::uint32_t first = cursor();
    gui_test::type_keys("C", 100);
    key(WXK_RIGHT, wxMOD_CONTROL);
    ASSERT_TRUE(edit_closed());
    const std::uint32_t second = cursor();
    EXPECT_GT(second, first);
    gui_test::type_keys("F", 100);
    key(WXK_RIGHT, wxMOD_CONTROL);
    ASSERT_TRUE(edit_closed());
    const std::uint32_t third = cursor();
    EXPECT_GT(third, second);
    gui_test::type_keys("G7", 100);
    key(WXK_LEFT, wxMOD_CONTROL);
    ASSERT_TRUE(edit_closed());
    EXPECT_EQ(cursor(), second);
    gui_test::type_keys("Em", 100);
    key(WXK_RETURN);
    ASSERT_TRUE(edit_closed());
    EXPECT_EQ(chord_at(first), "C");
    EXPECT_EQ(chord_at(second), "Em");
    EXPECT_EQ(chord_at(third), "G7");
    EXPECT_EQ(cursor(), second);
}

// Space after a complete chord stores it and goes on at the next measure with the edit
// open, so a progression is typed as written; capitals there are chord letters, not
// commands. A second Space keeps the chord it passes; after a name that is no chord it is typed.
TEST_F(ChordTyping, SpaceBetweenChordsTypesAProgressionAsWritten) {
    const std::uint32_t first = cursor();
    CTimeSigEventList& ts = doc->song().m_time_sig_list;
    auto measure = [&](int k) { return ts.measure_to_clocks(ts.measure_at(first) + k); };
    const std::string skipped = chord_at(measure(2));   // the template's chord there stays
    gui_test::type_keys("C Am  F G7", 100);
    key(WXK_RETURN);
    ASSERT_TRUE(edit_closed());
    EXPECT_EQ(chord_at(first), "C");
    EXPECT_EQ(chord_at(measure(1)), "Am");
    EXPECT_EQ(chord_at(measure(2)), skipped);
    EXPECT_EQ(chord_at(measure(3)), "F");
    EXPECT_EQ(chord_at(measure(4)), "G7");
    EXPECT_EQ(cursor(), measure(4));

    focus_sheet();
    gui_test::type_keys("Cx y", 100);
    ASSERT_NE(canvas->chord_edit(), nullptr);
    EXPECT_EQ(canvas->chord_edit()->m_text, "Cx y");
    key(WXK_ESCAPE);
    ASSERT_TRUE(edit_closed());
}
