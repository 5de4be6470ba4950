/*
 * Shows a short text as a row of equal cells, each copied from a glyph bitmap, and passes mouse
 * button events on to the parent. The text, the font and the cell sizes sit in members: create
 * fills them, set_text and set_number replace the text, and draw reads them afresh at each paint.
 */
#include "gui/controls/CBitmapTextCtrl.h"

#include "core/base/bitmap_font_cells.h"
#include "gui/controls/CFlickerFreeDC.h"
#include "gui/controls/drawing_helpers.h"
#include "gui/controls/window_messages.h"

#include <wx/bitmap.h>

#include <cstdlib>
#include <map>

CBitmapTextCtrl::CBitmapTextCtrl() {
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,
                             wxEVT_RIGHT_DCLICK})
        Bind(type, &CBitmapTextCtrl::on_mouse, this);
}

bool CBitmapTextCtrl::create(const BITMAP_TEXT_PARAMS& params, const std::string& title) {
    if (params.text) m_text = params.text;
    m_cells = params.cells;
    m_font = params.font;
    m_cell_width = params.cell_width;
    m_cell_height = params.cell_height;
    m_notify_message = params.notify_message;
    // Must follow the font and cell width assignments, because the last character is worked out
    // from both.
    m_last_char = bitmap_font_last_char(m_first_char, bitmap_pixel_width(m_font), m_cell_width);
    // Eight cells of 10 pixels give a window 78 wide.
    const wxRect rect(params.x, params.y, m_cells * m_cell_width - 2, m_cell_height);
    if (!create_control(params.parent, rect, params.id)) return false;
    SetLabel(wxString::FromUTF8(title));
    return true;
}

void CBitmapTextCtrl::set_text(const std::string& text, bool repaint) {
    m_text = text;
    // Before the window exists the text is only stored.
    if (repaint && GetHandle()) Refresh();
}

void CBitmapTextCtrl::set_number(int value, bool repaint) { set_text(std::to_string(value), repaint); }

// Reading stops at the first character that is no digit, so "120.5" gives 120.
int CBitmapTextCtrl::get_number() const { return static_cast<int>(std::strtol(m_text.c_str(), nullptr, 10)); }

void CBitmapTextCtrl::draw(wxDC& target) {
    CFlickerFreeDC dc(target, wxRect(wxPoint(0, 0), GetClientSize()));
    // The title stands in for m_text during this paint only; the swap back at the end keeps
    // get_text returning the owner's text.
    if (m_use_window_text) {
        m_saved_text = m_text;
        m_text = GetLabel().utf8_string();
    }
    const std::vector<int> glyphs = bitmap_font_glyphs(m_text, m_cells, m_first_char, m_last_char);
    for (int i = 0; i < m_cells; ++i) {
        const int width = i == m_cells - 1 ? m_cell_width - 2 : m_cell_width;   // the window's last 2 columns are cut
        blit_bitmap_part(dc.dc(), m_font, i * m_cell_width, 0, glyphs[static_cast<std::size_t>(i)] * m_cell_width, 0,
                         width, m_cell_height);
    }
    if (m_use_window_text) m_text = m_saved_text;
}

void CBitmapTextCtrl::on_mouse(wxMouseEvent& event) {
    static const std::map<wxEventType, READOUT_MOUSE_EVENT> codes = {
        {wxEVT_LEFT_DOWN, READOUT_LEFT_DOWN},   {wxEVT_LEFT_UP, READOUT_LEFT_UP},
        {wxEVT_LEFT_DCLICK, READOUT_LEFT_DOUBLE_CLICK}, {wxEVT_RIGHT_DOWN, READOUT_RIGHT_DOWN},
        {wxEVT_RIGHT_UP, READOUT_RIGHT_UP},     {wxEVT_RIGHT_DCLICK, READOUT_RIGHT_DOUBLE_CLICK},
    };
    // at() throws for an event type missing from the map, so each type bound in the constructor
    // needs an entry there.
    send_window_message(GetParent(), m_notify_message, static_cast<plat::WParam>(GetId()),
                        codes.at(event.GetEventType()));
}
