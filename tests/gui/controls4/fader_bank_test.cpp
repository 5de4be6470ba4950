// A fader bank in a frame, driven by real clicks and keys: what each part of a fader
// does and posts, the dimmed name, the divider drag spreading the width to the bank,
// and refreshes with fewer items than faders.
#include "gui/controls/CFaderBank.h"
#include "controls3/controls3_support.h"

#include <wx/panel.h>

namespace {

// The bank reports to the panel, where the log collects its messages. A test acts on a fader, then
// compares the fader's state and the collected codes.
class FaderBank : public controls3::ControlFrame {
protected:
    void SetUp() override {
        ControlFrame::SetUp();
        panel = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(520, 300));
        log = std::make_unique<controls3::MessageLog>(panel);
        bank = std::make_unique<CFaderBank>(panel);
        // The area is 500 by 100. Rows are 21 apart (20 high plus 1 between), so four fit in 83
        // pixels while a fifth would need 104. Six faders thus make a column of four and one of
        // two, each 250 wide.
        bank->m_area = RECT{10, 10, 510, 110};
        bank->m_fader_height = 20;
        bank->m_vertical_spacing = 1;
        bank->set_notify(panel, WM_FADER_BANK_NOTIFY);
        // Each item is name, value, mute, solo: Chorus starts muted and Intro starts solo.
        build({{"Verse", 100, false, false}, {"Chorus", 64, true, false}, {"Bridge", 0, false, false},
               {"Ending", 120, false, false}, {"Intro", 30, false, true}, {"Break", 5, false, false}});
    }
    void TearDown() override {
        // The bank goes first, while the panel its faders sit on still exists; the frame takes the
        // panel with it.
        bank.reset();
        ControlFrame::TearDown();
    }
    void build(const std::vector<FADER_ITEM>& items) {
        ASSERT_TRUE(bank->build(items));
        bank->layout();
        gui_test::pump_until_idle();
    }
    // Pumps first, so that messages still on their way are counted, then empties the log, so that
    // each call returns only what came since the last one. The message carries the fader's
    // pointer, which is turned into its index; -1 would mean a fader the bank does not know.
    std::vector<std::pair<int, int>> codes() {
        gui_test::pump_until_idle();
        std::vector<std::pair<int, int>> out;   // (code, fader index)
        for (const auto& e : log->entries) {
            EXPECT_EQ(e.message, WM_FADER_BANK_NOTIFY);
            out.emplace_back(static_cast<int>(e.wparam), bank->index_of(reinterpret_cast<CFaderCtrl*>(e.lparam)));
        }
        log->entries.clear();
        return out;
    }
    wxPoint mute_box(CFaderCtrl* f) { return screen(f, f->parts().mute.left + 5, 10); }
    void hold(int keycode, bool down) {
        if (down) sim.KeyDown(keycode);
        else sim.KeyUp(keycode);
        // The simulated key takes a moment to show up in the keyboard state. A click sent before
        // that could pass for one without Alt.
        gui_test::pump_until([keycode, down] { return wxGetKeyState(static_cast<wxKeyCode>(keycode)) == down; });
    }

    wxPanel* panel = nullptr;
    std::unique_ptr<controls3::MessageLog> log;
    std::unique_ptr<CFaderBank> bank;
};

using Codes = std::vector<std::pair<int, int>>;

TEST_F(FaderBank, TwoColumnsOfFourAndTwo) {
    ASSERT_EQ(bank->count(), 6);
    EXPECT_EQ(bank->fader(0)->GetPosition(), wxPoint(10, 10));
    EXPECT_EQ(bank->fader(3)->GetPosition(), wxPoint(10, 10 + 3 * 21));
    // The fifth fader starts the second column: x = 10 + 250, back at the top row.
    EXPECT_EQ(bank->fader(4)->GetPosition(), wxPoint(260, 10));
    EXPECT_EQ(bank->fader(4)->GetSize(), wxSize(250, 20));
    EXPECT_EQ(bank->fader(1)->GetId(), 10000);
    EXPECT_EQ(bank->fader(1)->GetLabel(), "64 - Chorus");
}

TEST_F(FaderBank, MuteSoloAndAltClick) {
    CFaderCtrl* chorus = bank->fader(1);
    click_at(mute_box(chorus));
    // Chorus was built muted, so the first click on the box clears the mute.
    EXPECT_FALSE(chorus->m_mute);
    click_at(screen(chorus, chorus->parts().solo.left + 5, 10));
    EXPECT_TRUE(chorus->m_solo);
    EXPECT_EQ(codes(), (Codes{{FBN_MUTE, 1}, {FBN_SOLO, 1}}));

    hold(WXK_ALT, true);
    click_at(mute_box(chorus));
    hold(WXK_ALT, false);
    EXPECT_FALSE(chorus->m_mute);   // Alt only reports
    EXPECT_EQ(codes(), (Codes{{FBN_ALT_CLICK, 1}}));
}

