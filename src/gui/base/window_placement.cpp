#include "gui/base/window_placement.h"

#include "gui/base/toolkit_calls.h"
#include "gui/base/first_show.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <map>
#include <string>
#include <memory>

namespace {

struct GDK_RECTANGLE {
    int x, y, width, height;
};

// The GTK calls that read a shown window's frame and move it, found in the toolkit wx
// already loaded (its development headers are not part of the build).
struct GTK_CALLS : TOOLKIT_CALLS {
    void* (*widget_get_window)(void*) = nullptr;
    int (*window_get_width)(void*) = nullptr;
    int (*window_get_height)(void*) = nullptr;
    int (*widget_get_mapped)(void*) = nullptr;
    void (*window_get_frame_extents)(void*, GDK_RECTANGLE*) = nullptr;
    void (*window_move)(void*, int, int) = nullptr;
    void (*widget_realize)(void*) = nullptr;
    unsigned (*signal_lookup)(const char*, unsigned long) = nullptr;
    unsigned long (*widget_get_type)() = nullptr;
    unsigned long (*signal_add_emission_hook)(unsigned, unsigned, void*, void*, void*) = nullptr;
    void* (*value_peek_pointer)(const void*) = nullptr;
    void* (*screen_get_default)() = nullptr;
    const char* (*window_manager_name)(void*) = nullptr;
    int (*widget_get_realized)(void*) = nullptr;
    void (*window_raise)(void*) = nullptr;
    int (*window_get_origin)(void*, int*, int*) = nullptr;
    int (*window_get_decorated)(void*) = nullptr;
    int (*window_get_decorations)(void*, unsigned*) = nullptr;

