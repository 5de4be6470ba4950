/*
 * Builds the row of controls, places them from the sizes of their bitmaps, and turns their events
 * into changes of the model and calls on the window. The lane list, the quick lane panel and their
 * shared entry numbers all lead to choose_lane. The button states are written back from the model
 * or the chosen tool after an action, so the model decides what is shown. The Edit button has two
 * routes: a riff gets its own short menu, run here, and a song track the main window's Edit menu.
 */
#include "gui/pianoroll/CPianoRollToolbar.h"

#include "gui/base/shell_services.h"
#include "gui/base/command_ids.h"
#include "gui/base/engine_messages.h"
#include "gui/controls/tool_bar_menus.h"
#include "gui/controls/CBitmapHotSpotPanel.h"
#include "gui/controls/CBitmapPushButton.h"
#include "gui/controls/CBitmapToggleButton.h"
#include "core/pianoroll/CPianoRollModel.h"
#include "core/document/controller_names.h"
#include "core/pianoroll/piano_roll_edit_commands.h"
#include "gui/document/doc_command_hooks.h"
#include "gui/document/snap_menu.h"
#include "gui/pianoroll/CPianoRollControllers.h"
#include "gui/pianoroll/CPianoRollEditArea.h"
#include "gui/pianoroll/CPianoRollWnd.h"

#include <wx/choice.h>
#include <wx/dc.h>
#include <wx/menu.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int TOP_MARGIN = 2;
constexpr int GAP = 5;
constexpr int LIST_Y_OFFSET = 3;
constexpr int LIST_WIDTH = 150;
constexpr int LIST_HEIGHT = 26;
constexpr int LIST_ADVANCE = 155;

struct TOGGLE_LOOK {
    unsigned off, on;
};
// Indexed by tool number, the same offset that is added to ID_PR_TOOL_EDIT for the button ids.
constexpr TOGGLE_LOOK TOOL_LOOKS[4] = {{274, 273}, {290, 289}, {284, 283}, {299, 298}};
constexpr TOGGLE_LOOK SOLO_LOOK{297, 296};
constexpr TOGGLE_LOOK LANE_SWITCH_LOOK{301, 300};
constexpr unsigned QUICK_LANES_BACKGROUND = 276;
// One hot spot of the quick lane panel. The entry is a position in the lane list, where controller
// n stands at n + 2: 11 gives 13 and 64 gives 66.
struct QUICK_REGION {
    int pressed_bitmap, x, y, entry;
};
// Velocity, "11. Expression", Pitch Wheel, "64. Damper Pedal (Sustain)".
constexpr QUICK_REGION QUICK_REGIONS[4] = {{280, 1, 1, 0}, {277, 16, 1, 13}, {279, 1, 16, 1}, {278, 16, 16, 66}};
constexpr unsigned EDIT_NORMAL = 282, EDIT_PRESSED = 281;
constexpr unsigned SNAP_OFF_NORMAL = 293, SNAP_OFF_PRESSED = 292, SNAP_ON_NORMAL = 295, SNAP_ON_PRESSED = 294;

// Menu "Piano Roll Edit Button - Riff".
const TOOL_MENU_ITEM RIFF_EDIT_MENU[] = {
    {PR_CMD_COMPILE, "Compile..."},
    {PR_CMD_QUICK_COMPILE, "Quick Compile"},
    {0, nullptr},
    {PR_CMD_SET_NOTE_DURATIONS, "Set Note Durations..."},
    {PR_CMD_ADJUST_VELOCITIES, "Adjust Velocities..."},
    {PR_CMD_TRANSPOSE, "Transpose..."},
    {PR_CMD_TIME_SHIFT, "Time Shift..."},
    {PR_CMD_SET_MIDI_CHANNEL, "Set MIDI Channel..."},
};

// The reverse of the mapping in choose_lane: 0 is velocity, 1 the pitch wheel, and controllers
// follow from 2. A controller number outside 0 to 127 is cut to the range, so 130 selects entry
// 129.
int entry_of_lane(int kind, int controller) {
    if (kind == LANE_CONTROLLER) return std::clamp(controller, 0, 127) + 2;
    return kind == LANE_PITCH_WHEEL ? 1 : 0;
}

