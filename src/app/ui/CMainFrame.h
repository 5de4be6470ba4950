#pragma once
// The main window: the AUI MDI parent that holds every song window, with the one
// shared menu bar, the tool bar and the status bar. It keeps the title in step with
// the active song, restores and stores its placement, and carries the Help menu.
#include <wx/docview.h>
#include <wx/aui/tabmdi.h>
#include <wx/timer.h>

#include <string>

class wxToolBar;
class wxStatusBar;

using CMainFrameBase = wxDocParentFrameAny<wxAuiMDIParentFrame>;
using CSongChildFrame = wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame>;

class CMainFrame : public CMainFrameBase {
public:
    static constexpr int MIGRATION_TIMER_ID = 1000;
    static constexpr int ID_TILE_SIDE_BY_SIDE = 6100;
    static constexpr const char* WEB_SITE_ADDRESS = "https://www.halvern.example/";
    static constexpr const char* UPDATE_CHECK_ADDRESS = "https://www.halvern.example/cgi-bin/vorbel_pro_6_update_check.cgi";

    explicit CMainFrame(wxDocManager* manager);
    ~CMainFrame() override;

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

    // Stores the window's normal rectangle and show state into the placement settings.
    void store_placement();
    // Selects the song windows' AUI page and puts the page on the right (two views side by side).
    bool tile_side_by_side();

    wxToolBar* tool_bar() const { return m_tool_bar; }
    // Commands of windows and dialogs that this build does not have yet: shown, disabled
    // unless a song window or document answers them.
    static bool is_unavailable_command(int command);

    // Main menu helpers other windows use to find or add their items.
    wxMenu* file_menu() const { return m_file_menu; }

private:
    void build_menus();
    void build_tool_bar();
    void restore_placement();
    void show_pane_text();
    // Panes 1-3: Caps Lock, Num Lock and Scroll Lock while they are on.
    void update_key_indicators();
    void on_close(wxCloseEvent& event);
    void on_timer(wxTimerEvent& event);
    void on_help_command(wxCommandEvent& event);
    void on_bridge_command(wxCommandEvent& event);
    void on_bridge_update(wxUpdateUIEvent& event);

    std::string m_pane_text;
    std::string m_status_override;
    wxStatusBar* m_status_bar = nullptr;
    wxToolBar* m_tool_bar = nullptr;
    wxMenu* m_file_menu = nullptr;
    wxTimer m_migration_timer;
    wxTimer m_indicator_timer;
};

extern CMainFrame* g_main_frame;
