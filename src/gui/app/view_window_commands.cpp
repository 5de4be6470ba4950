#include "gui/app/view_window_commands.h"

#include "gui/app/CMainApp.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/CSongWindowView.h"
#include "gui/base/command_ids.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/document/tile_spans.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/doc_command_hooks.h"
#include "core/document/view_opening_values.h"
#include "core/song/CSong.h"

#include <wx/aui/auibook.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include <string>
#include <vector>

int g_tile_without_asking = 0;

namespace {

constexpr int TILE_HELP_ID = 380;

bool is_of(const wxView* view, const wxDocTemplate* view_template) {
    return view && view_template && view->GetClassInfo() == view_template->GetViewClassInfo();
}

wxView* create_view(CVorbelDoc* doc, wxDocTemplate* view_template) {
    wxView* view = view_template->CreateView(doc, wxDOC_NEW);
    if (view) doc->update_view_titles();
    return view;
}

CVorbelDoc* active_song() { return wxGetApp().get_active_document(); }

CSongTrack* current_track(CVorbelDoc* doc) { return doc ? doc->song().get_current_track() : nullptr; }

// The notebook pane (tab control) that shows the window.
wxAuiPaneInfo* pane_of(wxAuiNotebook& notebook, wxWindow* page) {
    wxAuiTabCtrl* ctrl = nullptr;
    int index = -1;
    if (!notebook.FindTab(page, &ctrl, &index)) return nullptr;
    auto& manager = const_cast<wxAuiManager&>(notebook.GetAuiManager());
    wxAuiPaneInfoArray& panes = manager.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
        if (panes[i].name != "dummy" && panes[i].rect.Contains(ctrl->GetPosition())) return &panes[i];
    return nullptr;
}

// The key of a dock's size in AUI's saved layout.
wxString dock_size_key(const wxAuiPaneInfo& pane) {
    return wxString::Format("dock_size(%d,%d,%d)=", pane.dock_direction, pane.dock_layer, pane.dock_row);
}

// AUI keeps a dock's size once laid out; its saved layout is the one way to set it.
void set_dock_size(wxAuiNotebook& notebook, const wxAuiPaneInfo& pane, int size) {
    auto& manager = const_cast<wxAuiManager&>(notebook.GetAuiManager());
    const wxString key = dock_size_key(pane);
    wxString layout;
    for (const wxString& part : wxSplit(manager.SavePerspective(), '|', '\0'))
        if (!part.empty() && !part.StartsWith(key)) layout += part + "|";
    layout += key + wxString::Format("%d|", size);
    manager.LoadPerspective(layout, true);
}

// The size AUI keeps for the pane's dock; -1 when it keeps none.
int dock_size(wxAuiNotebook& notebook, const wxAuiPaneInfo& pane) {
    auto& manager = const_cast<wxAuiManager&>(notebook.GetAuiManager());
    const wxString key = dock_size_key(pane);
    long size = -1;
    for (const wxString& part : wxSplit(manager.SavePerspective(), '|', '\0'))
        if (part.StartsWith(key) && part.Mid(key.length()).ToLong(&size)) break;
    return int(size);
}

// AUI has no unsplit: the page leaves its pane and is added to the pane of `into`.
void move_page_to_pane_of(wxAuiNotebook& notebook, wxWindow* page, wxWindow* into) {
    const wxString caption = notebook.GetPageText(size_t(notebook.GetPageIndex(page)));
    notebook.SetSelection(size_t(notebook.GetPageIndex(into)));
    notebook.RemovePage(size_t(notebook.GetPageIndex(page)));
    notebook.AddPage(page, caption, false);
}

// The window into the notebook's pane docked at `direction` (the centre or the bottom),
// among that pane's tabs; without such a pane (besides the one of `apart`, which must
// stay apart) into a new pane split off that way. Every other window stays where it is.
// A window already docked there stays, beside `apart` too: `apart` is the one to leave
// (a song opened while the pane below was active has both its windows there, and one
// split off would leave the pane it shares with the other song's window as a third).
void put_in_pane(wxAuiNotebook& notebook, wxWindow* page, int direction, wxWindow* apart) {
    const wxAuiPaneInfo* home = pane_of(notebook, page);
    const wxAuiPaneInfo* other = pane_of(notebook, apart);
    if (home && home->dock_direction == direction) return;
    for (size_t i = 0; i < notebook.GetPageCount(); ++i) {
        wxWindow* there = notebook.GetPage(i);
        const wxAuiPaneInfo* pane = pane_of(notebook, there);
        if (pane && pane != home && pane != other && pane->dock_direction == direction) {
            move_page_to_pane_of(notebook, page, there);
            return;
        }
    }
    notebook.Split(size_t(notebook.GetPageIndex(page)), direction == wxAUI_DOCK_BOTTOM ? wxBOTTOM : wxTOP);
}

bool stacked(wxAuiNotebook& notebook, wxWindow* upper, wxWindow* lower) {
    const wxAuiPaneInfo* upper_pane = pane_of(notebook, upper);
    const wxAuiPaneInfo* lower_pane = pane_of(notebook, lower);
    return upper_pane && lower_pane && upper_pane != lower_pane && upper_pane->dock_direction == wxAUI_DOCK_CENTRE &&
           lower_pane->dock_direction == wxAUI_DOCK_BOTTOM;
}

void open_view_command(wxDocTemplate* CMainApp::* view_template) { open_song_view(active_song(), wxGetApp().*view_template); }

}  // namespace

