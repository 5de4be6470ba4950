#include "gui/base/key_dispatch.h"

#include "gui/base/CSongWindowView.h"
#include "gui/base/modal_boxes.h"
#include "gui/base/toolkit_calls.h"

#include <wx/accel.h>
#include <wx/anybutton.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/popupwin.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>
#include <utility>

namespace {

constexpr int GDK_KEY_PRESS = 8;
constexpr unsigned GDK_MOD1_MASK = 1u << 3;   // Alt

struct GTK_CALLS : TOOLKIT_CALLS {
    void* (*current_event)() = nullptr;
    int (*event_type)(const void*) = nullptr;
    int (*event_keyval)(const void*, unsigned*) = nullptr;
    unsigned (*event_time)(const void*) = nullptr;
    void (*free_event)(void*) = nullptr;
    void (*activate_focus)(void*) = nullptr;
    int (*mnemonic_activate)(void*, unsigned, unsigned) = nullptr;
    GTK_CALLS() {
        find(current_event, "gtk_get_current_event");
        find(event_type, "gdk_event_get_event_type");
        find(event_keyval, "gdk_event_get_keyval");
        find(event_time, "gdk_event_get_time");
        find(free_event, "gdk_event_free");
        find(activate_focus, "gtk_window_activate_focus");
        find(mnemonic_activate, "gtk_window_mnemonic_activate");
    }
};

const GTK_CALLS& gtk() {
    static const GTK_CALLS calls;
    return calls;
}

// The key press the toolkit handles now; false when it handles none.
struct KEY_PRESS {
    unsigned keyval = 0;
    unsigned time = 0;
};
bool current_key_press(KEY_PRESS& press) {
    if (!gtk().complete) return false;
    void* event = gtk().current_event();
    if (!event) return false;
    const bool key = gtk().event_type(event) == GDK_KEY_PRESS && gtk().event_keyval(event, &press.keyval);
    if (key) press.time = gtk().event_time(event);
    gtk().free_event(event);
    return key;
}

// The key the application's filter saw last: a command that runs while the toolkit
// still handles that very press was fired by it (an accelerator); a key chosen in an
// open menu never passes the filter.
struct SEEN_KEY {
    KEY_PRESS press;
    bool valid = false;
    wxWeakRef<wxWindow> owner;
};
SEEN_KEY g_seen;

void note_key(wxWindow* owner) {
    KEY_PRESS press;
    g_seen.valid = current_key_press(press);
    g_seen.press = press;
    g_seen.owner = owner;
}

bool inside(const wxWindow* window, const wxWindow* outer) {
    for (; window; window = window->GetParent())
        if (window == outer) return true;
    return false;
}

// A key that came to a window beneath the modal box that runs: the box holds the input.
bool beneath_modal_box(const wxWindow* target) {
    const wxDialog* box = innermost_modal_box();
    return box && target && !inside(target, box);
}

bool toolkit_button(const wxWindow* w) {
    return dynamic_cast<const wxAnyButton*>(w) || dynamic_cast<const wxCheckBox*>(w) ||
           dynamic_cast<const wxRadioButton*>(w);
}

// Space on a check box, radio button or push button of the toolkit in a window with a
// menu bar: the bar's Space (Play) would take the key, since the toolkit looks for a menu
// key before it lets the control answer Space itself. The control is activated here,
// as the toolkit's own Space does it.
bool press_toolkit_button(const wxWindow* focus) {
    if (!toolkit_button(focus) || !gtk().complete) return false;
    const auto* frame = dynamic_cast<const wxFrame*>(wxGetTopLevelParent(const_cast<wxWindow*>(focus)));
    if (!frame || !frame->GetMenuBar()) return false;
    gtk().activate_focus(frame->GetHandle());
    return true;
}

// The frame holding `w`. A drop list's list, once dropped, is a window of its own above
// the box (which the toolkit may leave with the keys): its frame is the box's. A dialog
// has none.
const wxFrame* frame_around(const wxWindow* w) {
    for (; w; w = w->GetParent()) {
        if (!w->IsTopLevel()) continue;
        if (!dynamic_cast<const wxPopupWindow*>(w)) return dynamic_cast<const wxFrame*>(w);
    }
    return nullptr;
}

// Alt+letter opens the menu of the window's menu bar with that mnemonic, whatever
// control has the keys (a drop list would take the letter for its own search).
bool open_menu_bar(const wxKeyEvent& key, const wxWindow* target) {
    const int code = key.GetKeyCode();
    if (key.GetModifiers() != wxMOD_ALT || code >= 128 || !std::isalpha(code) || !gtk().complete) return false;
    const wxFrame* frame = frame_around(target);
    if (!frame || !frame->GetMenuBar()) return false;
    return gtk().mnemonic_activate(frame->GetHandle(), unsigned(std::tolower(code)), GDK_MOD1_MASK) != 0;
}

// ---- the current place ----------------------------------------------------------------

KEY_RULE_HOOK g_rule_hook;

wxTreeItemId chosen_node(const wxTreeCtrl& tree) {
    const wxTreeItemId focused = tree.GetFocusedItem();
    return focused.IsOk() ? focused : tree.GetSelection();
}

wxRect client_on_screen(const wxWindow* w) { return wxRect(w->ClientToScreen(wxPoint(0, 0)), w->GetClientSize()); }

// The place in the owner's client coordinates; empty: the owner itself.
wxRect place_in_owner(const wxWindow* owner) {
    if (const auto* place = dynamic_cast<const CKeyPlace*>(owner)) return place->key_place();
    if (const auto* tree = dynamic_cast<const wxTreeCtrl*>(owner)) {
        wxRect node;
        const wxTreeItemId item = chosen_node(*tree);
        if (item.IsOk() && tree->GetBoundingRect(item, node, true)) return node;
    }
    return {};
}

// What the user sees of a place (screen coordinates) inside `owner`: the owner's client
// area, when the place lies inside it, cut by every window around it up to its top-level
// window. Empty when nothing shows.
wxRect visible_area(const wxWindow* owner, bool inside_owner) {
    // A frame's menu bar lies above the frame's client area; the keys it takes move in the
    // menu it holds open, which shows over everything.
    if (dynamic_cast<const wxMenuBar*>(owner)) return owner->GetScreenRect();
    wxRect area = inside_owner ? client_on_screen(owner) : wxRect(wxPoint(-1000000, -1000000), wxSize(2000000, 2000000));
    for (const wxWindow* w = owner->GetParent(); w; w = w->IsTopLevel() ? nullptr : w->GetParent())
        area.Intersect(client_on_screen(w));
    return area;
}

// Scrolls `scrolled` (a window that scrolls its content, `w` itself) by whole units so
// that `place` (screen coordinates) lies in its client area, its top left corner kept in
// view where the place is larger.
void scroll_into(wxWindow* w, wxScrollHelper& scrolled, const wxRect& place) {
    const wxRect view = client_on_screen(w);
    const auto offset = [](int start, int size, int view_start, int view_size) {
        if (start < view_start) return start - view_start;
        if (start + size > view_start + view_size) return std::min(start + size - (view_start + view_size), start - view_start);
        return 0;
    };
    const int dx = offset(place.x, place.width, view.x, view.width);
    const int dy = offset(place.y, place.height, view.y, view.height);
    int unit_x = 0, unit_y = 0;
    scrolled.GetScrollPixelsPerUnit(&unit_x, &unit_y);
    const auto units = [](int pixels, int unit) {
        if (unit <= 0 || pixels == 0) return 0;
        return pixels > 0 ? (pixels + unit - 1) / unit : -((-pixels + unit - 1) / unit);
    };
    const int ux = units(dx, unit_x), uy = units(dy, unit_y);
    if (!ux && !uy) return;
    const wxPoint start = scrolled.GetViewStart();
    scrolled.Scroll(ux ? start.x + ux : -1, uy ? start.y + uy : -1);
}

std::string describe(const wxWindow* w) {
    if (!w) return "no window";
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*w).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : typeid(*w).name();
    std::free(name);
    const wxString label = w->GetLabel();
    if (!label.empty()) text += " \"" + label.utf8_string() + "\"";
    return text;
}

