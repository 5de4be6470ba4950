/*
 * Builds the measures view's tool bar from constant tables and keeps its buttons in step with the
 * view. create makes the position read-out, a bitmap button for each table row and the separators
 * between groups, and keeps the buttons and separators in one ordered list for the layout. A click
 * reaches on_button, which activates the view and passes the command to the view, its document or
 * the shell services, or opens a menu. Several buttons are enabled by asking the view, through a
 * trial update event, whether it would accept their command. Snap state lives in the song; the bar
 * remembers only which picture it shows.
 */
#include "gui/measures/CMeasuresToolBar.h"

#include "gui/base/shell_services.h"
#include "gui/base/command_ids.h"
#include "gui/controls/tool_bar_menus.h"
#include "core/base/settings_values.h"
#include "gui/controls/CBitmapCaption.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/controls/CPopupMenu.h"
#include "gui/document/CVorbelDoc.h"
#include "gui/document/snap_menu.h"
#include "core/song/CSong.h"
#include "gui/measures/CChordPositionReadout.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/CMeasuresView.h"
#include "gui/measures/band_style_commands.h"
#include "gui/measures/measures_command_ids.h"

#include <wx/aui/tabmdi.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <iterator>

namespace {

// These number the buttons, not the commands they run; on_button translates between the two.
// ID_FAST_FORWARD also ends the id range whose update events create absorbs, so a button numbered
// above it needs that range extended.
enum : int {
    ID_INSERT_MEASURES = 103,
    ID_DELETE_MEASURES = 104,
    ID_CHORD_ENTRY = 106,
    ID_GO_TO = 109,
    ID_LOAD_BAND_STYLE = 110,
    ID_LOAD_DRUM_STYLE = 111,
    ID_EDIT_BAND_STYLE = CMeasuresToolBar::EDIT_BAND_STYLE_ID,
    ID_COMPOSE = 113,
    ID_PUNCH_IN = 114,
    ID_PUNCH_OUT = 115,
    ID_REWIND = 116,
    ID_PLAY = 117,
    ID_REWIND_AND_PLAY = 118,
    ID_STOP = 119,
    ID_FAST_FORWARD = 120,
};

constexpr COLORREF TRANSPARENT_COLOUR = RGB(255, 0, 255);
constexpr int SEPARATOR_BITMAP = 419;
// Both sets are ordered normal, pressed, hover. The first number also identifies the set in
// m_snap_bitmap, so it has to differ between the two.
constexpr unsigned SNAP_ON_BITMAPS[] = {228, 227, 226};
constexpr unsigned SNAP_OFF_BITMAPS[] = {225, 224, 223};

// The three unsigned members are bitmap numbers. last_of_group makes create add a separator after
// the button.
struct BUTTON {
    int id;
    unsigned normal, pressed, hover;
    const char* tip;
    bool last_of_group;
};

// Row order is the order of creation and of the layout. The snap row must carry the numbers of
// SNAP_ON_BITMAPS, because create records that set as the one on show.
constexpr BUTTON BUTTONS[] = {
    {CMeasuresToolBar::SNAP_ID, 228, 227, 226, "Snap", true},
    {ID_LOAD_BAND_STYLE, 240, 239, 238, "Load band style (Shift+B)", false},
    {ID_LOAD_DRUM_STYLE, 243, 242, 241, "Load drum style (Shift+D)", false},
    {ID_EDIT_BAND_STYLE, 234, 233, 232, "Edit current band style (Ctrl+Alt+B)", true},
    {ID_PUNCH_IN, 249, 248, 247, "Punch in at the beginning of the current measure", false},
    {ID_PUNCH_OUT, 252, 251, 250, "Punch out after the current measure", false},
    {CMeasuresToolBar::PUNCH_MENU_ID, 220, 217, 216, "Punch and Loop Settings", false},
    {ID_COMPOSE, 231, 230, 229, "Compose", true},
    {ID_CHORD_ENTRY, 202, 201, 200, "Open the chord entry window", false},
    {CMeasuresToolBar::PROGRESSION_MENU_ID, 211, 210, 209, "Progression composer", true},
    {ID_INSERT_MEASURES, 199, 198, 197, "Insert measures or ticks", false},
    {ID_DELETE_MEASURES, 266, 265, 264, "Delete measures", false},
    {ID_GO_TO, 208, 207, 206, "Jump to another location in the song", true},
    {ID_REWIND, 258, 257, 256, "Rewind", false},
    {ID_STOP, 261, 260, 259, "Stop", false},
    {ID_PLAY, 246, 245, 244, "Play", false},
    {ID_REWIND_AND_PLAY, 255, 254, 253, "Rewind and play", false},
    {ID_FAST_FORWARD, 237, 236, 235, "Fast forward", true},
};

// A command of 0 stands for a separator and its text is not used. In the labels, a tab precedes
// the shortcut shown at the right, a single & marks the access key and && prints one ampersand.
constexpr TOOL_MENU_ITEM PUNCH_MENU[] = {
    {mcmd::PUNCH_IN_BEFORE_MEASURE, "Punch In Before Current Measure\tF9"},
    {mcmd::PUNCH_OUT_AFTER_MEASURE, "Punch Out After Current Measure\tF10"},
    {0, nullptr},
    {32851, "Set Punch In\tAlt+F9"},
    {32852, "Set Punch Out\tAlt+F10"},
    {32854, "Set Punch to Selection\tCtrl+F9"},
    {32853, "Set Punch to Loop\tCtrl+F10"},
    {0, nullptr},
    {32846, "Set Loop From\tF11"},
    {32847, "Set Loop To\tF12"},
    {32849, "Set Loop to Selection\tCtrl+F11"},
    {32848, "Set Loop to Punch\tCtrl+F12"},
    {0, nullptr},
    {32850, "Set Punch and Loop to Selection\tAlt+F12"},
    {cmd::PUNCH_LOOP_RECORDING_SETTINGS, "&Punch, Loop && Recording Settings...\tCtrl+Alt+P"},
    {32841, "Loop Follows Punch\tAlt+Shift+L"},
    {cmd::ENABLE_LOOPING, "Enable &Looping\tCtrl+L"},
};

constexpr TOOL_MENU_ITEM PROGRESSION_MENU[] = {
    {cmd::ENABLE_PROGRESSION_COMPOSER, "Enable &Progression Composer"},
    {cmd::SET_PROGRESSION_TO_KEEP, "Set Current Progression Composer to &Keep Mode"},
    {cmd::SET_PROGRESSION_TO_COMPOSE, "Set Current Progression Composer to &Compose Mode"},
    {0, nullptr},
    {cmd::EDIT_PROGRESSION_STYLE, "&Edit Current Progression Composer Style..."},
    {cmd::DELETE_PROGRESSION_STYLE, "&Delete Current Progression Composer Style..."},
    {cmd::ADD_PROGRESSION_STYLE, "Add &New Progression Composer Style..."},
    {0, nullptr},
    {cmd::SET_ALL_PROGRESSIONS_TO_KEEP, "Set All Progression Composers to &Keep Mode"},
    {cmd::SET_ALL_PROGRESSIONS_TO_COMPOSE, "Set All Progression Composers to &Compose Mode"},
};

// The single source for menu_commands, make_menu and drop_down, so that they agree on a button's
// commands. A button without a menu gives an empty list.
std::vector<TOOL_MENU_ITEM> menu_items(int button_id) {
    if (button_id == CMeasuresToolBar::PUNCH_MENU_ID) return {std::begin(PUNCH_MENU), std::end(PUNCH_MENU)};
    if (button_id == CMeasuresToolBar::PROGRESSION_MENU_ID)
        return {std::begin(PROGRESSION_MENU), std::end(PROGRESSION_MENU)};
    return {};
}

}  // namespace

