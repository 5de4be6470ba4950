// The popup spin arrows beside the focused edit: where they appear, what a click and a
// held button do to the edit, and how they follow the focus.
#include "gui/controls/CPopupSpinArrows.h"
#include "gui/controls/CPopupSpinCtrl.h"
#include "controls3_support.h"

#include <wx/textctrl.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

class PopupSpin : public controls3::ControlFrame {
protected:
    void SetUp() override {
        ControlFrame::SetUp();
        percent = new wxTextCtrl(frame, 601, "0", wxPoint(20, 20), wxSize(80, -1));
        note = new wxTextCtrl(frame, 602, "C5", wxPoint(20, 80), wxSize(80, -1));
        plain = new wxTextCtrl(frame, 603, "x", wxPoint(20, 140), wxSize(80, -1));
        spin.add_number_field(601, 0, 100, 5);
        spin.add_note_field(602);
        spin.watch_edits(frame);
        focus(percent);
    }
    void TearDown() override {
        frame->Destroy();   // the dialog goes before its spin control
        gui_test::pump_until_idle();
    }
    void focus(wxWindow* edit) {
        edit->SetFocus();
        ASSERT_TRUE(gui_test::pump_until([edit] { return wxWindow::FindFocus() == edit; }, 3000));
        gui_test::pump_until_idle();
    }
    wxPoint upper() { return screen(spin.arrows(), 6, 3); }
    wxPoint lower() { return screen(spin.arrows(), 6, spin.arrows()->GetClientSize().y - 4); }

    wxTextCtrl* percent = nullptr;
    wxTextCtrl* note = nullptr;
    wxTextCtrl* plain = nullptr;
    CPopupSpinCtrl spin;
};

TEST_F(PopupSpin, NumberFieldStaysInsideItsRange) {
    ASSERT_NE(spin.arrows(), nullptr);
    const wxRect edit = percent->GetRect(), arrows = spin.arrows()->GetRect();
    EXPECT_EQ(arrows.x, edit.GetRight() + 2);   // right of the edit, gap 2 from its last column
    EXPECT_EQ(arrows.y, edit.y);
    EXPECT_EQ(arrows.height, edit.height);
    EXPECT_EQ(arrows.width, 13);

    click_at(lower());
    EXPECT_EQ(percent->GetValue(), "0");
    EXPECT_EQ(wxWindow::FindFocus(), percent);   // the arrows leave the focus in the edit
    ASSERT_NE(spin.arrows(), nullptr);
    click_at(upper());
    EXPECT_EQ(percent->GetValue(), "1");
    percent->ChangeValue("98");
    click_at(upper(), wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(percent->GetValue(), "100");
    click_at(lower(), wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(percent->GetValue(), "95");

    // Changes of the configuration reach the arrows shown next.
    EXPECT_TRUE(spin.set_field_range(601, 0, 10));
    EXPECT_FALSE(spin.set_field_range(699, 0, 10));
    focus(note);
    focus(percent);
    click_at(upper(), wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(percent->GetValue(), "10");
}

TEST_F(PopupSpin, HeldNoteStepsAfter300MsThenEvery50Ms) {
    focus(note);
    ASSERT_NE(spin.arrows(), nullptr);
    std::vector<std::pair<Clock::time_point, wxString>> steps;
    note->Bind(wxEVT_TEXT, [&](wxCommandEvent& e) {
        steps.emplace_back(Clock::now(), note->GetValue());
        e.Skip();
    });
    move_to(upper());
    const auto pressed = Clock::now();
    ASSERT_TRUE(gui_test::mouse_button(wxMOUSE_BTN_LEFT, true)) << "the press reached no window";
    ASSERT_FALSE(steps.empty()) << "the press stepped nothing";   // at once, with the press
    EXPECT_EQ(steps[0].second, "C#5");
    EXPECT_EQ(spin.arrows()->pressed_half(), CPopupSpinArrows::UPPER_HALF);
    gui_test::pump_until([&] { return steps.size() >= 5; }, 3000);
    gui_test::mouse_button(wxMOUSE_BTN_LEFT, false);
    EXPECT_EQ(spin.arrows()->pressed_half(), CPopupSpinArrows::NO_HALF);
    const std::size_t count = steps.size();
    gui_test::pump_events(200);   // a while with the button up
    EXPECT_EQ(steps.size(), count);   // released: no more steps

    ASSERT_GE(steps.size(), 5u);
    using std::chrono::milliseconds;
    // Counted from the press: GTK times each repeat from the start of the loop pass that
    // ran the last one, so on a busy machine one gap may look short after a late step.
    for (std::size_t i = 1; i < steps.size(); ++i)
        EXPECT_GE(steps[i].first - pressed,
                  milliseconds(CPopupSpinArrows::FIRST_REPEAT_MS + CPopupSpinArrows::REPEAT_MS * int(i - 1)))
            << i;
    const char* names[] = {"C#5", "D5", "Eb5", "E5", "F5", "F#5", "G5", "G#5", "A5", "Bb5"};
    for (std::size_t i = 0; i < steps.size() && i < std::size(names); ++i) EXPECT_EQ(steps[i].second, names[i]);
}

TEST_F(PopupSpin, ArrowsFollowTheFocus) {
    ASSERT_NE(spin.arrows(), nullptr);
    EXPECT_EQ(spin.arrows()->GetId(), POPUP_SPIN_ID);
    focus(note);
    ASSERT_NE(spin.arrows(), nullptr);
    EXPECT_EQ(spin.arrows()->GetRect().y, note->GetRect().y);
    EXPECT_EQ(spin.m_edit_id, 602);
    focus(plain);
    EXPECT_EQ(spin.arrows(), nullptr);
    gui_test::pump_until_idle();
    EXPECT_EQ(frame->FindWindow(POPUP_SPIN_ID), nullptr);   // the window is gone too

    // With defaults allowed every edit gets arrows; on the left with side 0.
    spin.m_allow_defaults = 1;
    SPIN_FIELD left;
    spin.get_default_field(left);
    left.side = 0;
    left.gap = 3;
    spin.set_default_field(left);
    focus(note);
    focus(plain);
    ASSERT_NE(spin.arrows(), nullptr);
    EXPECT_EQ(spin.arrows()->GetRect().x, plain->GetRect().x - 13 - 3);
    click_at(upper());
    EXPECT_EQ(plain->GetValue(), "1");   // "x" reads as 0

    // Only edits, focus notifications and a dialog count.
    CPopupSpinCtrl other;
    other.add_number_field(603, 0, 9, 1);
    EXPECT_EQ(other.on_edit_focus(frame, (EN_SETFOCUS << 16) | 603, frame), 0);
    EXPECT_EQ(other.arrows(), nullptr);
    other.on_edit_focus(nullptr, (EN_SETFOCUS << 16) | 603, plain);
    EXPECT_EQ(other.arrows(), nullptr);
    other.on_edit_focus(frame, (0x0300u << 16) | 603, plain);
    EXPECT_EQ(other.arrows(), nullptr);
    other.on_edit_focus(frame, (EN_SETFOCUS << 16) | 603, plain);
    EXPECT_NE(other.arrows(), nullptr);
}

}  // namespace
