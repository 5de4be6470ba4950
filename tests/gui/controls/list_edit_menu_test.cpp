// The report list, the in-place edit, the popup menu and the right-click controls,
// driven through real input where the input is the point.
#include "gui/base/command_ids.h"
#include "gui/base/engine_messages.h"
#include "gui/controls/CInPlaceEdit.h"
#include "gui/controls/CPopupMenu.h"
#include "gui/controls/CReportListCtrl.h"
#include "gui/controls/CResourceException.h"
#include "gui/controls/CRightClickListBox.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <memory>

namespace {

// The edit reports with whatever number m_notify_message holds, so the tests only need this value
// to come back unchanged.
constexpr std::uint32_t WM_EDIT_DONE = 1124;

// A shown frame with a panel that owns the controls and records what they post.
class OwnerFrame : public ::testing::Test {
protected:
    struct Message {
        std::uint32_t message;
        plat::WParam wparam;
        plat::LParam lparam;
    };

    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "Owner", wxPoint(30, 30), wxSize(400, 300));
        owner = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
        // The controls report to their owner with engine messages. Collecting them in order lets a
        // test check how many came as well as what they carried.
        owner->Bind(EVT_ENGINE_MESSAGE, [this](CEngineMessageEvent& e) {
            messages.push_back({e.message(), e.wparam(), e.lparam()});
        });
        owner->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
            owner_clicks.push_back(e.GetPosition());
            // Skip lets the panel's normal handling of the click go on after it is noted.
            e.Skip();
        });
        frame->Show();
        frame->Raise();
        // Simulated keys go to the active window and its focused control, so the frame has to be
        // in front before a test types anything.
        owner->SetFocus();
        ASSERT_TRUE(gui_test::activate(frame));
    }
    void TearDown() override {
        // The edit goes first because its window sits on the panel that the frame takes down.
        // Destroy on a frame is deferred, so the pump afterwards lets it finish before the next
        // test opens its own.
        edit.reset();
        frame->Destroy();
        gui_test::pump_until_idle();
    }

    // Opens a fresh edit, replacing the one from an earlier round, and waits for it to take the
    // focus, since keys typed sooner would go elsewhere. The settings are made before create. A
    // failed ASSERT leaves only this helper, and the calling test runs on.
    void open_edit(const std::string& text, int filter = 0, bool forward = false) {
        edit = std::make_unique<CInPlaceEdit>();
        edit->m_notify_message = WM_EDIT_DONE;
        edit->m_text = text;
        edit->m_filter = filter;
        edit->m_forward_clicks = forward;
        edit->create(owner, wxRect(20, 20, 120, 24), 101);
        ASSERT_TRUE(gui_test::pump_until([this] { return wxWindow::FindFocus() == edit->edit_window(); }));
    }
    bool done() const { return !messages.empty(); }

    wxFrame* frame = nullptr;
    wxPanel* owner = nullptr;
    std::unique_ptr<CInPlaceEdit> edit;
    std::vector<Message> messages;
    std::vector<wxPoint> owner_clicks;
    wxUIActionSimulator sim;
};

TEST_F(OwnerFrame, InPlaceEditEndsWithItsKey) {
    struct Case {
        int key;
        plat::WParam cancelled;
        plat::LParam end_key;
    };
    // The report carries 1 in wparam for a cancelled edit and the ending key in lparam. Those are
    // Windows key codes: Up is 38 and Down is 40, which differ from the WXK_ values sent.
    const Case cases[] = {{WXK_ESCAPE, 1, 27}, {WXK_RETURN, 0, 13}, {WXK_TAB, 0, 9}, {WXK_UP, 0, 38}, {WXK_DOWN, 0, 40}};
    for (const Case& c : cases) {
        messages.clear();
        open_edit("120");
        EXPECT_EQ(edit->edit_window()->GetStringSelection(), "120");   // all selected
        // The whole text is selected, so the typed "97" replaces "120" instead of being added to
        // it.
        gui_test::type_keys("97", 0);
        gui_test::key(c.key);
        ASSERT_TRUE(gui_test::pump_until([this] { return done(); })) << c.key;
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message, WM_EDIT_DONE);
        EXPECT_EQ(messages[0].wparam, c.cancelled) << c.key;
        EXPECT_EQ(messages[0].lparam, c.end_key) << c.key;
        // This holds for Escape too: cancelling does not bring "120" back. An owner has to look at
        // wparam before it uses m_text.
        EXPECT_EQ(edit->m_text, "97");
        EXPECT_FALSE(edit->is_open());
        // Closing the edit also moves the focus, and losing the focus is itself a way to end an
        // edit. The extra pumping gives a wrong second message time to arrive.
        gui_test::pump_until_idle();
        EXPECT_EQ(messages.size(), 1u);   // posted once
    }
}

