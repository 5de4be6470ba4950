// The main window and the application commands: menus, title, status pane, the
// playback keys, File New's template rule, the untouched start-up song, help and
// the shell's dialogs, boxes, bitmap cache and engine messages.
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/app/help_contexts.h"
#include "gui/app/CAboutDlg.h"
#include "gui/base/CHelpSystem.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/controls/CNeverShowAgainDlg.h"
#include "gui/base/CResourceManager.h"
#include "gui/base/command_ids.h"
#include "gui/base/engine_messages.h"
#include "core/base/CFilePath.h"
#include "gui/base/shell_hooks.h"
#include "common/test_support.h"
#include "gui/controls/CShadedButton.h"
#include "core/document/CUndoManager.h"
#include "core/document/song_document_files.h"
#include "gui/document/CPasteSongDataDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "core/fileio/midi_clipboard.h"
#include "gui_test_support.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"

#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

// The tests run inside the live program: they send commands, keys and messages as wx events to the
// global application object and main window, then read the result from open documents, settings or
// the window itself. A dialog raised on the way is answered by an expectation object handed to
// wxTEST_DIALOG, whose OnInvoked stands in for the modal loop and returns the button's id. Songs,
// settings and hook tables are shared by the tests, so one that swaps a hook table puts the saved
// copy back at its end. Several tests need at least one open song and leave one behind for the
// next.
template <>
class wxExpectModal<CNeverShowAgainDlg> : public wxExpectModalBase<CNeverShowAgainDlg> {
public:
    explicit wxExpectModal(bool tick) : m_tick(tick) {}

protected:
    int OnInvoked(CNeverShowAgainDlg* dlg) const override {
        // IsShown gives the button's own flag, so it can be read although the dialog's modal loop
        // does not run.
        cancel_shown = dlg->m_cancel_button->IsShown();
        if (m_tick) {
            dlg->m_check_box->SetValue(true);
            // SetValue changes the box without sending an event, so the click is sent by hand. A
            // command event travels from the check box up to its parents, which lets a handler in
            // the dialog see it too.
            wxCommandEvent e(wxEVT_CHECKBOX, dlg->m_check_box->GetId());
            e.SetInt(1);
            e.SetEventObject(dlg->m_check_box);
            dlg->m_check_box->ProcessWindowEvent(e);
        }
        return wxID_OK;
    }

public:
    // Mutable because OnInvoked is const. It starts as true, so a check for false passes only if
    // the dialog really came up and its Cancel button was hidden.
    mutable bool cancel_shown = true;

private:
    bool m_tick;
};

// Answers File New's template choice with a row (-1: Cancel) and notes what it offered.
template <>
class wxExpectModal<wxSingleChoiceDialog> : public wxExpectModalBase<wxSingleChoiceDialog> {
public:
    explicit wxExpectModal(int row) : m_row(row) {}
    mutable wxString title;
    // Starts at -2 because -1 is what wx reports for no selection; a value still at -2 means the
    // dialog was not invoked.
    mutable int offered_selection = -2;

protected:
    int OnInvoked(wxSingleChoiceDialog* dlg) const override {
        title = dlg->GetTitle();
        // Noted before the answer is set, or it would hold the test's own row instead of the one
        // the program preselected.
        offered_selection = dlg->GetSelection();
        if (m_row < 0) return wxID_CANCEL;
        // The dialog's own OK handling does not run here, so the row must be stored in the dialog
        // before OK is returned.
        dlg->SetSelection(m_row);
        return wxID_OK;
    }

private:
    int m_row;
};

namespace {

// Returns a fresh snapshot on each call. Closing a document leaves its pointer in an older
// snapshot dangling, which is why the closing loops ask again on every round.
std::vector<CVorbelDoc*> open_docs() {
    std::vector<CVorbelDoc*> docs;
    wxGetApp().collect_open_documents(docs);
    return docs;
}

// Asks the way wx does before showing a menu item, by sending an update event through the main
// window. If no handler sets the enabled state, the item counts as enabled, so true alone does not
// prove that a handler exists.
bool menu_enabled(int command) {
    wxUpdateUIEvent e(menu_id(command));
    e.SetEventObject(g_main_frame);
    g_main_frame->ProcessWindowEvent(e);
    return !e.GetSetEnabled() || e.GetEnabled();
}

// Counts the transport calls the keys make.
struct TransportCounter {
    int plays = 0, rewinds = 0;
    // Copied by the member initializer, which runs before the constructor body replaces the hooks,
    // so this holds the table as it was found.
    SHELL_HOOKS saved = g_shell_hooks;
    // The hooks capture this object's address, so it must stay in place and alive while they are
    // installed. The destructor puts the whole table back, also when a failed ASSERT leaves the
    // test early.
    TransportCounter() {
        g_shell_hooks.play_song = [this](CVorbelDoc*) { ++plays; };
        g_shell_hooks.rewind_song = [this](CVorbelDoc*) { ++rewinds; };
    }
    ~TransportCounter() { g_shell_hooks = saved; }
};

// Builds a key press by filling the event's fields directly. The tests pass it straight to
// FilterEvent, so no real keyboard input or window delivery is involved.
wxKeyEvent key(int code, int modifiers = 0) {
    wxKeyEvent e(wxEVT_KEY_DOWN);
    e.m_keyCode = code;
    e.m_controlDown = modifiers & wxMOD_CONTROL;
    e.m_altDown = modifiers & wxMOD_ALT;
    e.m_shiftDown = modifiers & wxMOD_SHIFT;
    return e;
}

}  // namespace