void bring_song_view_forward(wxView* view) {
    if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(view->GetFrame())) frame->Activate();
    view->Activate(true);   // a page already selected in its pane sends no activation
}

wxView* find_song_view(CVorbelDoc* doc, wxDocTemplate* view_template) {
    if (!doc) return nullptr;
    for (wxView* view : doc->GetViewsVector())
        if (is_of(view, view_template)) return view;
    return nullptr;
}

wxView* open_song_view(CVorbelDoc* doc, wxDocTemplate* view_template) {
    if (!doc || !view_template) return nullptr;
    if (wxView* view = find_song_view(doc, view_template)) {
        bring_song_view_forward(view);
        return view;
    }
    return create_view(doc, view_template);
}

void open_current_track_view(CVorbelDoc* doc, wxDocTemplate* view_template) {
    CWaitCursor wait;
    CSongTrack* track = current_track(doc);
    if (!track || !view_template) return;
    for (wxView* view : doc->GetViewsVector()) {
        auto* window = dynamic_cast<CSongWindowView*>(view);
        if (is_of(view, view_template) && window && window->shown_event_list() == &track->m_event_list) {
            bring_song_view_forward(view);
            return;
        }
    }
    g_track_view_opening = {&track->m_event_list, track->m_port, track->m_channel, track->m_bank,
                            track->is_drum_track(), 0, 0};
    create_view(doc, view_template);
}

namespace {

int tab_pane_count(wxAuiNotebook& notebook) {
    auto& manager = const_cast<wxAuiManager&>(notebook.GetAuiManager());
    const wxAuiPaneInfoArray& panes = manager.GetAllPanes();
    int count = 0;
    for (size_t i = 0; i < panes.GetCount(); ++i)
        if (panes[i].name != "dummy") ++count;
    return count;
}

// The two stacked, and the only panes of the notebook.
bool stacked_alone(wxAuiNotebook& notebook, wxWindow* upper, wxWindow* lower) {
    return stacked(notebook, upper, lower) && tab_pane_count(notebook) == 2;
}

// The lower window into the pane below the upper one's, `lower_height` pixels high; every
// other window stays where it is. The lower pane, or null when the two cannot be stacked.
wxAuiPaneInfo* stack_windows(wxAuiNotebook& notebook, wxWindow* upper, wxWindow* lower, int lower_height) {
    if (!pane_of(notebook, upper) || !pane_of(notebook, lower)) return nullptr;
    // A pane emptied on the way goes, and AUI makes another one the centre: a second round
    // finds the two there.
    for (int round = 0; round < 2 && !stacked(notebook, upper, lower); ++round) {
        put_in_pane(notebook, lower, wxAUI_DOCK_BOTTOM, upper);
        put_in_pane(notebook, upper, wxAUI_DOCK_CENTRE, lower);
    }
    wxAuiPaneInfo* lower_pane = pane_of(notebook, lower);
    if (!lower_pane || lower_pane->dock_direction != wxAUI_DOCK_BOTTOM) return nullptr;
    set_dock_size(notebook, *lower_pane, lower_height);
    return lower_pane;
}

// A tile keeps its shares of the notebook's height while that height changes: the window
// manager's maximise of a first start can land after the tile on a busy machine, and a
// user resizes the main window. It lets go once the split is not the tile's any more (its
// sash moved by hand, the windows stacked otherwise).
struct HELD_TILE {
    wxWeakRef<wxWindow> upper, lower;
    int percent = 0;
    bool tracks_on_top = true;
    int height = 0;       // the notebook's, when the shares were given
    int lower_size = -1;  // the size AUI kept for the lower pane then
};
HELD_TILE g_held_tile;

int lower_share(int height, int percent, bool tracks_on_top) {
    const TILE_SPANS spans = tile_tracks_and_measures_spans(height, percent, tracks_on_top);
    return tracks_on_top ? spans.measures_bottom - spans.measures_top : spans.tracks_bottom - spans.tracks_top;
}

// Stacks the tile's windows with their shares of the notebook's height, and holds it.
void give_shares(wxAuiNotebook& notebook, HELD_TILE tile) {
    g_held_tile = {};
    tile.height = notebook.GetClientSize().y;
    wxAuiPaneInfo* lower = stack_windows(notebook, tile.upper, tile.lower,
                                         lower_share(tile.height, tile.percent, tile.tracks_on_top));
    if (!lower) return;
    tile.lower_size = dock_size(notebook, *lower);
    g_held_tile = tile;
}

void on_notebook_size(wxSizeEvent& event) {
    event.Skip();
    auto* resized = wxDynamicCast(event.GetEventObject(), wxAuiNotebook);
    if (!resized) return;
    // After AUI has laid the panes out at the new size.
    resized->CallAfter([notebook = wxWeakRef<wxAuiNotebook>(resized)] {
        const HELD_TILE tile = g_held_tile;
        if (!notebook || !tile.upper || !tile.lower || notebook->GetClientSize().y == tile.height) return;
        // A height on the way that leaves no room for the two tab rows is passed over.
        if (notebook->GetClientSize().y < 4 * notebook->GetTabCtrlHeight()) return;
        const wxAuiPaneInfo* lower = pane_of(*notebook, tile.lower);
        if (stacked_alone(*notebook, tile.upper, tile.lower) && dock_size(*notebook, *lower) == tile.lower_size)
            give_shares(*notebook, tile);
        else
            g_held_tile = {};
    });
}

}  // namespace

