/*
 * Runs a scroll with the window's hidden direct children shown to GTK yet unmapped, then hides
 * exactly those again; without the GTK functions only the scroll runs.
 */
#include "gui/base/hidden_children_scroll.h"
#include "gui/base/toolkit_calls.h"

#include <wx/window.h>

#include <vector>

namespace {

struct GTK_CALLS : TOOLKIT_CALLS {
    void (*set_child_visible)(void*, int) = nullptr;
    void (*show)(void*) = nullptr;
    void (*hide)(void*) = nullptr;

    GTK_CALLS() {
        find(set_child_visible, "gtk_widget_set_child_visible");
        find(show, "gtk_widget_show");
        find(hide, "gtk_widget_hide");
    }
};

}  // namespace

void scroll_with_hidden_children(wxWindow* window, const std::function<void()>& scroll) {
    static const GTK_CALLS gtk;
    std::vector<void*> lifted;
    if (window && gtk.complete)
        for (wxWindow* child : window->GetChildren())
            if (void* widget = child->GetHandle(); widget && !child->IsShown() && !child->IsTopLevel()) {
                // The flag is cleared first: shown with it still set, the child could be mapped
                // and flash up.
                gtk.set_child_visible(widget, 0);
                gtk.show(widget);
                lifted.push_back(widget);
            }
    scroll();
    for (void* widget : lifted) {
        // Hidden before the flag returns, for the same reason.
        gtk.hide(widget);
        gtk.set_child_visible(widget, 1);
    }
}
