#pragma once
// A popup menu shown by a pane asks that pane for its items' states, and a pane's
// handler chain need not reach the song window's commands. While the object lives, the
// window answers the updates of the menus it shows with the states the main window's
// menus give the same commands, so that every surface of a command agrees.
class wxMenu;
class wxUpdateUIEvent;
class wxWindow;

class CPopupMenuStates {
public:
    // With a menu, its items take those states at once (before it shows).
    explicit CPopupMenuStates(wxWindow* window, wxMenu* menu = nullptr);
    ~CPopupMenuStates();
    CPopupMenuStates(const CPopupMenuStates&) = delete;
    CPopupMenuStates& operator=(const CPopupMenuStates&) = delete;

private:
    void apply(wxMenu& menu);
    void on_update(wxUpdateUIEvent& event);
    wxWindow* m_window;
};
