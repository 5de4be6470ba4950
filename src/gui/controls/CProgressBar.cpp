/*
 * Paints a framed bar split between two colours, with the percentage drawn on top. The setters
 * store their value and repaint only on request and once the window exists, so they can be used
 * before it is created. The colours are read from the settings at construction; later changes go
 * through the public members.
 */
#include "gui/controls/CProgressBar.h"

#include "core/base/progress_math.h"
#include "core/base/settings_values.h"
#include "gui/controls/drawing_helpers.h"

#include <wx/dc.h>

CProgressBar::CProgressBar()
    : m_text_color(g_settings_values.progress_control_text_color),
      m_complete_color(g_settings_values.progress_control_complete_color),
      m_incomplete_color(g_settings_values.progress_control_incomplete_color) {}

void CProgressBar::set_range(int range, bool repaint) {
    m_range = range;
    if (repaint && GetHandle()) Refresh();
}

void CProgressBar::set_pos(int position, bool repaint) {
    if (position == m_position) return;
    m_position = position;
    if (repaint && GetHandle()) Refresh();
}

void CProgressBar::draw(wxDC& dc) {
    const wxSize size = GetClientSize();
    draw_frame_rect(dc, 0, 0, size.x - 1, size.y - 1, RGB(0, 0, 0));
    const int inner = size.x - 2;
    // Clamped so that a position outside the range stays within the frame. For a width of 102 and
    // a fill of 40, columns 1 to 40 are complete and 41 to 100 incomplete.
    const int filled = std::min(inner, std::max(0, progress_fill_width(inner, m_position, m_range)));
    if (filled > 0) fill_rect_inclusive(dc, 1, 1, filled, size.y - 2, m_complete_color);
    if (filled < inner) fill_rect_inclusive(dc, 1 + filled, 1, size.x - 2, size.y - 2, m_incomplete_color);
    dc.SetFont(wxFont(wxFontInfo(8).FaceName("MS Sans Serif")));
    dc.SetTextForeground(colour_of(m_text_color));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawLabel(wxString::Format("%i%%", progress_percent(m_position, m_range)), wxRect(size), wxALIGN_CENTER);
}
