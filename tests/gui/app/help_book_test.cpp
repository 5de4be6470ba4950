// The help book against the program: every help context the code can ask for has a
// part of a page, every link, image, contents and index entry of the book resolves, the
// keyboard page names every key of the menus, and F1 in real windows opens their part.
#include "core/app/help_contexts.h"
#include "core/app/preferences.h"
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/main_menus.h"
#include "gui/controls/CShadedButton.h"
#include "gui/controls/shared_dialogs.h"
#include "core/pianoroll/piano_roll_edit_commands.h"
#include "core/styleeditor/style_editor_rules.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "core/styles/style_records.h"
#include "gui/base/CHelpSystem.h"
#include "gui/base/command_ids.h"
#include "gui/base/help_pages.h"

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/testing.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <cctype>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path book_folder() { return fs::path(g_help_system.book_path()).parent_path(); }

// The anchors of a book page ("" stands for the page itself).
std::set<std::string> anchors_of(const fs::path& page) {
    std::set<std::string> names{""};
    const std::string text = read_text(page);
    static const std::regex anchor(R"re(<a\s+name="([^"]+)")re", std::regex::icase);
    for (std::sregex_iterator it(text.begin(), text.end(), anchor), end; it != end; ++it) names.insert((*it)[1]);
    return names;
}

// "" when "page.htm#part" names an existing page and part, else what is wrong with it.
std::string check_target(const std::string& target) {
    const std::string file = target.substr(0, target.find('#'));
    const std::string part = target.find('#') == std::string::npos ? "" : target.substr(target.find('#') + 1);
    const fs::path page = book_folder() / file;
    if (file.empty() || !fs::exists(page)) return "no page " + file;
    if (!anchors_of(page).count(part)) return "no part #" + part + " in " + file;
    return {};
}

// The call's arguments, split at the commas outside brackets and strings.
std::vector<std::string> call_arguments(const std::string& text, size_t open) {
    std::vector<std::string> args(1);
    int depth = 0;
    bool quoted = false;
    for (size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\\') ++i;
            else if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        else if (c == '(' || c == '{' || c == '[') ++depth;
        else if ((c == ')' || c == '}' || c == ']') && depth-- == 0) break;
        else if (c == ',' && depth == 0) {
            args.emplace_back();
            continue;
        }
        if (c != '"') args.back() += c;
    }
    for (std::string& a : args) a = std::regex_replace(a, std::regex(R"(^\s+|\s+$)"), "");
    return args;
}

// Every help context number the source passes: the named help constants, and the help
// argument of each call that takes one when it is a number or such a constant.
std::map<int, std::string> contexts_in_source() {
    std::map<int, std::string> found;
    std::map<std::string, int> named;
    std::vector<std::pair<fs::path, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(VORBEL_TEST_DATA) / "../../src")) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".cpp" || ext == ".h") files.emplace_back(entry.path(), read_text(entry.path()));
    }
    static const std::regex constant(R"(constexpr int (\w*HELP\w*) = (\d+);)");
    for (const auto& [path, text] : files)
        for (std::sregex_iterator it(text.begin(), text.end(), constant), end; it != end; ++it) {
            const std::string name = (*it)[1];
            const int value = std::stoi((*it)[2]);
            // The Help buttons' window ids and the Help menu's command ids are no contexts.
            if (name == "HELP_BUTTON_ID" || name == "HELP_ID" || value >= 0x8000) continue;
            named[name] = value;
            found[value] = path.filename().string() + ": " + name;
        }
    // The calls and the position of their help argument.
    const std::pair<std::regex, size_t> calls[] = {
        {std::regex(R"(\bshow_topic\()"), 0},        {std::regex(R"(\bshow_dialog_help\()"), 0},
        {std::regex(R"(\bbind_help_key\()"), 1},     {std::regex(R"(\bbind_dialog_help_key\()"), 1},
        {std::regex(R"(\benter_text_buffer\()"), 4}, {std::regex(R"(hooks\.enter_text\()"), 3},
        {std::regex(R"(hooks\.enter_number\()"), 4}, {std::regex(R"([^.>]\benter_number\()"), 5},
        {std::regex(R"(\benter_clocks\()"), 3},
    };
    for (const auto& [path, text] : files)
        for (const auto& [call, index] : calls)
            for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
                const size_t open = static_cast<size_t>(it->position() + it->length() - 1);
                const std::vector<std::string> args = call_arguments(text, open);
                if (args.size() <= index) continue;
                const std::string& arg = args[index];
                // A number, a named constant, or a choice among them ("part ? 508 : 509").
                if (!std::regex_match(arg, std::regex(R"([\w\s?:]+)"))) continue;
                static const std::regex token(R"(\w+)");
                for (std::sregex_iterator t(arg.begin(), arg.end(), token), tend; t != tend; ++t) {
                    const std::string word = t->str();
                    if (std::isdigit(static_cast<unsigned char>(word[0]))) found[std::stoi(word)] = path.filename().string() + ": " + arg;
                    else if (named.count(word)) found[named[word]] = path.filename().string() + ": " + word;
                }
            }
    found.erase(0);   // a help argument of 0 asks for the contents
    return found;
}

