#include "gui/app/menu_open_windows.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/web_address.h"
#include "gui/app/song_window_commands.h"
#include "gui/app/view_window_commands.h"
#include "gui/app/window_menu_list.h"

#include "core/app/help_contexts.h"
#include "core/app/main_window_text.h"
#include "gui/base/CHelpSystem.h"
#include "gui/app/CMainApp.h"
#include "gui/base/CResourceManager.h"
#include "gui/base/CSongWindowView.h"
#include "gui/base/key_dispatch.h"
#include "gui/base/first_show.h"
#include "gui/app/CTransportBar.h"
#include "gui/base/command_ids.h"
#include "gui/app/main_menus.h"
#include "gui/base/menu_help_key.h"
#include "gui/base/toolkit_calls.h"
#include "gui/base/shell_hooks.h"
#include "gui/app/song_queries.h"
#include "core/base/message_boxes.h"
#include "gui/base/modal_boxes.h"
#include "core/base/program_folder.h"
#include "core/base/settings_values.h"
#include "gui/document/CVorbelDoc.h"
#include "core/model/utils.h"
#include "core/song/song_engine.h"

#include <wx/aui/auibook.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <algorithm>

CMainFrame* g_main_frame = nullptr;

namespace {

// How long a start waits for the window manager to maximise the window.
constexpr int PLACEMENT_WAIT_MS = 2000;

// Whether a window manager runs that maximises windows when asked (without one a
// maximise never comes).
bool window_manager_maximizes() {
    struct GDK_CALLS : TOOLKIT_CALLS {
        void* (*screen_get_default)() = nullptr;
        void* (*atom_intern)(const char*, int) = nullptr;
        int (*supports_net_wm_hint)(void*, void*) = nullptr;
        GDK_CALLS() {
            find(screen_get_default, "gdk_screen_get_default");
            find(atom_intern, "gdk_atom_intern");
            find(supports_net_wm_hint, "gdk_x11_screen_supports_net_wm_hint");
        }
    };
    static const GDK_CALLS gdk;
    if (!gdk.complete) return true;   // cannot tell: the wait's time limit ends it
    void* screen = gdk.screen_get_default();
    return screen && gdk.supports_net_wm_hint(screen, gdk.atom_intern("_NET_WM_STATE_MAXIMIZED_VERT", 0));
}

struct TOOL {
    int id;
    const char* tip;
};
// Tool bar 186, in order; 0 is a separator.
constexpr TOOL tool_bar_186[] = {
    {menu_id(cmd::FILE_NEW), "New"}, {menu_id(cmd::FILE_OPEN), "Open"}, {menu_id(cmd::FILE_SAVE), "Save"}, {0, nullptr},
    {menu_id(cmd::FILE_PRINT), "Print"}, {0, nullptr}, {menu_id(cmd::EDIT_CUT), "Cut"}, {menu_id(cmd::EDIT_COPY), "Copy"},
    {menu_id(cmd::EDIT_PASTE), "Paste"}, {0, nullptr}, {menu_id(cmd::EDIT_UNDO), "Undo"}, {menu_id(cmd::UNDO_HISTORY), "Undo History"},
    {menu_id(cmd::EDIT_REDO), "Redo"}, {menu_id(cmd::REDO_HISTORY), "Redo History"}, {0, nullptr}, {menu_id(cmd::VIEW_TRACKS), "Tracks"},
    {menu_id(cmd::VIEW_MEASURES), "Measures"}, {0, nullptr}, {menu_id(cmd::VIEW_EVENT_LIST), "Event List"},
    {menu_id(cmd::VIEW_PIANO_ROLL), "Piano Roll"}, {0, nullptr}, {menu_id(cmd::VIEW_STYLE_EDITOR), "Style Editor"},
    {menu_id(cmd::VIEW_CHORD_VOICINGS), "Chord Voicing Editor"}, {0, nullptr}, {menu_id(cmd::STYLE_BUILDER), "Style Builder"},
    {menu_id(cmd::MIDI_TO_STYLE), "MIDI To Style"}, {0, nullptr}, {menu_id(cmd::CONTEXT_HELP), "Help"},
};

}  // namespace

