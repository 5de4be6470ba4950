#pragma once
// The base of the program's bitmap-drawn controls: a borderless child window that
// paints every pixel itself and never erases its background, takes no keyboard focus
// (a click on it leaves the focus where it was), and can take the place of a dialog
// template's item. A subclass draws in `draw`, which tests may call on a bitmap.
#include "core/base/win_types.h"
#include "gui/controls/drawing_helpers.h"

#include <wx/control.h>

class CCustomControl : public wxControl {
public:
    // A visible child at the rectangle (parent client coordinates); false when the
    // window could not be made or already exists.
    bool create_control(wxWindow* parent, const wxRect& rect, int id, long style = 0);
    // Takes the rectangle and id of the parent's item `id` (the placeholder a dialog
    // template made for it), which goes; false when the parent has no such item.
    bool subclass_dialog_item(int id, wxWindow* parent);

    // Paints the whole control on dc at (0, 0).
    virtual void draw(wxDC& dc) = 0;

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

protected:
    CCustomControl() = default;
    ~CCustomControl() override;

    // Moves the window to the size, keeping its top-left corner; nothing without a
    // window or for an empty size.
    void resize_keeping_corner(int width, int height);
    // The client point of the mouse event lies in the client area.
    bool in_client(const wxPoint& point) const { return GetClientRect().Contains(point); }
    // Called when another window took the mouse away.
    virtual void on_capture_lost() {}

private:
    void on_paint(wxPaintEvent& event);
};
