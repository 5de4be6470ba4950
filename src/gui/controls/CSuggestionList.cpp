/*
 * Shows suggestions in a pop-up beside an edit and writes the chosen one back into it. create
 * makes the window and measures the row height, set_items stores and places the rows, and arrow
 * keys or clicks change m_current and pass through apply_current, which wraps the index, fills the
 * edit and repaints. The items outlive the window, so a new create shows the former ones until
 * set_items replaces them.
 */
#include "gui/controls/CSuggestionList.h"

#include "core/base/settings_values.h"
#include "gui/controls/CInPlaceEdit.h"
#include "gui/controls/CResourceException.h"

#include <wx/dcclient.h>
#include <wx/popupwin.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

wxColour colour(COLORREF c) { return wxColour(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A pop-up that never takes the focus from the edit it serves.
class SuggestionPopup : public wxPopupWindow {
public:
    explicit SuggestionPopup(wxWindow* parent) : wxPopupWindow(parent, wxBORDER_NONE) {}
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }
};

}  // namespace

CSuggestionList::~CSuggestionList() { destroy(); }

void CSuggestionList::create(wxWindow* owner) {
    destroy();
    m_owner = owner;
    auto* popup = new SuggestionPopup(owner);
    // m_window is still null here, so exists() stays false after the exception.
    if (!popup->GetHandle()) {
        delete popup;
        throw CResourceException("Unable to create the suggestion list.");
    }
    m_window = popup;
    popup->SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The size is kept in tenths of a point: the default 80 gives 8.0 points.
    wxFontInfo info(static_cast<float>(m_font_size_times_10) / 10.0f);
    // The default face name counts like an empty one and selects the generic sans-serif family.
    if (m_font_face.empty() || m_font_face == "MS Sans Serif") info.Family(wxFONTFAMILY_SWISS);
    else info.FaceName(wxString::FromUTF8(m_font_face));
    m_font = wxFont(info);
    {
        wxClientDC dc(popup);
        dc.SetFont(m_font);
        wxCoord w = 0, h = 0, descent = 0, leading = 0;
        dc.GetTextExtent("Ag", &w, &h, &descent, &leading);
        // The minimum of 1 matters because click_at divides by the row height.
        m_line_height = std::max(1, h + leading);
    }
    m_current = 0;
    popup->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(m_window);
        paint(dc);
    });
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_DCLICK})
        popup->Bind(type, &CSuggestionList::on_click, this);
    place();
}

void CSuggestionList::destroy() {
    if (!m_window) return;
    m_window->Destroy();
    m_window = nullptr;
}

void CSuggestionList::set_items(const std::vector<std::string>& items) {
    // The highlight index is not adjusted to the new length. With the highlight at 5 and 3 new
    // items no row is highlighted, and the next Up or Down lands on row 0.
    m_items = items;
    place();
}

void CSuggestionList::select_first() {
    m_current = 0;
    apply_current();
}

void CSuggestionList::select_next() {
    ++m_current;
    apply_current();
}

void CSuggestionList::select_previous() {
    --m_current;
    apply_current();
}

void CSuggestionList::apply_current() {
    if (!m_items.empty()) {
        const int last = static_cast<int>(m_items.size()) - 1;
        // The callers step m_current unchecked and rely on the wrap here. With 4 items, Up from
        // row 0 gives -1 and so row 3, and Down from row 3 gives 4 and so row 0.
        if (m_current < 0) m_current = last;
        else if (m_current > last) m_current = 0;
        if (wxTextCtrl* edit = m_edit ? m_edit->edit_window() : nullptr) {
            edit->SetValue(wxString::FromUTF8(m_items[static_cast<std::size_t>(m_current)]));
            // SetValue leaves the insertion point at the start; moving it to the end lets typing
            // continue after the suggestion.
            edit->SetInsertionPointEnd();
        }
    } else {
        m_current = 0;
    }
    if (m_window) m_window->Refresh();
}

void CSuggestionList::click_at(int y) {
    if (m_items.empty() || !m_window) return;
    const wxSize size = m_window->GetClientSize();
    const int top = m_border_width, bottom = size.y - m_border_width - 1;
    // A click on the border counts for the nearest row. With 4 rows of 10 and a border of 1 the
    // window is 42 high: y 41 becomes 40, and (40 - 1) / 10 gives row 3, the last.
    y = std::clamp(y, top, std::max(top, bottom));
    m_current = (y - top) / m_line_height;
    apply_current();
}

void CSuggestionList::on_click(wxMouseEvent& event) { click_at(event.GetPosition().y); }

wxRect CSuggestionList::place_rect(const wxRect& edit, const wxRect& owner_client, int height, bool prefer_top) {
    const int above = edit.GetTop() - owner_client.GetTop();
    // GetBottom is the last pixel row inside a rectangle, hence the + 1. With an owner 200 high
    // and an edit at y 50 with height 20, there are 50 pixels above and 200 - 70 = 130 below.
    const int below = owner_client.GetBottom() + 1 - (edit.GetBottom() + 1);
    const bool fits_above = height <= above, fits_below = height <= below;
    bool top;
    // With that room, a list 100 high fits only below and starts at y 70. One 150 high fits on
    // neither side and also goes below, since 130 exceeds 50; equal room means below as well.
    if (fits_above && fits_below) top = prefer_top;
    else if (fits_above != fits_below) top = fits_above;
    else top = above > below;
    return wxRect(edit.GetLeft(), top ? edit.GetTop() - height : edit.GetBottom() + 1, edit.GetWidth(), height);
}

void CSuggestionList::place() {
    if (!m_window || !m_owner || !m_edit || !m_edit->edit_window()) return;
    const auto& v = g_settings_values;
    int rows = static_cast<int>(m_items.size());
    if (v.measures_view_chord_entry_chord_list_show_empty_rows) {
        rows = std::max(rows, 1);
    } else if (rows == 0) {
        // Only hidden, not destroyed: exists() stays true, and a later set_items with rows shows
        // the window again.
        m_window->Hide();
        return;
    }
    const int height = rows * m_line_height + 2 * m_border_width;
    const wxRect r = place_rect(m_edit->edit_window()->GetRect(), wxRect(m_owner->GetClientSize()), height,
                                v.measures_view_chord_entry_chord_list_prefer_top_location != 0);
    // place_rect works in the owner's client coordinates, while a pop-up is positioned on the
    // screen.
    m_window->SetSize(wxRect(m_owner->ClientToScreen(r.GetPosition()), r.GetSize()));
    m_window->Show();
    m_window->Refresh();
}

void CSuggestionList::paint(wxDC& dc) {
    const wxSize size = m_window->GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour(m_background_color)));
    dc.DrawRectangle(wxRect(size));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(colour(m_border_color)));
    // A thicker border is drawn as nested frames, each one pixel further in.
    for (int i = 0; i < m_border_width; ++i) dc.DrawRectangle(i, i, size.x - 2 * i, size.y - 2 * i);
    dc.SetFont(m_font);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const int left = m_border_width + g_settings_values.measures_view_chord_entry_chord_list_text_left_margin;
    int y = m_border_width;
    for (std::size_t i = 0; i < m_items.size(); ++i, y += m_line_height) {
        const bool highlighted = static_cast<int>(i) == m_current;
        if (highlighted) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(colour(m_highlight_color)));
            dc.DrawRectangle(m_border_width, y, size.x - 2 * m_border_width, m_line_height);
        }
        dc.SetTextForeground(colour(highlighted ? m_highlight_text_color : m_text_color));
        dc.DrawText(wxString::FromUTF8(m_items[i]), left, y);
    }
}