    GTK_CALLS() {
        find(widget_get_window, "gtk_widget_get_window");
        find(window_get_width, "gdk_window_get_width");
        find(window_get_height, "gdk_window_get_height");
        find(widget_get_mapped, "gtk_widget_get_mapped");
        find(window_get_frame_extents, "gdk_window_get_frame_extents");
        find(window_move, "gtk_window_move");
        find(widget_realize, "gtk_widget_realize");
        find(signal_lookup, "g_signal_lookup");
        find(widget_get_type, "gtk_widget_get_type");
        find(signal_add_emission_hook, "g_signal_add_emission_hook");
        find(value_peek_pointer, "g_value_peek_pointer");
        find(screen_get_default, "gdk_screen_get_default");
        find(window_manager_name, "gdk_x11_screen_get_window_manager_name");
        find(widget_get_realized, "gtk_widget_get_realized");
        find(window_raise, "gdk_window_raise");
        find(window_get_origin, "gdk_window_get_origin");
        find(window_get_decorated, "gtk_window_get_decorated");
        find(window_get_decorations, "gdk_window_get_decorations");
    }
};

const GTK_CALLS& gtk() {
    static const GTK_CALLS calls;
    return calls;
}

PLACE_RECT from_wx(const wxRect& r) { return {r.x, r.y, r.width, r.height}; }

bool on_screen(const wxTopLevelWindow* window) {
    void* widget = window->GetHandle();
    return gtk().complete && widget && gtk().widget_get_mapped(widget) && gtk().widget_get_window(widget);
}

// Where a window is asked to go: over its owner (over the work area without one).
struct PLACEMENT {
    wxWeakRef<wxTopLevelWindow> owner;
};

PLACE_RECT target_for(const PLACE_RECT& frame, const PLACEMENT& placement) {
    const wxTopLevelWindow* owner = placement.owner.get();
    if (!owner) return place_over_owner(frame.width, frame.height, nullptr, work_area_at(frame.x, frame.y));
    const PLACE_RECT around = frame_rect(owner);
    return place_over_owner(frame.width, frame.height, &around,
                            work_area_at(around.x + around.width / 2, around.y + around.height / 2));
}

// The window's own size on the screen (without the window manager's frame).
wxSize own_size(const wxTopLevelWindow* window) {
    void* own = gtk().widget_get_window(window->GetHandle());
    return wxSize(gtk().window_get_width(own), gtk().window_get_height(own));
}

// The window manager's edges around a window (its frame less the window itself), as the
// last framed window showed them: a window not shown yet is put where its frame goes
// with them, once, instead of being moved when the window manager has framed it.
struct FRAME_EDGES {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool seen = false, from_maximised = false;
};
FRAME_EDGES g_edges;
constexpr int LARGEST_FRAME_EDGES = 100;

// Notes the edges of a window that shows framed. A maximised window's may lack the
// side edges: they count only until another window showed its own.
void note_edges(const wxTopLevelWindow* window, const PLACE_RECT& frame) {
    const bool maximised = window->IsMaximized() || window->IsFullScreen();
    if (maximised && g_edges.seen && !g_edges.from_maximised) return;
    int x = 0, y = 0;
    gtk().window_get_origin(gtk().widget_get_window(window->GetHandle()), &x, &y);
    const wxSize own = own_size(window);
    const FRAME_EDGES edges{x - frame.x, y - frame.y, frame.x + frame.width - x - own.x,
                            frame.y + frame.height - y - own.y, true, maximised};
    for (int edge : {edges.left, edges.top, edges.right, edges.bottom})
        if (edge < 0 || edge > LARGEST_FRAME_EDGES) return;
    g_edges = edges;
}

// The frame a window not shown yet will have: wx's rectangle, grown by the edges a
// framed window showed where wx counts none (its size is its client size).
PLACE_RECT expected_frame(const wxTopLevelWindow* window) {
    PLACE_RECT frame = from_wx(window->GetRect());
    if (g_edges.seen && window->GetSize() == window->GetClientSize()) {
        frame.width += g_edges.left + g_edges.right;
        frame.height += g_edges.top + g_edges.bottom;
    }
    return frame;
}

// Moves and fits a window that shows, its frame read as `frame`, to where its frame goes;
// false when it is there.
bool place_shown(wxTopLevelWindow* window, const PLACEMENT& placement, const PLACE_RECT& frame) {
    const PLACE_RECT target = target_for(frame, placement);
    bool placed = false;
    if (target.width != frame.width || target.height != frame.height) {
        const wxSize client = window->GetClientSize();
        window->SetClientSize(client.x - (frame.width - target.width), client.y - (frame.height - target.height));
        placed = true;
    }
    constexpr int SLACK = 1;   // a pixel of rounding in the centring is no reason to move
    if (std::abs(target.x - frame.x) > SLACK || std::abs(target.y - frame.y) > SLACK) {
        gtk().window_move(window->GetHandle(), target.x, target.y);   // the frame's corner goes there
        placed = true;
    }
    return placed;
}

// A window waiting to be put where it was asked to go once it shows at its own size:
// the first of a kind shows at another size first, before wx knows the frame's size.
// The window manager frames a window some time after it maps, and tells of the frame by
// no event that reaches wx when the window's own position stays, and a window may take
// its final size after it shows: the watch also looks every moment for a while.
struct SHOW_WATCH {
    PLACEMENT placement;
    bool armed = false;
    int looks_left = 0;
    PLACE_RECT placed;   // its frame once it lay where it goes
    wxTimer timer;
};
constexpr int LOOK_MS = 50;
constexpr int LOOKS = 200;   // 10 s: far beyond the time a window manager takes to frame a window
std::map<const wxTopLevelWindow*, std::shared_ptr<SHOW_WATCH>> g_watches;

bool window_manager_runs() {
    const char* name = gtk().window_manager_name(gtk().screen_get_default());
    return name && std::string(name) != "unknown";
}

// A window that asked the window manager for no title bar and no border (a box without
// a caption, as the progress box): its frame is the window itself.
bool undecorated(const wxTopLevelWindow* window) {
    void* widget = window->GetHandle();
    if (!gtk().window_get_decorated(widget)) return true;
    unsigned decorations = 0;
    return gtk().window_get_decorations(gtk().widget_get_window(widget), &decorations) && decorations == 0;
}

// Shown at its own size in its frame: the window inside a frame no larger than a window
// manager's frame is, and framed where a window manager runs (unless it asked for no
// frame). Until then it may be at the toolkit's first guess of a size (a 2 x 1 window
// in a frame of the smallest dialog), or mapped and not yet framed. The frame is read
// from the display each time, and the window manager frames a window in steps (a new
// frame is made 1 x 1, then sized): what is placed is the frame judged here, read once.
bool at_own_size(const wxTopLevelWindow* window, const PLACE_RECT& frame) {
    const wxSize own = own_size(window);
    // The first guess, in a frame as small when none is there yet, is no window's size:
    // placed by it, a file dialog went to the middle of the screen at its corner.
    constexpr int SMALLEST_OWN = 8;
    if (own.x < SMALLEST_OWN || own.y < SMALLEST_OWN) return false;
    const int across = frame.width - own.x, down = frame.height - own.y;
    if (across < 0 || down < 0 || across > LARGEST_FRAME_EDGES || down > LARGEST_FRAME_EDGES) return false;
    return across + down > 0 || !window_manager_runs() || undecorated(window);
}

// Ends the watch: the window stays where it lies, but for what the user or its own code does.
void end_watch(SHOW_WATCH& watch) {
    watch.armed = false;
    watch.looks_left = 0;
    watch.timer.Stop();
}

void on_shown_change(wxTopLevelWindow* window, SHOW_WATCH& watch) {
    if (!on_screen(window)) return;
    const PLACE_RECT frame = frame_rect(window);
    if (!at_own_size(window, frame)) return;
    if (window_manager_runs()) note_edges(window, frame);
    // Once it lies where it goes a move is the user's; a new size soon after is the
    // window's own layout finishing, and it goes where that size goes.
    const bool resized = frame.width != watch.placed.width || frame.height != watch.placed.height;
    if (!watch.armed && (watch.looks_left <= 0 || !resized)) return;
    if (place_shown(window, watch.placement, frame)) return;
    watch.armed = false;
    watch.placed = frame;
}

// Every window's map, seen by the toolkit: a window shown where it was asked to go at its
// own size has no move or size to tell wx of, and the desktop's message box none at all.
int on_any_map(void*, unsigned, const void* params, void*) {
    void* widget = gtk().value_peek_pointer(params);   // the first: the widget mapped
    for (const auto& [window, watch] : g_watches)
        if (window->GetHandle() == widget) {
            const std::shared_ptr<SHOW_WATCH> kept = watch;   // the placement may end the watch
            on_shown_change(const_cast<wxTopLevelWindow*>(window), *kept);
            break;
        }
    return 1;   // stays for the next map
}

// A press or key of the user's in a window ends its watch: a window the user acts in is
// never moved under the next click (a new size of its own, as Advanced >> gives MIDI To
// Style, grows it where it lies).
class UserInputEndsWatch : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (g_watches.empty() || (type != wxEVT_LEFT_DOWN && type != wxEVT_RIGHT_DOWN && type != wxEVT_MIDDLE_DOWN &&
                                  type != wxEVT_LEFT_DCLICK && type != wxEVT_KEY_DOWN))
            return Event_Skip;
        auto* target = dynamic_cast<wxWindow*>(event.GetEventObject());
        auto* top = target ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(target)) : nullptr;
        if (const auto found = g_watches.find(top); found != g_watches.end()) end_watch(*found->second);
        return Event_Skip;
    }
};