// The top-level window the keys of `w` belong to: a drop list's list counts as the window
// of its box.
const wxWindow* key_window_of(const wxWindow* w) {
    for (; w; w = w->GetParent())
        if (w->IsTopLevel() && !dynamic_cast<const wxPopupWindow*>(w)) return w;
    return nullptr;
}

// Whether a part of `shown` at least half as large as `whole` (or as `area`, where the
// whole is larger) shows each way.
bool mostly_shown(const wxRect& shown, const wxRect& whole, const wxRect& area) {
    if (shown.IsEmpty()) return false;
    return shown.width * 2 >= std::min(whole.width, area.width) && shown.height * 2 >= std::min(whole.height, area.height);
}

bool in_dialog(const wxWindow* w) {
    return dynamic_cast<const wxDialog*>(wxGetTopLevelParent(const_cast<wxWindow*>(w))) != nullptr;
}

}  // namespace

namespace {

// What the program does with a key-down itself, or TO_OWNER.
KEY_ROUTE program_key(const wxKeyEvent& key, const wxWindow* focus, const wxWindow* target, wxWindow* owner, bool boxed) {
    const int modifiers = key.GetModifiers() & (wxMOD_CONTROL | wxMOD_ALT | wxMOD_SHIFT);
    switch (key.GetKeyCode()) {
        case WXK_SPACE:
            if (modifiers) return KEY_ROUTE::TO_OWNER;
            if (press_toolkit_button(owner)) return KEY_ROUTE::PRESSED;
            // Beneath a modal box the song does not play: Space is the box's.
            if (boxed || takes_space_key(focus) || takes_space_key(target)) return KEY_ROUTE::TO_OWNER;
            return KEY_ROUTE::PLAY_OR_STOP;
        case 'W':
            if (modifiers || boxed || is_edit_window(focus) || is_edit_window(target)) return KEY_ROUTE::TO_OWNER;
            return KEY_ROUTE::REWIND;
        case WXK_TAB: return (modifiers & ~wxMOD_SHIFT) ? KEY_ROUTE::TO_OWNER : KEY_ROUTE::TAB;
        case WXK_SCROLL: return KEY_ROUTE::SCROLL_LOCK;
        case WXK_F1: return modifiers ? KEY_ROUTE::TO_OWNER : KEY_ROUTE::HELP;
        default: return KEY_ROUTE::TO_OWNER;
    }
}

// A key that only changes what the next key or press means.
bool modifier_key(int code) {
    switch (code) {
        case WXK_NONE:
        case WXK_SHIFT:
        case WXK_CONTROL:
        case WXK_ALT:
        case WXK_WINDOWS_LEFT:
        case WXK_WINDOWS_RIGHT:
        case WXK_CAPITAL:
        case WXK_NUMLOCK:
        case WXK_SCROLL: return true;
        default: return false;
    }
}

std::string key_name(const wxKeyEvent& key) {
    int flags = 0;
    if (key.ControlDown()) flags |= wxACCEL_CTRL;
    if (key.AltDown()) flags |= wxACCEL_ALT;
    if (key.ShiftDown()) flags |= wxACCEL_SHIFT;
    return wxAcceleratorEntry(flags, key.GetKeyCode()).ToString().utf8_string();
}

// Where a key acts, for the rule: at the owner's current place, on the owner as a whole,
// or through a command of the window (a Ctrl or Alt chord), which shows what it acts on itself.
enum class KEY_ACTS { AT_PLACE, ON_OWNER, BY_COMMAND };

std::string rule_breach(const wxWindow* owner, KEY_ACTS acts) {
    if (!owner) return "the key came to no window";
    // A drop list's list holds the keys while it is up, over a window that the toolkit no
    // longer calls active.
    auto* top = dynamic_cast<wxTopLevelWindow*>(const_cast<wxWindow*>(key_window_of(owner)));
    const bool dropped = wxGetTopLevelParent(const_cast<wxWindow*>(owner)) != top;
    if (!top || (!dropped && !top->IsActive()))
        return "the key came to " + describe(owner) + " in a window that is not the active one";
    for (const wxWindow* w = owner; w && !w->IsTopLevel(); w = w->GetParent())
        if (const auto* frame = dynamic_cast<const CSongChildFrame*>(w)) {
            if (!frame->is_active()) return "the key came to " + describe(owner) + " in a song window that is not the active one";
            break;
        }
    if (!owner->IsShownOnScreen()) return "the key came to " + describe(owner) + ", which is not shown";
    if (acts == KEY_ACTS::BY_COMMAND) return {};
    const bool inside = acts == KEY_ACTS::AT_PLACE && !place_in_owner(owner).IsEmpty();
    const wxRect place = inside ? key_place_on_screen(owner) : owner->GetScreenRect();
    const wxRect area = visible_area(owner, inside);
    if (!mostly_shown(wxRect(place).Intersect(area), place, area))
        return "the key came to " + describe(owner) + (inside ? ", whose current place" : ", which") + " is out of view";
    return {};
}

}  // namespace

