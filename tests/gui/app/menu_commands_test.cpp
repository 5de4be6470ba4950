// Every item of every menu, with and without a song: an enabled item always reaches a
// handler that does something, and a command whose dialog is not there stays disabled.
// Also the File and Edit menus' labels and keys, the recent files above Exit, and F1.
#include "gui/base/CHelpSystem.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/CRecentFileHistory.h"
#include "gui/base/command_ids.h"
#include "gui/base/shell_hooks.h"
#include "common/test_support.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/doc_command_hooks.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/testing.h>
#include <wx/uiaction.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace {

// Checks the main frame's menus against the running program: which items are enabled, what answers
// them, how they are labelled, and what F1 shows for them. The walk gathers the leaf items of the
// menu bar, asks each one's state through an update event, then looks for a handler and, for
// commands that need a dialog, for a set hook. The hooks are globals shared with the rest of the
// program, so the walk's fixture saves them before a test and puts them back after it. The tests
// outside that fixture empty the recent list or close the songs and help pages they open, because
// the frame and the application live on from test to test.
std::vector<CVorbelDoc*> open_docs() {
    std::vector<CVorbelDoc*> docs;
    wxGetApp().collect_open_documents(docs);
    return docs;
}

// Closes from the back and collects the list anew on each turn, because a closed document's
// pointer must not be used again. The true forces the close, so a changed song can't keep the loop
// waiting on a question or a refusal.
void close_all_songs() {
    while (!open_docs().empty()) wxGetApp().doc_manager()->CloseDocument(open_docs().back(), true);
}

// Asks the frame as wxWidgets does before it shows a menu. When no handler sets a state,
// GetSetEnabled() is false and the item counts as enabled, since wxWidgets would leave it as it
// stands. An item that nothing answers is therefore not hidden here: walk() goes on to look for
// its handler and reports it.
bool enabled(int menu_item_id) {
    wxUpdateUIEvent e(menu_item_id);
    e.SetEventObject(g_main_frame);
    g_main_frame->ProcessWindowEvent(e);
    return !e.GetSetEnabled() || e.GetEnabled();
}

// Appends leaf items only. An item with a submenu is replaced by that submenu's items, their path
// one step longer, so a failure can name the item as "File > Submenu > Item".
void collect(wxMenu* menu, const wxString& path, std::vector<std::pair<wxMenuItem*, wxString>>& out) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        if (item->GetSubMenu()) {
            collect(item->GetSubMenu(), path + " > " + item->GetItemLabelText(), out);
            continue;
        }
        out.emplace_back(item, path + " > " + item->GetItemLabelText());
    }
}

// Gathered anew on each call, because the item pointers are the menus' own and items such as the
// recent files come and go.
std::vector<std::pair<wxMenuItem*, wxString>> every_menu_item() {
    std::vector<std::pair<wxMenuItem*, wxString>> items;
    wxMenuBar* bar = g_main_frame->GetMenuBar();
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) collect(bar->GetMenu(i), bar->GetMenuLabelText(i), items);
    return items;
}