namespace {

// Each in front of its pane's tabs, the upper one chosen last.
void put_in_front(wxAuiNotebook& notebook, wxView* upper, wxView* lower) {
    for (wxView* view : {lower, upper})
        if (notebook.GetPageIndex(view->GetFrame()) != wxNOT_FOUND)
            notebook.SetSelection(size_t(notebook.GetPageIndex(view->GetFrame())));
}

}  // namespace

void stack_song_windows(wxView* upper, wxView* lower, int lower_height) {
    wxAuiNotebook* notebook = g_main_frame ? g_main_frame->GetNotebook() : nullptr;
    if (!notebook) return;
    g_held_tile = {};
    stack_windows(*notebook, upper->GetFrame(), lower->GetFrame(), lower_height);
    put_in_front(*notebook, upper, lower);
}

void tile_tracks_and_measures(CVorbelDoc* doc) {
    if (!doc) return;
    int percent = g_settings_values.tracks_view_auto_tile_vertical_pct;
    if (!g_tile_without_asking) {
        if (!g_doc_command_hooks.enter_number ||
            !g_doc_command_hooks.enter_number("Tile Tracks and Measures", "Enter tracks view height %", TILE_PERCENT_MIN,
                                              TILE_PERCENT_MAX, TILE_HELP_ID, percent))
            return;
        g_settings_values.tracks_view_auto_tile_vertical_pct = percent;
    }
    g_tile_without_asking = 0;
    CMainApp& app = wxGetApp();
    wxView* active = app.get_active_view();
    const bool tracks_on_top = !(is_of(active, app.m_measures_template) && active->GetDocument() == doc);
    wxDocTemplate* upper_template = tracks_on_top ? app.m_tracks_template : app.m_measures_template;
    wxDocTemplate* lower_template = tracks_on_top ? app.m_measures_template : app.m_tracks_template;
    // The upper window is opened last, so it ends active.
    open_song_view(doc, lower_template);
    open_song_view(doc, upper_template);
    wxView* upper = find_song_view(doc, upper_template);
    wxView* lower = find_song_view(doc, lower_template);
    wxAuiNotebook* notebook = g_main_frame ? g_main_frame->GetNotebook() : nullptr;
    if (!upper || !lower || !notebook) return;
    static wxWeakRef<wxAuiNotebook> followed;
    if (followed != notebook) {
        notebook->Bind(wxEVT_SIZE, &on_notebook_size);
        followed = notebook;
    }
    HELD_TILE tile;
    tile.upper = upper->GetFrame();
    tile.lower = lower->GetFrame();
    tile.percent = percent;
    tile.tracks_on_top = tracks_on_top;
    give_shares(*notebook, tile);
    put_in_front(*notebook, upper, lower);
    bring_song_view_forward(upper);
}

void add_view_window_commands(CMainFrame& frame, wxMenu* window_menu) {
    window_menu->Append(menu_id(cmd::TILE_TRACKS_AND_MEASURES), "&Tile Tracks and Measures...");
    const auto has_song = [] { return active_song() != nullptr; };
    const std::pair<int, wxDocTemplate* CMainApp::*> windows[] = {
        {cmd::VIEW_TRACKS, &CMainApp::m_tracks_template},
        {cmd::VIEW_MEASURES, &CMainApp::m_measures_template},
        {cmd::VIEW_CHORD_VOICINGS, &CMainApp::m_chord_voicings_template},
        {cmd::VIEW_STYLE_EDITOR, &CMainApp::m_style_editor_template},
        {cmd::STYLE_BUILDER, &CMainApp::m_style_wizard_template}};
    for (const auto& [command, view_template] : windows)
        frame.add_command(command, {[t = view_template] { open_view_command(t); }, has_song, {}});
    // The event list editor has an opener of its own (views/eventlist).
    frame.add_command(cmd::VIEW_PIANO_ROLL,
                      {[] { open_current_track_view(active_song(), wxGetApp().m_piano_roll_template); },
                       [] { return current_track(active_song()) != nullptr; }, {}});
    frame.add_command(cmd::TILE_TRACKS_AND_MEASURES, {[] { tile_tracks_and_measures(active_song()); }, has_song, {}});
}