// Created with an empty rectangle; layout_controls gives the button its place and size once the
// bitmaps are known.
CBitmapToggleButton* make_toggle(wxWindow* parent, int id, TOGGLE_LOOK look) {
    auto* button = new CBitmapToggleButton;
    button->create(parent, wxRect(0, 0, 0, 0), id, false);
    button->set_bitmaps(look.off, look.on);
    return button;
}

}  // namespace

CPianoRollToolbar::CPianoRollToolbar(CPianoRollWnd* owner) : CPianoRollPane(owner, "Toolbar") {
    // Comes before the size handler is bound, because layout_controls uses the controls without
    // checking that they exist.
    create_controls();
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        layout_controls();
        event.Skip();
    });
    // A quick second click is a press of its own, as it is to the user.
    const auto right_press = [this](wxMouseEvent& event) {
        // Written with this-> because plain owner would name the constructor's parameter, which
        // the lambda does not capture.
        this->owner()->request_event_list_editor(event.ControlDown());
        event.Skip();
    };
    Bind(wxEVT_RIGHT_DOWN, right_press);
    Bind(wxEVT_RIGHT_DCLICK, right_press);
    Bind(EVT_ENGINE_MESSAGE, &CPianoRollToolbar::on_message, this);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { choose_lane(m_lane_list->GetSelection()); }, ID_PR_LANE_LIST);
    // Relies on the four tool ids being consecutive, in the order of TOOL_LOOKS.
    for (int tool = 0; tool < 4; ++tool)
        Bind(wxEVT_BUTTON, [this, tool](wxCommandEvent&) { select_tool(tool); }, ID_PR_TOOL_EDIT + tool);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { on_solo(); }, ID_PR_SOLO);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { on_snap(); }, ID_PR_SNAP);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { on_lane_switch(); }, ID_PR_LANE_SWITCH);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { on_edit_menu(); }, ID_PR_EDIT_MENU);
}

void CPianoRollToolbar::create_controls() {
    wxArrayString entries;
    // The order of the entries must match entry_of_lane and choose_lane, which work with bare
    // positions.
    entries.Add("Velocity");
    entries.Add("Pitch Wheel");
    for (const std::string& name : g_controller_names) entries.Add(wxString::FromUTF8(name));
    m_lane_list = new wxChoice(this, ID_PR_LANE_LIST, wxDefaultPosition, wxSize(LIST_WIDTH, -1), entries);
    m_lane_list->SetFont(piano_roll_pane_font(11));
    m_lane_list->SetSelection(entry_of_lane(model().m_lane_kind, model().m_lane_controller));

    for (int tool = 0; tool < 4; ++tool) m_tools[std::size_t(tool)] = make_toggle(this, ID_PR_TOOL_EDIT + tool, TOOL_LOOKS[tool]);
    m_quick_lanes = new CBitmapHotSpotPanel;
    m_quick_lanes->create(this, wxRect(0, 0, 0, 0), ID_PR_QUICK_LANES);
    m_quick_lanes->set_background_bitmap(QUICK_LANES_BACKGROUND);
    for (int region = 0; region < 4; ++region) {
        const QUICK_REGION& r = QUICK_REGIONS[region];
        m_quick_lanes->add_region(region, 0, r.pressed_bitmap, r.x, r.y);
    }
    // The panel reports a pressed region with this message; on_message reads the region number
    // from its lparam.
    m_quick_lanes->m_notify_message = WM_PR_QUICK_LANE;
    m_solo = make_toggle(this, ID_PR_SOLO, SOLO_LOOK);
    m_lane_switch = make_toggle(this, ID_PR_LANE_SWITCH, LANE_SWITCH_LOOK);
    m_snap = new CBitmapPushButton;
    m_snap->create(this, wxRect(0, 0, 0, 0), ID_PR_SNAP, false);
    m_snap->m_auto_release = 1;
    m_edit = new CBitmapPushButton;
    m_edit->create(this, wxRect(0, 0, 0, 0), ID_PR_EDIT_MENU, false);
    m_edit->m_auto_release = 1;
    m_edit->set_bitmaps(EDIT_NORMAL, EDIT_PRESSED, 0, 0, 0);

    // The tool is shared through a global, so a new window starts with the one last chosen in
    // another. This needs the tool buttons made above.
    select_tool(g_piano_roll_tool);
    set_solo_state(model().m_solo != 0);
}