bool CMeasuresToolBar::create(wxWindow* frame, CMeasuresView* view) {
    // A second call succeeds without doing anything, so the view given first stays in place.
    if (GetHandle()) return true;
    m_view = view;
    if (!Create(frame, WINDOW_ID, wxDefaultPosition, wxSize(-1, HEIGHT), wxNO_BORDER)) return false;
    // Tells wxWidgets not to erase the background itself; on_paint therefore has to cover the
    // whole client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(-1, HEIGHT));
    // As a child window the read-out is deleted along with the bar.
    m_readout = new CChordPositionReadout(this);
    m_readout->SetId(READOUT_ID);
    m_readout->SetToolTip("Chord cursor position (click to toggle display type)");
    m_readout->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { toggle_position_text(); });
    for (const BUTTON& b : BUTTONS) {
        auto* button = new CBitmapPushButton;
        if (!button->create(this, wxRect(0, 0, 24, 24), b.id, false)) return false;
        button->set_bitmaps(b.normal, b.pressed, 0, b.hover, TRANSPARENT_COLOUR);
        button->grey_disabled_look();
        button->size_to_bitmap();
        button->SetToolTip(b.tip);
        m_items.push_back(button);
        // The separator joins the same list right after its button, which is how the layout finds
        // the ends of the groups.
        if (b.last_of_group && !add_tool_bar_separator(this, SEPARATOR_ID, SEPARATOR_BITMAP, m_items)) return false;
    }
    // Matches the bitmaps the table has just given the snap button. If the song has snap off,
    // update_snap_button below sees the difference and swaps them.
    m_snap_bitmap = SNAP_ON_BITMAPS[0];
    Bind(wxEVT_PAINT, &CMeasuresToolBar::on_paint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        update_snap_button();
        lay_out();
        event.Skip();
    });
    Bind(wxEVT_BUTTON, &CMeasuresToolBar::on_button, this);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent&) { update_buttons(); }, WINDOW_ID);
    // The buttons keep the state update_buttons gives them: their ids are no menu commands.
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent&) {}, WINDOW_ID + 1, ID_FAST_FORWARD);
    update_snap_button();
    lay_out();
    update_buttons();
    return true;
}

