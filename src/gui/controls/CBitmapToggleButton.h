#pragma once
// A two-state button drawn from bitmaps: off and on, each with an optional hover
// look (shown only when both hover bitmaps are there). A click flips m_on and sends
// wxEVT_BUTTON with the button's id (the state in GetInt) to the parent; a double
// click flips it twice. A locked button ignores clicks and hover: its owner drives
// m_on, which shows at the next paint. The button loads and owns its bitmaps.
#include "gui/controls/CCustomControl.h"

#include <wx/bitmap.h>

#include <string>
#include <vector>

class CBitmapToggleButton : public CCustomControl {
public:
    CBitmapToggleButton();

    // A visible child at the rectangle; with fit, sized to the off bitmap.
    bool create(wxWindow* parent, const wxRect& rect, int id, bool fit);

    // Bitmap resources by id; 0 leaves a look missing (a missing look paints nothing).
    void set_bitmaps(unsigned off_id, unsigned on_id, unsigned off_hover_id = 0, unsigned on_hover_id = 0);
    // Replaces the off and on looks given (null: keep); with in_bitmap_folder only the
    // file name counts, inside the data folder "Bitmaps/". True when every given file
    // loaded; each file that did not is added to `failures`, named, with why.
    bool load_bitmaps(const char* off_path, const char* on_path, bool in_bitmap_folder,
                      std::vector<std::string>* failures = nullptr);

    // The off bitmap's size.
    int get_width() const;
    int get_height() const;
    void size_to_bitmap();
    void draw(wxDC& dc) override;

    int m_hover = 0;    // the pointer is over the button
    int m_locked = 0;
    int m_on = 0;

private:
    enum LOOK { OFF, ON, OFF_HOVER, ON_HOVER, LOOK_COUNT };

    void on_left_down(wxMouseEvent& event);
    void on_motion(wxMouseEvent& event);
    void on_leave(wxMouseEvent& event);

    wxBitmap m_bitmaps[LOOK_COUNT];
};
