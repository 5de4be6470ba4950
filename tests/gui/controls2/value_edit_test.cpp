// The value edit: reading and writing by mode, what may be typed, keyboard steps,
// time fields and the spin, through the entry and real keys and mouse.
#include "gui/controls/CValueEdit.h"
#include "gui/controls/CValueEditSpin.h"
#include "controls2_fixture.h"
#include "core/model/CTimeSigEventList.h"

#include <wx/textctrl.h>

#include <climits>

namespace {

class ValueEdit : public ControlFrame {
protected:
    void SetUp() override {
        ControlFrame::SetUp();
        edit = new CValueEdit(owner, 5501, wxPoint(20, 20), wxSize(160, 28));
        // The list is set to change over time and given its opening 4/4, which the time tests
        // count on: 4 beats of 120 clocks make a measure of 480.
        time_sigs.set_hold(false);
        time_sigs.ensure_start_time_sig();   // 4/4 from the start
        gui_test::display_caught_up();
    }
    wxTextCtrl* entry() const { return edit->text_ctrl(); }
    std::string text() const { return entry()->GetValue().utf8_string(); }
    // Puts a text in the entry without a change event and has the edit parse it, so reading is
    // tested apart from what the keyboard filter lets through.
    int read(const std::string& typed) {
        entry()->ChangeValue(wxString::FromUTF8(typed));
        return edit->get_value();
    }
    std::pair<long, long> selection() const {
        long from = 0, to = 0;
        entry()->GetSelection(&from, &to);
        return {from, to};
    }
    void focus() {
        edit->focus_entry();
        // The focus arrives through the event loop, so typing before it has come could lose keys.
        // A failed assert leaves only this helper, not the test that called it.
        ASSERT_TRUE(gui_test::pump_until([this] { return wxWindow::FindFocus() == entry(); }));
    }
    // Sends real key strokes and waits for the display to catch up, so the text can be checked
    // straight afterwards.
    void type(const char* chars) {
        sim.Text(chars);
        gui_test::display_caught_up();
    }

