#pragma once
// The strip of bitmap buttons over the style editor's tree and page: drop-down menus of
// the tree's commands, go to the parent item, clipboard, compose, punch and loop, Style
// Builder, go to measure or track, and the transport. It holds no style data: every
// command asks the tree for the selected item's path. What cannot be carried out yet
// stays disabled.
#include "core/styleeditor/style_toolbar_rules.h"

#include <wx/panel.h>

#include <vector>

class CBitmapPushButton;
class CSongTreeView;

class CStyleEditorToolbar : public wxPanel {
public:
    static constexpr int WINDOW_ID = 100;
    static constexpr int SEPARATOR_ID = 2884;
    static constexpr int HEIGHT = 28;

    bool create(wxWindow* frame, CSongTreeView* view);
    // The enabled states for the tree's selection.
    void update_buttons();
    CBitmapPushButton* button(int id) const;
    // The state of a drop-down menu's command for the selection, as its menu shows it.
    STYLE_TOOL_MENU_STATE menu_state(int command) const;
    // Runs a drop-down menu's command.
    void run_menu_command(int command);
    // Whether the button's command can be carried out at all yet.
    static bool button_is_built(int id);
    static bool menu_command_is_built(int command);

private:
    void lay_out_buttons();
    void on_button(wxCommandEvent& event);
    void drop_down(int button_id);
    void go_to_parent();
    void set_punch_and_loop();
    void go_to_measure();
    void go_to_track();
    void activate_frame();
    bool current_path(STYLE_ITEM_PATH& path) const;
    // With the clipboard's answer about a MIDI file only for the menus: asking it waits
    // for another program, and the buttons do not depend on it.
    STYLE_TREE_FACTS facts(bool ask_clipboard) const;

    CSongTreeView* m_view = nullptr;
    std::vector<wxWindow*> m_items;   // buttons and separators, left to right
};