CMainFrame::CMainFrame(wxDocManager* manager) : m_migration_timer(this, MIGRATION_TIMER_ID) {
    g_main_frame = this;
    Create(manager, nullptr, wxID_ANY, APPLICATION_TITLE, wxDefaultPosition, wxSize(1200, 800));
    m_normal_rect = m_previous_normal_rect = GetRect();
    // Each tab strip offers the list of its windows: a strip holds more tabs than it shows.
    if (wxAuiNotebook* notebook = GetNotebook()) {
        notebook->SetWindowStyleFlag(notebook->GetWindowStyleFlag() | wxAUI_NB_WINDOWLIST_BUTTON);
        // The window that comes forward in a pane (its tab chosen, the one in front closed)
        // is drawn whole once the change is done: one shown while its drawing was held
        // stayed white until its tab was clicked.
        const auto redraw_after = [this](wxAuiNotebookEvent& event) {
            event.Skip();
            CallAfter(&CMainFrame::redraw_windows_in_front);
        };
        notebook->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, redraw_after);
        notebook->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, redraw_after);
    }
    restore_placement();
    if (wxBitmap* icon = g_resource_manager.get_bitmap(186)) {
        wxIcon i;
        i.CopyFromBitmap(*icon);
        SetIcon(i);
        g_resource_manager.release_bitmap(icon);
    }

    // No size grip: GTK draws its own resize handle, and the grip query fails on AUI's frames.
    m_status_bar = CreateStatusBar(4, wxSTB_DEFAULT_STYLE & ~wxSTB_SIZEGRIP);
    const int widths[] = {-1, 40, 40, 40};
    m_status_bar->SetStatusWidths(4, widths);
    build_menus();
    build_tool_bar();
    add_frame_commands();
    install_transport_bar(*this);

    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::on_close, this);
    DragAcceptFiles(true);
    Bind(wxEVT_DROP_FILES, [](wxDropFilesEvent& e) {
        for (int i = 0; i < e.GetNumberOfFiles(); ++i) wxGetApp().open_document_file(e.GetFiles()[i].utf8_string());
    });
    Bind(wxEVT_TIMER, &CMainFrame::on_timer, this, MIGRATION_TIMER_ID);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        on_placement_changed();
        e.Skip();
    });
    Bind(wxEVT_MOVE, [this](wxMoveEvent& e) {
        on_placement_changed();
        e.Skip();
    });
    Bind(wxEVT_MAXIMIZE, [this](wxMaximizeEvent& e) {
        on_placement_changed();
        e.Skip();
    });
    m_placement_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        m_maximize_pending = false;
        run_when_placed();
    });
    Bind(wxEVT_MENU_HIGHLIGHT, [this](wxMenuEvent& e) {
        m_highlighted_command = e.GetMenuId() > 0 ? command_id(e.GetMenuId()) : 0;
        e.Skip();   // the status bar shows the item's help text
    });
    Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        e.Skip();
        CSongChildFrame::hold_lost_keys(this);
    });
    Bind(wxEVT_MENU_CLOSE, [this](wxMenuEvent& e) {
        m_highlighted_command = 0;
        e.Skip();
    });
    bind_menu_open_windows(*this);
    m_indicator_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { update_key_indicators(); });
    m_indicator_timer.Start(250);
    // Song windows and documents handle commands by their original numbers.
    Bind(wxEVT_MENU, &CMainFrame::on_bridge_command, this, menu_id(0x8000), menu_id(59999));
    Bind(wxEVT_UPDATE_UI, &CMainFrame::on_bridge_update, this, menu_id(0x8000), menu_id(59999));

    // The previous version's files are offered once; the offer stays until a dialog shows it.
    if (g_settings_values.migrate_pro_5_files) m_migration_timer.StartOnce(2000);
    update_title();
}

CMainFrame::~CMainFrame() {
    release_modal_boxes(this);
    m_migration_timer.Stop();
    m_indicator_timer.Stop();
    m_placement_timer.Stop();
    if (g_main_frame == this) g_main_frame = nullptr;
}

