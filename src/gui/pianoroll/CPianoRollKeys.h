#pragma once
// The keyboard beside the note rows, or a legend of drum names, one row per note in
// line with the Edit Area. A press sounds the note of its row (a drag plays the notes
// it passes and scrolls the rows while the pointer is above or below the pane); Ctrl +
// press marks every note of that pitch, with Shift adding to the marks; a right press
// switches between the keyboard and the two drum legends.
#include "gui/pianoroll/CPianoRollPane.h"

#include <wx/timer.h>

class CPianoRollKeys : public CPianoRollPane {
public:
    explicit CPianoRollKeys(CPianoRollWnd* owner);
    ~CPianoRollKeys() override;

    void paint(wxDC& dc, const wxSize& size) override;
    // Finds the drum names of the device that plays the edited events.
    void update_key_name_device();

    bool auditioning() const { return m_auditioning != 0; }
    int audition_note() const { return m_audition_note; }
    // The audition drag's scrolling runs (the pointer is above or below the pane).
    bool scrolling() const { return m_scroll_timer.IsRunning(); }
    // The interval of the audition drag's scrolling, ms.
    static constexpr int SCROLL_INTERVAL = 60;
    // Escape: the sounding note stops and the mouse goes.
    void cancel_drag();

private:
    void paint_keyboard(wxDC& dc, const wxSize& size);
    void paint_drum_legend(wxDC& dc, const wxSize& size);
    void on_left_down(wxMouseEvent& event);
    void on_left_up(wxMouseEvent& event);
    void on_motion(wxMouseEvent& event);
    void on_right_down(wxMouseEvent& event);
    void on_capture_lost(wxMouseCaptureLostEvent& event);
    // One step of the audition drag's scrolling, as the timer gives it.
    void scroll_step();
    // Sounds the note of the row at y when it differs from the one sounding.
    void audition_at(int y);
    void end_audition();

    int m_auditioning = 0;
    int m_audition_note = 0;
    int m_drag_y = 0;   // the pointer's last y during an audition drag
    wxTimer m_scroll_timer;
};