TEST_F(FaderBank, KeysAndRightClicksSetTheValue) {
    CFaderCtrl* ending = bank->fader(3);
    // Keys go to the window with the focus, so the test waits until the fader really has it.
    ending->SetFocus();
    ASSERT_TRUE(gui_test::pump_until([ending] { return ending->HasFocus(); }, 3000));
    // Ending starts at 120. Shift with plus takes it to 127, and the plain minus then takes off
    // exactly one.
    gui_test::key(WXK_NUMPAD_ADD, wxMOD_SHIFT);
    EXPECT_EQ(ending->m_value, 127);
    gui_test::key(WXK_NUMPAD_SUBTRACT);
    EXPECT_EQ(ending->m_value, 126);
    gui_test::key('m');
    EXPECT_TRUE(ending->m_mute);
    EXPECT_EQ(codes(), (Codes{{FBN_VALUE, 3}, {FBN_VALUE, 3}, {FBN_MUTE, 3}}));

    // A right click on the bar near its left end sets the value outright, here from 126 to 0. The
    // same click over the name changes nothing and posts nothing.
    click_at(screen(ending, 10, 10), wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(ending->m_value, 0);
    EXPECT_EQ(codes(), (Codes{{FBN_VALUE, 3}}));
    click_at(screen(ending, ending->parts().name.left + 20, 10), wxMOUSE_BTN_RIGHT);   // not on the bar
    EXPECT_EQ(codes(), Codes{});
}

TEST_F(FaderBank, MutedNameIsDimmedUntilSolo) {
    CFaderCtrl* chorus = bank->fader(1);   // muted, value 64
    const FADER_PARTS p = chorus->parts();
    // Looks for a single pixel of exactly the dimmed grey within the name's rectangle. Smoothed
    // edges of the letters may have other shades, so one exact match is enough.
    auto has_dimmed_text = [&] {
        const wxImage image = controls3::drawn(*chorus);
        for (int y = p.name.top; y < p.name.bottom; ++y)
            for (int x = p.name.left; x < p.name.right; ++x)
                if (controls3::pixel(image, x, y) == wxColour(144, 144, 144)) return true;
        return false;
    };
    EXPECT_TRUE(has_dimmed_text());
    // The fader is still muted here; solo alone brings back the normal name. The last check clears
    // both flags, so an ordinary fader is covered too.
    chorus->m_solo = true;
    EXPECT_FALSE(has_dimmed_text());
    EXPECT_FALSE([&] {
        chorus->m_solo = false;
        chorus->m_mute = false;
        return has_dimmed_text();
    }());
}

TEST_F(FaderBank, DividerDragStopsBeforeTheMuteBoxAndSpreads) {
    CFaderCtrl* verse = bank->fader(0);
    const FADER_PARTS p = verse->parts();
    // The divider is gripped 2 pixels inside the name's left edge, not exactly on the border.
    move_to(screen(verse, p.name.left + 2, 10));
    press();
    EXPECT_TRUE(verse->is_resizing());
    move_to(screen(verse, p.mute.left - 10, 10));
    move_to(screen(verse, p.mute.left - 3, 10));   // past the stop: the width stays
    release();
    // The width follows the pointer itself, without the 2 pixels of the grip. If the value began
    // at 2 and the mute box at 200, the move to 190 would give 188, and the later one to 197 would
    // leave it there.
    EXPECT_EQ(verse->m_look.value_width, p.mute.left - 10 - p.value.left);
    // One message for the whole drag, from the dragged fader, although every fader of the bank has
    // taken the new width.
    EXPECT_EQ(codes(), (Codes{{FBN_COLORS, 0}}));
    for (int i = 0; i < bank->count(); ++i) EXPECT_EQ(bank->fader(i)->m_look.value_width, verse->m_look.value_width);
    EXPECT_EQ(bank->m_look.value_width, verse->m_look.value_width);
}

TEST_F(FaderBank, RefreshAfterADeleteRebuilds) {
    CFaderCtrl* first = bank->fader(0);
    // Two items for six faders: the counts differ, so the bank builds new faders, and looking up
    // the old first one gives -1.
    bank->refresh({{"Verse", 90, false, false}, {"Chorus", 64, true, false}});
    gui_test::pump_until_idle();
    ASSERT_EQ(bank->count(), 2);
    EXPECT_EQ(bank->fader(0)->m_value, 90);
    EXPECT_EQ(bank->index_of(first), -1);
    bank->refresh({{"Verse", 80, false, true}, {"Chorus", 64, true, false}});
    EXPECT_EQ(bank->fader(0)->m_value, 80);   // same count: the faders stay
    EXPECT_TRUE(bank->fader(0)->m_solo);
}

}  // namespace
