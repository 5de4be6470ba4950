#pragma once
// What the style editor's tests do as a user: open the editor with Ctrl+3, click a
// node's label, click a tab of the page's header bar.
#include "controls/CBitmapPanel.h"
#include "document/ui/CVorbelDoc.h"
#include "gui_test_support.h"
#include "styleeditor/CSongTreeView.h"
#include "styleeditor/style_pages.h"
#include "views/tracks/CTracksGrid.h"
#include "views/tracks/CTracksView.h"

#include <wx/uiaction.h>

#include <cstdint>

namespace style_editor_steps {

template <class V>
V* find_view(CVorbelDoc* doc) {
    for (wxView* v : doc->GetViewsVector())
        if (auto* found = dynamic_cast<V*>(v)) return found;
    return nullptr;
}

inline void click_at(wxWindow* window, wxPoint point, int button = wxMOUSE_BTN_LEFT) {
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(point));
    gui_test::pump_events(20);
    sim.MouseClick(button);
    gui_test::pump_events(40);
}

// Ctrl+3 typed in the tracks grid, as the frame dispatches it; the editor brought
// forward once its tree is built, or null.
inline CSongTreeView* open_with_ctrl_3(CVorbelDoc* doc) {
    CTracksView* tracks = find_view<CTracksView>(doc);
    if (!tracks) return nullptr;
    tracks->grid()->SetFocus();
    gui_test::pump_events(30);
    wxUIActionSimulator sim;
    sim.Char('3', wxMOD_CONTROL);
    CSongTreeView* view = nullptr;
    if (!gui_test::pump_until([&] {
            view = find_view<CSongTreeView>(doc);
            return view && view->rebuild_count() > 0;
        }, 3000))
        return nullptr;
    view->GetFrame()->Raise();
    gui_test::pump_events(50);
    return view;
}

// A click on the node's label; true once the node is selected.
inline bool click_node(CSongTreeView* view, std::uint32_t id) {
    wxTreeCtrl* tree = view->tree_ctrl();
    const wxTreeItemId item = view->find_item_by_id(id);
    if (!item.IsOk()) return false;
    tree->EnsureVisible(item);
    gui_test::pump_events(20);
    wxRect r;
    if (!tree->GetBoundingRect(item, r, true)) return false;
    click_at(tree, r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
    return gui_test::pump_until([&] { return view->selected_id() == id; });
}

// A press on a tab of the page's header bar.
inline bool click_tab(CSongTreeView* view, int region, int button = wxMOUSE_BTN_LEFT) {
    CBitmapPanel* bar = view->page() ? view->page()->header_bar() : nullptr;
    if (!bar) return false;
    const RECT& r = bar->m_regions[std::size_t(region)]->rect;
    click_at(bar, wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2), button);
    return true;
}

}  // namespace style_editor_steps
