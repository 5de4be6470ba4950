/*
 * Shows the song as lines of measures and turns keys, wheel and scroll bar into moves of the chord
 * cursor or the sheet. The handlers renew the client rectangle, let m_nav work on the layout it
 * shares with the canvas, and mostly end in after_move, which sets the scroll bar and repaints.
 * Each paint lays the sheet out anew, gathers drawing steps in m_ops, draws them, and adds the
 * chord cursor and the selection. The document reports song changes and positions through its own
 * entry points. After detach the song pointer is null, and the input handlers here return early or
 * pass the event on.
 */
#include "gui/measures/CMeasuresCanvas.h"

#include "gui/base/classic_scrollbars.h"
#include "gui/base/command_ids.h"
#include "gui/base/engine_messages.h"
#include "core/base/settings_values.h"
#include "gui/controls/CSuggestionEdit.h"
#include "gui/controls/drawing_helpers.h"
#include "core/measures/CMeasureLayoutList.h"
#include "core/song/CSong.h"
#include "core/song/song_engine.h"
#include "gui/grid/grid_drawing.h"
#include "gui/grid/CGridViewBase.h"
#include "gui/measures/measure_drawing.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <array>
#include <cstdlib>

// wxWANTS_CHARS brings Tab, Enter and the arrows to the sheet's key handler, where the toolkit
// would otherwise use them to move between controls.
CMeasuresCanvas::CMeasuresCanvas(wxWindow* parent, CSong* song, void* sender)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxVSCROLL | wxBORDER_NONE),
      m_song(song),
      m_sender(sender) {
    // The toolkit no longer erases the background, so paint must cover the whole client area
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    use_classic_scrollbars(this);
    // A press beside the thumb pages; the cursor stays.
    page_on_trough_press(this, [this](bool down) {
        // Sent through the window's own event handler as a normal page event, so that on_scroll is
        // the one place that pages.
        wxScrollWinEvent page(down ? wxEVT_SCROLLWIN_PAGEDOWN : wxEVT_SCROLLWIN_PAGEUP, 0, wxVERTICAL);
        page.SetEventObject(this);
        GetEventHandler()->ProcessEvent(page);
    });
    m_nav.attach(song, sender);
    // The callback is tested at each move, not here, because the view may set it later and detach
    // clears it.
    m_nav.on_cursor_moved = [this] {
        if (on_position_text) on_position_text(position_text());
    };
    create_fonts();
    Bind(wxEVT_PAINT, &CMeasuresCanvas::on_paint, this);
    Bind(wxEVT_SIZE, &CMeasuresCanvas::on_size, this);
    Bind(wxEVT_KEY_DOWN, &CMeasuresCanvas::on_key_down, this);
    Bind(wxEVT_MOUSEWHEEL, &CMeasuresCanvas::on_wheel, this);
    Bind(wxEVT_LEFT_DOWN, &CMeasuresCanvas::on_left_down, this);
    Bind(wxEVT_CHAR, &CMeasuresCanvas::on_char, this);
    Bind(wxEVT_LEFT_UP, &CMeasuresCanvas::on_left_up, this);
    Bind(wxEVT_MOTION, &CMeasuresCanvas::on_motion, this);
    Bind(wxEVT_LEFT_DCLICK, &CMeasuresCanvas::on_left_dclick, this);
    Bind(wxEVT_RIGHT_DOWN, &CMeasuresCanvas::on_right_down, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CMeasuresCanvas::on_capture_lost, this);
    // 100 and 101 are the ids given to m_scroll_timer and m_scroll_repeat_timer in the class; both
    // end in the same handler.
    Bind(wxEVT_TIMER, &CMeasuresCanvas::on_scroll_timer, this, 100);
    Bind(wxEVT_TIMER, &CMeasuresCanvas::on_scroll_timer, this, 101);
    Bind(EVT_ENGINE_MESSAGE, &CMeasuresCanvas::on_message, this);
    for (auto type : {wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP,
                      wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &CMeasuresCanvas::on_scroll, this);
}

namespace {

// The sheet's fonts by their layout slot: face and size in tenths of a point.
std::array<std::pair<std::string, int>, CMeasureLayout::FONT_COUNT> sheet_font_specs() {
    const auto& v = g_settings_values;
    // create_fonts uses the row index as the layout's font slot, so the rows must keep the order
    // of the FONT_ constants; swapping two would give one kind of text the other's font.
    return {{
        {v.measure_number_font_facename, v.measure_number_font_size_times_10},
        {v.measure_chord_font_facename, v.measure_chord_font_size_times_10},
        {v.measure_part_name_font_facename, v.measure_part_name_font_size_times_10},
        {v.measure_style_name_font_facename, v.measure_style_name_font_size_times_10},
        {v.measure_comments_font_facename, v.measure_comments_font_size_times_10},
    }};
}

}  // namespace

void CMeasuresCanvas::create_fonts() {
    const auto specs = sheet_font_specs();
    wxClientDC dc(this);
    for (int i = 0; i < CMeasureLayout::FONT_COUNT; ++i) {
        m_fonts[i] = make_point_font(specs[i].first, specs[i].second);
        dc.SetFont(m_fonts[i]);
        // The layout is handed the address of the array element, so m_fonts must stay in place
        // while the layout is used. The height belongs to the font selected just before.
        m_layout.set_font(i, &m_fonts[i], dc.GetCharHeight());
    }
}

void CMeasuresCanvas::prepare_fonts() {
    // The toolkit finds, loads and renders a font the first time text is drawn in it:
    // done ahead, the first paint of a sheet costs what any later one does.
    wxBitmap bitmap(64, 32, 24);
    // Draws into a small scratch bitmap that is thrown away; only the toolkit's font loading is
    // wanted, so text running past the edge does no harm.
    wxMemoryDC dc(bitmap);
    for (const auto& [face, tenths] : sheet_font_specs()) {
        dc.SetFont(make_point_font(face, tenths));
        dc.DrawText("C#m7b5/G Bbmaj9(#11) 0123456789 Part", 0, 0);
    }
    // The time signature font is sized in pixels, not tenths of a point, and is warmed up with
    // digits alone.
    dc.SetFont(make_pixel_font(g_settings_values.measure_time_sig_font_facename,
                               g_settings_values.measure_time_sig_font_height));
    dc.DrawText("0123456789", 0, 0);
}

// Keeps one font for each height asked for. A std::map does not move its entries when others are
// added, so the returned pointer stays good for the life of the canvas.
const wxFont* CMeasuresCanvas::time_sig_font() {
    const int height = g_settings_values.measure_time_sig_font_height;
    auto it = m_time_sig_fonts.find(height);
    if (it == m_time_sig_fonts.end())
        it = m_time_sig_fonts.emplace(height, make_pixel_font(g_settings_values.measure_time_sig_font_facename, height))
                 .first;
    return &it->second;
}

void CMeasuresCanvas::update_client_rect() {
    const wxSize size = GetClientSize();
    // A client 800 wide with margins of 10 and 20 gives a sheet from 10 to 780. Handlers call this
    // before navigating, so that changed margins or sizes count at once.
    m_nav.m_client = RECT{g_settings_values.measures_view_left_margin, 0,
                          size.x - g_settings_values.measures_view_right_margin, size.y};
}

void CMeasuresCanvas::initial_update() {
    if (!m_song) return;
    m_song->m_measures_view_open = 1;
    CMeasureLayout::build_default_template(CMeasureLayoutList::of(*m_song));
    m_nav.forget_line_starts();
    // The rectangle has to be known before ensure_cursor_visible can tell what fits on the sheet.
    update_client_rect();
    m_nav.set_cursor(m_nav.snap_clock(m_song->get_current_clocks(), true), false);
    m_nav.ensure_cursor_visible();
    update_scroll_position();
}

void CMeasuresCanvas::detach() {
    close_chord_edit();   // an end message still queued finds no edit
    if (m_midi) set_midi_chord_input(false);
    on_position_text = nullptr;
    on_modified = nullptr;
    on_insert_measures = nullptr;
    on_command = nullptr;
    undo_manager = nullptr;
    choose_band_style_copy = nullptr;
    // The song goes only after the chord edit is closed and the MIDI input released, which still
    // have it until here.
    m_song = nullptr;
    m_nav.attach(nullptr, nullptr);
}

void CMeasuresCanvas::redraw() {
    Refresh();
    // Painting is also what lays the sheet out, so forcing it now leaves m_layout up to date for
    // the caller's next step.
    Update();
}

std::string CMeasuresCanvas::position_text() const {
    if (!m_song) return "";
    // While playing or in any other state but 0, dashes stand in for a cursor position.
    if (m_song->get_play_state() != 0) return "---";
    return CMeasuresNavigator::cursor_position_text(m_song->m_time_sig_list, m_nav.cursor(),
                                                    g_settings_values.measures_view_show_alternate_chord_position_text);
}

void CMeasuresCanvas::on_song_changed() {
    // The remembered line starts were found in the song as it was before the change.
    m_nav.forget_line_starts();
    update_scroll_position();
    redraw();
}

// Positions come every few tens of milliseconds while a song plays: the sheet is painted
// again only when its cursor, its playing measure or its scroll moved, and when the toolkit
// next draws, so that a slow paint cannot keep the window from its input. A position the
// user set is laid out and painted at once: the next press is placed by that layout.
void CMeasuresCanvas::on_current_clocks(std::uint32_t clock) {
    // Both values are overwritten below; the last lines compare against these copies to tell
    // whether a paint is needed during play.
    const std::uint32_t cursor_before = m_nav.cursor();
    const int playing_before = m_playing_measure;
    const int m = m_song->m_time_sig_list.measure_at(clock);
    m_nav.set_cursor(m_nav.snap_clock(clock, true), false);
    const bool scrolled = m_nav.ensure_cursor_visible();
    if (!scrolled && m_song->get_play_state() == 0) update_scroll_position();
    // The playing measure follows only when this song is the one that plays, and positions inside
    // the same measure leave it unchanged.
    if (m != m_playing_measure && m_song->is_this_song_playing()) m_playing_measure = m;
    if (m_song->get_play_state() == 0) redraw();
    else if (scrolled || m_nav.cursor() != cursor_before || m_playing_measure != playing_before) Refresh();
}

void CMeasuresCanvas::on_playback_stopped() {
    // -1 stands for no playing measure, as at the start.
    m_playing_measure = -1;
    m_nav.set_cursor(m_nav.snap_clock(m_song->get_current_clocks(), true), false);
    redraw();
    // Comes after the redraw, so that thumb size and position are taken from the layout just made.
    update_scroll_position();
}

void CMeasuresCanvas::update_scroll_position() {
    if (!m_song) return;
    CTimeSigEventList& ts = m_song->m_time_sig_list;
    // At least 1, since a sheet not laid out yet has no cells.
    const int shown = std::max(1, m_layout.m_cells.count);
    const int total = std::max(ts.measure_at(m_song->get_end_clocks(true)) + 1, m_layout.m_first_measure + shown);
    // The bar counts in measures. With 32 measures, 16 shown from 0, total is 32 and the range 48;
    // less the thumb of 16 the last position is 32, so the sheet can scroll past the song's end.
    // When the sheet already stands beyond the end, total grows with it.
    SetScrollbar(wxVERTICAL, m_layout.m_first_measure, shown, total + shown);
}

void CMeasuresCanvas::on_paint(wxPaintEvent&) {
    paint_window(this, [this](wxDC& dc, const wxSize& size) { paint(dc, size); });
}

void CMeasuresCanvas::paint(wxDC& dc, const wxSize& size) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(to_colour(g_settings_values.measures_view_background_color)));
    dc.DrawRectangle(wxRect(size));
    if (!m_song) return;
    update_client_rect();
    // Without a layout only the background is painted.
    if (!m_nav.relayout()) return;
    // Must precede the first measuring, since the text extents come from this cache.
    m_texts.take_resolution(*this);
    MEASURE_PAINT_CONTEXT ctx;
    ctx.playing_measure = m_playing_measure;
    ctx.song_playing = m_song->is_this_song_playing();
    ctx.engine_state = song_engine_isr_state();
    ctx.time_sig_font = time_sig_font();
    ctx.text_size = [this, &dc](const void* font, const std::string& text) { return m_texts.extent(dc, font, text); };
    ctx.bitmap_size = [](unsigned id) {
        SIZE32 s;
        measure_cached_bitmap(id, s.cx, s.cy);
        return s;
    };
    CMeasurePainter painter(*m_song, ctx);
    // The list is a member so that its memory is reused from paint to paint; clearing it drops the
    // steps of the last one.
    m_ops.clear();
    for (int i = 0; i < m_layout.m_cells.count; ++i) painter.paint(m_layout.m_cells[i], m_ops);
    draw_measure_ops(dc, m_ops, &m_texts);
    // The order matters: the cursor box covers the sheet beneath it, and the selection is inverted
    // last so that it turns everything already drawn, the cursor included.
    paint_chord_cursor(dc);
    for (const RECT& r : CMeasurePainter::selection_rects(m_layout, shown_selection_from(), shown_selection_to()))
        invert_area(dc, wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
}

