/*
 * Paints a caption bar: a horizontal colour fall-off with the page name over it. for_each_band
 * computes the fall-off for both the cached bitmap and prefs_caption_color_at, so the two cannot
 * disagree. The first paint builds the bitmap, and later paints only copy it and draw the label
 * again.
 */
#include "gui/app/CPrefsCaption.h"
#include "gui/controls/drawing_helpers.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

namespace {

constexpr COLORREF CAPTION_BASE = RGB(87, 87, 104);

// Bands of width/128 pixels from the right edge, each channel c reduced by c * f / d^2
// with f the squared distance of the band from the right edge; what is left at the
// left is black.
template <class Fill>
void for_each_band(int width, Fill fill) {
    // For a width of 512 the bands are 4 pixels wide; at x = 256 a quarter is taken off, so 87
    // becomes 87 - 21 = 66 and 104 becomes 78. Below 128 pixels the step is held at 1, without
    // which the loop would never end.
    const int d = width;
    const int step = std::max(1, width / 128);
    int x = width;
    while (x > step) {
        x -= step;
        const std::int64_t f = std::int64_t(d - x) * (d - x);
        const std::int64_t d2 = std::int64_t(d) * d;
        auto channel = [&](int c) { return static_cast<int>(c - c * f / d2); };
        fill(x, step, RGB(channel(GetRValue(CAPTION_BASE)), channel(GetGValue(CAPTION_BASE)),
                          channel(GetBValue(CAPTION_BASE))));
    }
    fill(0, x, RGB(0, 0, 0));
}

}  // namespace

// Replays the bands and keeps the one containing x; a column outside the bar gives black.
COLORREF prefs_caption_color_at(int x, int width) {
    COLORREF found = RGB(0, 0, 0);
    for_each_band(width, [&](int left, int w, COLORREF c) {
        if (x >= left && x < left + w) found = c;
    });
    return found;
}

CPrefsCaption::CPrefsCaption(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : m_text_color(RGB(0, 0, 0)) {
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    m_text_color = RGB(face.Red(), face.Green(), face.Blue());
    // wxAutoBufferedPaintDC requires this style, which also stops the background being erased
    // before each paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, wxBORDER_NONE);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        draw(dc);
    });
}

void CPrefsCaption::set_font(const std::string& face, int height, int weight) {
    m_face = face;
    m_height = height;
    m_weight = weight;
    Refresh();
}

void CPrefsCaption::SetLabel(const wxString& text) {
    wxWindow::SetLabel(text);
    Refresh();
}

void CPrefsCaption::build_background() {
    const wxSize size = GetClientSize();
    // At least 1 by 1, since a bitmap cannot be created with a zero side.
    m_background.Create(std::max(1, size.x), std::max(1, size.y));
    wxMemoryDC dc(m_background);
    dc.SetPen(*wxTRANSPARENT_PEN);
    for_each_band(size.x, [&](int x, int w, COLORREF c) {
        dc.SetBrush(wxBrush(colour_of(c)));
        dc.DrawRectangle(x, 0, w, size.y);
    });
}

// Without a face name the parent's font is used and m_height and m_weight have no effect. With
// one, the height is in pixels and width 0 leaves the width to the font.
wxFont CPrefsCaption::text_font() const {
    wxFont font = GetParent() ? GetParent()->GetFont() : GetFont();
    if (!m_face.empty()) {
        // The face named for the caption stands for the desktop's sans-serif.
        font = wxFont(wxFontInfo(wxSize(0, m_height)).Family(wxFONTFAMILY_SWISS));
        font.SetNumericWeight(m_weight);
    }
    return font;
}

void CPrefsCaption::draw(wxDC& dc) {
    if (!m_background.IsOk()) build_background();
    dc.DrawBitmap(m_background, 0, 0);
    dc.SetFont(text_font());
    dc.SetTextForeground(colour_of(m_text_color));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxSize text = dc.GetTextExtent(GetLabel());
    // Centred vertically: text 17 high in a bar of 20 starts at (20 - 17) / 2 = 1.
    dc.DrawText(GetLabel(), TEXT_LEFT, (GetClientSize().y - text.y) / 2);
}
