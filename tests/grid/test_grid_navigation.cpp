// The grid views' keys and drag auto-scroll without a window.
#include "core/grid/grid_drag_scroll.h"
#include "core/grid/grid_navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 20 rows of 15 pixels and 6 columns of 50 under 1-pixel lines; the client shows rows
// 0-4 whole (80 pixels) with row 5 cut, and columns 0-3 whole with column 4 cut.
GridNavigator grid(int rows = 20, bool fast = false) {
    GridNavigator nav;
    nav.rows = fast ? GridAxis::uniform(rows, 15, 1) : GridAxis(std::vector<int>(std::size_t(rows), 15), 1);
    nav.columns = GridAxis({50, 50, 50, 50, 50, 50}, 1);
    nav.client_width = 230;
    nav.client_height = 90;
    nav.fast = fast;
    return nav;
}

struct KeyCase {
    const char* what;
    GridPlace from;
    GridKey key;
    bool ctrl;
    GridPlace to;
    bool repaint;
};

void check(const GridNavigator& nav, const KeyCase& c) {
    const GridKeyResult r = grid_key(nav, c.from, c.key, c.ctrl);
    EXPECT_TRUE(r.handled) << c.what;
    EXPECT_EQ(r.place, c.to) << c.what << ": row " << r.place.row << " column " << r.place.column << " first "
                             << r.place.first_row << "/" << r.place.first_column;
    EXPECT_EQ(r.repaint, c.repaint) << c.what;
}

}  // namespace

TEST(GridKeys, ArrowsMoveTheFrameOrScroll) {
    const KeyCase cases[] = {
        {"down, visible", {2, 1, 0, 0}, GridKey::down, false, {3, 1, 0, 0}, false},
        {"down into the cut row", {4, 1, 0, 0}, GridKey::down, false, {5, 1, 1, 0}, true},
        {"down to a row out of view", {8, 1, 0, 0}, GridKey::down, false, {9, 1, 9, 0}, true},
        {"down on the last row", {19, 1, 15, 0}, GridKey::down, false, {19, 1, 15, 0}, false},
        {"up above the top", {3, 1, 3, 0}, GridKey::up, false, {2, 1, 2, 0}, true},
        {"up on row 0", {0, 1, 0, 0}, GridKey::up, false, {0, 1, 0, 0}, false},
        {"ctrl+up at the top does nothing", {2, 1, 0, 0}, GridKey::up, true, {2, 1, 0, 0}, false},
        {"ctrl+up moves cell and view", {5, 1, 3, 0}, GridKey::up, true, {4, 1, 2, 0}, true},
        {"ctrl+down moves cell and view", {2, 1, 0, 0}, GridKey::down, true, {3, 1, 1, 0}, true},
        {"ctrl+down on the last row", {19, 1, 17, 0}, GridKey::down, true, {19, 1, 17, 0}, false},
        {"right into the cut column", {1, 3, 0, 0}, GridKey::right, false, {1, 4, 0, 1}, true},
        {"right out of view, row kept", {1, 5, 0, 0}, GridKey::right, false, {1, 5, 0, 5}, true},
        {"left out of view", {1, 2, 0, 2}, GridKey::left, false, {1, 1, 0, 1}, true},
        {"ctrl+right on the last column", {1, 5, 0, 3}, GridKey::right, true, {1, 5, 0, 3}, false},
        // The cell is out of view: Ctrl is no different, and the row comes into view too.
        {"ctrl+down from a hidden cell", {12, 1, 0, 0}, GridKey::down, true, {13, 1, 13, 0}, true},
        {"right with the row hidden", {12, 1, 0, 0}, GridKey::right, false, {12, 2, 12, 2}, true},
    };
    for (const KeyCase& c : cases) check(grid(), c);
}

