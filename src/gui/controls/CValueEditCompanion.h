#pragma once
// What the value edit's spin and drop arrows share: a narrow window at one edge of the
// edit, painted as a one-pixel black frame around its state picture tiled (normal,
// pressed, disabled), and the edit it serves.
#include <wx/window.h>

class CValueEdit;
class wxBitmap;

class CValueEditCompanion : public wxWindow {
public:
    // The pictures are taken from the bitmap cache for the window's life.
    CValueEditCompanion(CValueEdit* buddy, wxWindowID id, bool on_left, int width, unsigned normal_bitmap,
                        unsigned pressed_bitmap, unsigned disabled_bitmap);
    ~CValueEditCompanion() override;

    bool m_on_left;
    int m_width;
    bool is_pressed() const { return m_pressed; }
    CValueEdit* buddy() const { return m_buddy; }
    bool AcceptsFocus() const override { return false; }

protected:
    void set_pressed(bool pressed);
    CValueEdit* m_buddy;

private:
    void on_paint(wxPaintEvent& event);

    bool m_pressed = false;
    wxBitmap* m_bitmaps[3] = {};   // normal, pressed, disabled
};