void CMainFrame::build_menus() {
    wxMenuBar* bar = make_main_menu_bar(m_file_menu);
    if (GetDocumentManager()) {
        GetDocumentManager()->FileHistoryUseMenu(m_file_menu);
        GetDocumentManager()->FileHistoryAddFilesToMenu(m_file_menu);
    }
    if (wxMenu* window = GetWindowMenu()) {   // AUI's own Window menu, moved in before Help
        // One letter an item: O is Close Other Songs', T Tile Tracks and Measures'.
        for (wxMenuItem* item : window->GetMenuItems()) {
            m_framework_items.insert(item->GetId());
            if (item->GetItemLabel() == "Cl&ose") item->SetItemLabel("&Close");
        }
        window->AppendSeparator();
        window->Append(ID_TILE_SIDE_BY_SIDE, "Tile &Side by Side");
        add_song_window_commands(*this, window);
        add_view_window_commands(*this, window);
        add_window_menu_list(*this, window);
    }
    SetMenuBar(bar);
    // The help opens once the menus are closed.
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        watch_menu_help_key(bar->GetMenu(i), [this] {
            const int command = m_highlighted_command;
            CallAfter([command] { show_command_help(command); });
        });
    SetAcceleratorTable(make_main_accelerators());
}

void CMainFrame::add_frame_commands() {
    add_command(cmd::VIEW_TOOLBAR, {[this] {
                                        m_tool_bar->Show(!m_tool_bar->IsShown());
                                        SendSizeEvent();
                                    },
                                    {}, [this] { return m_tool_bar->IsShown(); }});
    add_command(cmd::VIEW_STATUS_BAR, {[this] {
                                           m_status_bar->Show(!m_status_bar->IsShown());
                                           SendSizeEvent();
                                       },
                                       {}, [this] { return m_status_bar->IsShown(); }});
    add_command(ID_TILE_SIDE_BY_SIDE, {[this] { tile_side_by_side(); }, {}, {}});
    add_command(cmd::HELP_TUTORIALS, {[] { g_help_system.show_topic(HELP_CONTEXT_TUTORIALS); }, {}, {}});
    add_command(cmd::HELP_TOPICS, {[] { g_help_system.show_topic(HELP_CONTEXT_TOPICS); }, {}, {}});
    add_command(cmd::HELP_KEYBOARD_SHORTCUTS, {[] { g_help_system.show_topic(HELP_CONTEXT_KEYBOARD_SHORTCUTS); }, {}, {}});
    add_command(cmd::HELP_SEARCH, {[] { g_help_system.search(); }, {}, {}});
    add_command(cmd::HELP_INDEX, {[] { g_help_system.show_index(); }, {}, {}});
    add_command(cmd::CONTEXT_HELP, {[] { g_help_system.show_topic(HELP_CONTEXT_TOPICS); }, {}, {}});
    add_command(cmd::HELP_WEB_SITE, {[] { open_web_address(WEB_SITE_ADDRESS, "The web site"); }, {}, {}});
    add_command(cmd::HELP_CHECK_FOR_UPDATE, {[] {
                                                 open_web_address(std::string(UPDATE_CHECK_ADDRESS) + "?" +
                                                                      get_product_version(),
                                                                  "The program update check");
                                             }, {}, {}});
    add_command(cmd::HELP_VIEW_README, {[this] { m_readme_viewer.view(get_program_folder() + "Readme.txt"); }, {}, {}});
    const std::pair<int, int> tempo_keys[] = {{cmd::TEMPO_UP, 1}, {cmd::TEMPO_UP_10, 10}, {cmd::TEMPO_DOWN, -1},
                                              {cmd::TEMPO_DOWN_10, -10}};
    for (const auto& [command, delta] : tempo_keys)
        add_command(command, {[delta = delta] { g_shell_hooks.change_tempo(delta); },
                              [] { return g_shell_hooks.change_tempo && wxGetApp().get_active_document(); }, {}});
}

void CMainFrame::add_command(int command, SHELL_COMMAND command_handler) {
    const int id = menu_id(command);
    if (m_commands.find(id) == m_commands.end()) {
        Bind(wxEVT_MENU, &CMainFrame::on_command, this, id);
        Bind(wxEVT_UPDATE_UI, &CMainFrame::on_command_update, this, id);
    }
    m_commands[id] = std::move(command_handler);
}

bool CMainFrame::has_command(int menu_item_id) const { return m_commands.count(menu_item_id) != 0; }

