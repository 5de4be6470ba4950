/*
 * Gives a window that is neither shown nor realized its own wx size as its GTK allocation, through
 * functions looked up by name once.
 */
#include "gui/base/first_show.h"
#include "gui/base/toolkit_calls.h"

#include <wx/toplevel.h>

namespace {

// GTK reads and writes this through a pointer, so it keeps the four ints of GtkAllocation in their
// order.
struct ALLOCATION {
    int x, y, width, height;
};

struct GTK_CALLS : TOOLKIT_CALLS {
    int (*widget_get_realized)(void*) = nullptr;
    void (*widget_get_allocation)(void*, ALLOCATION*) = nullptr;
    void (*widget_set_allocation)(void*, const ALLOCATION*) = nullptr;

    GTK_CALLS() {
        find(widget_get_realized, "gtk_widget_get_realized");
        find(widget_get_allocation, "gtk_widget_get_allocation");
        find(widget_set_allocation, "gtk_widget_set_allocation");
    }
};

}  // namespace

void allocate_before_first_show(wxTopLevelWindow* window) {
    static const GTK_CALLS gtk;
    void* widget = window ? window->GetHandle() : nullptr;
    if (!gtk.complete || !widget || window->IsShown() || gtk.widget_get_realized(widget)) return;
    ALLOCATION now{};
    gtk.widget_get_allocation(widget, &now);
    // A widget not yet laid out reports 1 x 1 and goes on; one at 800 x 600 returns.
    if (now.width > 1 || now.height > 1) return;   // laid out before: GTK keeps what it has
    const wxSize size = window->GetSize();
    const ALLOCATION own{0, 0, size.x, size.y};
    gtk.widget_set_allocation(widget, &own);
}
