#pragma once
// The up/down arrows that CPopupSpinCtrl shows beside the focused edit: a click on
// the upper half adds a step to the edit (left button the small step, right button
// the large one), the lower half subtracts it; holding the button repeats the step
// after 300 ms and then every 50 ms. The pressed half shows inverted. The arrows
// never take the focus from the edit.
#include "gui/controls/CCustomControl.h"
#include "core/model/spin_steps.h"

#include <wx/timer.h>
#include <wx/weakref.h>

class CPopupSpinArrows : public CCustomControl {
public:
    enum HALF { NO_HALF, UPPER_HALF, LOWER_HALF };

    CPopupSpinArrows(wxWindow* edit, const SPIN_FIELD& field);

    // A bordered child of the dialog at the rectangle (dialog client coordinates).
    bool create(wxWindow* dialog, const wxRect& rect, int id);
    HALF pressed_half() const { return m_half; }
    void draw(wxDC& dc) override;

    static constexpr int FIRST_REPEAT_MS = 300;
    static constexpr int REPEAT_MS = 50;

private:
    void on_press(wxMouseEvent& event);
    void on_release(wxMouseEvent& event);
    void on_timer(wxTimerEvent& event);
    void on_capture_lost() override;
    void end_press();
    void step();
    void draw_arrows(wxDC& dc, int width, int height);

    wxWeakRef<wxWindow> m_edit;
    SPIN_FIELD m_field;
    HALF m_half = NO_HALF;
    int m_step = 0;
    int m_button = wxMOUSE_BTN_NONE;   // the button that started the press
    bool m_repeating = false;
    wxTimer m_repeat;
};
