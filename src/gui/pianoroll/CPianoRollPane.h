#pragma once
// A pane of the piano roll window: a plain child with a back pointer to the window,
// painted completely off-screen on every paint (erasing does nothing). The panes that
// only show their face until they get behaviour of their own are of this class.
#include <wx/font.h>
#include <wx/window.h>

class CPianoRollWnd;
class CPianoRollModel;

// The panes' small sans-serif font, `height` pixels high (at least 1).
wxFont piano_roll_pane_font(int height);

class CPianoRollPane : public wxWindow {
public:
    CPianoRollPane(CPianoRollWnd* owner, const wxString& name);

    CPianoRollWnd* owner() const { return m_owner; }
    CPianoRollModel& model() const;
    // Draws the pane into dc, `size` pixels (also used by tests and benchmarks).
    virtual void paint(wxDC& dc, const wxSize& size);
    // The window takes the keys: a click on a pane (not the tool bar) gives it the focus.
    bool AcceptsFocus() const override { return false; }

private:
    void on_paint(wxPaintEvent& event);

    CPianoRollWnd* m_owner;
};