    CValueEdit* edit = nullptr;
    CTimeSigEventList time_sigs;
};

TEST_F(ValueEdit, NoteNamesAreShownAndRead) {
    edit->set_value_type(VET_NOTE, true);
    // For notes a large step is an octave.
    EXPECT_EQ(edit->m_large_step, 12);
    EXPECT_EQ(edit->set_value(63), 63);
    EXPECT_EQ(text(), "Eb5");
    struct Case {
        const char* typed;
        int value;
    };
    // The number before the octave counts twelves: Bb3 is 3 * 12 + 10 = 46 and f#3 is 36 + 6 = 42.
    // Plain numbers are taken too and clamped, 200 to 127, while a letter without an octave reads
    // as 0.
    for (const Case& c : {Case{"Bb3", 46}, Case{"G", 0}, Case{"200", 127}, Case{"C5", 60}, Case{"f#3", 42},
                          Case{"60", 60}}) {
        EXPECT_EQ(read(c.typed), c.value) << c.typed;
    }
    EXPECT_EQ(edit->set_value(200), 127);   // clamped before it is written
    EXPECT_EQ(text(), "G10");
}

TEST_F(ValueEdit, WhatMayBeTypedFollowsTheModeAndRange) {
    focus();
    struct Case {
        int type;
        bool no_range;
        const char* typed;
        const char* shown;
    };
    // A minus is let through only if the range has negatives or there is no range, and letters
    // only if the mode can use them. Rejected keys vanish singly: "c5xh" leaves "c5".
    for (const Case& c : {Case{VET_7BIT, false, "-12a", "12"}, Case{VET_CHAR, false, "-12a", "-12"},
                          Case{VET_7BIT, true, "-12", "-12"}, Case{VET_NOTE, false, "c5xh", "c5"}}) {
        SCOPED_TRACE(c.typed);
        edit->set_value_type(c.type, false);
        if (c.no_range) edit->set_range(1, 0);   // upside down: no range
        entry()->ChangeValue("");
        type(c.typed);
        EXPECT_EQ(text(), c.shown);
    }
    edit->set_time_mode(&time_sigs, false);
    entry()->ChangeValue("");
    // Times take digits and both separators, so only the x is dropped.
    type("2.1:5x");
    EXPECT_EQ(text(), "2.1:5");
    // Brackets step the value instead of being typed; the plain-text mode takes anything.
    edit->set_value_type(VET_7BIT, false);
    edit->set_value(5);
    entry()->SetInsertionPointEnd();
    type("]]");
    EXPECT_EQ(text(), "7");
    type("[");
    EXPECT_EQ(text(), "6");
    // The text already there, "6", stays, and the bracket is now typed like any other character
    // instead of stepping.
    edit->set_mode(VEM_TEXT, 0, 0);
    entry()->SetInsertionPointEnd();
    type("-x[");
    EXPECT_EQ(text(), "6-x[");
}

TEST_F(ValueEdit, SetValueRewritesTheTextOnlyWhenItChangesExceptForTimes) {
    struct Case {
        int type;   // -1: time
        int value;
        int changes;
    };
    // The same value is set twice after blanking the entry. Numbers and notes compare the text
    // first and change it once, while a time is written both times and so gives two changes.
    for (const Case& c : {Case{VET_7BIT, 42, 1}, Case{VET_NOTE, 61, 1}, Case{-1, 960, 2}}) {
        if (c.type < 0) edit->set_time_mode(&time_sigs, false);
        else edit->set_value_type(c.type, false);
        entry()->ChangeValue("");
        // Events from switching the mode must be gone before the count starts at 0.
        gui_test::pump_until_idle();
        text_changes = 0;
        edit->set_value(c.value);
        edit->set_value(c.value);
        gui_test::pump_until_idle();
        EXPECT_EQ(text_changes, c.changes) << c.type;
    }
    EXPECT_EQ(text(), "3.1.000");
}

TEST_F(ValueEdit, TimeFieldsStepUnderTheCaret) {
    edit->set_time_mode(&time_sigs, true);
    EXPECT_EQ(read("2.1.000"), 480);
    EXPECT_EQ(read("2:1:000"), 480);
    focus();

    entry()->ChangeValue("2.1.000");
    entry()->SetSelection(2, 2);   // in the beat field
    // One beat down from clock 480 is 360, so the step borrows from the measure and gives 1.4.000.
    // The selection then covers the beat field, characters 2 to 3.
    key(WXK_DOWN);
    EXPECT_EQ(text(), "1.4.000");
    EXPECT_EQ(selection(), std::make_pair(2L, 3L));

    entry()->ChangeValue("2.1.000");
    entry()->SetSelection(0, 0);   // in the measure field
    // Shift moves 8 measures, 2 to 10. The field has become two characters wide, and the selection
    // must grow with it.
    key(WXK_UP, wxMOD_SHIFT);
    EXPECT_EQ(text(), "10.1.000");
    EXPECT_EQ(selection(), std::make_pair(0L, 2L));

    entry()->ChangeValue("1.1.000");
    entry()->SetSelection(5, 5);   // ticks: Shift takes 60
    key(WXK_UP, wxMOD_SHIFT);
    EXPECT_EQ(text(), "1.1.060");
    EXPECT_EQ(selection(), std::make_pair(4L, 7L));

    entry()->ChangeValue("");
    // An empty entry has no field to step, so the step only writes the start, 1.1.000, and selects
    // all of it.
    EXPECT_EQ(edit->step(false, false), 0);
    EXPECT_EQ(text(), "1.1.000");
    EXPECT_EQ(selection(), std::make_pair(0L, 7L));

    // A loosely typed time is shown in full once the field is left.
    auto* other = new wxTextCtrl(owner, wxID_ANY, "", wxPoint(20, 80));
    entry()->ChangeValue("");
    type("3");
    other->SetFocus();
    gui_test::pump_until([this] { return text() == "3.1.000"; });
    EXPECT_EQ(text(), "3.1.000");
}

TEST_F(ValueEdit, StepsSumBeyondTheIntRangeAndStayAtItsEnds) {
    edit->set_value_type(VET_INT, false);
    // One more than INT_MAX would wrap round in an int, so a step at either end must stay put.
    edit->set_value(INT_MAX);
    EXPECT_EQ(edit->step(false, false), INT_MAX);
    EXPECT_EQ(edit->step_with(true, false, false), INT_MAX);
    edit->set_value(INT_MIN);
    EXPECT_EQ(edit->step(true, true), INT_MIN);
    EXPECT_EQ(text(), "-2147483648");
    edit->set_value(0);
    // A large step is 10 here: half of it takes 0 to 5, and a full one down then takes 5 to -5.
    EXPECT_EQ(edit->step_with(true, false, true), 5);   // Control halves the large step
    EXPECT_EQ(edit->step_with(true, true, false), -5);
}

class SpinFrame : public ValueEdit {
protected:
    void SetUp() override {
        ValueEdit::SetUp();
        edit->set_value_type(VET_7BIT, true);
        spin = edit->spin();
        // The helpers below use the spin at once. A fatal failure in SetUp keeps the test body
        // from running with a null pointer.
        ASSERT_NE(spin, nullptr);
        // 50 is far from both ends of the range, so clamping cannot hide a wrong step.
        edit->set_value(50);
    }
    // A click of the button at a point of the spin.
    void click(int y, wxMouseButton button = wxMOUSE_BTN_LEFT) {
        EXPECT_TRUE(gui_test::click_at(spin, wxPoint(spin->GetClientSize().x / 2, y), button)) << "the click reached no window";
    }
    // Presses in the middle of the spin, moves up by `up` pixels (and aside) and lets go.
    void drag(int up, int aside = 0) {
        const int x = spin->GetClientSize().x / 2;
        // Starts a little below the middle and moves in five parts, so the spin sees a run of
        // moves and not one jump. With up at 10, each part is 2 pixels.
        const int y = spin->GetClientSize().y / 2 + 4;
        EXPECT_TRUE(gui_test::press_at(spin, wxPoint(x, y))) << "the press reached no window";
        for (int step = 1; step <= 5; ++step) move_to(spin, x + aside * step / 5, y - up * step / 5);
        gui_test::release();
    }
    CValueEditSpin* spin = nullptr;
};

TEST_F(SpinFrame, SitsAtTheEdgeAndClicksStep) {
    EXPECT_EQ(spin->GetId(), VALUE_EDIT_SPIN_ID);
    // The spin's 11 pixels are taken from the entry: 149 + 11 gives the edit's full width of 160.
    EXPECT_EQ(spin->GetRect(), wxRect(149, 0, 11, 28));
    EXPECT_EQ(entry()->GetRect(), wxRect(0, 0, 149, 28));
    // A click near the top steps up and one near the bottom steps down.
    click(3);
    EXPECT_EQ(edit->get_value(), 51);
    EXPECT_EQ(wxWindow::FindFocus(), entry());
    click(spin->GetClientSize().y - 3);
    EXPECT_EQ(edit->get_value(), 50);
    hold(WXK_CONTROL, true);
    click(3);   // a large step, halved by Control
    hold(WXK_CONTROL, false);
    EXPECT_EQ(edit->get_value(), 55);
    click(spin->GetClientSize().y - 3, wxMOUSE_BTN_RIGHT);   // right click: a large step
    EXPECT_EQ(edit->get_value(), 45);
    EXPECT_FALSE(spin->is_pressed());
    EXPECT_FALSE(spin->HasCapture());
}

TEST_F(SpinFrame, DragsFollowTheDistanceOverTheDivisor) {
    struct Case {
        int modifier;   // 0 none
        int change;
    };
    // Ten pixels change the value by 5, two pixels to a unit. Control slows this to 1, and with
    // Shift ten pixels are not yet enough for a change. The press and release themselves must add
    // no step, or the sums would be off.
    for (const Case& c : {Case{0, 5}, Case{WXK_CONTROL, 1}, Case{WXK_SHIFT, 0}}) {
        SCOPED_TRACE(c.modifier);
        edit->set_value(50);
        if (c.modifier) hold(c.modifier, true);
        drag(10);
        if (c.modifier) hold(c.modifier, false);
        EXPECT_EQ(edit->get_value(), 50 + c.change);
        EXPECT_FALSE(spin->is_dragging());
    }
    // Let go outside after a press inside: nothing changes, and the press is over.
    edit->set_value(50);
    // 40 pixels aside from the middle of a spin 11 pixels wide is well outside it, and with no
    // upward movement there is no distance to turn into a change.
    drag(0, 40);
    EXPECT_EQ(edit->get_value(), 50);
    EXPECT_FALSE(spin->is_pressed());
    EXPECT_FALSE(spin->HasCapture());
}

}  // namespace
