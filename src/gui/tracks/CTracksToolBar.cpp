/*
 * Builds the button row above the tracks grid and turns each press into a command of the tracks
 * view, a call on the shell, or an edit of the document's song. One constant table drives creation
 * and left-to-right order, and the window pointers gathered from it serve both layout and lookup
 * by id. A press first brings its own frame and view to the front, then goes through a single
 * switch. Idle-time update events re-enable or disable the buttons that depend on the song
 * position and current track. The view is looked up afresh at each use, so the row copes with a
 * view that is absent.
 */
#include "gui/tracks/CTracksToolBar.h"

#include "gui/base/shell_services.h"
#include "gui/base/command_ids.h"
#include "gui/controls/tool_bar_menus.h"
#include "core/base/message_boxes.h"
#include "gui/controls/CBitmapCaption.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/controls/CPopupMenu.h"
#include "core/stylebuilder/CWizardStyleData.h"
#include "core/stylebuilder/band_style_placements.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "core/song/track_group_edits.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"
#include "gui/tracks/choose_patch.h"
#include "gui/tracks/tracks_command_support.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>
#include <string>

namespace {

// Runs on from SEPARATOR_ID (2884), so separators and buttons form one block, 2884 to 2902, which
// create() binds as a range. ID_FAST_FORWARD must stay last, or ids after it would fall outside
// that range.
enum : int {
    ID_TRACK_TYPE = 2885,
    ID_CHOOSE_PATCH,
    ID_SELECT_MENU,
    ID_DELETE,
    ID_SOLO_MENU,
    ID_MUTE_MENU,
    ID_COMPOSE,
    ID_COMPOSE_MODE,
    ID_KEEP_MODE,
    ID_ERASE_MODE,
    ID_STYLE_BUILDER,
    ID_EDIT_MUSICIAN,
    ID_GO_TO_MEASURE,
    ID_REWIND,
    ID_STOP,
    ID_PLAY,
    ID_REWIND_AND_PLAY,
    ID_FAST_FORWARD,
};

constexpr COLORREF TRANSPARENT_COLOUR = RGB(255, 0, 255);
constexpr int SEPARATOR_BITMAP = 419;
// Menu ids for placements are this plus the index, so a result below 1000 cannot be mistaken for a
// choice.
constexpr int FIRST_PLACEMENT_ITEM = 1000;

// One row of the table below; 0 as disabled_bitmap means that the button brings no bitmap of its
// own for that state.
struct BUTTON {
    int id;
    unsigned bitmap;
    unsigned disabled_bitmap;
    const char* tip;
    bool separator_after;
};

// The order here is the order on screen and differs from the enum's in places, so an id must not
// be used as an index into this table.
constexpr BUTTON BUTTONS[] = {
    {ID_TRACK_TYPE, 621, 0, "Change the track type and style patch for the current track.", false},
    {ID_CHOOSE_PATCH, 622, 0, "Change the bank and patch for the current track.", true},
    {ID_SELECT_MENU, 637, 0, "Select an un-select tracks.", false},
    {ID_DELETE, 636, 0, "Delete the current or selected track(s).", true},
    {ID_SOLO_MENU, 623, 0, "Solo and un-solo tracks.", false},
    {ID_MUTE_MENU, 624, 0, "Mute and un-mute tracks.", true},
    {ID_COMPOSE, 634, 0, "Compose", false},
    {ID_COMPOSE_MODE, 626, 643, "Set the current track to Compose mode for the current band style.", false},
    {ID_KEEP_MODE, 627, 644, "Set the current track to Keep mode for the current band style.", false},
    {ID_ERASE_MODE, 625, 645, "Set the current track to Erase mode for the current band style.", true},
    {ID_EDIT_MUSICIAN, 639, 640, "Edit the musician using the current track in Style Editor.", false},
    {ID_STYLE_BUILDER, 638, 641, "Add musicians to the current band style in Style Builder.", false},
    {ID_GO_TO_MEASURE, 628, 642, "Go to the measure using the current band style.", true},
    {ID_REWIND, 630, 0, "Rewind", false},
    {ID_STOP, 629, 0, "Stop", false},
    {ID_PLAY, 632, 0, "Play", false},
    {ID_REWIND_AND_PLAY, 631, 0, "Rewind and play", false},
    {ID_FAST_FORWARD, 633, 0, "Fast forward", true},
};

// The entry with id 0 and no text is the separator line.
constexpr TOOL_MENU_ITEM MUTE_MENU[] = {{cmd::MUTE_CURRENT_TRACK, "Mute &Current Track"},
                                        {cmd::MUTE_SELECTED_TRACKS, "Mute &Selected Tracks"},
                                        {cmd::MUTE_INSTRUMENT_TRACKS, "Mute &Instrument Tracks"},
                                        {cmd::MUTE_DRUM_TRACKS, "Mute &Drum Tracks"},
                                        {cmd::MUTE_ALL_TRACKS, "Mute &All Tracks"},
                                        {0, nullptr},
                                        {cmd::UNMUTE_ALL_TRACKS, "&Un-mute All Tracks"}};
constexpr TOOL_MENU_ITEM SOLO_MENU[] = {{cmd::SOLO_CURRENT_TRACK, "Solo &Current Track"},
                                        {cmd::SOLO_SELECTED_TRACKS, "Solo &Selected Tracks"},
                                        {cmd::SOLO_INSTRUMENT_TRACKS, "Solo &Instrument Tracks"},
                                        {cmd::SOLO_DRUM_TRACKS, "Solo &Drum Tracks"},
                                        {cmd::SOLO_ALL_TRACKS, "Solo &All Tracks"},
                                        {0, nullptr},
                                        {cmd::UNSOLO_ALL_TRACKS, "&Un-solo All Tracks"}};
constexpr TOOL_MENU_ITEM SELECT_MENU[] = {{cmd::SELECT_ALL_TRACKS, "Select All &Tracks"},
                                          {cmd::SELECT_INSTRUMENT_TRACKS, "Select &Instrument Tracks"},
                                          {cmd::SELECT_DRUM_TRACKS, "Select &Drum Tracks"},
                                          {cmd::SELECT_MIDI_TRACKS, "Select &MIDI Tracks"},
                                          {cmd::UNSELECT_ALL_TRACKS, "&Unselect All Tracks"},
                                          {0, nullptr},
                                          {cmd::SELECT_ALL, "Select &All"},
                                          {cmd::SELECT_NONE, "Select &None"}};

// Both drop_down and menu_commands read their entries here, so the menu shown and the commands
// reported agree. A button without a menu gives an empty list.
std::vector<TOOL_MENU_ITEM> menu_items(int button_id) {
    switch (button_id) {
        case ID_MUTE_MENU: return {std::begin(MUTE_MENU), std::end(MUTE_MENU)};
        case ID_SOLO_MENU: return {std::begin(SOLO_MENU), std::end(SOLO_MENU)};
        case ID_SELECT_MENU: return {std::begin(SELECT_MENU), std::end(SELECT_MENU)};
        default: return {};
    }
}

}  // namespace

