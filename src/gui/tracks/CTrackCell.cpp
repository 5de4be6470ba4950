/*
 * Gives the cells of the tracks view their shared background, text drawing and in-place editing.
 * Text goes through the grid's cell font and its cached widths. An edit starts in begin_edit, runs
 * in the grid's own editor and comes back through end_edit, which hands the typed text to the
 * derived cell's take_typed.
 */
#include "gui/tracks/CTrackCell.h"

#include "core/base/settings_values.h"
#include "gui/controls/CInPlaceEdit.h"
#include "gui/document/CVorbelDoc.h"
#include "core/song/CSong.h"
#include "core/song/CSongTrack.h"
#include "gui/grid/grid_drawing.h"
#include "gui/tracks/CTracksGrid.h"
#include "gui/tracks/CTracksView.h"

#include <wx/dc.h>

CTracksGrid& CTrackCell::grid() const { return *static_cast<CTracksGrid*>(m_owner_view); }

CSong& CTrackCell::song() const { return *grid().song(); }

bool CTrackCell::blank_track() const { return !m_track || m_track->is_blank(); }

void CTrackCell::draw_background(wxDC& dc, const wxRect& cell_rect) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour_of(g_settings_values.tracks_view_background_color)));
    dc.DrawRectangle(cell_rect);
}

void CTrackCell::draw_text(wxDC& dc, const wxRect& rect, const std::string& text, bool centred) const {
    CTracksGrid& g = grid();
    g.select_cell_font(dc);
    // In a measuring pass only the width is reported and nothing is painted. This early way out
    // must restore the font as well.
    if (g.measuring()) {
        g.measure_text(g.text_width(dc, text));
        g.restore_cell_font(dc);
        return;
    }
    const int height = g.text_height(dc);
    int x = rect.x;
    if (centred) x += (rect.width - g.text_width(dc, text)) / 2;
    wxDCClipper clip(dc, rect);
    draw_cell_text(dc, wxString::FromUTF8(text), x, rect.y + (rect.height - height) / 2);
    g.restore_cell_font(dc);
}

void CTrackCell::draw_text(wxDC& dc, const wxRect& rect, const std::string& text, bool centred,
                           COLORREF colour) const {
    const wxColour saved = dc.GetTextForeground();
    dc.SetTextForeground(colour_of(colour));
    draw_text(dc, rect, text, centred);
    dc.SetTextForeground(saved);
}

wxRect CTrackCell::bar_rect(const wxRect& content, int border) const {
    const SETTINGS_VALUES& v = g_settings_values;
    // With margins of 3 and 2, a content 40 wide grows to 45, and a border of 1 takes one pixel
    // off each side, leaving 43.
    wxRect r(content.x - v.tracks_view_cell_left_margin, content.y - v.tracks_view_cell_top_margin,
             content.width + v.tracks_view_cell_left_margin + v.tracks_view_cell_right_margin,
             content.height + v.tracks_view_cell_top_margin + v.tracks_view_cell_bottom_margin);
    return r.Deflate(border);
}

void CTrackCell::changed() const {
    if (CVorbelDoc* doc = grid().doc()) doc->set_modified(true);
    grid().refresh();
}

int CTrackCell::on_enter_key() {
    if (!has_edit()) return 0;
    begin_edit(0);
    return 1;
}

int CTrackCell::begin_edit(int first_character) {
    if (!has_edit() || !m_track) return 0;
    CTracksGrid& g = grid();
    return g.begin_inplace_edit(this, edit_text(), 0, g.font_face(), g.font_size(), first_character);
}

void CTrackCell::end_edit(int cancelled, int ending_key) {
    if (cancelled || !m_track || !grid().song()) return;
    const CInPlaceEdit* edit = grid().inplace_edit();
    take_typed(edit ? edit->m_text : std::string());
    // 38 and 40 are the key codes of Up and Down. The row move is posted, not made here, so that
    // this edit can finish closing first.
    if (ending_key == 38 || ending_key == 40) grid().post_row_key(ending_key == 38 ? WXK_UP : WXK_DOWN);
}
