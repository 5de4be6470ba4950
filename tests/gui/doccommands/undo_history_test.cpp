// The Undo History and Redo History dialogs from the Edit commands: the newest item
// selected, OK applying everything down to the picked item, and the statistics.
#include "gui/app/CMainFrame.h"
#include "core/base/CRegistryKey.h"
#include "gui/controls/CShadedButton.h"
#include "gui_test_support.h"
#include "doc_fixture.h"
#include "core/document/CUndoManager.h"
#include "gui/document/CUndoHistoryDlg.h"

#include <wx/listbox.h>
#include <wx/uiaction.h>

#include <cstdlib>

namespace {

using HistoryAnswer = Answering<CUndoHistoryDlg>;

// Keeps the list's own order, which the tests rely on: index 0 is the item the next Undo or Redo
// would apply.
std::vector<std::string> names(const UndoList& list) {
    std::vector<std::string> out;
    for (const auto& item : list) out.emplace_back(item->name);
    return out;
}

// Starts each test with three undo items and an empty redo list. The tests compare item names with
// the tempo count, so a list that moved without the song changing would show up.
class UndoHistory : public SongDocTest {
protected:
    void SetUp() override {
        SongDocTest::SetUp();
        // A limit of 0 means undo is disabled, so a non-zero one is set before anything is
        // recorded.
        undo().m_limit_kb = 20480;
        // Three tempo changes, each recorded before it is made.
        for (const char* name : {"First", "Second", "Third"}) {
            undo().add_song_item(UNDO_TEMPOS, name, &song());
            // The clock grows with the count, so the events stay in time order: with one tempo in
            // the list they land on 960, 1440 and 1920.
            song().m_tempo_list.append_event(480u * (tempo_count() + 1), EV_TEMPO, 0, 0, 100);
        }
    }
    void TearDown() override {
        // The switch lives in the profile, not in the document, so it would otherwise carry over
        // into the next test.
        write_profile_int("Special", "Show Undo Stats", 0);
        SongDocTest::TearDown();
    }
    CUndoManager& undo() { return *doc->get_undo_manager(); }
    uint32_t tempo_count() { return song().m_tempo_list.count(); }

    // Runs a history command, picking a row; the rows as the dialog listed them.
    std::vector<std::string> pick(int command, int row, bool ok = true) {
        std::vector<std::string> rows;
        // The command blocks in its modal dialog, so the lambda acts as the user while it is up.
        // Its return value becomes the result of ShowModal, and rows is filled before the macro
        // finishes.
        wxTEST_DIALOG(run(command), HistoryAnswer([&](CUndoHistoryDlg* dlg) {
                          auto* list = dlg->item<wxListBox>(UNDO_HISTORY_LIST_ID);
                          for (unsigned i = 0; i < list->GetCount(); ++i) rows.push_back(list->GetString(i).utf8_string());
                          EXPECT_EQ(list->GetSelection(), 0) << "the newest item is selected";
                          EXPECT_EQ(dlg->GetTitle(), command == cmd::UNDO_HISTORY ? "Undo History" : "Redo History");
                          // A negative row keeps the dialog's own selection. SetSelection sends no
                          // list box event, so the choice counts only as the list's state when the
                          // button is clicked.
                          if (row >= 0) list->SetSelection(row);
                          dlg->item<CShadedButton>(ok ? IDOK : IDCANCEL)->click();
                          return dlg->GetReturnCode();
                      }));
        return rows;
    }
};

}  // namespace

