/*
 * Moves a clock cursor and the first shown measure through a song laid out as lines of measure
 * cells. A key press clears or extends the song's selection around a cursor move, and most moves
 * scroll the view when the target line is not fully shown. The layout's cells are the shared
 * state: line, column and page lookups read them, so a layout pass has to come before them and
 * again after the first measure changes. Lines above the view have no cells, so their starts are
 * worked out from the song's lists and kept in a growing table.
 */
#include "core/measures/CMeasuresNavigator.h"

#include "core/song/CSong.h"

#include <algorithm>
#include <cstdio>

bool CMeasuresNavigator::relayout() { return m_song && m_layout.layout(*m_song, m_client); }

// The result is at least 1, so callers can divide by it; 1 also means that snapping is off.
std::uint32_t CMeasuresNavigator::snap_step() const {
    if (!m_song || !m_song->m_measures_snap_active) return 1;
    return std::max<std::uint32_t>(1, m_song->m_snap_clocks);
}

// Rounds offset a to the nearest multiple of the step, with a tie going up. With keep_inside, a
// result at or past length b falls back to the last multiple below b: a = 470, b = 480, step 120
// rounds to 480 and then becomes 360.
std::uint32_t CMeasuresNavigator::snap_offset(std::uint32_t a, std::uint32_t b, bool keep_inside,
                                              std::uint32_t step) {
    const std::uint32_t s = std::max<std::uint32_t>(1, step);
    const std::uint32_t lower = a / s * s;
    const std::uint32_t upper = lower + s;
    std::uint32_t result = a - lower >= upper - a ? upper : lower;
    if (keep_inside && result >= b) result = b ? (b - 1) / s * s : 0;
    return result;
}

std::uint32_t CMeasuresNavigator::measure_start(int measure) {
    return m_song ? m_song->m_time_sig_list.measure_to_clocks(std::max(0, measure)) : 0;
}

// Works in 480 clocks to a whole note, so 6/8 gives 6 * 480 / 8 = 360. Needs a song; 0 means that
// there is no usable time signature.
std::uint32_t CMeasuresNavigator::measure_length_at(std::uint32_t clock) {
    const EVENT32* ts = m_song->m_time_sig_list.time_sig_at(clock);
    if (!ts || ts->data2 == 0) return 0;
    return ts->data1 * 480u / ts->data2;
}

std::uint32_t CMeasuresNavigator::snap_clock(std::uint32_t clock, bool keep_inside) {
    if (!m_song) return clock;
    CTimeSigEventList& ts = m_song->m_time_sig_list;
    if (!ts.time_sig_at(clock)) return 0;
    const std::uint32_t m0 = ts.measure_start_at(clock);
    // Snapping counts from the measure's start, not from the song's, so the grid begins anew at
    // each bar line even after measures of odd length.
    return m0 + snap_offset(clock - m0, measure_length_at(clock), keep_inside, snap_step());
}

std::uint32_t CMeasuresNavigator::last_snap_below(std::uint32_t length) const {
    const std::uint32_t s = snap_step();
    // The early return also covers length 0, where length - 1 would wrap. Length 480 with step 120
    // gives 360.
    return length <= s ? 0 : (length - 1) / s * s;
}

int CMeasuresNavigator::line_of_clock(std::uint32_t clock) const {
    for (int n = 0; n < m_layout.m_lines.count; ++n) {
        const auto& cells = m_layout.m_lines[n].m_cells;
        if (cells.empty()) continue;
        const CMeasureCell& first = m_layout.m_cells[cells.front()];
        const CMeasureCell& last = m_layout.m_cells[cells.back()];
        // A line covers its first cell's start up to, but not including, its last cell's end, so a
        // clock on a boundary belongs to the later line.
        if (first.m_start <= clock && clock < last.m_start + last.m_length) return n;
    }
    return -1;
}

