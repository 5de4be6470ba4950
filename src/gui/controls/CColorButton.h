#pragma once
// A push button that shows its caption and a swatch of the colour variable it is
// bound to (not owned; bind before it is first drawn). A click reaches the owner as
// wxEVT_BUTTON; the owner calls choose_color, which edits the variable in place with
// the system colour dialog. The dialog's custom colours are kept for the run. Space
// presses it as a click does.
#include "gui/base/key_dispatch.h"
#include "gui/controls/CCustomControl.h"
#include "gui/controls/CTemplateDialog.h"

class CColorButton : public CCustomControl, public CKeyButton {
public:
    CColorButton();

    // A dialog template item made as a colour button with the item's text.
    static CTemplateDialog::ItemFactory item_factory();

    // True when the user chose a colour (already written to the variable).
    bool choose_color();
    void draw(wxDC& dc) override;
    bool AcceptsFocus() const override { return true; }
    bool AcceptsFocusFromKeyboard() const override { return true; }
    bool is_pressed() const { return m_pressed; }

    COLORREF* m_color = nullptr;

protected:
    void on_capture_lost() override;

private:
    void on_left_down(wxMouseEvent& event);
    void on_left_up(wxMouseEvent& event);
    void on_motion(wxMouseEvent& event);
    void on_key(wxKeyEvent& event);
    void press();

    bool m_pressed = false;
    bool m_tracking = false;
    bool m_key_down = false;   // Space is held
};
