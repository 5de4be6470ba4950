/*
 * Converts between clocks and notes on one side and pixels on the other, and moves the visible
 * window over them. An attach call has to come first: it stores what is shown and gets the measure
 * table ready, which paging and play-following then read. Two pairs of fields drive the
 * coordinates: left clock with clocks per pixel, and top note with row height. Scrolling and
 * zooming change these and report whether anything moved. The view can be saved to the global
 * settings or into the riff's own bytes, and read back from either.
 */
#include "core/pianoroll/CPianoRollModel.h"

#include "core/base/settings_values.h"
#include "core/document/document_hints.h"
#include "core/model/CEventList.h"
#include "core/song/CSong.h"
#include "core/styles/style_records.h"

#include <algorithm>
#include <vector>

// The pixel values come from the zoom tables, so they agree with the default levels: level 2 gives
// 4 clocks per pixel and level 10 gives rows 8 pixels high.
CPianoRollModel::CPianoRollModel() {
    m_clocks_per_pixel = CLOCKS_PER_PIXEL[std::size_t(m_h_level)];
    m_row_height = ROW_HEIGHTS[std::size_t(m_v_level)];
    m_play_bar_width = g_settings_values.piano_roll_playback_bar_width;
    m_colons = g_settings_values.use_colons_for_msr_beat_tick;
    set_drum_mode(0);
}

void CPianoRollModel::set_shown(CEventList* list, CSong* song, CVorbelDoc* doc, std::uint32_t riff_id) {
    m_list = list;
    m_song = song;
    m_doc = doc;
    m_riff_id = riff_id;
    m_track_view = riff_id == 0;
}

STYLE_ITEM_PATH CPianoRollModel::riff_path() const {
    STYLE_ITEM_PATH found{};
    int level = 0, transition = 0;
    // The id search covers style items of several levels. A result counts as a riff at level 5;
    // any other outcome is emptied below, so callers get null record pointers and must test for
    // them.
    if (m_song && m_riff_id) m_song->find_style_item_by_id(m_riff_id, &level, &transition, nullptr, &found);
    if (level != 5) found = STYLE_ITEM_PATH{};
    return found;
}

bool CPianoRollModel::attach_riff(CEventList* list, CSong* song, CVorbelDoc* doc, BAND_STYLE* band_style,
                                  MUSICIAN_STYLE* musician, VORBIN_STYLE* parent, RIFF* riff) {
    // Every check runs before the first assignment, so a false return leaves the model and the
    // list as they were.
    if (!list || !song || !doc || !band_style || !musician || musician->id == 0 || !parent || !riff) return false;
    // The riff is shown by its id: it must be the song's riff of that id.
    int level = 0, transition = 0;
    // The addresses are compared, so a copy of a riff that carries the same id is refused.
    if (!riff->id || song->find_style_item_by_id(riff->id, &level, &transition) != riff) return false;
    set_shown(list, song, doc, riff->id);
    const int n = band_style->time_sig_numerator, d = band_style->time_sig_denominator;
    if (!(n == 4 && d == 4)) m_measures.reset(n, d);
    // The riff's array is read up to its count, whatever its terminator says.
    std::vector<EVENT32> events(riff->lpevent32(), riff->lpevent32() + riff->event_count());
    // The list takes a bare pointer with no length, so an end event has to close the array. It
    // sits at the last event's clock, or at clock 0 for an empty riff.
    EVENT32 end{};
    end.status = EV_END_OF_TRACK;
    if (!events.empty()) end.clocks = events.back().clocks;
    events.push_back(end);
    list->assign(events.data());
    m_left_clock = 0;
    return true;
}

// Unlike a riff, a track may be attached without a document. The song and riff id must be stored
// before the table is rebuilt, because the rebuild tests both.
bool CPianoRollModel::attach_track(CEventList* list, CSong* song, CVorbelDoc* doc) {
    if (!list || !song) return false;
    set_shown(list, song, doc, 0);
    rebuild_measure_table();
    m_left_clock = 0;
    return true;
}

void CPianoRollModel::rebuild_measure_table() {
    // In riff mode the table follows the band style's signature, so a rebuild for the song's
    // signatures leaves it alone.
    if (m_song && !riff_mode()) m_measures.rebuild(*m_song, g_settings_values.piano_roll_end_padding_measure_count);
}

// ---- coordinates ----------------------------------------------------------------------

