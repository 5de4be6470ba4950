#include "gui/app/window_menu_list.h"

#include "gui/app/CMainFrame.h"
#include "gui/app/view_window_commands.h"

#include <wx/aui/auibook.h>
#include <wx/docview.h>
#include <wx/menu.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int FIRST_WINDOW_ID = 6300;
constexpr int WINDOW_IDS = 64;   // more windows than that are listed up to there

wxAuiMDIChildFrame* listed_window(CMainFrame& frame, int index) {
    wxAuiNotebook* notebook = frame.GetNotebook();
    if (!notebook || index < 0 || size_t(index) >= notebook->GetPageCount()) return nullptr;
    return dynamic_cast<wxAuiMDIChildFrame*>(notebook->GetPage(size_t(index)));
}

void bring_forward(CMainFrame& frame, int index) {
    auto* child = dynamic_cast<wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame>*>(listed_window(frame, index));
    if (child && child->GetView()) bring_song_view_forward(child->GetView());
}

// What the list shows: each window's title and whether it is the active one.
std::string listed_state(CMainFrame& frame) {
    std::string state;
    wxAuiNotebook* notebook = frame.GetNotebook();
    for (size_t i = 0; notebook && i < notebook->GetPageCount() && i < size_t(WINDOW_IDS); ++i)
        if (wxAuiMDIChildFrame* window = listed_window(frame, int(i)))
            state += (window == frame.GetActiveChild() ? "*" : " ") + window->GetTitle().utf8_string() + "\n";
    return state;
}

// The list after the menu's own items.
void refill(CMainFrame& frame, wxMenu& menu) {
    // Gathered first: a destroyed item takes its place in the list with it.
    std::vector<wxMenuItem*> listed;
    for (wxMenuItem* item : menu.GetMenuItems())
        if (item->GetId() >= FIRST_WINDOW_ID && item->GetId() < FIRST_WINDOW_ID + WINDOW_IDS) listed.push_back(item);
    for (wxMenuItem* item : listed) menu.Destroy(item);
    wxMenuItemList& items = menu.GetMenuItems();
    if (!items.empty() && items.GetLast()->GetData()->IsSeparator()) menu.Destroy(items.GetLast()->GetData());
    wxAuiNotebook* notebook = frame.GetNotebook();
    const int count = notebook ? std::min(int(notebook->GetPageCount()), WINDOW_IDS) : 0;
    if (count > 0) menu.AppendSeparator();
    for (int i = 0; i < count; ++i) {
        wxAuiMDIChildFrame* window = listed_window(frame, i);
        if (!window) continue;
        // "&1" to "&9" as the framework numbers them; past nine without a key.
        const wxString number = i < 9 ? wxString::Format("&%d ", i + 1) : wxString::Format("%d ", i + 1);
        wxString title = window->GetTitle();
        title.Replace("&", "&&");
        menu.AppendCheckItem(FIRST_WINDOW_ID + i, number + title)->Check(window == frame.GetActiveChild());
    }
}

}  // namespace

void add_window_menu_list(CMainFrame& frame, wxMenu* window_menu) {
    for (int i = 0; i < WINDOW_IDS; ++i)
        frame.add_command(FIRST_WINDOW_ID + i, {[&frame, i] { bring_forward(frame, i); }, {}, {}});
    // Made anew whenever the windows change, before the menu opens: items added while it
    // opens fall outside the menu GTK has already sized.
    frame.Bind(wxEVT_IDLE, [&frame, window_menu, shown = std::string()](wxIdleEvent& event) mutable {
        event.Skip();
        std::string now = listed_state(frame);
        if (now == shown) return;
        shown = std::move(now);
        refill(frame, *window_menu);
    });
}