TEST(MainFrame, ToolBarHasTheTwentyButtonsOfItsTable) {
    EXPECT_EQ(g_main_frame->tool_bar()->GetToolsCount(), 28u);   // 20 buttons, 8 separators
}

TEST(MainFrame, MenuCommandsReachDocumentsByTheirOriginalNumbers) {
    // A document handling 57603 (Save) is asked when the menu item (a smaller wx id) is chosen.
    CVorbelDoc* doc = wxGetApp().get_active_document();
    ASSERT_NE(doc, nullptr);
    int seen = 0;
    // Kept in a named variable because Unbind finds a functor by its address; a second, identical
    // lambda would not match. It must be unbound before the test returns, since the document lives
    // on and the lambda refers to a local.
    auto handler = [&seen](wxCommandEvent&) { ++seen; };
    doc->Bind(wxEVT_MENU, handler, cmd::FILE_SAVE_AS_TEMPLATE + 5000);   // an unused original number
    wxCommandEvent e(wxEVT_MENU, menu_id(cmd::FILE_SAVE_AS_TEMPLATE + 5000));
    g_main_frame->ProcessWindowEvent(e);
    doc->Unbind(wxEVT_MENU, handler, cmd::FILE_SAVE_AS_TEMPLATE + 5000);
    EXPECT_EQ(seen, 1);
    // Round trip of the numbers: 57603 goes to a wx id and back to 57603, while an id that belongs
    // to wx itself comes back unchanged.
    EXPECT_EQ(command_id(menu_id(57603)), 57603);
    EXPECT_EQ(command_id(wxID_EXIT), wxID_EXIT);
}

TEST(MainFrame, TitleFollowsTheActiveSong) {
    // A song without band styles (start-up's "Normal.cmt" has one).
    CVorbelDoc* doc = wxGetApp().new_empty_song();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(wxGetApp().get_active_document(), doc);
    g_main_frame->update_title();
    const std::string clean = g_main_frame->GetTitle().utf8_string();
    EXPECT_EQ(clean.rfind("VORBEL Rozavediradi 6 - ", 0), 0u) << clean;
    EXPECT_NE(clean.find("(no current style)"), std::string::npos);
    doc->Modify(true);
    g_main_frame->update_title();
    EXPECT_EQ(g_main_frame->GetTitle().utf8_string().back(), '*');
    // In wx, CloseDocument runs the save question for a modified document even when forced, so the
    // flag is cleared first to keep a box from opening.
    doc->Modify(false);
    wxGetApp().doc_manager()->CloseDocument(doc, true);
}

TEST(MainFrame, StatusOverrideHidesThePaneTextUntilCleared) {
    g_main_frame->set_pane_text("hint");
    EXPECT_EQ(g_main_frame->shown_pane_text(), "hint");
    g_main_frame->set_status_override("working");
    // A text set under an override is stored but not shown. Here "working" stays visible while
    // "next hint" replaces "hint" beneath it, and clearing the override brings out "next hint",
    // not the text from before the override.
    g_main_frame->set_pane_text("next hint");
    EXPECT_EQ(g_main_frame->shown_pane_text(), "working");
    EXPECT_TRUE(g_main_frame->is_pane_text("next hint"));
    g_main_frame->clear_status_override();
    EXPECT_EQ(g_main_frame->shown_pane_text(), "next hint");
    g_main_frame->clear_pane_text();
    EXPECT_TRUE(g_main_frame->has_no_pane_text());
    EXPECT_EQ(g_main_frame->shown_pane_text(), "");

    // The three lock indicators are read from the keyboard a few times a second (all off here).
    gui_test::pump_events(300);   // the indicators' timer has had its turns
    wxStatusBar* bar = g_main_frame->GetStatusBar();
    ASSERT_EQ(bar->GetFieldsCount(), 4);
    for (int pane = 1; pane < 4; ++pane) EXPECT_EQ(bar->GetStatusText(pane), "") << pane;
}

TEST(MainFrame, ClosingStoresThePlacement) {
    // A marker that the later check for 0 or more rejects, so the test passes only if
    // store_placement wrote the field. The window is not closed here; the method is called
    // directly.
    g_settings_values.main_window_placement_left = -1;
    g_main_frame->store_placement();
    EXPECT_GE(g_settings_values.main_window_placement_left, 0);
    EXPECT_GT(g_settings_values.main_window_placement_right, g_settings_values.main_window_placement_left);
    EXPECT_GE(g_settings_values.main_window_placement_status, 1);
}

