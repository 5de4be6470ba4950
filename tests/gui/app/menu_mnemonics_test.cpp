// The menu bar's menus answer their underlined letters and digits as a user types them:
// each letter names one item of its menu, and the Window menu's numbered windows come
// forward on their digit.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/command_ids.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/styleeditor/CWizardStyleChildFrame.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

// The underlined character of a menu text, lower case; 0 when it has none.
char mnemonic_of(const wxString& text) {
    for (size_t i = 0; i + 1 < text.length(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return char(wxTolower(text[i + 1]));
    }
    return 0;
}

// Every letter of the menu, and of its submenus in turn, names one item.
void expect_unique_letters(wxMenu* menu, const std::string& name) {
    std::map<char, wxString> taken;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        const wxString text = item->GetItemLabel().BeforeFirst('\t');
        if (const char key = mnemonic_of(text)) {
            const auto [at, added] = taken.emplace(key, text);
            EXPECT_TRUE(added) << name << ": '" << key << "' underlined in \"" << at->second << "\" and \"" << text << "\"";
        }
        if (item->GetSubMenu()) expect_unique_letters(item->GetSubMenu(), name + " > " + text.utf8_string());
    }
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
        gui_test::pump_events(20);
    }
    // Opens the menu bar's menu with Alt and its letter, then types the key while it is up.
    static gui_test::SHOWN_MENU type_in_menu(char menu_letter, int key) {
        return gui_test::use_popup(g_main_frame, [menu_letter] { wxUIActionSimulator().Char(menu_letter, wxMOD_ALT); },
                                   0, [key] { wxUIActionSimulator().Char(key); });
    }
    CVorbelDoc* doc = nullptr;
};

TEST_F(MenuKeys, TheStylesMenuUnderlinesEachLetterOnce) {
    wxMenuBar* bar = g_main_frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int styles = bar->FindMenu("Styles");
    ASSERT_NE(styles, wxNOT_FOUND);
    expect_unique_letters(bar->GetMenu(size_t(styles)), "Styles");
}

TEST_F(MenuKeys, StylesMenuLetterSOpensTheStyleBuilder) {
    ASSERT_EQ(find_style_builder(doc), nullptr);
    EXPECT_TRUE(type_in_menu('y', 's').shown);
    EXPECT_TRUE(gui_test::pump_until([this] { return find_style_builder(doc) != nullptr; }, 3000));
    if (CWizardStyleChildFrame* builder = find_style_builder(doc)) builder->close_without_asking(doc, false);
    gui_test::pump_until_idle();
}

TEST_F(MenuKeys, TheWindowMenusDigitBringsThatWindowForward) {
    wxAuiNotebook* notebook = g_main_frame->GetNotebook();
    ASSERT_GE(notebook->GetPageCount(), 2u);
    gui_test::pump_events(200);   // the list is made on idle time
    // Each listed window by its number, from the one in front to another.
    const size_t listed = std::min<size_t>(notebook->GetPageCount(), 9);
    for (size_t i = 0; i < listed; ++i) {
        wxWindow* wanted = notebook->GetPage(listed - 1 - i);
        EXPECT_TRUE(type_in_menu('w', '1' + int(listed - 1 - i)).shown);
        EXPECT_TRUE(gui_test::pump_until([wanted] { return g_main_frame->GetActiveChild() == wanted; }, 3000))
            << "window " << listed - i << " of the Window menu";
        gui_test::pump_events(200);
    }
}

}  // namespace