// The commands that open a dialog of a later part of the program, and the hook that is its door.
const std::map<int, std::function<bool()>>& hooked_commands() {
    // Built once, yet its answers stay current: each entry is a function that reads the hook when
    // called. The fixture and the tests assign new contents to the same global objects, so the
    // entries see hooks that are cleared or set later.
    static const std::map<int, std::function<bool()>> hooked = [] {
        const DOC_COMMAND_HOOKS& h = g_doc_command_hooks;
        std::map<int, std::function<bool()>> m;
        m[cmd::GO_TO] = [&h] { return static_cast<bool>(h.enter_text); };
        for (int c : {cmd::TRANSPOSE_SONG, cmd::RUNTIME_SONG_TRANSPOSE}) m[c] = [&h] { return static_cast<bool>(h.enter_number); };
        m[cmd::PUNCH_LOOP_RECORDING_SETTINGS] = [&h] { return static_cast<bool>(h.punch_loop_recording_settings); };
        m[cmd::METRONOME_SETTINGS] = [&h] { return static_cast<bool>(h.metronome_settings); };
        m[cmd::CLOCK_SOURCE] = [&h] { return static_cast<bool>(h.clock_source); };
        // Commands that share one dialog share one hook, so clearing that hook must disable all
        // the commands in its group.
        for (int c : {cmd::UNDO_HISTORY, cmd::REDO_HISTORY}) m[c] = [&h] { return static_cast<bool>(h.undo_history); };
        m[cmd::TRANSPOSE_CHORDS] = [&h] { return static_cast<bool>(h.transpose_chords); };
        m[cmd::CHANGE_KEY_SIGNATURE] = [&h] { return static_cast<bool>(h.change_key_sig); };
        m[cmd::CHANGE_TIME_SIGNATURE] = [&h] { return static_cast<bool>(h.change_time_sig); };
        m[cmd::INSERT_TEMPO_CHANGES] = [&h] { return static_cast<bool>(h.insert_tempo_changes); };
        m[cmd::DELETE_TEMPO_CHANGES] = [&h] { return static_cast<bool>(h.delete_tempo_changes); };
        m[cmd::INSERT_MEASURES] = [&h] { return static_cast<bool>(h.insert_measures); };
        for (int c : {cmd::VELOCITY_SCALE, cmd::VELOCITY_COMPRESSOR, cmd::ADJUST, cmd::QUANTIZE, cmd::HUMANIZE,
                      cmd::CONTROLLER_FILL})
            m[c] = [&h] { return static_cast<bool>(h.range_edit); };
        // The export dialog's hook is not a field of DOC_COMMAND_HOOKS. It is set through
        // set_midi_export_settings_hook(), so the document class is asked whether there is one.
        for (int c : {cmd::EXPORT_MIDI_FILE, cmd::EXPORT_MIDI_FILE_TO_CLIPBOARD})
            m[c] = [] { return CVorbelDoc::has_midi_export_settings_dialog(); };
        m[cmd::CUSTOM_LENGTH_DRUM_FILL] = [&h] { return static_cast<bool>(h.enter_clocks); };
        m[cmd::ADD_PROGRESSION_STYLE] = [&h] { return static_cast<bool>(h.add_progression_style); };
        m[cmd::EDIT_PROGRESSION_STYLE] = [&h] { return static_cast<bool>(h.edit_progression_style); };
        m[cmd::MIGRATE_FILES] = [] { return static_cast<bool>(g_shell_hooks.run_migration_dialog); };
        for (int c : {cmd::TEMPO_UP, cmd::TEMPO_UP_10, cmd::TEMPO_DOWN, cmd::TEMPO_DOWN_10})
            m[c] = [] { return static_cast<bool>(g_shell_hooks.change_tempo); };
        return m;
    }();
    return hooked;
}

// Why an enabled item does something; empty when nothing answers it.
std::string handler_of(int id) {
    // Menu items carry ids that differ from the command numbers: menu_id() leads from command to
    // item and command_id() back. The frame and the recent files are asked by item id, the song
    // and its window by command.
    const int command = command_id(id);
    if (g_main_frame->has_command(id)) return "shell";
    // A document command counts as answered only while a song is open and active; without one, an
    // enabled song command falls through to the later checks and can end as unhandled.
    if (open_docs().size() && wxGetApp().get_active_document() && CVorbelDoc::is_document_command(command))
        return "song";
    if (wxView* view = wxGetApp().doc_manager()->GetCurrentView()) {
        wxUpdateUIEvent update(command);
        // An update event stands in for the command, so the view can show that it knows the
        // command without carrying it out. ProcessEventLocally() keeps the event from passing on
        // to the view's parents, whose answer would be wrongly credited to the song window.
        if (view->ProcessEventLocally(update)) return "song window";
    }
    wxFileHistory* history = wxGetApp().doc_manager()->GetFileHistory();
    // The recent files have consecutive ids from wxID_FILE1, and only as many as the history now
    // holds are valid. With three files, wxID_FILE1 + 2 is accepted and wxID_FILE1 + 3 is not.
    if (id >= wxID_FILE1 && id < wxID_FILE1 + static_cast<int>(history->GetCount())) return "recent file";
    if (wxMenu* window = g_main_frame->GetWindowMenu(); window && window->FindChildItem(id)) return "AUI window menu";
    return "";
}

