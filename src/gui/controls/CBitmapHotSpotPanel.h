#pragma once
// A background bitmap (or a colour fill) with rectangular hot spots that show their
// pressed bitmap while the left button holds them. Releasing the left button inside
// the panel posts m_notify_message to the parent with (0, id of the hot spot that
// was pressed), even over another hot spot; leaving the panel while the button is
// held cancels the click. The right button presses nothing and reports nothing.
// Every bitmap comes from the bitmap cache and goes back to it with its owner.
#include "core/base/win_types.h"
#include "gui/controls/CCustomControl.h"
#include "core/model/COwningPtrArray.h"

#include <cstdint>

class wxBitmap;

struct HOT_SPOT {
    HOT_SPOT() = default;
    ~HOT_SPOT();
    HOT_SPOT(const HOT_SPOT&) = delete;
    HOT_SPOT& operator=(const HOT_SPOT&) = delete;

    int id = -1;   // what the click reports
    RECT rect;     // panel client coordinates, right and bottom exclusive
    int pressed_id = 0;
    wxBitmap* pressed = nullptr;
    int normal_id = 0;
    wxBitmap* normal = nullptr;
    int is_pressed = 0;
};

// What the platform tells of a bitmap.
struct BITMAP_DESCRIPTION {
    int type = 0;
    int width = 0;
    int height = 0;
    int row_bytes = 0;   // rows padded to whole 16-bit words
    int planes = 0;
    int bits_per_pixel = 0;
};

enum HOT_SPOT_MOUSE_STATE { HOT_SPOT_IDLE = 0, HOT_SPOT_LEFT_HELD = 1, HOT_SPOT_RIGHT_HELD = 3 };

class CBitmapHotSpotPanel : public CCustomControl {
public:
    CBitmapHotSpotPanel();
    ~CBitmapHotSpotPanel() override;

    // A visible child at the rectangle.
    bool create(wxWindow* parent, const wxRect& rect, int id);

    // True when the bitmap cache had the bitmap.
    bool set_background_bitmap(int resource_id);
    // False, with the record untouched, without a background.
    bool get_background_bitmap_info(BITMAP_DESCRIPTION& description) const;
    // A hot spot at (x, y) as large as its bitmaps (the pressed one's size wins).
    HOT_SPOT* add_region(int id, int normal_id, int pressed_id, int x, int y);
    void draw(wxDC& dc) override;

    wxBitmap* m_background = nullptr;
    COLORREF m_background_color = RGB(255, 255, 255);
    int m_frame = 0;
    COLORREF m_frame_color = 0;
    COwningPtrArray<HOT_SPOT> m_hot_spots;
    int m_mouse_state = HOT_SPOT_IDLE;
    std::uint32_t m_notify_message = 0;

private:
    void on_left_down(wxMouseEvent& event);
    void on_left_up(wxMouseEvent& event);
    void on_right_down(wxMouseEvent& event);
    void on_motion(wxMouseEvent& event);
    void on_capture_lost() override;
    void reset();
};