int CPianoRollModel::x_of(std::uint32_t clock) const {
    const auto cpp = std::uint32_t(m_clocks_per_pixel);
    // Clocks are unsigned, so the smaller is taken from the larger and the sign is added
    // afterwards. With left clock 480 and 4 clocks per pixel, clock 600 gives 30 and clock 360
    // gives -30. The cap keeps the quotient within int for far-off clocks.
    if (clock >= m_left_clock) return int(std::min<std::uint32_t>((clock - m_left_clock) / cpp, 0x3FFFFFFF));
    return -int(std::min<std::uint32_t>((m_left_clock - clock) / cpp, 0x3FFFFFFF));
}

std::uint32_t CPianoRollModel::clock_at(int x) const {
    // Positions left of the pane count as its left edge. The result is the first clock of the
    // pixel column: with left clock 480 and 4 clocks per pixel, x 30 gives 600, also for an event
    // at 601 drawn there.
    if (x < 0) x = 0;
    return std::uint32_t(x) * std::uint32_t(m_clocks_per_pixel) + m_left_clock;
}

int CPianoRollModel::note_at(int y) const {
    // Rows above y = 0 belong to notes above the top one (floor, not truncation).
    const int row = y >= 0 ? y / m_row_height : -((-y + m_row_height - 1) / m_row_height);
    // With top note 71 and rows of 8, y 17 is row 2 and gives 69, while y -1 is row -1 and gives
    // 72. The result is not limited to 0..127, so a caller has to check it.
    return m_top_note - row;
}

// ---- zoom -----------------------------------------------------------------------------

bool CPianoRollModel::set_h_level(int level) {
    level = std::clamp(level, 0, H_LEVELS - 1);
    // Compared after clamping, so zooming past either end of the table reports no change. Zooming
    // in lowers the level.
    const bool changed = level != m_h_level;
    m_h_level = level;
    m_clocks_per_pixel = CLOCKS_PER_PIXEL[std::size_t(level)];
    return changed;
}

bool CPianoRollModel::set_v_level(int level) {
    level = std::clamp(level, 0, V_LEVELS - 1);
    const bool changed = level != m_v_level;
    m_v_level = level;
    m_row_height = ROW_HEIGHTS[std::size_t(level)];
    return changed;
}

// ---- scrolling ------------------------------------------------------------------------

bool CPianoRollModel::scroll_h(PIANO_ROLL_SCROLL step, int thumb) {
    const std::uint32_t before = m_left_clock;
    switch (step) {
        // Less than one step from the start, the clock goes to 0 instead of wrapping below it.
        case PR_LINE_BACK: m_left_clock = m_left_clock > PPQ ? m_left_clock - PPQ : 0; break;
        case PR_LINE_FORWARD:
            // The step is skipped where the addition would wrap round to the song's start.
            if (m_left_clock <= 0xFFFFFFFFu - PPQ) m_left_clock += PPQ;
            break;
        case PR_PAGE_BACK:
            // Paging goes by whole measures, from wherever the left clock stands. With measures of
            // 480 clocks, 1000 lies in measure 2, so back gives 480 and forward gives 1440.
            if (m_left_clock != 0) m_left_clock = m_measures.measure_start(m_measures.measure_at(m_left_clock) - 1);
            break;
        case PR_PAGE_FORWARD: m_left_clock = m_measures.measure_start(m_measures.measure_at(m_left_clock) + 1); break;
        case PR_THUMB: m_left_clock = m_measures.measure_start(std::clamp(thumb, 0, hscroll_max())); break;
    }
    return m_left_clock != before;
}

bool CPianoRollModel::scroll_v(PIANO_ROLL_SCROLL step, int rows, bool whole_page, int thumb) {
    const int before = m_top_note;
    // Rows run from high notes down to low ones, so scrolling back raises the top note and
    // scrolling forward lowers it. A page is half the visible rows unless a whole page is asked
    // for.
    const int page = whole_page ? rows : rows / 2;
    switch (step) {
        case PR_LINE_BACK:
            if (m_top_note <= 126) ++m_top_note;
            break;
        case PR_LINE_FORWARD:
            // The lowest position is top note rows - 1, where note 0 fills the bottom row: 20 rows
            // show 19 down to 0.
            if (m_top_note >= rows) --m_top_note;
            break;
        case PR_PAGE_BACK:
            if (m_top_note <= 126) m_top_note = std::min(m_top_note + page, 127);
            break;
        case PR_PAGE_FORWARD:
            if (m_top_note >= rows) {
                m_top_note -= page;
                // A page that overshoots stops at that same limit. With 20 rows and a page of 10,
                // top note 25 drops to 15 and is put back to 19.
                if (m_top_note < rows) m_top_note = rows - 1;
            }
            break;
        // The scroll bar counts down from note 127, as in vscroll_pos: thumb 56 gives top note 71.
        case PR_THUMB: m_top_note = std::clamp(127 - thumb, 5, 127); break;
    }
    return m_top_note != before;
}