CBitmapPushButton* CMeasuresToolBar::button(int id) const { return find_tool_button(m_items, id); }

std::vector<int> CMeasuresToolBar::menu_commands(int button_id) { return tool_menu_commands(menu_items(button_id)); }

// The caller owns the returned menu. Items carry the number from menu_id, not the raw command that
// view_answers and run_view_command start from.
wxMenu* CMeasuresToolBar::make_menu(int button_id) {
    auto* menu = new wxMenu;
    for (const TOOL_MENU_ITEM& item : menu_items(button_id)) {
        if (item.command == 0) menu->AppendSeparator();
        else menu->Append(menu_id(item.command), wxString::FromUTF8(item.text));
    }
    return menu;
}

void CMeasuresToolBar::set_position_text(const std::string& text) {
    if (m_readout) m_readout->set_text(text);
}

// The read-out at (10, 6) in the sizes of the settings; the buttons at y 2 from 5 pixels
// after it, each group closed by a separator 5 pixels after its last button, the next
// group 7 pixels after the separator.
void CMeasuresToolBar::lay_out() {
    // The sizes are read at each call, so changed settings take effect at the next layout. With a
    // read-out 100 wide the buttons start at 10 + 100 + 5 = 115, and 5 + 2 + 7 leaves 14 pixels
    // between two groups.
    const SETTINGS_VALUES& s = g_settings_values;
    if (m_readout)
        m_readout->SetSize(10, 6, s.measures_view_toolbar_chord_position_width,
                           s.measures_view_toolbar_chord_position_height);
    lay_out_tool_bar_items(m_items, 10 + s.measures_view_toolbar_chord_position_width + 5, 24, 5, 5 + 2 + 7);
}

void CMeasuresToolBar::update_snap_button() {
    CBitmapPushButton* snap = button(SNAP_ID);
    CSong* song = m_view ? m_view->song() : nullptr;
    if (!snap || !song) return;
    const unsigned* set = song->m_measures_snap_active ? SNAP_ON_BITMAPS : SNAP_OFF_BITMAPS;
    // This runs at every resize, so the bitmaps are reloaded only when the state has changed.
    // Without a song the picture stays as it was.
    if (m_snap_bitmap == set[0]) return;
    m_snap_bitmap = set[0];
    snap->set_bitmaps(set[0], set[1], 0, set[2], TRANSPARENT_COLOUR);
    snap->grey_disabled_look();
    snap->Refresh();
}

void CMeasuresToolBar::on_paint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(0, 0, size.x, size.y);
}

// Sends the view a trial update event and reads the verdict. The first number that finds a handler
// decides: a handler that calls Enable(false) gives false, and one that does not touch the enabled
// state counts as willing. If neither number is handled, the command is not available.
bool CMeasuresToolBar::view_answers(int command) {
    if (!m_view) return false;
    // The view binds its commands by their own numbers, the frame's bridge by menu id.
    for (const int id : {command, menu_id(command)}) {
        wxUpdateUIEvent update(id);
        // Processing locally keeps the event from travelling up to the parent windows, so the
        // answer is the view's own and not that of the frame around it.
        if (m_view->ProcessEventLocally(update)) return !update.GetSetEnabled() || update.GetEnabled();
    }
    return false;
}

void CMeasuresToolBar::run_view_command(int command) {
    // Asked again at the click, because the state may have changed since the buttons were last
    // updated. The view is given the raw command number, not the menu id.
    if (m_view && view_answers(command)) m_view->run_command(command);
}

void CMeasuresToolBar::update_buttons() {
    if (!m_view || m_items.empty()) return;
    // Buttons not listed here are left as they are. Deleting measures depends on the view's
    // general delete command, the one on_button runs for it.
    const std::pair<int, bool> rules[] = {
        {ID_EDIT_BAND_STYLE, view_answers(cmd::EDIT_CURRENT_BAND_STYLE)},
        {ID_CHORD_ENTRY, m_view->song() != nullptr},
        {ID_PUNCH_IN, view_answers(mcmd::PUNCH_IN_BEFORE_MEASURE)},
        {ID_PUNCH_OUT, view_answers(mcmd::PUNCH_OUT_AFTER_MEASURE)},
        {ID_DELETE_MEASURES, view_answers(cmd::EDIT_DELETE)},
    };
    for (const auto& [id, on] : rules)
        if (CBitmapPushButton* b = button(id); b && b->IsThisEnabled() != on) b->enable(on);
}