// Every context the program can ask for, with where it comes from.
std::map<int, std::string> program_help_contexts() {
    std::map<int, std::string> contexts = contexts_in_source();
    for (int command = 1; command < 65536; ++command)
        if (const int c = help_context_for_command(command, -1); c != -1) contexts[c] = "command " + std::to_string(command);
    for (int c : {HELP_CONTEXT_TOPICS, HELP_CONTEXT_TUTORIALS, HELP_CONTEXT_TRANSPORT, HELP_CONTEXT_KEYBOARD_SHORTCUTS,
                  HELP_CONTEXT_TRACKS, HELP_CONTEXT_MEASURES, HELP_CONTEXT_EVENT_LIST, HELP_CONTEXT_CHORD_VOICINGS,
                  HELP_CONTEXT_PIANO_ROLL, HELP_CONTEXT_PROGRESSION_STYLE})
        contexts[c] = "a window";
    for (const PREFS_PAGE_INFO& page : PREFS_PAGES) contexts[page.help_context] = std::string("preferences ") + page.caption;
    contexts[style_editor_help_context(nullptr)] = "style editor";
    MUSICIAN_STYLE musician{};
    for (std::uint32_t level = STYLE_LEVEL_NONE; level <= STYLE_LEVEL_RIFF; ++level)
        for (int page = MUSICIAN_PAGE_MAIN; page <= MUSICIAN_PAGE_TRANSITIONS; ++page) {
            STYLE_ITEM_PATH path{};
            path.level = level;
            musician.editor_page = static_cast<std::uint8_t>(page);
            path.lpmusician = &musician;
            contexts[style_editor_help_context(&path)] = "style editor level " + std::to_string(level);
        }
    for (int command = PR_CMD_ADJUST_VELOCITIES; command <= PR_CMD_TRANSPOSE; ++command)
        if (const PIANO_ROLL_EDIT_SPEC* spec = piano_roll_edit_spec(command); spec && spec->help_id > 0)
            contexts[spec->help_id] = "piano roll command " + std::to_string(command);
    return contexts;
}

}  // namespace

TEST(HelpBook, EveryContextTheProgramAsksForHasAnExistingPart) {
    const std::map<int, std::string> contexts = program_help_contexts();
    // The collection itself sees the kinds of sources: a named constant, a number in a
    // call, the command table, a page table of the preferences and of the style editor.
    for (int c : {589, 508, 411, 219, 443, 471}) EXPECT_TRUE(contexts.count(c)) << c;
    for (const auto& [context, source] : contexts) {
        const char* page = find_help_page(context);
        if (!page) {
            ADD_FAILURE() << "context " << context << " (" << source << ") has no page";
            continue;
        }
        EXPECT_EQ(check_target(page), "") << "context " << context << " (" << source << ")";
    }
    std::set<int> listed;   // a second line for a context would never be read
    for (const HELP_PAGE& entry : help_page_table()) {
        EXPECT_EQ(check_target(entry.page), "") << entry.context;
        EXPECT_TRUE(listed.insert(entry.context).second) << "context " << entry.context << " is listed twice";
    }
    // Only the contents topic falls back to the first page.
    EXPECT_EQ(CHelpSystem::page_for_context(999999), "index.htm");
}