TEST_F(UndoHistory, OkUndoesDownToThePickedItemAndRedoHistoryBringsThemBack) {
    const uint32_t edited = tempo_count();
    EXPECT_TRUE(state(cmd::UNDO_HISTORY).enabled);
    EXPECT_FALSE(state(cmd::REDO_HISTORY).enabled);

    EXPECT_EQ(pick(cmd::UNDO_HISTORY, -1, false), (std::vector<std::string>{"Third", "Second", "First"}));
    EXPECT_EQ(undo().undo_count(), 3) << "Cancel changes nothing";

    pick(cmd::UNDO_HISTORY, -1);   // OK at once: exactly one, like Undo
    EXPECT_EQ(names(undo().m_undo_list), (std::vector<std::string>{"Second", "First"}));
    EXPECT_EQ(names(undo().m_redo_list), std::vector<std::string>{"Third"});
    EXPECT_EQ(tempo_count(), edited - 1);

    // Only Second and First are left, so row 1 means two undos. Each undone item goes to the front
    // of the redo list, which turns the order round.
    pick(cmd::UNDO_HISTORY, 1);   // the oldest: the whole list
    EXPECT_EQ(undo().undo_count(), 0);
    EXPECT_EQ(names(undo().m_redo_list), (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_EQ(tempo_count(), edited - 3);
    EXPECT_FALSE(state(cmd::UNDO_HISTORY).enabled);

    // Row 1 is Second, so two items are redone: the count goes from edited - 3 to edited - 1 and
    // Third stays behind.
    EXPECT_EQ(pick(cmd::REDO_HISTORY, 1), (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_EQ(names(undo().m_undo_list), (std::vector<std::string>{"Second", "First"}));
    EXPECT_EQ(names(undo().m_redo_list), std::vector<std::string>{"Third"});
    EXPECT_EQ(tempo_count(), edited - 1);
    EXPECT_EQ(state(doc->ID_EDIT_UNDO).text, "&Undo Second\tCtrl+Z");
}

TEST_F(UndoHistory, StatisticsOnlyWithTheProfileSwitch) {
    test::BoxRecorder boxes;
    wxTEST_DIALOG(run(cmd::UNDO_HISTORY), HistoryAnswer([](CUndoHistoryDlg* dlg) {
                      wxMouseEvent right(wxEVT_RIGHT_DOWN);
                      dlg->ProcessWindowEvent(right);
                      keep_dialog_shot(dlg, "issue-29-undo-history");
                      dlg->item<CShadedButton>(IDCANCEL)->click();
                      return dlg->GetReturnCode();
                  }));
    EXPECT_TRUE(boxes.boxes.empty());

    write_profile_int("Special", "Show Undo Stats", 1);
    // Set after the items were recorded, so the list is still filled and the dialog still opens,
    // now with a notice before the figures.
    undo().m_limit_kb = 0;
    wxTEST_DIALOG(run(cmd::UNDO_HISTORY), HistoryAnswer([](CUndoHistoryDlg* dlg) {
                      wxMouseEvent right(wxEVT_RIGHT_DOWN);
                      dlg->ProcessWindowEvent(right);
                      dlg->item<CShadedButton>(IDCANCEL)->click();
                      return dlg->GetReturnCode();
                  }));
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "Undo is disabled, will show stats anyway.");
    const std::string& figures = boxes.boxes[1].text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(figures.rfind("Limit: 0 (0K)\nSong Tracks & Events: ", 0), 0u) << figures;
    EXPECT_NE(figures.find(") 0%"), std::string::npos) << "no limit: the share shows as 0";

    undo().m_limit_kb = 1;
    const std::string text = undo_statistics_text(undo(), song());
    // The expected share uses whole-number division against 1024 bytes: 300 bytes would read "300
    // (0K) 29%".
    const uint32_t total = static_cast<uint32_t>(CUndoManager::list_size_bytes(undo().m_undo_list));
    EXPECT_NE(text.find("Total: " + std::to_string(total) + " (" + std::to_string(total >> 10) + "K) " +
                        std::to_string(total * 100 / 1024) + "%"),
              std::string::npos)
        << text;
}

TEST_F(UndoHistory, EditMenuNamesTheItems) {
    EXPECT_EQ(state(doc->ID_EDIT_UNDO).text, "&Undo Third\tCtrl+Z");
    // Without the variable the test ends here as passed; what follows needs a real desktop with
    // keyboard focus.
    if (!std::getenv("VORBEL_SCREENSHOT_DIR")) return;
    // The picture of the open Edit menu, for the record.
    g_main_frame->Raise();
    gui_test::activate(g_main_frame);
    // The simulator sends its keys to whichever window has the focus, so the frame is raised and
    // activated first.
    wxUIActionSimulator sim;
    sim.Char('e', wxMOD_ALT);
    EXPECT_TRUE(gui_test::pump_until(gui_test::menu_up)) << "Alt+E opened no menu";
    gui_test::display_caught_up();   // the menu drawn
    gui_test::keep_window_shot(g_main_frame, "issue-29-edit-menu");
    // The menu is closed again before the test ends, or it would still hold the input for whatever
    // runs next.
    sim.Char(WXK_ESCAPE);
    gui_test::menus_closed();
}