void CPianoRollToolbar::set_snap_look() {
    const int on = model().m_snap_on ? 1 : 0;
    // Setting the bitmaps and repainting are skipped when the look is unchanged, as this runs on
    // each layout.
    if (on == m_snap_look) return;
    m_snap_look = on;
    if (on) m_snap->set_bitmaps(SNAP_ON_NORMAL, SNAP_ON_PRESSED, 0, 0, 0);
    else m_snap->set_bitmaps(SNAP_OFF_NORMAL, SNAP_OFF_PRESSED, 0, 0, 0);
    m_snap->Refresh(false);
}

void CPianoRollToolbar::layout_controls() {
    // The snap button gets its first bitmaps here, and its size is read from them further down, so
    // this has to come first.
    set_snap_look();
    // All four tool buttons take the size of the first one.
    const int width = m_tools[0]->get_width(), height = m_tools[0]->get_height();
    if (width <= 0 || height <= 0) return;   // nothing placed without the first bitmap
    int x = 0;
    for (CBitmapToggleButton* tool : m_tools) {
        tool->SetSize(x, TOP_MARGIN, width, height);
        x += width;
    }
    // With tools 24 wide the four end at 96, the list starts at 101 and the quick lane panel at
    // 256: LIST_ADVANCE already contains the list's width of 150 and a gap of 5.
    x += GAP;
    m_lane_list->SetSize(x, TOP_MARGIN + LIST_Y_OFFSET, LIST_WIDTH, LIST_HEIGHT);
    x += LIST_ADVANCE;
    BITMAP_DESCRIPTION panel;
    if (m_quick_lanes->get_background_bitmap_info(panel)) m_quick_lanes->SetSize(x, TOP_MARGIN, panel.width, panel.height);
    x += panel.width + GAP;
    for (CBitmapToggleButton* button : {m_solo, m_lane_switch}) {
        button->SetSize(x, TOP_MARGIN, button->get_width(), button->get_height());
        x += button->get_width() + GAP;
    }
    for (CBitmapPushButton* button : {m_snap, m_edit}) {
        int w = 0, h = 0;
        button->get_bitmap_size(w, h);
        button->SetSize(x, TOP_MARGIN, w, h);
        x += w + GAP;
    }
}

void CPianoRollToolbar::paint(wxDC& dc, const wxSize& size) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(192, 192, 192)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
}

void CPianoRollToolbar::select_tool(int tool) {
    // A number outside the tool range falls back to the edit tool, so the model and the global
    // receive a valid one.
    const int chosen = tool >= PR_TOOL_EDIT && tool <= PR_TOOL_SCRUB ? tool : PR_TOOL_EDIT;
    model().m_tool = chosen;
    g_piano_roll_tool = chosen;
    for (int i = 0; i < 4; ++i) {
        // Each button's state is written, not just the changed ones, so pressing the tool already
        // in use leaves it shown as on.
        m_tools[std::size_t(i)]->m_on = i == chosen ? 1 : 0;
        m_tools[std::size_t(i)]->Refresh(false);
    }
}

void CPianoRollToolbar::choose_lane(int entry) {
    // Also turns away the -1 that the list gives when nothing is selected.
    if (entry < 0 || entry >= PR_LANE_ENTRIES) return;
    // Needed when the choice comes from the quick lane panel. SetSelection raises no wxEVT_CHOICE,
    // so this does not call back into choose_lane.
    if (m_lane_list->GetSelection() != entry) m_lane_list->SetSelection(entry);
    if (entry == 0) owner()->controllers()->set_lane(LANE_VELOCITY, 0, true);
    else if (entry == 1) owner()->controllers()->set_lane(LANE_PITCH_WHEEL, 0, true);
    else owner()->controllers()->set_lane(LANE_CONTROLLER, entry - 2, true);
    // A riff opens with this lane next time.
    if (model().riff_mode()) model().store_riff_view_state();
    // The list takes the focus when used; it is given back because the window handles the keys.
    owner()->SetFocus();
}

void CPianoRollToolbar::choose_quick_lane(int region) {
    // The region is checked before it serves as an index. Region 3 leads to entry 66, and so to
    // controller 64.
    if (region >= 0 && region < 4) choose_lane(QUICK_REGIONS[region].entry);
}

void CPianoRollToolbar::on_message(CEngineMessageEvent& event) {
    if (event.message() == WM_PR_QUICK_LANE) choose_quick_lane(int(event.lparam()));
    else event.Skip();
}

void CPianoRollToolbar::set_solo_state(bool on) {
    m_solo->m_on = on ? 1 : 0;
    m_solo->Refresh(false);
}