// The members are initialised before the test body runs, so they hold the hooks as the program had
// set them. They must stay copies: references would follow the test's changes and restore nothing.
struct MenuWalk : ::testing::Test {
    DOC_COMMAND_HOOKS saved_doc_hooks = g_doc_command_hooks;
    SHELL_HOOKS saved_shell_hooks = g_shell_hooks;
    // Setting an empty hook hands back the old one, so this line both saves the export dialog and
    // takes it away for the whole test.
    MidiExportSettingsFn saved_export_dialog = set_midi_export_settings_hook({});
    void TearDown() override {
        // The hooks go back before songs are closed and opened, so that work already runs with the
        // program's own dialogs.
        set_midi_export_settings_hook(saved_export_dialog);
        g_doc_command_hooks = saved_doc_hooks;
        g_shell_hooks = saved_shell_hooks;
        close_all_songs();
        ASSERT_NE(wxGetApp().new_empty_song(), nullptr);   // as after start-up
    }

    // Walks every item; returns how many were enabled.
    int walk(const char* situation) {
        int enabled_items = 0;
        for (const auto& [item, path] : every_menu_item()) {
            if (!enabled(item->GetId())) continue;
            ++enabled_items;
            EXPECT_NE(handler_of(item->GetId()), "") << situation << ": " << path << " is enabled without a handler";
            const auto hooked = hooked_commands().find(command_id(item->GetId()));
            if (hooked != hooked_commands().end()) {
                // The hook is checked only for enabled items. A disabled command passes with or
                // without its dialog, so the test below checks separately that commands are
                // enabled once their dialogs are there.
                EXPECT_TRUE(hooked->second()) << situation << ": " << path << " is enabled but its dialog is not there";
            }
        }
        return enabled_items;
    }
};

}  // namespace

TEST_F(MenuWalk, EveryEnabledItemHasAHandlerWithAndWithoutASong) {
    // The dialogs behind the hooked commands come with later parts of the program.
    g_doc_command_hooks = DOC_COMMAND_HOOKS{};
    // Only the migration dialog is cleared among the shell's hooks; change_tempo stays as the
    // program set it. This is why the tempo commands are expected to be enabled with a song and
    // are left out of the loop over hooked commands.
    g_shell_hooks.run_migration_dialog = nullptr;
    close_all_songs();
    const int without_song = walk("no song");
    for (int c : {cmd::FILE_SAVE, cmd::FILE_SAVE_AS, cmd::FILE_SAVE_ALL, cmd::FILE_SAVE_AS_TEMPLATE, cmd::PLAY,
                  cmd::RECORD, cmd::STOP, cmd::COMPOSE, cmd::PASTE_MIDI_FILE, cmd::TEMPO_UP, cmd::FILE_CLOSE})
        EXPECT_FALSE(enabled(menu_id(c))) << c;
    for (int c : {cmd::FILE_NEW, cmd::FILE_OPEN, cmd::HELP_TOPICS, cmd::CONVERT_BAND_STYLE_LIBRARY})
        EXPECT_TRUE(enabled(menu_id(c))) << c;

    ASSERT_NE(wxGetApp().new_empty_song(), nullptr);
    const int with_song = walk("a song");
    // Guards against a walk that passes because a song enabled nothing: handler checks alone would
    // also succeed if everything stayed disabled.
    EXPECT_GT(with_song, without_song);
    for (int c : {cmd::FILE_SAVE, cmd::FILE_SAVE_AS, cmd::PLAY, cmd::STOP, cmd::SELECT_ALL, cmd::TEMPO_UP})
        EXPECT_TRUE(enabled(menu_id(c))) << c;
    for (const auto& [command, hook_set] : hooked_commands())
        if (command != cmd::TEMPO_UP && command != cmd::TEMPO_UP_10 && command != cmd::TEMPO_DOWN &&
            command != cmd::TEMPO_DOWN_10) {
            EXPECT_FALSE(enabled(menu_id(command))) << command;
        }

    // Once a dialog is there, its command is enabled.
    g_doc_command_hooks.insert_measures = [](CVorbelDoc*, INSERT_MEASURES_START&) { return false; };
    g_doc_command_hooks.enter_text = [](const std::string&, const std::string&, int, int, std::string&) { return false; };
    EXPECT_TRUE(enabled(menu_id(cmd::INSERT_MEASURES)));
    EXPECT_TRUE(enabled(menu_id(cmd::GO_TO)));
    walk("a song with two dialogs");
}