TEST(PlaybackKeys, SpaceWAndScrollLockFollowFocusAndModifiers) {
    TransportCounter counter;
    CMainApp& app = wxGetApp();
    auto* edit = new wxTextCtrl(g_main_frame, wxID_ANY);
    auto* button = new wxButton(g_main_frame, wxID_ANY, "b");

    // The filter's answer depends on which window has the focus, so the focus change must have
    // settled before the first key is sent.
    g_main_frame->SetFocus();
    gui_test::pump_until_idle();
    wxKeyEvent space = key(WXK_SPACE), w = key('W'), scroll = key(WXK_SCROLL);
    EXPECT_EQ(app.FilterEvent(space), wxApp::Event_Processed);
    EXPECT_EQ(counter.plays, 1);
    for (int m : {wxMOD_CONTROL, wxMOD_ALT, wxMOD_SHIFT}) {
        wxKeyEvent e = key(WXK_SPACE, m);
        EXPECT_EQ(app.FilterEvent(e), wxApp::Event_Skip) << m;
    }
    EXPECT_EQ(app.FilterEvent(w), wxApp::Event_Processed);
    EXPECT_EQ(counter.rewinds, 1);

    // In an edit control both keys type; on a button Space presses it (the main window's
    // menu would take the key first, so the filter presses it) but W rewinds.
    edit->SetFocus();
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == edit; }, 1000));
    {
        EXPECT_EQ(app.FilterEvent(space), wxApp::Event_Skip);
        EXPECT_EQ(app.FilterEvent(w), wxApp::Event_Skip);
        // Scroll Lock toggles view scrolling wherever the focus is.
        const int before = app.m_scroll_views_during_playback;
        EXPECT_EQ(app.FilterEvent(scroll), wxApp::Event_Processed);
        EXPECT_NE(app.m_scroll_views_during_playback, before);
        // A second press toggles the setting back, because the application object is shared with
        // the tests that follow.
        app.FilterEvent(scroll);
    }
    int presses = 0;
    button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++presses; });
    button->SetFocus();
    ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() == button; }, 1000));
    {
        EXPECT_EQ(app.FilterEvent(space), wxApp::Event_Processed);
        // The press reaches the button through the event loop rather than within FilterEvent, so
        // the loop has to be pumped until it arrives.
        EXPECT_TRUE(gui_test::pump_until([&] { return presses == 1; }, 2000));
        EXPECT_EQ(app.FilterEvent(w), wxApp::Event_Processed);
        // One rewind came from the main window and one from the button; W in the edit control
        // added none. Plays likewise stays at 1, since Space pressed the button instead of
        // starting the song.
        EXPECT_EQ(counter.rewinds, 2);
    }
    EXPECT_EQ(counter.plays, 1);
    edit->Destroy();
    button->Destroy();
}

TEST(PlaybackKeys, SpaceStopsWhateverPlays) {
    TransportCounter counter;
    // The lambdas put into the tap capture nothing, so the values they read and count must be
    // static.
    static int stops = 0;
    static uint8_t state = 4;   // playing
    const SONG_ENGINE_TAP saved = g_song_engine_tap;
    g_song_engine_tap.isr_state = [] { return state; };
    g_song_engine_tap.stop_playback = [] { ++stops; };
    g_main_frame->SetFocus();
    wxKeyEvent space = key(WXK_SPACE);
    EXPECT_EQ(wxGetApp().FilterEvent(space), wxApp::Event_Processed);
    // While the state reads as playing, Space goes to the stop call and the play hook stays at 0.
    // The same key event plays once the state is 0, so the choice is made from the engine's state
    // at each press.
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(counter.plays, 0);
    state = 0;   // stopped: the next Space plays the active song
    EXPECT_EQ(wxGetApp().FilterEvent(space), wxApp::Event_Processed);
    EXPECT_EQ(counter.plays, 1);
    g_song_engine_tap = saved;
}

TEST(AppCommands, CloseWindowInTheTracksWindowClosesTheSong) {
    CMainApp& app = wxGetApp();
    CVorbelDoc* doc = app.new_empty_song();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(app.get_active_document(), doc);
    // Counted after the new song opens, so the expected result is one less than this and the songs
    // that were open before must still be there.
    const size_t before = open_docs().size();
    wxCommandEvent e(wxEVT_MENU, menu_id(cmd::CLOSE_WINDOW));
    g_main_frame->ProcessWindowEvent(e);
    gui_test::pump_until_idle();
    EXPECT_EQ(open_docs().size(), before - 1);
}

TEST(MainFrame, TileShowsTwoSongWindowsSideBySide) {
    CMainApp& app = wxGetApp();
    while (open_docs().size() < 2) ASSERT_NE(app.new_empty_song(), nullptr);
    wxAuiNotebook* nb = g_main_frame->GetNotebook();
    ASSERT_GE(nb->GetPageCount(), 2u);
    wxCommandEvent e(wxEVT_MENU, CMainFrame::ID_TILE_SIDE_BY_SIDE);
    g_main_frame->ProcessWindowEvent(e);
    wxAuiTabCtrl* first = nullptr;
    wxAuiTabCtrl* last = nullptr;
    int idx = -1;
    // FindTab gives the tab strip that holds a page. Each pane of a split notebook has a strip of
    // its own, so different strips for the first and last page mean that the two lie in different
    // panes.
    ASSERT_TRUE(nb->FindTab(nb->GetPage(0), &first, &idx));
    ASSERT_TRUE(nb->FindTab(nb->GetPage(nb->GetPageCount() - 1), &last, &idx));
    EXPECT_NE(first, last);
}