void CPianoRollToolbar::on_solo() {
    owner()->set_solo(model().m_solo == 0);
    // A solo the song refused leaves the button as the track is.
    set_solo_state(model().m_solo != 0);
}

void CPianoRollToolbar::on_snap() {
    CPianoRollModel& m = model();
    // A false result leaves at once: nothing is stored, and the window is not marked as modified.
    if (!choose_snap_from_menu(m.m_snap_on, m.m_snap_clocks, true, POPUP_LEFT_EDGE, owner(), nullptr, m_snap)) return;
    if (m.riff_mode()) m.store_riff_view_state();
    set_snap_look();
    owner()->set_modified();
}

void CPianoRollToolbar::on_lane_switch() {
    CPianoRollModel& m = model();
    // Works on the height alone: a lane 80 high goes to 0, and the next press brings back the
    // stored height, which is not written here.
    m.m_controller_height = m.m_controller_height > 0 ? 0 : m.m_stored_controller_height;
    owner()->layout_panes();
}

void CPianoRollToolbar::on_edit_menu() {
    wxWindow* frame = owner()->GetParent();
    if (model().riff_mode()) {
        const std::vector<TOOL_MENU_ITEM> items(std::begin(RIFF_EDIT_MENU), std::end(RIFF_EDIT_MENU));
        // The lambda works out the state of a menu item from its command. It uses the spec without
        // a null check, so a command added to RIFF_EDIT_MENU needs one.
        const int chosen = choose_tool_menu_item(items, m_edit, frame, POPUP_RIGHT_ALIGN, [this](int command) {
            const PIANO_ROLL_EDIT_SPEC* spec = piano_roll_edit_spec(command);
            // A spec with a title needs a number from the user, so its item is disabled while no
            // enter_number hook is set.
            const bool can_ask = !spec->title || static_cast<bool>(g_doc_command_hooks.enter_number);
            MENU_COMMAND_STATE state;
            state.enabled = can_ask && piano_roll_edit_command_acts(model(), command);
            return state;
        });
        // No riff form routes commands back here yet: the choice runs at once.
        if (chosen > 0) run_command(chosen);
        return;
    }
    // Without a document, a main window or its menu bar there is no Edit menu to show, and the
    // press does nothing.
    if (!model().m_doc || !shell_services().main_frame() || !shell_services().main_frame()->GetMenuBar()) return;
    // A song track: the main window's Edit menu, its commands taking the frame's route.
    wxMenuBar* bar = shell_services().main_frame()->GetMenuBar();
    const int index = bar->FindMenu("Edit");
    if (index == wxNOT_FOUND) return;
    const wxMenuItemList& entries = bar->GetMenu(std::size_t(index))->GetMenuItems();
    std::vector<std::string> texts;   // the items point into these: no growing after the first
    texts.reserve(entries.size());
    std::vector<TOOL_MENU_ITEM> items;
    for (wxMenuItem* item : entries) {
        if (item->IsSeparator()) {
            // Id 0 with no text stands for a separator, as in RIFF_EDIT_MENU.
            items.push_back({0, nullptr});
            continue;
        }
        texts.push_back(item->GetItemLabel().utf8_string());
        items.push_back({command_id(item->GetId()), texts.back().c_str()});
    }
    // The items hold pointers into texts, so both lists have to live until this call returns.
    run_tool_bar_menu(items, m_edit, frame ? frame : owner(), POPUP_RIGHT_ALIGN);
}

// Runs a riff command on the model and carries out what its result asks for. The two compile
// results are passed on to the window, with true for the quick one.
void CPianoRollToolbar::run_command(int command) {
    CPianoRollWnd* window = owner();
    switch (piano_roll_run_edit_command(model(), command, g_doc_command_hooks.enter_number)) {
        case PR_EDIT_NOTHING: break;
        case PR_EDIT_COMPILE: window->compile_riff(false); break;
        case PR_EDIT_QUICK_COMPILE: window->compile_riff(true); break;
        case PR_EDIT_CHANGED:
            window->edit_area()->Refresh(false);
            // The lane is repainted just for commands whose spec says that they alter what it
            // shows; the edit area is repainted after any change.
            if (piano_roll_edit_spec(command)->repaints_lane) window->controllers()->Refresh(false);
            window->notify_changed(1);
            break;
    }
}
