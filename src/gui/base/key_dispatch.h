#pragma once
// Where a key goes. Each window has one owner of its keys: the control that has the
// focus, else the window itself, which answers no editing key. This is the one place
// that decides, for a key typed anywhere, whether it is one of the program's own keys
// (Space plays or stops, W rewinds, Tab, F1, Scroll Lock, Alt+letter opens the menu
// bar) or belongs to the owner; and, for a command fired by a key, whether it may act
// on a window's selection. The application's key filter, the dialogs' key rules and the
// windows' command bindings ask it. A key acts only at a place the user sees: before it
// acts, the owner's current place is brought into view; in the test builds a check of
// that rule runs on every key routed to an owner.
#include <wx/gdicmn.h>

#include <functional>
#include <string>

class wxKeyEvent;
class wxWindow;

// A button of ours (not the toolkit's): it answers Space itself, as the toolkit's
// buttons do, so that Space presses it wherever it has the keys.
class CKeyButton {
public:
    virtual ~CKeyButton() = default;
};

// A tool bar of ours inside a window that takes the keys (the piano roll's): a press on
// it or on one of its tools leaves the keys with the song window itself, as a press on
// any tool bar does; a drop list on it takes them when pressed.
class CToolStrip {
public:
    virtual ~CToolStrip() = default;
};

// A control that owns keys and has a current place inside it, where its keys act (a
// grid's current cell, a list's current row, the chord sheet's cursor, the piano roll's
// current note). A control without one acts where it is itself; the toolkit's tree acts
// at its chosen node.
class CKeyPlace {
public:
    virtual ~CKeyPlace() = default;
    // The current place in the control's client coordinates; empty: the control itself.
    virtual wxRect key_place() const = 0;
    // Scrolls the control so that the current place shows, whole where it fits.
    virtual void show_key_place() = 0;
    // Whether the key acts at the current place; one that moves what the control shows or
    // picks its tool (the piano roll's arrows and tool letters) acts on the control as a whole.
    virtual bool acts_at_place(const wxKeyEvent& /*key*/) const { return true; }
};

enum class KEY_ROUTE {
    TO_OWNER,       // the owner of the keys answers it (the program does nothing)
    PRESSED,        // a button of the toolkit in the main window was pressed here
    PLAY_OR_STOP,
    REWIND,
    TAB,            // moves round the song window's controls
    HELP,
    SCROLL_LOCK,
    MENU_BAR,       // Alt+letter opened the menu bar's menu here
    SWALLOWED,      // typed beneath a modal box: it reaches no window
};

// What a key typed now does; `key` is its key-down or char-hook event, as the
// application's filter sees it first. Presses the button (PRESSED) and opens the menu
// (MENU_BAR) itself; the caller carries out the other program keys.
KEY_ROUTE route_key(const wxKeyEvent& key);

// Where a key typed now at `owner` acts, in screen coordinates: its current place, else
// the window itself.
wxRect key_place_on_screen(const wxWindow* owner);

// Brings the owner's current place into view: the owner scrolls it into its client area,
// then every scrolled window around it scrolls it into its own. route_key does this before
// a key acts; Tab does it for the control it reaches.
void show_key_place(wxWindow* owner);

// A command fired by a key (a Ctrl or Alt chord) that acts on the owner's selection brings
// the owner's current place into view before it acts; called by the command.
void show_command_place();

// What a key typed now at `owner` breaks of the rule, empty when nothing: the owner lies
// in the active window (and in the active song window, inside one), is shown, and its
// current place is in view.
std::string key_rule_breach(const wxWindow* owner);

// The check of that rule on every key the toolkit delivers and route_key gives to an
// owner: `hook` hears each breach (the test builds fail the test that typed the key).
// Without a hook, as in the program, nothing is checked.
using KEY_RULE_HOOK = std::function<void(const std::string& breach)>;
void set_key_rule_hook(KEY_RULE_HOOK hook);

// The window the key typed now came to (the owner of its window's keys), else the
// window with the focus.
wxWindow* key_owner();

// Whether a command running now was fired by a key (an accelerator), not chosen from a
// menu, a tool bar or by code.
bool command_fired_by_key();

// Whether a command running now may act on `window`'s selection: chosen with the mouse
// always; fired by a key only when `window` (or a window inside it) owns the keys.
bool command_may_act_on(const wxWindow* window);

// The key value of the key press the toolkit handles now, 0 when it handles none.
unsigned key_being_pressed();

// Whether Space belongs to the focused `window` rather than to the play key: a text
// field, a button of any kind or a list anywhere, and in a dialog every control that
// answers the key.
bool takes_space_key(const wxWindow* window);

// Window kinds (C++ casts: wxDynamicCast goes by wx class records, which some classes
// answer with a base's record that claims to be a button).
// Every control that takes typed text: text fields, combo box and spin control entries.
bool is_edit_window(const wxWindow* window);
// Push buttons, check boxes and radio buttons, the toolkit's and ours.
bool is_button_window(const wxWindow* window);
bool is_listbox_window(const wxWindow* window);
