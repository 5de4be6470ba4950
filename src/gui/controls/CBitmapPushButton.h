#pragma once
// A momentary button of the tool bars and forms drawn from bitmaps: normal, pressed,
// disabled and hover looks (a missing look draws nothing), or a plain caption look.
// A click sends wxEVT_BUTTON with the button's id to the parent at once; a right
// click posts m_right_click_message to the parent when set.
//
// The flat look (m_flat, set after set_bitmaps) fills with the button face and draws
// the normal bitmap transparent, raised under the mouse and sunk while pressed.
// Auto-release mode gives the command at the press and shows the pressed look only
// for vwbitmap_button_auto_popup_release_time milliseconds. The button loads and owns
// its bitmaps (not through the bitmap cache).
#include "core/base/win_types.h"
#include "gui/controls/CCustomControl.h"

#include <wx/bitmap.h>
#include <wx/timer.h>

#include <cstdint>
#include <string>
#include <vector>

enum BITMAP_BUTTON_STATE { BBS_NORMAL = 0, BBS_PRESSED = 1, BBS_DISABLED = 3, BBS_HOVER = 4 };

class CBitmapPushButton : public CCustomControl {
public:
    CBitmapPushButton();

    // A visible child at the rectangle; with fit, sized to the normal bitmap.
    bool create(wxWindow* parent, const wxRect& rect, int id, bool fit);

    // Bitmap resources by id (the low 16 bits count; 0 leaves the look missing).
    // Leaves the caption look and drops every bitmap held first.
    void set_bitmaps(unsigned normal_id, unsigned pressed_id, unsigned disabled_id, unsigned hover_id,
                     COLORREF transparent);
    // For artwork without a disabled picture: a greyed copy of the normal bitmap, its
    // transparent colour kept, so a disabled button still shows what it is.
    void grey_disabled_look();
    // The same from picture files (null: none); with in_bitmap_folder only the file
    // name counts, inside the data folder "Bitmaps/". True only when every given file
    // loaded; each file that did not is added to `failures`, named, with why.
    bool load_bitmaps(const char* normal_path, const char* pressed_path, const char* disabled_path,
                      const char* hover_path, bool in_bitmap_folder, COLORREF transparent,
                      std::vector<std::string>* failures = nullptr);
    // The caption look; the bitmaps stay but are not drawn while it is on.
    void set_text_mode(const std::string& caption, COLORREF background, COLORREF light, COLORREF dark,
                       COLORREF text_colour, COLORREF disabled_text_colour);

    // Enables or disables the window and its look; wxWidgets' result.
    bool enable(bool enable);
    // Only the look: disabled, or back to normal from disabled.
    void set_enabled_look(bool enable);
    // The normal bitmap's size; 0 and 0 without one.
    void get_bitmap_size(int& width, int& height) const;
    void size_to_bitmap();

    // Paint one look on dc; with null, the button shows its present look at once.
    void draw_normal(wxDC* dc);
    void draw_pressed(wxDC* dc);
    void draw_disabled(wxDC* dc);
    void draw_hover(wxDC* dc);
    void draw(wxDC& dc) override;

    BITMAP_BUTTON_STATE state() const { return m_state; }

    int m_auto_release = 0;
    int m_flat = 0;
    COLORREF m_transparent_color = 0;   // 0: the bitmaps are drawn opaque
    std::string m_caption;
    COLORREF m_background_color = 0;
    COLORREF m_light_color = RGB(237, 237, 237);
    COLORREF m_dark_color = RGB(127, 127, 127);
    COLORREF m_text_color = 0;
    COLORREF m_disabled_text_color = 0;
    std::string m_font_face;
    int m_font_size_times_10 = 100;
    std::uint32_t m_right_click_message = 0;

private:
    enum LOOK { NORMAL, PRESSED, DISABLED, HOVER, LOOK_COUNT };

    void delete_bitmaps();
    bool has_hover_look() const;
    void set_state(BITMAP_BUTTON_STATE state, bool at_once);
    void send_command();
    void draw_look(wxDC* dc, LOOK look);
    void paint_look(wxDC& dc, LOOK look);
    void draw_bitmap_look(wxDC& dc, const wxBitmap& bitmap);
    void draw_flat(wxDC& dc, int offset, bool framed);
    void draw_caption(wxDC& dc, COLORREF colour);
    void face_fill(wxDC& dc, COLORREF colour);
    void frame(wxDC& dc, COLORREF first, COLORREF second);

    void on_left_down(wxMouseEvent& event);
    void on_left_up(wxMouseEvent& event);
    void on_motion(wxMouseEvent& event);
    void on_leave(wxMouseEvent& event);
    void on_right_down(wxMouseEvent& event);
    void on_release_timer(wxTimerEvent& event);
    void on_capture_lost() override;

    wxBitmap m_bitmaps[LOOK_COUNT];
    BITMAP_BUTTON_STATE m_state = BBS_NORMAL;
    int m_text_mode = 0;
    wxTimer m_release_timer;
};
