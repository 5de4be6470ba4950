#include "gui/base/key_dispatch.h"

#include "gui/base/modal_boxes.h"
#include "gui/base/toolkit_calls.h"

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
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include <cctype>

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

bool in_dialog(const wxWindow* w) {
    return dynamic_cast<const wxDialog*>(wxGetTopLevelParent(const_cast<wxWindow*>(w))) != nullptr;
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
