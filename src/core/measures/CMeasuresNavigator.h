#pragma once
// The measures view's cursor and scrolling without a window: the chord cursor, the first
// shown measure, snapping a clock inside its measure, the line starts (cached; the same
// rules as the layout pass), line and page scrolling, keeping the cursor in view, the
// cursor keys with their Shift selection, and the cursor's position text. The window
// forwards its keys here and repaints when told.
#include "core/base/win_types.h"
#include "core/measures/CMeasureLayout.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CSong;
class CTimeSigEventList;

class CMeasuresNavigator {
public:
    enum Key { KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_HOME, KEY_END, KEY_PAGE_UP, KEY_PAGE_DOWN };

    explicit CMeasuresNavigator(CMeasureLayout& layout) : m_layout(layout) {}

    void attach(CSong* song, void* sender) {
        m_song = song;
        m_sender = sender;
        forget_line_starts();
    }
    CSong* song() const { return m_song; }
    // The song's lines changed (time signatures, measures per line, line breaks).
    void forget_line_starts() { m_line_starts.clear(); }

    // Lays out from the first shown measure over the client rectangle (margins applied).
    bool relayout();
    RECT m_client{};

    // Snap.
    std::uint32_t snap_step() const;
    static std::uint32_t snap_offset(std::uint32_t offset, std::uint32_t length, bool keep_inside, std::uint32_t step);
    std::uint32_t snap_clock(std::uint32_t clock, bool keep_inside);
    std::uint32_t last_snap_below(std::uint32_t length) const;

    // Lines and scrolling.
    int line_of_clock(std::uint32_t clock) const;
    int line_start_before(int measure);
    int line_start_before_clock(std::uint32_t clock);
    bool scroll_line_up();
    bool scroll_line_down();
    int page_down_target() const;
    int page_up_target();
    void page_down(bool move_cursor);
    void page_up(bool move_cursor);
    bool ensure_cursor_visible();
    void set_first_measure(int measure);

    // The cursor. Moving the song position tells the other views.
    void set_cursor(std::uint32_t clock, bool move_song);
    std::uint32_t cursor() const { return m_cursor; }
    void key(Key key, bool ctrl, bool shift);
    void extend_selection(std::uint32_t old_cursor);

    static std::string cursor_position_text(CTimeSigEventList& time_sigs, std::uint32_t clock, bool named_ticks);

    // Called after each cursor move (the window updates its position text).
    std::function<void()> on_cursor_moved;

private:
    std::uint32_t measure_start(int measure);
    std::uint32_t measure_length_at(std::uint32_t clock);
    bool last_line_partial() const;
    void fill_line_starts(int up_to_measure);
    void cursor_left_right(bool right, bool by_measure);
    void cursor_up();
    void cursor_down();
    // The cursor's line, column and offset in its measure; false when it is not laid out.
    bool cursor_place(int& line, int& column, std::uint32_t& offset) const;
    void move_to_column(int line, int column, std::uint32_t offset);

    CMeasureLayout& m_layout;
    CSong* m_song = nullptr;
    void* m_sender = nullptr;
    std::uint32_t m_cursor = 0;
    std::vector<int> m_line_starts;  // ascending, from measure 0
};
