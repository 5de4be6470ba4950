#include "gui/base/classic_scrollbars.h"
#include "gui/base/toolkit_calls.h"

#include <wx/window.h>

namespace {

struct GTK_CALLS : TOOLKIT_CALLS {
    unsigned long (*scrolled_window_get_type)() = nullptr;
    int (*type_check_instance_is_a)(void*, unsigned long) = nullptr;
    void (*set_overlay_scrolling)(void*, int) = nullptr;

    GTK_CALLS() {
        find(scrolled_window_get_type, "gtk_scrolled_window_get_type");
        find(type_check_instance_is_a, "g_type_check_instance_is_a");
        find(set_overlay_scrolling, "gtk_scrolled_window_set_overlay_scrolling");
    }
};

}  // namespace

void use_classic_scrollbars(wxWindow* window) {
    static const GTK_CALLS gtk;
    // A window created with scroll bar styles is a GtkScrolledWindow around its client.
    void* widget = window ? window->GetHandle() : nullptr;
    if (!gtk.complete || !widget || !gtk.type_check_instance_is_a(widget, gtk.scrolled_window_get_type())) return;
    gtk.set_overlay_scrolling(widget, 0);
}
