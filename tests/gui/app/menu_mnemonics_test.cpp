// The menu bar's menus answer their underlined letters and digits as a user types them:
// each letter names one item of its menu (and one menu of the bar), the style editor's
// item menus too, and the Window menu's numbered windows come forward on their digit.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "gui/document/CPunchLoopSettingsDlg.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/midi/CExportStylePatchesDlg.h"
#include "gui/styleeditor/CWizardStyleChildFrame.h"
#include "gui/styleeditor/style_tree_menus.h"
#include "core/styleeditor/style_editor_rules.h"
#include "gui_test_support.h"
#include "menu_clicks.h"

#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using gui_test::mnemonic_of;

// Every letter of the menu, and of its submenus in turn, names one item.
void expect_unique_letters(wxMenu* menu, const std::string& name) {
    std::map<int, wxString> taken;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        const wxString text = item->GetItemLabel().BeforeFirst('\t');
        if (const int key = mnemonic_of(text)) {
            const auto [at, added] = taken.emplace(key, text);
            EXPECT_TRUE(added) << name << ": '" << char(key) << "' underlined in \"" << at->second << "\" and \"" << text << "\"";
        }
        if (item->GetSubMenu()) expect_unique_letters(item->GetSubMenu(), name + " > " + text.utf8_string());
    }
}

// Opens the menu bar's menu with Alt and its letter, then types the key while it is up.
gui_test::SHOWN_MENU type_in_menu(char menu_letter, int key) {
    return gui_test::use_popup(g_main_frame, [menu_letter] { wxUIActionSimulator().Char(menu_letter, wxMOD_ALT); }, 0,
                               [key] { wxUIActionSimulator().Char(key); });
}

class MenuKeys : public ::testing::Test {
protected:
    void SetUp() override {
        doc = wxGetApp().new_empty_song();
        ASSERT_NE(doc, nullptr);
        gui_test::settle_song_windows(doc);
        ASSERT_TRUE(gui_test::activate(g_main_frame));
    }
    void TearDown() override {
        doc->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(doc, true);
        gui_test::pump_until_idle();
    }
    CVorbelDoc* doc = nullptr;
};

TEST_F(MenuKeys, EveryMenuUnderlinesEachLetterOnce) {
    wxMenuBar* bar = g_main_frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    bar->UpdateMenus();   // the texts the items show, which a window may set as they open
    ASSERT_GE(bar->GetMenuCount(), 11u);
    std::map<int, wxString> titles;
    for (size_t m = 0; m < bar->GetMenuCount(); ++m) {
        const wxString title = bar->GetMenuLabel(m);
        EXPECT_TRUE(titles.emplace(mnemonic_of(title), title).second) << title << " and " << titles[mnemonic_of(title)];
        expect_unique_letters(bar->GetMenu(m), bar->GetMenuLabelText(m).utf8_string());
    }
}

// The style editor's item menus, one for each level of its tree.
TEST_F(MenuKeys, TheStyleTreeMenusUnderlineEachLetterOnce) {
    for (int level = STYLE_LEVEL_SONG; level <= STYLE_LEVEL_RIFF; ++level)
        for (const bool transition : {false, true}) {
            STYLE_ITEM_PATH path{};
            path.level = static_cast<uint32_t>(level);
            path.is_transition = transition ? 1 : 0;
            wxMenu menu;
            for (const STYLE_TREE_MENU_ITEM& item : style_tree_menu(path))
                if (item.command) menu.Append(menu_id(item.command), wxString::FromUTF8(item.text));
            EXPECT_GT(menu.GetMenuItemCount(), 0u) << "level " << level;
            expect_unique_letters(&menu, "style tree level " + std::to_string(level));
        }
}

