#pragma once
// The main window: the AUI MDI parent that holds every song window, with the one
// shared menu bar, the tool bar and the status bar. It keeps the title in step with
// the active song, restores and stores its placement, and carries the Help menu.
//
// A menu item is enabled only when something will happen: the commands the shell
// answers itself are registered here (with their own enable rule), a song's commands
// are answered by its document, and every other item of ours is disabled.
#include "gui/app/CReadmeViewer.h"

#include <wx/docview.h>
#include <wx/aui/tabmdi.h>
#include <wx/timer.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class wxToolBar;
class wxStatusBar;

using CMainFrameBase = wxDocParentFrameAny<wxAuiMDIParentFrame>;

class CMainFrame : public CMainFrameBase {
public:
    static constexpr int MIGRATION_TIMER_ID = 1000;
    static constexpr int ID_TILE_SIDE_BY_SIDE = 6100;
    static constexpr const char* WEB_SITE_ADDRESS = "https://www.halvern.example/";
    static constexpr const char* UPDATE_CHECK_ADDRESS = "https://www.halvern.example/cgi-bin/vorbel_pro_6_update_check.cgi";

    // A command the shell answers itself: what it does, and when it is enabled and checked.
    struct SHELL_COMMAND {
        std::function<void()> run;
        std::function<bool()> enabled;   // empty: always enabled
        std::function<bool()> checked;   // empty: no check mark
    };

    explicit CMainFrame(wxDocManager* manager);
    ~CMainFrame() override;

    // Registers the handler of a command (its original number or a wx id).
    void add_command(int command, SHELL_COMMAND command_handler);
    // True when the shell itself answers the menu item.
    bool has_command(int menu_item_id) const;
    // The command whose handler is running now (a dialog it shows asks for its help), 0 when none.
    int running_command() const { return m_running_command; }
    // The command of the menu item the user has highlighted in an open menu, 0 when none.
    int highlighted_command() const { return m_highlighted_command; }
    // F1 pressed in a window: the topic of the highlighted menu item, else the window's
    // own (the first of it and its parents that answers a help event), else that of the
    // command whose dialog is open, else the contents.
    void show_help_for_f1(wxWindow* window = nullptr);
    // The topic of a command (the contents for 0 or a command without a topic of its own).
    static void show_command_help(int command, wxWindow* asker = nullptr);

    void update_title();
    // Every song window calls this when it is activated or deactivated.
    void on_child_frame_activate(bool activating);

    void set_pane_text(const std::string& text);
    void clear_pane_text();
    void set_status_override(const std::string& text);
    void clear_status_override();
    bool has_no_pane_text() const { return m_pane_text.empty(); }
    bool has_no_status_override() const { return m_status_override.empty(); }
    bool is_pane_text(const std::string& text) const { return m_pane_text == text; }
    std::string shown_pane_text() const;

    // Stores the window's normal rectangle (kept sane: at least the smallest size, on the
    // work area) and show state into the placement settings, without changing the window.
    void store_placement();
    // Applies the placement settings to the window (as at start-up).
    void restore_placement();
    // The rectangle the window has when neither maximised nor minimised.
    wxRect normal_rect() const { return m_normal_rect; }
    // Runs `action` once the window has its place and size: at once, or when the window
    // manager has carried out a maximise asked of it (a start maximises the window before
    // the desktop has placed it, and what is laid out before then gets the wrong size).
    void when_placed(std::function<void()> action);
    void Maximize(bool maximize = true) override;
    // Selects the song windows' AUI page and puts the page on the right (two views side by side).
    bool tile_side_by_side();

    wxToolBar* tool_bar() const { return m_tool_bar; }
    wxMenu* file_menu() const { return m_file_menu; }

    bool ProcessEvent(wxEvent& event) override;
    bool Show(bool show = true) override;

private:
    // Redraws each pane's window in front.
    void redraw_windows_in_front();

    void build_menus();
    void build_tool_bar();
    void add_frame_commands();
    void show_pane_text();
    // Panes 1-3: Caps Lock, Num Lock and Scroll Lock while they are on.
    void update_key_indicators();
    void on_close(wxCloseEvent& event);
    void on_placement_changed();
    void run_when_placed();
    void on_timer(wxTimerEvent& event);
    void on_command(wxCommandEvent& event);
    void on_command_update(wxUpdateUIEvent& event);
    void on_bridge_command(wxCommandEvent& event);
    void on_bridge_update(wxUpdateUIEvent& event);

    std::map<int, SHELL_COMMAND> m_commands;   // by menu item id
    std::set<int> m_framework_items;           // AUI's Window menu, answered by AUI
    int m_running_command = 0;
    int m_highlighted_command = 0;
    std::string m_pane_text;
    std::string m_status_override;
    wxStatusBar* m_status_bar = nullptr;
    wxToolBar* m_tool_bar = nullptr;
    wxMenu* m_file_menu = nullptr;
    wxTimer m_migration_timer;
    CReadmeViewer m_readme_viewer;
    wxTimer m_indicator_timer;
    wxRect m_normal_rect;
    wxRect m_previous_normal_rect;   // before the last change: a maximise may report its size first
    bool m_maximize_pending = false;
    wxSize m_size_before_maximize;
    std::vector<std::function<void()>> m_when_placed;
    wxTimer m_placement_timer;   // ends the wait for a maximise that does not come
};

extern CMainFrame* g_main_frame;
