/*
 * Paints the measure ruler into a bitmap, turns over the colours of the selected columns there,
 * and copies the result to the target in one go. The model supplies the measure starts, the clock
 * to pixel conversion and the selection's columns. A press is handed to the model code, and the
 * note views are repainted when that reports a change.
 */
#include "gui/pianoroll/CPianoRollScale.h"

#include "core/base/settings_values.h"
#include "gui/controls/dialog_helpers.h"
#include "gui/controls/drawing_helpers.h"
#include "core/pianoroll/CPianoRollModel.h"
#include "core/pianoroll/piano_roll_panes.h"
#include "gui/pianoroll/CPianoRollWnd.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

namespace {

constexpr unsigned SCALE_TILE_BITMAP = 267;
constexpr unsigned MEASURE_MARK_BITMAP = 268;

// The selection's columns shown inverted (no XOR drawing on GTK: the pixels are turned over).
void invert_columns(wxMemoryDC& dc, wxBitmap& bitmap, int left, int right, int height) {
    // The columns run from left up to but not including right, cut to the bitmap. The height is
    // not cut, so it must not exceed the bitmap's.
    left = std::max(left, 0);
    right = std::min(right, bitmap.GetWidth());
    if (right <= left || height <= 0) return;
    // A bitmap should not be read or replaced while a DC has it selected. It is taken out here and
    // the new one selected at the end, because the caller goes on to copy from this DC.
    dc.SelectObject(wxNullBitmap);
    wxImage image = bitmap.ConvertToImage();
    unsigned char* data = image.GetData();
    const int width = image.GetWidth();
    for (int y = 0; y < height; ++y)
        for (int x = left; x < right; ++x)
            for (int c = 0; c < 3; ++c) data[(y * width + x) * 3 + c] ^= 0xFF;
    bitmap = wxBitmap(image);
    dc.SelectObject(bitmap);
}

}  // namespace

CPianoRollScale::CPianoRollScale(CPianoRollWnd* owner) : CPianoRollPane(owner, "Scale") {
    Bind(wxEVT_LEFT_DOWN, &CPianoRollScale::on_left_down, this);
    Bind(wxEVT_LEFT_DCLICK, &CPianoRollScale::on_left_down, this);
}

void CPianoRollScale::paint(wxDC& target, const wxSize& size) {
    if (size.x <= 0 || size.y <= 0) return;
    CPianoRollModel& m = model();
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    tile_cached_bitmap(dc, SCALE_TILE_BITMAP, wxRect(0, 0, size.x, size.y));
    const COLORREF text = g_settings_values.piano_roll_scale_text_color;
    dc.SetTextForeground(colour_of(text));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_ANSI_VAR_FONT));
    // At least 1, as it divides the measure length below.
    const int cpp = std::max(m.m_clocks_per_pixel, 1);
    for (int measure = m.m_measures.measure_at(m.m_left_clock);; ++measure) {
        const std::uint32_t start = m.m_measures.measure_start(measure);
        const std::uint32_t end = m.m_measures.measure_start(measure + 1);
        if (end <= start) break;   // past the clock range
        const int end_x = m.x_of(end);
        // Counted back from the end, so it goes negative for a measure that begins left of the
        // pane. With 384 clocks at 10 per pixel and end_x 20, left is -18, and a number 6 pixels
        // wide is drawn at -2.
        const int left = end_x - int((end - start) / std::uint32_t(cpp));
        if (left > size.x) break;
        draw_cached_bitmap(dc, MEASURE_MARK_BITMAP, end_x, 0);
        // The first, partly hidden measure is numbered over its whole length.
        const wxString number = wxString::Format("%u", unsigned(measure + 1));
        const wxSize extent = dc.GetTextExtent(number);
        dc.DrawText(number, left + (end_x - left - extent.x) / 2, (size.y - 1 - extent.y) / 2);
    }
    int from = 0, to = 0;
    // Done after the marks and numbers, so that they are inverted along with the background.
    if (piano_roll_scale_selection_columns(m, from, to)) invert_columns(dc, bitmap, from, to, size.y);
    target.Blit(0, 0, size.x, size.y, &dc, 0, 0);
}

void CPianoRollScale::on_left_down(wxMouseEvent& event) {
    event.Skip();
    if (!piano_roll_scale_click(model(), event.GetX(), event.ControlDown(), event.ShiftDown(), nullptr)) return;
    // The song's hints move the play cursor; the selection's panes repaint here too, for
    // a window without a view.
    owner()->invalidate_note_views();
}