// A range being selected shows in place of the song's selection.
std::uint32_t CMeasuresCanvas::shown_selection_from() const {
    // A selection dragged backwards has its ends swapped: from 960 to 480 shows as 480 to 960.
    return m_drag_mode == 1 && !m_mouse_down ? std::min(m_drag_from, m_drag_to) : m_song->get_select_from();
}

std::uint32_t CMeasuresCanvas::shown_selection_to() const {
    return m_drag_mode == 1 && !m_mouse_down ? std::max(m_drag_from, m_drag_to) : m_song->get_select_to();
}

void CMeasuresCanvas::paint_chord_cursor(wxDC& dc) {
    // Emptied first, so that cursor_rect gives an empty rectangle whenever the cursor is not
    // drawn.
    m_cursor_rect = RECT{};
    if (m_song->is_this_song_playing()) return;
    const wxFont* font = &m_fonts[CMeasureLayout::FONT_CHORD];
    const auto cursor = CMeasurePainter::chord_cursor(
        *m_song, m_layout, m_nav.cursor(), m_song->get_current_clocks(), font,
        [this, &dc](const void* f, const std::string& t) { return m_texts.extent(dc, f, t); });
    if (!cursor.shown) return;
    const RECT& b = cursor.box;
    const wxRect box(b.left, b.top, b.right - b.left, b.bottom - b.top);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(to_colour(g_settings_values.measure_chord_cursor_background_color)));
    dc.DrawRectangle(box);
    {
        // Text wider than the box is cut off at its edge; the inner block ends the clipping before
        // anything else is drawn.
        wxDCClipper clip(dc, box);
        dc.SetFont(*font);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetTextForeground(to_colour(g_settings_values.measure_chord_cursor_text_color));
        dc.DrawText(wxString::FromUTF8(cursor.text), b.left, b.top);
    }
    m_cursor_rect = b;
}

