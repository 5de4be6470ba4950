/*
 * Attaches a GTK press gesture to a top-level window's widget and turns the presses it sees into
 * PRESS values for a plain function. watch_presses makes the gesture and one WATCH record, which
 * both signals receive as their data: on_pressed reads it, on_destroyed frees it. If one GTK
 * function is not found, nothing is attached.
 */
#include "gui/base/press_watch.h"
#include "gui/base/toolkit_calls.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <set>
#include <utility>

namespace {

// These signatures are written by hand and the compiler cannot check them against GTK's, so a
// changed one must match the real function's arguments exactly.
struct GTK_CALLS : TOOLKIT_CALLS {
    unsigned long (*signal_connect_data)(void*, const char*, void*, void*, void*, int) = nullptr;
    void* (*gesture_multi_press_new)(void*) = nullptr;
    void (*set_propagation_phase)(void*, int) = nullptr;
    void (*gesture_single_set_button)(void*, unsigned) = nullptr;
    void* (*gesture_single_get_current_sequence)(void*) = nullptr;
    unsigned (*gesture_single_get_current_button)(void*) = nullptr;
    const void* (*gesture_get_last_event)(void*, void*) = nullptr;
    int (*event_get_root_coords)(const void*, double*, double*) = nullptr;
    void* (*get_event_widget)(const void*) = nullptr;
    int (*widget_is_ancestor)(void*, void*) = nullptr;
    unsigned long (*scrollbar_get_type)() = nullptr;
    int (*type_check_instance_is_a)(void*, unsigned long) = nullptr;
    void (*object_unref)(void*) = nullptr;

    GTK_CALLS() {
        find(signal_connect_data, "g_signal_connect_data");
        find(gesture_multi_press_new, "gtk_gesture_multi_press_new");
        find(set_propagation_phase, "gtk_event_controller_set_propagation_phase");
        find(gesture_single_set_button, "gtk_gesture_single_set_button");
        find(gesture_single_get_current_sequence, "gtk_gesture_single_get_current_sequence");
        find(gesture_single_get_current_button, "gtk_gesture_single_get_current_button");
        find(gesture_get_last_event, "gtk_gesture_get_last_event");
        find(event_get_root_coords, "gdk_event_get_root_coords");
        find(get_event_widget, "gtk_get_event_widget");
        find(widget_is_ancestor, "gtk_widget_is_ancestor");
        find(scrollbar_get_type, "gtk_scrollbar_get_type");
        find(type_check_instance_is_a, "g_type_check_instance_is_a");
        find(object_unref, "g_object_unref");
    }
};

const GTK_CALLS& gtk() {
    static const GTK_CALLS calls;
    return calls;
}

constexpr int PHASE_CAPTURE = 1;   // GTK_PHASE_CAPTURE

struct WATCH {
    // Turns null when wx destroys the window, so a press that still arrives through the widget is
    // dropped in on_pressed.
    wxWeakRef<wxWindow> top;
    PRESS_HANDLER handler;
    void* widget;
    void* gesture;
};

// The widgets watched, each once for each handler; a widget leaves with its window.
std::set<std::pair<void*, PRESS_HANDLER>>& watched() {
    static std::set<std::pair<void*, PRESS_HANDLER>> widgets;
    return widgets;
}

// GTK takes the inner widget first, and does not count a widget as its own ancestor, hence the
// separate equality test.
bool holds(void* outer, void* widget) { return outer == widget || gtk().widget_is_ancestor(widget, outer); }

// The innermost window whose widgets hold `widget`, from `outer` down. A frame's menu bar
// is none of its children.
wxWindow* window_holding(wxWindow* outer, void* widget) {
    // Descends one level for each call: for a button in a panel in a frame it goes frame, panel,
    // button, and returns the button as none of its children holds the widget. Top-level children
    // are passed over, having widget trees of their own.
    for (wxWindow* child : outer->GetChildren())
        if (!child->IsTopLevel() && child->GetHandle() && holds(child->GetHandle(), widget))
            return window_holding(child, widget);
    const auto* frame = dynamic_cast<const wxFrame*>(outer);
    wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
    return bar && bar->GetHandle() && holds(bar->GetHandle(), widget) ? bar : outer;
}

// A press gesture of the top-level window in the capture phase: it sees every press
// before the widget under the pointer does, a greyed widget's too (which GTK then drops),
// and never claims one.
void on_pressed(void* gesture, int, double, double, void* data) {
    const auto* watch = static_cast<const WATCH*>(data);
    const void* event = gtk().gesture_get_last_event(gesture, gtk().gesture_single_get_current_sequence(gesture));
    void* widget = event ? gtk().get_event_widget(event) : nullptr;
    double x = 0, y = 0;
    // The coordinates are read last, since that call needs an event, and it fails for an event
    // that carries none.
    if (!watch->top || !widget || !gtk().event_get_root_coords(event, &x, &y)) return;
    PRESS press;
    press.window = window_holding(watch->top, widget);
    press.at = wxPoint(int(x), int(y));
    press.on_scroll_bar = gtk().type_check_instance_is_a(widget, gtk().scrollbar_get_type()) != 0;
    press.button = int(gtk().gesture_single_get_current_button(gesture));
    watch->handler(press);
}

// The widget is destroyed: its gesture goes with it.
void on_destroyed(void*, void* data) {
    auto* watch = static_cast<WATCH*>(data);
    // Without this a later widget given the same address would count as watched already and get no
    // gesture.
    watched().erase({watch->widget, watch->handler});
    // Gives back the reference that watch_presses got from making the gesture.
    gtk().object_unref(watch->gesture);
    delete watch;
}

}  // namespace

void watch_presses(wxWindow* top, PRESS_HANDLER handler) {
    void* widget = top ? top->GetHandle() : nullptr;
    // The insert comes last, so a call that fails an earlier test leaves no entry; its second is
    // false for a pair already there.
    if (!widget || !gtk().complete || !watched().insert({widget, handler}).second) return;
    void* gesture = gtk().gesture_multi_press_new(widget);
    gtk().gesture_single_set_button(gesture, 0);   // every button
    gtk().set_propagation_phase(gesture, PHASE_CAPTURE);
    auto* watch = new WATCH{top, handler, widget, gesture};
    gtk().signal_connect_data(gesture, "pressed", reinterpret_cast<void*>(&on_pressed), watch, nullptr, 0);
    gtk().signal_connect_data(widget, "destroy", reinterpret_cast<void*>(&on_destroyed), watch, nullptr, 0);
}
