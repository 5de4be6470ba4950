#pragma once
// The slider inside the popup value slider (CValueSliderDlg): a background with a knob
// that follows the pointer while the mouse is held, 0..127 from bottom to top (or
// left to right), the value under it as a number plus the display offset or as a pan
// position, and along a vertical slider the caption when the setting
// tracks_view_display_fader_track_name is on. Moving the pointer off the slider
// sideways returns to the value at opening. Releasing the left button anywhere, or
// losing the mouse to another window, closes it.
#include "core/base/popup_slider_math.h"
#include "gui/controls/CCustomControl.h"

#include <string>

class CPopupValueTarget;
class CValueSliderDlg;
class wxBitmap;

// The block the popup slider is run with.
struct SLIDER_POPUP_PARAMS {
    CPopupValueTarget* notify_target = nullptr;
    int initial_value = 0;    // also the value off the slider sideways
    int display_offset = 0;   // added to the number shown (the velocity cell's -60)
    int min = 0;              // the travel's ends
    int max = 127;
    std::string caption;
    int orientation = 1;      // 1 vertical, 0 horizontal
    int pan_display = 0;      // show the value as a pan position
};

inline constexpr int VALUE_SLIDER_ID = 9334;

class CValueSliderCtrl : public CCustomControl {
public:
    explicit CValueSliderCtrl(CValueSliderDlg* host);
    ~CValueSliderCtrl() override;

    // Places the host over the slider's rectangle at the pointer (kept on the display),
    // creates the slider in it and takes the mouse; false when the slider's bitmaps
    // or window could not be made.
    bool create_at_cursor(wxWindow* host_window, const SLIDER_POPUP_PARAMS& params, int id);
    int value() const { return m_value; }
    void draw(wxDC& dc) override;
    // Ends the slider as its release does: the target gets the value reached.
    void close();

private:
    void on_motion(wxMouseEvent& event);
    void on_capture_lost() override;
    void draw_value(wxDC& dc);
    void draw_caption(wxDC& dc);

    int m_orientation = 1;
    wxBitmap* m_background = nullptr;   // from the bitmap cache
    wxBitmap* m_knob = nullptr;
    POPUP_SLIDER_LAYOUT m_layout;
    int m_initial_value = 0;
    int m_display_offset = 0;
    int m_value = 0;
    int m_pan_display = 0;
    std::string m_caption;
    CPopupValueTarget* m_notify_target = nullptr;
    CValueSliderDlg* m_host;
    bool m_closed = false;
};
