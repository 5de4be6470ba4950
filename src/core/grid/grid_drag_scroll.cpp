/*
 * Turns the pointer's distance from the press point into timed scroll steps. arm() records the
 * press, and move() looks up the timer interval for the distance and starts, restarts or stops the
 * timer through Actions. Between moves, tick() repeats the step in the last direction. release()
 * clears the state and ends the drag only if a timer ran during this press.
 */
#include "core/grid/grid_drag_scroll.h"

#include <cstdlib>

namespace {

constexpr std::uint32_t entry(std::uint32_t bound, std::uint32_t interval) { return bound | (interval << 16); }

}  // namespace

const std::uint32_t GRID_SPEED_TABLE[GRID_SPEED_ENTRIES] = {
    entry(10, 800), entry(20, 500), entry(30, 300), entry(40, 200),
    entry(50, 100), entry(60, 50),  entry(70, 25),  entry(80, 10),
};

int grid_auto_scroll_interval(int distance) {
    if (distance <= 5) return 0;
    // Bounds are exclusive and ascending: distance 7 gives 800 ms, 10 already falls to the next
    // entry and gives 500.
    for (std::uint32_t e : GRID_SPEED_TABLE)
        if (int(e & 0xFFFF) > distance) return int(e >> 16);
    return int(GRID_SPEED_TABLE[GRID_SPEED_ENTRIES - 1] >> 16);
}

void GridDragScroll::arm(int press_y) {
    *this = GridDragScroll();
    m_armed = true;
    m_press_y = press_y;
}

void GridDragScroll::move(int y, Actions& actions) {
    if (!m_armed) return;
    const int interval = grid_auto_scroll_interval(std::abs(y - m_press_y));
    const bool upward = y < m_press_y;
    if (m_running) {
        // An unchanged speed and direction leaves the timer alone; a restart would scroll an extra
        // step on every pointer move.
        if (interval == m_interval && upward == m_upward) return;
        actions.stop_timer();
        m_interval = 0;   // the drag stays started: the release still ends it
    }
    m_upward = upward;
    if (interval > 0) start(interval, actions);
}

void GridDragScroll::start(int interval, Actions& actions) {
    m_running = actions.start_timer(interval);
    m_interval = m_running ? interval : 0;
    if (m_running) actions.drag_scroll(m_upward ? +1 : -1);
}

void GridDragScroll::tick(Actions& actions) const {
    if (m_armed) actions.drag_scroll(m_upward ? +1 : -1);
}

void GridDragScroll::release(Actions& actions) {
    // Saved before the reset, which clears m_running.
    const bool ran = m_running;
    *this = GridDragScroll();
    if (!ran) return;
    actions.stop_timer();
    actions.end_drag();
}