TEST(GridKeys, HomeEndAndPages) {
    const KeyCase cases[] = {
        {"home: column 0 only", {7, 4, 3, 2}, GridKey::home, false, {7, 0, 3, 0}, true},
        {"ctrl+home: row 0", {7, 4, 3, 2}, GridKey::home, true, {0, 4, 0, 2}, true},
        {"end: last column", {7, 1, 3, 0}, GridKey::end, false, {7, 5, 3, 5}, true},
        {"ctrl+end: last row at the top", {7, 1, 3, 0}, GridKey::end, true, {19, 1, 19, 0}, true},
        {"page down", {1, 1, 0, 0}, GridKey::page_down, false, {5, 1, 5, 0}, true},
        {"ctrl+page down: last whole row", {1, 1, 0, 0}, GridKey::page_down, true, {4, 1, 0, 0}, true},
        {"page up", {9, 1, 9, 0}, GridKey::page_up, false, {4, 1, 4, 0}, true},
        {"page up near the start", {3, 1, 3, 0}, GridKey::page_up, false, {0, 1, 0, 0}, true},
        {"ctrl+page up: the top row", {9, 1, 7, 0}, GridKey::page_up, true, {7, 1, 7, 0}, true},
    };
    for (const KeyCase& c : cases) check(grid(), c);
    // Every row fits: Page Down makes the last row current and brings it to the top.
    check(grid(4), {"page down, all fit", {0, 0, 0, 0}, GridKey::page_down, false, {3, 0, 3, 0}, true});
}

TEST(GridKeys, FastGridPagesByTheRowsItsClientShows) {
    const GridNavigator nav = grid(100000, true);   // 5 rows in the client
    const KeyCase cases[] = {
        {"page down", {500, 0, 500, 0}, GridKey::page_down, false, {505, 0, 505, 0}, true},
        {"ctrl+page down", {500, 0, 500, 0}, GridKey::page_down, true, {504, 0, 500, 0}, true},
        {"page up", {500, 0, 500, 0}, GridKey::page_up, false, {495, 0, 495, 0}, true},
        {"page up at the start", {3, 0, 3, 0}, GridKey::page_up, false, {0, 0, 0, 0}, true},
        {"page down at the end", {99998, 0, 99998, 0}, GridKey::page_down, false, {99999, 0, 99999, 0}, true},
        {"ctrl+end", {3, 0, 0, 0}, GridKey::end, true, {99999, 0, 99999, 0}, true},
        {"down to a hidden row", {99, 0, 0, 0}, GridKey::down, false, {100, 0, 100, 0}, true},
        {"ctrl+down with the last row on top", {99999, 0, 99999, 0}, GridKey::down, true, {99999, 0, 99999, 0}, false},
    };
    for (const KeyCase& c : cases) check(nav, c);
}

TEST(GridKeys, WhichKeysSetTheRowAndWhichAreLeftAlone) {
    const GridNavigator nav = grid();
    EXPECT_TRUE(grid_key(nav, {19, 1, 15, 0}, GridKey::down, false).row_set);   // even when it stays
    EXPECT_FALSE(grid_key(nav, {2, 1, 0, 0}, GridKey::right, false).row_set);
    EXPECT_FALSE(grid_key(nav, {2, 1, 0, 0}, GridKey::home, false).row_set);
    EXPECT_TRUE(grid_key(nav, {2, 1, 0, 0}, GridKey::page_down, true).row_set);
    const GridKeyResult enter = grid_key(nav, {2, 1, 0, 0}, GridKey::enter, false);
    EXPECT_TRUE(enter.handled && enter.enter && !enter.repaint);
    EXPECT_FALSE(grid_key(nav, {2, 1, 0, 0}, GridKey::other, false).handled);
    EXPECT_FALSE(grid_key(grid(0), {0, 0, 0, 0}, GridKey::down, false).handled);   // no current cell
}

TEST(GridKeys, ScrollToRowKeepsAShownRowAndLeavesAMargin) {
    const GridNavigator nav = grid();
    EXPECT_EQ(grid_scroll_to_row(nav, 0, 4, 2), 0);    // shown whole: unchanged
    EXPECT_EQ(grid_scroll_to_row(nav, 0, 5, 2), 3);    // cut row: two rows above it
    EXPECT_EQ(grid_scroll_to_row(nav, 10, 1, 2), 0);
    EXPECT_EQ(grid_scroll_to_row(nav, 0, 12, 9), 12);  // a margin wider than the view: the row on top
    EXPECT_EQ(grid_scroll_to_row(grid(100, true), 0, 50, 2), 48);
}

