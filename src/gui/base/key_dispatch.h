#pragma once
// Where a key goes. Each window has one owner of its keys: the control that has the
// focus, else the window itself, which answers no editing key. This is the one place
// that decides, for a key typed anywhere, whether it is one of the program's own keys
// (Space plays or stops, W rewinds, Tab, F1, Scroll Lock, Alt+letter opens the menu
// bar) or belongs to the owner; and, for a command fired by a key, whether it may act
// on a window's selection. The application's key filter, the dialogs' key rules and the
// windows' command bindings ask it.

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
