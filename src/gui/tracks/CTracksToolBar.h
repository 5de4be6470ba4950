#pragma once
// The row of bitmap buttons across the top of a song's tracks window: the track type and
// patch, selection, delete, solo and mute menus, compose modes, the musician, Go To
// Measure and the transport. Every button acts on the song of the window and its tracks
// view; a button whose command nothing answers yet stays disabled.
#include "core/stylebuilder/band_style_placements.h"

#include <wx/panel.h>

#include <vector>

class CBitmapCaption;
class CBitmapPushButton;
class CTracksView;
class CVorbelDoc;

class CTracksToolBar : public wxPanel {
public:
    static constexpr int WINDOW_ID = 100;
    static constexpr int SEPARATOR_ID = 2884;
    static constexpr int HEIGHT = 28;

    CTracksToolBar() = default;
    // The row inside the song's frame; false when a window could not be made.
    bool create(wxWindow* frame, CVorbelDoc* doc);

    // Enables each button by the song position, the current track and the commands answered.
    void update_buttons();
    CBitmapPushButton* button(int id) const;
    // The commands of a drop-down button's menu in order (0 a separator).
    static std::vector<int> menu_commands(int button_id);

private:
    void lay_out_buttons();
    void on_paint(wxPaintEvent& event);
    void on_button(wxCommandEvent& event);
    CTracksView* view() const;
    // Runs a command of the tracks view; false when nothing answers it.
    bool run_view_command(int command);
    bool view_answers(int command);
    void drop_down(int button_id);
    void choose_patch();
    void delete_tracks();
    void go_to_band_style_measure();
    // Adds musicians to the band style in force at the song position in the Style Builder.
    void start_style_builder();

    CVorbelDoc* m_doc = nullptr;
    std::vector<wxWindow*> m_items;   // buttons and separators, left to right
};

// Moves the song to a band style's placement (a menu at the button chooses among
// several) and brings the measures window forward.
void go_to_band_style_placement(CVorbelDoc& doc, const std::vector<BAND_STYLE_PLACEMENT>& places, wxWindow* button,
                                wxWindow* owner);

// The tool bar in the tracks window's frame, or null before it exists.
CTracksToolBar* find_tracks_tool_bar(wxWindow* frame);
