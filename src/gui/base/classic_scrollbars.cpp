#include "gui/base/classic_scrollbars.h"
#include "gui/base/toolkit_calls.h"

#include <wx/window.h>

#include <vector>

namespace {

struct GTK_CALLS : TOOLKIT_CALLS {
    unsigned long (*scrolled_window_get_type)() = nullptr;
    int (*type_check_instance_is_a)(void*, unsigned long) = nullptr;
    void (*set_overlay_scrolling)(void*, int) = nullptr;
    void (*set_visible)(void*, int) = nullptr;
    void (*set_child_visible)(void*, int) = nullptr;

    GTK_CALLS() {
        find(set_visible, "gtk_widget_set_visible");
        find(set_child_visible, "gtk_widget_set_child_visible");
        find(scrolled_window_get_type, "gtk_scrolled_window_get_type");
        find(type_check_instance_is_a, "g_type_check_instance_is_a");
        find(set_overlay_scrolling, "gtk_scrolled_window_set_overlay_scrolling");
    }
};

const GTK_CALLS& gtk_calls() {
    static const GTK_CALLS gtk;
    return gtk;
}

}  // namespace

void use_classic_scrollbars(wxWindow* window) {
    const GTK_CALLS& gtk = gtk_calls();
    // A window created with scroll bar styles is a GtkScrolledWindow around its client.
    void* widget = window ? window->GetHandle() : nullptr;
    if (!gtk.complete || !widget || !gtk.type_check_instance_is_a(widget, gtk.scrolled_window_get_type())) return;
    gtk.set_overlay_scrolling(widget, 0);
}

void scroll_past_hidden_children(wxWindow* window, const std::function<void()>& scroll) {
    const GTK_CALLS& gtk = gtk_calls();
    std::vector<void*> hidden;
    if (window && gtk.complete)
        for (wxWindow* child : window->GetChildren())
            if (!child->IsShown() && child->GetHandle()) hidden.push_back(child->GetHandle());
    for (void* widget : hidden) {
        gtk.set_child_visible(widget, 0);
        gtk.set_visible(widget, 1);
    }
    scroll();
    for (void* widget : hidden) {
        gtk.set_visible(widget, 0);
        gtk.set_child_visible(widget, 1);
    }
}
