#pragma once
// Two panes side by side with a vertical bar between them that the user drags (the
// panes follow live) or double-clicks to centre. A derived class makes the panes as
// children of the splitter and may watch the bar move.
#include <wx/window.h>

class CSplitterBar : public wxWindow {
public:
    // Makes the window and both panes; false (and nothing made) when either pane is missing.
    bool create(wxWindow* parent, long style, const wxRect& rect, int id);

    void set_position(int x, bool relayout);
    int get_position() const { return m_position; }
    wxRect bar_rect() const;
    wxWindow* left_pane() const { return m_left; }
    wxWindow* right_pane() const { return m_right; }

    int m_bar_width = 7;
    int m_left_min = 20;
    int m_right_min = 20;

protected:
    CSplitterBar() = default;
    ~CSplitterBar() override;
    virtual void on_split_moved() {}
    virtual wxWindow* create_left_pane() = 0;
    virtual wxWindow* create_right_pane() = 0;
    void layout();

private:
    void on_paint(wxPaintEvent& event);
    void on_left_down(wxMouseEvent& event);
    void on_motion(wxMouseEvent& event);
    void on_left_up(wxMouseEvent& event);
    void on_double_click(wxMouseEvent& event);
    void end_drag();

    wxWindow* m_left = nullptr;
    wxWindow* m_right = nullptr;
    int m_position = 0;   // 0: centre at the next layout
    bool m_dragging = false;
};