// The rules of the layout pass: a line starting at measure r ends at r + its measures
// per line, at the measure where the next measures-per-line item takes effect, and
// after the measure that holds the next line break.
void CMeasuresNavigator::fill_line_starts(int up_to) {
    if (!m_song) return;
    CTimeSigEventList& ts = m_song->m_time_sig_list;
    CMeasureItemEventList& mpl = m_song->m_measures_per_line_list;
    CMeasureItemEventList& breaks = m_song->m_measure_line_breaks_list;
    if (m_line_starts.empty()) {
        m_layout.next_measures_per_line_item(*m_song, 0);  // the list's start item, as the pass makes it
        m_line_starts.push_back(0);
    }
    // Extends the table until its last start lies past up_to. Starts already in it are not worked
    // out again, so they hold only while the song's time signatures, line breaks and
    // measures-per-line items stay the same.
    while (m_line_starts.back() <= up_to) {
        const int r = m_line_starts.back();
        const std::uint32_t start = ts.measure_to_clocks(r);
        const EVENT32* in_force = mpl.find_prev_of_kind(start, EV_MEASURE_ITEM);
        const int per_line = in_force && in_force->data2 ? in_force->data2 : 4;
        int end = r + per_line;
        // The search begins one clock later because an item exactly at the start is already in
        // force and must not end its own line.
        const EVENT32* next = m_layout.next_measures_per_line_item(*m_song, start + 1);
        if (!m_layout.is_null(next)) {
            const int m = ts.measure_at(next->clocks);
            // An item inside a measure cannot split it, so the line then ends after that measure.
            end = std::min(end, ts.measure_to_clocks(m) == next->clocks ? m : m + 1);
        }
        const EVENT32* lb = breaks.find_first_at_or_after(start);
        if (lb && lb->status != EV_END_OF_TRACK) end = std::min(end, ts.measure_at(lb->clocks) + 1);
        // Going at least one measure forward keeps the starts rising and lets the loop end. With r
        // = 8, four per line and a break in measure 9, the end is min(12, 10) = 10.
        m_line_starts.push_back(std::max(end, r + 1));
    }
}

int CMeasuresNavigator::line_start_before(int a) {
    if (a <= 0 || !m_song) return 0;
    fill_line_starts(a - 1);
    // Finds the greatest start below a. Stepping back is valid because the first entry is 0 and a
    // - 1 is at least 0. With starts 0, 4 and 8, both a = 6 and a = 8 give 4.
    auto it = std::upper_bound(m_line_starts.begin(), m_line_starts.end(), a - 1);
    return *(it - 1);
}

// The result lies strictly before the clock's measure: if that measure itself begins a line, the
// line above is returned.
int CMeasuresNavigator::line_start_before_clock(std::uint32_t clock) {
    return m_song ? line_start_before(m_song->m_time_sig_list.measure_at(clock)) : 0;
}

// Keeps the first measure and its clock in step. The cells still show the old place until the next
// layout pass.
void CMeasuresNavigator::set_first_measure(int measure) {
    m_layout.m_first_measure = std::max(0, measure);
    m_layout.m_first_clock = measure_start(m_layout.m_first_measure);
}

bool CMeasuresNavigator::scroll_line_up() {
    if (!m_layout.m_first_clock || !m_layout.m_first_measure) return false;
    const int a = line_start_before(m_layout.m_first_measure);
    if (a < 0 || a == m_layout.m_first_measure) return false;
    set_first_measure(a);
    return true;
}

// Takes the new top from the end of the first laid-out line, so it needs no table of line starts.
// The caller has to lay out again to see the result.
bool CMeasuresNavigator::scroll_line_down() {
    if (!relayout() || m_layout.m_lines.count == 0 || m_layout.m_lines[0].m_cells.empty()) return false;
    const CMeasureCell& last = m_layout.m_cells[m_layout.m_lines[0].m_cells.back()];
    m_layout.m_first_clock = last.m_start + last.m_length;
    m_layout.m_first_measure = last.m_measure + 1;
    return true;
}

bool CMeasuresNavigator::last_line_partial() const {
    const int n = m_layout.m_lines.count;
    // A single line never counts as partial; otherwise paging down would return to the same
    // measure.
    if (n < 2) return false;
    const auto& cells = m_layout.m_lines[n - 1].m_cells;
    return !cells.empty() && m_layout.m_cells[cells.front()].m_partial_line;
}

int CMeasuresNavigator::page_down_target() const {
    const int n = m_layout.m_lines.count;
    if (n == 0 || m_layout.m_cells.count == 0 || m_layout.m_lines[n - 1].m_cells.empty()) return 0;
    const auto& cells = m_layout.m_lines[n - 1].m_cells;
    // A cut-off last line becomes the top line of the next page, so that it is shown whole.
    if (last_line_partial()) return m_layout.m_cells[cells.front()].m_measure;
    return m_layout.m_cells[cells.back()].m_measure + 1;
}

int CMeasuresNavigator::page_up_target() {
    const int n = m_layout.m_lines.count;
    if (n == 0 || m_layout.m_cells.count == 0) return 0;
    // Goes back as many lines as are fully shown, one line start at a time because lines can
    // differ in their number of measures.
    const int k = last_line_partial() ? n - 1 : n;
    int a = m_layout.m_first_measure;
    for (int i = 0; i < k && a > 0; ++i) a = line_start_before(a);
    return std::max(0, a);
}

void CMeasuresNavigator::page_down(bool move_cursor) {
    // The target is read from the cells, so they must be current before it is computed; the second
    // pass shows the new page.
    relayout();
    set_first_measure(page_down_target());
    if (move_cursor) set_cursor(m_layout.m_first_clock, true);
    relayout();
}