// A repeated call after the window exists returns true at once and keeps the first document. m_doc
// is set before the handlers are bound, because they read it.
bool CTracksToolBar::create(wxWindow* frame, CVorbelDoc* doc) {
    if (GetHandle()) return true;
    m_doc = doc;
    if (!Create(frame, WINDOW_ID, wxDefaultPosition, wxSize(-1, HEIGHT), wxNO_BORDER)) return false;
    // on_paint fills the whole client area itself, so a separate background erase would only add
    // flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(-1, std::max(12, HEIGHT)));
    for (const BUTTON& b : BUTTONS) {
        auto* button = new CBitmapPushButton;
        if (!button->create(this, wxRect(0, 0, 24, 24), b.id, false)) return false;
        button->set_bitmaps(b.bitmap, 0, b.disabled_bitmap, 0, TRANSPARENT_COLOUR);
        button->m_flat = 1;   // raised under the mouse, sunk while pressed
        button->size_to_bitmap();
        button->SetToolTip(b.tip);
        // Items are pushed in screen order, each separator right after its button; the layout
        // walks the list in that order.
        m_items.push_back(button);
        if (b.separator_after && !add_tool_bar_separator(this, SEPARATOR_ID, SEPARATOR_BITMAP, m_items)) return false;
    }
    Bind(wxEVT_PAINT, &CTracksToolBar::on_paint, this);
    // Skip lets the size event go on to the panel's other handlers after the buttons are placed.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        lay_out_buttons();
        event.Skip();
    });
    // Button events travel up from the child windows, so this one binding without an id serves the
    // whole row.
    Bind(wxEVT_BUTTON, &CTracksToolBar::on_button, this);
    // wxWidgets sends this event in idle time for the bar's own id, so one event refreshes the
    // whole row and no edit elsewhere has to notify it.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent&) { update_buttons(); }, WINDOW_ID);
    // The buttons keep the state update_buttons gives them: their ids are no menu commands.
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent&) {}, SEPARATOR_ID, ID_FAST_FORWARD);
    // Places and enables the buttons now, rather than waiting for the first size or idle event.
    lay_out_buttons();
    update_buttons();
    return true;
}

CBitmapPushButton* CTracksToolBar::button(int id) const { return find_tool_button(m_items, id); }

// Needs no bar instance, so the commands can be listed before a window exists.
std::vector<int> CTracksToolBar::menu_commands(int button_id) { return tool_menu_commands(menu_items(button_id)); }

