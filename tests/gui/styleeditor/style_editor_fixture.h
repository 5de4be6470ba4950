#pragma once
// The style editor's tests start from a song with a filled style store and open the
// editor the way a user does; nodes and header-bar tabs are clicked on the display.
#include "app/ui/CMainApp.h"
#include "base/settings_values.h"
#include "controls/CBitmapPanel.h"
#include "controls/CBitmapPushButton.h"
#include "document/CUndoManager.h"
#include "document/weight_commands.h"
#include "document/style_store_builder.h"
#include "document/ui/CVorbelDoc.h"
#include "gui_test_support.h"
#include "song/CSong.h"
#include "styleeditor/CSongTreeView.h"
#include "styleeditor/CStyleEditorToolbar.h"
#include "styleeditor/style_pages.h"
#include "views/tracks/CTracksGrid.h"
#include "views/tracks/CTracksView.h"

#include <gtest/gtest.h>
#include <wx/aui/tabmdi.h>
#include <wx/uiaction.h>

class StyleEditor : public ::testing::Test {
protected:
    void SetUp() override {
        doc = wxGetApp().new_empty_song();
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(fill_style_store(song(), {2, 3, 2, 1, 2}));
        // The song remembers a riff from an earlier session.
        song().m_style_editor_selection = musician(0, 0).grooves[0].riffs[1].id;
        doc->Modify(false);
        // Each test starts a run of its own for the weight pages' "Set All ... To...".
        forget_offered_weights();
        gui_test::pump_events(20);
    }
    void TearDown() override {
        g_settings_values = saved_settings;
        forget_offered_weights();
        if (!doc) return;
        doc->Modify(false);
        wxGetApp().doc_manager()->CloseDocument(doc, true);
        gui_test::pump_events(10);
    }

    CSong& song() { return doc->song(); }
    BAND_STYLE& band(int b) { return song().m_isr_song->band_styles[std::size_t(b)]; }
    MUSICIAN_STYLE& musician(int b, int m) { return band(b).musicians[std::size_t(m)]; }
    template <class V>
    V* find_view() {
        for (wxView* v : doc->GetViewsVector())
            if (auto* found = dynamic_cast<V*>(v)) return found;
        return nullptr;
    }

    // Ctrl+3 typed in the tracks grid, as the frame dispatches it.
    void open_with_ctrl_3() {
        CTracksView* tracks = find_view<CTracksView>();
        ASSERT_NE(tracks, nullptr);
        tracks->grid()->SetFocus();
        gui_test::pump_events(30);
        wxUIActionSimulator sim;
        sim.Char('3', wxMOD_CONTROL);
        ASSERT_TRUE(gui_test::pump_until([&] {
            view = find_view<CSongTreeView>();
            return view && view->rebuild_count() > 0;
        }, 3000));
        view->GetFrame()->Raise();
        gui_test::pump_events(50);
    }
    wxTreeCtrl* tree() { return view->tree_ctrl(); }
    STYLE_PAGE shown_page() { return view->page() ? view->page()->page() : STYLE_PAGE::BLANK; }
    std::string title() { return static_cast<wxAuiMDIChildFrame*>(view->GetFrame())->GetTitle().utf8_string(); }
    std::string song_title() { return doc->GetUserReadableName().utf8_string(); }
    int image_of(std::uint32_t id) { return tree()->GetItemImage(view->find_item_by_id(id)); }

    void click_at(wxWindow* window, wxPoint point, int button = wxMOUSE_BTN_LEFT) {
        wxUIActionSimulator sim;
        sim.MouseMove(window->ClientToScreen(point));
        gui_test::pump_events(20);
        sim.MouseClick(button);
        gui_test::pump_events(40);
    }
    // A click on the node's label.
    void click_node(std::uint32_t id) {
        const wxTreeItemId item = view->find_item_by_id(id);
        ASSERT_TRUE(item.IsOk());
        tree()->EnsureVisible(item);
        gui_test::pump_events(20);
        wxRect r;
        ASSERT_TRUE(tree()->GetBoundingRect(item, r, true));
        click_at(tree(), r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
        ASSERT_TRUE(gui_test::pump_until([&] { return view->selected_id() == id; }));
    }
    // A press on a tab of the page's header bar.
    void click_tab(int region, int button = wxMOUSE_BTN_LEFT) {
        CBitmapPanel* bar = view->page()->header_bar();
        ASSERT_NE(bar, nullptr);
        const RECT& r = bar->m_regions[std::size_t(region)]->rect;
        click_at(bar, wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2), button);
    }
    bool button_on(int id) { return view->toolbar()->button(id)->IsThisEnabled(); }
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
        gui_test::pump_events(50);
    }

    CVorbelDoc* doc = nullptr;
    CSongTreeView* view = nullptr;
    SETTINGS_VALUES saved_settings = g_settings_values;
};