TEST_F(OwnerFrame, ClickOutsideEndsTheEditAndIsForwardedOnlyWhenAsked) {
    for (const bool forward : {false, true}) {
        messages.clear();
        owner_clicks.clear();
        open_edit("x", 0, forward);
        // The edit covers x 20 to 139 and y 20 to 43 of the panel, so this point is well outside
        // it.
        gui_test::click_at(owner, wxPoint(250, 200));
        ASSERT_TRUE(gui_test::pump_until([this] { return done(); }));
        gui_test::pump_until_idle();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].wparam, 0u);
        // A click outside reports 13, the same as Enter, so the owner cannot tell the two apart.
        EXPECT_EQ(messages[0].lparam, 13);
        if (forward) {
            ASSERT_EQ(owner_clicks.size(), 1u);
            EXPECT_EQ(owner_clicks[0], wxPoint(250, 200));
        } else {
            EXPECT_TRUE(owner_clicks.empty());
        }
    }
    // The focus going elsewhere ends it as accepted with no key.
    messages.clear();
    open_edit("y");
    auto* other = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(200, 250));
    other->SetFocus();
    ASSERT_TRUE(gui_test::pump_until([this] { return done(); }));
    EXPECT_EQ(messages[0].wparam, 0u);
    EXPECT_EQ(messages[0].lparam, 0);
}

TEST_F(OwnerFrame, NumberFilterDropsLettersButNotPastes) {
    open_edit("", IN_PLACE_FILTER_NUMBER);
    // Letters are dropped one by one while digits, the minus and the dot pass, so "a1b-2.c" leaves
    // "1-2.". The filter looks at single characters and not at whether the whole is a number.
    gui_test::type_keys("a1b-2.c", 0);
    EXPECT_EQ(edit->edit_window()->GetValue(), "1-2.");
    // m_text follows the typing while the edit is still open, not only when it ends.
    EXPECT_EQ(edit->m_text, "1-2.");
    {
        wxClipboardLocker lock;
        ASSERT_TRUE(!!lock);
        // The clipboard takes ownership of the data object, so it must not be deleted here. The
        // lock has to end before the edit can paste.
        wxTheClipboard->SetData(new wxTextDataObject("x9"));
    }
    sim.Char('v', wxMOD_CONTROL);
    // The pasted text arrives through the event loop. Pressing Enter before it shows could close
    // the edit without it.
    ASSERT_TRUE(gui_test::pump_until([this] { return edit->edit_window()->GetValue().Contains("x9"); }));
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(gui_test::pump_until([this] { return done(); }));
    EXPECT_EQ(edit->m_text, "1-2.x9");
}