void CMeasuresNavigator::page_up(bool move_cursor) {
    relayout();
    set_first_measure(page_up_target());
    if (move_cursor) set_cursor(m_layout.m_first_clock, true);
    relayout();
}

// Returns true when the view was moved, and false when the cursor was already in view or nothing
// could be laid out.
bool CMeasuresNavigator::ensure_cursor_visible() {
    if (!relayout() || m_layout.m_lines.count == 0) return false;
    const int n = m_layout.m_lines.count;
    const auto& last_cells = m_layout.m_lines[n - 1].m_cells;
    if (last_cells.empty()) return false;
    std::uint32_t last_shown;
    if (last_line_partial()) {
        // A partial line does not count as shown, so the last visible clock is the one just before
        // it.
        last_shown = m_layout.m_cells[last_cells.front()].m_start - 1;
    } else {
        const CMeasureCell& c = m_layout.m_cells[last_cells.back()];
        last_shown = c.m_start + c.m_length - 1;
    }
    if (m_layout.m_first_clock <= m_cursor && m_cursor <= last_shown) return false;
    set_first_measure(line_start_before_clock(m_cursor));
    relayout();
    return true;
}

void CMeasuresNavigator::set_cursor(std::uint32_t clock, bool move_song) {
    // Stored before the song and the callback are told, so that code they run reads the new
    // position.
    m_cursor = clock;
    if (move_song && m_song) m_song->set_current_clocks(clock, m_sender);
    if (on_cursor_moved) on_cursor_moved();
}

// Column and offset are set only when true is returned; line is -1 if no shown line holds the
// cursor.
bool CMeasuresNavigator::cursor_place(int& line, int& column, std::uint32_t& offset) const {
    line = line_of_clock(m_cursor);
    if (line < 0) return false;
    const auto& cells = m_layout.m_lines[line].m_cells;
    for (int j = 0; j < static_cast<int>(cells.size()); ++j) {
        const CMeasureCell& c = m_layout.m_cells[cells[j]];
        if (c.m_start <= m_cursor && m_cursor < c.m_start + c.m_length) {
            column = j;
            offset = m_cursor - c.m_start;
            return true;
        }
    }
    return false;
}

// Keeps column and offset where the target line allows it. A shorter line gives the start of its
// last cell; a shorter measure gives its last snap step, so offset 420 in a 360-clock measure with
// step 120 becomes 240.
void CMeasuresNavigator::move_to_column(int line, int column, std::uint32_t offset) {
    if (line < 0 || line >= m_layout.m_lines.count || m_layout.m_lines[line].m_cells.empty()) return;
    const auto& cells = m_layout.m_lines[line].m_cells;
    int index = cells.back();
    if (column < static_cast<int>(cells.size()))
        index = cells[column];
    else
        offset = 0;
    const CMeasureCell& c = m_layout.m_cells[index];
    if (offset >= c.m_length) offset = last_snap_below(c.m_length);
    set_cursor(c.m_start + offset, true);
}

void CMeasuresNavigator::cursor_left_right(bool right, bool by_measure) {
    CTimeSigEventList& ts = m_song->m_time_sig_list;
    std::uint32_t target;
    // Going left looks up the clock before the cursor: from inside a measure it reaches that
    // measure's start, and from a start the previous one. With 480-clock measures, 600 goes to 480
    // and 480 to 0. In the step case, the test against the cursor keeps the unsigned subtraction
    // from wrapping below 0.
    if (by_measure)
        target = right ? ts.measure_to_clocks(ts.measure_at(m_cursor) + 1)
                       : (m_cursor ? ts.measure_start_at(m_cursor - 1) : 0);
    else if (right)
        target = snap_clock(m_cursor + snap_step(), false);
    else
        target = snap_step() >= m_cursor ? 0 : snap_clock(m_cursor - snap_step(), false);
    set_cursor(target, true);
    ensure_cursor_visible();
}

void CMeasuresNavigator::cursor_up() {
    relayout();
    int n, j;
    std::uint32_t o;
    if (!cursor_place(n, j, o)) return;
    if (n == 0 && m_layout.m_first_clock == 0) return;
    int target = n - 1;
    if (n == 0) {
        scroll_line_up();
        relayout();
        target = 0;
    }
    move_to_column(target, j, o);
}

void CMeasuresNavigator::cursor_down() {
    relayout();
    int n, j;
    std::uint32_t o;
    if (line_of_clock(m_cursor) < 0) return;
    const int lines = m_layout.m_lines.count;
    const int last_full = last_line_partial() ? lines - 2 : lines - 1;
    // On the last full line the view scrolls first, so the line below has room. Line numbers shift
    // with it, which is why the cursor's place is looked up afterwards.
    if (lines > 1 && line_of_clock(m_cursor) >= last_full) {
        scroll_line_down();
        relayout();
    }
    if (!cursor_place(n, j, o)) return;
    int target = n + 1;
    if (m_layout.m_lines.count == 1) {
        scroll_line_down();
        relayout();
        target = 0;
    }
    move_to_column(target, j, o);
}

