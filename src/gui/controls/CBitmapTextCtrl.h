#pragma once
// A read-out of fixed-width character cells drawn from a bitmap font (one row of
// glyph cells, glyph 0 the blank of m_first_char): the transport bar's position,
// time, tempo and key fields. The text shows in m_cells cells, cut or padded with
// blanks; characters the font does not hold show as blanks. The window is 2 pixels
// narrower than the cells. Mouse events are sent to the parent at once as
// m_notify_message with (id, event): 1 left down, 2 left up, 3 left double click,
// 4 right down, 5 right up, 6 right double click.
#include "gui/controls/CCustomControl.h"

#include <cstdint>
#include <string>

class wxBitmap;

inline constexpr std::uint32_t WM_TRANSPORT_FIELD_CLICKED = 1324;

enum READOUT_MOUSE_EVENT {
    READOUT_LEFT_DOWN = 1,
    READOUT_LEFT_UP = 2,
    READOUT_LEFT_DOUBLE_CLICK = 3,
    READOUT_RIGHT_DOWN = 4,
    READOUT_RIGHT_UP = 5,
    READOUT_RIGHT_DOUBLE_CLICK = 6,
};

struct BITMAP_TEXT_PARAMS {
    wxWindow* parent = nullptr;
    int x = 0;   // top-left corner, parent client coordinates
    int y = 0;
    int id = 0;
    const char* text = nullptr;   // null or empty: no text
    std::uint32_t notify_message = 0;
    int cells = 0;
    const wxBitmap* font = nullptr;   // the owner's, outliving the read-out
    int cell_width = 0;
    int cell_height = 0;
};

class CBitmapTextCtrl : public CCustomControl {
public:
    CBitmapTextCtrl();

    // The window at (x, y), cells × cell width - 2 wide and a cell high, titled `title`.
    bool create(const BITMAP_TEXT_PARAMS& params, const std::string& title);
    void set_text(const std::string& text, bool repaint);
    void set_number(int value, bool repaint);
    std::string get_text() const { return m_text; }
    // The text's leading decimal integer; 0 without one.
    int get_number() const;
    void draw(wxDC& dc) override;

    int m_use_window_text = 0;   // show the window's title instead of m_text
    std::string m_text;
    std::string m_saved_text;
    int m_cells = 0;
    const wxBitmap* m_font = nullptr;
    int m_cell_width = 0;
    int m_cell_height = 0;
    std::uint32_t m_notify_message = 0;
    int m_first_char = 32;
    int m_last_char = 31;

private:
    void on_mouse(wxMouseEvent& event);
};
