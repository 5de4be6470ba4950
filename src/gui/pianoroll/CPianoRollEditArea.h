#pragma once
// The note pane of the piano roll: the note grid with its measure and beat lines,
// the notes coloured by their compiled type, the selection, the play cursor and, on
// an uncompiled riff, the banner. The mouse tools hook in through the current note,
// the focus rectangle and the cursor of the current tool.
#include "core/base/win_types.h"
#include "core/pianoroll/piano_roll_tools.h"
#include "core/model/event32.h"
#include "gui/pianoroll/CPianoRollPane.h"

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/timer.h>

#include <functional>
#include <utility>
#include <vector>

class wxMenu;

struct EVENT32;

class CPianoRollEditArea : public CPianoRollPane {
public:
    explicit CPianoRollEditArea(CPianoRollWnd* owner);
    ~CPianoRollEditArea() override;

    void paint(wxDC& dc, const wxSize& size) override;

    // The cursor of the current tool.
    void set_tool_cursor();
    // Opens the Note Properties dialog for m_properties_note (or the several-notes
    // dialog for the selection); beeps when there is no such note.
    void show_note_properties();

    // The hosting view or riff page.
    void* m_host = nullptr;
    // The note under a drag, or null.
    const EVENT32* m_current_note = nullptr;
    // The note a right press chose for the properties dialog, or null.
    EVENT32* m_properties_note = nullptr;
    // The focus rectangle (empty when not in use), shared with the rubber band.
    RECT m_focus_rect;

    // ---- note tools ----
    // Ends the mouse operation: a pitch drag's note stops, scrubbed notes stop, notes
    // marked for erasing come back, the capture goes. A release applies its effect first.
    void end_operation();
    bool operation_in_progress() const;
    // False once the list changed under the operation (an undo during a drag, say).
    bool operation_intact() const;
    // The pane's commands: zoom 32905-32912, tools 32886/32889/32887/32890, and the MIDI
    // file import 32917/32918 (passed to the window's host). True when handled.
    bool on_command(int command);
    // Answers those commands (and their menu states) on a handler (the window, the view)
    // for the pane `area` gives, while it gives one.
    static void bind_commands(wxEvtHandler* handler, const std::function<CPianoRollEditArea*()>& area);
    // Shows the right-button menu at a point and runs its choice.
    void show_menu(const wxPoint& at);
    // How a popup menu is shown (tests answer it): the chosen menu id, or -1.
    std::function<int(wxMenu&, const wxPoint&)> track_menu;
    const RECT& moving_rect() const { return m_moving_rect; }
    const RECT& band_rect() const { return m_band_rect; }
    int zone() const { return m_zone; }
    std::uint16_t last_drawn_duration() const { return m_last_drawn_duration; }
    const CPianoRollScrub& scrub() const { return m_scrub; }

private:
    void bind_tools();
    void paint_tool_overlay(wxDC& dc, const wxSize& size);
    void set_zone_cursor(int zone);
    void on_left_down(wxMouseEvent& event);
    void on_left_up(wxMouseEvent& event);
    void on_mouse_move(wxMouseEvent& event);
    void on_right_down(wxMouseEvent& event);
    void on_capture_lost(wxMouseCaptureLostEvent& event);
    void on_scroll_timer(wxTimerEvent& event);
    void take_focus_when_active();
    void start_capture();
    void edit_press(POINT p, const wxMouseEvent& event);
    void edit_move(POINT p);
    void edit_release(POINT p);
    void draw_press(POINT p);
    void draw_move(POINT p);
    void draw_release(POINT p);
    void erase_press(POINT p);
    void erase_move(POINT p);
    void erase_release();
    void scrub_move(POINT p);
    // The scrub's notes sound through the window.
    CPianoRollScrub::SEND scrub_sender();
    // Starts or stops the drag auto-scroll: -1 back, 1 forward, 0 none in each direction.
    void auto_scroll(int horizontal, int vertical);

    // The mouse operation's state.
    bool m_button_down = false;
    bool m_dragging = false;
    bool m_repaint_at_end = false;
    bool m_erasing = false;
    std::uint32_t m_current_index = 0;
    EVENT32 m_pressed_note{};
    const EVENT32* m_op_events = nullptr;
    std::uint32_t m_op_count = 0;
    // The notes an Erase drag marked, as they were: a key may reorder the list in place.
    std::vector<std::pair<std::uint32_t, EVENT32>> m_marked;
    int m_zone = 0;
    RECT m_start_rect, m_moving_rect, m_band_rect;
    int m_grab_offset = 0;
    int m_dragged_pitch = 255;
    std::uint32_t m_band_origin_clock = 0, m_band_corner_clock = 0;
    int m_band_origin_note = 0, m_band_corner_note = 0;
    int m_select_mode = 0;
    EVENT32 m_template{};
    bool m_drawing = false;
    POINT m_press_point;
    bool m_moved = false;
    std::uint16_t m_last_drawn_duration = 120;
    CPianoRollScrub m_scrub;
    int m_scrub_x = -1;
    POINT m_last_mouse;
    wxTimer m_scroll_timer;
    int m_scroll_h = 0, m_scroll_v = 0;

    wxBitmap* m_black_key_bitmap = nullptr;
    wxCursor m_draw_cursor, m_erase_cursor, m_scrub_cursor;
    // The zones' cursors, made once: a new cursor on every mouse move would reach the
    // display each time.
    wxCursor m_pitch_cursor{wxCURSOR_SIZENS}, m_time_cursor{wxCURSOR_SIZEWE};
};