TEST(MainMenus, FileAndEditLabelsKeysAndMnemonics) {
    wxMenuBar* bar = g_main_frame->GetMenuBar();
    const std::pair<int, const char*> labels[] = {
        {cmd::FILE_SAVE, "&Save\tCtrl+S"},
        {cmd::FILE_SAVE_AS, "Save &As...\tCtrl+Shift+S"},
        {cmd::FILE_SAVE_ALL, "Save A&ll...\tCtrl+Alt+S"},
        {cmd::FILE_SAVE_AS_TEMPLATE, "Sa&ve As Template..."},
        {cmd::PASTE_MIDI_INTO_NEW_SONG, "Paste MIDI File Into &New Song...\tCtrl+Shift+V"},
        {cmd::PASTE_MIDI_FILE, "Paste &MIDI File...\tCtrl+Alt+V"},
        {cmd::UNDO_HISTORY, "Undo Histor&y...\tCtrl+Shift+Z"},
        {cmd::REDO_HISTORY, "Redo H&istory...\tCtrl+Shift+Y"},
    };
    for (const auto& [command, label] : labels) {
        wxMenuItem* item = bar->FindItem(menu_id(command));
        ASSERT_NE(item, nullptr) << command;
        // GetItemLabel() keeps the & and the key after the tab, so mnemonic, wording and shortcut
        // are compared together.
        EXPECT_EQ(item->GetItemLabel(), label);
    }
    // No two items of one menu share a mnemonic (the recent files use digits).
    for (const char* title : {"File", "Edit"}) {
        wxMenu* menu = bar->GetMenu(bar->FindMenu(title));
        std::map<char, wxString> taken;
        for (wxMenuItem* item : menu->GetMenuItems()) {
            const wxString text = item->GetItemLabel().BeforeFirst('\t');
            // Written as i + 1 < size() so that text[i + 1] exists and an empty label, as a
            // separator has, ends the loop at once; size() - 1 would wrap round for it.
            for (size_t i = 0; i + 1 < text.size(); ++i) {
                if (text[i] != '&') continue;
                // A doubled && is a literal ampersand, so both characters are skipped. In "A &&
                // &B" the pair at 2 and 3 is passed over and the & at 5 gives 'b'.
                if (text[i + 1] == '&') {
                    ++i;
                    continue;
                }
                // Lower-cased because a mnemonic answers in either case: "&Save" and "&send" would
                // clash.
                const char key = static_cast<char>(std::tolower(static_cast<int>(text[i + 1].GetValue())));
                EXPECT_TRUE(taken.emplace(key, text).second)
                    << title << ": " << text << " and " << taken[key] << " share &" << key;
                break;
            }
        }
    }
}

namespace {

// A file of the recent list, made in the folder: only files that exist are listed.
wxString listed_file(const test::TempDir& dir, const std::string& relative) {
    const std::filesystem::path path = dir / relative;
    std::filesystem::create_directories(path.parent_path());
    test::write_file(path, "song");
    return wxString::FromUTF8(path.string());
}

}  // namespace