// Buttons at their bitmaps' size from x = 6 at y = 2; a separator 4 pixels after a
// button, 2 wide and as high as it, and the next button 6 pixels after the separator.
void CTracksToolBar::lay_out_buttons() { lay_out_tool_bar_items(m_items, 6, 0, 4, 10); }

// The transparent pen keeps an outline off the background. The shadow line then takes the bottom
// pixel row: y = 27 when the client height is 28.
void CTracksToolBar::on_paint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
}

// Null without a document, without a tracks view, or when the view found is of another class;
// callers must check it.
CTracksView* CTracksToolBar::view() const {
    return m_doc ? dynamic_cast<CTracksView*>(m_doc->find_tracks_view()) : nullptr;
}

// The event is handled before this returns. ProcessEventLocally stays with the view and the
// handlers chained to it, so an unanswered command gives false instead of travelling on to parent
// windows.
bool CTracksToolBar::run_view_command(int command) {
    CTracksView* v = view();
    if (!v) return false;
    wxCommandEvent event(wxEVT_MENU, command);
    return v->ProcessEventLocally(event);
}

// The leading :: picks the free function; without it the name would resolve to this member.
bool CTracksToolBar::view_answers(int command) { return ::view_answers(view(), command); }

// Only the buttons in the rules list are touched; the others, such as the transport and the
// drop-down menus, stay enabled.
void CTracksToolBar::update_buttons() {
    if (!m_doc || m_items.empty()) return;
    CSong& song = m_doc->song();
    const std::uint32_t position = song.get_current_clocks();
    CSongTrack* track = song.get_current_track();
    const bool has_content = track && !track->is_blank();
    const bool band_style = song.get_band_style_at(position) != nullptr;
    // Stays null for a missing or blank track, which is what turns the Compose mode button off.
    MUSICIAN_STYLE* musician = nullptr;
    if (has_content) track->get_mode_in_band_style_at(song, position, 0, &musician);
    // Each && chain asks the view last, only once the song's own conditions hold. For a blank
    // track inside a band style, Compose, Keep and Erase mode are off while Style Builder and Go
    // To Measure stay on.
    const std::pair<int, bool> rules[] = {
        {ID_COMPOSE, m_doc->can_compose()},   // as the menus' Compose
        {ID_COMPOSE_MODE, musician && view_answers(cmd::SET_CURRENT_TRACK_TO_COMPOSE)},
        {ID_KEEP_MODE, band_style && has_content && view_answers(cmd::SET_CURRENT_TRACK_TO_KEEP)},
        {ID_ERASE_MODE, band_style && has_content && view_answers(cmd::SET_CURRENT_TRACK_TO_ERASE)},
        {ID_EDIT_MUSICIAN,
         track && track->find_musician_in_band_style(song, position) && view_answers(cmd::EDIT_TRACK_MUSICIAN)},
        {ID_STYLE_BUILDER, band_style},
        {ID_GO_TO_MEASURE, band_style},
    };
    // Calls enable only on a change, since this runs at every idle round. IsThisEnabled reads the
    // button's own flag; IsEnabled would also report false while a parent is disabled, and the
    // comparison would then mislead.
    for (const auto& [id, on] : rules)
        if (CBitmapPushButton* b = button(id); b && b->IsThisEnabled() != on) b->enable(on);
}

void CTracksToolBar::on_button(wxCommandEvent& event) {
    if (!m_doc) return;
    // Activation comes before the switch because several commands go to the shell's active song,
    // which has to be the one this bar belongs to.
    if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(GetParent())) frame->Activate();
    if (wxView* own = view()) own->Activate(true);
    CShellServices& app = shell_services();
    switch (event.GetId()) {
        case ID_TRACK_TYPE: run_view_command(cmd::EDIT_TRACK_TYPE); break;
        case ID_CHOOSE_PATCH: choose_patch(); break;
        case ID_SELECT_MENU:
        case ID_SOLO_MENU:
        case ID_MUTE_MENU: drop_down(event.GetId()); break;
        case ID_DELETE: delete_tracks(); break;
        case ID_COMPOSE: app.compose_active_song(); break;
        case ID_COMPOSE_MODE: run_view_command(cmd::SET_CURRENT_TRACK_TO_COMPOSE); break;
        case ID_KEEP_MODE: run_view_command(cmd::SET_CURRENT_TRACK_TO_KEEP); break;
        case ID_ERASE_MODE: run_view_command(cmd::SET_CURRENT_TRACK_TO_ERASE); break;
        case ID_EDIT_MUSICIAN: run_view_command(cmd::EDIT_TRACK_MUSICIAN); break;
        case ID_GO_TO_MEASURE: go_to_band_style_measure(); break;
        case ID_STYLE_BUILDER: start_style_builder(); break;
        case ID_REWIND: app.rewind_active_song(); break;
        case ID_STOP: app.stop_playback(); break;
        case ID_PLAY: app.play_active_song(); break;
        case ID_REWIND_AND_PLAY: app.rewind_and_play_active_song(); break;
        case ID_FAST_FORWARD: m_doc->song().fast_forward(); break;
        default: break;
    }
}