bool CPianoRollModel::fit_top_note(int edit_height) {
    // This is the top note that puts note 0 in the last whole row. A height of 400 with rows of 8
    // gives 49, so a top note of 30 is raised to 49 and one of 71 stays.
    const int visible = edit_height / m_row_height - 1;
    if (visible < m_top_note) return false;
    m_top_note = std::min(visible, 127);
    return true;
}

bool CPianoRollModel::bring_notes_into_view(int edit_height) {
    if (!m_list) return false;
    // Both start values lie outside the note range, so high stays negative when the list holds no
    // note-on.
    int low = 128, high = -1;
    for (std::uint32_t i = 0; i < m_list->count(); ++i) {
        const EVENT32& ev = (*m_list)[i];
        if (!is_note_on_status(ev.status)) continue;
        low = std::min<int>(low, ev.data1);
        high = std::max<int>(high, ev.data1);
    }
    const int rows = std::max(1, edit_height / m_row_height);
    if (high < 0 || (high <= m_top_note && low > m_top_note - rows)) return false;
    // The notes in the middle when they fit, else the highest one a row under the top.
    const int spare = std::max(0, rows - (high - low + 1));
    // With 20 rows, notes 60 to 64 leave 15 spare rows, so the top note is 64 + 7 = 71. Notes 30
    // to 90 leave none, and the top note is 91. The lower bound keeps empty rows from showing
    // below note 0.
    m_top_note = std::clamp(high + std::max(1, spare / 2), std::min(rows - 1, 127), 127);
    return true;
}

int CPianoRollModel::vscroll_max(int edit_height) const {
    // Uses the same row count as fit_top_note, so the last scroll position has note 0 at the
    // bottom: 49 gives a maximum of 78, and 127 - 78 is 49 again.
    const int visible = std::clamp(edit_height / m_row_height - 1, 0, 127);
    return 127 - visible;
}

bool CPianoRollModel::follow_play_position(std::uint32_t clock, int edit_width) {
    m_play_position = clock;
    // Computed in 64 bits, since a wide view near the top of the clock range would wrap in 32.
    const std::uint64_t right = std::uint64_t(std::max(edit_width, 0)) * std::uint32_t(m_clocks_per_pixel) + m_left_clock;
    if (clock >= m_left_clock && clock <= right) return false;
    const std::uint32_t start = m_measures.measure_start(m_measures.measure_at(clock));
    // When one measure is wider than the view, the cursor can pass the right edge while its
    // measure already starts at the left. Nothing moves then, and the caller is told so.
    if (start == m_left_clock) return false;
    m_left_clock = start;
    return true;
}

// ---- layout ---------------------------------------------------------------------------