TEST(FileNew, TemplateOpensUnderANewNameAndTheUntouchedSongCloses) {
    CMainApp& app = wxGetApp();
    // Exactly one untouched empty song is open (start-up's may hold the shipped "Normal.cmt").
    while (!open_docs().empty()) app.doc_manager()->CloseDocument(open_docs().back(), true);
    ASSERT_NE(app.new_empty_song(), nullptr);
    ASSERT_EQ(open_docs().size(), 1u);
    // Kept for a later comparison of addresses. File New closes this song, so the pointer must not
    // be dereferenced after that.
    CVorbelDoc* first = open_docs().front();

    // Make "Normal.cmt" by saving a song there.
    test::TempDir dir;
    const std::string folder = dir.path().string() + "/";
    const std::string saved_template_path = g_settings_values.song_template_path;
    // The setting is global, so each way out from here on puts the saved path back, the skip
    // included. The folder ends in a slash, and the test's own file names are simply appended to
    // it.
    g_settings_values.song_template_path = folder;
    CVorbelDoc* maker = app.new_empty_song();
    ASSERT_NE(maker, nullptr);
    const bool made = maker->OnSaveDocument(wxString::FromUTF8(folder + "Normal.cmt"));
    app.doc_manager()->CloseDocument(maker, true);
    if (!made || !fs::exists(folder + "Normal.cmt")) {
        g_settings_values.song_template_path = saved_template_path;
        GTEST_SKIP() << "the song file writer could not make a template";
    }
    ASSERT_EQ(open_docs().size(), 1u);

    // Later File New calls offer the templates, the default one preselected.
    wxExpectModal<wxSingleChoiceDialog> choose(1);
    // Row 0 is the empty song, so row 1 is the single template in the folder. The expectation is a
    // named object because its notes are read after the dialog has gone.
    wxTEST_DIALOG(app.on_file_new(), choose);
    EXPECT_EQ(choose.title, "New Song - Select Song Template");
    EXPECT_EQ(choose.offered_selection, 1);
    const auto docs = open_docs();
    // Restored before the next ASSERT, which would leave the test at once and keep the later tests
    // on a temporary folder.
    g_settings_values.song_template_path = saved_template_path;
    ASSERT_EQ(docs.size(), 1u);   // the untouched start-up song made way
    EXPECT_NE(docs.front(), first);
    // The song made from a template counts as never saved and does not carry the template's path,
    // so a plain save has no reason to write over "Normal.cmt".
    EXPECT_FALSE(docs.front()->has_been_saved());
    EXPECT_NE(docs.front()->GetFilename().utf8_string(), folder + "Normal.cmt");

    // A song file dropped on the main window opens.
    fs::copy_file(folder + "Normal.cmt", folder + "Dropped.cmp");
    auto* dropped = new wxString[1]{wxString::FromUTF8(folder + "Dropped.cmp")};   // the event deletes it
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, dropped);
    g_main_frame->ProcessWindowEvent(drop);
    bool found = false;
    for (CVorbelDoc* d : open_docs()) found = found || d->GetFilename().utf8_string() == folder + "Dropped.cmp";
    EXPECT_TRUE(found);
    // Leave one untouched new song, as after start-up.
    while (!open_docs().empty()) app.doc_manager()->CloseDocument(open_docs().back(), true);
    ASSERT_NE(app.new_empty_song(), nullptr);
}

TEST(FileNew, EmptySongRowOrCancelAndATouchedSongStays) {
    CMainApp& app = wxGetApp();
    const size_t before = open_docs().size();
    ASSERT_GE(before, 1u);
    open_docs().front()->Modify(true);   // touched: it must not be closed
    wxTEST_DIALOG(app.on_file_new(), wxExpectModal<wxSingleChoiceDialog>(-1));
    EXPECT_EQ(open_docs().size(), before);   // Cancel makes no song
    // With one song open before, Cancel leaves 1 and row 0 gives 2: the touched song is not closed
    // to make way for the new one.
    wxTEST_DIALOG(app.on_file_new(), wxExpectModal<wxSingleChoiceDialog>(0));
    EXPECT_EQ(open_docs().size(), before + 1);
    // Clears the flag on all of them, so that closing them in a later test raises no save
    // question.
    for (CVorbelDoc* d : open_docs()) d->Modify(false);
}

TEST(Help, TopicsOpenTheirPagesAndCloseWithTheProgram) {
    ASSERT_TRUE(fs::exists(g_help_system.book_path())) << g_help_system.book_path();
    EXPECT_EQ(g_help_system.show_topic(389), 1);
    EXPECT_TRUE(g_help_system.is_open());
    EXPECT_EQ(g_help_system.current_page(), "keyboard.htm");
    EXPECT_EQ(g_help_system.show_command_topic(57600, true, 1), 1);   // File New has its own topic
    EXPECT_EQ(g_help_system.current_page(), "file.htm");
    // The last argument is the topic to fall back on. Command 57600 has a topic and ignores it;
    // 40000 has none, so topic 1 opens, which is the index page.
    EXPECT_EQ(g_help_system.show_command_topic(40000, true, 1), 1);   // no topic: the caller's default
    EXPECT_EQ(g_help_system.current_page(), "index.htm");
    EXPECT_EQ(g_help_system.search(), 1);
    EXPECT_EQ(g_help_system.show_index(), 1);
    g_help_system.close_all();
    // The viewer's window is destroyed from the event loop, so the loop must run before is_open is
    // checked.
    gui_test::pump_until_idle();
    EXPECT_FALSE(g_help_system.is_open());
}

namespace {

// The words of the page as the viewer laid them out.
void collect_words(const wxHtmlCell* cell, std::vector<std::string>& words) {
    // Cells form a tree: GetNext walks the siblings and the recursion goes down into containers,
    // which keeps the words in page order. Cells that are neither containers nor words are passed
    // over.
    for (; cell; cell = cell->GetNext()) {
        if (const auto* box = dynamic_cast<const wxHtmlContainerCell*>(cell)) collect_words(box->GetFirstChild(), words);
        else if (const auto* word = dynamic_cast<const wxHtmlWordCell*>(cell))
            words.push_back(word->ConvertToText(nullptr).utf8_string());
    }
}

}  // namespace