TEST(MainMenus, RecentFilesSitBetweenTheFileCommandsAndExit) {
    test::TempDir dir;
    wxDocManager* manager = wxGetApp().doc_manager();
    wxFileHistory* history = manager->GetFileHistory();
    while (history->GetCount()) history->RemoveFileFromHistory(0);
    wxMenu* file = g_main_frame->file_menu();
    // Counted with the history empty, so the later counts can be given as this number plus the
    // list's own items.
    const size_t bare = file->GetMenuItemCount();
    size_t exit_at = 0;
    ASSERT_NE(file->FindChildItem(wxID_EXIT, &exit_at), nullptr);
    EXPECT_EQ(exit_at, bare - 1);

    for (int i = 0; i < 12; ++i) manager->AddFileToHistory(listed_file(dir, "songs/song " + std::to_string(i) + ".cmp"));
    ASSERT_EQ(history->GetCount(), static_cast<size_t>(CRecentFileHistory::FILE_COUNT));
    // Ten files and a separator of their own, all above Exit, the newest first.
    ASSERT_EQ(file->GetMenuItemCount(), bare + CRecentFileHistory::FILE_COUNT + 1);
    ASSERT_NE(file->FindChildItem(wxID_EXIT, &exit_at), nullptr);
    EXPECT_EQ(exit_at, file->GetMenuItemCount() - 1);
    EXPECT_TRUE(file->FindItemByPosition(exit_at - 1)->IsSeparator());
    // Counts back from Exit over the separator and the ten files. If bare is 20, Exit moves from
    // 19 to 30, the list's separator is at 29, and the files fill 19 to 28. The separator at 18 is
    // the one that stood above Exit before.
    const size_t first = exit_at - 1 - CRecentFileHistory::FILE_COUNT;
    EXPECT_TRUE(file->FindItemByPosition(first - 1)->IsSeparator());
    const wxString newest = file->FindItemByPosition(first)->GetItemLabel();
    const wxString oldest = file->FindItemByPosition(exit_at - 2)->GetItemLabel();
    // Songs 0 to 11 were added and ten are kept, so songs 0 and 1 have dropped out. Song 11 leads
    // as &1, and song 2, the tenth, takes the digit 0.
    EXPECT_TRUE(newest.StartsWith("&1 ") && newest.EndsWith("/songs/song 11.cmp")) << newest;
    EXPECT_TRUE(oldest.StartsWith("&0 ") && oldest.EndsWith("/songs/song 2.cmp")) << oldest;
    EXPECT_TRUE(enabled(wxID_FILE1 + CRecentFileHistory::FILE_COUNT - 1));

    // Long paths are shortened to the folders that tell them apart; the help has the path.
    manager->AddFileToHistory(listed_file(dir, "VORBEL Rozavediradi/Songs/Jazz/My First Song.cmp"));
    const wxString rock = listed_file(dir, "VORBEL Rozavediradi/Songs/Rock/My First Song.cmp");
    manager->AddFileToHistory(rock);
    // The list was full, so each new file pushed out the oldest and the positions found above
    // still hold. Both files have the same name, and Jazz and Rock are what tell them apart.
    EXPECT_EQ(file->FindItemByPosition(first)->GetItemLabel(), "&1 .../Songs/Rock/My First Song.cmp");
    EXPECT_EQ(file->FindItemByPosition(first + 1)->GetItemLabel(), "&2 .../Songs/Jazz/My First Song.cmp");
    EXPECT_EQ(file->FindItemByPosition(first)->GetHelp(), rock);

    // A name that opens nothing (a song never saved) is not listed.
    manager->AddFileToHistory(wxString::FromUTF8((dir / "never saved.cmp").string()));
    // The refused name must leave the list untouched, so the file added before it is still first.
    EXPECT_EQ(history->GetHistoryFile(0), rock);

    while (history->GetCount()) history->RemoveFileFromHistory(0);
    // The list's separator must go along with its last file, or the count would be one too high.
    EXPECT_EQ(file->GetMenuItemCount(), bare);
}

