#pragma once
// What the random walks know of the program: its song windows and their names, the
// places a walk presses, the menus and what a walk leaves alone in them, what answers
// the dialogs, and the keys that show, by what a control holds, that a key reached it.
#include "focus/key_walker_support.h"
#include "gui_test_support.h"
#include "menu_clicks.h"

#include "core/base/CFilePath.h"

#include <wx/eventfilter.h>
#include <wx/treebase.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CVorbelDoc;
class wxMenu;
class wxTreeCtrl;
class wxView;

namespace random_walk {

using key_walker::PLACE;
using key_walker::PLACE_KIND;
using key_walker::class_of;
using gui_test::mnemonic_of;

std::vector<CVorbelDoc*> open_songs();
std::vector<wxView*> song_views();
// The song window holding the window, or null.
wxView* view_of(const wxWindow* w);
// "tracks", "chord sheet", "style editor" ...; "main window" for none.
std::string window_name(const wxView* v);
// The window in front and the control that has the keys, for the walk's lines.
std::string where_keys_are();
// The part of the window the display shows, on the screen: inside every parent's client area.
wxRect shown_rect(const wxWindow* w);

// A place the walk presses, wheels or drags at.
struct SPOT {
    PLACE place;              // the window and its point
    std::string kind;         // the table's place kind
    wxView* view = nullptr;   // the song window it lies in; null: the transport bar
    std::string text() const;
};

// What a press there may give the keys to, by the kind of control: "field", "grid",
// "chord sheet", "piano roll", "tree", "list"; empty for none of them.
std::string editable_kind(const wxWindow* w);
// The tree's nodes whose labels the display shows.
std::vector<wxTreeItemId> shown_nodes(wxTreeCtrl* tree);

// Where the menu bar shows the menu's title, on the screen.
wxPoint menu_title_point(wxMenu* menu);
// Whether a walk may choose the item: not one that ends the program or closes the song
// it walks, opens a song of its own, records, or leaves the program (help in the browser).
bool walk_may_choose(const gui_test::SHOWN_ITEM& item);

// Every dialog is answered Cancel at once, unless the walk lets the program's own next
// one run (a native box or file dialog is answered all the same: nothing of the walk
// acts in it); and every popup menu or drop-down list is closed with Escape, but the menu
// the walk opens itself (see walk_menu), while it is up.
class Answers : public key_walker::Closer, public wxEventFilter {
public:
    Answers();
    ~Answers() override;
    Answers(const Answers&) = delete;
    Answers& operator=(const Answers&) = delete;

    // While `use` runs, the first menu that opens is the walk's own; any other menu (one
    // a command chosen in it opens) is closed.
    template <class USE>
    auto walk_menu(USE use) {
        m_menu = WAITING;
        m_own = nullptr;
        struct END {
            Answers& a;
            ~END() { a.m_menu = NONE; }
        } end{*this};
        return use();
    }
    int FilterEvent(wxEvent& event) override;

protected:
    int Enter(wxDialog* dialog) override;
    void Notify() override;

private:
    enum { NONE, WAITING, OPEN, CLOSED } m_menu = NONE;
    const wxMenu* m_own = nullptr;
};

// A save asks for a name in the data root; anything else the file dialogs and folder
// browsers ask is cancelled.
class SaveNames {
public:
    explicit SaveNames(unsigned seed);
    ~SaveNames();
    SaveNames(const SaveNames&) = delete;
    SaveNames& operator=(const SaveNames&) = delete;

private:
    FileDialogHook m_files;
    FolderBrowserHook m_folders;
};

// Notes where the first key press goes while it lives.
class KeysSeen : public wxEventFilter {
public:
    KeysSeen();
    ~KeysSeen() override;
    KeysSeen(const KeysSeen&) = delete;
    KeysSeen& operator=(const KeysSeen&) = delete;
    int FilterEvent(wxEvent& event) override;
    std::string went_to;
};

// Notes a move of the pointer reaching the program at a screen point.
class MotionSeen : public wxEventFilter {
public:
    explicit MotionSeen(wxPoint at);
    ~MotionSeen() override;
    MotionSeen(const MotionSeen&) = delete;
    MotionSeen& operator=(const MotionSeen&) = delete;
    int FilterEvent(wxEvent& event) override;
    bool came = false;

private:
    wxPoint m_at;
};

// Letters (lower case; `true`: with Ctrl held) sent to the display's keyboard one after
// another, each on its way before the program handled the one before, as a user types a run.
void type_ahead(const std::vector<std::pair<char, bool>>& keys);

// What a control shows of a key that reached it: what the key moves (a field's caret, a
// grid's current row, the chord sheet's cursor, the piano roll's tool, the tree's chosen
// node, the list's choice) and the keys that move it, the likelier first. No keys for a
// control where none would show it (an empty field, a grid or list of one row).
struct KEY_SHOWS {
    std::function<long()> state;
    std::vector<std::pair<int, std::string>> keys;   // code, the walk's text
};
KEY_SHOWS keys_that_show(wxWindow* control);

}  // namespace random_walk