void CTracksToolBar::drop_down(int button_id) {
    run_tool_bar_menu(menu_items(button_id), button(button_id), this);
}

// The group of the track's port and channel takes the chosen patch, as with the Bank and
// Patch cells, and the song is marked changed.
void CTracksToolBar::choose_patch() {
    CSong& song = m_doc->song();
    CSongTrack* track = song.get_current_track();
    if (!track) return;
    const int row = song.get_current_track_index();
    if (run_choose_patch(this, song, *track) == IDOK) {
        track->set_kind_if_unset(TRACK_KIND_MIDI);
        apply_patch_to_port_channel(song, *track, row, true);
        m_doc->set_modified(true);
        // The tracks view answers this hint by redrawing its grid, so the new patch shows in the
        // cells.
        m_doc->send_hint(HINT_STYLE_CONTENT_CHANGED);
    } else {
        m_doc->send_hint(HINT_TRACK_PATCH_APPLIED);   // no tracks: the dialog put the old sound back
    }
    // Runs after OK and after Cancel alike; the view may have no grid yet.
    if (CTracksView* v = view(); v && v->grid()) v->grid()->set_midi_thru_to_current_track();
}

// With tracks selected the view asks its own question.
void CTracksToolBar::delete_tracks() {
    // The question is asked only when nothing is selected, and any answer but Yes leaves the
    // tracks alone.
    if (!m_doc->song().m_tracks.has_selected() && yes_no_box("Delete current track?", IDYES) != IDYES) return;
    run_view_command(cmd::DELETE_TRACKS);
}

void CTracksToolBar::go_to_band_style_measure() {
    CSong& song = m_doc->song();
    // The placements are those for the current song position; an empty list makes the call do
    // nothing.
    go_to_band_style_placement(*m_doc, band_style_placements(song, song.get_current_clocks()),
                               button(ID_GO_TO_MEASURE), this);
}

void CTracksToolBar::start_style_builder() {
    CShellServices& shell = shell_services();
    // Once the open one has gone, the button starts the new one.
    if (shell.close_style_builder_in_use(m_doc)) {
        // Posting the call lets the event loop finish the closing first. The method then starts
        // from the top, so the position and band style are read anew.
        CallAfter(&CTracksToolBar::start_style_builder);
        return;
    }
    CSong& song = m_doc->song();
    const BAND_STYLE* band_style = song.get_band_style_at(song.get_current_clocks());
    // The position may have moved since the button was last enabled, so the style is checked again
    // here.
    if (!band_style) return;
    song.locate_band_style(band_style, true, true, true);
    // Set before the window is opened, so the id is already in place while the Style Builder is
    // being created.
    g_style_builder_band_style_id = band_style->id;
    shell.open_song_view(m_doc, shell.view_template(SONG_VIEW_KIND::style_builder));
}

void go_to_band_style_placement(CVorbelDoc& doc, const std::vector<BAND_STYLE_PLACEMENT>& places, wxWindow* button,
                                wxWindow* owner) {
    if (places.empty()) return;
    std::size_t chosen = 0;
    // A single placement is taken without a menu, with chosen left at 0.
    if (places.size() > 1) {
        CPopupMenu menu;
        menu.create();
        for (std::size_t i = 0; i < places.size(); ++i)
            menu.append("Go To Style at Measure " + std::to_string(places[i].measure), FIRST_PLACEMENT_ITEM + int(i));
        const int picked = menu.track_at_window(true, POPUP_LEFT_EDGE, button, owner);
        // With three placements the valid ids are 1000 to 1002, and 1001 gives index 1. Anything
        // else, such as a dismissed menu, returns before the song is moved.
        if (picked < FIRST_PLACEMENT_ITEM || picked >= FIRST_PLACEMENT_ITEM + int(places.size())) return;
        chosen = std::size_t(picked - FIRST_PLACEMENT_ITEM);
    }
    // The measure number only labels the menu; the clock is what moves the song, and it is set
    // before the measures window comes up.
    doc.song().set_current_clocks(places[chosen].clock);
    shell_services().open_song_view(&doc, shell_services().view_template(SONG_VIEW_KIND::measures));
}

// Looks at direct children only, which is where create() puts the bar when given the same frame.
CTracksToolBar* find_tracks_tool_bar(wxWindow* frame) {
    if (!frame) return nullptr;
    for (wxWindow* child : frame->GetChildren())
        if (auto* bar = dynamic_cast<CTracksToolBar*>(child)) return bar;
    return nullptr;
}
