#include "gui/base/menu_help_key.h"
#include "gui/base/toolkit_calls.h"

#include <wx/menu.h>

namespace {

// The few GTK and GLib calls needed, found in the toolkit wx already loaded (its
// development headers are not part of the build).
struct GTK_CALLS : TOOLKIT_CALLS {
    unsigned long (*signal_connect_data)(void*, const char*, void*, void*, void*, int) = nullptr;
    int (*event_get_keyval)(const void*, unsigned*) = nullptr;
    void* (*menu_get_attach_widget)(void*) = nullptr;
    void* (*widget_get_parent)(void*) = nullptr;
    void (*menu_shell_deactivate)(void*) = nullptr;
    void* (*menu_shell_get_selected_item)(void*) = nullptr;
    void (*menu_shell_select_first)(void*, int) = nullptr;
    unsigned long (*menu_get_type)() = nullptr;
    int (*type_check_instance_is_a)(void*, unsigned long) = nullptr;

    GTK_CALLS() {
        find(signal_connect_data, "g_signal_connect_data");
        find(event_get_keyval, "gdk_event_get_keyval");
        find(menu_get_attach_widget, "gtk_menu_get_attach_widget");
        find(widget_get_parent, "gtk_widget_get_parent");
        find(menu_shell_deactivate, "gtk_menu_shell_deactivate");
        find(menu_shell_get_selected_item, "gtk_menu_shell_get_selected_item");
        find(menu_shell_select_first, "gtk_menu_shell_select_first");
        find(menu_get_type, "gtk_menu_get_type");
        find(type_check_instance_is_a, "g_type_check_instance_is_a");
    }
    bool is_menu(void* widget) const { return widget && type_check_instance_is_a(widget, menu_get_type()); }
};

const GTK_CALLS& gtk() {
    static const GTK_CALLS calls;
    return calls;
}

constexpr unsigned KEY_F1 = 0xffbe;   // GDK_KEY_F1

// Closes the whole chain of open menus, up to the menu bar.
void close_menus(void* menu) {
    const GTK_CALLS& g = gtk();
    void* shell = menu;
    while (g.is_menu(shell)) {
        void* item = g.menu_get_attach_widget(shell);
        void* parent = item ? g.widget_get_parent(item) : nullptr;
        if (!parent) break;
        shell = parent;
    }
    g.menu_shell_deactivate(shell);
}

bool is_letter_or_digit(unsigned key) {
    return (key >= '0' && key <= '9') || (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z');
}

// A submenu shown under its title's highlight in another menu, not yet entered.
bool is_submenu(void* menu) {
    void* item = gtk().menu_get_attach_widget(menu);
    return item && gtk().is_menu(gtk().widget_get_parent(item));
}

int on_key_press(void* widget, void* event, void* data) {
    unsigned key = 0;
    if (!gtk().event_get_keyval(event, &key)) return 0;
    // A menu opened with the mouse has no item highlighted, and GTK passes its keys on to
    // the menu bar: its items' letters and digits (the Window menu's "&1" ...) would do
    // nothing. With its first item highlighted, as the keyboard opens a menu, GTK takes them.
    // A submenu with nothing highlighted passes them to the menu that shows the highlight,
    // which answers its own items' letters.
    if (is_letter_or_digit(key) && !gtk().menu_shell_get_selected_item(widget) && !is_submenu(widget))
        gtk().menu_shell_select_first(widget, 1);
    if (key != KEY_F1) return 0;
    (*static_cast<std::function<void()>*>(data))();   // while the highlighted item is known
    close_menus(widget);
    return 1;
}

void destroy_handler(void* data, void*) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

void watch_menu_help_key(wxMenu* menu, std::function<void()> on_f1) {
    if (!menu || !gtk().complete) return;
    for (wxMenuItem* item : menu->GetMenuItems())
        if (item->GetSubMenu()) watch_menu_help_key(item->GetSubMenu(), on_f1);
    if (!menu->m_menu) return;
    gtk().signal_connect_data(menu->m_menu, "key-press-event", reinterpret_cast<void*>(&on_key_press),
                              new std::function<void()>(std::move(on_f1)), reinterpret_cast<void*>(&destroy_handler), 0);
}