void CMainFrame::on_command(wxCommandEvent& event) {
    const auto it = m_commands.find(event.GetId());
    if (it == m_commands.end() || (it->second.enabled && !it->second.enabled())) return;
    it->second.run();
}

void CMainFrame::on_command_update(wxUpdateUIEvent& event) {
    const auto it = m_commands.find(event.GetId());
    if (it == m_commands.end()) return;
    event.Enable(!it->second.enabled || it->second.enabled());
    if (it->second.checked) event.Check(it->second.checked());
}

namespace {

// Edit's Cut, Copy and Paste fired by their keys act on the owner of the keys alone: on
// nothing when a song window owns them itself (after a press on its tool bar, its
// background) or when they are outside every song window (the transport bar).
bool edit_key_without_owner(int command) {
    if (command != cmd::EDIT_CUT && command != cmd::EDIT_COPY && command != cmd::EDIT_PASTE) return false;
    if (!command_fired_by_key()) return false;
    const wxWindow* owner = key_owner();
    for (const wxWindow* w = owner ? owner->GetParent() : nullptr; w && !w->IsTopLevel(); w = w->GetParent())
        if (dynamic_cast<const CSongChildFrame*>(w)) return false;
    return true;
}

}  // namespace

bool CMainFrame::ProcessEvent(wxEvent& event) {
    if (event.GetEventType() != wxEVT_MENU) return CMainFrameBase::ProcessEvent(event);
    const int command = command_id(event.GetId());
    if (edit_key_without_owner(command)) return true;
    if (command == cmd::EDIT_CUT || command == cmd::EDIT_COPY || command == cmd::EDIT_PASTE) show_command_place();
    // A dialog the command shows asks for the command's help on F1.
    const int outer = m_running_command;
    m_running_command = command;
    const bool processed = CMainFrameBase::ProcessEvent(event);
    m_running_command = outer;
    return processed;
}

bool CMainFrame::Show(bool show) {
    if (show && !IsShown()) {
        allocate_before_first_show(this);
        Layout();   // the children take their places in that size before they are first allocated
    }
    return CMainFrameBase::Show(show);
}

void CMainFrame::show_help_for_f1(wxWindow* window) {
    if (m_highlighted_command) return show_command_help(m_highlighted_command);
    if (window) {
        // A help event rises to the parents and stops at a dialog's edge.
        wxHelpEvent help(wxEVT_HELP, window->GetId(), wxDefaultPosition, wxHelpEvent::Origin_Keyboard);
        help.SetEventObject(window);
        if (window->GetEventHandler()->ProcessEvent(help)) return;
    }
    show_command_help(m_running_command, window);
}

// Over the window the key came to (a dialog's F1 opens the viewer over the dialog, as its
// Help button does), else the active one.
void CMainFrame::show_command_help(int command, wxWindow* asker) {
    g_help_system.show_command_topic(command, command != 0, HELP_CONTEXT_TOPICS, asker);
}

void CMainFrame::build_tool_bar() {
    m_tool_bar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT);
    m_tool_bar->SetToolBitmapSize(wxSize(16, 15));
    for (const TOOL& t : tool_bar_186) {
        if (t.id == 0) {
            m_tool_bar->AddSeparator();
            continue;
        }
        wxBitmap bitmap;
        if (wxBitmap* b = g_resource_manager.get_bitmap(static_cast<unsigned>(command_id(t.id)))) {
            bitmap = *b;
            g_resource_manager.release_bitmap(b);
        } else {
            bitmap = wxBitmap(16, 15);   // an absent picture stays a blank button
        }
        m_tool_bar->AddTool(t.id, t.tip, bitmap, t.tip);
    }
    m_tool_bar->Realize();
}

void CMainFrame::restore_placement() {
    const SETTINGS_VALUES& s = g_settings_values;
    const wxRect work = wxDisplay(static_cast<unsigned>(0)).GetClientArea();
    const wxSize screen = wxGetDisplaySize();
    MAIN_WINDOW_PLACEMENT p;
    if (!restore_main_window_placement(s.main_window_placement_left, s.main_window_placement_top,
                                       s.main_window_placement_right, s.main_window_placement_bottom,
                                       s.main_window_placement_status, work.x, work.y, screen.x, screen.y,
                                       wxSystemSettings::GetMetric(wxSYS_ICON_X),
                                       wxSystemSettings::GetMetric(wxSYS_ICON_Y), p))
        return;
    if (p.width > 0 && p.height > 0) SetSize(p.x, p.y, p.width, p.height);
    m_normal_rect = m_previous_normal_rect = GetRect();
    if (p.show == 3) Maximize(true);   // the stored show state: maximised
}

