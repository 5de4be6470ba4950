/*
 * Paints one line of text on a plain background, with size and colours from the settings, and
 * repaints when set_text brings a different text.
 */
#include "gui/measures/CChordPositionReadout.h"

#include "core/base/settings_values.h"
#include "gui/grid/CGridViewBase.h"
#include "gui/measures/measure_drawing.h"

#include <wx/dcbuffer.h>

CChordPositionReadout::CChordPositionReadout(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition,
               wxSize(g_settings_values.measures_view_toolbar_chord_position_width,
                      g_settings_values.measures_view_toolbar_chord_position_height)) {
    // wxAutoBufferedPaintDC requires this style; on_paint therefore has to fill the whole
    // background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(GetSize());
    Bind(wxEVT_PAINT, &CChordPositionReadout::on_paint, this);
}

void CChordPositionReadout::set_text(const std::string& text) {
    // An unchanged text costs no repaint, so callers may set it as often as they like.
    if (text == m_text) return;
    m_text = text;
    Refresh();
}

void CChordPositionReadout::on_paint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(to_colour(g_settings_values.measures_view_toolbar_chord_position_background_color)));
    dc.DrawRectangle(wxRect(size));
    const wxFont font = make_point_font("MS Sans Serif", 80);
    // The text keeps 4 pixels free on the left and 2 on the right.
    draw_text_box(dc, RECT{4, 0, size.x - 2, size.y}, m_text, &font,
                  g_settings_values.measures_view_toolbar_chord_position_text_color, false, 0);
}
