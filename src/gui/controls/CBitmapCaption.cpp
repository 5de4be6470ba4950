/*
 * Paints a strip from a cached bitmap or a colour fill with the window's label on top, and turns
 * presses into button commands for the parent. create keeps the font settings and makes the
 * window, and draw reads the label back at each paint. The style fields are plain state looked up
 * while painting, so set_style alone changes nothing on the screen until the next repaint.
 */
#include "gui/controls/CBitmapCaption.h"

#include "gui/controls/drawing_helpers.h"

#include <wx/dc.h>

#include <cstdlib>

// Only the face name and the weight are read in the code below; the height comes from each
// caption's own m_font_height.
const LOGFONT g_caption_logfont = {-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"};

namespace {

// A font record's height is the cell's (positive) or the characters' (negative) in
// pixels; both are taken as the font's pixel height. 0 keeps the default size.
wxFont caption_font(int height, const std::string& face) {
    // Width 0 leaves the character width to the font, and abs makes -12 and 12 both ask for 12
    // pixels.
    wxFontInfo info = height == 0 ? wxFontInfo() : wxFontInfo(wxSize(0, std::abs(height)));
    info.FaceName(wxString::FromUTF8(face.empty() ? g_caption_logfont.lfFaceName : face.c_str()));
    return wxFont(info.Weight(g_caption_logfont.lfWeight));
}

}  // namespace

CBitmapCaption::CBitmapCaption() {
    // A window without double clicks: the second click of a pair is a press too.
    auto press = [this](wxMouseEvent&) {
        // QueueEvent takes ownership of the event, so it is deleted here only when there is no
        // parent to queue it to. Queuing also lets this handler return before the parent reacts.
        auto* command = new wxCommandEvent(wxEVT_BUTTON, GetId());
        command->SetEventObject(this);
        if (GetParent()) GetParent()->GetEventHandler()->QueueEvent(command);
        else delete command;
    };
    Bind(wxEVT_LEFT_DOWN, press);
    Bind(wxEVT_LEFT_DCLICK, press);
}

void CBitmapCaption::set_style(int bitmap_id, COLORREF text_colour, int text_left) {
    m_bitmap_id = bitmap_id;
    m_text_color = text_colour;
    m_text_left = text_left;
}

bool CBitmapCaption::create(long style, const wxRect& rect, wxWindow* parent, int font_height,
                            const std::string& font_face, const std::string& text, int id) {
    if (GetHandle()) return true;
    m_font_height = font_height;
    m_font_face = font_face;
    if (!create_control(parent, rect, id, style)) return false;
    SetLabel(wxString::FromUTF8(text));
    return true;
}

void CBitmapCaption::size_to_bitmap() {
    // Id 0 means a plain colour strip, which keeps the size it was given.
    if (m_bitmap_id == 0) return;
    resize_keeping_corner(get_bitmap_width(), get_bitmap_height());
}

int CBitmapCaption::get_bitmap_width() const { return cached_bitmap_pixel_width(static_cast<unsigned>(m_bitmap_id)); }

int CBitmapCaption::get_bitmap_height() const {
    return cached_bitmap_pixel_height(static_cast<unsigned>(m_bitmap_id));
}

void CBitmapCaption::draw(wxDC& dc) {
    const wxSize size = GetClientSize();
    if (m_bitmap_id != 0) {
        draw_cached_bitmap(dc, static_cast<unsigned>(m_bitmap_id), 0, 0);   // the window clips it
    } else {
        fill_rect_inclusive(dc, 0, 0, size.x - 1, size.y - 1, m_background_color);
    }
    const wxString text = GetLabel();
    if (!text.empty()) draw_text(dc, text);
}

wxFont CBitmapCaption::text_font() const { return caption_font(m_font_height, m_font_face); }

void CBitmapCaption::draw_text(wxDC& dc, const wxString& text) {
    const wxFont old_font = dc.GetFont();
    const wxColour old_colour = dc.GetTextForeground();
    const int old_mode = dc.GetBackgroundMode();
    dc.SetFont(text_font());
    dc.SetTextForeground(colour_of(m_text_color));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxSize size = GetClientSize();
    // A strip 100 pixels wide with the text at 8 leaves 92 for it; max stops the width from going
    // negative when the text starts beyond the right edge.
    const wxRect area(m_text_left, 0, std::max(0, size.x - m_text_left), size.y);
    wxDCClipper clip(dc, area);
    const wxSize extent = dc.GetTextExtent(text);
    // Text 14 high in a strip of 20 starts at 3. Text 24 high starts at -2, and the clipper cuts
    // what sticks out.
    dc.DrawText(text, area.x, area.y + (area.height - extent.y) / 2);
    dc.SetFont(old_font);
    dc.SetTextForeground(old_colour);
    dc.SetBackgroundMode(old_mode);
}
