// The note-value and interval pickers beside a value edit, and the note-length and
// colour combos.
#include "gui/base/command_ids.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CDurationDropArrow.h"
#include "gui/controls/CEnterNumberDlg.h"
#include "gui/controls/CIntervalDropArrow.h"
#include "gui/controls/CNoteLengthCombo.h"
#include "gui/controls/CPopupMenu.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/CValueEditSpin.h"
#include "controls2_fixture.h"

#include <wx/menu.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <climits>
#include <functional>

namespace {

// The labels of the checked items, and whether the menu starts with the negative hint.
struct MENU_STATE {
    // Holds only items that are both checkable and checked, in menu order, so an empty vector
    // means that no entry stands for the current value.
    std::vector<std::string> checked;
    bool hint = false;
};

// Has the arrow fill a fresh menu without popping it up, so that the state can be read without a
// menu loop. Since the menu is built anew for each call, it reflects the edit's value and range at
// that moment.
MENU_STATE menu_state(CDropArrowCtrl* arrow) {
    CPopupMenu menu;
    menu.create();
    EXPECT_EQ(arrow->fill_menu(menu), 1);
    MENU_STATE state;
    const wxMenuItemList& items = menu.menu()->GetMenuItems();
    // Only the first item counts as the hint. The empty test must come first, because front() on
    // an empty list is not valid.
    state.hint = !items.empty() && items.front()->GetItemLabelText().StartsWith("(Hold Control key");
    for (const wxMenuItem* item : items)
        if (item->IsCheckable() && item->IsChecked()) state.checked.push_back(item->GetItemLabelText().utf8_string());
    return state;
}

// Answers the number dialog in place of a user: it notes the title, puts the text in the edit and
// presses OK. OnInvoked is const, so the title goes out through a reference, and the caller's
// string must outlive this object.
class NumberAnswer : public wxExpectModalBase<CEnterNumberDlg> {
public:
    NumberAnswer(std::string typed, std::string& title) : m_typed(std::move(typed)), m_title(title) {}

protected:
    int OnInvoked(CEnterNumberDlg* dlg) const override {
        m_title = dlg->GetTitle().utf8_string();
        dlg->item<CValueEdit>(ENTER_NUMBER_EDIT_ID)->text_ctrl()->ChangeValue(m_typed);
        // The button's own handler runs, so the dialog reads its edit and sets its return code as
        // it would for a user. That code is handed on rather than assuming IDOK.
        dlg->item<CShadedButton>(IDOK)->click();
        return dlg->GetReturnCode();
    }

private:
    std::string m_typed;
    std::string& m_title;
};

class Pickers : public ControlFrame {
protected:
    void SetUp() override {
        ControlFrame::SetUp();
        // The edit is a child of owner, which destroys it, so the fixture keeps a plain pointer
        // and deletes nothing.
        edit = new CValueEdit(owner, 5503, wxPoint(20, 20), wxSize(200, 28));
    }
    CValueEdit* edit = nullptr;
};

TEST_F(Pickers, NoteValueMenuChecksTheValueAndNegatesWithControlWhenAllowed) {
    edit->set_value_type(VET_DURATION, true);
    auto* arrow = dynamic_cast<CDurationDropArrow*>(edit->duration_arrow());
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->GetId(), DURATION_ARROW_ID);
    EXPECT_LT(arrow->GetPosition().x, edit->spin()->GetPosition().x);   // the arrow sits inside the spin
    edit->set_value(120);
    MENU_STATE state = menu_state(arrow);
    EXPECT_FALSE(state.hint);
    EXPECT_EQ(state.checked, std::vector<std::string>{"Quarter note"});
    // 100 clocks is the length of no listed note, so nothing may be checked, not even the nearest
    // entry.
    edit->set_value(100);
    EXPECT_TRUE(menu_state(arrow).checked.empty());

    // Control asks for the negative of the choice, and the range decides whether it is granted.
    // Command 206 is the quarter note: it writes 120 while negatives are out of range and -120
    // once the range is -500..500.
    hold(WXK_CONTROL, true);
    arrow->on_menu_choice(206);
    EXPECT_EQ(edit->get_value(), 120);   // no negatives in 0..2147483647
    edit->set_range(-500, 500);
    EXPECT_TRUE(menu_state(arrow).hint);
    arrow->on_menu_choice(206);
    EXPECT_EQ(edit->get_value(), -120);
    // Neither the hint line nor an id of -1 is a note value. Both must leave -120 in place, even
    // with Control still held.
    arrow->on_menu_choice(DURATION_HINT_COMMAND);
    arrow->on_menu_choice(-1);
    EXPECT_EQ(edit->get_value(), -120);
    hold(WXK_CONTROL, false);
    arrow->on_menu_choice(201);
    EXPECT_EQ(edit->get_value(), 500);   // 960 clamped by the edit

    std::string title;
    // The dialog is expected only while this one call runs. 333 lies within -500..500 and Control
    // is up again, so it arrives unclamped and positive.
    wxTEST_DIALOG(arrow->on_menu_choice(DURATION_OTHER_COMMAND), NumberAnswer("333", title));
    EXPECT_EQ(title, "Clock value");
    EXPECT_EQ(edit->get_value(), 333);
}