void watch_maps() {
    static bool watching = false;
    if (watching) return;
    watching = true;
    const unsigned map_event = gtk().signal_lookup("map-event", gtk().widget_get_type());
    gtk().signal_add_emission_hook(map_event, 0, reinterpret_cast<void*>(&on_any_map), nullptr, nullptr);
    wxEvtHandler::AddFilter(new UserInputEndsWatch);   // for the program's lifetime
}

void watch_show(wxTopLevelWindow* window, const PLACEMENT& placement) {
    if (!gtk().complete) return;
    watch_maps();
    std::shared_ptr<SHOW_WATCH>& watch = g_watches[window];
    if (!watch) {
        watch = std::make_shared<SHOW_WATCH>();
        const std::weak_ptr<SHOW_WATCH> weak = watch;
        const auto check = [window, weak](wxEvent& event) {
            event.Skip();
            if (const auto w = weak.lock(); w && event.GetEventObject() == window) on_shown_change(window, *w);
        };
        window->Bind(wxEVT_MOVE, check);
        window->Bind(wxEVT_SIZE, check);
        window->Bind(wxEVT_SHOW, check);
        watch->timer.Bind(wxEVT_TIMER, [window, weak](wxTimerEvent&) {
            const auto w = weak.lock();
            if (!w) return;
            if (--w->looks_left <= 0) {
                w->armed = false;
                w->timer.Stop();
            }
            on_shown_change(window, *w);
        });
        window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& event) {
            event.Skip();
            if (event.GetEventObject() == window) g_watches.erase(window);
        });
    }
    watch->placement = placement;
    watch->armed = true;
    watch->looks_left = LOOKS;
    watch->timer.Start(LOOK_MS);
}