TEST(HelpBook, EveryLinkImageContentsAndIndexEntryResolves) {
    const fs::path folder = book_folder();
    const std::string project = read_text(g_help_system.book_path());
    ASSERT_NE(project.find("[FILES]"), std::string::npos);
    std::vector<std::string> pages;
    std::istringstream files(project.substr(project.find("[FILES]") + 7));
    for (std::string line; std::getline(files, line);)
        if (!line.empty()) pages.push_back(line);
    EXPECT_GE(pages.size(), 20u);
    static const std::regex link(R"re((href|src)="([^"]*)")re", std::regex::icase);
    static const std::regex local(R"re(name="Local" value="([^"]*)")re", std::regex::icase);
    int links = 0;
    for (const std::string& page : pages) {
        ASSERT_TRUE(fs::exists(folder / page)) << page;
        const std::string text = read_text(folder / page);
        EXPECT_NE(text.find("<title>"), std::string::npos) << page;
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            const std::string target = (*it)[2];
            ++links;
            if ((*it)[1] == "src") {
                EXPECT_TRUE(fs::exists(folder / target)) << page << " shows " << target;
            } else if (target.rfind("http", 0) != 0) {
                EXPECT_EQ(check_target(target[0] == '#' ? page + target : target), "") << page << " links " << target;
            }
        }
    }
    EXPECT_GT(links, 100);
    for (const char* list : {"contents.hhc", "keywords.hhk"}) {
        const std::string text = read_text(folder / list);
        int entries = 0;
        for (std::sregex_iterator it(text.begin(), text.end(), local), end; it != end; ++it, ++entries) {
            EXPECT_EQ(check_target((*it)[1]), "") << list;
            const std::string file = std::string((*it)[1]).substr(0, std::string((*it)[1]).find('#'));
            EXPECT_NE(std::find(pages.begin(), pages.end(), file), pages.end()) << list << " names " << file;
        }
        EXPECT_GT(entries, 20) << list;
    }
    // The pages the first-start welcome sends users to are in the contents.
    const std::string contents = read_text(folder / "contents.hhc");
    for (const char* name : {"Tutorial", "Configuration"}) EXPECT_NE(contents.find(name), std::string::npos) << name;
}

namespace {

void collect_menu_keys(wxMenu* menu, std::set<std::string>& keys) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->GetSubMenu()) collect_menu_keys(item->GetSubMenu(), keys);
        const wxString label = item->GetItemLabel();
        if (label.Contains("\t")) keys.insert(label.AfterFirst('\t').utf8_string());
    }
}

}  // namespace

TEST(HelpBook, TheKeyboardPageNamesEveryKeyOfTheMenusAndTheFrame) {
    std::set<std::string> keys;
    wxMenuBar* bar = g_main_frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    for (size_t m = 0; m < bar->GetMenuCount(); ++m) collect_menu_keys(bar->GetMenu(m), keys);
    // Ctrl+P moves between Print and Piano Roll: both labels are the program's.
    give_ctrl_p_to_print(bar, true);
    for (size_t m = 0; m < bar->GetMenuCount(); ++m) collect_menu_keys(bar->GetMenu(m), keys);
    give_ctrl_p_to_print(bar, false);
    EXPECT_GT(keys.size(), 60u);
    EXPECT_TRUE(keys.count("Alt+Shift+L"));   // the Measures menu is there too
    // The frame's own keys (the tempo keys) as the page writes them.
    const wxAcceleratorTable frame_keys = make_main_accelerators();
    EXPECT_TRUE(frame_keys.IsOk());
    for (const char* key : {"Ctrl+Keypad +", "Ctrl+Shift+Keypad +", "Ctrl+Keypad -", "Ctrl+Shift+Keypad -"}) keys.insert(key);

    const std::string page = read_text(book_folder() / "keyboard.htm");
    for (const std::string& key : keys)
        EXPECT_NE(page.find("<b>" + key + "</b>"), std::string::npos) << key << " is missing from keyboard.htm";
}