// The real menu opens from the keyboard with a song open. With VORBEL_SCREENSHOT_DIR set
// it is photographed there ("issue-15-file-menu.png").
TEST(MainMenus, TheFileMenuOpensFromTheKeyboard) {
    CMainApp& app = wxGetApp();
    CVorbelDoc* other = app.new_empty_song();
    CVorbelDoc* song = app.new_empty_song();
    ASSERT_TRUE(other && song);
    g_main_frame->tile_side_by_side();   // the songs' tabs show beside the open menu
    wxDocManager* manager = app.doc_manager();
    test::TempDir dir;
    for (const char* name : {"Songs/Blues in F.cmp", "Songs/Waltz.mid"}) manager->AddFileToHistory(listed_file(dir, name));
    gui_test::activate(g_main_frame);
    wxUIActionSimulator sim;
    ASSERT_TRUE(gui_test::act_until(
        [&] {
            // Alt is held down while the letter is typed, as a user would do it. A highlighted
            // first item then shows that the menu opened and took the keyboard.
            sim.KeyDown(WXK_ALT);
            sim.Char('f');
            sim.KeyUp(WXK_ALT);
        },
        [] { return g_main_frame->highlighted_command() == cmd::FILE_NEW; }, 4000));
    EXPECT_TRUE(gui_test::pump_until(gui_test::menu_up));
    gui_test::display_caught_up();   // drawn
    if (const char* shots = std::getenv("VORBEL_SCREENSHOT_DIR")) {
        // ImageMagick's import takes the root window, the whole screen, because an open menu is a
        // window of its own and would be missing from a picture of the frame.
        const std::string command = std::string("import -window root '") + shots + "/issue-15-file-menu.png'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    sim.Char(WXK_ESCAPE);
    EXPECT_TRUE(gui_test::pump_until([] { return g_main_frame->highlighted_command() == 0; }, 3000));
    wxFileHistory* history = manager->GetFileHistory();
    while (history->GetCount()) history->RemoveFileFromHistory(0);
    manager->CloseDocument(song, true);
    manager->CloseDocument(other, true);
}

namespace {

// Presses F1 in the dialog it answers, then closes it.
class PressF1InDialog : public wxExpectModalBase<wxSingleChoiceDialog> {
protected:
    // Runs in place of the dialog's modal loop, and the value returned becomes the result of
    // ShowModal(), so File New goes on as if the user had cancelled. The key event names the
    // dialog as its source and is handed straight to the application's filter.
    int OnInvoked(wxSingleChoiceDialog* dlg) const override {
        wxKeyEvent f1(wxEVT_KEY_DOWN);
        f1.m_keyCode = WXK_F1;
        f1.SetEventObject(dlg);
        EXPECT_EQ(wxGetApp().FilterEvent(f1), wxApp::Event_Processed);
        // The viewer is the dialog's: it closes with it.
        EXPECT_EQ(g_help_system.current_page(), "file.htm");
        return wxID_CANCEL;
    }
};

}  // namespace

TEST(HelpKey, F1OpensTheTopicOfTheHighlightedItemOrOpenDialogElseTheContents) {
    CMainApp& app = wxGetApp();
    wxKeyEvent f1(wxEVT_KEY_DOWN);
    f1.m_keyCode = WXK_F1;
    // This event has no source window, and no menu or dialog is open, so F1 falls back to the
    // contents page.
    EXPECT_EQ(app.FilterEvent(f1), wxApp::Event_Processed);
    EXPECT_EQ(g_help_system.current_page(), "index.htm");
    // Pages are closed between the steps, so a page left from one step can't satisfy the check of
    // the next.
    g_help_system.close_all();

    // File New's template choice is open (the first File New has happened at start-up).
    ASSERT_FALSE(app.first_file_new_pending());
    wxCommandEvent file_new(wxEVT_MENU, menu_id(cmd::FILE_NEW));
    // The macro fails the test if the expected dialog doesn't appear, and it answers the dialog,
    // which would otherwise wait for a user.
    wxTEST_DIALOG(g_main_frame->ProcessWindowEvent(file_new), PressF1InDialog());
    EXPECT_EQ(g_help_system.current_page(), "");
    // A cancelled File New must also clear the running command, which has to be 0 again once the
    // event has been handled.
    EXPECT_EQ(g_main_frame->running_command(), 0);
    g_help_system.close_all();

    // A real menu opened by the keyboard, an item highlighted, then F1.
    wxUIActionSimulator sim;
    gui_test::activate(g_main_frame);
    ASSERT_TRUE(gui_test::act_until(
        [&] {
            sim.KeyDown(WXK_ALT);
            sim.Char('h');
            sim.KeyUp(WXK_ALT);
        },
        [] { return g_main_frame->highlighted_command() != 0; }, 4000));
    // Down to Keyboard Shortcuts: Tutorials, Help Topics, Search, Index, Keyboard Shortcuts.
    ASSERT_TRUE(gui_test::pump_until(gui_test::menu_up)) << "the Help menu took no keys";
    // The menu opens with its first item highlighted, so four steps down reach the fifth.
    for (int i = 0; i < 4; ++i) gui_test::key(WXK_DOWN);
    EXPECT_EQ(g_main_frame->highlighted_command(), cmd::HELP_KEYBOARD_SHORTCUTS);
    // Sent as a real key press, unlike the events built by hand above, because an open menu has
    // the keyboard. The page appears only after events have been handled, hence the wait.
    sim.Char(WXK_F1);
    EXPECT_TRUE(gui_test::pump_until([] { return g_help_system.current_page() == "keyboard.htm"; }, 3000));
    EXPECT_EQ(g_main_frame->highlighted_command(), 0);   // the menu closed
    g_help_system.close_all();
    gui_test::pump_until_idle();
}