void CMeasuresCanvas::on_size(wxSizeEvent& event) {
    update_client_rect();
    Refresh();
    event.Skip();
}

wxRect CMeasuresCanvas::key_place() const {
    if (!m_song) return {};
    const CMeasureCell* cell = m_layout.m_cells.find_cell(m_nav.cursor());
    // A cell on a line only partly visible does not count as shown.
    if (cell && !cell->m_partial_line) {
        const RECT& r = cell->m_rect;
        return wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    // In no measure shown whole: a place just above or below the sheet.
    const wxSize size = GetClientSize();
    // In a client 600 high this is row 601 for a cursor past the sheet and row -2 for one before
    // its first clock. The width is at least 1, so the rectangle is never empty.
    return wxRect(0, m_nav.cursor() < m_layout.m_first_clock ? -2 : size.y + 1, std::max(size.x, 1), 1);
}

void CMeasuresCanvas::show_key_place() {
    // Repaints only when the sheet had to scroll.
    if (m_song && m_nav.ensure_cursor_visible()) after_move();
}

void CMeasuresCanvas::after_move() {
    update_scroll_position();
    redraw();
}

void CMeasuresCanvas::punch_in_before_measure() {
    if (m_song) m_song->set_punch_in(m_song->m_time_sig_list.measure_start_at(m_nav.cursor()), false);
}

void CMeasuresCanvas::punch_out_after_measure() {
    if (!m_song) return;
    CTimeSigEventList& ts = m_song->m_time_sig_list;
    // One clock before the next measure: if that starts at 1920, punch out is set to 1919.
    m_song->set_punch_out(ts.measure_to_clocks(ts.measure_at(m_nav.cursor()) + 1) - 1, false);
}

void CMeasuresCanvas::on_key_down(wxKeyEvent& event) {
    if (!m_song) return;
    settle_ended_chord_edit();
    using N = CMeasuresNavigator;
    const bool ctrl = event.ControlDown(), shift = event.ShiftDown(), alt = event.AltDown();
    update_client_rect();
    if (mouse_busy()) {
        // While pressed or dragging only Esc (cancel) and Ctrl (copy or move) count.
        if (event.GetKeyCode() == WXK_ESCAPE) {
            // Drag mode 5 has a chord sounding, which must stop with the drag.
            if (m_drag_mode == 5) stop_chord_preview();
            end_drag();
            redraw();
        } else if (event.GetKeyCode() == WXK_CONTROL) {
            update_drag_cursor(true);
        }
        // Every other key is swallowed without Skip, so that nothing moves the cursor or edits the
        // song in the middle of a drag.
        return;
    }
    // Tested ahead of the switch, where F10 sets the punch out whatever modifiers are held.
    if (event.GetKeyCode() == WXK_F10 && shift && !ctrl && !alt) {
        context_menu(true, wxPoint());
        return;
    }
    if (event.GetKeyCode() == 'F' && ctrl && !shift && !alt) {
        drum_fill_menu();
        return;
    }
    switch (event.GetKeyCode()) {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: {
        const bool right = event.GetKeyCode() == WXK_RIGHT || event.GetKeyCode() == WXK_NUMPAD_RIGHT;
        if (ctrl && alt && !shift) {
            right ? m_song->fast_forward_to_style_change() : m_song->rewind_to_style_change();
            break;
        }
        m_nav.key(right ? N::KEY_RIGHT : N::KEY_LEFT, ctrl, shift);
        break;
    }
    case WXK_UP:
    case WXK_NUMPAD_UP:
        if (ctrl)
            m_nav.scroll_line_up();
        else
            m_nav.key(N::KEY_UP, false, shift);
        break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        if (ctrl)
            m_nav.scroll_line_down();
        else
            m_nav.key(N::KEY_DOWN, false, shift);
        break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME: m_nav.key(N::KEY_HOME, ctrl, shift); break;
    case WXK_END:
    case WXK_NUMPAD_END: m_nav.key(N::KEY_END, ctrl, shift); break;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP: m_nav.key(N::KEY_PAGE_UP, ctrl, shift); break;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN: m_nav.key(N::KEY_PAGE_DOWN, ctrl, shift); break;
    // Shift picks the direction here, so it is not passed on as the modifier that the arrow keys
    // hand to the navigator.
    case WXK_TAB: m_nav.key(shift ? N::KEY_LEFT : N::KEY_RIGHT, false, false); break;
    case WXK_F9: punch_in_before_measure(); break;
    case WXK_F10: punch_out_after_measure(); break;
    case WXK_INSERT:
    case WXK_NUMPAD_INSERT:
        if (on_insert_measures) on_insert_measures();
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        enter_key();
        // Cases that return skip after_move at the end; those that break rely on it to update the
        // scroll bar and repaint.
        return;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        // With a time selection the view's delete command runs; without one only the chord at the
        // cursor goes.
        if (m_song->has_selection()) {
            if (on_command) on_command(cmd::EDIT_DELETE);
        } else {
            delete_chord_at_cursor_with_undo();
        }
        return;
    case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8':
        if (ctrl || alt || shift) {
            event.Skip();
            return;
        }
        // The digit's character code less that of '0' is the count, so '4' gives 4.
        set_measures_per_line(event.GetKeyCode() - '0');
        return;
    case 'H':
        if (ctrl || alt) {
            event.Skip();
            return;
        }
        m_song->cycle_hash_mark_type();
        if (on_modified) on_modified();
        break;
    case 'L':
        // A plain L is skipped here, so it can still arrive in on_char as a typed character.
        if (!ctrl) {
            event.Skip();
            return;
        }
        g_settings_values.loop_follows_punch = !g_settings_values.loop_follows_punch;
        if (on_modified) on_modified();
        break;
    // Skip lets the toolkit go on to make a character event, which on_char receives; a key handled
    // above makes none.
    default: event.Skip(); return;
    }
    after_move();
}

// A turn below one notch is not handled; Ctrl scrolls the extended number of lines.
void CMeasuresCanvas::on_wheel(wxMouseEvent& event) {
    if (!m_song || std::abs(event.GetWheelRotation()) < 120) {
        event.Skip();
        return;
    }
    update_client_rect();
    // A negative setting counts as 0 and scrolls nothing.
    const int lines = std::max(0, event.ControlDown() ? g_settings_values.measures_view_mouse_wheel_extended_lines_to_scroll
                                                      : g_settings_values.measures_view_mouse_wheel_lines_to_scroll);
    // Only the sign of the rotation counts: with 3 lines set, turns of 120 and 240 both scroll 3.
    for (int i = 0; i < lines; ++i) event.GetWheelRotation() > 0 ? m_nav.scroll_line_up() : m_nav.scroll_line_down();
    after_move();
}

void CMeasuresCanvas::on_scroll(wxScrollWinEvent& event) {
    if (!m_song) return;
    update_client_rect();
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_LINEUP)
        m_nav.scroll_line_up();
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        m_nav.scroll_line_down();
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        m_nav.page_up(false);
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        m_nav.page_down(false);
    else if (type == wxEVT_SCROLLWIN_THUMBTRACK) {
        // The bar counts in measures, so the thumb's position is a measure number, turned into
        // clocks here. Unlike the line and page events, dragging the thumb sets the cursor itself.
        m_nav.set_cursor(m_song->m_time_sig_list.measure_to_clocks(std::max(0, event.GetPosition())), true);
        m_nav.ensure_cursor_visible();
    }
    // A thumb release matches no branch above and arrives here only to bring bar and sheet back in
    // step.
    after_move();
}