namespace {

void press_f1_in(wxWindow* window) {
    wxKeyEvent f1(wxEVT_KEY_DOWN);
    f1.m_keyCode = WXK_F1;
    f1.SetEventObject(window);
    EXPECT_EQ(wxGetApp().FilterEvent(f1), wxApp::Event_Processed);
}

std::string shown_part() { return g_help_system.current_page() + "#" + g_help_system.current_anchor(); }

}  // namespace

TEST(HelpKey, F1InASongWindowOpensThatWindowsPage) {
    CVorbelDoc* doc = wxGetApp().get_active_document();
    ASSERT_NE(doc, nullptr);
    for (const auto& [command, page] : {std::pair{cmd::VIEW_TRACKS, "tracks.htm"}, {cmd::VIEW_MEASURES, "measures.htm"}}) {
        wxCommandEvent open(wxEVT_MENU, menu_id(command));
        g_main_frame->ProcessWindowEvent(open);
        gui_test::pump_until_idle();
        wxView* view = wxGetApp().get_active_view();
        ASSERT_NE(view, nullptr);
        // The book's pictures of the windows (tools/help-screenshots.sh).
        gui_test::keep_window_shot(view->GetFrame(), std::string("help-") + wxFileName(page).GetName().utf8_string());
        wxWindow* focus = view->GetFrame();
        // The key comes to the window inside the frame that has the keyboard.
        if (!focus->GetChildren().empty()) focus = focus->GetChildren().front();
        press_f1_in(focus);
        EXPECT_EQ(g_help_system.current_page(), page);
        g_help_system.close_all();
    }
    // From the main window itself: the active song window's page.
    press_f1_in(g_main_frame);
    EXPECT_EQ(g_help_system.current_page(), "measures.htm");
    g_help_system.close_all();
    // Help > Tutorials, as the welcome asks.
    wxCommandEvent tutorials(wxEVT_MENU, menu_id(cmd::HELP_TUTORIALS));
    g_main_frame->ProcessWindowEvent(tutorials);
    EXPECT_EQ(g_help_system.current_page(), "tutorials.htm");
    if (wxHtmlWindow* shown = g_help_system.html_window())
        gui_test::keep_window_shot(wxGetTopLevelParent(shown), "issue-69-tutorial");
    g_help_system.close_all();
}

TEST(HelpKey, ADialogsHelpButtonAndF1OpenItsPart) {
    ASSERT_NE(wxGetApp().get_active_document(), nullptr);
    std::string by_button, by_key;
    wxCommandEvent song_info(wxEVT_MENU, menu_id(cmd::SONG_INFORMATION));
    wxTEST_DIALOG(g_main_frame->ProcessWindowEvent(song_info), gui_test::Answering<wxDialog>([&](wxDialog* d) {
                      dynamic_cast<CShadedButton*>(d->FindWindow(HELP_BUTTON_ID))->click();
                      by_button = shown_part();
                      g_help_system.close_all();
                      press_f1_in(d);
                      by_key = shown_part();
                      g_help_system.close_all();
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(by_button, "file.htm#songinfo");
    EXPECT_EQ(by_key, "file.htm#songinfo");
}

TEST(HelpKey, F1InPreferencesOpensThePartOfThePageShown) {
    std::string shown;
    wxCommandEvent preferences(wxEVT_MENU, menu_id(cmd::PREFERENCES));
    wxTEST_DIALOG(g_main_frame->ProcessWindowEvent(preferences), gui_test::Answering<wxDialog>([&](wxDialog* d) {
                      d->Show();
                      gui_test::display_caught_up();
                      press_f1_in(d);
                      shown = shown_part();
                      g_help_system.close_all();
                      d->Hide();
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(shown, "preferences.htm#chordpreview");   // the first page shows first
}