// The contents page shows as a page (its title, headings and links), not as its source text.
TEST(Help, TheContentsPageIsRenderedAsHtml) {
    ASSERT_EQ(g_help_system.show_topic(HELP_CONTEXT_TOPICS), 1);
    wxHtmlWindow* viewer = g_help_system.html_window();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetOpenedPageTitle(), "VORBEL Rozavediradi 6");
    std::vector<std::string> words;
    // Read while the viewer is open, because the cells belong to it and go when it closes. The
    // words are copied out as strings.
    collect_words(viewer->GetInternalRepresentation(), words);
    ASSERT_FALSE(words.empty());
    // A page shown as source text would have tags among its words. The search for "Tutorials" adds
    // that real content was laid out, which the absence of tags alone does not show.
    for (const std::string& w : words) EXPECT_EQ(w.find('<'), std::string::npos) << w;
    EXPECT_NE(std::find(words.begin(), words.end(), "Tutorials"), words.end());
    g_help_system.close_all();
    gui_test::pump_until_idle();
}

// Help asked for from a dialog opens under it and closes with it; the next topic opens
// on its own rather than under the freed dialog.
TEST(Help, AViewerAskedFromADialogGoesWithIt) {
    {
        // The dialog lives on the stack of the inner block, so the end of the block destroys it,
        // and the viewer opened under it has to go as well.
        wxDialog dialog(g_main_frame, wxID_ANY, "Asking");
        ASSERT_EQ(g_help_system.show_topic(389, &dialog), 1);
        EXPECT_TRUE(g_help_system.is_open());
    }
    gui_test::pump_until_idle();
    EXPECT_FALSE(g_help_system.is_open());
    EXPECT_EQ(g_help_system.show_topic(HELP_CONTEXT_TOPICS, nullptr), 1);
    EXPECT_TRUE(g_help_system.is_open());
    g_help_system.close_all();
    gui_test::pump_until_idle();
}

TEST(Help, AMissingBookIsToldOnceAndNothingOpens) {
    // An object of its own, so that the wrong path and the fact that the user was already told do
    // not carry over into the shared help system.
    CHelpSystem help;
    help.set_help_file_path("/nonexistent/VORBEL Pro 6.chm");
    // The book is looked for in a "Help" folder beside the given file, with the extension changed
    // from .chm to .hhp.
    EXPECT_EQ(help.book_path(), "/nonexistent/Help/VORBEL Pro 6.hhp");
    test::BoxRecorder boxes;
    EXPECT_EQ(help.show_topic(1), 0);
    EXPECT_EQ(help.show_index(), 0);
    // Two requests failed, but only the first raised a box.
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST(Dialogs, AboutShowsTitleAndVersion) {
    wxTEST_DIALOG(wxGetApp().on_about(), wxExpectDismissableModal<CAboutDlg>(wxID_OK));
    // A second dialog that is built but not run, because the one opened by on_about is gone by the
    // time its texts could be read.
    CAboutDlg dlg(g_main_frame);
    EXPECT_EQ(dlg.GetTitle(), "About VORBEL Rozavediradi");
    EXPECT_NE(dlg.m_title_version->GetLabel().Find(" v"), wxNOT_FOUND);
}

TEST(Dialogs, NeverShowAgainKeepsTheTickAndHidesCancelWhenAsked) {
    CNeverShowAgainDlg dlg(g_main_frame);
    wxExpectModal<CNeverShowAgainDlg> tick(true);
    int rc = 0;
    wxTEST_DIALOG(rc = dlg.show("Caption", "Message", false), tick);
    // The expectation answers with wx's wxID_OK, while show returns the program's own IDOK, so the
    // conversion is checked here too.
    EXPECT_EQ(rc, IDOK);
    EXPECT_EQ(dlg.m_check_state, 1);
    EXPECT_FALSE(tick.cancel_shown);
    EXPECT_EQ(dlg.GetTitle(), "Caption");
    EXPECT_EQ(dlg.m_message_static->GetLabel(), "Message");

    CNeverShowAgainDlg dlg2(g_main_frame);
    dlg2.set_ok_text("Go");
    wxExpectModal<CNeverShowAgainDlg> untouched(false);
    wxTEST_DIALOG(rc = dlg2.show("C", "M", true), untouched);
    EXPECT_TRUE(untouched.cancel_shown);
    EXPECT_EQ(dlg2.m_check_state, 0);
    EXPECT_EQ(dlg2.m_ok_button->GetLabel(), "Go");
}

TEST(Dialogs, BoxesAreWxMessageBoxesWithTheProgramCaption) {
    int answer = 0;
    wxTEST_DIALOG(answer = yes_no_box("Really?"), wxExpectModal<wxMessageDialog>(wxID_YES));
    EXPECT_EQ(answer, IDYES);
    wxTEST_DIALOG(answer = yes_no_box("Really?"), wxExpectModal<wxMessageDialog>(wxID_NO));
    EXPECT_EQ(answer, IDNO);
    wxTEST_DIALOG(answer = warning_box("Careful"), wxExpectModal<wxMessageDialog>(wxID_OK));
    EXPECT_EQ(answer, IDOK);
}

TEST(Dialogs, EngineBoxFromItsThreadWaitsForTheUserInterfaceThread) {
    int result = 0;
    std::thread engine([&result] { result = plat::message_box("", "Port lost", plat::BOX_ERROR); });
    // Joined before the event loop is pumped. If the call waited for the box, the two threads
    // would wait for each other here and the test would hang.
    engine.join();   // never blocks on the box
    EXPECT_EQ(result, plat::MB_OK_RESULT);
    // The box opens only now, as this thread works through its queue, which is why the expectation
    // is placed around the pumping.
    wxTEST_DIALOG(gui_test::pump_until_idle(), wxExpectModal<wxMessageDialog>(wxID_OK));
}

TEST(BitmapCache, CountsUsersAndKeepsBitmapsWhenPersistent) {
    CResourceManager cache;
    int loads = 0;
    // Stands in for the real artwork and counts its calls, so a bitmap served from the cache can
    // be told from one that was loaded. Id 404 plays the part of a missing picture.
    cache.set_loader([&loads](unsigned id) -> std::unique_ptr<wxBitmap> {
        ++loads;
        return id == 404 ? nullptr : std::make_unique<wxBitmap>(8, 4);
    });
    const int saved = g_settings_values.persistent_resource_usage;

    EXPECT_EQ(cache.get_bitmap(0), nullptr);
    EXPECT_EQ(cache.get_bitmap(404), nullptr);
    EXPECT_EQ(cache.get_bitmap(404), nullptr);
    EXPECT_EQ(loads, 2);   // a failed load leaves no entry, so it is tried again
    EXPECT_EQ(cache.size(), 0u);

    g_settings_values.persistent_resource_usage = 0;
    wxBitmap* a = cache.get_bitmap(7);
    EXPECT_EQ(cache.get_bitmap(7), a);
    // Two loads were the failed tries for 404 and the third is the first request for 7. The second
    // request for 7 got the same pointer without a load.
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(cache.reference_count(7), 2);
    // The result says that the bitmap was found, not how many users are left. The count goes from
    // 2 to 1 and the entry stays; the next release takes it to 0 and removes it, after which the
    // pointer must not be used.
    EXPECT_EQ(cache.release_bitmap(a), 1);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.release_bitmap(a), 1);
    EXPECT_EQ(cache.size(), 0u);

    g_settings_values.persistent_resource_usage = 1;
    wxBitmap* b = cache.get_bitmap(8);
    // One request and three releases: in persistent mode the count stops at 1, so surplus releases
    // neither remove the entry nor fail.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cache.release_bitmap(b), 1);
    EXPECT_EQ(cache.reference_count(8), 1);

    wxBitmap stranger(2, 2);
    EXPECT_EQ(cache.release_bitmap(&stranger), 0);
    // Releasing null counts as success, whereas a bitmap that the cache did not hand out is
    // refused with 0.
    EXPECT_EQ(cache.release_bitmap(nullptr), 1);
    g_settings_values.persistent_resource_usage = saved;
}

