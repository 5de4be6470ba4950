/*
 * Builds the window behind the value edit's arrows, holds its three state pictures and paints the
 * one that fits. The pictures come from the shared cache on construction and go back in the
 * destructor. Derived classes change the look through set_pressed, and on_paint picks up the
 * result at the next repaint.
 */
#include "gui/controls/CValueEditCompanion.h"

#include "gui/base/CResourceManager.h"
#include "gui/controls/CFlickerFreeDC.h"
#include "gui/controls/CValueEdit.h"
#include "gui/controls/dialog_helpers.h"

#include <wx/dcclient.h>

CValueEditCompanion::CValueEditCompanion(CValueEdit* buddy, wxWindowID id, bool on_left, int width,
                                         unsigned normal_bitmap, unsigned pressed_bitmap, unsigned disabled_bitmap)
    : m_on_left(on_left), m_width(width), m_buddy(buddy) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);   // painted whole, never erased
    Create(buddy, id, wxDefaultPosition, wxSize(width, -1), wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE);
    const unsigned ids[3] = {normal_bitmap, pressed_bitmap, disabled_bitmap};
    for (int i = 0; i < 3; ++i) m_bitmaps[i] = g_resource_manager.get_bitmap(ids[i]);
    SetCursor(wxCursor(wxCURSOR_ARROW));
    Bind(wxEVT_PAINT, &CValueEditCompanion::on_paint, this);
}

CValueEditCompanion::~CValueEditCompanion() {
    // A slot can be null when the cache gave no picture, so only filled ones are given back.
    for (wxBitmap* bitmap : m_bitmaps)
        if (bitmap) g_resource_manager.release_bitmap(bitmap);
}

void CValueEditCompanion::set_pressed(bool pressed) {
    // An unchanged state costs no repaint.
    if (m_pressed == pressed) return;
    m_pressed = pressed;
    Refresh();
}

void CValueEditCompanion::on_paint(wxPaintEvent&) {
    wxPaintDC paint(this);
    const wxRect client(GetClientSize());
    CFlickerFreeDC dc(paint, client);
    dc->SetPen(*wxBLACK_PEN);
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->DrawRectangle(client);
    // Disabled wins over pressed; deflating by 1 below keeps the tiles off the frame.
    const wxBitmap* tile = m_bitmaps[!IsEnabled() ? 2 : m_pressed ? 1 : 0];
    tile_bitmap(dc.dc(), tile, wxRect(client).Deflate(1));
}
