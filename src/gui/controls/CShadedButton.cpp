/*
 * Builds a button's two faces from the system colours and picks one at each paint. set_shade makes
 * the normal face first and derives the hover face from it, while draw_background only draws what
 * the last call made.
 */
#include "gui/controls/CShadedButton.h"

#include <wx/settings.h>

namespace {

COLORREF to_colorref(const wxColour& c) { return RGB(c.Red(), c.Green(), c.Blue()); }

}  // namespace

SHADE_COLOURS system_shade_colours() {
    return SHADE_COLOURS{to_colorref(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)),
                         to_colorref(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)),
                         to_colorref(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT))};
}

void CShadedButton::set_shade(int kind, std::uint8_t granularity, std::uint8_t highlight, std::uint8_t colouring,
                              COLORREF colour) {
    const wxSize size = GetSize();
    const SHADE_COLOURS colours = system_shade_colours();
    if (!make_shade_image(m_normal, size.x, size.y, kind, granularity, colouring, colour, colours)) {
        // Without a normal face the hover face is emptied too, so that it does not show a picture
        // from an earlier call.
        m_highlight = CDibImage();
        return;
    }
    m_highlight.clone(m_normal);
    m_highlight.blend_palette(colours.light, highlight);
    Refresh();
}

void CShadedButton::draw_background(wxDC& dc, const wxRect&) {
    // A press shows only while the mouse is over the button: the light face moves one pixel right
    // and down.
    if (!is_hovered()) m_normal.draw(dc, 0, 0);
    else if (is_pressed()) m_highlight.draw(dc, 1, 1);
    else m_highlight.draw(dc, 0, 0);
}
