/*
 * Creates a borderless child window and sends its paint events to the subclass's draw through a
 * buffered DC, so a half-drawn control is not seen. The window is made by create_control, directly
 * or in place of a dialog item, and not by the constructor.
 */
#include "gui/controls/CCustomControl.h"

#include "gui/base/mouse_capture.h"

#include <wx/dcbuffer.h>

CCustomControl::~CCustomControl() { end_mouse_capture(this); }

bool CCustomControl::create_control(wxWindow* parent, const wxRect& rect, int id, long style) {
    if (GetHandle() || !parent) return false;
    // Set before Create, since the buffered paint DC needs this style on the window.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!Create(parent, id, rect.GetPosition(), rect.GetSize(), style | wxBORDER_NONE)) return false;
    SetInitialSize(rect.GetSize());
    Bind(wxEVT_PAINT, &CCustomControl::on_paint, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { on_capture_lost(); });
    return true;
}

bool CCustomControl::subclass_dialog_item(int id, wxWindow* parent) {
    if (!parent) return false;
    for (wxWindow* child : parent->GetChildren()) {
        if (child == this || child->GetId() != id) continue;
        // Read before Destroy, which ends the child.
        const wxRect rect = child->GetRect();
        child->Destroy();
        return create_control(parent, rect, id);
    }
    return false;
}

void CCustomControl::resize_keeping_corner(int width, int height) {
    if (!GetHandle() || width <= 0 || height <= 0) return;
    if (GetSize() != wxSize(width, height)) SetSize(width, height);
    Refresh();
}

void CCustomControl::on_paint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    draw(dc);
}