void CMeasuresToolBar::toggle_position_text() {
    int& alternate = g_settings_values.measures_view_show_alternate_chord_position_text;
    // The setting is an integer used as a flag: any value but 0 becomes 0, and 0 becomes 1. The
    // text is then fetched anew from the canvas, so the read-out changes at once.
    alternate = alternate ? 0 : 1;
    if (m_view && m_view->canvas()) set_position_text(m_view->canvas()->position_text());
}

void CMeasuresToolBar::choose_snap() {
    CSong* song = m_view ? m_view->song() : nullptr;
    if (!song) return;
    // The menu works on copies, so the song is untouched when the choice is cancelled or leaves
    // both values as they were.
    int on = song->m_measures_snap_active ? 1 : 0;
    int clocks = static_cast<int>(song->m_snap_clocks);
    if (!choose_snap_from_menu(on, clocks, true, 0, this, nullptr, button(SNAP_ID))) return;
    if (on == (song->m_measures_snap_active ? 1 : 0) && clocks == static_cast<int>(song->m_snap_clocks)) return;
    song->m_measures_snap_active = on ? 1 : 0;
    // A choice of zero or less keeps the former grid size, so the song does not receive a zero or
    // a wrapped negative number.
    song->m_snap_clocks = static_cast<uint32_t>(clocks > 0 ? clocks : song->m_snap_clocks);
    if (CMeasuresCanvas* canvas = m_view->canvas()) {
        CMeasuresNavigator& nav = canvas->navigator();
        // Runs after the song has its new values, to move the cursor onto the grid just chosen.
        // m_view needs no test here, since the song came from it.
        nav.set_cursor(nav.snap_clock(nav.cursor(), true), false);
        canvas->redraw();
    }
    update_snap_button();
}

void CMeasuresToolBar::drop_down(int button_id) {
    run_tool_bar_menu(menu_items(button_id), button(button_id), this);
}

void CMeasuresToolBar::on_button(wxCommandEvent& event) {
    if (!m_view || !m_view->doc()) return;
    // Activation comes before the switch because compose, rewind and play act on the active song,
    // which must be the one this bar belongs to. The cast gives null when the bar's parent is no
    // tabbed child frame, and that step is then skipped.
    if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(GetParent())) frame->Activate();
    m_view->Activate(true);
    CShellServices& app = shell_services();
    CVorbelDoc* doc = m_view->doc();
    switch (event.GetId()) {
        case SNAP_ID: choose_snap(); break;
        case ID_EDIT_BAND_STYLE: run_view_command(cmd::EDIT_CURRENT_BAND_STYLE); break;
        case ID_LOAD_BAND_STYLE: on_load_band_style(*m_view); break;
        case ID_LOAD_DRUM_STYLE: on_load_drum_style(*m_view); break;
        case ID_PUNCH_IN: run_view_command(mcmd::PUNCH_IN_BEFORE_MEASURE); break;
        case ID_PUNCH_OUT: run_view_command(mcmd::PUNCH_OUT_AFTER_MEASURE); break;
        case PUNCH_MENU_ID:
        case PROGRESSION_MENU_ID: drop_down(event.GetId()); break;
        case ID_COMPOSE: app.compose_active_song(); break;
        case ID_CHORD_ENTRY: m_view->toggle_chord_entry_window(); break;
        case ID_INSERT_MEASURES: {
            // The document receives this as a menu event, so the number goes through menu_id
            // first. ProcessEvent runs the handler before it returns, which lets the event live on
            // the stack.
            wxCommandEvent insert(wxEVT_MENU, menu_id(cmd::INSERT_MEASURES));
            doc->ProcessEvent(insert);
            break;
        }
        case ID_DELETE_MEASURES: run_view_command(cmd::EDIT_DELETE); break;
        case ID_GO_TO: doc->on_go_to(); break;
        case ID_REWIND: app.rewind_active_song(); break;
        case ID_STOP: app.stop_playback(); break;
        case ID_PLAY: app.play_active_song(); break;
        case ID_REWIND_AND_PLAY: app.rewind_and_play_active_song(); break;
        // Goes straight to this document's song, where rewind and play go through the shell
        // services.
        case ID_FAST_FORWARD: doc->song().fast_forward(); break;
        default: break;
    }
}
