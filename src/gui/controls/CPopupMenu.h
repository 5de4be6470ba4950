#pragma once
// A popup menu built in code (or from a menu resource) that returns the chosen
// command instead of sending it: -1 when the user dismissed the menu.
#include <wx/gdicmn.h>

#include <memory>
#include <string>

class wxMenu;
class wxWindow;

// Where `track_at_window` puts the menu: flags 1 or 2 take the window's left edge
// (else its right edge), flag 8 its top edge (else its bottom edge).
inline constexpr int POPUP_CENTER = 1;
inline constexpr int POPUP_LEFT_EDGE = 2;
inline constexpr int POPUP_RIGHT_ALIGN = 4;
inline constexpr int POPUP_TOP_EDGE = 8;

class CPopupMenu {
public:
    CPopupMenu();
    // The menu resource of the id; throws CResourceException when there is none.
    explicit CPopupMenu(int menu_id);
    ~CPopupMenu();
    CPopupMenu(const CPopupMenu&) = delete;
    CPopupMenu& operator=(const CPopupMenu&) = delete;

    // A new empty menu in place of the current one.
    void create();
    void append(const std::string& text, int command_id);
    void append_separator();
    void check(int command_id, bool on);
    void enable(int command_id, bool on);

    // Shows the menu with its top-left corner at the screen point and returns the
    // chosen command, or -1. GTK places the menu itself (it cannot be centred or
    // right-aligned on the point) and any mouse button chooses.
    int track(int x, int y, bool left_button, int flags, wxWindow* owner);
    int track_at_cursor(bool left_button, int flags, wxWindow* owner);
    int track_at_window(bool left_button, int flags, wxWindow* window, wxWindow* owner);

    wxMenu* menu() const { return m_menu.get(); }

private:
    wxMenu& existing();
    std::unique_ptr<wxMenu> m_menu;
};