TEST(BitmapCache, ShippedArtworkLoads) {
    for (unsigned id : {57600u, 57669u, 186u, 309u}) {
        wxBitmap* b = g_resource_manager.get_bitmap(id);
        ASSERT_NE(b, nullptr) << id;
        EXPECT_TRUE(b->IsOk());
        g_resource_manager.release_bitmap(b);
    }
    EXPECT_NE(g_form_background_bitmap, nullptr);
}

TEST(EngineMessages, ReachTheirWindowAndAreDroppedOnceItIsGone) {
    auto* target = new wxPanel(g_main_frame);   // a child goes at once when destroyed
    const plat::WindowHandle handle = register_engine_window(target);
    int received = 0;
    uint32_t message = 0;
    target->Bind(EVT_ENGINE_MESSAGE, [&](CEngineMessageEvent& e) {
        ++received;
        message = e.message();
    });
    // Posting only queues the message, so the handler runs later, from the event loop.
    ASSERT_TRUE(plat::post_message(handle, 3332, 4, 0));
    EXPECT_TRUE(gui_test::pump_until([&] { return received == 1; }));
    EXPECT_EQ(message, 3332u);

    // Posted, then the window goes before delivery: nothing arrives, nothing breaks.
    ASSERT_TRUE(plat::post_message(handle, 3336, 0, 0));
    target->Destroy();
    gui_test::pump_until_idle();
    EXPECT_EQ(received, 1);
    // The handle went with its window, so a post to it is now turned down instead of queued.
    EXPECT_FALSE(plat::post_message(handle, 3332, 0, 0));
}

namespace {

// A Standard MIDI File of one track with one note.
const std::string SMALL_MIDI_FILE = std::string("MThd\0\0\0\x06\0\x01\0\x01\0\x78", 14) +
                                    std::string("MTrk\0\0\0\x0c\0\x90\x3c\x40\x78\x80\x3c\x40\0\xff\x2f\0", 20);

// Answers a question box and notes which button it made the default.
class ExpectQuestion : public wxExpectModalBase<wxMessageDialog> {
public:
    explicit ExpectQuestion(int answer) : m_answer(answer) {}
    mutable bool no_is_default = false;

protected:
    int OnInvoked(wxMessageDialog* box) const override {
        // The default button is not an answer, so it is read from the dialog's style flags:
        // without wxNO_DEFAULT, Yes is the default.
        no_is_default = (box->GetMessageDialogStyle() & wxNO_DEFAULT) != 0;
        return m_answer;
    }

private:
    int m_answer;
};

using gui_test::Choosers;

// The event is processed before this returns, so a dialog that the command opens runs inside the
// call and wxTEST_DIALOG can be put around it.
void run_menu(int command) {
    wxCommandEvent e(wxEVT_MENU, menu_id(command));
    g_main_frame->ProcessWindowEvent(e);
}

}  // namespace

