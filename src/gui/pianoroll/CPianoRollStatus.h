#pragma once
// The read-out above the Keys pane: the position and the note or value under the
// mouse, fed by the note area, the controller lane and the Keys pane. A right press
// switches notes between names and numbers.
#include "gui/pianoroll/CPianoRollPane.h"

#include <wx/font.h>
#include <wx/gdicmn.h>

#include <string>

class CPianoRollStatus : public CPianoRollPane {
public:
    explicit CPianoRollStatus(CPianoRollWnd* owner);

    // The controller lane's read-out of a point in the lane.
    void show_lane_value(wxPoint point);
    // The note area's read-out; `x_offset` is the grab offset of a move drag.
    void show_note_position(wxPoint point, int x_offset);
    // The Keys pane's read-out.
    void show_key(wxPoint point);

    void paint(wxDC& dc, const wxSize& size) override;
    // The read-out shown (its runs of trailing spaces included).
    const std::string& text() const { return m_text; }
    bool show_note_names() const { return m_show_note_names != 0; }

private:
    void show(std::string text);
    void on_right_down(wxMouseEvent& event);

    int m_show_note_names = 1;
    wxFont m_font;
    std::string m_text;
};