std::array<PIANO_ROLL_RECT, PR_PANE_COUNT> CPianoRollModel::layout(int width, int height) const {
    // R and B are the client's right and bottom edges without the scroll bars. The other panes are
    // measured from them.
    const int hs = m_hscroll_height, vs = m_vscroll_width, bw = m_zoom_button_size, bh = m_zoom_button_size;
    const int R = width - vs, B = height - hs, T = m_toolbar_height, S = m_scale_height, K = m_keys_width;
    const int L = m_legend_width, P = m_splitter_height, C = m_controller_height;
    std::array<PIANO_ROLL_RECT, PR_PANE_COUNT> r{};
    // The bar stops short of the splitter and leaves room below it for the two vertical zoom
    // buttons.
    r[PR_VSCROLL] = {R, 0, vs, B - C - P - 2 * bh};
    r[PR_V_ZOOM_IN] = {R, B - C - P - 2 * bh, bw, bh};
    r[PR_V_ZOOM_OUT] = {R, B - C - P - bh, bw, bh};
    r[PR_HSCROLL] = {0, B, R - 2 * bw, hs};
    r[PR_H_ZOOM_IN] = {R - 2 * bw, B, bw, bh};
    r[PR_H_ZOOM_OUT] = {R - bw, B, bw, bh};
    r[PR_TOOLBAR] = {0, 0, R, T};
    r[PR_STATUS] = {0, T, K, S};
    r[PR_SCALE] = {K, T, R - K, S};
    // The note panes get what the fixed heights leave. For a client height of 600 with the default
    // sizes, B is 584 and this is 584 - 34 - 17 - 5 - 20 = 508.
    const int note_height = B - T - S - P - C;
    r[PR_KEYS] = {0, T + S, K, note_height};
    r[PR_EDIT_AREA] = {K, T + S, R - K, note_height};
    // Degenerate sizes: no pane gets a negative place or no height.
    for (int i : {PR_VSCROLL, PR_V_ZOOM_IN, PR_V_ZOOM_OUT, PR_HSCROLL, PR_H_ZOOM_IN, PR_H_ZOOM_OUT, PR_TOOLBAR,
                  PR_STATUS, PR_SCALE, PR_KEYS, PR_EDIT_AREA}) {
        // A pane pushed above the client is parked 500 pixels below B, out of sight.
        if (r[std::size_t(i)].y < 0) r[std::size_t(i)].y = B + 500;
        if (r[std::size_t(i)].height <= 0) r[std::size_t(i)].height = 500;
    }
    const PIANO_ROLL_RECT& keys = r[PR_KEYS];
    // Placed from the corrected keys pane, so the splitter and the lanes under it follow any
    // adjustment made in the loop.
    r[PR_SPLITTER] = {0, keys.y + keys.height, width, P};
    if (r[PR_SPLITTER].y < 0) r[PR_SPLITTER].y = B + 500;
    if (r[PR_SPLITTER].height <= 0) r[PR_SPLITTER].height = 500;
    const int lane_y = r[PR_SPLITTER].y + r[PR_SPLITTER].height;
    r[PR_CONTROLLER_LEGEND] = {0, lane_y, L, B - lane_y};
    // The lane runs to the full client width, under the vertical scroll bar, while the edit area
    // ends at R.
    r[PR_CONTROLLERS] = {L, lane_y, width - L, B - lane_y};
    for (int i : {PR_CONTROLLER_LEGEND, PR_CONTROLLERS}) {
        if (r[std::size_t(i)].y < 0) r[std::size_t(i)].y = B + 500;
        // Height 0 is kept here, unlike in the loop above, because a controller height of 0 is a
        // valid setting.
        if (r[std::size_t(i)].height < 0) r[std::size_t(i)].height = 500;
    }
    return r;
}

void CPianoRollModel::set_drum_mode(int drum) {
    m_drum_mode = drum;
    const int w = drum ? g_settings_values.piano_roll_drums_legend_width : g_settings_values.piano_roll_keys_legend_width;
    // Both widths must stay equal: the edit area starts at one and the controller lane at the
    // other, so a clock falls at the same window x in both.
    m_keys_width = m_legend_width = w;
}

// ---- settings -------------------------------------------------------------------------

void CPianoRollModel::load_settings() {
    m_top_note = std::clamp(piano_roll_top_note, 0, 127);
    set_h_level(piano_roll_hzoom_level);
    set_v_level(piano_roll_vzoom_level);
    m_controller_height = std::clamp(piano_roll_controller_height, 0, 128);
    m_stored_controller_height = std::clamp(piano_roll_stored_controller_height, 0, 128);
    // A stored height of 0 is replaced, so this field is above 0 after loading.
    if (m_stored_controller_height == 0) m_stored_controller_height = 127;
    m_initial_width = piano_roll_initial_width < 50 ? 400 : piano_roll_initial_width;
    m_initial_height = piano_roll_initial_height < 50 ? 300 : piano_roll_initial_height;
    m_snap_clocks = piano_roll_snap_clocks;
    // One setting carries both values: 0 means snapping is off, anything else is the grid in
    // clocks.
    m_snap_on = m_snap_clocks != 0 ? 1 : 0;
    m_lane_kind = 0;
    m_lane_controller = 0;
    m_colons = g_settings_values.use_colons_for_msr_beat_tick;
}

void CPianoRollModel::save_settings(int outer_width, int outer_height) {
    piano_roll_top_note = m_top_note;
    piano_roll_hzoom_level = m_h_level;
    piano_roll_vzoom_level = m_v_level;
    piano_roll_controller_height = m_controller_height;
    piano_roll_stored_controller_height = m_stored_controller_height;
    piano_roll_snap_clocks = m_snap_on ? (m_snap_clocks & 0xFFFF) : 0;
    g_settings_values.use_colons_for_msr_beat_tick = m_colons;
    // The window size is remembered from riff windows; a track window leaves it untouched.
    if (riff_mode()) {
        piano_roll_initial_width = outer_width;
        piano_roll_initial_height = outer_height;
    }
}

