/*
 * Drives the program's menus in GUI tests with simulated pointer moves and clicks, and reads back
 * what they show. Toolkit functions looked up by name say where a menu widget lies on screen and
 * whether it is mapped; an empty rectangle means it cannot be pointed at. The click helpers aim at
 * the centre of such a rectangle, then pump events until the menu's state has changed or the wait
 * gives up. Commands that menus send can be recorded by an event filter, which may also keep them
 * from running.
 */
#include "menu_clicks.h"

#include "gui_test_support.h"

#include "gui/app/CMainFrame.h"
#include "gui/base/toolkit_calls.h"

#include <wx/menu.h>
#include <wx/string.h>
#include <wx/uiaction.h>

#include <cctype>

namespace gui_test {

namespace {

struct MENU_CALLS : TOOLKIT_CALLS {
    // Filled in by GTK through a pointer, so it must keep the layout of GtkAllocation: four ints
    // in this order.
    struct ALLOCATION {
        int x, y, width, height;
    };
    void* (*widget_get_window)(void*) = nullptr;
    void (*widget_get_allocation)(void*, ALLOCATION*) = nullptr;
    int (*widget_get_mapped)(void*) = nullptr;
    int (*window_get_origin)(void*, int*, int*) = nullptr;
    void* (*grab_get_current)() = nullptr;
    void* (*container_get_children)(void*) = nullptr;
    void (*list_free)(void*) = nullptr;
    const char* (*menu_item_get_label)(void*) = nullptr;
    int (*widget_is_sensitive)(void*) = nullptr;
    unsigned long (*menu_get_type)() = nullptr;
    unsigned long (*menu_item_get_type)() = nullptr;
    int (*type_check_instance_is_a)(void*, unsigned long) = nullptr;
    MENU_CALLS() {
        find(widget_get_window, "gtk_widget_get_window");
        find(widget_get_allocation, "gtk_widget_get_allocation");
        find(widget_get_mapped, "gtk_widget_get_mapped");
        find(window_get_origin, "gdk_window_get_origin");
        find(grab_get_current, "gtk_grab_get_current");
        find(container_get_children, "gtk_container_get_children");
        find(list_free, "g_list_free");
        find(menu_item_get_label, "gtk_menu_item_get_label");
        find(widget_is_sensitive, "gtk_widget_is_sensitive");
        find(menu_get_type, "gtk_menu_get_type");
        find(menu_item_get_type, "gtk_menu_item_get_type");
        find(type_check_instance_is_a, "g_type_check_instance_is_a");
    }
    // Takes the type's getter, not its value: with a null widget neither toolkit pointer is
    // called, so this holds even when the lookups failed.
    bool is_a(void* widget, unsigned long (*type)()) const { return widget && type_check_instance_is_a(widget, type()); }
};

const MENU_CALLS& calls() {
    static const MENU_CALLS c;
    return c;
}

// A widget without a window of its own lies at its allocation in its parent's window.
wxRect widget_rect(void* widget) {
    const MENU_CALLS& g = calls();
    // An unmapped widget gives an empty rectangle, which callers read as "not there yet" and may
    // poll on.
    if (!g.complete || !widget || !g.widget_get_mapped(widget)) return {};
    void* window = g.widget_get_window(widget);
    if (!window) return {};
    MENU_CALLS::ALLOCATION a{};
    g.widget_get_allocation(widget, &a);
    int x = 0, y = 0;
    g.window_get_origin(window, &x, &y);
    // With the window's origin at (100, 50) and an allocation of 60 x 20 at (8, 4), the result is
    // 60 x 20 at (108, 54) on the screen.
    return wxRect(x + a.x, y + a.y, a.width, a.height);
}

wxPoint centre(const wxRect& r) { return r.GetPosition() + wxPoint(r.width / 2, r.height / 2); }

// Mirrors GLib's GList, since the toolkit's list is cast to it: field order and types must stay.
struct GLIST {
    void* data;
    GLIST* next;
    GLIST* prev;
};

}  // namespace

// Gives the lower-case letter after the first single '&', or 0 if there is none or it is not
// ASCII. A doubled '&' is a literal one and is stepped over whole: "Save && &Quit" gives 'q'.
int mnemonic_of(const wxString& text) {
    for (size_t i = 0; i + 1 < text.length(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        const int c = int(text[i + 1].GetValue());
        return c < 128 ? std::tolower(c) : 0;
    }
    return 0;
}

wxRect menu_title_rect(const wxMenu* menu) { return menu ? widget_rect(menu->m_owner) : wxRect(); }

wxRect menu_item_rect(const wxMenuItem* item) {
    return item && menu_shown(item->GetMenu()) ? widget_rect(item->GetMenuItem()) : wxRect();
}

bool menu_shown(const wxMenu* menu) {
    return menu && menu->m_menu && calls().complete && calls().widget_get_mapped(menu->m_menu);
}

bool click_menu_title(const wxMenu* menu) {
    const bool was_up = menu_up();
    const wxRect title = menu_title_rect(menu);
    wxFrame* frame = g_main_frame;
    if (title.IsEmpty() || !frame) return false;
    // What a menu tells its frame as it opens and closes: what waits inside the wait (a
    // reader of the menu) may close it again at once.
    bool came = false;
    // Captures locals by reference, so it must be unbound before the return; it is a named object
    // because Unbind finds a functor by its address. Skip lets the frame's own handlers see the
    // event too.
    const auto seen = [&](wxMenuEvent& e) {
        if (e.GetMenu() == menu) came = true;
        e.Skip();
    };
    // With a menu already up, the click on the title is expected to close this one, so the close
    // event is the proof; otherwise the open event is.
    const auto& told = was_up ? wxEVT_MENU_CLOSE : wxEVT_MENU_OPEN;
    frame->Bind(told, seen);
    // A press that came before the bar could take it (a busy display) is made again.
    act_until(
        [&] {
            pointer_to(centre(title));
            wxUIActionSimulator().MouseClick();
        },
        [&] { return came; }, 3000);
    frame->Unbind(told, seen);
    return came;
}

bool point_at_menu_item(const wxMenuItem* item, bool click) {
    wxRect at;
    // Each poll stores the rectangle afresh, so the one used below is from the moment the item was
    // found on screen.
    if (!pump_until([&] { return !(at = menu_item_rect(item)).IsEmpty(); })) return false;
    pointer_to(centre(at));
    if (!click) return !item->GetSubMenu() || pump_until([&] { return menu_shown(item->GetSubMenu()); });
    // The menus close as the item is chosen; a command that opens a box runs its loop here.
    wxUIActionSimulator().MouseClick();
    return pump_until([&] { return !menu_shown(item->GetMenu()); });
}

std::vector<POPUP_ITEM> popup_items() {
    const MENU_CALLS& g = calls();
    std::vector<POPUP_ITEM> items;
    void* menu = g.complete ? g.grab_get_current() : nullptr;
    if (!g.is_a(menu, g.menu_get_type)) return items;
    auto* children = static_cast<GLIST*>(g.container_get_children(menu));
    for (const GLIST* c = children; c; c = c->next) {
        const char* text = g.is_a(c->data, g.menu_item_get_type) ? g.menu_item_get_label(c->data) : nullptr;
        if (!text || !*text) continue;   // a separator
        POPUP_ITEM item;
        for (const char* t = text; *t; ++t)
            if (*t != '_') item.label += *t;
        item.enabled = g.widget_is_sensitive(c->data) != 0;
        item.at = widget_rect(c->data);
        items.push_back(item);
    }
    // Frees only the list's cells; the widgets in it still belong to the menu.
    g.list_free(children);
    return items;
}

// Labels are compared with underscores removed, so "_Cut" is found as "Cut". With duplicates, the
// first one that has a place on screen is clicked.
bool click_popup_item(const std::string& label) {
    for (const POPUP_ITEM& item : popup_items()) {
        if (item.label != label || item.at.IsEmpty()) continue;
        pointer_to(centre(item.at));
        wxUIActionSimulator().MouseClick();
        return pump_until([] { return !menu_up(); });
    }
    return false;
}

MenuCommands::MenuCommands(bool hold) : m_hold(hold) { wxEvtHandler::AddFilter(this); }
MenuCommands::~MenuCommands() { wxEvtHandler::RemoveFilter(this); }

int MenuCommands::FilterEvent(wxEvent& event) {
    // The frame passes a command on to the window in front: seen once, where it starts.
    if (event.GetEventType() != wxEVT_MENU || !dynamic_cast<wxMenu*>(event.GetEventObject())) return Event_Skip;
    fired.push_back(event.GetId());
    // Event_Processed ends the handling here, so a held command is recorded but its handler does
    // not run; Event_Skip lets it go on as usual.
    return m_hold ? Event_Processed : Event_Skip;
}

}  // namespace gui_test
