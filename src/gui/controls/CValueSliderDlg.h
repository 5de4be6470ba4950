#pragma once
// The popup value slider of grid cells and faders: run() opens a borderless popup
// with the slider right under the mouse pointer, its knob on the pointer at the
// current value (as near as the display allows: the pointer is never moved), and
// returns only when the slider has closed, with IDOK; m_last_value then holds the
// value at closing. Changes reach the caller live through the block's notify target.
// While it runs every other window of the program is disabled.
//
//   SLIDER_POPUP_PARAMS params;
//   params.initial_value = level;
//   params.caption = "LEVEL: Track 1: Piano";
//   CValueSliderDlg slider(this);
//   if (slider.run(params) == IDOK) level = slider.m_last_value;
#include "gui/controls/CValueSliderCtrl.h"

class wxGUIEventLoop;
class wxPopupWindow;
class wxWindow;

class CValueSliderDlg {
public:
    explicit CValueSliderDlg(wxWindow* parent);
    ~CValueSliderDlg();
    CValueSliderDlg(const CValueSliderDlg&) = delete;
    CValueSliderDlg& operator=(const CValueSliderDlg&) = delete;

    // IDOK when the slider closed, IDCANCEL when it could not be made (nothing was
    // called and m_last_value is the initial value).
    int run(const SLIDER_POPUP_PARAMS& params);
    // Ends the run with the code (the slider calls it as it closes).
    void end_dialog(int code);

    // The popup while the run lasts.
    wxWindow* window() const;

    int m_last_value = 0;

private:
    wxWindow* m_parent;
    const SLIDER_POPUP_PARAMS* m_params = nullptr;
    wxPopupWindow* m_popup = nullptr;
    wxGUIEventLoop* m_loop = nullptr;
    int m_result = 0;
    bool m_ended = false;
};