TEST(Dialogs, QuestionsDefaultToTheButtonTheCallerNames) {
    ExpectQuestion yes_first(wxID_NO), no_first(wxID_YES);
    int answer = 0;
    // Each question is answered with the button that is not its default, so the result shows that
    // the user's choice is returned and not the default.
    wxTEST_DIALOG(answer = yes_no_box("Go on?"), yes_first);
    EXPECT_EQ(answer, IDNO);
    EXPECT_FALSE(yes_first.no_is_default);
    wxTEST_DIALOG(answer = yes_no_box("Overwrite?", IDNO), no_first);
    EXPECT_EQ(answer, IDYES);
    EXPECT_TRUE(no_first.no_is_default);
}

// Every kind of song the Open dialog lists opens from it, and from the recent-file list.
TEST(FileOpen, EverySongKindOpensFromTheDialogAndTheRecentFiles) {
    CMainApp& app = wxGetApp();
    test::TempDir dir;
    CVorbelDoc* maker = app.new_empty_song();
    ASSERT_NE(maker, nullptr);
    // A Standard MIDI File is told by the last three letters of its extension.
    const std::string cmp = (dir / "Tune.cmp").string(), cmt = (dir / "Form.cmt").string(),
                      xmid = (dir / "other.xmid").string(), mid = (dir / "tune.mid").string();
    ASSERT_TRUE(maker->OnSaveDocument(wxString::FromUTF8(cmp)));
    ASSERT_EQ(save_song_template(maker->song(), cmt), 0);
    app.doc_manager()->CloseDocument(maker, true);
    test::write_file(mid, SMALL_MIDI_FILE);
    test::write_file(xmid, SMALL_MIDI_FILE);

    Choosers choose;
    // The order matters further down: the last file opened heads the recent list, so "tune.mid"
    // ends up first and "Form.cmt" second.
    for (const std::string& path : {xmid, cmp, cmt, mid}) {
        choose.file = path;
        run_menu(cmd::FILE_OPEN);
        CVorbelDoc* doc = app.get_active_document();
        ASSERT_NE(doc, nullptr) << path;
        EXPECT_EQ(doc->GetFilename().utf8_string(), path);
        EXPECT_EQ(app.doc_manager()->GetFileHistory()->GetHistoryFile(0).utf8_string(), path);
        app.doc_manager()->CloseDocument(doc, true);
    }
    EXPECT_EQ(choose.files_offered.back().file_name, "Form.cmt");   // the name chosen last time
    // A changed MIDI song closed unsaved takes a song's name, which opens nothing: not listed.
    choose.file = mid;
    run_menu(cmd::FILE_OPEN);
    CVorbelDoc* changed = app.get_active_document();
    ASSERT_NE(changed, nullptr);
    changed->set_modified(true);
    // Closed without force, so the save question comes up; No lets the song close and drops the
    // change.
    wxTEST_DIALOG(app.doc_manager()->CloseDocument(changed), wxExpectModal<wxMessageDialog>(wxID_NO));
    EXPECT_EQ(app.doc_manager()->GetFileHistory()->GetHistoryFile(0).utf8_string(), mid);
    // The newest recent file (the MIDI file) opens from its menu item.
    run_menu(wxID_FILE1);
    ASSERT_NE(app.get_active_document(), nullptr);
    EXPECT_EQ(app.get_active_document()->GetFilename().utf8_string(), mid);
    app.doc_manager()->CloseDocument(app.get_active_document(), true);
    // A recent file that is gone is reported once and leaves the list.
    std::filesystem::remove(cmt);
    // Taken just before the missing file is chosen, so the check after it shows that exactly one
    // entry left the list.
    const size_t listed = app.doc_manager()->GetFileHistory()->GetCount();
    {
        test::BoxRecorder boxes;
        run_menu(wxID_FILE1 + 1);   // Form.cmt
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_NE(boxes.boxes[0].text.find(cmt), std::string::npos) << boxes.boxes[0].text;
    }
    EXPECT_EQ(app.doc_manager()->GetFileHistory()->GetCount(), listed - 1);
    if (open_docs().empty()) {
        ASSERT_NE(app.new_empty_song(), nullptr);
    }
}

TEST(AppCommands, PasteMidiFileIntoNewSongMakesASongOfTheClipboardFile) {
    bool offered = false;
    SMF_CLIPBOARD_HOOKS clip;
    clip.has_format = [&] { return offered; };
    clip.read = [](std::string& bytes) {
        bytes = SMALL_MIDI_FILE;
        return true;
    };
    // Installing the hooks hands back the earlier ones, which are put back as soon as the dialog
    // is done and before the checks. The format hook reads the local flag by reference, so
    // changing the flag switches the menu item on.
    const SMF_CLIPBOARD_HOOKS previous = set_smf_clipboard_hooks(clip);
    EXPECT_FALSE(menu_enabled(cmd::PASTE_MIDI_INTO_NEW_SONG));
    offered = true;
    EXPECT_TRUE(menu_enabled(cmd::PASTE_MIDI_INTO_NEW_SONG));
    const size_t before = open_docs().size();
    CVorbelDoc* was_active = wxGetApp().get_active_document();
    test::BoxRecorder boxes;
    bool fixed_repetitions = false;
    wxTEST_DIALOG(run_menu(cmd::PASTE_MIDI_INTO_NEW_SONG),
                  gui_test::Answering<CPasteSongDataDlg>([&](CPasteSongDataDlg* d) {
                      fixed_repetitions = !d->find_item(PS_REPETITIONS_ID)->IsEnabled();
                      // Clicking the dialog's own button runs its OK handling, and the code it
                      // leaves is passed on. Returning a bare OK would skip that work.
                      d->item<CShadedButton>(IDOK)->click();
                      return d->GetReturnCode();
                  }));
    set_smf_clipboard_hooks(previous);
    EXPECT_TRUE(fixed_repetitions) << "a MIDI file is pasted once";
    // No box is expected, and each one that did come up is reported with its text, which tells
    // more than a wrong count.
    for (const auto& box : boxes.boxes) ADD_FAILURE() << box.text;
    CVorbelDoc* pasted = wxGetApp().get_active_document();
    ASSERT_NE(pasted, nullptr);
    EXPECT_NE(pasted, was_active);
    EXPECT_GE(open_docs().size(), before);   // the untouched start-up song may have made way
    // The whole paste is a single undo step, however many events it brought in.
    EXPECT_EQ(pasted->get_undo_manager()->undo_count(), 1);
}