void CMainFrame::store_placement() {
    const bool maximized = IsMaximized();
    const bool iconic = IsIconized();
    const wxRect window = maximized || iconic ? m_normal_rect : GetRect();
    const wxRect work = wxDisplay(this).GetClientArea();
    const SCREEN_RECT r = sane_main_window_rect({window.x, window.y, window.width, window.height},
                                                {work.x, work.y, work.width, work.height});
    // Stored from the work area's corner, as the next start reads it back (a desktop
    // panel above would otherwise move the window down by its height at every start).
    SETTINGS_VALUES& s = g_settings_values;
    s.main_window_placement_left = r.x - work.x;
    s.main_window_placement_top = r.y - work.y;
    s.main_window_placement_right = r.x - work.x + r.width;
    s.main_window_placement_bottom = r.y - work.y + r.height;
    s.main_window_placement_status = maximized ? 3 : (iconic ? 2 : 1);
}

void CMainFrame::Maximize(bool maximize) {
    const bool was_maximized = IsMaximized();
    CMainFrameBase::Maximize(maximize);
    if (!maximize || was_maximized || !window_manager_maximizes()) return;
    m_maximize_pending = true;
    m_size_before_maximize = GetSize();
    m_placement_timer.StartOnce(PLACEMENT_WAIT_MS);
}

// GTK reports the normal rectangle only while the window is in it, so it is kept as it
// changes; a maximise that comes in as a size first is taken back when it is known.
void CMainFrame::on_placement_changed() {
    if (IsMaximized()) {
        if (m_normal_rect == GetRect()) m_normal_rect = m_previous_normal_rect;
        // GTK passes through a size of a few pixels on the way.
        const wxSize size = GetSize();
        const bool placed = size.x >= MAIN_WINDOW_MIN_WIDTH && size.y >= MAIN_WINDOW_MIN_HEIGHT &&
                            (size != m_size_before_maximize || size == wxDisplay(this).GetClientArea().GetSize());
        if (m_maximize_pending && placed) {
            m_maximize_pending = false;
            m_placement_timer.Stop();
            CallAfter(&CMainFrame::run_when_placed);   // once the size has been laid out
        }
        return;
    }
    if (IsIconized() || m_maximize_pending || GetRect() == m_normal_rect) return;
    m_previous_normal_rect = m_normal_rect;
    m_normal_rect = GetRect();
}

void CMainFrame::when_placed(std::function<void()> action) {
    m_when_placed.push_back(std::move(action));
    if (!m_maximize_pending) CallAfter(&CMainFrame::run_when_placed);
}

void CMainFrame::run_when_placed() {
    if (m_maximize_pending) return;
    std::vector<std::function<void()>> actions = std::move(m_when_placed);
    m_when_placed.clear();
    for (const auto& action : actions) action();
}

void CMainFrame::on_close(wxCloseEvent& event) {
    // A log-out or a close from elsewhere while boxes run ends them first, then closes.
    if (close_after_modal_boxes([this, force = !event.CanVeto()] { Close(force); }, this)) {
        if (event.CanVeto()) event.Veto();
        return;
    }
    store_placement();
    event.Skip();   // the document manager closes the songs (each may ask to save)
}

void CMainFrame::on_timer(wxTimerEvent&) {
    m_migration_timer.Stop();
    if (!g_shell_hooks.run_migration_dialog) return;
    g_shell_hooks.run_migration_dialog(false);
    g_settings_values.migrate_pro_5_files = 0;
}

void CMainFrame::on_bridge_command(wxCommandEvent& event) {
    const int command = command_id(event.GetId());
    wxDocManager* manager = GetDocumentManager();
    if (command == event.GetId() || !manager) {
        event.Skip();
        return;
    }
    wxCommandEvent original(event);
    original.SetId(command);
    if (!manager->ProcessEventLocally(original)) event.Skip();
}

