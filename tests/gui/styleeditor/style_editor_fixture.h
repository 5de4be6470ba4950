#pragma once
// A song with a filled style store whose style editor a test opens as a user does, and
// the user's ways to reach its nodes, tabs, menus and tool bar.
#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "core/base/settings_values.h"
#include "gui/controls/CBitmapPanel.h"
#include "gui/controls/CBitmapPushButton.h"
#include "core/document/CUndoManager.h"
#include "core/styleeditor/style_editor_rules.h"
#include "core/styleeditor/weight_commands.h"
#include "document/style_store_builder.h"
#include "gui/document/CVorbelDoc.h"
#include "gui_test_support.h"
#include "core/midi/style_patches.h"
#include "core/song/CSong.h"
#include "gui/styleeditor/CSongTreeView.h"
#include "gui/styleeditor/CStyleEditorToolbar.h"
#include "gui/styleeditor/style_pages.h"
#include "gui/base/command_ids.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <gtest/gtest.h>
#include <wx/aui/tabmdi.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <string>
#include <vector>

class StyleEditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        doc = wxGetApp().new_empty_song();
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(fill_style_store(song(), shape()));
        doc->Modify(false);
        // Each test starts a run of its own for the weight pages' "Set All ... To...".
        forget_offered_weights();
        gui_test::pump_until_idle();
    }
    // The settings back after the windows, which keep theirs as they close (a piano
    // roll its layout).
    void TearDown() override {
        for (CVorbelDoc* d : {doc, other}) {
            if (!d) continue;
            d->Modify(false);
            wxGetApp().doc_manager()->CloseDocument(d, true);
        }
        forget_offered_weights();
        gui_test::pump_until_idle();
        g_settings_values = saved_settings;
        g_style_patch_table = saved_patches;
    }
    virtual STYLE_STORE_SHAPE shape() const { return {2, 3, 2, 1, 2}; }

    CSong& song() { return doc->song(); }
    BAND_STYLE& band(int b) { return song().m_isr_song->band_styles[std::size_t(b)]; }
    MUSICIAN_STYLE& musician(int b, int m) { return band(b).musicians[std::size_t(m)]; }
    template <class V>
    V* find_view(CVorbelDoc* in = nullptr) {
        for (wxView* v : (in ? in : doc)->GetViewsVector())
            if (auto* found = dynamic_cast<V*>(v)) return found;
        return nullptr;
    }
    void set_style_patches(const std::vector<std::string>& names) {
        g_style_patch_table.allocate();
        for (const std::string& n : names)
            std::snprintf(g_style_patch_table.records[g_style_patch_table.count++].name, STYLE_PATCH_NAME_SIZE, "%s",
                          n.c_str());
    }

    // Ctrl+3 typed in the song's tracks grid, as the frame dispatches it.
    void open_with_ctrl_3(CVorbelDoc* in = nullptr) {
        CTracksView* tracks = find_view<CTracksView>(in);
        ASSERT_NE(tracks, nullptr);
        tracks->GetFrame()->Raise();
        tracks->grid()->SetFocus();
        gui_test::pump_until([&] { return wxWindow::FindFocus() == tracks->grid(); });
        gui_test::key('3', wxMOD_CONTROL);
        ASSERT_TRUE(gui_test::pump_until([&] {
            view = find_view<CSongTreeView>(in);
            return view && view->rebuild_count() > 0;
        }, 3000));
        view->GetFrame()->Raise();
        gui_test::display_caught_up();
    }
    wxTreeCtrl* tree() { return view->tree_ctrl(); }
    STYLE_PAGE shown_page() { return view->page() ? view->page()->page() : STYLE_PAGE::BLANK; }
    std::string title() { return static_cast<wxAuiMDIChildFrame*>(view->GetFrame())->GetTitle().utf8_string(); }
    std::string song_title() { return doc->GetUserReadableName().utf8_string(); }
    int image_of(std::uint32_t id) { return tree()->GetItemImage(view->find_item_by_id(id)); }

    void click_at(wxWindow* window, wxPoint point, int button = wxMOUSE_BTN_LEFT) {
        EXPECT_TRUE(gui_test::click_at(window, point, button)) << "the click reached no window";
    }
    // The node's label scrolled into view, in the tree's coordinates.
    wxRect node_rect(std::uint32_t id) {
        const wxTreeItemId item = view->find_item_by_id(id);
        wxRect r;
        EXPECT_TRUE(item.IsOk());
        if (!item.IsOk()) return r;
        tree()->EnsureVisible(item);
        gui_test::display_caught_up();
        EXPECT_TRUE(tree()->GetBoundingRect(item, r, true));
        return r;
    }
    wxPoint node_point(std::uint32_t id) {
        const wxRect r = node_rect(id);
        return r.GetPosition() + wxPoint(r.width / 2, r.height / 2);
    }
    // A click on the node's label.
    void click_node(std::uint32_t id) {
        const wxRect r = node_rect(id);
        ASSERT_FALSE(r.IsEmpty());
        click_at(tree(), r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
        ASSERT_TRUE(gui_test::pump_until([&] { return view->selected_id() == id; }));
    }
    // A press on a tab of the page's header bar. An enabled tab makes the page anew, even
    // the one shown (a page held from before is gone): the press waits for it.
    void click_tab(int region, int button = wxMOUSE_BTN_LEFT) {
        const CStylePage* before = view->page();
        CBitmapPanel* bar = before->header_bar();
        ASSERT_NE(bar, nullptr);
        const PANEL_REGION& tab = *bar->m_regions[std::size_t(region)];
        const bool enabled = tab.state != PANEL_REGION_DISABLED;
        click_at(bar, wxPoint((tab.rect.left + tab.rect.right) / 2, (tab.rect.top + tab.rect.bottom) / 2), button);
        if (!enabled) return;
        EXPECT_TRUE(gui_test::pump_until([&] { return view->page() != before; }, 2000))
            << "the tab's page was not made";
    }
    bool button_on(int id) { return view->toolbar()->button(id)->IsThisEnabled(); }
    // A right click on the node and the command chosen from its menu (0: dismissed).
    gui_test::SHOWN_MENU tree_menu(std::uint32_t id, int command) {
        const wxPoint at = node_point(id);
        return gui_test::use_popup(tree(), [&] { click_at(tree(), at, wxMOUSE_BTN_RIGHT); }, menu_id(command));
    }
    // A tool bar drop-down button pressed and the command chosen from its menu.
    gui_test::SHOWN_MENU tool_menu(int button_id, int command) {
        view->toolbar()->update_buttons();
        CBitmapPushButton* b = view->toolbar()->button(button_id);
        return gui_test::use_popup(view->toolbar(), [&] {
            click_at(b, wxPoint(b->GetSize().x / 2, b->GetSize().y / 2));
        }, menu_id(command));
    }
    // Edit > Undo as the main window's menu dispatches it.
    void undo() {
        wxCommandEvent e(wxEVT_MENU, menu_id(cmd::EDIT_UNDO));
        g_main_frame->ProcessWindowEvent(e);
        gui_test::pump_until_idle();
    }
    // A click with Alt held down, as a weight fader sees it.
    void alt_click_at(wxWindow* window, wxPoint point) {
        wxUIActionSimulator sim;
        sim.KeyDown(WXK_ALT);
        gui_test::pump_until([] { return wxGetKeyState(WXK_ALT); });
        click_at(window, point);
        sim.KeyUp(WXK_ALT);
        gui_test::pump_until([] { return !wxGetKeyState(WXK_ALT); });
    }
    // The song was composed (an undo item "Compose ..."); the playback it started stops.
    void expect_composed() {
        ASSERT_TRUE(gui_test::pump_until([&] { return doc->get_undo_manager()->undo_count() > 0; }, 5000));
        EXPECT_EQ(std::string(doc->get_undo_manager()->m_undo_list[0]->name).rfind("Compose", 0), 0u);
        wxGetApp().stop_playback();
        gui_test::pump_until_idle();
    }

    CVorbelDoc* doc = nullptr;
    CVorbelDoc* other = nullptr;   // a second song some tests load into
    CSongTreeView* view = nullptr;
    SETTINGS_VALUES saved_settings = g_settings_values;
    STYLE_PATCH_TABLE saved_patches = g_style_patch_table;
};

// The same, with the song remembering a riff from an earlier session.
class StyleEditor : public StyleEditorFixture {
protected:
    void SetUp() override {
        StyleEditorFixture::SetUp();
        song().m_style_editor_selection = musician(0, 0).grooves[0].riffs[1].id;
    }
};