TEST(AppCommands, ConvertStyleLibraryAsksForTheFileAndTheOutputFolder) {
    test::TempDir dir;
    Choosers choose;
    choose.file = (dir / "old.slb").string();
    test::write_file(choose.file, "short");   // shorter than a header: nothing to convert, no error
    for (const bool drums : {false, true}) {
        choose.folder = (dir / (drums ? "drums" : "bands")).string();
        test::BoxRecorder boxes;
        run_menu(drums ? cmd::CONVERT_DRUM_STYLE_LIBRARY : cmd::CONVERT_BAND_STYLE_LIBRARY);
        EXPECT_TRUE(boxes.boxes.empty());
        // The test only names this folder and does not create it, so its presence shows that the
        // command made it.
        EXPECT_TRUE(std::filesystem::is_directory(choose.folder));
        EXPECT_EQ(choose.files_offered.back().file_name, "*.slb");
        EXPECT_EQ(choose.files_offered.back().filter, "Style Libraries (*.slb)|*.slb||");
        const std::string styles = drums ? g_settings_values.drum_style_path : g_settings_values.band_style_path;
        EXPECT_EQ(choose.folders_offered.back(), styles + "Converted Styles");   // the browser starts in it
    }
    // Cancel in either chooser converts nothing and asks nothing more.
    choose.folder.clear();
    run_menu(cmd::CONVERT_BAND_STYLE_LIBRARY);
    choose.file.clear();
    run_menu(cmd::CONVERT_BAND_STYLE_LIBRARY);
    // The loop used each chooser twice. The run with no folder adds one to both, giving 3 and 3;
    // the run with no file stops at the first chooser, giving 4 and 3.
    EXPECT_EQ(choose.files_offered.size(), 4u);
    EXPECT_EQ(choose.folders_offered.size(), 3u);
}

// The tempo keys step the tempo in effect at the song position, within 20..300.
TEST(AppCommands, TempoKeysStepTheActiveSongsTempo) {
    CVorbelDoc* doc = wxGetApp().get_active_document();
    ASSERT_NE(doc, nullptr);
    CTempoEventList& tempos = doc->song().m_tempo_list;
    struct Case { int start, command, expected; } cases[] = {
        {120, cmd::TEMPO_UP, 121},      {295, cmd::TEMPO_UP_10, 300}, {300, cmd::TEMPO_UP, 300},
        {300, cmd::TEMPO_UP_10, 300},   {25, cmd::TEMPO_DOWN_10, 20}, {21, cmd::TEMPO_DOWN_10, 20},
        {20, cmd::TEMPO_DOWN, 20},      {120, cmd::TEMPO_DOWN, 119},
    };
    for (const Case& c : cases) {
        tempos.set_start_tempo(c.start);
        doc->Modify(false);
        run_menu(c.command);
        EXPECT_EQ(tempos.tempo_at(0), c.expected) << c.start << " " << c.command;
        // A step cut short still counts as a change: 295 plus 10 is held at 300 and marks the
        // song. At 300 another step changes nothing, so the song must stay unmodified.
        EXPECT_EQ(doc->IsModified(), c.expected != c.start) << c.start << " " << c.command;
    }
    doc->Modify(false);
}

// The one-time offer of the previous version's files stays until a dialog has shown it.
TEST(MainFrame, TheMigrationOfferStaysUntilItsDialogShows) {
    const SHELL_HOOKS saved = g_shell_hooks;
    g_settings_values.migrate_pro_5_files = 1;
    wxTimer timer(g_main_frame, CMainFrame::MIGRATION_TIMER_ID);
    // The timer is never started; the event is made by hand and reaches the handler by the timer's
    // id, so the test waits for nothing.
    wxTimerEvent tick(timer);
    g_shell_hooks.run_migration_dialog = nullptr;
    g_main_frame->ProcessWindowEvent(tick);
    // With no dialog hook there is nothing to show, so the tick leaves the offer pending for a
    // later one, and the menu item is disabled.
    EXPECT_EQ(g_settings_values.migrate_pro_5_files, 1);
    EXPECT_FALSE(menu_enabled(cmd::MIGRATE_FILES));

    std::vector<bool> shown;
    g_shell_hooks.run_migration_dialog = [&](bool report_nothing) { shown.push_back(report_nothing); };
    EXPECT_TRUE(menu_enabled(cmd::MIGRATE_FILES));
    g_main_frame->ProcessWindowEvent(tick);
    EXPECT_EQ(g_settings_values.migrate_pro_5_files, 0);
    run_menu(cmd::MIGRATE_FILES);   // from the menu it says when there is nothing to do
    // The timer's call passes false, so an unasked-for offer stays quiet when there is nothing to
    // migrate; the menu's call passes true.
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    g_shell_hooks = saved;
}