KEY_ROUTE route_key(const wxKeyEvent& key) {
    wxWindow* focus = wxWindow::FindFocus();
    // The window the key came to counts too: a dialog's first field that the toolkit
    // focused by itself may not be the focus wx knows of yet.
    auto* target = dynamic_cast<wxWindow*>(key.GetEventObject());
    wxWindow* owner = target ? target : focus;
    note_key(owner);
    if (beneath_modal_box(owner)) return KEY_ROUTE::SWALLOWED;
    const bool boxed = innermost_modal_box() != nullptr;
    // The char hook comes first, before any window: the menu bar's letters are decided
    // there; the program's other keys on the key-down that follows, as the owner would.
    if (key.GetEventType() == wxEVT_CHAR_HOOK)
        return !boxed && open_menu_bar(key, owner) ? KEY_ROUTE::MENU_BAR : KEY_ROUTE::TO_OWNER;
    const KEY_ROUTE route = program_key(key, focus, target, owner, boxed);
    // A key the user typed acts where the user sees it: the owner's place comes into view
    // first (Tab, which moves from there, too).
    if ((route == KEY_ROUTE::TO_OWNER || route == KEY_ROUTE::TAB) && g_seen.valid && !modifier_key(key.GetKeyCode())) {
        const auto* place = dynamic_cast<const CKeyPlace*>(owner);
        KEY_ACTS acts = !place || place->acts_at_place(key) ? KEY_ACTS::AT_PLACE : KEY_ACTS::ON_OWNER;
        // A chord fires a command: one that moves to another window must not scroll this
        // one; one that acts on the owner's selection shows it then (show_command_place).
        if (key.ControlDown() || key.AltDown()) acts = KEY_ACTS::BY_COMMAND;
        if (acts == KEY_ACTS::AT_PLACE) show_key_place(owner);
        if (g_rule_hook)
            if (const std::string breach = rule_breach(owner, acts); !breach.empty()) g_rule_hook(key_name(key) + ": " + breach);
    }
    return route;
}

