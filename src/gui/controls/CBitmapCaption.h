#pragma once
// A caption strip: a bitmap from the bitmap cache (copied from its top-left corner,
// unscaled) or a colour fill, with the window's label as one line of text, vertically
// centred from m_text_left, shown as it stands ("&" is no mnemonic). A left press
// queues wxEVT_BUTTON with the caption's id (the caption as its object) to the
// parent. The tool bars use it as a bitmap separator with an empty text.
#include "core/base/win_types.h"
#include "gui/controls/CCustomControl.h"

#include <wx/font.h>

#include <cstdint>
#include <string>

// The default font record of captions: 12 pixels high, normal weight, "Arial".
extern const LOGFONT g_caption_logfont;

class CBitmapCaption : public CCustomControl {
public:
    CBitmapCaption();

    void set_style(int bitmap_id, COLORREF text_colour, int text_left);
    // The window (style: extra wxWidgets window styles) with the text as its label;
    // true when made or already there (a second call changes nothing).
    bool create(long style, const wxRect& rect, wxWindow* parent, int font_height, const std::string& font_face,
                const std::string& text, int id);
    // Resizes the window to the bitmap.
    void size_to_bitmap();
    int get_bitmap_width() const;
    int get_bitmap_height() const;
    void draw(wxDC& dc) override;
    // The font the text is drawn in.
    wxFont text_font() const;

    int m_bitmap_id = 0;
    COLORREF m_background_color = RGB(255, 255, 255);
    COLORREF m_text_color = 0;
    int m_font_height = 0;   // as a font record's height: negative is the characters' height
    std::string m_font_face;
    int m_text_left = 0;

private:
    void draw_text(wxDC& dc, const wxString& text);
};
