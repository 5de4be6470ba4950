/*
 * Hooks the frame's menu-open event, works out which view class the opened menu needs, and opens
 * that view on the active view's document if another class is active.
 */
#include "gui/app/menu_open_windows.h"

#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/view_window_commands.h"
#include "gui/document/CVorbelDoc.h"

#include <wx/docview.h>
#include <wx/menu.h>

namespace {

// Gives null for a missing bar or title; the caller has already ruled out a null menu, so that
// never counts as a match.
wxMenu* bar_menu(wxMenuBar* bar, const char* title) {
    const int index = bar ? bar->FindMenu(title) : wxNOT_FOUND;
    return index == wxNOT_FOUND ? nullptr : bar->GetMenu(static_cast<size_t>(index));
}

}  // namespace

void bind_menu_open_windows(CMainFrame& frame) {
    frame.Bind(wxEVT_MENU_OPEN, [&frame](wxMenuEvent& event) {
        event.Skip();   // the frame's own handling then updates the items from the active window
        wxMenu* menu = event.GetMenu();
        wxMenuBar* bar = frame.GetMenuBar();
        if (!menu || !bar) return;
        CMainApp& app = wxGetApp();
        wxDocTemplate* wanted = nullptr;
        if (menu == bar_menu(bar, "Measures")) wanted = app.m_measures_template;
        else if (menu == bar_menu(bar, "Tracks")) wanted = app.m_tracks_template;
        wxView* active = app.get_active_view();
        CVorbelDoc* doc = active ? wxDynamicCast(active->GetDocument(), CVorbelDoc) : nullptr;
        // Other menus leave wanted null and stop here, as does an active view that already has the
        // right class.
        if (!wanted || !doc || active->GetClassInfo() == wanted->GetViewClassInfo()) return;
        open_song_view(doc, wanted);
    });
}