// Reached for our items that no song window answered by their menu id: the shell's own
// commands decide for themselves, a window answering the original number decides, and
// anything else has no handler and stays disabled.
void CMainFrame::on_bridge_update(wxUpdateUIEvent& event) {
    const bool ours = command_id(event.GetId()) != event.GetId() && m_framework_items.count(event.GetId()) == 0;
    if (!ours || has_command(event.GetId())) {
        event.Skip();
        return;
    }
    if (wxDocManager* manager = GetDocumentManager()) {
        wxUpdateUIEvent original(command_id(event.GetId()));
        original.SetEventObject(event.GetEventObject());
        if (manager->ProcessEventLocally(original)) {
            event.Enable(!original.GetSetEnabled() || original.GetEnabled());
            if (original.GetSetChecked()) event.Check(original.GetChecked());
            if (original.GetSetText()) event.SetText(original.GetText());
            return;
        }
    }
    event.Enable(false);
}

void CMainFrame::update_title() {
    CVorbelDoc* doc = wxGetApp().get_active_document();
    std::string song_title, style_name;
    bool modified = false;
    if (doc) {
        song_title = doc->GetUserReadableName().utf8_string();
        modified = doc->IsModified();
        style_name = song_band_style_name_at_position(doc->get_song());
    }
    SetTitle(wxString::FromUTF8(compose_main_title(APPLICATION_TITLE, doc != nullptr, song_title, style_name, modified)));
}

void CMainFrame::on_child_frame_activate(bool activating) {
    if (!activating) return;
    CMainApp& app = wxGetApp();
    CVorbelDoc* doc = app.get_active_document();
    if (doc == app.m_last_active_doc) return;
    app.m_last_active_doc = doc;
    // While a song plays its windows keep the engine's messages; they move only when stopped.
    if (doc && (song_engine_isr_state() & 0xFF) == 0 && g_shell_hooks.song_window_activated)
        g_shell_hooks.song_window_activated(doc);
    if (g_shell_hooks.update_transport_bar) g_shell_hooks.update_transport_bar();
    update_title();
}

void CMainFrame::update_key_indicators() {
    if (!m_status_bar) return;
    const std::pair<wxKeyCode, const char*> keys[] = {{WXK_CAPITAL, "CAP"}, {WXK_NUMLOCK, "NUM"}, {WXK_SCROLL, "SCRL"}};
    int pane = 1;
    for (const auto& [code, text] : keys) {
        const wxString shown = wxGetKeyState(code) ? text : "";
        if (m_status_bar->GetStatusText(pane) != shown) m_status_bar->SetStatusText(shown, pane);
        ++pane;
    }
}

void CMainFrame::show_pane_text() {
    if (!m_status_bar) return;
    m_status_bar->SetStatusText(wxString::FromUTF8(m_status_override.empty() ? m_pane_text : m_status_override), 0);
}

std::string CMainFrame::shown_pane_text() const {
    return m_status_bar ? m_status_bar->GetStatusText(0).utf8_string() : std::string();
}

void CMainFrame::set_pane_text(const std::string& text) {
    m_pane_text = text;
    show_pane_text();
}

void CMainFrame::clear_pane_text() {
    m_pane_text.clear();
    show_pane_text();
}

void CMainFrame::set_status_override(const std::string& text) {
    m_status_override = text;
    show_pane_text();
}

void CMainFrame::clear_status_override() {
    m_status_override.clear();
    show_pane_text();
}

void CMainFrame::redraw_windows_in_front() {
    wxAuiNotebook* notebook = GetNotebook();
    if (!notebook) return;
    for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
        wxWindow* page = notebook->GetPage(i);
        wxAuiTabCtrl* tabs = nullptr;
        int index = -1;
        if (notebook->FindTab(page, &tabs, &index) && tabs->GetActivePage() == index) page->Refresh();
    }
}

bool CMainFrame::tile_side_by_side() {
    wxAuiNotebook* nb = GetNotebook();
    const int sel = nb->GetSelection();
    wxAuiTabCtrl* ctrl = nullptr;
    int idx = -1;
    if (sel == wxNOT_FOUND || !nb->FindTab(nb->GetPage(sel), &ctrl, &idx) || ctrl->GetPageCount() < 2) return false;
    nb->Split(sel, wxRIGHT);
    return true;
}