void CMeasuresNavigator::key(Key key, bool ctrl, bool shift) {
    if (!m_song) return;
    // Kept from before the move, as it becomes the fixed end of a new selection when shift is
    // held.
    const std::uint32_t before = m_cursor;
    if (!shift && m_song->has_selection()) m_song->clear_selection(true, m_sender, false, false);
    switch (key) {
    case KEY_LEFT:
    case KEY_RIGHT: cursor_left_right(key == KEY_RIGHT, ctrl); break;
    case KEY_UP: cursor_up(); break;
    case KEY_DOWN: cursor_down(); break;
    case KEY_HOME:
        if (ctrl) {
            set_first_measure(0);
            set_cursor(0, true);
        } else if (relayout(); line_of_clock(m_cursor) >= 0) {
            set_cursor(m_layout.m_cells[m_layout.m_lines[line_of_clock(m_cursor)].m_cells.front()].m_start, true);
        }
        break;
    case KEY_END:
        if (ctrl) {
            set_cursor(m_song->get_end_clocks(true), true);
            ensure_cursor_visible();
        } else if (relayout(); line_of_clock(m_cursor) >= 0) {
            // Goes to the start of the line's last measure, not to the line's end.
            set_cursor(m_layout.m_cells[m_layout.m_lines[line_of_clock(m_cursor)].m_cells.back()].m_start, true);
        }
        break;
    case KEY_PAGE_DOWN:
    case KEY_PAGE_UP:
        // Without ctrl the view turns a page and the cursor follows to its top; with ctrl the
        // cursor moves within the shown lines, leaving out a partial last one.
        if (!ctrl) {
            key == KEY_PAGE_DOWN ? page_down(true) : page_up(true);
        } else if (relayout(); m_layout.m_lines.count > 1) {
            if (key == KEY_PAGE_UP) {
                set_cursor(m_layout.m_cells[0].m_start, true);
            } else {
                const int line = last_line_partial() ? m_layout.m_lines.count - 2 : m_layout.m_lines.count - 1;
                set_cursor(m_layout.m_cells[m_layout.m_lines[line].m_cells.back()].m_start, true);
            }
        }
        break;
    }
    if (shift) extend_selection(before);
    relayout();
}

void CMeasuresNavigator::extend_selection(std::uint32_t old_cursor) {
    const std::uint32_t c = m_cursor;
    std::uint32_t from, to;
    if (m_song->has_selection()) {
        from = m_song->get_select_from();
        to = m_song->get_select_to();
        const std::uint32_t to_from = c > from ? c - from : from - c;
        const std::uint32_t to_to = c > to ? c - to : to - c;
        // Moves the edge nearer to the cursor, and the right edge on a tie. With 480 to 960
        // selected, a cursor at 600 is 120 and 360 away, so the range becomes 600 to 960; at 1200
        // it becomes 480 to 1200.
        if (c < from || to_from < to_to)
            from = c;
        else
            to = c;
    } else {
        from = std::min(old_cursor, c);
        to = std::max(old_cursor, c);
    }
    m_song->set_selection(from, to, true, m_sender);
}

std::string CMeasuresNavigator::cursor_position_text(CTimeSigEventList& time_sigs, std::uint32_t clock,
                                                     bool named_ticks) {
    int m = 0, b = 0, t = 0;
    time_sigs.clocks_to_mbt(clock, m, &b, &t, true);
    char text[64];
    if (!named_ticks) {
        std::snprintf(text, sizeof text, "%i.%i.%03i", m, b, t);
        return text;
    }
    // Names fit a quarter note of 120 clocks: a 32nd is 15, so tick 75 reads as five of them. A
    // tick not in the table is written as a plain clock count, such as "2.1 + 50 clocks".
    static constexpr struct {
        int tick;
        const char* name;
    } NAMES[] = {{0, ""},
                 {15, " + 1 32nd"},
                 {20, " + 1 triplet 16th"},
                 {30, " + 1 16th"},
                 {40, " + 1 triplet 8th"},
                 {45, " + 3 32nds"},
                 {60, " + 1 8th"},
                 {75, " + 5 32nds"},
                 {80, " + 2 triplet 8ths"},
                 {90, " + 3 16ths"},
                 {100, " + 5 triplet 16ths"},
                 {105, " + 7 32nds"}};
    for (const auto& n : NAMES)
        if (n.tick == t) {
            std::snprintf(text, sizeof text, "%i.%i%s", m, b, n.name);
            return text;
        }
    std::snprintf(text, sizeof text, "%i.%i + %i clocks", m, b, t);
    return text;
}
