#pragma once
// The strip of bitmap buttons above the chord sheet: the chord cursor's position (a click
// switches its text form), snap, band and drum style loading, punch and loop, compose,
// chord entry, the progression composer menu, measure insertion and deletion, go to and
// the transport. Buttons keep fixed positions from the left; a button whose command
// nothing answers yet stays disabled.
#include <wx/panel.h>

#include <string>
#include <vector>

class CBitmapPushButton;
class CChordPositionReadout;
class CMeasuresView;
class wxMenu;

class CMeasuresToolBar : public wxPanel {
public:
    static constexpr int WINDOW_ID = 100;
    static constexpr int READOUT_ID = 101;
    static constexpr int SNAP_ID = 100;
    static constexpr int SEPARATOR_ID = 102;
    static constexpr int PUNCH_MENU_ID = 107;
    static constexpr int PROGRESSION_MENU_ID = 105;
    static constexpr int EDIT_BAND_STYLE_ID = 112;
    static constexpr int HEIGHT = 28;

    CMeasuresToolBar() = default;
    // The strip inside the view's frame; false when a window could not be made.
    bool create(wxWindow* frame, CMeasuresView* view);

    CChordPositionReadout* readout() const { return m_readout; }
    CBitmapPushButton* button(int id) const;
    void set_position_text(const std::string& text);
    // The snap button's bitmaps follow the song's snap switch.
    void update_snap_button();
    // The normal bitmap of the snap button now.
    unsigned snap_bitmap() const { return m_snap_bitmap; }
    void update_buttons();
    // The Snap button's menu; a changed snap moves the cursor onto it.
    void choose_snap();
    // The commands of a drop-down button's menu in order (0 a separator).
    static std::vector<int> menu_commands(int button_id);
    // A drop-down button's menu as a plain menu (the measure number's double click shows
    // the punch menu too).
    static wxMenu* make_menu(int button_id);

private:
    void lay_out();
    void on_paint(wxPaintEvent& event);
    void on_button(wxCommandEvent& event);
    void toggle_position_text();
    void drop_down(int button_id);
    bool view_answers(int command);
    void run_view_command(int command);

    CMeasuresView* m_view = nullptr;
    CChordPositionReadout* m_readout = nullptr;
    std::vector<wxWindow*> m_items;   // buttons and separators, left to right
    unsigned m_snap_bitmap = 0;
};
