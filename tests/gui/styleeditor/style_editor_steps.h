#pragma once
// What the style editor's tests do as a user: open the editor with Ctrl+3 from the
// tracks grid, click nodes of the tree, tabs of the page's header bar and points of a
// window.
#include "app/ui/CMainApp.h"
#include "controls/CBitmapPanel.h"
#include "document/ui/CVorbelDoc.h"
#include "gui_test_support.h"
#include "song/CSong.h"
#include "styleeditor/CSongTreeView.h"
#include "styleeditor/style_pages.h"
#include "views/tracks/CTracksGrid.h"
#include "views/tracks/CTracksView.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

class StyleEditorSteps : public ::testing::Test {
protected:
    CSong& song() { return doc->song(); }
    BAND_STYLE& band(int b) { return song().m_isr_song->band_styles[std::size_t(b)]; }
    MUSICIAN_STYLE& musician(int b, int m) { return band(b).musicians[std::size_t(m)]; }
    template <class V>
    V* find_view() {
        for (wxView* v : doc->GetViewsVector())
            if (auto* found = dynamic_cast<V*>(v)) return found;
        return nullptr;
    }
    wxTreeCtrl* tree() { return view->tree_ctrl(); }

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

    CVorbelDoc* doc = nullptr;
    CSongTreeView* view = nullptr;
};