wxRect key_place_on_screen(const wxWindow* owner) {
    if (!owner) return {};
    const wxRect place = place_in_owner(owner);
    if (place.IsEmpty()) return owner->GetScreenRect();
    return wxRect(owner->ClientToScreen(place.GetPosition()), place.GetSize());
}

void show_key_place(wxWindow* owner) {
    if (!owner) return;
    if (auto* place = dynamic_cast<CKeyPlace*>(owner)) {
        place->show_key_place();
    } else if (auto* tree = dynamic_cast<wxTreeCtrl*>(owner)) {
        const wxTreeItemId item = chosen_node(*tree);
        if (item.IsOk()) tree->EnsureVisible(item);
    }
    for (wxWindow* w = owner->GetParent(); w && !w->IsTopLevel(); w = w->GetParent())
        if (auto* scrolled = dynamic_cast<wxScrollHelper*>(w); scrolled && scrolled->GetTargetWindow() == w)
            scroll_into(w, *scrolled, key_place_on_screen(owner));
}

std::string key_rule_breach(const wxWindow* owner) { return rule_breach(owner, KEY_ACTS::AT_PLACE); }

void show_command_place() {
    if (command_fired_by_key()) show_key_place(key_owner());
}

void set_key_rule_hook(KEY_RULE_HOOK hook) { g_rule_hook = std::move(hook); }

wxWindow* key_owner() { return command_fired_by_key() && g_seen.owner ? g_seen.owner.get() : wxWindow::FindFocus(); }

bool command_fired_by_key() {
    KEY_PRESS now;
    return g_seen.valid && current_key_press(now) && now.keyval == g_seen.press.keyval && now.time == g_seen.press.time;
}

bool command_may_act_on(const wxWindow* window) { return !command_fired_by_key() || inside(key_owner(), window); }

unsigned key_being_pressed() {
    KEY_PRESS press;
    return current_key_press(press) ? press.keyval : 0;
}

// In a dialog GTK gives Space to more controls: a drop list opens, a tree row toggles,
// a slider or spin arrows step, and a list view (whose rows are a window inside it) chooses.
bool takes_space_key(const wxWindow* w) {
    if (!w) return false;
    if (is_edit_window(w) || is_button_window(w) || is_listbox_window(w)) return true;
    if (!in_dialog(w)) return false;
    return dynamic_cast<const wxChoice*>(w) || dynamic_cast<const wxSlider*>(w) ||
           dynamic_cast<const wxSpinButton*>(w) || dynamic_cast<const wxTreeCtrl*>(w) ||
           dynamic_cast<const wxListCtrl*>(w->GetParent());
}

bool is_edit_window(const wxWindow* w) {
    return dynamic_cast<const wxTextEntry*>(w) || dynamic_cast<const wxTextCtrl*>(w) ||
           dynamic_cast<const wxComboBox*>(w) || dynamic_cast<const wxSpinCtrlBase*>(w);
}

bool is_button_window(const wxWindow* w) { return toolkit_button(w) || dynamic_cast<const CKeyButton*>(w); }

bool is_listbox_window(const wxWindow* w) {
    return dynamic_cast<const wxListBox*>(w) || dynamic_cast<const wxListCtrl*>(w);
}
