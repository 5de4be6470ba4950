#pragma once
// Drag auto-scroll of the grid views without a window: while a drag-scrolling cell holds
// the left press, the pointer's distance above or below the press point sets how often
// the view's timer asks the cell for one more scroll step.
#include <cstdint>

// The speed table: bound in pixels in the low 16 bits, interval in ms in the high 16 bits.
inline constexpr int GRID_SPEED_ENTRIES = 8;
extern const std::uint32_t GRID_SPEED_TABLE[GRID_SPEED_ENTRIES];

// The interval, ms, for a pointer `distance` pixels from the press point: 0 within 5 pixels
// (no auto-scroll), else that of the first entry whose bound exceeds the distance, and the
// last entry's beyond the table.
int grid_auto_scroll_interval(int distance);

class GridDragScroll {
public:
    // What the state asks of the view: its repeating timer and the drag cell.
    struct Actions {
        virtual ~Actions() = default;
        virtual bool start_timer(int interval_ms) = 0;   // false when the timer cannot be set
        virtual void stop_timer() = 0;
        virtual void drag_scroll(int direction) = 0;     // +1 above the press point, -1 below
        virtual void end_drag() = 0;
    };

    // A left press on a drag-scrolling cell at press_y.
    void arm(int press_y);
    // A pointer move to y: starts, restarts or stops the timer; every start scrolls once at once.
    void move(int y, Actions& actions);
    // A tick of the timer.
    void tick(Actions& actions) const;
    // The left release (or the loss of the capture): stops the timer and ends the drag when the
    // timer was started during this press, and clears the state.
    void release(Actions& actions);

    bool armed() const { return m_armed; }
    bool running() const { return m_running; }   // stays set while the pointer rests within 5 pixels
    int interval() const { return m_interval; }  // 0 while no timer runs
    bool upward() const { return m_upward; }
    int press_y() const { return m_press_y; }

private:
    void start(int interval, Actions& actions);

    bool m_armed = false;
    bool m_running = false;
    int m_press_y = 0;
    int m_interval = 0;
    bool m_upward = false;
};
