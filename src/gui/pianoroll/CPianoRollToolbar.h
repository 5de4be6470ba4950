#pragma once
// The strip along the top of the piano roll: the note tools, the controller lane's
// choice, Solo, Snap, the lane switch and the edit menu, and the riff edit commands.
#include "gui/base/key_dispatch.h"
#include "gui/pianoroll/CPianoRollPane.h"

#include <array>
#include <cstdint>

class CBitmapHotSpotPanel;
class CBitmapPushButton;
class CBitmapToggleButton;
class CEngineMessageEvent;
class wxChoice;

// Control ids of the tool bar's children.
enum : int {
    ID_PR_LANE_LIST = 100,
    ID_PR_TOOL_EDIT = 101,   // .. 104: the four note tools in tool order
    ID_PR_QUICK_LANES = 105,
    ID_PR_SOLO = 106,
    ID_PR_SNAP = 107,
    ID_PR_LANE_SWITCH = 108,
    ID_PR_EDIT_MENU = 109
};
// What the quick lane panel posts, with the pressed region in lParam.
inline constexpr std::uint32_t WM_PR_QUICK_LANE = 2024;
// The lane list: "Velocity", "Pitch Wheel", then the 128 controllers.
inline constexpr int PR_LANE_ENTRIES = 130;

class CPianoRollToolbar : public CPianoRollPane, public CToolStrip {
public:
    explicit CPianoRollToolbar(CPianoRollWnd* owner);

    // Tool commands 101..104: tool 0 Edit, 1 Draw, 2 Erase, 3 Scrub (any other: Edit).
    // Also the last tool of the run, which the next piano roll starts with.
    void select_tool(int tool);
    // Shows list entry `entry` (0 Velocity, 1 Pitch Wheel, i >= 2 controller i - 2) in
    // the controller lane; entries outside 0..129 are ignored.
    void choose_lane(int entry);
    // The quick lane panel's regions 0..3: Velocity, Expression, Pitch Wheel, Sustain.
    void choose_quick_lane(int region);
    // One of the seven edit commands (32876..32882), with its number prompt.
    void run_command(int command);
    // The Solo button's look follows the track's solo set elsewhere.
    void set_solo_state(bool on);

    void paint(wxDC& dc, const wxSize& size) override;

    wxChoice* lane_list() const { return m_lane_list; }
    CBitmapToggleButton* tool_button(int tool) const { return m_tools[std::size_t(tool)]; }
    CBitmapHotSpotPanel* quick_lanes() const { return m_quick_lanes; }
    CBitmapToggleButton* solo_button() const { return m_solo; }
    CBitmapPushButton* snap_button() const { return m_snap; }
    CBitmapToggleButton* lane_button() const { return m_lane_switch; }
    CBitmapPushButton* edit_button() const { return m_edit; }

private:
    void create_controls();
    void layout_controls();
    void set_snap_look();
    void on_solo();
    void on_snap();
    void on_lane_switch();
    void on_edit_menu();
    void on_message(CEngineMessageEvent& event);

    wxChoice* m_lane_list = nullptr;
    std::array<CBitmapToggleButton*, 4> m_tools{};
    CBitmapHotSpotPanel* m_quick_lanes = nullptr;
    CBitmapToggleButton* m_solo = nullptr;
    CBitmapPushButton* m_snap = nullptr;
    CBitmapToggleButton* m_lane_switch = nullptr;
    CBitmapPushButton* m_edit = nullptr;
    int m_snap_look = -1;   // the snap state the snap button's bitmaps show
};
