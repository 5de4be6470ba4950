#pragma once
// The program's push button: a custom-drawn control (GTK cannot owner-draw a native
// button). Flat by default: no border until the mouse is over it, and hover only
// while its window is the active one. Optional pictures with a transparent key
// colour (hover and normal), a tooltip, a cursor, a drop-down menu and a check-box
// mode. A click, a Space key or `click()` sends wxEVT_BUTTON with the button's id.
// CShadedButton, the standard dialog button, replaces the background and border.
#include "core/base/win_types.h"
#include "gui/base/key_dispatch.h"

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/cursor.h>

#include <memory>

class wxMenu;

class COwnerDrawButton : public wxControl, public CKeyButton {
public:
    enum ButtonType { PUSH, DEFAULT_PUSH, CHECK_BOX };
    // The colour slots: background and foreground while hovered or pressed, otherwise,
    // and while focused.
    enum ColourSlot { BK_IN, FG_IN, BK_OUT, FG_OUT, BK_FOCUS, FG_FOCUS, COLOUR_COUNT };

    COwnerDrawButton(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     ButtonType type = PUSH);
    ~COwnerDrawButton() override;

    // Pictures from the bitmap resources; 0 on success (also when the hover picture
    // is missing: the button then has none), 1 when a size, 2 when a mask failed.
    int set_bitmaps(unsigned hover_id, COLORREF hover_transparent, unsigned normal_id, COLORREF normal_transparent);
    int set_flat(bool flat, bool repaint = true);
    int set_draw_border(bool on, bool repaint = true);
    int set_flat_focus(bool on, bool repaint = true);
    // 1 when the cursor resource could not be loaded; id 0 removes the cursor.
    int set_cursor(unsigned cursor_id, bool repaint = true);
    // A drop-down menu whose commands go to `owner`; 1 when the menu could not be loaded.
    int set_menu(int menu_id, wxWindow* owner, bool repaint = true);
    void set_tooltip_text(const wxString& text, bool activate = true);
    void activate_tooltip(bool activate);

    // Check-box mode only.
    void set_check(int check, bool repaint = true);
    int get_check() const { return m_check; }

    // The dialog's default button (Enter presses it).
    void set_default(bool on);
    bool is_default() const { return m_default; }
    bool is_flat() const { return m_flat; }
    bool is_hovered() const { return m_hover; }
    bool is_pressed() const;
    bool has_menu() const { return m_menu != nullptr; }

    // What a click does: toggles the check, drops the menu, then tells the parent.
    void click();
    // Paints the whole button on dc at (0, 0).
    void draw(wxDC& dc);

    // The room its picture and text need; the best size adds the usual push-button minimum.
    wxSize content_size() const;

    bool Enable(bool enable = true) override;
    bool AcceptsFocus() const override { return IsShown() && IsEnabled(); }

protected:
    virtual void draw_background(wxDC& dc, const wxRect& rect);
    virtual void draw_border(wxDC& dc, const wxRect& rect);
    wxSize DoGetBestSize() const override;
    wxColour colour(ColourSlot slot) const { return m_colours[slot]; }

private:
    struct IMAGE_SLOT {
        wxBitmap bitmap;   // with its mask
        int width = 0;
        int height = 0;
    };

    void on_paint(wxPaintEvent& event);
    void on_left_down(wxMouseEvent& event);
    void on_left_up(wxMouseEvent& event);
    void on_motion(wxMouseEvent& event);
    void on_leave(wxMouseEvent& event);
    void on_capture_lost(wxMouseCaptureLostEvent& event);
    void on_focus(wxFocusEvent& event);
    void on_key_down(wxKeyEvent& event);
    void on_key_up(wxKeyEvent& event);
    void on_set_cursor(wxSetCursorEvent& event);
    void on_top_level_activate(wxActivateEvent& event);
    void on_destroy(wxWindowDestroyEvent& event);

    void track_hover(const wxPoint& point, bool left_down);
    void cancel_hover();
    void drop_menu();
    void refresh_if(bool on) {
        if (on) Refresh();
    }
    const IMAGE_SLOT* current_image() const;
    void draw_image(wxDC& dc, const IMAGE_SLOT& image, wxRect& caption_rect) const;
    void draw_caption(wxDC& dc, wxRect rect) const;
    void draw_3d_edge(wxDC& dc, const wxRect& r) const;

    bool m_flat = true;
    bool m_hover = false;
    bool m_mouse_down = false;    // left button went down here and is held
    bool m_mouse_inside = false;  // ... and the pointer is over the button
    bool m_key_down = false;      // Space is held
    bool m_default = false;
    bool m_check_box = false;
    bool m_draw_border = true;
    bool m_flat_focus = false;
    wxColour m_colours[COLOUR_COUNT];
    std::unique_ptr<wxMenu> m_menu;
    wxWindow* m_menu_owner = nullptr;
    bool m_menu_shown = false;
    wxCursor m_cursor;
    int m_check = 0;
    wxString m_tooltip;
    IMAGE_SLOT m_hover_image;
    IMAGE_SLOT m_normal_image;
    wxWindow* m_top_level = nullptr;   // whose activation ends hover
};

// A 3D rectangle: top and left in one colour, right and bottom in the other.
void draw_3d_rect(wxDC& dc, const wxRect& rect, const wxColour& top_left, const wxColour& bottom_right);