// A letter that two items shared only chose between them; each opens its own dialog now.
class FirstDialogClass : public wxModalDialogHook {
public:
    FirstDialogClass() { Register(); }
    ~FirstDialogClass() override { Unregister(); }
    std::string shown;

protected:
    int Enter(wxDialog* dialog) override {
        if (shown.empty()) shown = typeid(*dialog).name();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

TEST_F(MenuKeys, AMenuLetterOnceUsedTwiceOpensItsItem) {
    struct ROW {
        char menu, item;
        const char* dialog;
    };
    const ROW rows[] = {
        {'s', 'i', typeid(CImportStylePatchesDlg).name()},   // Import Style Patches, not Start Playback
        {'t', 'u', typeid(CPunchLoopSettingsDlg).name()},    // Punch, Loop & Recording Settings, not Play
    };
    for (const ROW& row : rows) {
        SCOPED_TRACE(std::string(1, row.menu) + ", " + row.item);
        FirstDialogClass opened;
        EXPECT_TRUE(type_in_menu(row.menu, row.item).shown);
        EXPECT_TRUE(gui_test::pump_until([&opened] { return !opened.shown.empty(); }, 3000));
        EXPECT_EQ(opened.shown, row.dialog);
        gui_test::pump_until_idle();
    }
}

TEST_F(MenuKeys, StylesMenuLetterSOpensTheStyleBuilder) {
    ASSERT_EQ(find_style_builder(doc), nullptr);
    EXPECT_TRUE(type_in_menu('y', 's').shown);
    EXPECT_TRUE(gui_test::pump_until([this] { return find_style_builder(doc) != nullptr; }, 3000));
    if (CWizardStyleChildFrame* builder = find_style_builder(doc)) builder->close_without_asking(doc, false);
    gui_test::pump_until_idle();
}

// Brings each of the Window menu's windows numbered `digits` forward by its digit, the
// menu opened with Alt+W; a window already in front is skipped.
void expect_digits_bring_forward(const std::vector<int>& digits) {
    wxAuiNotebook* notebook = g_main_frame->GetNotebook();
    gui_test::display_caught_up();   // the list is made on idle time
    for (int digit : digits) {
        wxWindow* wanted = notebook->GetPage(size_t(digit - 1));
        EXPECT_TRUE(type_in_menu('w', '0' + digit).shown);
        EXPECT_TRUE(gui_test::pump_until([wanted] { return g_main_frame->GetActiveChild() == wanted; }, 3000))
            << "window " << digit << " of " << notebook->GetPageCount() << " in the Window menu";
        gui_test::display_caught_up();
    }
}

TEST_F(MenuKeys, TheWindowMenusDigitBringsThatWindowForward) {
    wxAuiNotebook* notebook = g_main_frame->GetNotebook();
    ASSERT_GE(notebook->GetPageCount(), 2u);
    // Each listed window by its number, from the one in front to another.
    const int listed = int(std::min<size_t>(notebook->GetPageCount(), 9));
    std::vector<int> digits;
    for (int n = listed; n >= 1; --n) digits.push_back(n);
    expect_digits_bring_forward(digits);
}

// The Window menu opened with the mouse answers its digits as well.
TEST_F(MenuKeys, TheWindowMenuOpenedWithTheMouseAnswersItsDigits) {
    wxAuiNotebook* notebook = g_main_frame->GetNotebook();
    ASSERT_GE(notebook->GetPageCount(), 2u);
    gui_test::pump_until_idle();   // the list is made on idle time
    wxMenuBar* bar = g_main_frame->GetMenuBar();
    wxMenu* window_menu = bar->GetMenu(size_t(bar->FindMenu("Window")));
    for (int digit : {2, 1}) {   // the one in front first, if it is, then the other
        wxWindow* wanted = notebook->GetPage(size_t(digit - 1));
        EXPECT_TRUE(gui_test::use_popup(g_main_frame, [window_menu] { gui_test::click_menu_title(window_menu); }, 0,
                                        [digit] { wxUIActionSimulator().Char('0' + digit); })
                        .shown);
        EXPECT_TRUE(gui_test::pump_until([wanted] { return g_main_frame->GetActiveChild() == wanted; }, 3000))
            << "window " << digit << " of " << notebook->GetPageCount();
        gui_test::pump_events(200);
    }
}

// With more than nine windows (five songs) the first nine still answer their digits,
// after the list was made anew for the windows opened since.
TEST_F(MenuKeys, TheWindowMenusDigitsAnswerWithMoreThanNineWindows) {
    std::vector<CVorbelDoc*> more;
    while (g_main_frame->GetNotebook()->GetPageCount() <= 9) {
        more.push_back(wxGetApp().new_empty_song());
        ASSERT_NE(more.back(), nullptr);
        gui_test::settle_song_windows(more.back());
    }
    ASSERT_TRUE(gui_test::activate(g_main_frame));
    expect_digits_bring_forward({9, 1, 5, 2, 9});
    for (CVorbelDoc* song : more) {
        song->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(song, true);
    }
    gui_test::pump_until_idle();
}

}  // namespace