// The first window of a kind that wx shows unrealized it realizes at once and maps only
// once the window manager has told it the frame's size; GTK then maps it where the
// toolkit made it, at the screen's corner, at its smallest size. Realized here at its
// own size (not the 2 x 1 pixels wx would give it first), it is mapped at once, where it
// was put.
void realize_at_own_size(wxTopLevelWindow* window) {
    void* widget = window->GetHandle();
    if (!gtk().complete || !widget || gtk().widget_get_realized(widget)) return;
    allocate_before_first_show(window);
    gtk().widget_realize(widget);
}

void place(wxTopLevelWindow* window, const PLACEMENT& placement) {
    if (!window->GetHandle()) {   // the desktop's message box, made as it shows
        watch_show(window, placement);
        return;
    }
    if (on_screen(window)) {
        // Not yet at its own size (a file dialog mapped at the toolkit's first guess), it
        // is put in place once it is.
        if (const PLACE_RECT frame = frame_rect(window); at_own_size(window, frame))
            place_shown(window, placement, frame);
        else
            watch_show(window, placement);
        return;
    }
    // The owner shows framed: its edges are the window manager's.
    if (const wxTopLevelWindow* owner = placement.owner.get();
        owner && on_screen(owner) && window_manager_runs())
        if (const PLACE_RECT frame = frame_rect(owner); at_own_size(owner, frame)) note_edges(owner, frame);
    // The frame's corner goes where the frame goes; the window keeps its own size unless
    // the work area makes it smaller.
    const PLACE_RECT frame = expected_frame(window), rect = from_wx(window->GetRect());
    const PLACE_RECT target = target_for(frame, placement);
    window->SetSize(target.x, target.y, target.width - (frame.width - rect.width),
                    target.height - (frame.height - rect.height));
    realize_at_own_size(window);
    watch_show(window, placement);
}

}  // namespace

wxTopLevelWindow* asking_window(wxWindow* asker) {
    wxWindow* top = asker ? wxGetTopLevelParent(asker) : nullptr;
    if (!top)
        if (wxWindow* active = wxGetActiveWindow()) top = wxGetTopLevelParent(active);
    if (!top && wxTheApp) top = wxTheApp->GetTopWindow();
    auto* window = dynamic_cast<wxTopLevelWindow*>(top);
    return window && window->IsShown() ? window : nullptr;
}

void place_over_owner(wxTopLevelWindow* window, wxWindow* owner) {
    if (!window) return;
    PLACEMENT placement;
    wxTopLevelWindow* over = asking_window(owner);
    if (over != window) placement.owner = over;
    place(window, placement);
}

PLACE_RECT work_area_at(int x, int y) {
    const int index = wxDisplay::GetFromPoint(wxPoint(x, y));
    return from_wx(wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea());
}

void raise_keeping_keyboard(wxTopLevelWindow* window) {
    if (window && on_screen(window)) gtk().window_raise(gtk().widget_get_window(window->GetHandle()));
}

bool window_placed(const wxTopLevelWindow* window) {
    if (!window || !on_screen(window)) return false;
    const auto found = g_watches.find(window);
    return found == g_watches.end() || !found->second->armed;
}

PLACE_RECT frame_rect(const wxTopLevelWindow* window) {
    if (!window) return {};
    if (!on_screen(window)) return from_wx(window->GetRect());
    GDK_RECTANGLE r{};
    gtk().window_get_frame_extents(gtk().widget_get_window(window->GetHandle()), &r);
    return {r.x, r.y, r.width, r.height};
}