TEST(GridKeys, ScrollToColumnShowsItWholeFromTheFewestColumnsMoved) {
    const GridNavigator nav = grid();
    EXPECT_EQ(grid_scroll_to_column(nav, 0, 3), 0);   // shown whole: unchanged
    EXPECT_EQ(grid_scroll_to_column(nav, 0, 4), 1);   // cut at the right edge: one column on
    EXPECT_EQ(grid_scroll_to_column(nav, 0, 5), 2);
    EXPECT_EQ(grid_scroll_to_column(nav, 4, 1), 1);   // left of the view: first
    EXPECT_EQ(grid_scroll_to_column(nav, 2, 9), 2);   // no such column
    GridNavigator narrow = nav;
    narrow.client_width = 30;                         // no column fits: the column first
    EXPECT_EQ(grid_scroll_to_column(narrow, 0, 3), 3);
}

namespace {

// Records what the drag state asks of the view.
struct Recorder : GridDragScroll::Actions {
    std::vector<std::string> calls;
    bool timer_works = true;
    bool start_timer(int ms) override {
        calls.push_back("start " + std::to_string(ms));
        return timer_works;
    }
    void stop_timer() override { calls.push_back("stop"); }
    void drag_scroll(int direction) override { calls.push_back(direction > 0 ? "scroll up" : "scroll down"); }
    void end_drag() override { calls.push_back("end"); }
    std::vector<std::string> take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

}  // namespace

TEST(GridDragScroll, SpeedTableByDistance) {
    const std::pair<int, int> cases[] = {{0, 0},   {5, 0},   {6, 800}, {9, 800}, {10, 500}, {25, 300},
                                         {45, 100}, {69, 25}, {70, 10}, {500, 10}};
    for (auto [distance, interval] : cases) EXPECT_EQ(grid_auto_scroll_interval(distance), interval) << distance;
    EXPECT_EQ(GRID_SPEED_TABLE[0], 10u | (800u << 16));
}

TEST(GridDragScroll, StartsChangesReversesStopsAndEnds) {
    Recorder r;
    GridDragScroll drag;
    drag.move(300, r);   // not armed: nothing
    EXPECT_TRUE(r.take().empty());
    drag.arm(100);
    drag.move(105, r);
    EXPECT_EQ(r.take(), Calls{});
    drag.move(106, r);   // 6 pixels below: 800 ms and one step at once
    EXPECT_EQ(r.take(), (Calls{"start 800", "scroll down"}));
    drag.move(108, r);   // same speed and direction: nothing new
    EXPECT_EQ(r.take(), Calls{});
    drag.move(125, r);
    EXPECT_EQ(r.take(), (Calls{"stop", "start 300", "scroll down"}));
    drag.tick(r);
    EXPECT_EQ(r.take(), Calls{"scroll down"});
    drag.move(75, r);    // over the press point: reversed
    EXPECT_EQ(r.take(), (Calls{"stop", "start 300", "scroll up"}));
    drag.move(97, r);    // back within 5 pixels: the ticks stop, the drag stays started
    EXPECT_EQ(r.take(), Calls{"stop"});
    EXPECT_TRUE(drag.running());
    EXPECT_EQ(drag.interval(), 0);
    drag.move(75, r);
    EXPECT_EQ(r.take(), (Calls{"stop", "start 300", "scroll up"}));
    drag.move(98, r);
    drag.release(r);
    EXPECT_EQ(r.take(), (Calls{"stop", "stop", "end"}));
    EXPECT_FALSE(drag.armed());
    drag.tick(r);
    EXPECT_TRUE(r.take().empty());
}

TEST(GridDragScroll, ReleaseWithoutTicksAndATimerThatCannotStart) {
    Recorder r;
    GridDragScroll drag;
    drag.arm(100);
    drag.move(103, r);
    drag.release(r);   // the timer never ran: no end_drag
    EXPECT_TRUE(r.take().empty());
    drag.arm(100);
    r.timer_works = false;
    drag.move(130, r);   // no step without a timer; the next move tries again
    EXPECT_EQ(r.take(), Calls{"start 200"});
    EXPECT_FALSE(drag.running());
    r.timer_works = true;
    drag.move(131, r);
    EXPECT_EQ(r.take(), (Calls{"start 200", "scroll down"}));
}
