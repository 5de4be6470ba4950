#pragma once
// The mixing board as a window: strips and elements are composed on an off-screen
// canvas and copied to the screen in the paint handler; a changed element is drawn on
// the canvas at once and its rectangle refreshed. A held spinner repeats on a timer.
// The notifications go to the owner window as queued messages (WM_BOARD_ELEMENT).
#include "core/mixingboard/CMixingBoard.h"

#include <wx/bitmap.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <map>

class wxDC;

class CMixingBoardWnd : public wxWindow, public CMixingBoard {
public:
    CMixingBoardWnd();
    ~CMixingBoardWnd() override;

    // A visible child at rect (parent's client coordinates); false when it cannot be made.
    bool create(wxWindow* parent, const wxRect& rect, int id);

    void draw_element(CBoardElement& element) override;

    // The composed picture (what the next paint shows); tests read its pixels.
    const wxBitmap& canvas() const { return m_canvas; }
    bool first_paint_pending() const { return m_first_paint; }

    unsigned m_background_id = 0;   // bitmap under the strips, 0 none
    bool m_tile_background = false;

protected:
    void capture_mouse() override;
    void release_mouse() override;
    void schedule_repeat(std::uint32_t when) override;

private:
    wxBitmap* bitmap(unsigned id);
    void ensure_canvas();
    void draw_kind(wxDC& dc, CBoardElement& element);
    void draw_knob(wxDC& dc, CBoardElement& e);
    void draw_fader(wxDC& dc, CBoardElement& e);
    void draw_label(wxDC& dc, CBoardElement& e);
    void draw_digits(wxDC& dc, CBoardElement& e);
    void on_paint(wxPaintEvent& event);
    void on_mouse(wxMouseEvent& event);
    void on_timer(wxTimerEvent& event);
    void on_capture_lost(wxMouseCaptureLostEvent& event);

    std::map<unsigned, wxBitmap*> m_bitmaps;
    wxBitmap m_canvas;
    wxTimer m_repeat_timer;
    bool m_first_paint = true;
};
