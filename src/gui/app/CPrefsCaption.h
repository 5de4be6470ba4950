#pragma once
// The caption bar of the Preferences dialog: the page's name in a bold face over a
// background that falls off from a slate blue at the right edge to black at the left.
#include "core/base/win_types.h"

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/window.h>

#include <string>

class CPrefsCaption : public wxWindow {
public:
    CPrefsCaption(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    void set_font(const std::string& face, int height, int weight);
    void set_text_color(COLORREF colour) { m_text_color = colour; }
    void set_constant_text(const std::string& text) { m_constant_text = text; }
    // The page caption; the whole bar is drawn again.
    void SetLabel(const wxString& text) override;

    // Paints the bar on dc as it appears on screen.
    void draw(wxDC& dc);
    // The font the page caption is drawn in, and where its text starts.
    wxFont text_font() const;
    static constexpr int TEXT_LEFT = 5;

private:
    void build_background();

    std::string m_face;
    int m_height = 12;
    int m_weight = 400;
    COLORREF m_text_color;
    std::string m_constant_text;   // right-aligned text; the dialog sets none
    wxBitmap m_background;         // built at the first paint, kept for the control's life
};

// The background's colour at column x of a bar `width` pixels wide.
COLORREF prefs_caption_color_at(int x, int width);
