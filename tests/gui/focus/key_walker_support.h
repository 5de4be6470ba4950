#pragma once
// What the key walkers share: the keys of the program's own tables (the menu bar's
// accelerators and mnemonics, the style tree's node menus), the places a user presses in
// a window, found among the window's controls as they stand, and what of a song a key may
// change. Nothing here lists keys or places of its own.
#include "focus_support.h"

#include <wx/gdicmn.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

class CSongTreeView;
class CVorbelDoc;
class wxMenu;
class wxMenuItem;
class wxView;
class wxWindow;

namespace key_walker {

struct TABLE_KEY {
    int code = 0;        // as the display's keyboard types it (letters in lower case)
    int modifiers = 0;   // wxMOD_SHIFT, wxMOD_CONTROL, wxMOD_ALT
    int command = 0;     // the menu id it runs
    std::string keys;    // "Ctrl+X"
    std::string item;    // "Edit > Cut", "style tree > Delete This Riff"
    bool opens_dialog = false;   // its item's text ends with "..."
};

// Every accelerator the main window's menu bar shows, in menu order.
std::vector<TABLE_KEY> menu_bar_keys();
// Alt and the mnemonic of each of the menu bar's menus.
std::vector<TABLE_KEY> menu_bar_mnemonics();

// The way to an item of the menu bar by its letters: Alt and its menu's letter, then the
// letter of each submenu's title on the way and the item's own.
struct MENU_PATH {
    wxMenu* menu = nullptr;                  // the bar's menu
    int menu_letter = 0;                     // lower case
    std::vector<wxMenuItem*> items;          // the submenus' titles on the way, then the item
    std::vector<int> letters;                // each one's letter, lower case (or a digit)
    std::string keys;                        // "Alt+Y, C, S"
    std::string item;                        // "Styles > Compose > Compose Selected Tracks"
};
// Every item of the bar's menus that its letters reach, in menu order.
std::vector<MENU_PATH> menu_letter_paths();
// Every key the style tree's node menus show, for every kind of node.
std::vector<TABLE_KEY> style_tree_keys();
// The keys that act on what owns the keys, one row a key: the style tree's, the menu
// bar's that run a command of the tree's table (Edit's Cut, Copy, Paste), and Play's
// (Space). The menu bar's other keys run commands of the song (Undo, Select All on the
// song's measures and tracks, Compose ...) or of the program, whoever owns the keys.
std::vector<TABLE_KEY> owner_keys();

enum class PLACE_KIND {
    CONTROL,
    TREE,
    LABEL,
    BACKGROUND,
    SASH,
    VERTICAL_SCROLL_BAR,
    HORIZONTAL_SCROLL_BAR,
    EMPTY_TAB_STRIP,
    GREYED_CONTROL,
    TOOL_BAR,
    TRANSPORT_BAR,
};
const char* place_kind_name(PLACE_KIND kind);

struct PLACE {
    PLACE_KIND kind = PLACE_KIND::BACKGROUND;
    std::string name;             // the kind, with a control's class
    wxWindow* window = nullptr;   // the window pressed (a native scroll bar's: the window it scrolls)
    wxPoint at;                   // in the window's client coordinates
    bool takes_keys() const { return kind == PLACE_KIND::CONTROL || kind == PLACE_KIND::TREE; }
};

// The places of the window (a song window's frame) that the display shows now, one of
// each kind and one control of each class; with the transport bar's.
std::vector<PLACE> places(wxWindow* window);
// The place of that name among places(window), or one of no kind when none is.
PLACE find_place(wxWindow* window, const std::string& name);
// The window's C++ class.
std::string class_of(const wxWindow* window);
// Whether the display shows at least a few pixels of the window.
bool shown_to_user(const wxWindow* window);
// A real press and release of the mouse's left button at the place.
bool press(const PLACE& place);

// The window's page scrolled as far up (or down) as it goes; false when it has no
// vertical scroll range.
bool scroll_to(wxWindow* page, bool bottom);

// ---- the other input means -------------------------------------------------------------

// The windows of the window a user turns the wheel over: every shown one with more to show
// than it shows (a page, a grid, the chord sheet, the tree), each with a point over it.
std::vector<PLACE> wheel_places(wxWindow* window);
// The shown pages (panels that scroll their controls) of the window taller than their pane.
std::vector<wxWindow*> tall_pages(wxWindow* window);
// Every label and static child of the page (group box, picture, line), wherever the page
// is scrolled, that shows beside the controls over it; `at` is a point of it on none.
std::vector<PLACE> static_places(wxWindow* page);
// The page scrolled by whole units so that the window inside it shows from its top.
void scroll_page_to(wxWindow* page, const wxWindow* inside);
// Whether the whole of the window shows through its page's pane (and every pane around).
bool shown_whole(const wxWindow* window);

// What of a song a key may change.
struct SONG_STATE {
    std::string store;    // band styles, musicians, grooves, transitions, riffs
    std::string tracks;   // each track's name, kind, level, patch, mute
    std::string chords;   // the chord list's events
    std::string tree;     // the style tree's nodes and its selection
    bool modified = false;
    int undo_steps = 0;
    // What differs from `before`, empty when nothing does, leaving out the parts the
    // user sees change ("store", "tracks", "chords", "tree", and "mark": the song's
    // changed mark and undo steps).
    std::string changes_since(const SONG_STATE& before, const std::set<std::string>& in_sight = {}) const;
};
SONG_STATE song_state(CVorbelDoc& doc, CSongTreeView* tree_view);

// The failures the running test has had so far.
int faults();
using focus_test::alnum;

// What a walk needs of its window.
struct TARGET {
    std::string name;
    CVorbelDoc* doc = nullptr;
    wxView* view = nullptr;
    CSongTreeView* tree_view = nullptr;   // the song's style editor, when open
    std::function<void()> from_other_pane;
    std::set<std::string> shown;          // what of the song the window's controls show (see SONG_STATE)
    // The places of the window that take keys a user presses before the other input
    // means (none: the first control and the tree the window shows).
    std::function<std::vector<PLACE>()> key_places;
};

// The target of a walk of the song's window of kind `kind` (its index in
// focus_test::window_kinds()), `walked`, over `beside`, whose place clicked takes the keys
// back; `views` are the song's windows.
TARGET song_window_target(CVorbelDoc* doc, const std::vector<wxView*>& views, std::size_t kind, wxView* walked,
                          wxView* beside);

class Closer;

// Where the keys of a walk are typed, and what they may change there.
struct KEYS_AT {
    std::string where;                   // for a failure's message
    std::set<std::string> in_sight;      // the parts of the song the owner of the keys shows
    bool button = false;                 // the owner is a button: Space presses it, never plays
    bool takes_keys = false;             // the owner takes keys: a key's dialog may open
    bool in_window = true;               // the keys stay in the walked window
};
// Types the keys one by one at the owner of the keys, until one changes the song or brings
// another window forward; fails a key that changes a part of the song not in sight, asks
// to play from a button, or opens a dialog where no owner takes keys (unless its item says
// it opens one). Appends the keys typed to `typed`; returns how many it typed.
int type_table_keys(const TARGET& target, const std::vector<TABLE_KEY>& keys, const KEYS_AT& at, Closer& closer,
                    std::string& typed);

// While it lives, every modal dialog or box that comes up is answered Cancel at once
// (its title noted) and a popup menu that comes up is closed with Escape; a walk never
// waits for a window a press or key opened.
class Closer : public wxModalDialogHook, public wxTimer {
public:
    Closer();
    ~Closer() override;
    Closer(const Closer&) = delete;
    Closer& operator=(const Closer&) = delete;
    // The titles of the dialogs answered since the last call.
    std::vector<std::string> take_dialogs();
    bool pass_next = false;
    // How many popup menus it closed.
    int menus_closed() const { return m_menus; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}
    void Notify() override;

private:
    std::vector<std::string> m_dialogs;
    int m_menus = 0;
};

}  // namespace key_walker
