#pragma once
// The standard button of every dialog: an owner-draw button whose face is a textured
// picture made for its size from the system button colours, with a lighter copy
// while the mouse is over it. `arrange_dialog_buttons` shades the dialog's buttons
// with the dialog-button settings; other users call `set_shade` themselves.
#include "gui/controls/CDibImage.h"
#include "gui/controls/COwnerDrawButton.h"
#include "gui/controls/button_shades.h"

class CShadedButton : public COwnerDrawButton {
public:
    using COwnerDrawButton::COwnerDrawButton;

    // Makes both faces for the button's current size; the sizes and system colours of
    // this moment stay until the next call.
    void set_shade(int kind, std::uint8_t granularity, std::uint8_t highlight, std::uint8_t colouring, COLORREF colour);

    const CDibImage& normal_image() const { return m_normal; }
    const CDibImage& highlight_image() const { return m_highlight; }

protected:
    void draw_background(wxDC& dc, const wxRect& rect) override;

private:
    CDibImage m_normal;
    CDibImage m_highlight;
};

// The system colours a face is made from.
SHADE_COLOURS system_shade_colours();