TEST_F(Pickers, IntervalMenuChecksItsItemAndHasNoneFor23) {
    edit->set_value_type(VET_INTERVAL, true);
    auto* arrow = dynamic_cast<CIntervalDropArrow*>(edit->interval_arrow());
    ASSERT_NE(arrow, nullptr);
    // 19 half steps are an octave and a fifth, 12 + 7, hence the label. 23 would be 12 + 11, for
    // which the menu has no entry.
    edit->set_value(19);
    EXPECT_EQ(menu_state(arrow).checked, std::vector<std::string>{"5    (5th up one octave)"});
    edit->set_value(23);
    EXPECT_TRUE(menu_state(arrow).checked.empty());
    edit->set_value(12);
    EXPECT_EQ(menu_state(arrow).checked, std::vector<std::string>{"Octave"});
    // An interval's command id is the first id plus its half steps, so adding 24 must write 24.
    arrow->on_menu_choice(INTERVAL_FIRST_COMMAND + 24);
    EXPECT_EQ(edit->get_value(), 24);
    arrow->on_menu_choice(INTERVAL_HINT_COMMAND);
    EXPECT_EQ(edit->get_value(), 24);
}

TEST_F(Pickers, AClickOnTheArrowDropsTheMenuAndWritesTheChoice) {
    edit->set_value_type(VET_DURATION, true);
    // Starting from 0 makes sure that the 960 awaited below can only come from the menu choice.
    edit->set_value(0);
    CDropArrowCtrl* arrow = edit->duration_arrow();
    move_to(arrow, 4, 8);
    // The keys are arranged before the click because an open popup menu holds up the code that
    // opened it. Down and Return then act inside the menu and take the entry worth 960.
    gui_test::Later choose([this] {
        sim.Char(WXK_DOWN);
        sim.Char(WXK_RETURN);
    });
    sim.MouseClick();
    ASSERT_TRUE(gui_test::pump_until([this] { return edit->get_value() == 960; }, 3000));
    EXPECT_FALSE(arrow->is_pressed());
    EXPECT_EQ(wxWindow::FindFocus(), edit->text_ctrl());
}

TEST_F(ControlFrame, NoteLengthComboListsReadsAndNotifies) {
    auto* combo = new CNoteLengthCombo(owner, 6100, wxPoint(20, 80), wxSize(200, -1));
    // fill hands back the row it was asked for, here -1 for none and then 2.
    EXPECT_EQ(combo->fill(-1), -1);
    EXPECT_EQ(combo->fill(2), 2);   // a second fill lists each entry once
    ASSERT_EQ(combo->GetCount(), 11u);
    EXPECT_EQ(combo->GetString(0), "Whole note");
    EXPECT_EQ(combo->GetString(10), "Triplet 16th note");
    combo->set_length(65535);   // "Forever" is not listed
    EXPECT_EQ(combo->GetValue(), "65535");
    EXPECT_EQ(combo->get_length(), 65535);
    combo->set_length(120);
    EXPECT_EQ(combo->GetValue(), "Quarter note");

    combo->m_notify = true;
    // Events left over from filling and setting the combo are let through before the count is
    // zeroed, so that only the changes below are counted.
    gui_test::pump_until_idle();
    text_changes = 0;
    struct Case {
        const char* typed;
        int length;
    };
    // Each typed text is read three ways: as an entry's name, ignoring case and outer spaces, then
    // as a plain number, and 0 when it is neither.
    for (const Case& c : {Case{"  quarter NOTE ", 120}, Case{"75", 75}, Case{"long", 0}}) {
        combo->GetTextCtrl()->SetValue(c.typed);
        EXPECT_EQ(combo->get_length(), c.length) << c.typed;
    }
    combo->SetSelection(0);
    // SetSelection sends no event, so the one that a user's pick would cause is built by hand and
    // sent to the combo.
    wxCommandEvent picked(wxEVT_COMBOBOX, combo->GetId());
    picked.SetEventObject(combo);
    combo->ProcessWindowEvent(picked);
    EXPECT_EQ(combo->get_length(), 480);
    gui_test::pump_until_idle();
    // Three typed texts and one pick make four messages.
    EXPECT_EQ(messages, std::vector<std::uint32_t>(4, WM_NOTE_LENGTH_CHANGED));
    EXPECT_EQ(text_changes, 0);   // the parent hears only the message
    EXPECT_EQ(combo_events, 0);

    combo->m_allow_none = combo->m_allow_forever = combo->m_allow_measures = combo->m_allow_use_preferences = true;
    // The flags take effect at the next fill. The four together add seven entries to the eleven,
    // and 65535 now has a name to show instead of its digits.
    combo->fill(-1);
    EXPECT_EQ(combo->GetCount(), 18u);
    combo->set_length(65535);
    EXPECT_EQ(combo->GetValue(), "Forever");
}

TEST_F(ControlFrame, ColourComboFillsAndReportsItsSelection) {
    auto* combo = new CColorComboBox(owner, 6101, wxPoint(20, 120), wxSize(200, -1), wxCB_READONLY);
    EXPECT_TRUE(combo->own_colours());   // near-black on white by default
    combo->fill({"one", "two"}, 1);
    EXPECT_EQ(combo->get_selected_text(), "two");
    // Three bytes hold two characters and the terminator, so "two" is cut to "tw" and not written
    // past the end.
    char buffer[3];
    combo->copy_selected_text(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "tw");
    combo->fill({"three"}, 4);   // no such item: nothing selected
    EXPECT_EQ(combo->get_selected_text(), "");
    // The buffer still holds "tw" here, so this shows that having no selection writes an empty
    // string rather than leaving the old text.
    combo->copy_selected_text(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
}

}  // namespace