TEST_F(OwnerFrame, RightClickListBoxReportsRowsAndNothingForEmptySpace) {
    auto* list = new CRightClickListBox(owner, 5231, wxPoint(20, 60), wxSize(150, 200));
    list->fill({"one", "two", "three"}, 1);
    EXPECT_EQ(list->GetSelection(), 1);
    list->attach(owner);
    list->m_right_down_message = 1526;
    list->m_right_up_message = 1527;
    gui_test::display_caught_up();
    // Searches downwards for the first pixel that belongs to row 1, because row heights depend on
    // font and theme. Reaching 200, the height of the list, means the row was not found.
    int row_y = 0;
    while (row_y < 200 && list->HitTest(wxPoint(30, row_y)) != 1) ++row_y;
    ASSERT_LT(row_y, 200);
    // Three pixels below the top edge of the row keeps the click clear of the border with the row
    // above.
    const wxPoint second_row = list->ClientToScreen(wxPoint(30, row_y + 3));
    gui_test::click_at(list, list->ScreenToClient(second_row), wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(gui_test::pump_until([this] { return messages.size() == 2; }));
    EXPECT_EQ(messages[0].message, 1526u);
    EXPECT_EQ(messages[0].wparam, 1u);
    // lparam carries the list's address as a wxWindow pointer. The cast to the base class comes
    // first, since a derived pointer need not have the same address.
    EXPECT_EQ(messages[0].lparam, reinterpret_cast<plat::LParam>(static_cast<wxWindow*>(list)));
    EXPECT_EQ(messages[1].message, 1527u);
    EXPECT_FALSE(list->HasCapture());

    messages.clear();
    // A point 190 down is still inside the list but below its three rows, so no row is hit and
    // nothing may be reported.
    EXPECT_TRUE(gui_test::press_at(list, wxPoint(30, 190), wxMOUSE_BTN_RIGHT));
    EXPECT_TRUE(messages.empty());
    // press_at leaves the button down; without this release it would stay pressed for the tests
    // that follow.
    gui_test::mouse_button(wxMOUSE_BTN_RIGHT, false);
}


TEST_F(OwnerFrame, PopupMenuReturnsTheCommandOrMinusOne) {
    CPopupMenu menu;
    // A menu object has nothing to append to until create is called, and it says so with an
    // exception.
    EXPECT_THROW(menu.append("No menu yet", 1), CResourceException);
    menu.create();
    menu.append("&First", 33060);   // a command id above the window id range
    menu.append_separator();
    menu.append("&Second", 2);
    menu.check(2, true);
    menu.enable(33060, false);
    EXPECT_TRUE(menu.menu()->IsChecked(2));
    // wx needs the id moved into its own range by menu_id, while the methods of CPopupMenu take
    // the program's number and track_at_window returns it.
    EXPECT_FALSE(menu.menu()->IsEnabled(menu_id(33060)));

    // track does not return while the menu is open, so the key has to be arranged beforehand: it
    // is sent once the menu is up.
    gui_test::WhenReady dismiss(gui_test::menu_up, [this] { sim.Char(WXK_ESCAPE); });
    const wxPoint at = owner->ClientToScreen(wxPoint(40, 40));
    EXPECT_EQ(menu.track(at.x, at.y, false, 0, owner), -1);

    menu.enable(33060, true);
    gui_test::menus_closed();   // GTK lets go of the closed menu's grab
    // Down moves to the first item and Enter chooses it. That item was disabled for the first
    // round and had to be enabled again to be chosen.
    gui_test::WhenReady choose(gui_test::menu_up, [this] {
        sim.Char(WXK_DOWN);
        sim.Char(WXK_RETURN);
    });
    EXPECT_EQ(menu.track_at_window(false, POPUP_LEFT_EDGE, owner, owner), 33060);
    EXPECT_THROW(CPopupMenu(64000), CResourceException);
}

TEST(ReportList, RedrawNestsAndColumnsKeepTheirMinimum) {
    wxFrame frame(nullptr, wxID_ANY, "List");
    // Counts the calls of Refresh and passes them on, so the test can see when set_redraw really
    // asks for a repaint.
    struct CountingList : CReportListCtrl {
        using CReportListCtrl::CReportListCtrl;
        int refreshes = 0;
        void Refresh(bool erase = true, const wxRect* rect = nullptr) override {
            ++refreshes;
            CReportListCtrl::Refresh(erase, rect);
        }
    };
    auto* list = new CountingList(&frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200));
    // The calls are counted, so two "off" need two "on". After the first "on" the list is still
    // frozen and nothing has been repainted; the second thaws it and refreshes exactly once.
    list->set_redraw(false);
    list->set_redraw(false);
    list->set_redraw(true);
    EXPECT_TRUE(list->IsFrozen());
    EXPECT_EQ(list->refreshes, 0);
    list->set_redraw(true);
    EXPECT_FALSE(list->IsFrozen());
    EXPECT_EQ(list->refreshes, 1);
    list->set_redraw(true);   // one more "on" than "off" is harmless
    EXPECT_FALSE(list->IsFrozen());

    list->InsertColumn(0, "");
    list->InsertColumn(1, "A header wider than the rows");
    EXPECT_EQ(list->get_column_count(), 2);
    list->m_column_margin = -100;   // whatever is measured, the minimum holds
    list->auto_size_columns(0);
    EXPECT_EQ(list->GetColumnWidth(0), 10);
    list->m_column_margin = 4;
    list->auto_size_columns();
    const int wide = list->GetColumnWidth(1);
    // The list has no rows yet, so the width can only come from the header text plus the margin.
    EXPECT_GT(wide, list->GetTextExtent("A header wider than the rows").x);
    EXPECT_FALSE(list->IsFrozen());

    EXPECT_EQ(list->append_row("alpha"), 0);
    // Inserting at 0 moves "alpha" down to row 1. The list has two columns: "beta" fills the
    // first, "b1" the second, and there is no column left for the third text.
    EXPECT_EQ(list->insert_row(0, 2, "beta", {"b1", "ignored"}), 0);
    EXPECT_EQ(list->insert_row(2, 2, "Gamma", {nullptr}), 2);
    EXPECT_EQ(list->GetItemText(0, 1), "b1");
    // The search ignores upper and lower case: "GAMMA" finds "Gamma" in row 2.
    EXPECT_EQ(list->find_row("GAMMA"), 2);
    EXPECT_EQ(list->find_row("delta"), -1);
    list->select_row(0);
    list->select_row(2);
    // The 99 is there to be lost: get_selected_rows replaces what the vector held instead of
    // adding to it.
    std::vector<long> rows{99};
    list->get_selected_rows(rows);
    EXPECT_EQ(rows, (std::vector<long>{0, 2}));
    // Rows 0 and 2 lose their selection in the same call, and the focus moves to row 1 with it.
    list->select_only(1);
    list->get_selected_rows(rows);
    EXPECT_EQ(rows, std::vector<long>{1});
    EXPECT_EQ(list->GetItemState(1, wxLIST_STATE_FOCUSED), wxLIST_STATE_FOCUSED);
    list->deselect_row(1);
    list->get_selected_rows(rows);
    EXPECT_TRUE(rows.empty());
}

}  // namespace
