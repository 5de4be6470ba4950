#pragma once
// A flat bar that fills the fraction position / range of its width and prints the
// percentage over it, in the colours of the "Custom Controls" settings.
#include "gui/controls/CCustomControl.h"

class CProgressBar : public CCustomControl {
public:
    CProgressBar();

    void set_range(int range, bool repaint);
    void set_pos(int position, bool repaint);
    int range() const { return m_range; }
    int pos() const { return m_position; }

    void draw(wxDC& dc) override;

    COLORREF m_text_color;
    COLORREF m_complete_color;
    COLORREF m_incomplete_color;

private:
    int m_position = 0;
    int m_range = 0;
};
