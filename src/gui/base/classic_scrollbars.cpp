/*
 * Changes how GTK scroll bars and scrolling behave under wxWidgets, through GTK functions looked
 * up by name and kept in one shared table. Each entry point tests that the table is complete
 * before it uses a pointer; if it is not, the two scroll bar functions do nothing, while a scroll
 * still runs without its preparation. The trough handler makes no such test, because it is
 * connected only after the table has passed it.
 */
#include "gui/base/classic_scrollbars.h"
#include "gui/base/toolkit_calls.h"

#include <wx/window.h>

#include <vector>

namespace {

struct GTK_CALLS : TOOLKIT_CALLS {
    // The compiler cannot check these signatures against names given as strings, so they must
    // match the C ones by hand: gboolean is int, and GType is as wide as unsigned long on 64-bit
    // Linux.
    unsigned long (*scrolled_window_get_type)() = nullptr;
    int (*type_check_instance_is_a)(void*, unsigned long) = nullptr;
    void (*set_overlay_scrolling)(void*, int) = nullptr;
    void (*set_visible)(void*, int) = nullptr;
    void (*set_child_visible)(void*, int) = nullptr;
    void* (*get_vscrollbar)(void*) = nullptr;
    unsigned long (*signal_connect_data)(void*, const char*, void*, void*, void*, int) = nullptr;
    int (*event_get_event_type)(const void*) = nullptr;
    int (*event_get_button)(const void*, unsigned*) = nullptr;
    int (*event_get_coords)(const void*, double*, double*) = nullptr;
    void (*range_get_slider_range)(void*, int*, int*) = nullptr;

    GTK_CALLS() {
        find(get_vscrollbar, "gtk_scrolled_window_get_vscrollbar");
        find(signal_connect_data, "g_signal_connect_data");
        find(event_get_event_type, "gdk_event_get_event_type");
        find(event_get_button, "gdk_event_get_button");
        find(event_get_coords, "gdk_event_get_coords");
        find(range_get_slider_range, "gtk_range_get_slider_range");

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

using PAGE = std::function<void(bool down)>;

// Returning 0 leaves the press to GTK; returning 1 ends the signal, so the thumb does not jump as
// well.
int on_scroll_bar_press(void* bar, void* event, void* data) {
    const GTK_CALLS& gtk = gtk_calls();
    unsigned button = 0;
    double x = 0, y = 0;
    constexpr int BUTTON_PRESS = 4;   // GDK_BUTTON_PRESS
    if (gtk.event_get_event_type(event) != BUTTON_PRESS || !gtk.event_get_button(event, &button) || button != 1 ||
        !gtk.event_get_coords(event, &x, &y))
        return 0;
    int start = 0, end = 0;
    gtk.range_get_slider_range(bar, &start, &end);
    // With a thumb from 40 to 90, y = 40 is on it, 39.5 pages up and 90 pages down.
    if (y >= start && y < end) return 0;   // on the thumb
    (*static_cast<PAGE*>(data))(y >= end);
    return 1;
}

// GLib calls this when the connection goes, at the latest with the scroll bar, so the heap copy of
// the callback lives as long as its handler.
void delete_page(void* data, void*) { delete static_cast<PAGE*>(data); }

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
        // Must come before set_visible, or GTK could map the child and show it for a moment.
        gtk.set_child_visible(widget, 0);
        gtk.set_visible(widget, 1);
    }
    scroll();
    for (void* widget : hidden) {
        // Hidden first, for the same reason. The handles were collected before the scroll, so
        // `scroll` must not destroy these children.
        gtk.set_visible(widget, 0);
        gtk.set_child_visible(widget, 1);
    }
}

void page_on_trough_press(wxWindow* window, std::function<void(bool down)> page) {
    const GTK_CALLS& gtk = gtk_calls();
    void* widget = window ? window->GetHandle() : nullptr;
    if (!gtk.complete || !widget || !gtk.type_check_instance_is_a(widget, gtk.scrolled_window_get_type())) return;
    if (void* bar = gtk.get_vscrollbar(widget))
        gtk.signal_connect_data(bar, "button-press-event", reinterpret_cast<void*>(&on_scroll_bar_press),
                                new PAGE(std::move(page)), reinterpret_cast<void*>(&delete_page), 0);
}