void CPianoRollModel::restore_riff_view_state(const RIFF* riff) {
    // A first byte outside the note range means the riff holds no view state, and the current view
    // stays. Otherwise this overwrites fields that load_settings also sets, so it must run after
    // it for the riff's values to count.
    if (!riff || riff->riff_bytes[0] >= 128) return;
    m_top_note = riff->riff_bytes[0];
    set_h_level(riff->riff_bytes[1]);
    set_v_level(riff->riff_bytes[2]);
    m_controller_height = std::min<int>(riff->riff_bytes[3], 128);
    m_stored_controller_height = std::min<int>(riff->riff_bytes[4], 128);
    if (m_stored_controller_height == 0) m_stored_controller_height = 127;
    // Bytes from a riff can hold any value, so an unknown lane kind falls back to velocity and the
    // controller number is cut to 7 bits.
    m_lane_kind = riff->riff_bytes[5] <= 2 ? riff->riff_bytes[5] : 0;
    m_lane_controller = riff->riff_bytes[6] & 0x7F;
    m_snap_clocks = riff->riff_word;
    m_snap_on = m_snap_clocks != 0 ? 1 : 0;
}

void CPianoRollModel::store_riff_view_state() {
    RIFF* r = riff();
    // In track mode, or once the riff is gone from the song, there is nowhere to store and nothing
    // happens. The byte positions must match those read in restore_riff_view_state.
    if (!r) return;
    r->riff_bytes[0] = std::uint8_t(std::clamp(m_top_note, 0, 127));
    r->riff_bytes[1] = std::uint8_t(m_h_level);
    r->riff_bytes[2] = std::uint8_t(m_v_level);
    r->riff_bytes[3] = std::uint8_t(std::clamp(m_controller_height, 0, 255));
    r->riff_bytes[4] = std::uint8_t(std::clamp(m_stored_controller_height, 0, 255));
    r->riff_bytes[5] = std::uint8_t(m_lane_kind);
    r->riff_bytes[6] = std::uint8_t(m_lane_controller);
    r->riff_word = std::uint16_t(m_snap_on ? m_snap_clocks : 0);
}

std::uint32_t CPianoRollModel::snap(std::uint32_t clock) const {
    const auto value = std::uint32_t(snap_value());
    // Covers snapping off, where the value is 1, and also a grid of 0, which would divide by zero
    // below.
    if (value < 2) return clock;
    const std::uint32_t rest = clock % value;
    const std::uint32_t down = clock - rest;
    // Halfway rounds up: with a grid of 60, clock 89 gives 60 and clock 90 gives 120.
    return rest * 2 >= value ? down + value : down;
}

PIANO_ROLL_HINT_ACTION piano_roll_hint_action(int hint, const DOCUMENT_HINT* payload, const CEventList* shown,
                                              const std::vector<const CEventList*>& hinted_track_lists) {
    // A hint without a payload counts as concerning the shown list, so it can repaint or even
    // close the view.
    const bool named = !payload || payload->concerns(shown);
    switch (hint) {
        case HINT_RANGE_EDITED:
        case HINT_TRACK_EVENTS_CHANGED:
        case HINT_TRACKS_CHANGED:
        // A time selection change repaints whatever list the payload names; the other three need
        // it to concern the shown one.
        case HINT_TIME_SELECTION_CHANGED: return hint == HINT_TIME_SELECTION_CHANGED || named ? PR_HINT_REPAINT : PR_HINT_NOTHING;
        case HINT_TRACKS_DELETED: return named ? PR_HINT_CLOSE : PR_HINT_NOTHING;
        case HINT_SONG_CHANGED:
        case HINT_TIME_SIGS_CHANGED: return PR_HINT_REBUILD;
        case HINT_CURRENT_CLOCKS: return PR_HINT_PLAY_POSITION;
        case HINT_TRACK_SOLO_CHANGED: return PR_HINT_SOLO;
        case HINT_TRACK_PATCH_CHANGED:
        case HINT_TRACK_CHANNEL_CHANGED:
        case HINT_TRACK_BANK_CHANGED:
        case HINT_TRACK_PATCH_APPLIED:
            // These hints are matched through the caller's lists, not the payload.
            for (const CEventList* list : hinted_track_lists)
                if (list == shown) return PR_HINT_KEYS;
            return PR_HINT_NOTHING;
        case HINT_DEVICES_CHANGED: return PR_HINT_KEYS;
        default: return PR_HINT_NOTHING;
    }
}

bool CPianoRollModel::song_has_selection() const { return !riff_mode() && m_song && m_song->has_selection(); }

bool CPianoRollModel::is_erase_marked(const EVENT32* ev) const {
    if (m_erase_marks.empty() || !m_list || !ev) return false;
    // The search needs the marks in ascending order; unsorted marks would be missed.
    return std::binary_search(m_erase_marks.begin(), m_erase_marks.end(), m_list->index_of(ev));
}
